// The window designer's context menu and its tab-page containers, driven by real clicks: a right
// click on a 组合框 opens the designer's menu with the unit's dialog-edited property on top;
// choosing it opens the unit's own 列表项目 dialog and what the dialog changed is stored as one
// undo step. A right click beside the units lists no property entries. A click on a tab of a
// 选择夹 shows that page and hides the units of the other pages; a unit added while a page
// shows joins that page's run.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "designer/designer_edits.h"
#include "designer/model_designer_edits.h"
#include "designer/win32/unit_box.h"
#include "designer/win32/window_designer.h"
#include "designer/window_edits.h"
#include "editor/editing_session.h"
#include "designer_test_doubles.h"
#include "frame_fixture.h"
#include "model/unit_record.h"
#include "model/window_def.h"
#include "records/core_library.h"
#include "shell/frame_commands.h"
#include "shell/win32/wide_text.h"
#include "units/item_list.h"
#include "units/item_lists.h"
#include "units/unit_values.h"
#include "win32/units/unit_interface.h"

namespace lumo::designer {
namespace {

using uitest::MouseAt;
using uitest::MouseButton;
using uitest::PumpMessages;

struct NoPages : EditingSession::PageWindows {
  bool ShowEditState(const std::vector<uint8_t>&) override { return true; }
  bool RunOnPage(PageKind, ItemId, uint32_t) override { return false; }
};

POINT CentreOf(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// One open context menu, read and answered from a thread timer (the menu runs its own loop).
struct MenuItem {
  std::wstring text;  // empty: a separator
  bool grayed = false;
  bool submenu = false;
};
struct MenuRun {
  std::wstring choose;  // the entry clicked; empty: Esc closes the menu
  std::vector<MenuItem> items;
  bool seen = false;
  std::wstring screenshot;
};
MenuRun* g_menu = nullptr;

void CALLBACK PollMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND popup = FindWindowW(L"#32768", nullptr);
  if (!g_menu || !popup || !IsWindowVisible(popup)) return;
  KillTimer(nullptr, timer);
  auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
  g_menu->seen = true;
  int chosen = -1;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    MenuItem item;
    wchar_t text[128] = {};
    GetMenuStringW(menu, UINT(i), text, 128, MF_BYPOSITION);
    item.text = text;
    const UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
    item.grayed = (state & MF_GRAYED) != 0;
    item.submenu = GetSubMenu(menu, i) != nullptr;
    if (!item.text.empty() && item.text == g_menu->choose) chosen = i;
    g_menu->items.push_back(item);
  }
  if (!g_menu->screenshot.empty()) uitest::SaveScreenshot(g_menu->screenshot);
  RECT r{};
  if (chosen >= 0 && GetMenuItemRect(nullptr, menu, UINT(chosen), &r)) {
    MouseAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    return;
  }
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = VK_ESCAPE;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

class WindowDesignerContextMenuTest : public uitest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    units::win32::InstallUnitInterface();
    model_.libraries.push_back("tamrin\r70A140DBBDB707F522344EEE0E783221\r2\r0\r系统核心支持库");
    model_.libraryStates.emplace_back();
    model_.libraryStates[0].info = corelib::Library();
    model_.libraryStates[0].dataTypeCount = corelib::Library()->typeCount;
    window_ = model_.windows().Add(std::make_unique<WindowDef>(&model_, 420, 300));
    model_.windows().Find(window_)->name = "_启动窗口";
    // The units, placed outside any undo step: a 组合框, and a 选择夹 of two pages with a
    // button on its first page.
    UndoRecorder untracked;
    WindowEdits setup(model_, untracked);
    combo_ = setup.AddUnit(window_, Spec(corelib::kTypeComboBox, 16, 16, 120, 24));
    units::UnitValues tabValues = units::DefaultValues(corelib::kTypeTabControl);
    tabValues.values[1] = units::Value::Bytes(units::EncodeTabPages({{"甲"}, {"乙"}}));
    NewUnitSpec tab = Spec(corelib::kTypeTabControl, 160, 16, 240, 200);
    tab.properties = units::EncodeValues(tabValues);
    tab_ = setup.AddUnit(window_, tab);
    NewUnitSpec inTab = Spec(corelib::kTypeButton, 16, 40, 80, 24);
    inTab.parent = tab_;
    inTab.page = 0;
    onFirstPage_ = setup.AddUnit(window_, inTab);
    ASSERT_TRUE(combo_.valid() && tab_.valid() && onFirstPage_.valid());
    CreateFrame(SW_SHOWNORMAL);
    frame_.ToggleUnitBox();
    box_ = std::make_unique<UnitBox>(frame_.pane(cmd::kUnitBox), model_);
    auto made = std::make_unique<WindowDesigner>(model_, window_, DesignerSettings{}, edits_, doubles_.Services(*box_),
                                                 [] {});
    designer_ = made.get();
    ASSERT_NE(frame_.OpenView(std::move(made), "_启动窗口"), nullptr);
    ASSERT_TRUE(designer_->built());
    SetForegroundWindow(frame_.hwnd());
    PumpMessages(300);
  }
  void TearDown() override {
    frame_.CloseAllViews();
    PumpMessages(50);
    box_.reset();
    FrameTest::TearDown();
    model_.Reset();
  }
  static NewUnitSpec Spec(int32_t type, int32_t left, int32_t top, int32_t width, int32_t height) {
    NewUnitSpec s;
    s.type = LibraryTypeCode(0, uint32_t(type));
    s.left = left, s.top = top, s.width = width, s.height = height;
    return s;
  }
  UnitRecord Record(ItemId unit) {
    int32_t length = 0;
    const uint8_t* bytes = model_.windows().Find(window_)->units.Find(unit, &length);
    UnitRecord r;
    EXPECT_TRUE(bytes && UnitRecord::Parse(bytes, length, r));
    return r;
  }
  // The combo's list items as the model stores them.
  std::vector<std::string> ComboItems() {
    const UnitRecord r = Record(combo_);
    units::UnitValues values;
    std::string message;
    if (r.properties.empty()) return {};
    EXPECT_TRUE(units::DecodeValues(corelib::kTypeComboBox, r.properties.data(), r.properties.size(), &values, &message));
    std::vector<units::ListItem> items;
    EXPECT_TRUE(units::DecodeItemList(values.values[4].bytes, &items, &message));
    std::vector<std::string> texts;
    for (const units::ListItem& i : items) texts.push_back(i.text);
    return texts;
  }
  static void PauseBetweenGestures() { PumpMessages(GetDoubleClickTime() + 100); }
  void Click(POINT p) {
    PauseBetweenGestures();
    MouseAt(p);
    PumpMessages(50);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    PumpMessages(300);
  }
  // A right click at `p` with the menu answered by `run`.
  void RightClick(POINT p, MenuRun& run) {
    PauseBetweenGestures();
    g_menu = &run;
    SetTimer(nullptr, 0, 100, &PollMenu);
    MouseAt(p);
    PumpMessages(50);
    MouseButton(MOUSEEVENTF_RIGHTDOWN);
    MouseButton(MOUSEEVENTF_RIGHTUP);
    PumpMessages(1500);
    g_menu = nullptr;
  }
  POINT TabCentre(int index) {
    HWND tab = designer_->ControlOf(tab_);
    RECT r{};
    SendMessageW(tab, TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(tab, &p);
    return p;
  }

  ProgramModel model_;
  NoPages pages_;
  EditingSession session_{model_, 0, pages_};
  testing::DesignerDoubles doubles_{model_};
  SystemConfig config_;
  ModelDesignerEdits edits_{model_, session_, config_, doubles_.defaults};
  std::unique_ptr<UnitBox> box_;
  WindowDesigner* designer_ = nullptr;
  ItemId window_, combo_, tab_, onFirstPage_;
};

TEST_F(WindowDesignerContextMenuTest, PropertyEntryOpensTheUnitsDialogAndStoresItsChangeAsOneStep) {
  ASSERT_TRUE(ComboItems().empty());
  uitest::DialogScript dialog;
  dialog.Then(WideFromGbk("列表项目"), [](HWND d) {
    SetDlgItemTextW(d, 100, WideFromGbk("甲\r\n乙").c_str());
    uitest::ClickButton(d, IDOK);
  });
  MenuRun run;
  run.choose = WideFromGbk("设置“列表项目”属性");
  run.screenshot = L"designer_context_menu_unit";
  RightClick(CentreOf(designer_->ControlOf(combo_)), run);
  ASSERT_TRUE(run.seen);
  // The clicked unit became the selection.
  EXPECT_EQ(designer_->selection().units(), (std::vector<uint32_t>{combo_.value}));
  // The property entry, a separator, then the designer's menu.
  // (grayed: 1 disabled, 0 enabled, -1 not looked at: what the menu editor's part decides)
  struct Row {
    const char* text;  // null: a separator
    int grayed;
    bool submenu;
  };
  const Row expected[] = {
      {"设置“列表项目”属性", 0, false}, {nullptr, -1, false}, {"撤消", 1, false},
      {nullptr, -1, false},             {"删除", 0, false},   {"复制", 1, false},
      {"粘贴", 1, false},               {nullptr, -1, false}, {"位置及尺寸", 0, true},
      {"到最顶层", 0, false},           {"到最底层", 0, false}, {nullptr, -1, false},
      {"菜单编辑器", -1, false},        {"预览", 0, false},
  };
  ASSERT_EQ(run.items.size(), std::size(expected));
  for (size_t i = 0; i < run.items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(run.items[i].text, expected[i].text ? WideFromGbk(expected[i].text) : L"");
    if (expected[i].grayed >= 0) {
      EXPECT_EQ(run.items[i].grayed, expected[i].grayed == 1);
    }
    EXPECT_EQ(run.items[i].submenu, expected[i].submenu);
  }
  // The dialog ran and its lines are the stored items, as one undo step.
  EXPECT_EQ(dialog.pending(), 0u);
  EXPECT_EQ(ComboItems(), (std::vector<std::string>{"甲", "乙"}));
  ASSERT_TRUE(session_.CanUndo());
  ASSERT_TRUE(session_.Undo(nullptr));
  EXPECT_TRUE(ComboItems().empty());
  EXPECT_FALSE(session_.CanUndo());
  ASSERT_TRUE(session_.Redo(nullptr));
  EXPECT_EQ(ComboItems(), (std::vector<std::string>{"甲", "乙"}));
}

TEST_F(WindowDesignerContextMenuTest, ClickBesideTheUnitsListsNoPropertyEntries) {
  // First a unit is selected; a right click on the empty window selects the window.
  Click(CentreOf(designer_->ControlOf(combo_)));
  ASSERT_EQ(designer_->selection().units().size(), 1u);
  RECT client{};
  GetClientRect(designer_->liveWindow(), &client);
  POINT empty{20, client.bottom - 20};
  ClientToScreen(designer_->liveWindow(), &empty);
  MenuRun run;
  run.screenshot = L"designer_context_menu_window";
  RightClick(empty, run);
  ASSERT_TRUE(run.seen);
  EXPECT_TRUE(designer_->selection().WindowSelected());
  ASSERT_FALSE(run.items.empty());
  EXPECT_EQ(run.items.front().text, WideFromGbk("撤消"));
  EXPECT_EQ(run.items.back().text, WideFromGbk("预览"));
  // Delete and the z-order need a unit.
  for (const MenuItem& item : run.items) {
    if (item.text == WideFromGbk("删除") || item.text == WideFromGbk("到最顶层")) {
      EXPECT_TRUE(item.grayed);
    }
  }
  EXPECT_FALSE(session_.CanUndo());
}

TEST_F(WindowDesignerContextMenuTest, TabClicksSwitchPagesAndANewUnitJoinsThePageShown) {
  HWND tab = designer_->ControlOf(tab_);
  HWND first = designer_->ControlOf(onFirstPage_);
  ASSERT_TRUE(tab && first);
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(IsWindowVisible(first));
  // A click on the second tab shows its page: the first page's button hides.
  Click(TabCentre(1));
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_FALSE(IsWindowVisible(first));
  EXPECT_FALSE(session_.CanUndo());  // switching pages changes nothing stored

  // 按钮 chosen in the unit box, a click on the second page: the button joins that page.
  size_t buttonType = 0;
  for (size_t i = 1; i < box_->buttonCount(); ++i)
    if (box_->Press(i), box_->Chosen()->typeIndex == corelib::kTypeButton) buttonType = i;
  ASSERT_NE(buttonType, 0u);
  box_->Press(buttonType);
  RECT page{};
  GetWindowRect(tab, &page);
  Click(POINT{page.left + 120, page.top + 120});
  ASSERT_EQ(designer_->selection().units().size(), 1u);
  const ItemId added(designer_->selection().units()[0]);
  EXPECT_EQ(Record(added).parent, tab_.value);
  EXPECT_EQ(Record(tab_).children, (std::vector<uint32_t>{onFirstPage_.value, 0, added.value}));
  // The live window was built again, still showing the second page with the new button.
  tab = designer_->ControlOf(tab_);
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(IsWindowVisible(designer_->ControlOf(added)));
  EXPECT_FALSE(IsWindowVisible(designer_->ControlOf(onFirstPage_)));
  PumpMessages(200);
  uitest::SaveScreenshot(L"designer_tab_second_page");

  // Back to the first page: the new button hides and leaves the selection.
  Click(TabCentre(0));
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);
  EXPECT_FALSE(IsWindowVisible(designer_->ControlOf(added)));
  EXPECT_TRUE(IsWindowVisible(designer_->ControlOf(onFirstPage_)));
  EXPECT_TRUE(designer_->selection().WindowSelected());
  PumpMessages(200);
  uitest::SaveScreenshot(L"designer_tab_first_page");
}

}  // namespace
}  // namespace lumo::designer
