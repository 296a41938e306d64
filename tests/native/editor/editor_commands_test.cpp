// The editor's editing commands driven as the user would, on a program imported from text; the
// program's code is checked in its text form after each command.
#include "editor/editor_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/editor_actions.h"
#include "editor/page_view_state.h"
#include "language/code_bytes.h"
#include "language/code_edits.h"
#include "language/code_reader.h"
#include "language/code_rows.h"
#include "language/index_rebuild.h"
#include "counting_edits.h"
#include "page_fixture.h"
#include "programfile/program_text.h"
#include "editor_fixture.h"

namespace lumo::test {
namespace {

TEST(EditorCommands, TypingAFlowCommandThenABodyThenDeletingTheHead) {
  EditorFixture f;
  ASSERT_TRUE(f.program.ok) << f.program.message;
  ASSERT_EQ(f.Code(), "a ＝ 1\r\nb ＝ 2\r\na ＝ 3\r\n");

  // The edit box opens on the row's plain statement text.
  f.CursorOn("a ＝ 1");
  int32_t ifRow = f.view.cursorRow();
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  EXPECT_EQ(f.commands.editText(), "a ＝ 1");
  f.commands.SetEditText("如果 (a > 1)");
  int before = f.edits.count;
  ASSERT_TRUE(f.commands.Execute(kActionCommitEdit)) << f.commands.status();
  EXPECT_FALSE(f.commands.editing());
  EXPECT_GT(f.edits.count, before) << "the change bypassed the given code edits";
  EXPECT_EQ(f.Code(), "如果(a ＞ 1)\r\n否则\r\n如果结束\r\nb ＝ 2\r\na ＝ 3\r\n");
  EXPECT_EQ(f.view.cursorRow(), ifRow);

  // Enter on the head: a new row inside the then-branch, with the cursor on it.
  ASSERT_TRUE(f.commands.Execute(kActionNewRowAfter));
  EXPECT_EQ(f.view.cursorRow(), ifRow + 1);
  EXPECT_TRUE(f.page.CodeText(f.view.cursorRow()).blank);
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit, 'b'));
  EXPECT_EQ(f.commands.editText(), "b");
  f.commands.SetEditText("b = a + 1");
  ASSERT_TRUE(f.commands.Execute(kActionCommitEdit)) << f.commands.status();
  EXPECT_EQ(f.Code(),
            "如果(a ＞ 1)\r\n    b ＝ a ＋ 1\r\n否则\r\n如果结束\r\nb ＝ 2\r\na ＝ 3\r\n");

  // Deleting the head dissolves the block; its statements stay.
  f.view.SetCursor(ifRow, 0);
  ASSERT_TRUE(f.commands.Execute(kActionDelete));
  EXPECT_EQ(f.Code(), "b ＝ a ＋ 1\r\n\r\n\r\n\r\nb ＝ 2\r\na ＝ 3\r\n");
  EXPECT_EQ(f.view.cursorRow(), ifRow);
}

TEST(EditorCommands, AFailedCommitKeepsTheEditOpenAndTheCodeUnchanged) {
  EditorFixture f;
  ASSERT_TRUE(f.program.ok) << f.program.message;
  f.CursorOn("b ＝ 2");
  std::string code = f.Code();
  int before = f.edits.count;
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  f.commands.SetEditText("b = (");
  EXPECT_FALSE(f.commands.Execute(kActionCommitEdit));
  EXPECT_TRUE(f.commands.editing());
  EXPECT_EQ(f.commands.status().rfind("编译错误：错误(", 0), 0u) << f.commands.status();
  EXPECT_EQ(f.Code(), code);
  EXPECT_EQ(f.edits.count, before);

  // A missing name is refused without a message; the edit stays open too.
  f.commands.SetEditText("c = 1");
  EXPECT_FALSE(f.commands.Execute(kActionCommitEdit));
  EXPECT_TRUE(f.commands.editing());
  EXPECT_EQ(f.Code(), code);

  // Ctrl+Enter stores what was typed as a draft instead.
  ASSERT_TRUE(f.commands.Execute(kActionCommitAsDraft));
  EXPECT_FALSE(f.commands.editing());
  EXPECT_EQ(f.Code(), "a ＝ 1\r\n※草稿：c = 1\r\na ＝ 3\r\n");

  // Esc closes the box without a change.
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit, 'x'));
  ASSERT_TRUE(f.commands.Execute(kActionCancelEdit));
  EXPECT_FALSE(f.commands.editing());
  EXPECT_EQ(f.Code(), "a ＝ 1\r\n※草稿：c = 1\r\na ＝ 3\r\n");
}

