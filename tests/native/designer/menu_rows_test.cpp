// The menu editor's model: derived names, the row edits behind the dialog's boxes and buttons,
// the checks made on confirming (each failure with its row and its message byte for byte), and
// storing the menu as one undo step that undo and redo take back and forth byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/designer_actions.h"
#include "designer/designer_state.h"
#include "designer/menu_rows.h"
#include "designer/event_binding.h"
#include "designer/model_designer_edits.h"
#include "designer/unit_defaults.h"
#include "designer/window_edits.h"
#include "editor/menu_undo.h"
#include "editor/undo_records.h"
#include "model/program_model.h"
#include "model/unit_record.h"
#include "model/window_def.h"
#include "records/core_library.h"
#include "units/new_unit_data.h"

namespace lumo::designer {
namespace {

// Sets only level, name and title; shortcut, flags and id keep MenuRow's defaults, so rows built
// here compare equal to rows read back only in those fields.
MenuRow Row(int32_t level, std::string name, std::string title = {}) {
  MenuRow r;
  r.level = level;
  r.name = std::move(name);
  r.title = std::move(title);
  return r;
}

// Renders each row as the dialog's list shows it, in row order, so a whole menu can be compared as
// one vector.
std::vector<std::string> Displays(const MenuRows& rows) {
  std::vector<std::string> out;
  for (const MenuRow& r : rows.rows()) out.push_back(MenuRowDisplay(r));
  return out;
}

// The '&' and the character after it both go ("&File" gives "ile"). Spaces, '_' and '-' are
// dropped and digits stay ("Save &As 2" gives "Saves2"). A lone "&" or "-" derives an empty name.
TEST(MenuRows, DerivedNamesKeepLettersDigitsAndChineseAndDropTheAccessKey) {
  const struct {
    const char* title;
    const char* name;
  } cases[] = {
      {"打开(&O)...", "打开"},
      {"保存(&S)", "保存"},
      {"&File", "ile"},
      {"Save &As 2", "Saves2"},
      {"另存为&文件", "另存为件"},  // the marked character goes even when it is Chinese
      {"-", ""},
      {"", ""},
      {"a_b-c", "abc"},
      {"&", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DerivedMenuName(c.title), c.name) << c.title;
}

TEST(MenuRows, AnEmptyMenuStartsWithOneEmptyRowAndRowsShowTheirLevelAsDots) {
  // Even an empty list yields one default row, so current() always has a row to edit.
  MenuRows rows({});
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.current(), MenuRow{});
  MenuRows some({Row(0, "文件", "文件"), Row(1, "打开", "打开"), Row(2, "最近", "最近")});
  EXPECT_EQ(some.selected(), 2);  // the last row is selected
  // Each level step adds four dots in front of the title: levels 0, 1 and 2 give none, four and
  // eight.
  EXPECT_EQ(Displays(some), (std::vector<std::string>{"文件", "....打开", "........最近"}));
}

// The name is only replaced while it still equals the derived name of the row's title. After
// SetName("存盘") the title "另存(&A)" would derive "另存", so the typed name stays.
TEST(MenuRows, TheNameFollowsTheTitleUntilItIsTypedDifferently) {
  MenuRows rows({});
  rows.SetTitle("保存(&S)");
  EXPECT_EQ(rows.current().name, "保存");
  rows.SetName("存盘");
  rows.SetTitle("另存(&A)");
  EXPECT_EQ(rows.current().name, "存盘");
  // Selected again, a row whose name is not its title's keeps it.
  rows.InsertAfter();
  rows.Select(0);
  rows.SetTitle("保存");
  EXPECT_EQ(rows.current().name, "存盘");
  // A row whose name is its title's follows it when selected again.
  rows.Select(1);
  rows.SetTitle("关闭(&C)");
  // Leaving row 1 and selecting it again re-checks its name "关闭" against its title "关闭(&C)". They
  // match, so the next title change still carries the name along to "退出".
  rows.Select(0);
  rows.Select(1);
  rows.SetTitle("退出(&X)");
  EXPECT_EQ(rows.current().name, "退出");
}

// Checked, disabled and hidden are separate bits in flags. SetEnabled(false) and SetVisible(false)
// set their bits, so turning all three back clears flags to 0. The shortcut is stored as the
// number given.
TEST(MenuRows, StatesAreFlagBits) {
  MenuRows rows({});
  rows.SetChecked(true);
  rows.SetEnabled(false);
  rows.SetVisible(false);
  EXPECT_EQ(rows.current().flags, MenuItemRecord::kChecked | MenuItemRecord::kDisabled | MenuItemRecord::kHidden);
  rows.SetEnabled(true);
  rows.SetVisible(true);
  rows.SetChecked(false);
  EXPECT_EQ(rows.current().flags, 0u);
  rows.SetShortcut(3);
  EXPECT_EQ(rows.current().shortcut, 3);
}

TEST(MenuRows, ButtonsMoveIndentInsertAndDelete) {
  MenuRows rows({Row(0, "a", "a")});
  EXPECT_FALSE(rows.MoveRight());  // never on the first row
  EXPECT_FALSE(rows.MoveLeft());
  rows.InsertAfter();  // same level, selected
  EXPECT_EQ(rows.selected(), 1);
  rows.SetTitle("b");
  // Twelve presses leave the level at kMaxMenuLevel, so further presses do not raise it.
  for (int i = 0; i < 12; ++i) rows.MoveRight();
  EXPECT_EQ(rows.current().level, kMaxMenuLevel);
  EXPECT_TRUE(rows.MoveLeft());
  EXPECT_EQ(rows.current().level, kMaxMenuLevel - 1);
  // The new row goes in at the selected position with that row's level and becomes the selection,
  // so the index stays 1 and the level stays kMaxMenuLevel - 1.
  rows.InsertBefore();
  EXPECT_EQ(rows.selected(), 1);
  EXPECT_EQ(rows.current().level, kMaxMenuLevel - 1);
  rows.SetTitle("c");
  EXPECT_EQ(Displays(rows).size(), 3u);
  EXPECT_TRUE(rows.MoveUp());  // trades every field, the selection follows
  EXPECT_EQ(rows.selected(), 0);
  EXPECT_EQ(rows.rows()[0].name, "c");
  EXPECT_EQ(rows.rows()[1].name, "a");
  // Row 0 now holds "c", so moving it up is refused, both by the query and by the button itself.
  EXPECT_FALSE(rows.CanMoveUp());
  EXPECT_FALSE(rows.MoveUp());
  rows.Select(2);
  // The last row cannot move down.
  EXPECT_FALSE(rows.MoveDown());
  rows.Delete();  // the last row goes: the new last row is selected
  EXPECT_EQ(rows.size(), 2);
  EXPECT_EQ(rows.selected(), 1);
  rows.Select(0);
  // Deleting the first of two rows keeps index 0 selected, which now holds the former second row
  // "a".
  rows.Delete();
  EXPECT_EQ(rows.selected(), 0);
  EXPECT_EQ(rows.current().name, "a");
  rows.Delete();  // an emptied list gets one empty row
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.current(), MenuRow{});
}

// CheckMenuRows reports the first failing row and its exact message. On success, kept counts the
// rows that will be stored: a lone empty row keeps 0, and a trailing separator is dropped (5 rows
// keep 4). A nameless row with a title gets the short message when only empty rows follow it, and
// the numbered error 46 when rows with content follow.
TEST(MenuRows, ConfirmingChecksRowsInOrderWithTheirMessages) {
  const std::string empty46 = "错误(46): 菜单的名称不能为空。\r\n";
  const std::string indent48 = "错误(48): 错误的菜单缩进量。\r\n";
  const std::string lonely49 = "错误(49): 不能存在单独无子菜单的顶层菜单。\r\n";
  const struct {
    const char* what;
    std::vector<MenuRow> rows;
    bool ok;
    int32_t row;  // the failing row
    std::string message;
    int32_t kept;
  } cases[] = {
      {"a bar item with one sub-item", {Row(0, "文件", "文件"), Row(1, "打开", "打开")}, true, -1, "", 2},
      {"nothing at all", {Row(0, "")}, true, -1, "", 0},
      {"names are trimmed", {Row(0, "  文件 ", "文件"), Row(1, "\t打开", "打开")}, true, -1, "", 2},
      {"separators need no name; a trailing one goes",
       {Row(0, "文件", "文件"), Row(1, "打开", "打开"), Row(1, "", "-"), Row(1, "关闭", "关闭"), Row(1, "", "-")},
       true, -1, "", 4},
      {"a nameless row with a title at the end",
       {Row(0, "文件", "文件"), Row(1, "打开", "打开"), Row(1, "", "关闭"), Row(1, "", "")}, false, 2,
       "菜单项目名称不能为空", 0},
      {"a nameless row with a title inside",
       {Row(0, "文件", "文件"), Row(1, "", "打开"), Row(1, "关闭", "关闭")}, false, 1, empty46, 3},
      {"an invalid name",
       {Row(0, "文件", "文件"), Row(1, "1打开", "打开")}, false, 1,
       "错误(1): 指定名称“1打开”无效，名称首字符必须为全半角字母或汉字，其他字符必须为全半角字母、全半角数字或汉字。\r\n", 2},
      {"the same name twice, regardless of case",
       {Row(0, "File", "File"), Row(1, "file", "打开")}, false, 0, "错误(2): 指定名称“File”已经被使用。\r\n", 2},
      {"the name of a unit of the window",
       {Row(0, "文件", "文件"), Row(1, "按钮1", "按钮")}, false, 1,
       "错误(47): 指定菜单名称“按钮1”已经被某窗口单元所使用。\r\n", 2},
      {"the name of the window itself", {Row(0, "窗口1", "窗口"), Row(1, "打开", "打开")}, false, 0,
       "错误(47): 指定菜单名称“窗口1”已经被某窗口单元所使用。\r\n", 2},
      {"the first row indented", {Row(1, "文件", "文件"), Row(1, "打开", "打开")}, false, 0, indent48, 2},
      {"two levels deeper", {Row(0, "文件", "文件"), Row(2, "打开", "打开")}, false, 1, indent48, 2},
      {"a bar item without sub-items", {Row(0, "文件", "文件"), Row(0, "编辑", "编辑"), Row(1, "复制", "复制")},
       false, 0, lonely49, 3},
      {"a bar item last", {Row(0, "文件", "文件"), Row(1, "打开", "打开"), Row(0, "帮助", "帮助")}, false, 2,
       lonely49, 3},
      {"a lonely bar item alone", {Row(0, "文件", "文件")}, false, 0, lonely49, 1},
  };
  // The names already taken in the window, including the window's own. A menu name matching any of
  // them fails with error 47.
  const std::vector<std::string> units = {"窗口1", "按钮1"};
  for (auto c : cases) {
    const MenuCheck check = CheckMenuRows(c.rows, units);
    EXPECT_EQ(check.ok, c.ok) << c.what;
    EXPECT_EQ(check.row, c.row) << c.what;
    EXPECT_EQ(check.message, c.message) << c.what;
    // kept is compared only for passing cases; the numbers given for failing cases are not
    // checked.
    if (c.ok) {
      EXPECT_EQ(check.kept, c.kept) << c.what;
    }
  }
}

// ---- storing the menu in the window

struct MenuStoreTest : ::testing::Test {
  // Accepts every edit state and runs nothing on pages, so undo and redo can proceed without real
  // page windows.
  struct NoPages : EditingSession::PageWindows {
    bool ShowEditState(const std::vector<uint8_t>&) override { return true; }
    bool RunOnPage(PageKind, ItemId, uint32_t) override { return false; }
  } pages;
  ProgramModel model;
  // Members are built in declaration order. The session needs model and pages, and edits needs the
  // session, config and defaults, so these declarations must stay after the ones they use.
  EditingSession session{model, 0, pages};
  SystemConfig config;
  LibraryUnitDefaults defaults{corelib::kSignature, &units::NewUnitData};
  ModelDesignerEdits edits{model, session, config, defaults};
  ItemId windowId, button;

