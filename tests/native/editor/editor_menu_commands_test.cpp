// The editor's commands that the menus reach: the block commands (加到当前块首尾, 转换为,
// 插入判断分支) by their action codes, new arguments of a call (Enter and Ins on a parameter
// row, 新参数), 新程序集, the comment of a loop tail left by a deletion, and the last edit
// position after edits of table cells.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor_actions.h"
#include "editor/editor_commands.h"
#include "editor/page_view_state.h"
#include "language/code_bytes.h"
#include "language/code_reader.h"
#include "language/code_rows.h"
#include "language/flow_blocks.h"
#include "counting_edits.h"
#include "editor_fixture.h"
#include "page_fixture.h"
#include "programfile/program_text.h"

namespace lumo::test {
namespace {

// The editor fixture with the rows looked up by their text and the argument count of a call.
struct Fixture : EditorFixture {
  using EditorFixture::EditorFixture;
  int32_t RowOf(const std::string& gbk) { return FindRow(page, gbk, page.SubprogramFirstCodeRow(0)); }
  // The number of arguments of the call on the statement row `row`.
  int32_t Arguments(int32_t row) {
    const RowInfo info = page.Row(row);
    const CodeView code = CodeOf(*program.model.subprograms().Find(info.item));
    return ArgumentCount(code, CallRecordOfRow(code, info.codeOffset));
  }
};

// ---- the block commands, by the actions the menus send

TEST(EditorMenuCommands, WrapConvertAndInsertABranchThroughTheirActions) {
  Fixture f;
  ASSERT_TRUE(f.program.ok) << f.program.message;
  // 加到当前块首尾 → 如果 on the first two rows: they become the then-branch.
  const int32_t first = f.RowOf("a ＝ 1");
  f.view.AddSelection(first, f.RowOf("b ＝ 2"));
  ASSERT_TRUE(f.commands.IsEnabled(kActionWrapFirst + 0));
  ASSERT_TRUE(f.commands.Execute(kActionWrapFirst + 0)) << f.commands.status();
  EXPECT_EQ(f.Code(), "如果()\r\n    a ＝ 1\r\n    b ＝ 2\r\n否则\r\n如果结束\r\na ＝ 3\r\n");
  EXPECT_EQ(f.view.cursorRow(), first) << "the cursor is on the new head";
  EXPECT_TRUE(f.view.selection().empty());

  // 转换为: into the command it is, nothing; into 计次循环首, a loop with its tail.
  EXPECT_FALSE(f.commands.IsEnabled(kActionConvertFirst + 0));
  EXPECT_FALSE(f.commands.Execute(kActionConvertFirst + 0));
  ASSERT_TRUE(f.commands.IsEnabled(kActionConvertFirst + 5));
  ASSERT_TRUE(f.commands.Execute(kActionConvertFirst + 5));
  // (the else-branch's empty row joins the body)
  EXPECT_EQ(f.Code(), "计次循环首(, )\r\n    a ＝ 1\r\n    b ＝ 2\r\n\r\n计次循环尾()\r\na ＝ 3\r\n");
  // … and into 判断, whose first branch takes the body.
  ASSERT_TRUE(f.commands.Execute(kActionConvertFirst + 2));
  const std::string asSwitch = f.Code();
  EXPECT_EQ(asSwitch.rfind("判断()\r\n    a ＝ 1\r\n    b ＝ 2\r\n默认\r\n", 0), 0u) << GbkToUtf8(asSwitch);

  // 插入判断分支 on the branch row: a new empty branch in front of it, the cursor on it.
  ASSERT_TRUE(f.commands.IsEnabled(kActionInsertBranch));
  ASSERT_TRUE(f.commands.Execute(kActionInsertBranch));
  EXPECT_EQ(f.Code().rfind("判断()\r\n判断()\r\n    a ＝ 1\r\n", 0), 0u) << GbkToUtf8(f.Code());
  EXPECT_EQ(f.view.cursorRow(), first);

  // On a plain statement none of them but wrapping applies.
  f.CursorOn("a ＝ 3");
  EXPECT_FALSE(f.commands.IsEnabled(kActionInsertBranch));
  EXPECT_FALSE(f.commands.IsEnabled(kActionConvertFirst + 1));
  EXPECT_TRUE(f.commands.IsEnabled(kActionWrapFirst + 1));
}

TEST(EditorMenuCommands, AWrapThatCutsABranchSaysWhyAndChangesNothing) {
  Fixture f(
      "程序集：程序集1\n"
      "子程序：子程序1\n"
      "局部容器：a  数据类型：整数型\n"
      "如果(a ＞ 1)\n"
      "    a ＝ 2\n"
      "否则\n"
      "    a ＝ 3\n"
      "如果结束\n");
  ASSERT_TRUE(f.program.ok) << f.program.message;
  const std::string code = f.Code();
  f.view.AddSelection(f.RowOf("a ＝ 2"), f.RowOf("a ＝ 3"));
  EXPECT_FALSE(f.commands.Execute(kActionWrapFirst + 3));
  EXPECT_EQ(f.commands.status(), kWrapCutsBranch);
  EXPECT_EQ(f.Code(), code);
}

// ---- new arguments

TEST(EditorMenuCommands, EnterInsAndNewParameterAddArgumentsToACallThatTakesMore) {
  Fixture f(
      "程序集：程序集1\n"
      "子程序：子程序1\n"
      "局部容器：a  数据类型：整数型\n"
      "局部容器：b  数据类型：整数型\n"
      "连续赋值 (1, a)\n"
      "b ＝ 2\n");
  ASSERT_TRUE(f.program.ok) << f.program.message;
  f.CursorOn("连续赋值");
  const int32_t statement = f.view.cursorRow();
  ASSERT_EQ(f.Arguments(statement), 2);
  // 新参数 on the statement row: one more argument at the end, shown as its own row.
  ASSERT_TRUE(f.commands.IsEnabled(kActionNewParameter));
  ASSERT_TRUE(f.commands.Execute(kActionNewParameter));
  EXPECT_EQ(f.Arguments(statement), 3);
  EXPECT_EQ(f.view.cursorRow(), statement + 3) << "the cursor is on the new argument's row";
  EXPECT_EQ(f.page.Row(f.view.cursorRow()).rowClass, RowKind::kParameter);
  EXPECT_EQ(f.page.ParameterOwner(f.view.cursorRow()), statement);
  // Typing into it stores the argument.
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  f.commands.SetEditText("b");
  ASSERT_TRUE(f.commands.Execute(kActionCommitEdit)) << f.commands.status();
  EXPECT_EQ(f.Code(), "连续赋值(1, a, b)\r\nb ＝ 2\r\n");

  // Enter on the row of a: an empty argument after it; Ins on the row of 1: one before it.
  f.view.SetCursor(statement + 2, 0);
  ASSERT_TRUE(f.commands.IsEnabled(kActionNewRowAfter));
  ASSERT_TRUE(f.commands.Execute(kActionNewRowAfter));
  EXPECT_EQ(f.view.cursorRow(), statement + 3);
  EXPECT_EQ(f.Code(), "连续赋值(1, a, , b)\r\nb ＝ 2\r\n");
  f.view.SetCursor(statement + 1, 0);
  ASSERT_TRUE(f.commands.Execute(kActionNewRowBefore));
  EXPECT_EQ(f.view.cursorRow(), statement + 1);
  EXPECT_EQ(f.Code(), "连续赋值(, 1, a, , b)\r\nb ＝ 2\r\n");

  // A call whose command takes a fixed number of arguments takes none, from any of its rows.
  f.CursorOn("b ＝ 2");
  EXPECT_FALSE(f.commands.IsEnabled(kActionNewParameter));
  ASSERT_TRUE(f.commands.Execute(kActionExpandArguments));
  f.view.MoveRows(1);
  ASSERT_EQ(f.page.Row(f.view.cursorRow()).rowClass, RowKind::kParameter);
  EXPECT_FALSE(f.commands.IsEnabled(kActionNewRowAfter));
  EXPECT_FALSE(f.commands.Execute(kActionNewRowAfter));
  EXPECT_FALSE(f.commands.Execute(kActionNewParameter));
  EXPECT_EQ(f.Code(), "连续赋值(, 1, a, , b)\r\nb ＝ 2\r\n");
}

TEST(EditorMenuCommands, ASubprogramCallTakesTheArgumentsOfParametersAddedLater) {
  Fixture f(
      "程序集：程序集1\n"
      "子程序：子程序1\n"
      "子程序2 ()\n"
      "子程序：子程序2\n"
      "返回 ()\n");
  ASSERT_TRUE(f.program.ok) << f.program.message;
  f.CursorOn("子程序2");
  const int32_t call = f.RowOf("子程序2()");
  ASSERT_GE(call, 0);
  f.view.SetCursor(call, 0);
  EXPECT_FALSE(f.commands.IsEnabled(kActionNewParameter)) << "as many arguments as parameters";
  // A parameter added to 子程序2 (新参数 on its head row) makes room for one argument.
  const int32_t head = f.page.SubprogramFirstRow(1) + 1;
  f.view.SetCursor(head, 0);
  ASSERT_TRUE(f.commands.Execute(kActionNewParameter));
  f.view.SetCursor(f.RowOf("子程序2()"), 0);
  ASSERT_TRUE(f.commands.Execute(kActionNewParameter));
  EXPECT_EQ(f.Arguments(f.RowOf("子程序2(")), 1);
  f.view.SetCursor(f.RowOf("子程序2("), 0);
  EXPECT_FALSE(f.commands.IsEnabled(kActionNewParameter));
}

// ---- 新程序集

TEST(EditorMenuCommands, NewProgramSetGoesAfterThePagesSetWithADefaultName) {
  Fixture f;
  ASSERT_TRUE(f.program.ok) << f.program.message;
  ASSERT_TRUE(f.commands.IsEnabled(kActionNewProgramSet));
  ASSERT_TRUE(f.commands.Execute(kActionNewProgramSet));
  const ProgramSetTable& sets = f.program.model.programSets();
  ASSERT_EQ(sets.Count(), 2);
  EXPECT_EQ(sets.IdAt(1), f.commands.newProgramSet());
  EXPECT_EQ(sets.NameAt(1), "程序集2");
}

// ---- the comment of a loop tail a deletion left alone

TEST(EditorMenuCommands, TheCommentOfALoopTailLeftByADeletionBuildsNoLoop) {
  Fixture f(
      "程序集：程序集1\n"
      "子程序：子程序1\n"
      "局部容器：a  数据类型：整数型\n"
      "判断循环首(a ＜ 10)\n"
      "    a ＝ a ＋ 1\n"
      "判断循环尾()\n");
  ASSERT_TRUE(f.program.ok) << f.program.message;
  f.CursorOn("判断循环首");
  ASSERT_TRUE(f.commands.Execute(kActionDelete));
  ASSERT_EQ(f.Code(), "a ＝ a ＋ 1\r\n判断循环尾()\r\n");
  f.CursorOn("判断循环尾");
  ASSERT_TRUE(f.commands.Execute(kActionEditComment));
  f.commands.SetEditText("留下的");
  ASSERT_TRUE(f.commands.Execute(kActionCommitEdit));
  EXPECT_EQ(f.Code(), "a ＝ a ＋ 1\r\n判断循环尾()\r\n *备注：留下的\r\n");
}

// ---- the last edit position

TEST(EditorMenuCommands, EditsOfTableCellsAreLastEditPositionsAndEscKeepsTheOneBefore) {
  Fixture f;
  ASSERT_TRUE(f.program.ok) << f.program.message;
  f.CursorOn("b ＝ 2");
  const int32_t codeRow = f.view.cursorRow();
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  f.commands.SetEditText("b = 5");
  ASSERT_TRUE(f.commands.Execute(kActionCommitEdit)) << f.commands.status();

  // An edit of a local's name cell, cancelled with Esc: Tab still goes to the code row.
  int32_t localRow = -1;
  for (int32_t r = 0; r < f.page.RowCount() && localRow < 0; ++r)
    if (f.page.Row(r).table == TableKind::kLocals && f.page.Row(r).rowClass == RowKind::kValue) localRow = r;
  ASSERT_GE(localRow, 0);
  f.view.SetCursor(localRow, 0);
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  ASSERT_TRUE(f.commands.Execute(kActionCancelEdit));
  ASSERT_TRUE(f.commands.Execute(kActionResumeLastEdit));
  EXPECT_EQ(f.view.cursorRow(), codeRow);
  EXPECT_EQ(f.commands.editText(), "b ＝ 5");
  ASSERT_TRUE(f.commands.Execute(kActionCancelEdit));

  // The same edit committed is the last edit position: Tab goes back to the cell.
  f.view.SetCursor(localRow, 0);
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  f.commands.SetEditText("甲");
  ASSERT_TRUE(f.commands.Execute(kActionCommitEdit)) << f.commands.status();
  f.view.SetCursor(codeRow, 0);
  ASSERT_TRUE(f.commands.Execute(kActionResumeLastEdit));
  EXPECT_EQ(f.view.cursorRow(), localRow);
  EXPECT_EQ(f.commands.editText(), "甲");
}

}  // namespace
}  // namespace lumo::test