TEST(EditorCommands, MakeDraftKeepsTheTextAndRetypingTheDraftParsesIt) {
  EditorFixture f;
  ASSERT_TRUE(f.program.ok) << f.program.message;
  f.CursorOn("b ＝ 2");
  ASSERT_TRUE(f.commands.Execute(kActionMakeDraft));
  EXPECT_EQ(f.Code(), "a ＝ 1\r\n※草稿：b ＝ 2\r\na ＝ 3\r\n");
  // A draft is not made a draft again.
  EXPECT_FALSE(f.commands.Execute(kActionMakeDraft));
  // The draft's text is what the edit box opens with; committing it parses it again.
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  EXPECT_EQ(f.commands.editText(), "b ＝ 2");
  ASSERT_TRUE(f.commands.Execute(kActionCommitEdit)) << f.commands.status();
  EXPECT_EQ(f.Code(), "a ＝ 1\r\nb ＝ 2\r\na ＝ 3\r\n");
}

TEST(EditorCommands, DraftsAndRetypedRowsKeepTheRowsComment) {
  EditorFixture f(
      "程序集：程序集1\n子程序：子程序1\n局部容器：a  数据类型：整数型\n"
      "a ＝ 1\n *备注：说明\n");
  ASSERT_TRUE(f.program.ok) << f.program.message;
  f.CursorOn("a ＝ 1");
  ASSERT_TRUE(f.commands.Execute(kActionMakeDraft));
  EXPECT_EQ(f.Code(), "※草稿：a ＝ 1\r\n *备注：说明\r\n");
  ASSERT_TRUE(f.Type("a = 2")) << f.commands.status();
  EXPECT_EQ(f.Code(), "a ＝ 2\r\n *备注：说明\r\n");
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  f.commands.SetEditText("a = (");
  ASSERT_TRUE(f.commands.Execute(kActionCommitAsDraft));
  EXPECT_EQ(f.Code(), "※草稿：a = (\r\n *备注：说明\r\n");
  // The draft answer of the compile-error question keeps it too.
  f.requests.answer = kAnswerStoreAsDraft;
  ASSERT_TRUE(f.Type("a = )"));
  EXPECT_EQ(f.Code(), "※草稿：a = )\r\n *备注：说明\r\n");
}

