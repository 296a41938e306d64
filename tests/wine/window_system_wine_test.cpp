// The window system of the Win32 host: windows loaded from their unit tables with their title,
// units and menu bar; properties and methods by item identifier; events raised by real
// messages reaching the run time's sink; modal windows; the message loop.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "units/item_list.h"
#include "units/item_lists.h"
#include "win32/units/basic_window.h"
#include "win32/units/unit_messages.h"
#include "win32/win32_windows.h"
#include "window_program.h"

namespace lumo {
namespace {

using namespace units;
using namespace units::win32;

class WineWindowSystem : public testing::Test {
 protected:
  void SetUp() override {
    UnitValues self = DefaultValues(corelib::kTypeWindow);
    self.values[kWinTitle] = Value::Text("单元测试窗口");
    self.values[kWinEscCloses] = Value::Bool(true);
    program.SetWindowValues(self);
  }
  std::unique_ptr<rt::WindowSystem> Make() {
    return rt::MakeWin32WindowSystem(program.model, sink, notices, SW_SHOWNORMAL);
  }
  HWND Hwnd(rt::WindowSystem& ws, uint32_t object) {
    Value v;
    EXPECT_TRUE(ws.CallMethod(object, corelib::kMcGetHandle, {}, &v, nullptr));
    return HWND(intptr_t(v.i));
  }

  test::WindowProgram program;
  test::RecordingSink sink;
  test::RecordingNotices notices;
};

TEST_F(WineWindowSystem, AWindowOpensWithItsTitleUnitsAndMenuBar) {
  UnitValues button = DefaultValues(corelib::kTypeButton);
  button.values[2] = Value::Text("按钮标题");
  const ItemId buttonId = program.AddUnit(corelib::kTypeButton, "按钮1", RECT{10, 10, 100, 40}, &button);
  UnitValues group = DefaultValues(corelib::kTypeGroupBox);
  group.values[0] = Value::Text("分组");
  const ItemId groupId = program.AddUnit(corelib::kTypeGroupBox, "分组框1", RECT{10, 50, 200, 150}, &group);
  const ItemId radioId = program.AddUnit(corelib::kTypeRadioButton, "单选框1", RECT{10, 20, 120, 44}, nullptr, groupId);
  const ItemId fileMenu = program.AddMenu("文件", "文件(&F)", 0);
  const ItemId openMenu = program.AddMenu("打开", "打开", 1);
  program.AddMenu("", "-", 1);
  const ItemId quitMenu = program.AddMenu("退出", "退出", 1, kMenuDisabled);
  program.AddMenu("帮助", "帮助", 0);
  program.AddMenu("关于", "关于", 1, kMenuHidden);

  auto ws = Make();
  std::string error;
  ASSERT_TRUE(ws->LoadWindow(program.windowId, 0, false, &error)) << error;
  HWND frame = FindWindowW(nullptr, L"单元测试窗口");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(Hwnd(*ws, program.windowId), frame);
  EXPECT_TRUE(IsWindowVisible(frame));
  EXPECT_TRUE(ws->IsLoaded(buttonId));
  EXPECT_TRUE(ws->IsLoaded(fileMenu));
  // 创建完毕 was sent once, after the units existed.
  ASSERT_EQ(sink.Of(program.windowId, kEvWindowCreated).size(), 1u);

  HWND buttonHwnd = Hwnd(*ws, buttonId);
  EXPECT_EQ(GetParent(buttonHwnd), frame);
  wchar_t text[32] = {};
  GetWindowTextW(buttonHwnd, text, 32);
  EXPECT_STREQ(text, L"按钮标题");
  // A unit inside a container is the container's child.
  EXPECT_EQ(GetParent(Hwnd(*ws, radioId)), Hwnd(*ws, groupId));

  // The menu bar: two menus; 文件 holds 打开, a separator and 退出 (greyed); 关于 is hidden.
  HMENU bar = GetMenu(frame);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_EQ(GetMenuItemCount(file), 3);
  EXPECT_TRUE(GetMenuState(file, 2, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 1)), 0);
  // Choosing 打开 fires its 被选择 event.
  SendMessageW(frame, WM_COMMAND, GetMenuItemID(file, 0), 0);
  EXPECT_EQ(sink.Of(openMenu, kEvMenuChosen).size(), 1u);
  // Menu item properties: 禁止 cleared enables 退出; 标题 renames it.
  ASSERT_TRUE(ws->SetProperty(quitMenu, kMenuPropDisabled, Value::Bool(false), &error)) << error;
  ASSERT_TRUE(ws->SetProperty(quitMenu, kMenuPropTitle, Value::Text("离开"), &error)) << error;
  file = GetSubMenu(GetMenu(frame), 0);
  EXPECT_FALSE(GetMenuState(file, 2, MF_BYPOSITION) & MF_GRAYED);
  GetMenuStringW(file, 2, text, 32, MF_BYPOSITION);
  EXPECT_STREQ(text, L"离开");
  Value v;
  ASSERT_TRUE(ws->GetProperty(quitMenu, kMenuPropTitle, &v, &error));
  EXPECT_EQ(v.bytes, "离开");

