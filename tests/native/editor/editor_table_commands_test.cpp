// The editor's table commands driven as the user would, on a program imported from text: cell
// edits with their errors, yes/no cells, new rows, new items and deletes on every page kind,
// read-only refusal. The program is checked in its text form; every change must reach the
// program through the TableEdits the commands were given (counted here, and undone through the
// real undo history in the last test).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "editor/editor_actions.h"
#include "editor/editor_commands.h"
#include "editor/page_view_state.h"
#include "editor/undo_applier.h"
#include "language/code_edits.h"
#include "language/error_list.h"
#include "language/table_edits.h"
#include "model/dll_command.h"
#include "model/program_set.h"
#include "model/subprogram.h"
#include "model/user_type.h"
#include "page_fixture.h"
#include "programfile/program_text.h"
#include "native/language/recording_requests.h"

namespace lumo::test {
namespace {

// Passes every table change on to the model and counts the calls.
class CountingTableEdits : public TableEdits {
 public:
  // Each override below increments `count` and then forwards its arguments unchanged to `direct_`.
  // The comma operator discards the increment's value, so the caller gets the direct call's
  // result. A call is counted even when the direct edit returns false. A count of zero therefore
  // means the commands never reached the table edits at all.
  explicit CountingTableEdits(ProgramModel& model) : direct_(model) {}
  // Cell text changes, such as names, types, array bounds, comments and constant values, arrive
  // here as text. One committed cell edit shows up as one call.
  bool SetCellText(ItemId i, TableColumn c, std::string_view t) override {
    return ++count, direct_.SetCellText(i, c, t);
  }
  // Yes/no cells end up here. The toggle test expects one call per press of Space.
  bool SetFlags(ItemId i, uint32_t f) override { return ++count, direct_.SetFlags(i, f); }
  bool SetReturnType(ItemId i, uint32_t t) override { return ++count, direct_.SetReturnType(i, t); }
  bool ReplaceRecord(ItemId i, const uint8_t* r, int32_t n) override {
    return ++count, direct_.ReplaceRecord(i, r, n);
  }
  // Inserts and deletes name the record table, its owner and a start index with a byte count or
  // record count. A deleted range inside one table is a single call, which is why the delete cases
  // expect one call for "a" through "b".
  bool InsertRecords(ItemTable t, ItemId o, int32_t i, const uint8_t* b, int32_t n) override {
    return ++count, direct_.InsertRecords(t, o, i, b, n);
  }
  bool DeleteRecords(ItemTable t, ItemId o, int32_t f, int32_t n) override {
    return ++count, direct_.DeleteRecords(t, o, f, n);
  }
  // The new subprogram's ownership passes through by `std::move` to the direct edits. The counting
  // layer keeps nothing.
  bool InsertSubprogram(int32_t t, ItemId s, int32_t p, ItemId id,
                        std::unique_ptr<Subprogram> sub) override {
    return ++count, direct_.InsertSubprogram(t, s, p, id, std::move(sub));
  }
  bool DeleteSubprogram(ItemId id) override { return ++count, direct_.DeleteSubprogram(id); }
  bool InsertDllCommand(int32_t t, ItemId id, std::unique_ptr<DllCommand> d) override {
    return ++count, direct_.InsertDllCommand(t, id, std::move(d));
  }
  bool DeleteDllCommand(ItemId id) override { return ++count, direct_.DeleteDllCommand(id); }
  bool InsertUserType(int32_t t, ItemId id, std::unique_ptr<UserType> u) override {
    return ++count, direct_.InsertUserType(t, id, std::move(u));
  }
  bool DeleteUserType(ItemId id) override { return ++count, direct_.DeleteUserType(id); }
  bool InsertProgramSet(int32_t t, ItemId id, std::unique_ptr<ProgramSet> s) override {
    return ++count, direct_.InsertProgramSet(t, id, std::move(s));
  }
  bool DeleteProgramSet(ItemId id) override { return ++count, direct_.DeleteProgramSet(id); }
  // Public and reset only by building a new fixture. Tests compare it against the exact number of
  // table calls a command should make.
  int count = 0;

 private:
  // The edits that actually change the model; this class only observes.
  DirectTableEdits direct_;
};

// One item of every kind of table (GBK literal; the importer reads UTF-8).
constexpr const char* kTables =
    "程序集：程序集1\n"
    "程序集容器：总数  数据类型：整数型\n"
    "子程序：子程序1  返回值类型：整数型\n"
    "参数：甲  数据类型：整数型\n"
    "局部容器：a  数据类型：整数型\n"
    "局部容器：b  数据类型：文本型  数组：3\n"
    "a ＝ 1\n"
    "子程序：子程序2\n"
    "局部容器：容器1  数据类型：整数型\n"
    "容器1 ＝ 2\n"
    "自定义数据类型：点\n"
    "成员：横  数据类型：整数型\n"
    "成员：纵  数据类型：整数型\n"
    "全局容器：开关  数据类型：逻辑型\n"
    "Dll命令：取时间  返回值类型：整数型  Dll库文件名：kernel32.dll  在Dll库中的命令名：GetTickCount\n"
    "参数：标志  数据类型：整数型  <传址>\n"
    "常量：最多  值：7\n"
    "常量：标题  值：“猜”\n"
    "图片：图1\n"
    "声音：声1\n";

// A fresh model imported from `kTables`, showing one page kind of the first program set, with
// editor commands wired to it. Each loop iteration builds its own fixture, so no case sees another
// case's changes.
struct TableFixture {
  // With `throughUndo` the commands get the undo history's recording edits instead of `code` and
  // `tables`, and `tables.count` then stays at zero. The `static_cast` gives both arms of each
  // `?:` the same base reference type. Only `page` and `commands` are set here because they depend
  // on `kind` and `throughUndo`. Members are still built in declaration order, so everything they
  // reference already exists.
  explicit TableFixture(PageKind kind, bool throughUndo = false)
      : page(program.model, program.libs, kind, program.FirstSet()),
        commands(program.model, program.libs, page, view,
                 throughUndo ? undo.codeEdits() : static_cast<CodeEdits&>(code),
                 throughUndo ? undo.tableEdits() : static_cast<TableEdits&>(tables), requests) {}