// Committing a row: the questions asked (request and text), what the answer does to the row.
TEST(EditorCommands, CommitAsksTheCompileErrorOrTheMissingNameQuestion) {
  struct Case {
    const char* typed;
    bool ctrlEnter;
    int32_t answer;
    int32_t request;        // the question asked, 0 for none
    const char* asked;      // its text argument
    bool stored;            // the edit closed
    const char* code;       // the code afterwards ("" unchanged)
    const char* status;     // the start of status() afterwards
  } cases[] = {
      {"b = (", false, kAnswerReturnToEditing, kRequestCompileError, "错误(9): 括号符不匹配。\r\n", false, "",
       "编译错误：错误(9)"},
      {"b = (", false, kAnswerStoreAsDraft, kRequestCompileError, "错误(9): 括号符不匹配。\r\n", true,
       "a ＝ 1\r\n※草稿：b = (\r\na ＝ 3\r\n", ""},
      {"b = (", true, kAnswerReturnToEditing, 0, "", true, "a ＝ 1\r\n※草稿：b = (\r\na ＝ 3\r\n", ""},
      {"c = 1", false, kAnswerReturnToEditing, kRequestVariableMissing, "c", false, "", ""},
      {"c = 1", false, kAnswerStoreAsDraft, kRequestVariableMissing, "c", true,
       "a ＝ 1\r\n※草稿：c = 1\r\na ＝ 3\r\n", ""},
      {"c = 1", false, kAnswerAddGlobal, kRequestVariableMissing, "c", true, "a ＝ 1\r\nc ＝ 1\r\na ＝ 3\r\n",
       ""},
      {"新子程序 ()", false, kAnswerAddSubprogram, kRequestSubprogramMissing, "新子程序", true,
       "a ＝ 1\r\n新子程序()\r\na ＝ 3\r\n", ""},
  };
  for (const Case& c : cases) {
    EditorFixture f;
    ASSERT_TRUE(f.program.ok) << f.program.message;
    const std::string code = f.Code();
    f.requests.answer = c.answer;
    f.CursorOn("b ＝ 2");
    ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
    f.commands.SetEditText(c.typed);
    EXPECT_EQ(f.commands.Execute(c.ctrlEnter ? kActionCommitAsDraft : kActionCommitEdit), c.stored) << c.typed;
    EXPECT_EQ(f.commands.editing(), !c.stored) << c.typed;
    EXPECT_EQ(f.Code(), *c.code ? std::string(c.code) : code) << c.typed;
    EXPECT_EQ(f.commands.status().rfind(c.status, 0), 0u) << GbkToUtf8(f.commands.status());
    if (!c.stored) EXPECT_EQ(f.commands.status().empty(), !*c.status) << c.typed;
    ASSERT_EQ(f.requests.asked.size(), c.request ? 1u : 0u) << c.typed;
    if (c.request) {
      EXPECT_EQ(f.requests.asked[0].number, c.request) << c.typed;
      EXPECT_EQ(f.requests.asked[0].name, c.asked) << c.typed;
    }
  }
}

// New program-set and local variables add rows to the tables above the code (and the local
// table's title row when it was empty; a program-set page shows the title of its variable
// table always): the cursor moves down with the committed row; a global adds no row here.
TEST(EditorCommands, VariablesCreatedOnCommitKeepTheCursorOnTheTypedRow) {
  static constexpr const char* kSetVariablesProgram =
      "程序集：程序集1\n程序集容器：a  数据类型：整数型\n程序集容器：b  数据类型：整数型\n"
      "子程序：子程序1\na ＝ 1\nb ＝ 2\na ＝ 3\n";
  struct Case {
    const char* program;
    int32_t answer;
    int32_t rowsAdded;
  } cases[] = {
      {kEditorProgram, kAnswerAddLocal, 1},
      {kEditorProgram, kAnswerAddSetVariable, 1},
      {kEditorProgram, kAnswerAddGlobal, 0},
      {kSetVariablesProgram, kAnswerAddSetVariable, 1},
      {kSetVariablesProgram, kAnswerAddLocal, 2},
  };
  for (const Case& c : cases) {
    EditorFixture f(c.program);
    ASSERT_TRUE(f.program.ok) << f.program.message;
    f.requests.answer = c.answer;
    f.CursorOn("b ＝ 2");
    const int32_t row = f.view.cursorRow();
    // Used twice: asked once, created once.
    ASSERT_TRUE(f.Type("c = c + 1")) << f.commands.status();
    EXPECT_EQ(f.requests.asked.size(), 1u) << c.answer;
    EXPECT_EQ(f.Code(), "a ＝ 1\r\nc ＝ c ＋ 1\r\na ＝ 3\r\n") << c.answer;
    EXPECT_EQ(f.view.cursorRow(), row + c.rowsAdded) << c.answer;
    EXPECT_EQ(f.page.Cell(f.view.cursorRow(), 0).text, "c ＝ c ＋ 1") << c.answer;
  }
}

TEST(EditorCommands, ShiftMovesSelectFromTheAnchorAndDeleteTakesTheSelection) {
  EditorFixture f;
  ASSERT_TRUE(f.program.ok) << f.program.message;
  f.CursorOn("a ＝ 1");
  int32_t row = f.view.cursorRow();
  ASSERT_TRUE(f.commands.Execute(kActionSelectDown));
  ASSERT_TRUE(f.commands.Execute(kActionSelectDown));
  EXPECT_EQ(f.view.selection(), (std::vector<RowRange>{{row, row + 2}}));
  ASSERT_TRUE(f.commands.Execute(kActionSelectUp));
  EXPECT_EQ(f.view.selection(), (std::vector<RowRange>{{row, row + 1}}));
  ASSERT_TRUE(f.commands.Execute(kActionDelete));
  EXPECT_EQ(f.Code(), "a ＝ 3\r\n");
  EXPECT_EQ(f.view.cursorRow(), row);
  // A plain move drops the selection.
  f.view.AddSelection(row, row);
  ASSERT_TRUE(f.commands.Execute(kActionCursorDown));
  EXPECT_TRUE(f.view.selection().empty());
}