  // Window properties through the window system: the title.
  ASSERT_TRUE(ws->SetProperty(program.windowId, kWinTitle, Value::Text("新标题"), &error));
  GetWindowTextW(frame, text, 32);
  EXPECT_STREQ(text, L"新标题");
  EXPECT_FALSE(ws->SetProperty(0x16FFFFFF, kWinTitle, Value::Text("x"), &error));
  EXPECT_FALSE(error.empty());
  ws->CloseAll();
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_FALSE(ws->IsLoaded(program.windowId));
}

TEST_F(WineWindowSystem, ATabBoxShowsOnlyTheUnitsOfItsCurrentPage) {
  UnitValues tab = DefaultValues(corelib::kTypeTabControl);
  tab.values[1] = Value::Bytes(EncodeTabPages({TabPage{"第一页"}, TabPage{"第二页"}}));  // 子夹管理
  const ItemId tabId = program.AddUnit(corelib::kTypeTabControl, "选择夹1", RECT{10, 10, 300, 200}, &tab);
  const ItemId first = program.AddUnit(corelib::kTypeButton, "按钮1", RECT{10, 30, 90, 60}, nullptr, tabId.value);
  const ItemId second = program.AddUnit(corelib::kTypeButton, "按钮2", RECT{10, 30, 90, 60}, nullptr, tabId.value);
  // The tab box's child list: page one's units, a 0, page two's.
  UnitRecord record = test::MakeUnitRecord(corelib::kTypeTabControl, "选择夹1", RECT{10, 10, 300, 200}, &tab);
  record.children = {first.value, 0, second.value};
  const std::vector<uint8_t> bytes = record.Build();
  ASSERT_TRUE(program.window().units.ReplaceRecord(tabId, bytes.data(), int32_t(bytes.size())));

  auto ws = Make();
  std::string error;
  ASSERT_TRUE(ws->LoadWindow(program.windowId, 0, false, &error)) << error;
  HWND tabHwnd = Hwnd(*ws, tabId), firstHwnd = Hwnd(*ws, first), secondHwnd = Hwnd(*ws, second);
  EXPECT_EQ(GetParent(firstHwnd), tabHwnd);
  EXPECT_TRUE(IsWindowVisible(firstHwnd));
  EXPECT_FALSE(IsWindowVisible(secondHwnd));

  // The program turns the page (现行子夹), then the user turns it back.
  ASSERT_TRUE(ws->SetProperty(tabId, 2, Value::Int(1), &error)) << error;
  EXPECT_FALSE(IsWindowVisible(firstHwnd));
  EXPECT_TRUE(IsWindowVisible(secondHwnd));
  SendMessageW(tabHwnd, TCM_SETCURSEL, 0, 0);
  NMHDR change{tabHwnd, UINT_PTR(GetDlgCtrlID(tabHwnd)), UINT(TCN_SELCHANGE)};
  SendMessageW(GetParent(tabHwnd), WM_NOTIFY, change.idFrom, reinterpret_cast<LPARAM>(&change));
  EXPECT_TRUE(IsWindowVisible(firstHwnd));
  EXPECT_FALSE(IsWindowVisible(secondHwnd));
  ws->CloseAll();
}

TEST_F(WineWindowSystem, RealMessagesFireTheUnitsEvents) {
  const ItemId button = program.AddUnit(corelib::kTypeButton, "按钮1", RECT{10, 10, 100, 40});
  const ItemId edit = program.AddUnit(corelib::kTypeEditBox, "编辑框1", RECT{10, 50, 200, 74});
  const ItemId check = program.AddUnit(corelib::kTypeCheckBox, "选择框1", RECT{10, 80, 120, 104});
  UnitValues list = DefaultValues(corelib::kTypeListBox);
  list.values[5] = Value::Bytes(EncodeItemList({{"一", 1}, {"二", 2}}));
  const ItemId box = program.AddUnit(corelib::kTypeListBox, "列表框1", RECT{210, 10, 330, 120}, &list);
  UnitValues combo = DefaultValues(corelib::kTypeComboBox);
  combo.values[4] = list.values[5];
  const ItemId comboId = program.AddUnit(corelib::kTypeComboBox, "组合框1", RECT{210, 130, 330, 230}, &combo);
  UnitValues timer = DefaultValues(corelib::kTypeTimer);
  timer.values[0] = Value::Int(20);
  const ItemId timerId = program.AddUnit(corelib::kTypeTimer, "时钟1", RECT{0, 0, 26, 26}, &timer);
  auto ws = Make();
  ASSERT_TRUE(ws->LoadWindow(program.windowId, 0, false, nullptr));

  HWND b = Hwnd(*ws, button), e = Hwnd(*ws, edit), c = Hwnd(*ws, check);
  SendMessageW(b, BM_CLICK, 0, 0);
  EXPECT_EQ(sink.Of(button, kEvClicked).size(), 1u);
  // BM_CLICK is a press and a release of the left button: the common events come with it.
  ASSERT_EQ(sink.Of(button, kEvLeftDown).size(), 1u);
  EXPECT_EQ(sink.Of(button, kEvLeftDown)[0].args.size(), 3u);

  // A 假 from 鼠标左键被按下 cancels the press: the check box stays unchecked.
  sink.Bind(check, kEvLeftDown, 0);
  SendMessageW(c, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(c, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(sink.Of(check, kEvClicked).empty());

  // Typing: 字符输入 passes each character with its code and may replace or drop it;
  // 内容被改变 follows every change.
  sink.Bind(edit, kEvChar, 'B');
  SendMessageW(e, WM_CHAR, 'a', 0);
  sink.Bind(edit, kEvChar, 0);
  SendMessageW(e, WM_CHAR, 'c', 0);
  wchar_t text[16] = {};
  GetWindowTextW(e, text, 16);
  EXPECT_STREQ(text, L"B");
  ASSERT_EQ(sink.Of(edit, kEvChar).size(), 2u);
  EXPECT_EQ(sink.Of(edit, kEvChar)[0].args, std::vector<int32_t>{'a'});
  EXPECT_EQ(sink.Of(edit, kEvEditChanged).size(), 1u);
  // A Chinese character arrives as its GBK code.
  sink.Bind(edit, kEvChar, 0);
  SendMessageW(e, WM_CHAR, L'中', 0);
  EXPECT_EQ(sink.Of(edit, kEvChar).back().args, std::vector<int32_t>{0xD6D0});
  // Keys: 按下某键 with the key code and the modifier state; 假 cancels the key.
  SendMessageW(e, WM_KEYDOWN, VK_F2, 0);
  ASSERT_EQ(sink.Of(edit, kEvKeyDown).size(), 1u);
  EXPECT_EQ(sink.Of(edit, kEvKeyDown)[0].args[0], VK_F2);
  // Focus events.
  SetForegroundWindow(Hwnd(*ws, program.windowId));
  SetFocus(e);
  SetFocus(b);
  EXPECT_FALSE(sink.Of(edit, kEvGotFocus).empty());
  EXPECT_FALSE(sink.Of(edit, kEvLostFocus).empty());

  // A click on a list item selects it (列表项被选择); a combo box reports its selection.
  HWND l = Hwnd(*ws, box);
  RECT item;
  SendMessageW(l, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  SendMessageW(l, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.left + 3, item.top + 3));
  SendMessageW(l, WM_LBUTTONUP, 0, MAKELPARAM(item.left + 3, item.top + 3));
  EXPECT_EQ(sink.Of(box, kEvListSelected).size(), 1u);
  Value v;
  ASSERT_TRUE(ws->GetProperty(box, 4, &v, nullptr));
  EXPECT_EQ(v.i, 1);
  HWND cb = Hwnd(*ws, comboId);
  SendMessageW(GetParent(cb), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(cb), CBN_SELCHANGE), reinterpret_cast<LPARAM>(cb));
  EXPECT_EQ(sink.Of(comboId, kEvComboSelected).size(), 1u);
  // Typing into the combo box's edit box raises the combo box's key events.
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(cb, &info));
  SendMessageW(info.hwndItem, WM_CHAR, 'z', 0);
  ASSERT_EQ(sink.Of(comboId, kEvChar).size(), 1u);
  EXPECT_EQ(sink.Of(comboId, kEvChar)[0].args, std::vector<int32_t>{'z'});

  // The timer ticks while messages are handled.
  test::Pump(150);
  EXPECT_GE(sink.Of(timerId, kEvTimer).size(), 2u);
  ASSERT_TRUE(ws->SetProperty(timerId, 0, Value::Int(0), nullptr));
  const size_t ticks = sink.Of(timerId, kEvTimer).size();
  test::Pump(80);
  EXPECT_EQ(sink.Of(timerId, kEvTimer).size(), ticks);
  // The timer's hidden window goes with the window.
  HWND timerWindow = Hwnd(*ws, timerId);
  ASSERT_TRUE(IsWindow(timerWindow));
  ws->CloseAll();
  EXPECT_FALSE(IsWindow(timerWindow));
}

TEST_F(WineWindowSystem, KeysMoveTheFocusByTabOrderAndEscCloses) {
  UnitRecord a = test::MakeUnitRecord(corelib::kTypeEditBox, "编辑框1", RECT{10, 10, 100, 30});
  a.tabOrder = 2;
  UnitRecord b = test::MakeUnitRecord(corelib::kTypeEditBox, "编辑框2", RECT{10, 40, 100, 60});
  b.tabOrder = 1;
  const ItemId first = program.AddUnit(a), second = program.AddUnit(b);
  auto ws = Make();
  ASSERT_TRUE(ws->LoadWindow(program.windowId, 0, false, nullptr));
  HWND frame = Hwnd(*ws, program.windowId);
  SetForegroundWindow(frame);
  SetFocus(frame);
  // The window hands the focus to the first unit by 停留顺序.
  EXPECT_EQ(GetFocus(), Hwnd(*ws, second));
  SendMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(GetFocus(), Hwnd(*ws, first));
  SendMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(GetFocus(), Hwnd(*ws, second));
  // Esc键关闭: Esc closes the window (after asking 可否被关闭).
  SendMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
  test::Pump(30);
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_EQ(sink.Of(program.windowId, kEvWindowQueryClose).size(), 1u);
  EXPECT_EQ(sink.Of(program.windowId, kEvWindowDestroying).size(), 1u);
}

TEST_F(WineWindowSystem, AFalseFromTheCloseQueryKeepsTheWindowAndTheLoopEndsWithTheLastWindow) {
  auto ws = Make();
  ASSERT_TRUE(ws->LoadWindow(program.windowId, 0, false, nullptr));
  HWND frame = Hwnd(*ws, program.windowId);
  sink.Bind(program.windowId, kEvWindowQueryClose, 0);
  SendMessageW(frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(frame));
  EXPECT_TRUE(sink.Of(program.windowId, kEvWindowDestroying).empty());
  sink.Bind(program.windowId, kEvWindowQueryClose, 1);
  PostMessageW(frame, WM_CLOSE, 0, 0);
  ws->RunMessageLoop();  // returns once the window is gone
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_FALSE(ws->IsLoaded(program.windowId));

  // The program's end closes what is left and leaves the loop.
  ASSERT_TRUE(ws->LoadWindow(program.windowId, 0, false, nullptr));
  frame = Hwnd(*ws, program.windowId);
  sink.ended = true;
  PostMessageW(frame, WM_NULL, 0, 0);
  ws->RunMessageLoop();
  EXPECT_FALSE(IsWindow(frame));
}

TEST_F(WineWindowSystem, AModalWindowDisablesItsOwnerUntilItCloses) {
  auto second = std::make_unique<WindowDef>(&program.model, 300, 200);
  second->name = "窗口2";
  const ItemId secondId = program.model.windows().Add(std::move(second));
  auto ws = Make();
  ASSERT_TRUE(ws->LoadWindow(program.windowId, 0, false, nullptr));
  HWND owner = Hwnd(*ws, program.windowId);
  bool ownerDisabledMeanwhile = false;
  sink.Bind(secondId, kEvWindowQueryClose, 1);
  // The modal window closes itself as soon as it exists; when it is asked whether it may
  // close, its owner takes no input.
  sink.onFire = [&](uint32_t object, int32_t event) {
    if (object == secondId && event == kEvWindowCreated) PostMessageW(Hwnd(*ws, secondId), WM_CLOSE, 0, 0);
    if (object == secondId && event == kEvWindowQueryClose) ownerDisabledMeanwhile = !IsWindowEnabled(owner);
  };
  std::string error;
  ASSERT_TRUE(ws->LoadWindow(secondId, program.windowId, true, &error)) << error;
  // LoadWindow returned only after the modal window was closed.
  EXPECT_FALSE(ws->IsLoaded(secondId));
  EXPECT_FALSE(sink.Of(secondId, kEvWindowDestroying).empty());
  EXPECT_TRUE(ownerDisabledMeanwhile);
  EXPECT_TRUE(IsWindowEnabled(owner));
  ws->CloseAll();
}

TEST_F(WineWindowSystem, DamagedUnitDataGivesDefaultsAndANotice) {
  UnitRecord damaged = test::MakeUnitRecord(corelib::kTypeLabel, "标签1", RECT{10, 10, 100, 30});
  damaged.properties.resize(damaged.properties.size() / 2);
  const ItemId label = program.AddUnit(damaged);
  auto ws = Make();
  ASSERT_TRUE(ws->LoadWindow(program.windowId, 0, false, nullptr));
  ASSERT_EQ(notices.notices.size(), 1u);
  EXPECT_NE(notices.notices[0].find("标签1"), std::string::npos);
  Value v;
  ASSERT_TRUE(ws->GetProperty(label, 3, &v, nullptr));
  EXPECT_EQ(v, DefaultValue(corelib::kTypeLabel, 3));
  ws->CloseAll();
}

}  // namespace
}  // namespace lumo