  // Declared first because every member after it is built from its model and libraries.
  ImportedProgram program{GbkToUtf8(kTables)};
  // Built in every fixture, but the commands use it only when `throughUndo` is set.
  ProgramUndo undo{program.model};
  Page page;
  PageViewState view{page};
  // Code row edits, such as deleting code rows alongside table rows, go straight to the model and
  // are not counted.
  DirectCodeEdits code{program.model};
  // Counts only the table calls; the deletion tests rely on code row deletions not adding to this
  // count.
  CountingTableEdits tables{program.model};
  RecordingRequests requests;
  // Declared last so that the page, view, edits and requests it is given are constructed before
  // it.
  EditorCommands commands;

  // The whole program in text form, using the page's symbol options. Tests compare it before and
  // after a command to prove nothing else changed.
  std::string Text() { return ProgramText(program.model, program.libs, page.options().symbols); }
  // The line of the program text that starts with `head` followed by a field or its end; empty
  // when there is none.
  std::string Line(const std::string& head) {
    // Lines end in "\r\n", so `getline` leaves a trailing '\r' that is stripped before matching.
    std::istringstream in(Text());
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // `rfind(head, 0) == 0` is a prefix test. The next character must be a space or the end of
      // the line. For example, "参数：甲" matches "参数：甲  数据类型：整数型" but would not match a line for a
      // parameter named 甲乙.
      if (line.rfind(head, 0) == 0 && (line.size() == head.size() || line[head.size()] == ' '))
        return line;
    }
    // An empty result is what the tests read as "the item is gone".
    return {};
  }
  // The first row (a value or code row) whose first cell shows exactly `gbk`; -1 when none.
  int32_t RowShowing(const std::string& gbk) {
    // Title rows are skipped and the first match from the top wins. "a" finds the local's value
    // row, not the code row "a ＝ 1", because the comparison is exact.
    for (int32_t r = 0; r < page.RowCount(); ++r)
      if (page.Row(r).rowClass != RowKind::kTitle && page.Cell(r, 0).text == gbk) return r;
    return -1;
  }
  // `TableSpan` reports the title row of the table holding `row`. The count it also fills is not
  // used. The result is -1 when `row` lies in no table.
  int32_t TitleRowOf(int32_t row) {
    int32_t title = -1, count = 0;
    return page.TableSpan(row, &title, &count) ? title : -1;
  }
  // A failed `ASSERT_GE` returns from this helper only. The calling test goes on with the cursor
  // where it was, and the failure is still recorded.
  void CursorOn(const std::string& gbk, int32_t cell = 0) {
    int32_t row = RowShowing(gbk);
    ASSERT_GE(row, 0) << "no row shows " << GbkToUtf8(gbk);
    view.SetCursor(row, cell);
  }
};

// Converts GBK texts to UTF-8 only for trace and failure messages.
std::string Utf8(const std::string& gbk) { return GbkToUtf8(gbk); }

// ---- cell edits

struct CommitCase {
  PageKind page;
  const char* row;  // the text of the row's first cell
  int32_t cell;
  const char* typed;
  uint32_t commit;      // kActionCommitEdit or kActionCommitVerbatim
  // -1 covers commands that refuse without a parse error, such as Alt+Enter outside a constant's
  // value cell.
  int32_t error;        // 0 stored; an error code; -1 refused without a message
  // The remaining fields matter only for stored cases; refused cases leave them at their defaults.
  const char* line = "";     // stored: the program text line of the item afterwards
  const char* present = "";  // ... holds this field
  const char* absent = "";   // ... and not this one
};

// Each case opens an edit on one cell, types a text and commits with Enter or Alt+Enter. The test
// then checks either the stored program line or that the refusal left everything as it was.
TEST(EditorTableCommands, CommittingCellsStoresThroughTheTablesParsersOrKeepsTheEditOpen) {
  // Alt+Enter is the verbatim commit: on a constant's value cell the typed text is kept as a text
  // constant.
  constexpr uint32_t kEnter = kActionCommitEdit, kAltEnter = kActionCommitVerbatim;
  // Example: typing "计数" into local a's name cell must give a line "局部容器：计数" that still holds
  // "数据类型：整数型". A rename keeps the type.
  const CommitCase cases[] = {
      {PageKind::kProgramSet, "a", 0, "计数", kEnter, 0, "局部容器：计数", "数据类型：整数型", ""},
      {PageKind::kProgramSet, "a", 0, "b", kEnter, kErrNameUsed},
      {PageKind::kProgramSet, "a", 0, "甲", kEnter, kErrNameUsed},  // a parameter's name
      {PageKind::kProgramSet, "a", 0, "1a", kEnter, kErrInvalidName},
      {PageKind::kProgramSet, "a", 0, "", kEnter, kErrInvalidName},
      {PageKind::kProgramSet, "a", 1, "文本型", kEnter, 0, "局部容器：a", "数据类型：文本型", ""},
      {PageKind::kProgramSet, "a", 1, "无此类型", kEnter, kErrDataTypeNotFound},
      {PageKind::kProgramSet, "a", 1, "点", kEnter, 0, "局部容器：a", "数据类型：点", ""},
      {PageKind::kProgramSet, "b", 3, "2,3", kEnter, 0, "局部容器：b", "数组：2,3", ""},
      {PageKind::kProgramSet, "b", 3, "", kEnter, 0, "局部容器：b", "", "数组："},
      {PageKind::kProgramSet, "b", 3, "2x", kEnter, kErrBadArrayDefinition},
      {PageKind::kProgramSet, "b", 4, "说明", kEnter, 0, "局部容器：b", "备注：说明", ""},
      {PageKind::kProgramSet, "总数", 1, "文本型", kEnter, 0, "程序集容器：总数", "数据类型：文本型", ""},
      {PageKind::kProgramSet, "子程序1", 0, "子程序2", kEnter, kErrNameUsed},
      {PageKind::kProgramSet, "子程序1", 0, "开始", kEnter, 0, "子程序：开始", "返回值类型：整数型", ""},
      {PageKind::kProgramSet, "子程序1", 1, "", kEnter, 0, "子程序：子程序1", "", "返回值类型"},
      {PageKind::kProgramSet, "子程序1", 1, "文本型", kEnter, 0, "子程序：子程序1", "返回值类型：文本型", ""},
      {PageKind::kProgramSet, "程序集1", 1, "主程序", kEnter, 0, "程序集：程序集1", "备注：主程序", ""},
      // Alt+Enter belongs to the constant value cell only.
      {PageKind::kProgramSet, "a", 0, "计数", kAltEnter, -1},
      {PageKind::kDataTypes, "点", 0, "坐标", kEnter, 0, "自定义数据类型：坐标", "", ""},
      {PageKind::kDataTypes, "横", 0, "纵", kEnter, kErrNameUsed},
      {PageKind::kDataTypes, "纵", 1, "文本型", kEnter, 0, "成员：纵", "数据类型：文本型", ""},
      {PageKind::kGlobals, "开关", 2, "10", kEnter, 0, "全局容器：开关", "数组：10", ""},
      {PageKind::kGlobals, "开关", 0, "开 关", kEnter, kErrInvalidName},
      {PageKind::kDllCommands, "取时间", 1, "文本型", kEnter, 0, "Dll命令：取时间", "返回值类型：文本型", ""},
      {PageKind::kDllCommands, "GetTickCount", 0, "GetTickCount64", kEnter, 0, "Dll命令：取时间",
       "在Dll库中的命令名：GetTickCount64", ""},
      {PageKind::kDllCommands, "kernel32.dll", 0, "user32.dll", kEnter, 0, "Dll命令：取时间",
       "Dll库文件名：user32.dll", ""},
      {PageKind::kDllCommands, "标志", 1, "无此类型", kEnter, kErrDataTypeNotFound},
      {PageKind::kConstants, "最多", 1, "“abc”", kEnter, 0, "常量：最多", "值：“abc”", ""},
      {PageKind::kConstants, "最多", 1, "-2.5", kEnter, 0, "常量：最多", "值：-2.5", ""},
      {PageKind::kConstants, "最多", 1, "abc", kEnter, kErrBadConstantValue},
      {PageKind::kConstants, "最多", 1, "[2002年2月30日]", kEnter, kErrBadDateTime},
      // Alt+Enter keeps the typed text as a text constant, quotes and all.
      {PageKind::kConstants, "最多", 1, "abc", kAltEnter, 0, "常量：最多", "值：“abc”", ""},
      {PageKind::kConstants, "最多", 1, "7", kAltEnter, 0, "常量：最多", "值：“7”", ""},
      {PageKind::kConstants, "最多", 0, "标题", kEnter, kErrNameUsed},
      {PageKind::kPictures, "图1", 2, "风景", kEnter, 0, "图片：图1", "备注：风景", ""},
      {PageKind::kPictures, "图1", 0, "最多", kEnter, kErrNameUsed},  // constants share the table
  };
  for (const CommitCase& c : cases) {
    // Failures are labelled with the row, the typed text and the cell index, converted to readable
    // UTF-8.
    SCOPED_TRACE(Utf8(std::string(c.row) + " / " + c.typed) + " cell " + std::to_string(c.cell));
    TableFixture f(c.page);
    ASSERT_TRUE(f.program.ok) << f.program.message;
    f.CursorOn(c.row, c.cell);
    std::string before = f.Text();
    ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
    f.commands.SetEditText(c.typed);
    // The commit's return value says whether the text was stored.
    bool stored = f.commands.Execute(c.commit);
    // Refusal path: the edit box stays open with the text, the status starts with "错误(N)" for
    // error code N or is empty for -1, and the program text is unchanged.
    if (c.error != 0) {
      EXPECT_FALSE(stored);
      EXPECT_TRUE(f.commands.editing()) << "a refused text keeps the edit open";
      if (c.error > 0) {
        EXPECT_EQ(f.commands.status().rfind("错误(" + std::to_string(c.error) + ")", 0), 0u)
            << Utf8(f.commands.status());
      } else {
        EXPECT_EQ(f.commands.status(), "");
      }
      EXPECT_EQ(f.Text(), before);
      // Zero calls shows that the text is checked before any change is attempted, not rolled back
      // afterwards.
      EXPECT_EQ(f.tables.count, 0);
      continue;
    }
    ASSERT_TRUE(stored) << Utf8(f.commands.status());
    EXPECT_FALSE(f.commands.editing());
    // The line is looked up by the item's name after the edit, so a rename is looked up under its
    // new name.
    std::string line = f.Line(c.line);
    ASSERT_FALSE(line.empty()) << Utf8(f.Text());
    EXPECT_NE(line.find(c.present), std::string::npos) << Utf8(line);
    // An empty `absent` means there is nothing that must be missing, so the check is skipped by
    // testing its first character.
    if (*c.absent) {
      EXPECT_EQ(line.find(c.absent), std::string::npos) << Utf8(line);
    }
    // Exactly one table call, even when the edit changes a name that code rows show.
    EXPECT_EQ(f.tables.count, 1) << "one change, through the table edits";
    // The cursor stays on the edited cell.
    EXPECT_EQ(f.view.cursorCell(), c.cell);
  }
}

// Opening an edit shows the cell's text and decides whether it is selected whole or the caret sits
// at the end. Committing that text untouched must make no table call.
TEST(EditorTableCommands, EditTextsOpenAsTheCellShowsThemAndCommitUnchangedToNothing) {
  struct Case {
    PageKind page;
    const char* row;
    int32_t cell;
    const char* text;
    // When false, both selection ends equal the text's byte size, so nothing is selected.
    bool wholeSelected;  // else the caret stands at the end
  } const cases[] = {
      {PageKind::kProgramSet, "b", 0, "b", true},
      {PageKind::kProgramSet, "b", 1, "文本型", true},
      {PageKind::kProgramSet, "b", 3, "3", true},
      {PageKind::kProgramSet, "b", 4, "", false},
      {PageKind::kProgramSet, "子程序1", 1, "整数型", true},
      {PageKind::kProgramSet, "子程序2", 1, "", true},
      {PageKind::kConstants, "最多", 1, "7", false},
      {PageKind::kConstants, "标题", 1, "“猜”", false},
      {PageKind::kDllCommands, "kernel32.dll", 0, "kernel32.dll", true},
      {PageKind::kDllCommands, "GetTickCount", 0, "GetTickCount", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.row) + " cell " + std::to_string(c.cell));
    TableFixture f(c.page);
    f.CursorOn(c.row, c.cell);
    std::string before = f.Text();
    // The action must already report itself enabled before it is executed.
    ASSERT_TRUE(f.commands.IsEnabled(kActionBeginEdit));
    ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
    EXPECT_EQ(f.commands.editText(), c.text);
    EXPECT_EQ(f.commands.selectionStart(), c.wholeSelected ? 0 : int32_t(f.commands.editText().size()));
    EXPECT_EQ(f.commands.selectionEnd(), int32_t(f.commands.editText().size()));
    // The text as opened parses back to what the item holds: nothing changes.
    ASSERT_TRUE(f.commands.Execute(kActionCommitEdit)) << Utf8(f.commands.status());
    EXPECT_EQ(f.tables.count, 0);
    EXPECT_EQ(f.Text(), before);
  }