TEST(EditorCommands, TypingIntoAParameterRowReplacesThatArgument) {
  EditorFixture f;
  ASSERT_TRUE(f.program.ok) << f.program.message;
  // Show the arguments of "b ＝ 2" one row each.
  f.CursorOn("b ＝ 2");
  RowInfo info = f.page.Row(f.view.cursorRow());
  Subprogram* sub = f.program.model.subprograms().Find(info.item);
  CallRecord call;
  int32_t callPos = CallRecordOfRow(CodeOf(*sub), info.codeOffset);
  ASSERT_TRUE(ReadCallRecord(CodeOf(*sub), callPos, &call));
  DirectCodeEdits direct(f.program.model);
  ASSERT_TRUE(direct.Replace16(info.item, call.start + 6, call.flags | kCallExpanded));
  SubprogramCode sc(*sub);
  ASSERT_TRUE(RebuildIndex(sc));
  f.page.Rebuild();
  int32_t valueRow = f.view.cursorRow() + 2;  // the rows of the target b and of the value 2
  ASSERT_EQ(f.page.Row(valueRow).rowClass, RowKind::kParameter);
  f.view.SetCursor(valueRow, 0);

  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  EXPECT_EQ(f.commands.editText(), "2");
  f.commands.SetEditText("a + (");
  EXPECT_FALSE(f.commands.Execute(kActionCommitEdit));
  EXPECT_TRUE(f.commands.editing());
  EXPECT_FALSE(f.commands.status().empty());
  f.commands.SetEditText("a + 5");
  ASSERT_TRUE(f.commands.Execute(kActionCommitEdit)) << f.commands.status();
  EXPECT_EQ(f.Code(), "a ＝ 1\r\nb ＝ a ＋ 5\r\na ＝ 3\r\n");
  EXPECT_EQ(f.view.cursorRow(), valueRow);
}

// Row commands on the rows of the three-statement code: where the cursor starts, the rows
// selected (none: the cursor row), and the code afterwards.
struct RowCase {
  const char* name;
  uint32_t action;
  const char* cursorText;
  int32_t selectRows;  // rows selected from the cursor row down (0: none)
  const char* expected;
  int32_t cursorShift;  // the cursor row afterwards, relative to where it started
};

const RowCase kRowCases[] = {
    {"enter_middle", kActionNewRowAfter, "b ＝ 2", 0, "a ＝ 1\r\nb ＝ 2\r\n\r\na ＝ 3\r\n", 1},
    {"enter_last", kActionNewRowAfter, "a ＝ 3", 0, "a ＝ 1\r\nb ＝ 2\r\na ＝ 3\r\n\r\n", 1},
    {"ins_first", kActionNewRowBefore, "a ＝ 1", 0, "\r\na ＝ 1\r\nb ＝ 2\r\na ＝ 3\r\n", 0},
    {"delete_row", kActionDelete, "b ＝ 2", 0, "a ＝ 1\r\na ＝ 3\r\n", 0},
    {"delete_two", kActionDelete, "a ＝ 1", 2, "a ＝ 3\r\n", 0},
    {"delete_all", kActionDelete, "a ＝ 1", 3, "\r\n", 0},
};

TEST(EditorCommands, RowCommands) {
  for (const RowCase& c : kRowCases) {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    ASSERT_TRUE(f.program.ok) << f.program.message;
    f.CursorOn(c.cursorText);
    int32_t row = f.view.cursorRow();
    if (c.selectRows > 0) f.view.AddSelection(row, row + c.selectRows - 1);
    ASSERT_TRUE(f.commands.Execute(c.action));
    EXPECT_EQ(f.Code(), c.expected);
    EXPECT_EQ(f.view.cursorRow(), row + c.cursorShift);
    EXPECT_TRUE(f.view.selection().empty());
  }
}

