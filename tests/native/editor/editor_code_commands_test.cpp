// The editor's code-row and navigation commands driven as the user would, on programs imported
// from text: the comment edit, reprocessing, flow arrows, item moves, go to definition, the
// last edit position, argument rows, the context menu and the data type choice list.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "editor/editor_actions.h"
#include "editor/editor_commands.h"
#include "editor/editor_context_menu.h"
#include "editor/page_view_state.h"
#include "editor/type_choice_list.h"
#include "language/code_edits.h"
#include "libraries/library_records.h"
#include "counting_edits.h"
#include "page_fixture.h"
#include "programfile/program_text.h"
#include "native/language/recording_requests.h"

namespace lumo::test {
namespace {

constexpr const char* kSimpleProgram =
    "程序集：程序集1\n"
    "子程序：子程序1\n"
    "局部容器：a  数据类型：整数型\n"
    "局部容器：b  数据类型：整数型\n"
    "a ＝ 1\n"
    "b ＝ 2\n"
    "a ＝ 3\n";

// A page of one kind over an imported program, with the commands on it.
struct Fixture {
  explicit Fixture(const char* gbkProgram = kSimpleProgram, PageKind kind = PageKind::kProgramSet)
      : program(GbkToUtf8(gbkProgram)), page(program.model, program.libs, kind, program.FirstSet()) {}
  ImportedProgram program;
  Page page;
  PageViewState view{page};
  CountingEdits edits{program.model};
  DirectTableEdits tables{program.model};
  RecordingRequests requests;
  EditorCommands commands{program.model, program.libs, page, view, edits, tables, requests};