  // A typed character is the whole text, with the caret after it.
  TableFixture f(PageKind::kProgramSet);
  f.CursorOn("b", 1);
  // The second argument is a typed character. It replaces the cell's text instead of selecting it,
  // leaving "x" with the caret at 1, after its single byte.
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit, 'x'));
  EXPECT_EQ(f.commands.editText(), "x");
  EXPECT_EQ(f.commands.selectionStart(), 1);

  // Yes/no cells, resource contents and title rows open no edit box.
  struct Refused {
    PageKind page;
    const char* row;
    int32_t cell;
  } const refused[] = {{PageKind::kProgramSet, "甲", 2},
                       {PageKind::kProgramSet, "a", 2},
                       {PageKind::kDllCommands, "标志", 2},
                       {PageKind::kPictures, "图1", 1},
                       {PageKind::kSounds, "声1", 1}};
  // Both the enabled check and the execution must refuse, and no edit may be left open.
  for (const Refused& r : refused) {
    TableFixture g(r.page);
    g.CursorOn(r.row, r.cell);
    EXPECT_FALSE(g.commands.IsEnabled(kActionBeginEdit)) << Utf8(r.row);
    EXPECT_FALSE(g.commands.Execute(kActionBeginEdit)) << Utf8(r.row);
    EXPECT_FALSE(g.commands.editing());
  }
  TableFixture g(PageKind::kGlobals);
  // Row 0 of the globals page is its table's title row.
  g.view.SetCursor(0, 0);  // the title row
  EXPECT_FALSE(g.commands.Execute(kActionBeginEdit));
}

