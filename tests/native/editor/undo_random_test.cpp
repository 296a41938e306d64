// A long random editing session on a real program, every action its own undo step: typing
// statements and flow commands into rows through the parser (creating variables on request),
// inserting and deleting rows with block repair, wrapping, converting, inserting 判断 branches,
// breakpoints, and the table edits (renaming, adding, removing variables, flags, remarks).
// Undoing every step must give the imported program's file bytes back exactly, and redoing
// every step the final bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "base/le.h"
#include "language/block_structure.h"
#include "language/row_deletion.h"
#include "model/container_record.h"
#include "native/editor/undo_program_support.h"

namespace lumo {
namespace {

// Lines typed into rows; the names are the program's program-set and global variables, so a
// line typed after one of them was renamed or removed creates a local variable of that name.
const char* const kLines[] = {
    "次数 ＝ 次数 ＋ 1",    "答案 ＝ 取随机数(1, 100)", "输出调试文本(次数, 答案)",
    "如果(次数 ＞ 1)",      "如果真(日志开关)",         "判断(答案 ＝ 2)",
    "判断循环首(次数 ＜ 3)", "计次循环首(3, )",          "计次循环尾()",
    "判断循环尾()",         "日志开关 ＝ 假",           "临时值 ＝ 次数 × 2",
};
const int32_t kBlockCodes[] = {kCodeIf, kCodeIfTrue, kCodeSwitch, kCodeWhileHead, kCodeCountHead};

class RandomSession {
 public:
  RandomSession(test::UndoProgram& p, uint32_t seed) : p_(p), rng_(seed) {}

  uint32_t Pick(uint32_t n) { return n ? uint32_t(rng_() % n) : 0; }
  template <class T>
  const T& PickOf(const std::vector<T>& v) { return v[Pick(uint32_t(v.size()))]; }

  ItemId RandomSub() { return p_.model.subprograms().IdAt(int32_t(Pick(uint32_t(p_.model.subprograms().Count())))); }

  // The containers of the program as (table, owner) pairs that hold at least one item.
  struct TableRef {
    ItemTable table;
    ItemId owner;
  };
  std::vector<TableRef> VariableTables() {
    std::vector<TableRef> tables{{ItemTable::kGlobals, ItemId()}};
    for (int32_t i = 0; i < p_.model.programSets().Count(); ++i)
      tables.push_back({ItemTable::kSetVariables, p_.model.programSets().IdAt(i)});
    for (int32_t i = 0; i < p_.model.subprograms().Count(); ++i)
      tables.push_back({ItemTable::kLocals, p_.model.subprograms().IdAt(i)});
    return tables;
  }

  // One random action; true when it changed the program (a step was added).
  bool Action() {
    ItemId sub = RandomSub();
    std::vector<int32_t> rows = p_.StatementRows(sub);
    if (rows.empty()) return false;
    CodeEdits& edits = p_.undo.codeEdits();
    TableEdits& tables = p_.undo.tableEdits();
    uint32_t op = Pick(100);
    // Long subprograms shrink: rows are deleted instead of typed or inserted.
    if (rows.size() > 50 && op < 60 && Pick(4) != 0) op = 45;
    bool changed = p_.Step([&]() -> bool {
      if (op < 30) return p_.TypeLine(sub, PickOf(rows), kLines[Pick(std::size(kLines))]);
      if (op < 40) {  // a new row in front of a row that begins a unit of its own
        std::vector<int32_t> before;
        for (int32_t r : rows) {
          uint8_t kind = p_.Code(sub).At(r);
          if (kind == kLineStatement || kind == kLineIf || kind == kLineIfTrue || kind == kLineLoopHead)
            before.push_back(r);
        }
        return !before.empty() && InsertEmptyRow(p_.model, sub, PickOf(before), edits);
      }
      if (op < 52) {
        size_t a = Pick(uint32_t(rows.size())), b = std::min(rows.size() - 1, a + Pick(6));
        return DeleteRows(p_.model, sub, rows[a], rows[b], p_.libs, edits);
      }
      if (op < 60) {
        size_t a = Pick(uint32_t(rows.size())), b = std::min(rows.size() - 1, a + Pick(4));
        std::string status;
        return WrapRows(p_.model, sub, rows[a], sub, rows[b], kBlockCodes[Pick(std::size(kBlockCodes))],
                        p_.libs, edits, &status);
      }
      if (op < 65) {
        std::vector<int32_t> heads;
        for (int32_t r : rows)
          if (IsConvertibleHead(p_.Code(sub), r)) heads.push_back(r);
        return !heads.empty() && ConvertBlock(p_.model, sub, PickOf(heads), kBlockCodes[Pick(std::size(kBlockCodes))],
                                              p_.libs, edits);
      }
      if (op < 68) {
        std::vector<int32_t> branchRows;
        for (int32_t r : rows)
          if (IsBranchInsertionRow(p_.Code(sub), r)) branchRows.push_back(r);
        return !branchRows.empty() && InsertSwitchBranch(p_.model, sub, PickOf(branchRows), p_.libs, edits);
      }
      if (op < 76) {  // toggle the breakpoint of a row
        int32_t row = PickOf(rows);
        CallRecord call;
        if (!ReadCallRecord(p_.Code(sub), row + 1, &call)) return false;
        return edits.Replace16(sub, call.start + 6, uint16_t(call.flags ^ kCallBreakpoint));
      }
      std::vector<TableRef> refs = VariableTables();
      const TableRef& ref = PickOf(refs);
      RecordTable* table = FindItemTable(p_.model, ref.table, ref.owner);
      int32_t count = table->Count();
      if (op < 82) {  // add a variable
        ContainerRecord c;
        c.name = "增" + std::to_string(++serial_);
        c.type = Pick(2) ? kTypeInt : kTypeText;
        std::vector<uint8_t> bytes = c.Build();
        uint32_t tag = ref.table == ItemTable::kGlobals ? kTagGlobalVariable
                       : ref.table == ItemTable::kSetVariables ? kTagSetVariable : kTagLocalVariable;
        ItemId id = ItemId::Make(tag, kKindContainer, p_.model.NextSerial());
        return tables.InsertRecord(ref.table, ref.owner, int32_t(Pick(uint32_t(count) + 1)), id,
                                   bytes.data(), int32_t(bytes.size()));
      }
      if (count == 0) return false;
      ItemId item = table->IdAt(int32_t(Pick(uint32_t(count))));
      if (op < 86) return tables.DeleteRecords(ref.table, ref.owner, table->IndexOf(item), 1);
      if (op < 92) return tables.SetCellText(item, TableColumn::kName, "名" + std::to_string(++serial_));
      if (op < 96) return tables.SetFlags(item, Pick(4) & (kContainerStatic | kContainerByRef));
      return tables.SetCellText(Pick(2) ? item : sub, TableColumn::kRemark,
                                Pick(3) ? "注" + std::to_string(++serial_) : std::string());
    });
    if (changed) ++done_[op / 10];

    return changed;
  }
  int done_[10] = {};