  // The code of subprogram `index` as the program text prints it (GBK).
  std::string Code(int32_t index = 0) {
    const Subprogram* sub = program.model.subprograms().Find(page.SubprogramId(index));
    return SubprogramCodeText(program.model, program.libs, page.options().symbols, *sub);
  }
  int32_t RowOf(const std::string& gbk) { return FindRow(page, gbk, page.SubprogramFirstCodeRow(0)); }
  void CursorOn(const std::string& gbk) {
    int32_t row = RowOf(gbk);
    ASSERT_GE(row, 0) << "no row shows the text";
    view.SetCursor(row, 0);
  }
};

// ---- related positions

constexpr const char* kBlocksProgram =
    "程序集：程序集1\n"
    "子程序：子程序1\n"
    "局部容器：a  数据类型：整数型\n"
    "a ＝ 100\n"
    "判断循环首(a ＜ 10)\n"
    "    如果(a ＞ 5)\n"
    "        a ＝ a ＋ 2\n"
    "    否则\n"
    "        a ＝ a ＋ 1\n"
    "        a ＝ a ＋ 3\n"
    "    如果结束\n"
    "    判断(a ＝ 7)\n"
    "        a ＝ 20\n"
    "    判断(a ＝ 8)\n"
    "        a ＝ 30\n"
    "    默认\n"
    "        a ＝ 40\n"
    "    判断结束\n"
    "    a ＝ 50\n"
    "判断循环尾()\n"
    "a ＝ 60\n";

struct RelatedCase {
  const char* from;
  bool down;
  const char* to;  // null: refused
};

const RelatedCase kRelatedCases[] = {
    // loop tail and head
    {"判断循环尾", false, "判断循环首"},
    {"判断循环首", true, "判断循环尾"},
    // 如果 head and the first row of its else part
    {"a ＋ 1", false, "如果("},
    {"如果(", true, "a ＋ 1"},
    // a 判断 branch and the one before; the default part and the last branch
    {"判断(a ＝ 8)", false, "判断(a ＝ 7)"},
    {"判断(a ＝ 7)", true, "判断(a ＝ 8)"},
    {"a ＝ 40", false, "判断(a ＝ 8)"},
    {"判断(a ＝ 8)", true, "a ＝ 40"},
    // the row after a block and the block's last branch (a 判断 right after a 如果 too)
    {"a ＝ 50", false, "a ＝ 40"},
    {"a ＝ 40", true, "a ＝ 50"},
    {"判断(a ＝ 7)", false, "a ＋ 1"},
    {"a ＋ 1", true, "判断(a ＝ 7)"},
    // rows without an arrow that way
    {"a ＝ 100", false, nullptr},
    {"a ＝ 100", true, nullptr},
    {"判断循环首", false, nullptr},
    {"判断循环尾", true, nullptr},
    {"如果(", false, nullptr},
    {"a ＋ 2", false, nullptr},
    {"a ＋ 2", true, nullptr},
    {"a ＋ 3", false, nullptr},
    {"a ＝ 30", false, nullptr},
    {"a ＝ 50", true, nullptr},
    {"a ＝ 60", false, nullptr},
};

// An else part that begins with a loop, and a loop right after the 如果 block.
constexpr const char* kLoopInElseProgram =
    "程序集：程序集1\n"
    "子程序：子程序1\n"
    "局部容器：a  数据类型：整数型\n"
    "a ＝ 100\n"
    "如果(a ＞ 5)\n"
    "    a ＝ 20\n"
    "否则\n"
    "    判断循环首(a ＜ 10)\n"
    "        a ＝ a ＋ 1\n"
    "    判断循环尾()\n"
    "如果结束\n"
    "计次循环首(2, )\n"
    "    a ＝ 30\n"
    "计次循环尾()\n";

const RelatedCase kLoopInElseCases[] = {
    {"判断循环首", false, "如果("},
    {"如果(", true, "判断循环首"},
    {"判断循环首", true, "判断循环尾"},  // its own loop before the block around it
    {"判断循环尾", false, "判断循环首"},
    {"计次循环首", false, "判断循环首"},
    {"计次循环首", true, "计次循环尾"},
    {"计次循环尾", true, nullptr},
    {"a ＝ 20", false, nullptr},
};

void CheckRelatedPositions(const char* program, std::span<const RelatedCase> cases) {
  Fixture f(program);
  ASSERT_TRUE(f.program.ok) << f.program.message;
  for (const RelatedCase& c : cases) {
    SCOPED_TRACE(std::string(c.from) + (c.down ? " down" : " up"));
    f.CursorOn(c.from);
    int32_t from = f.view.cursorRow();
    uint32_t action = c.down ? kActionRelatedDown : kActionRelatedUp;
    EXPECT_EQ(f.commands.IsEnabled(action), c.to != nullptr);
    EXPECT_EQ(f.commands.Execute(action), c.to != nullptr);
    EXPECT_EQ(f.view.cursorRow(), c.to ? f.RowOf(c.to) : from);
  }
  EXPECT_EQ(f.edits.count, 0);
}

TEST(EditorCodeCommands, RelatedPositionsFollowTheFlowArrows) {
  CheckRelatedPositions(kBlocksProgram, kRelatedCases);
  CheckRelatedPositions(kLoopInElseProgram, kLoopInElseCases);
}

// ---- comment, draft, reprocess

TEST(EditorCodeCommands, TheCommentEditStoresTheCommentWithoutParsingTheStatement) {
  Fixture f;
  ASSERT_TRUE(f.program.ok) << f.program.message;
  f.CursorOn("b ＝ 2");
  ASSERT_TRUE(f.commands.Execute(kActionEditComment));
  EXPECT_TRUE(f.commands.editingComment());
  EXPECT_EQ(f.commands.editText(), "");
  f.commands.SetEditText("第二行");
  ASSERT_TRUE(f.commands.Execute(kActionCommitEdit));
  EXPECT_FALSE(f.commands.editing());
  EXPECT_EQ(f.Code(), "a ＝ 1\r\nb ＝ 2\r\n *备注：第二行\r\na ＝ 3\r\n");

  // A draft keeps its text as it is: the statement is not parsed again.
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  f.commands.SetEditText("b = (");
  ASSERT_TRUE(f.commands.Execute(kActionCommitAsDraft));
  ASSERT_TRUE(f.commands.Execute(kActionEditComment));
  EXPECT_EQ(f.commands.editText(), "第二行");
  f.commands.SetEditText("改过");
  ASSERT_TRUE(f.commands.Execute(kActionCommitEdit));
  EXPECT_EQ(f.Code(), "a ＝ 1\r\n※草稿：b = (\r\n *备注：改过\r\na ＝ 3\r\n");

  // An emptied comment goes away; the edit box of a plain edit opens on the statement again.
  ASSERT_TRUE(f.commands.Execute(kActionEditComment));
  f.commands.SetEditText("");
  ASSERT_TRUE(f.commands.Execute(kActionCommitEdit));
  EXPECT_EQ(f.Code(), "a ＝ 1\r\n※草稿：b = (\r\na ＝ 3\r\n");
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  EXPECT_FALSE(f.commands.editingComment());
  EXPECT_EQ(f.commands.editText(), "b = (");
}

TEST(EditorCodeCommands, TheCommentOfABlockHeadKeepsTheBlock) {
  Fixture f(kBlocksProgram);
  ASSERT_TRUE(f.program.ok) << f.program.message;
  std::string code = f.Code();
  f.CursorOn("如果(");
  ASSERT_TRUE(f.commands.Execute(kActionEditComment));
  f.commands.SetEditText("分两路");
  ASSERT_TRUE(f.commands.Execute(kActionCommitEdit));
  std::string head = "    如果(a ＞ 5)\r\n";
  std::string expected = code;
  expected.insert(expected.find(head) + head.size(), "     *备注：分两路\r\n");
  EXPECT_EQ(f.Code(), expected);
}

TEST(EditorCodeCommands, ReprocessParsesDraftsAndLeavesOtherRows) {
  Fixture f;
  ASSERT_TRUE(f.program.ok) << f.program.message;
  f.CursorOn("b ＝ 2");
  // A statement row that names existing items: nothing to do.
  EXPECT_FALSE(f.commands.IsEnabled(kActionReprocess));
  EXPECT_FALSE(f.commands.Execute(kActionReprocess));
  EXPECT_EQ(f.edits.count, 0);

  // A draft whose text parses becomes the statement.
  ASSERT_TRUE(f.commands.Execute(kActionMakeDraft));
  ASSERT_EQ(f.Code(), "a ＝ 1\r\n※草稿：b ＝ 2\r\na ＝ 3\r\n");
  EXPECT_TRUE(f.commands.IsEnabled(kActionReprocess));
  ASSERT_TRUE(f.commands.Execute(kActionReprocess)) << f.commands.status();
  EXPECT_EQ(f.Code(), "a ＝ 1\r\nb ＝ 2\r\na ＝ 3\r\n");
  EXPECT_FALSE(f.commands.editing());

  // A draft that does not parse stays; the parser's message is the status.
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  f.commands.SetEditText("b = (");
  ASSERT_TRUE(f.commands.Execute(kActionCommitAsDraft));
  int before = f.edits.count;
  EXPECT_FALSE(f.commands.Execute(kActionReprocess));
  EXPECT_FALSE(f.commands.status().empty());
  EXPECT_FALSE(f.commands.editing());
  EXPECT_EQ(f.Code(), "a ＝ 1\r\n※草稿：b = (\r\na ＝ 3\r\n");
  EXPECT_EQ(f.edits.count, before);
}

constexpr const char* kCallsProgram =
    "程序集：程序集1\n"
    "子程序：子程序1\n"
    "局部容器：a  数据类型：整数型\n"
    "局部容器：p  数据类型：子程序指针\n"
    "子程序2()\n"
    "a ＝ 取绝对值(子程序3())\n"
    "p ＝ &子程序2\n"
    "蜂鸣()\n"
    "a ＝ 1\n"
    "子程序：子程序2\n"
    "局部容器：a  数据类型：整数型\n"
    "a ＝ 2\n"
    "子程序：子程序3  返回值类型：整数型\n"
    "返回(3)\n"
    "Dll命令：蜂鸣  返回值类型：整数型  Dll库文件名：user32.dll  在Dll库中的命令名：MessageBeep\n";

TEST(EditorCodeCommands, ReprocessLinksANameThatExistsAgain) {
  Fixture f(kCallsProgram);
  ASSERT_TRUE(f.program.ok) << f.program.message;
  ProgramModel& model = f.program.model;
  ItemId old = f.page.SubprogramId(1);
  ASSERT_TRUE(model.subprograms().Remove(old, true));
  f.page.Rebuild();
  f.CursorOn("子程序2()");
  EXPECT_TRUE(f.commands.IsEnabled(kActionReprocess));
  // While the name is missing, committing the row again is refused and nothing changes; the
  // missing name is not offered for creation either.
  f.requests.answer = RecordingRequests::kAgree;
  std::string code = f.Code();
  int32_t subprograms = model.subprograms().Count();
  EXPECT_FALSE(f.commands.Execute(kActionReprocess));
  EXPECT_EQ(f.Code(), code);
  EXPECT_EQ(model.subprograms().Count(), subprograms);

  auto sub = std::make_unique<Subprogram>(&model);
  sub->name = "子程序2";
  ItemId again = model.AddSubprogramToSet(f.page.programSet(), std::move(sub));
  f.page.Rebuild();
  f.CursorOn("子程序2()");
  ASSERT_TRUE(f.commands.Execute(kActionReprocess)) << f.commands.status();
  EXPECT_FALSE(f.commands.IsEnabled(kActionReprocess));
  EditorCommands::DefinitionTarget target;
  ASSERT_TRUE(f.commands.FindDefinition(&target));
  EXPECT_EQ(target.item, again);
}

// ---- go to definition

struct DefinitionCase {
  const char* row;
  const char* target;  // null: no definition to go to
  bool dll;
};

const DefinitionCase kDefinitionCases[] = {
    {"子程序2()", "子程序2", false},            // the row's own call
    {"取绝对值(子程序3())", "子程序3", false},  // a call among the arguments
    {"p ＝ &子程序2", "子程序2", false},        // a subprogram pointer
    {"蜂鸣()", "蜂鸣", true},                   // a DLL command
    {"a ＝ 1", nullptr, false},
};

TEST(EditorCodeCommands, GoToDefinitionTargets) {
  for (const DefinitionCase& c : kDefinitionCases) {
    SCOPED_TRACE(c.row);
    Fixture f(kCallsProgram);
    ASSERT_TRUE(f.program.ok) << f.program.message;
    std::vector<EditorCommands::DefinitionTarget> opened;
    f.commands.SetDefinitionOpener(
        [&](const EditorCommands::DefinitionTarget& t) { opened.push_back(t); });
    f.CursorOn(c.row);
    int32_t from = f.view.cursorRow();
    EXPECT_EQ(f.commands.IsEnabled(kActionGoToDefinition), c.target != nullptr);
    ASSERT_EQ(f.commands.Execute(kActionGoToDefinition), c.target != nullptr);
    if (!c.target) {
      EXPECT_EQ(f.view.cursorRow(), from);
      EXPECT_FALSE(f.commands.lastEdit().valid);
      continue;
    }
    EXPECT_EQ(f.commands.lastDefinition().name, c.target);
    if (c.dll) {
      // Not on this page: the view is asked to open it; the cursor stays.
      EXPECT_EQ(f.commands.lastDefinition().kind, EditorCommands::DefinitionTarget::Kind::kDllCommand);
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0].item, f.program.model.dllCommands().IdAt(0));
      EXPECT_EQ(f.view.cursorRow(), from);
    } else {
      EXPECT_TRUE(opened.empty());
      EXPECT_EQ(f.page.Cell(f.view.cursorRow(), 0).text, c.target);
      // Tab returns to the row jumped from and opens its edit box.
      ASSERT_TRUE(f.commands.Execute(kActionResumeLastEdit));
      EXPECT_EQ(f.view.cursorRow(), from);
      EXPECT_TRUE(f.commands.editing());
    }
  }
}