  void SetUp() override {
    model.libraries.push_back("tamrin");
    model.libraryStates.emplace_back();
    model.libraryStates[0].info = corelib::Library();
    model.libraryStates[0].dataTypeCount = corelib::kTypeCount;
    windowId = model.windows().Add(std::make_unique<WindowDef>(&model, 400, 300));
    model.windows().Find(windowId)->name = "窗口1";
    // The button is added through an untracked recorder, so each test starts with no undo step.
    UndoRecorder untracked;
    NewUnitSpec spec;
    spec.type = LibraryTypeCode(0, uint32_t(corelib::kTypeButton));
    spec.width = 80, spec.height = 24;
    button = WindowEdits(model, untracked).AddUnit(windowId, spec);
  }
  RecordTable& Units() { return model.windows().Find(windowId)->units; }
  // A snapshot of the unit table's raw bytes with the record count appended as a last byte. Two
  // equal snapshots mean identical records, ids and count.
  std::vector<uint8_t> Table() {
    std::vector<uint8_t> out(Units().buffer().data(), Units().buffer().data() + Units().buffer().size());
    out.push_back(uint8_t(Units().Count()));
    return out;
  }
  // Sends the menu editor's action for the test window, with an empty selection as view state.
  // Apply's return tells whether a step was stored.
  bool Store(std::vector<MenuRow> rows, DesignerResult* result = nullptr) {
    DesignerRequest request;
    request.action = action::kMenuEditor;
    request.window = windowId;
    request.viewState = EncodeDesignerState(windowId, {});
    request.menuRows = std::move(rows);
    return edits.Apply(request, result);
  }
  // The stored rows as displayed. The display is built from the title, which is why a renamed item
  // below still shows "打开".
  std::vector<std::string> Titles() {
    std::vector<std::string> out;
    for (const MenuRow& r : ReadMenuRows(Units())) out.push_back(MenuRowDisplay(r));
    return out;
  }
};

TEST_F(MenuStoreTest, AMenuIsStoredAfterTheWindowAsOneUndoStep) {
  const std::vector<uint8_t> before = Table();
  MenuRow open = Row(1, "打开", "打开(&O)");
  open.shortcut = 15;
  open.flags = MenuItemRecord::kChecked;
  ASSERT_TRUE(Store({Row(0, "文件", "文件(&F)"), open}));
  const RecordTable& units = Units();
  // Four records: the window's own record, the two menu items, and the button.
  ASSERT_EQ(units.Count(), 4);
  // The run directly after the window's own record, before the button; new ids with tag 2.
  EXPECT_EQ(units.IdAt(1).tag(), kTagMenuItem);
  EXPECT_EQ(units.IdAt(2).tag(), kTagMenuItem);
  EXPECT_EQ(units.IdAt(3), button);
  int32_t length = 0;
  // Index 2 is the second menu item, "打开", whose shortcut, level and checked flag must all survive
  // storing.
  const uint8_t* bytes = units.At(2, &length);
  MenuItemRecord r;
  ASSERT_TRUE(MenuItemRecord::Parse(bytes, length, r));
  // Every stored item gets kMenuItemUnitType.
  EXPECT_EQ(r.type, kMenuItemUnitType);
  EXPECT_EQ(r.name, "打开");
  EXPECT_EQ(r.title, "打开(&O)");
  EXPECT_EQ(r.shortcut, 15);
  EXPECT_EQ(r.level, 1);
  EXPECT_EQ(r.flags, uint32_t(MenuItemRecord::kChecked));
  const std::vector<uint8_t> after = Table();

  // Undo must restore the exact bytes and count from before, and redo must reproduce the stored
  // table, ids included.
  ASSERT_TRUE(session.Undo(nullptr));
  EXPECT_EQ(Table(), before);
  ASSERT_TRUE(session.Redo(nullptr));
  EXPECT_EQ(Table(), after);
}

TEST_F(MenuStoreTest, RenamesAreReportedAndAnEmptyMenuRemovesTheMenu) {
  ASSERT_TRUE(Store({Row(0, "文件", "文件"), Row(1, "打开", "打开")}));
  std::vector<MenuRow> rows = ReadMenuRows(Units());
  // Unchanged rows store nothing: no step.
  EXPECT_FALSE(Store(rows));
  rows[1].name = "开启";
  rows.push_back(Row(1, "关闭", "关闭"));
  DesignerResult result;
  // Only the item whose name changed is reported as a rename, as an (old, new) pair; the newly
  // added "关闭" is not.
  ASSERT_TRUE(Store(rows, &result));
  EXPECT_EQ(result.menuRenames, (std::vector<std::pair<std::string, std::string>>{{"打开", "开启"}}));
  EXPECT_EQ(ReadMenuRows(Units())[1].id, rows[1].id);  // the item kept its id
  EXPECT_EQ(Titles(), (std::vector<std::string>{"文件", "....打开", "....关闭"}));
  const std::vector<uint8_t> withMenu = Table();
  // Storing an empty list removes every menu item, leaving the window's record and the button, and
  // it still counts as a step.
  ASSERT_TRUE(Store({}));
  EXPECT_EQ(Units().Count(), 2);
  EXPECT_EQ(FindMenuRun(Units()).count, 0);
  ASSERT_TRUE(session.Undo(nullptr));
  EXPECT_EQ(Table(), withMenu);
}

// A renamed item takes its click handler along in the menu's step, while the configuration's
// switch is on; the bar's command numbers find the items by their position among menu items.
TEST_F(MenuStoreTest, RenamedItemsTakeTheirHandlersAlongInTheSameStep) {
  ASSERT_TRUE(Store({Row(0, "文件", "文件"), Row(1, "打开", "打开")}));
  // MenuItemAt counts positions among menu items only. Position 1 is the second item, while 2 and
  // -1 lie outside the two items and give an invalid id.
  EXPECT_EQ(MenuItemAt(Units(), 1), ReadMenuRows(Units())[1].id);
  EXPECT_FALSE(MenuItemAt(Units(), 2).valid());
  EXPECT_FALSE(MenuItemAt(Units(), -1).valid());
  EventBinding binding(model, session);
  HandlerTarget made;
  // Going to the item's default event creates its handler "_打开_被选择" in a new window program set.
  ASSERT_TRUE(binding.GoTo(windowId, MenuItemAt(Units(), 1), kDefaultEvent, EncodeDesignerState(windowId, {}), &made));
  ASSERT_TRUE(made.created);
  const std::string oldName = model.subprograms().Find(made.handler)->name;
  EXPECT_EQ(oldName, "_打开_被选择");

  // Each pass is undone, so both passes start from an item named "打开" whose handler is "_打开_被选择".
  for (const bool follow : {true, false}) {
    config.renameHandlers = follow ? 1 : 0;
    std::vector<MenuRow> rows = ReadMenuRows(Units());
    rows[1].name = "开启";
    ASSERT_TRUE(Store(rows));
    EXPECT_EQ(model.subprograms().Find(made.handler)->name, follow ? "_开启_被选择" : oldName) << follow;
    ASSERT_TRUE(session.Undo(nullptr));  // the item and its handler's name together
    EXPECT_EQ(ReadMenuRows(Units())[1].name, "打开");
    EXPECT_EQ(model.subprograms().Find(made.handler)->name, oldName);
  }
}

TEST_F(MenuStoreTest, DamagedReplaceRecordsChangeNothing) {
  // An item under an id of serial 900 with three bytes of data, enough to make a payload with one
  // block.
  const MenuRunItem item{ItemId::Make(kTagMenuItem, kKindUnit, 900), std::vector<uint8_t>{1, 2, 3}};
  const std::vector<uint8_t> renames = {'a', 0, 'b', 0, 0};
  const std::vector<uint8_t> payload = EncodeMenuReplace(windowId, 1, {}, std::vector<MenuRunItem>{item}, renames);
  const std::vector<uint8_t> before = Table();
  // Every cut short payload that loses a byte of the blocks fails without a change.
  const size_t blocksEnd = payload.size() - renames.size();
  // Each failed cut must also leave the table exactly as before.
  for (size_t n = 0; n < blocksEnd; ++n) {
    std::vector<uint8_t> cut(payload.begin(), payload.begin() + n);
    EXPECT_FALSE(ApplyMenuReplace(model, cut, true, nullptr)) << n;
    EXPECT_EQ(Table(), before) << n;
  }
  // Bit flips never crash; whatever they apply, applying backwards takes it out again.
  for (size_t bit = 0; bit < payload.size() * 8; ++bit) {
    std::vector<uint8_t> flipped = payload;
    flipped[bit / 8] ^= uint8_t(1u << (bit % 8));
    if (ApplyMenuReplace(model, flipped, true, nullptr)) ApplyMenuReplace(model, flipped, false, nullptr);
    EXPECT_EQ(Units().Count(), 2) << bit;
  }
}

}  // namespace
}  // namespace lumo::designer