 private:
  test::UndoProgram& p_;
  std::mt19937 rng_;
  int serial_ = 0;
};

// Every subprogram's code keeps the block shapes (the session edits well-formed code).
::testing::AssertionResult AllCodeWellFormed(test::UndoProgram& p) {
  for (int32_t i = 0; i < p.model.subprograms().Count(); ++i) {
    BlockStructure blocks;
    if (!blocks.Read(p.Code(p.model.subprograms().IdAt(i))))
      return ::testing::AssertionFailure() << "subprogram " << i << " is not well-formed";
  }
  return ::testing::AssertionSuccess();
}

TEST(UndoRandom, UndoingEveryStepGivesTheOriginalBytesAndRedoingThemTheFinalOnes) {
  constexpr uint32_t kSeed = 20261212;
  constexpr int kActions = 10000;
  constexpr size_t kCheckEvery = 500;  // states compared on the way back and forth
  std::printf("undo random session: seed %u, %d actions\n", kSeed, kActions);
  std::fflush(stdout);
  test::UndoProgram p;
  std::string error;
  ASSERT_TRUE(p.Import(test::ReadFixture("guess_number.txt"), &error)) << error;

  RandomSession session(p, kSeed);
  std::vector<std::vector<uint8_t>> states{p.FileBytes()};  // after 0, 500, 1000, ... steps
  size_t steps = 0;
  for (int k = 0; k < kActions; ++k) {
    if (!session.Action()) continue;
    ++steps;
    if (steps % 50 == 0) {
      ASSERT_TRUE(AllCodeWellFormed(p)) << "after step " << steps;
    }
    if (steps % kCheckEvery == 0) states.push_back(p.FileBytes());
  }
  ASSERT_EQ(p.undo.recorder().stepCount(), steps);
  const std::vector<uint8_t> final = p.FileBytes();
  ASSERT_NE(final, states.front());

  for (size_t k = steps; k > 0; --k) {
    ASSERT_TRUE(p.undo.Undo(nullptr)) << k;
    if ((k - 1) % kCheckEvery == 0) {
      ASSERT_TRUE(p.FileBytes() == states[(k - 1) / kCheckEvery]) << "undone back to step " << k - 1;
    }
  }
  EXPECT_FALSE(p.undo.recorder().CanUndo());
  for (size_t k = 1; k <= steps; ++k) {
    ASSERT_TRUE(p.undo.Redo(nullptr)) << k;
    if (k % kCheckEvery == 0) {
      ASSERT_TRUE(p.FileBytes() == states[k / kCheckEvery]) << "redone up to step " << k;
    }
  }
  EXPECT_TRUE(p.FileBytes() == final) << "redoing every step did not give the final program";
}

}  // namespace
}  // namespace lumo