// ---- the last edit position

TEST(EditorCodeCommands, TabReopensTheLastEditWithItsSelectionAndCancelledEditsDoNotCount) {
  Fixture f;
  ASSERT_TRUE(f.program.ok) << f.program.message;
  EXPECT_FALSE(f.commands.Execute(kActionResumeLastEdit));
  f.CursorOn("b ＝ 2");
  int32_t edited = f.view.cursorRow();
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  f.commands.SetEditText("b = 5");
  f.commands.SetEditSelection(1, 3);
  ASSERT_TRUE(f.commands.Execute(kActionCommitEdit));

  // An edit opened elsewhere and cancelled leaves the last edit position where it was.
  f.CursorOn("a ＝ 3");
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  ASSERT_TRUE(f.commands.Execute(kActionCancelEdit));
  EXPECT_FALSE(f.commands.AtLastEditPosition());

  ASSERT_TRUE(f.commands.Execute(kActionResumeLastEdit));
  EXPECT_TRUE(f.commands.AtLastEditPosition());
  EXPECT_EQ(f.view.cursorRow(), edited);
  EXPECT_TRUE(f.commands.editing());
  EXPECT_FALSE(f.commands.editingComment());
  EXPECT_EQ(f.commands.editText(), "b ＝ 5");
  EXPECT_EQ(f.commands.selectionStart(), 1);
  EXPECT_EQ(f.commands.selectionEnd(), 3);
  ASSERT_TRUE(f.commands.Execute(kActionCancelEdit));

  // A comment edit is resumed as a comment edit.
  f.CursorOn("a ＝ 1");
  ASSERT_TRUE(f.commands.Execute(kActionEditComment));
  f.commands.SetEditText("注");
  ASSERT_TRUE(f.commands.Execute(kActionCommitEdit));
  f.CursorOn("a ＝ 3");
  ASSERT_TRUE(f.commands.Execute(kActionResumeLastEdit));
  EXPECT_EQ(f.view.cursorRow(), f.RowOf("a ＝ 1"));
  EXPECT_TRUE(f.commands.editingComment());
  EXPECT_EQ(f.commands.editText(), "注");
}