TEST(EditorCommands, InsertingBeforeASwitchBranchKeepsTheBlockWellFormed) {
  EditorFixture f;
  ASSERT_TRUE(f.program.ok) << f.program.message;
  f.CursorOn("b ＝ 2");
  ASSERT_TRUE(f.Type("判断 (a = 1)")) << f.commands.status();
  ASSERT_EQ(f.Code(), "a ＝ 1\r\n判断(a ＝ 1)\r\n默认\r\n判断结束\r\na ＝ 3\r\n");
  // Ins on the branch row puts the new row in front of the block.
  ASSERT_TRUE(f.commands.Execute(kActionNewRowBefore));
  ASSERT_TRUE(f.Type("b = 5")) << f.commands.status();
  EXPECT_EQ(f.Code(), "a ＝ 1\r\nb ＝ 5\r\n判断(a ＝ 1)\r\n默认\r\n判断结束\r\na ＝ 3\r\n");
}

TEST(EditorCommands, InsertingBeforeALoopTailGoesAtTheEndOfTheBody) {
  EditorFixture f;
  ASSERT_TRUE(f.program.ok) << f.program.message;
  f.CursorOn("b ＝ 2");
  ASSERT_TRUE(f.Type("判断循环首 (a < 3)")) << f.commands.status();
  ASSERT_EQ(f.Code(), "a ＝ 1\r\n判断循环首(a ＜ 3)\r\n判断循环尾()\r\na ＝ 3\r\n");
  f.CursorOn("判断循环尾");
  int32_t tailRow = f.view.cursorRow();
  ASSERT_TRUE(f.commands.Execute(kActionNewRowBefore));
  EXPECT_EQ(f.view.cursorRow(), tailRow);
  ASSERT_TRUE(f.Type("a = a + 1")) << f.commands.status();
  EXPECT_EQ(f.Code(),
            "a ＝ 1\r\n判断循环首(a ＜ 3)\r\n    a ＝ a ＋ 1\r\n判断循环尾()\r\na ＝ 3\r\n");
}

TEST(EditorCommands, ReadOnlyRefusesEveryChange) {
  const uint32_t kModifying[] = {kActionBeginEdit, kActionNewRowAfter, kActionNewRowBefore,
                                 kActionDelete, kActionMakeDraft};
  EditorFixture f;
  ASSERT_TRUE(f.program.ok) << f.program.message;
  f.CursorOn("b ＝ 2");
  // An edit opened before the program became read-only is not stored either.
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  f.commands.SetEditText("b = 9");
  f.commands.SetReadOnly(true);
  std::string code = f.Code();
  EXPECT_FALSE(f.commands.Execute(kActionCommitEdit));
  EXPECT_FALSE(f.commands.Execute(kActionCommitAsDraft));
  for (uint32_t action : kModifying) {
    EXPECT_FALSE(f.commands.IsEnabled(action)) << std::hex << action;
    EXPECT_FALSE(f.commands.Execute(action)) << std::hex << action;
  }
  EXPECT_EQ(f.Code(), code);
  EXPECT_EQ(f.edits.count, 0);
  // Cursor moves stay possible.
  EXPECT_TRUE(f.commands.Execute(kActionCursorDown));
}

TEST(EditorCommands, RowCommandsDoNotApplyOnTableRows) {
  EditorFixture f;
  ASSERT_TRUE(f.program.ok) << f.program.message;
  f.view.SetCursor(f.page.SubprogramFirstRow(0), 0);
  std::string code = f.Code();
  for (uint32_t action : {kActionBeginEdit, kActionMakeDraft, kActionDelete}) {
    EXPECT_FALSE(f.commands.IsEnabled(action)) << std::hex << action;
    EXPECT_FALSE(f.commands.Execute(action)) << std::hex << action;
  }
  // Enter on a table row adds a table item (editor_table_commands_test.cpp), never a code row.
  EXPECT_TRUE(f.commands.Execute(kActionNewRowAfter));
  EXPECT_EQ(f.Code(), code);
}

}  // namespace
}  // namespace lumo::test
