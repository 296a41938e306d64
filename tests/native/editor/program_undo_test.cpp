// Undo and redo of real edits of a program: typed statements and blocks, deleted block heads,
// variables the parser created on request, and table edits. Each state is compared as the
// bytes of the program file written from it, which hold the code and its index tables.
#include <gtest/gtest.h>

#include <functional>

#include "native/editor/undo_program_support.h"
#include "editor/undo_records.h"
#include "language/row_deletion.h"
#include "model/container_record.h"

namespace lumo {
namespace {

// `original` holds the file bytes written right after import. Tests compare later states against
// it.
struct ProgramUndoTest : ::testing::Test {
  test::UndoProgram p;
  ItemId start, ask;
  std::vector<uint8_t> original;

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(p.Import(test::ReadFixture("guess_number.txt"), &error)) << error;
    start = p.SubNamed("_启动子程序");
    ask = p.SubNamed("询问数字");
    ASSERT_TRUE(start.valid() && ask.valid());
    original = p.FileBytes();
  }

  // Undo gives `before` back exactly, redo `after`.
  void ExpectUndoRedo(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
    // The snapshot buffer is reused for both calls. On return the program is left in the `after`
    // state.
    std::vector<uint8_t> snapshot;
    ASSERT_TRUE(p.undo.Undo(&snapshot));
    EXPECT_EQ(p.FileBytes(), before);
    ASSERT_TRUE(p.undo.Redo(&snapshot));
    EXPECT_EQ(p.FileBytes(), after);
  }
};

TEST_F(ProgramUndoTest, UndoOfATypedIfRemovesTheWholeSkeletonInOneStep) {
  int32_t row = p.StatementRows(ask)[0];
  ASSERT_TRUE(p.Step([&] { return p.TypeLine(ask, row, "如果(总和 ＞ 0)"); }));
  ASSERT_EQ(p.Code(ask).At(row), kLineIf);
  std::vector<uint8_t> typed = p.FileBytes();
  EXPECT_EQ(p.undo.recorder().stepCount(), 1u);
  ExpectUndoRedo(original, typed);
  // After the undo the row is a plain statement again, not an empty block.
  ASSERT_TRUE(p.undo.Undo(nullptr));
  EXPECT_EQ(p.Code(ask).At(row), kLineStatement);
}

TEST_F(ProgramUndoTest, UndoOfDeletingAnIfHeadRestoresTheRowAndTheBlock) {
  int32_t head = -1;
  // The loop overwrites `head` at each match, so it ends on the last if-row of the subprogram.
  for (int32_t row : p.StatementRows(ask))
    if (p.Code(ask).At(row) == kLineIf) head = row;
  ASSERT_GE(head, 0);
  ASSERT_TRUE(p.Step([&] { return DeleteRows(p.model, ask, head, head, p.libs, p.undo.codeEdits()); }));
  std::vector<uint8_t> deleted = p.FileBytes();
  ASSERT_NE(deleted, original);
  ExpectUndoRedo(original, deleted);
  ASSERT_TRUE(p.undo.Undo(nullptr));
  EXPECT_EQ(p.Code(ask).At(head), kLineIf);
}

TEST_F(ProgramUndoTest, UndoOfATypedLineRemovesTheVariableItCreated) {
  Subprogram* sub = p.model.subprograms().Find(start);
  int32_t locals = sub->locals.Count();
  int32_t row = p.StatementRows(start)[0];
  // The parser creates the unknown name 新计数 as a new local. That is why the local count rises by
  // one.
  ASSERT_TRUE(p.Step([&] { return p.TypeLine(start, row, "新计数 ＝ 次数 ＋ 1"); }));
  ASSERT_EQ(sub->locals.Count(), locals + 1);
  std::vector<uint8_t> typed = p.FileBytes();
  ExpectUndoRedo(original, typed);
  ASSERT_TRUE(p.undo.Undo(nullptr));
  EXPECT_EQ(sub->locals.Count(), locals);
  EXPECT_FALSE(sub->locals.NameExists("新计数"));
}

TEST_F(ProgramUndoTest, ActionsThatChangeNothingLeaveNoStep) {
  int32_t row = p.StatementRows(ask)[0];
  std::string sameText = "文本 ＝ 提示";
  // `Step` returns false for each of these no-op actions, and the checks at the end confirm no
  // step and no byte changed.
  EXPECT_FALSE(p.Step([&] { return p.TypeLine(ask, row, sameText); }));
  // Rows that are not rows of the code: the deletion refuses, the step is cancelled.
  EXPECT_FALSE(p.Step([&] { return DeleteRows(p.model, ask, 1, 1, p.libs, p.undo.codeEdits()); }));
  // A name set to the name it has.
  EXPECT_FALSE(p.Step([&] { return p.undo.tableEdits().SetCellText(ask, TableColumn::kName, "询问数字"); }));
  EXPECT_EQ(p.undo.recorder().stepCount(), 0u);
  EXPECT_EQ(p.FileBytes(), original);
}

TEST_F(ProgramUndoTest, TableEditsAreUndoneAndRedoneExactly) {
  TableEdits& t = p.undo.tableEdits();
  Subprogram* sub = p.model.subprograms().Find(start);
  ItemId local = sub->locals.IdAt(0);
  ContainerRecord added;
  added.name = "备用";
  added.type = kTypeInt;
  std::vector<uint8_t> record = added.Build();
  // Each id takes its own `NextSerial()` call.
  ItemId newId = ItemId::Make(kTagLocalVariable, kKindContainer, p.model.NextSerial());
  ItemId typeId = ItemId::Make(kTagUserType, kKindUserType, p.model.NextSerial());
  auto type = std::make_unique<UserType>(&p.model);
  type->name = "坐标";
  ContainerRecord member;
  member.name = "横";
  member.type = kTypeInt;
  AddContainer(type->members, member, kTagMember);
  ItemId setId = p.model.programSets().IdAt(0);
  // The actions run in order and depend on each other. The type is moved into the model by one
  // action and then found by `typeId`, renamed and deleted by the next ones. The list therefore
  // cannot be run twice.
  struct Action {
    const char* what;
    std::function<bool()> run;
  } actions[] = {
      {"rename a local", [&] { return t.SetCellText(local, TableColumn::kName, "猜的数"); }},
      {"remark of a subprogram", [&] { return t.SetCellText(ask, TableColumn::kRemark, "新的备注"); }},
      {"flags of a local", [&] { return t.SetFlags(local, kContainerStatic); }},
      {"insert a local", [&] { return t.InsertRecord(ItemTable::kLocals, start, 1, newId, record.data(), int32_t(record.size())); }},
      {"delete two locals", [&] { return t.DeleteRecords(ItemTable::kLocals, start, 0, 2); }},
      {"delete a global", [&] { return t.DeleteRecords(ItemTable::kGlobals, ItemId(), 0, 1); }},
      {"delete a subprogram", [&] { return t.DeleteSubprogram(ask); }},
      {"insert a data type", [&] { return t.InsertUserType(0, typeId, std::move(type)); }},
      {"rename a member", [&] { return t.SetCellText(p.model.userTypes().Find(typeId)->members.IdAt(0), TableColumn::kName, "纵"); }},
      {"delete the data type", [&] { return t.DeleteUserType(typeId); }},
      {"delete the program set with its subprograms", [&] { return t.DeleteProgramSet(setId); }},
  };
  // `states[k]` holds the bytes after action `k - 1`, and `states[0]` is the imported program.
  std::vector<std::vector<uint8_t>> states{original};
  for (const Action& a : actions) {
    ASSERT_TRUE(p.Step(a.run)) << a.what;
    states.push_back(p.FileBytes());
    EXPECT_NE(states.back(), states[states.size() - 2]) << a.what;
  }
  // Undo walks back from the last state, so `actions[k - 1]` is the action whose undo restores
  // `states[k - 1]`.
  for (size_t k = states.size() - 1; k > 0; --k) {
    ASSERT_TRUE(p.undo.Undo(nullptr));
    EXPECT_EQ(p.FileBytes(), states[k - 1]) << "undo of " << actions[k - 1].what;
  }
  for (size_t k = 1; k < states.size(); ++k) {
    ASSERT_TRUE(p.undo.Redo(nullptr));
    EXPECT_EQ(p.FileBytes(), states[k]) << "redo of " << actions[k - 1].what;
  }
}

TEST_F(ProgramUndoTest, TypingAStatementAddsAFewDozenBytesOfHistory) {
  int32_t row = p.StatementRows(ask)[0];
  ASSERT_TRUE(p.Step([&] { return p.TypeLine(ask, row, "文本 ＝ 提示 ＋ “？”"); }));
  // 2 * (6 + 3) = 18 bytes are taken off before checking that the statement's own records stay
  // under 80 bytes.
  size_t frame = 2 * (6 + 3);  // begin and end records with this test's snapshots
  EXPECT_LT(p.undo.recorder().history().size() - frame, 80u);
}

TEST_F(ProgramUndoTest, ARecordOfASubprogramThatNoLongerExistsIsSkipped) {
  int32_t row = p.StatementRows(ask)[0];
  ASSERT_TRUE(p.Step([&] { return p.TypeLine(ask, row, "文本 ＝ “甲”"); }));
  // The subprogram goes outside the history (as a program reloaded would drop it).
  p.model.subprograms().Remove(ask);
  std::vector<uint8_t> gone = p.FileBytes();
  ASSERT_TRUE(p.undo.Undo(nullptr));
  // The undo succeeds but changes no bytes, because the record for the missing subprogram is
  // skipped.
  EXPECT_EQ(p.FileBytes(), gone);
}

}  // namespace
}  // namespace lumo