// An open edit remembers its item. When that item is deleted elsewhere, the commit must not land
// on whatever item now sits on the row.
TEST(EditorTableCommands, AnEditBelongsToTheItemItWasOpenedOn) {
  // The item goes while the box is open (another window deleted it): the row now shows the
  // next local, which must not receive the text.
  TableFixture f(PageKind::kProgramSet);
  f.CursorOn("a");
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  f.commands.SetEditText("计数");
  const Subprogram* sub = f.program.model.subprograms().Find(f.page.SubprogramId(0));
  // Deleted through a separate `DirectTableEdits`, so `f.tables.count` still counts only what the
  // commands do.
  DirectTableEdits(f.program.model).DeleteRecords(ItemTable::kLocals, f.page.SubprogramId(0), 0, 1);
  // After the rebuild the edited row shows local b, the next item.
  f.page.Rebuild();
  ASSERT_EQ(sub->locals.Count(), 1);
  // Unlike a parse refusal, this commit closes the edit: the edit's item no longer exists.
  EXPECT_FALSE(f.commands.Execute(kActionCommitEdit));
  EXPECT_FALSE(f.commands.editing());
  EXPECT_FALSE(f.Line("局部容器：b").empty());
  EXPECT_TRUE(f.Line("局部容器：计数").empty());
  // The item was gone, so the commit made no table call.
  EXPECT_EQ(f.tables.count, 0);

  // Alt+Enter while a code row is edited leaves that edit alone.
  f.CursorOn("a ＝ 1");
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  EXPECT_FALSE(f.commands.IsEnabled(kActionCommitVerbatim));
  // Alt+Enter is disabled and refused here, and the code edit keeps its text open.
  EXPECT_FALSE(f.commands.Execute(kActionCommitVerbatim));
  EXPECT_TRUE(f.commands.editing());
  EXPECT_EQ(f.commands.editText(), "a ＝ 1");
}