// ---- items, selection, argument rows

constexpr const char* kThreeSubprograms =
    "程序集：程序集1\n"
    "程序集容器：g  数据类型：整数型\n"
    "子程序：子程序1\n"
    "局部容器：a  数据类型：整数型\n"
    "a ＝ 1\n"
    "子程序：子程序2\n"
    "局部容器：a  数据类型：整数型\n"
    "a ＝ 2\n"
    "a ＝ 22\n"
    "子程序：子程序3\n"
    "局部容器：a  数据类型：整数型\n"
    "a ＝ 3\n"
    "自定义数据类型：点\n"
    "成员：x  数据类型：整数型\n"
    "成员：y  数据类型：整数型\n"
    "自定义数据类型：线\n"
    "成员：起点  数据类型：点\n"
    "全局容器：甲  数据类型：整数型\n"
    "全局容器：乙  数据类型：整数型\n"
    "全局容器：丙  数据类型：整数型\n";

TEST(EditorCodeCommands, PreviousAndNextItem) {
  Fixture f(kThreeSubprograms);
  ASSERT_TRUE(f.program.ok) << f.program.message;
  auto head = [&](int32_t i) { return f.page.SubprogramFirstRow(i) + 1; };
  struct Case {
    int32_t from;
    uint32_t action;
    int32_t to;  // -1: refused
  };
  const Case cases[] = {
      {f.RowOf("a ＝ 22"), kActionPreviousItem, head(0)},
      {f.RowOf("a ＝ 22"), kActionNextItem, head(2)},
      {head(1), kActionPreviousItem, head(0)},
      {f.page.SubprogramFirstRow(1), kActionNextItem, head(2)},  // its title row
      {f.RowOf("a ＝ 3"), kActionNextItem, -1},
      {0, kActionPreviousItem, -1},  // the program set's own rows
      {0, kActionNextItem, head(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from row " << c.from << " action " << std::hex << c.action);
    f.view.SetCursor(c.from, 0);
    EXPECT_EQ(f.commands.IsEnabled(c.action), c.to >= 0);
    EXPECT_EQ(f.commands.Execute(c.action), c.to >= 0);
    EXPECT_EQ(f.view.cursorRow(), c.to >= 0 ? c.to : c.from);
  }

  // On the data type page the items are the data types.
  Fixture types(kThreeSubprograms, PageKind::kDataTypes);
  int32_t point = FindRow(types.page, "点");
  int32_t line = FindRow(types.page, "线");
  ASSERT_GE(point, 0);
  ASSERT_GT(line, point);
  types.view.SetCursor(FindRow(types.page, "y"), 0);
  ASSERT_TRUE(types.commands.Execute(kActionNextItem));
  EXPECT_EQ(types.view.cursorRow(), line);
  ASSERT_TRUE(types.commands.Execute(kActionPreviousItem));
  EXPECT_EQ(types.view.cursorRow(), point);
  EXPECT_FALSE(types.commands.Execute(kActionPreviousItem));

  // On a page of one table the items are its rows.
  Fixture globals(kThreeSubprograms, PageKind::kGlobals);
  int32_t first = FindRow(globals.page, "甲");
  ASSERT_GE(first, 0);
  globals.view.SetCursor(first, 0);
  ASSERT_TRUE(globals.commands.Execute(kActionNextItem));
  EXPECT_EQ(globals.view.cursorRow(), FindRow(globals.page, "乙"));
  ASSERT_TRUE(globals.commands.Execute(kActionNextItem));
  EXPECT_EQ(globals.view.cursorRow(), FindRow(globals.page, "丙"));
  EXPECT_FALSE(globals.commands.Execute(kActionNextItem));
}

TEST(EditorCodeCommands, CtrlASelectsEveryRow) {
  Fixture f(kThreeSubprograms);
  ASSERT_TRUE(f.program.ok) << f.program.message;
  ASSERT_TRUE(f.commands.Execute(kActionSelectAll));
  EXPECT_EQ(f.view.selection(), (std::vector<RowRange>{{0, f.page.RowCount() - 1}}));
}

TEST(EditorCodeCommands, ArrowKeysShowAndHideArgumentRows) {
  Fixture f;
  ASSERT_TRUE(f.program.ok) << f.program.message;
  f.CursorOn("b ＝ 2");
  int32_t row = f.view.cursorRow();
  int32_t rows = f.page.RowCount();
  std::string code = f.Code();
  ASSERT_EQ(f.commands.ArrowKeyAction(true), kActionExpandArguments);
  ASSERT_TRUE(f.commands.Execute(kActionExpandArguments));
  EXPECT_GT(f.edits.count, 0) << "the flag changed outside the given code edits";
  // The target b and the value 2, one row each.
  EXPECT_EQ(f.page.RowCount(), rows + 2);
  EXPECT_EQ(f.page.Row(row + 1).rowClass, RowKind::kParameter);
  EXPECT_EQ(f.page.Row(row + 2).rowClass, RowKind::kParameter);
  EXPECT_EQ(f.commands.ArrowKeyAction(true), kActionCursorRight);

  // Left on a parameter row goes to its statement; there it hides the arguments again.
  f.view.SetCursor(row + 2, 0);
  ASSERT_EQ(f.commands.ArrowKeyAction(false), kActionToOwnerStatement);
  ASSERT_TRUE(f.commands.Execute(kActionToOwnerStatement));
  EXPECT_EQ(f.view.cursorRow(), row);
  ASSERT_EQ(f.commands.ArrowKeyAction(false), kActionCollapseArguments);
  ASSERT_TRUE(f.commands.Execute(kActionCollapseArguments));
  EXPECT_EQ(f.page.RowCount(), rows);
  EXPECT_EQ(f.commands.ArrowKeyAction(false), kActionCursorLeft);
  EXPECT_EQ(f.Code(), code);
}

TEST(EditorCodeCommands, ReadOnlyRefusesTheModifyingCommands) {
  Fixture f;
  ASSERT_TRUE(f.program.ok) << f.program.message;
  f.CursorOn("b ＝ 2");
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  ASSERT_TRUE(f.commands.Execute(kActionCommitAsDraft));
  int before = f.edits.count;
  std::string code = f.Code();
  f.commands.SetReadOnly(true);
  for (uint32_t action : {kActionEditComment, kActionReprocess, kActionExpandArguments,
                          kActionResumeLastEdit}) {
    EXPECT_FALSE(f.commands.IsEnabled(action)) << std::hex << action;
    EXPECT_FALSE(f.commands.Execute(action)) << std::hex << action;
  }
  EXPECT_EQ(f.Code(), code);
  EXPECT_EQ(f.edits.count, before);
  EXPECT_FALSE(f.commands.editing());
  // Moving about stays possible.
  EXPECT_TRUE(f.commands.Execute(kActionSelectAll));
}

// ---- the context menu

TEST(EditorCodeCommands, TheContextMenuNamesTheNewItemByPageKind) {
  const struct {
    PageKind kind;
    const char* label;
  } cases[] = {
      {PageKind::kProgramSet, "&N.新子程序\tCtrl+N"},
      {PageKind::kDataTypes, "&N.新数据类型\tCtrl+N"},
      {PageKind::kGlobals, "&N.新全局容器\tCtrl+N"},
      {PageKind::kDllCommands, "&N.新Dll命令\tCtrl+N"},
      {PageKind::kConstants, "&N.新常量\tCtrl+N"},
      {PageKind::kPictures, "&N.新图片或图片组资源\tCtrl+N"},
      {PageKind::kSounds, "&N.新声音资源\tCtrl+N"},
  };
  for (const auto& c : cases) {
    Fixture f(kSimpleProgram, c.kind);
    std::vector<ContextMenuItem> menu = EditorContextMenu(f.commands, c.kind);
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu.front().label, c.label);
    EXPECT_EQ(menu.front().action, kActionNewItem);
  }
}

TEST(EditorCodeCommands, TheContextMenuNamesTheDefinitionItJumpsTo) {
  Fixture f(kCallsProgram);
  ASSERT_TRUE(f.program.ok) << f.program.message;
  auto definitionItem = [&]() -> ContextMenuItem {
    for (const ContextMenuItem& item : EditorContextMenu(f.commands, PageKind::kProgramSet))
      if (item.action == kActionGoToDefinition) return item;
    ADD_FAILURE() << "no go-to-definition item";
    return {};
  };
  f.CursorOn("蜂鸣()");
  ContextMenuItem item = definitionItem();
  EXPECT_EQ(item.label, "&S.跳到“蜂鸣”");
  EXPECT_TRUE(item.enabled);
  f.CursorOn("a ＝ 1");
  item = definitionItem();
  EXPECT_EQ(item.label, "&S.跳转到定义处");
  EXPECT_FALSE(item.enabled);

  // The relative moves are a submenu whose items follow the cursor row.
  f.CursorOn("a ＝ 1");
  for (const ContextMenuItem& entry : EditorContextMenu(f.commands, PageKind::kProgramSet)) {
    if (entry.label != "&R.相对光标移动") continue;
    ASSERT_EQ(entry.submenu.size(), 4u);
    EXPECT_FALSE(entry.submenu[0].enabled);  // no arrow enters a plain row
    EXPECT_EQ(entry.submenu[3].action, kActionNextItem);
    EXPECT_TRUE(entry.submenu[3].enabled);
  }
}

// ---- the data type choice list

TEST(EditorCodeCommands, TheTypeListOrdersSystemUserAndVisibleLibraryTypes) {
  Fixture f(kThreeSubprograms);
  ASSERT_TRUE(f.program.ok) << f.program.message;
  // A second library with a hidden and an unsupported type among two listed ones.
  DataTypeDesc types[4] = {};
  const char* names[4] = {"甲型", "隐藏型", "不支持型", "乙型"};
  const uint32_t flags[4] = {0, kTypeFlagHidden, kTypeFlagUnsupported, kTypeFlagWindowUnit};
  for (int i = 0; i < 4; ++i) {
    types[i].name = names[i];
    types[i].flags = flags[i];
  }
  LibraryInfo info = {};
  info.typeCount = 4;
  info.types = types;
  ProgramModel& model = f.program.model;
  model.libraryStates.emplace_back();
  model.libraryStates.back().info = &info;
  model.libraryStates.back().dataTypeCount = 4;

  std::vector<TypeChoiceEntry> list = DataTypeChoiceList(model);
  model.libraryStates.pop_back();
  ASSERT_GE(list.size(), size_t(kSystemTypeCount) + 2);
  for (int i = 0; i < kSystemTypeCount; ++i) {
    EXPECT_EQ(list[size_t(i)].text, std::string(kSystemTypes[i].name) + " (" + kSystemTypes[i].inputName + ")");
    EXPECT_EQ(list[size_t(i)].name, kSystemTypes[i].name);
  }
  EXPECT_EQ(list[0].text, "字节型 (byte)");
  size_t at = kSystemTypeCount;
  EXPECT_TRUE(list[at++].separator());
  EXPECT_EQ(list[at++].text, "点");
  EXPECT_EQ(list[at++].text, "线");
  EXPECT_TRUE(list[at++].separator());
  // The core library's listed types come first, then the second library's visible ones.
  std::vector<std::string> second;
  for (; at < list.size(); ++at) {
    EXPECT_FALSE(list[at].separator());
    if (LibraryNumberOf(list[at].code) == 1) second.push_back(list[at].text);
  }
  EXPECT_EQ(second, (std::vector<std::string>{"甲型", "乙型"}));
}

TEST(EditorCodeCommands, ChoosingATypeFillsTheEditBoxWhollySelected) {
  Fixture f(kThreeSubprograms);
  ASSERT_TRUE(f.program.ok) << f.program.message;
  std::vector<TypeChoiceEntry> list = DataTypeChoiceList(f.program.model);
  std::string status;
  // Without an open edit box, and on a separator, nothing happens.
  EXPECT_FALSE(ChooseTypeEntry(f.commands, list[2], false, &status));
  f.CursorOn("a ＝ 1");
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  EXPECT_FALSE(ChooseTypeEntry(f.commands, list[kSystemTypeCount], false, &status));
  ASSERT_TRUE(ChooseTypeEntry(f.commands, list[2], false, &status));
  EXPECT_EQ(f.commands.editText(), "整数型");
  EXPECT_EQ(f.commands.selectionStart(), 0);
  EXPECT_EQ(f.commands.selectionEnd(), int32_t(std::string("整数型").size()));
  EXPECT_TRUE(f.commands.editing());
}

}  // namespace
}  // namespace lumo::test