// Space on a yes/no cell flips one flag of the item. The flag is checked through its marker in the
// item's program text line.
TEST(EditorTableCommands, SpaceOnAYesNoCellTogglesItsFlag) {
  struct Case {
    PageKind page;
    const char* row;
    int32_t cell;
    const char* line;
    const char* flag;
    // Only 标志's <传址> starts set, as imported from `kTables`; the other flags start clear.
    bool setBefore;
  } const cases[] = {
      {PageKind::kProgramSet, "甲", 2, "参数：甲", "<参考>", false},
      {PageKind::kProgramSet, "甲", 3, "参数：甲", "<可空>", false},
      {PageKind::kProgramSet, "甲", 4, "参数：甲", "<数组>", false},
      {PageKind::kProgramSet, "a", 2, "局部容器：a", "<静态>", false},
      {PageKind::kDllCommands, "标志", 2, "参数：标志", "<传址>", true},
      {PageKind::kDllCommands, "标志", 3, "参数：标志", "<数组>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(std::string(c.row) + c.flag));
    TableFixture f(c.page);
    f.CursorOn(c.row, c.cell);
    // Precondition: the marker's presence before the toggle matches `setBefore`.
    ASSERT_EQ(f.Line(c.line).find(c.flag) != std::string::npos, c.setBefore);
    ASSERT_TRUE(f.commands.IsEnabled(kActionToggleCheck));
    ASSERT_TRUE(f.commands.Execute(kActionToggleCheck));
    EXPECT_EQ(f.Line(c.line).find(c.flag) != std::string::npos, !c.setBefore) << Utf8(f.Line(c.line));
    // A second toggle must restore the original state.
    ASSERT_TRUE(f.commands.Execute(kActionToggleCheck));
    EXPECT_EQ(f.Line(c.line).find(c.flag) != std::string::npos, c.setBefore);
    // One table call per toggle, two in all.
    EXPECT_EQ(f.tables.count, 2);
  }
  // A text cell is no yes/no cell.
  TableFixture f(PageKind::kProgramSet);
  // Cell 1 of 甲 is its type, a text cell.
  f.CursorOn("甲", 1);
  EXPECT_FALSE(f.commands.IsEnabled(kActionToggleCheck));
  EXPECT_FALSE(f.commands.Execute(kActionToggleCheck));
}

// ---- new rows and new items

struct NewRowCase {
  PageKind page;
  const char* row;   // the row showing this text ...
  // When true, the cursor goes on the title row of that row's table, and Enter on a title row
  // inserts at the table's first index.
  bool titleOfIt;    // ... or the title row of its table
  uint32_t action;
  TableKind table;   // where the new item shows
  int32_t index;     // its index in its record table
  // The new item's default name skips names already taken. In 子程序2, "容器1" belongs to a local, so
  // its new local is "容器2".
  const char* name;
};

TEST(EditorTableCommands, EnterAndInsOnTableRowsInsertANewItemOfTheTable) {
  constexpr uint32_t kEnter = kActionNewRowAfter, kIns = kActionNewRowBefore;
  // Constants, pictures and sounds are indices 0 to 3 of one table. Enter on the pictures title
  // inserts at index 2, after the two constants. Enter on 声1 inserts at index 4.
  const NewRowCase cases[] = {
      {PageKind::kProgramSet, "a", false, kEnter, TableKind::kLocals, 1, "容器1"},
      {PageKind::kProgramSet, "a", false, kIns, TableKind::kLocals, 0, "容器1"},
      {PageKind::kProgramSet, "b", true, kEnter, TableKind::kLocals, 0, "容器1"},
      {PageKind::kProgramSet, "甲", false, kEnter, TableKind::kParameters, 1, "容器1"},
      {PageKind::kProgramSet, "子程序1", false, kEnter, TableKind::kParameters, 0, "容器1"},
      // 容器1 is taken by a local of the same subprogram.
      {PageKind::kProgramSet, "子程序2", true, kEnter, TableKind::kLocals, 0, "容器2"},
      {PageKind::kProgramSet, "程序集1", false, kIns, TableKind::kSetVariables, 0, "容器1"},
      {PageKind::kProgramSet, "总数", false, kEnter, TableKind::kSetVariables, 1, "容器1"},
      {PageKind::kDataTypes, "横", false, kIns, TableKind::kMembers, 0, "容器1"},
      {PageKind::kDataTypes, "纵", false, kEnter, TableKind::kMembers, 2, "容器1"},
      {PageKind::kDataTypes, "点", false, kEnter, TableKind::kMembers, 0, "容器1"},
      {PageKind::kGlobals, "开关", false, kEnter, TableKind::kGlobals, 1, "容器1"},
      {PageKind::kGlobals, "开关", true, kEnter, TableKind::kGlobals, 0, "容器1"},
      {PageKind::kDllCommands, "kernel32.dll", false, kEnter, TableKind::kDllParameters, 0, "容器1"},
      {PageKind::kDllCommands, "标志", false, kEnter, TableKind::kDllParameters, 1, "容器1"},
      // Constants, pictures and sounds share one table (最多, 标题, 图1, 声1).
      {PageKind::kConstants, "最多", false, kEnter, TableKind::kConstants, 1, "常量1"},
      {PageKind::kConstants, "最多", false, kIns, TableKind::kConstants, 0, "常量1"},
      {PageKind::kPictures, "图1", true, kEnter, TableKind::kPictures, 2, "图片1"},
      {PageKind::kSounds, "声1", false, kEnter, TableKind::kSounds, 4, "声音1"},
  };
  for (const NewRowCase& c : cases) {
    SCOPED_TRACE(Utf8(c.row) + (c.titleOfIt ? " title" : "") +
                 (c.action == kEnter ? " Enter" : " Ins"));
    TableFixture f(c.page);
    int32_t row = f.RowShowing(c.row);
    ASSERT_GE(row, 0);
    // `TitleRowOf` places the cursor on the title row for cases with `titleOfIt` set.
    f.view.SetCursor(c.titleOfIt ? f.TitleRowOf(row) : row, 0);
    std::string before = f.Text();
    ASSERT_TRUE(f.commands.IsEnabled(c.action));
    ASSERT_TRUE(f.commands.Execute(c.action));
    // The insertion is one table call.
    EXPECT_EQ(f.tables.count, 1);
    // The cursor is on the new item's name cell.
    RowInfo info = f.page.Row(f.view.cursorRow());
    EXPECT_EQ(info.rowClass, RowKind::kValue);
    EXPECT_EQ(info.table, c.table);
    EXPECT_EQ(info.itemIndex, c.index);
    EXPECT_EQ(f.view.cursorCell(), 0);
    EXPECT_EQ(f.page.Cell(f.view.cursorRow(), 0).text, c.name);
    // Nothing else changed: taking the new row out gives the program back.
    ASSERT_TRUE(f.commands.Execute(kActionDelete));
    EXPECT_EQ(f.Text(), before);
  }
}

// New Item adds an item of the page's own kind after the cursor's item and moves the cursor onto
// its name cell.
TEST(EditorTableCommands, NewItemOfThePageKindGoesAfterTheCursorsItem) {
  struct Case {
    PageKind page;
    const char* row;
    const char* line;  // the new item's line in the program text
    const char* name;
  } const cases[] = {
      {PageKind::kProgramSet, "a", "子程序：子程序3", "子程序3"},
      {PageKind::kProgramSet, "程序集1", "子程序：子程序3", "子程序3"},
      {PageKind::kDataTypes, "横", "自定义数据类型：数据类型1", "数据类型1"},
      {PageKind::kGlobals, "开关", "全局容器：容器1", "容器1"},
      {PageKind::kDllCommands, "标志", "Dll命令：DLL命令1", "DLL命令1"},
      {PageKind::kConstants, "最多", "常量：常量1", "常量1"},
      {PageKind::kPictures, "图1", "图片：图片1", "图片1"},
      {PageKind::kSounds, "声1", "声音：声音1", "声音1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.name));
    TableFixture f(c.page);
    f.CursorOn(c.row);
    // The row count before the command, to check that the new item added rows.
    int32_t rowsBefore = f.page.RowCount();
    ASSERT_TRUE(f.commands.IsEnabled(kActionNewItem));
    ASSERT_TRUE(f.commands.Execute(kActionNewItem));
    EXPECT_EQ(f.tables.count, 1);
    EXPECT_FALSE(f.Line(c.line).empty()) << Utf8(f.Text());
    EXPECT_EQ(f.page.Cell(f.view.cursorRow(), 0).text, c.name);
    EXPECT_EQ(f.page.Row(f.view.cursorRow()).rowClass, RowKind::kValue);
    EXPECT_GT(f.page.RowCount(), rowsBefore);
  }

  // A new subprogram: after the cursor's one, with one empty row to type into.
  TableFixture f(PageKind::kProgramSet);
  f.CursorOn("a ＝ 1");
  ASSERT_TRUE(f.commands.Execute(kActionNewItem));
  ASSERT_EQ(f.page.SubprogramCount(), 3);
  EXPECT_EQ(f.page.SubprogramOfRow(f.view.cursorRow()), 1);
  // The new subprogram's code rows span exactly one row.
  EXPECT_EQ(f.page.SubprogramEndRow(1) - f.page.SubprogramFirstCodeRow(1), 1);
  EXPECT_TRUE(f.page.CodeText(f.page.SubprogramFirstCodeRow(1)).blank);
  // A data type goes after the cursor's type.
  TableFixture t(PageKind::kDataTypes);
  t.CursorOn("点");
  ASSERT_TRUE(t.commands.Execute(kActionNewItem));
  EXPECT_EQ(t.program.model.userTypes().IndexOf(t.page.Row(t.view.cursorRow()).item), 1);
}

// New Local and 新参数 target the subprogram or Dll command under the cursor, and each picks a name
// not yet used there.
TEST(EditorTableCommands, NewLocalAndNewParameterGoIntoTheCursorsSubprogramOrDllCommand) {
  TableFixture f(PageKind::kProgramSet);
  // The id is taken before any change so the owner checks below do not depend on row positions.
  ItemId second = f.page.SubprogramId(1);
  // Ctrl+L on a code row: a local of that row's subprogram, named past the taken 容器1.
  f.CursorOn("容器1 ＝ 2");
  ASSERT_TRUE(f.commands.Execute(kActionNewLocal));
  RowInfo info = f.page.Row(f.view.cursorRow());
  EXPECT_EQ(info.table, TableKind::kLocals);
  EXPECT_EQ(info.owner, second);
  EXPECT_EQ(info.itemIndex, 1);
  EXPECT_EQ(f.page.Cell(f.view.cursorRow(), 0).text, "容器2");
  // 新参数 on the subprogram's head row: its first parameter (the table appears).
  f.CursorOn("子程序2");
  ASSERT_TRUE(f.commands.Execute(kActionNewParameter));
  info = f.page.Row(f.view.cursorRow());
  EXPECT_EQ(info.table, TableKind::kParameters);
  EXPECT_EQ(info.owner, second);
  EXPECT_EQ(f.page.Cell(f.view.cursorRow(), 0).text, "容器3");
  // Two table calls so far: the local and the parameter.
  EXPECT_EQ(f.tables.count, 2);
  // On the program set's rows there is no subprogram; on code rows 新参数 is the code rows'.
  f.CursorOn("程序集1");
  EXPECT_FALSE(f.commands.IsEnabled(kActionNewLocal));
  EXPECT_FALSE(f.commands.Execute(kActionNewLocal));
  EXPECT_FALSE(f.commands.Execute(kActionNewParameter));
  // On a code row 新参数 refers to a call's arguments. "a ＝ 1" offers none, so nothing is added and
  // the count stays at two.
  f.CursorOn("a ＝ 1");
  EXPECT_FALSE(f.commands.IsEnabled(kActionNewParameter));
  EXPECT_FALSE(f.commands.Execute(kActionNewParameter));
  EXPECT_EQ(f.tables.count, 2);

  // On the Dll command's row, 新参数 adds the parameter after 标志, at index 1.
  TableFixture d(PageKind::kDllCommands);
  d.CursorOn("取时间");
  ASSERT_TRUE(d.commands.Execute(kActionNewParameter));
  EXPECT_EQ(d.page.Row(d.view.cursorRow()).table, TableKind::kDllParameters);
  EXPECT_EQ(d.page.Row(d.view.cursorRow()).itemIndex, 1);
  EXPECT_FALSE(d.Line("参数：容器1").empty());
}

// ---- deleting table rows

TEST(EditorTableCommands, DeletingTableRowsDeletesTheirItems) {
  struct Case {
    PageKind page;
    const char* first;
    const char* last;
    std::vector<const char*> gone;  // program text lines no longer there
    std::vector<const char*> kept;
    // Code rows are deleted through code edits, which are not counted. The range 甲..b spans the
    // parameter and local tables and makes two calls; b.."a ＝ 1" makes one.
    int32_t tableCalls;
  } const cases[] = {
      {PageKind::kProgramSet, "a", "a", {"局部容器：a"}, {"局部容器：b", "参数：甲"}, 1},
      {PageKind::kProgramSet, "a", "b", {"局部容器：a", "局部容器：b"}, {"参数：甲"}, 1},
      {PageKind::kProgramSet, "甲", "b", {"参数：甲", "局部容器：a", "局部容器：b"}, {"a ＝ 1"}, 2},
      {PageKind::kProgramSet, "b", "a ＝ 1", {"局部容器：b", "a ＝ 1"}, {"局部容器：a"}, 1},
      {PageKind::kProgramSet, "总数", "总数", {"程序集容器：总数"}, {"子程序：子程序1"}, 1},
      {PageKind::kDataTypes, "点", "点", {"自定义数据类型：点", "成员：横", "成员：纵"}, {}, 1},
      {PageKind::kDataTypes, "点", "纵", {"自定义数据类型：点", "成员：横"}, {}, 1},
      {PageKind::kDataTypes, "横", "横", {"成员：横"}, {"成员：纵", "自定义数据类型：点"}, 1},
      {PageKind::kGlobals, "开关", "开关", {"全局容器：开关"}, {}, 1},
      {PageKind::kDllCommands, "GetTickCount", "GetTickCount", {"Dll命令：取时间", "参数：标志"}, {}, 1},
      {PageKind::kDllCommands, "标志", "标志", {"参数：标志"}, {"Dll命令：取时间"}, 1},
      {PageKind::kConstants, "最多", "标题", {"常量：最多", "常量：标题"}, {"图片：图1"}, 1},
      {PageKind::kSounds, "声1", "声1", {"声音：声1"}, {"常量：最多", "图片：图1"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(std::string(c.first) + " .. " + c.last));
    TableFixture f(c.page);
    int32_t first = f.RowShowing(c.first), last = f.RowShowing(c.last);
    ASSERT_GE(first, 0);
    ASSERT_GE(last, 0);
    // Precondition: every line expected to vanish exists before the delete.
    for (const char* line : c.gone) ASSERT_FALSE(f.Line(line).empty()) << Utf8(line);
    f.view.SetCursor(first, 0);
    // A selection is added only for ranges; a single row relies on the cursor alone.
    if (last != first) f.view.AddSelection(first, last);
    ASSERT_TRUE(f.commands.IsEnabled(kActionDelete));
    ASSERT_TRUE(f.commands.Execute(kActionDelete));
    for (const char* line : c.gone) EXPECT_TRUE(f.Line(line).empty()) << Utf8(line);
    for (const char* line : c.kept) EXPECT_FALSE(f.Line(line).empty()) << Utf8(line);
    EXPECT_EQ(f.tables.count, c.tableCalls);
    EXPECT_TRUE(f.view.selection().empty());
    // After the delete the cursor must stay inside the page, unless the page has no rows left.
    EXPECT_TRUE(f.page.RowCount() == 0 || f.view.cursorRow() < f.page.RowCount());
  }
}

// A subprogram's head row alone does not delete it. Only a selection covering all of its rows
// removes the subprogram, and then as a single item.
TEST(EditorTableCommands, ASubprogramIsDeletedOnlyWhenAllItsRowsAreSelected) {
  TableFixture f(PageKind::kProgramSet);
  std::string before = f.Text();
  // Its head row alone deletes nothing (neither does the program set's own row).
  f.CursorOn("子程序2");
  EXPECT_FALSE(f.commands.IsEnabled(kActionDelete));
  EXPECT_FALSE(f.commands.Execute(kActionDelete));
  f.CursorOn("程序集1");
  EXPECT_FALSE(f.commands.Execute(kActionDelete));
  EXPECT_EQ(f.Text(), before);
  EXPECT_EQ(f.tables.count, 0);

  // All its rows, from the title row to its last code row, together with a local of the
  // subprogram above: the subprogram goes whole, as one item.
  f.view.SetCursor(f.RowShowing("b"), 0);
  f.view.AddSelection(f.RowShowing("b"), f.page.SubprogramEndRow(1) - 1);
  ASSERT_TRUE(f.commands.Execute(kActionDelete));
  EXPECT_TRUE(f.Line("子程序：子程序2").empty());
  EXPECT_TRUE(f.Line("局部容器：b").empty());
  EXPECT_FALSE(f.Line("子程序：子程序1").empty());
  // The code rows between them (子程序1's) were deleted as code rows.
  EXPECT_TRUE(f.Line("a ＝ 1").empty());
  EXPECT_EQ(f.page.SubprogramCount(), 1);
  // The local is one call and the whole subprogram is another. 子程序1's code rows in between are not
  // counted.
  EXPECT_EQ(f.tables.count, 2);  // the local and the subprogram
}

// ---- read-only

TEST(EditorTableCommands, AReadOnlyProgramRefusesEveryTableCommand) {
  struct Case {
    PageKind page;
    const char* row;
    int32_t cell;
    uint32_t action;
  } const cases[] = {
      {PageKind::kProgramSet, "a", 0, kActionBeginEdit},
      {PageKind::kProgramSet, "甲", 2, kActionToggleCheck},
      {PageKind::kProgramSet, "a", 0, kActionNewRowAfter},
      {PageKind::kProgramSet, "a", 0, kActionNewRowBefore},
      {PageKind::kProgramSet, "a", 0, kActionDelete},
      {PageKind::kProgramSet, "a", 0, kActionNewItem},
      {PageKind::kProgramSet, "a", 0, kActionNewLocal},
      {PageKind::kProgramSet, "a", 0, kActionNewParameter},
      {PageKind::kConstants, "最多", 0, kActionNewItem},
      {PageKind::kDataTypes, "点", 0, kActionDelete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.row) + " action " + std::to_string(c.action));
    TableFixture f(c.page);
    f.CursorOn(c.row, c.cell);
    std::string before = f.Text();
    ASSERT_TRUE(f.commands.IsEnabled(c.action)) << "applies while the program is writable";
    // Switched on after the cursor is placed and the action confirmed enabled.
    f.commands.SetReadOnly(true);
    EXPECT_FALSE(f.commands.IsEnabled(c.action));
    EXPECT_FALSE(f.commands.Execute(c.action));
    EXPECT_EQ(f.Text(), before);
    EXPECT_EQ(f.tables.count, 0);
  }

  // An edit opened before the program became read-only is not stored.
  TableFixture f(PageKind::kConstants);
  f.CursorOn("最多", 1);
  ASSERT_TRUE(f.commands.Execute(kActionBeginEdit));
  f.commands.SetEditText("8");
  f.commands.SetReadOnly(true);
  // Neither Enter nor Alt+Enter may store it, and no table call is made.
  EXPECT_FALSE(f.commands.Execute(kActionCommitEdit));
  EXPECT_FALSE(f.commands.Execute(kActionCommitVerbatim));
  EXPECT_EQ(f.tables.count, 0);
}

// ---- undo sees every change

TEST(EditorTableCommands, EveryTableCommandIsUndoneAndRedoneThroughTheRecordedEdits) {
  // The commands write through the undo history's recording edits, so `tables.count` plays no part
  // here.
  TableFixture f(PageKind::kProgramSet, /*throughUndo=*/true);
  ASSERT_TRUE(f.program.ok) << f.program.message;
  const std::string original = f.Text();
  // The same snapshot is passed to every `Begin` and `End`; its content is not checked.
  static const std::vector<uint8_t> kSnapshot{1};
  // `states[0]` is the original text; `states[i]` is the text after step i.
  std::vector<std::string> states{original};
  // A step must succeed, `End` must report that something was recorded, and the text must differ
  // from the previous state.
  auto step = [&](auto&& action) {
    f.undo.Begin(kSnapshot);
    bool done = action();
    EXPECT_TRUE(done);
    EXPECT_TRUE(f.undo.End(kSnapshot)) << "the step recorded nothing";
    states.push_back(f.Text());
    EXPECT_NE(states.back(), states[states.size() - 2]);
  };
  // Returns a deferred action so the cursor is placed and the text typed inside the step's undo
  // group. Row, cell and text are captured by value, and the fixture by reference.
  auto type = [&](const char* row, int32_t cell, const char* text) {
    return [&f, row, cell, text] {
      f.CursorOn(row, cell);
      if (!f.commands.Execute(kActionBeginEdit)) return false;
      f.commands.SetEditText(text);
      return f.commands.Execute(kActionCommitEdit);
    };
  };
  // Like `type`, but it runs a single action on the given cell.
  auto at = [&](const char* row, int32_t cell, uint32_t action) {
    return [&f, row, cell, action] {
      f.CursorOn(row, cell);
      return f.commands.Execute(action);
    };
  };
  step(type("a", 0, "计数"));
  step(type("b", 1, "整数型"));
  step(type("b", 3, "4,5"));
  // An empty return type cell removes 子程序1's return type.
  step(type("子程序1", 1, ""));
  step(type("子程序1", 2, "备注"));
  step(at("甲", 2, kActionToggleCheck));
  // "计数" is local a after the rename in the first step.
  step(at("计数", 0, kActionNewRowAfter));
  // The new subprogram goes after 子程序1, so 子程序2 becomes index 2.
  step(at("计数", 0, kActionNewItem));
  step(at("总数", 0, kActionDelete));
  // Selecting all of 子程序2's rows deletes it whole as one step.
  step([&] {
    f.view.SetCursor(f.page.SubprogramFirstRow(2), 0);
    f.view.AddSelection(f.page.SubprogramFirstRow(2), f.page.SubprogramEndRow(2) - 1);
    return f.commands.Execute(kActionDelete);
  });
  // Receives the snapshot that `Undo` and `Redo` hand back; its content is not inspected.
  std::vector<uint8_t> snapshot;
  // Undo runs from the last step back to the first, and after undoing step i the text must equal
  // `states[i - 1]`.
  for (size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(f.undo.Undo(&snapshot));
    EXPECT_EQ(f.Text(), states[i - 1]) << "after undoing step " << i;
  }
  EXPECT_EQ(f.Text(), original);
  // Redo runs forward from the original, step by step.
  for (size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(f.undo.Redo(&snapshot));
    EXPECT_EQ(f.Text(), states[i]) << "after redoing step " << i;
  }
}

}  // namespace
}  // namespace lumo::test
