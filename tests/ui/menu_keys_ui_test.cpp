// A running window whose menu item has a Ctrl shortcut, a 调节器 with its 伙伴单元 and a
// 选择列表框 with stored check states, on the display: the key typed through SendInput goes
// through the window system's own message loop and chooses the item (its handler, here the
// event sink, retitles the window); the menu shows the key's text; screenshots to look at.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <thread>

#include "../wine/window_program.h"
#include "ui_support.h"
#include "units/item_list.h"
#include "units/menu_shortcuts.h"
#include "win32/units/basic_window.h"
#include "win32/units/unit_framework.h"
#include "win32/units/unit_messages.h"
#include "win32/win32_windows.h"

namespace lumo {
namespace {

using namespace units;
using namespace units::win32;

HWND g_frame = nullptr;
std::wstring g_titleSeen;

void PressKeys(std::initializer_list<std::pair<WORD, bool>> keys) {
  std::vector<INPUT> in;
  for (const auto& [vk, up] : keys) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    in.push_back(i);
  }
  SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
}

// Shows the open 文件 menu in a screenshot, then closes it.
void CALLBACK ShootOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  uitest::SaveScreenshot(L"menu_keys_open_menu");
  EndMenu();
}

// Ends the window system's loop once the keys had their time.
void CALLBACK CloseWindow(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  g_titleSeen = uitest::WindowText(g_frame);
  uitest::SaveScreenshot(L"menu_keys_after_ctrl_k");
  PostMessageW(g_frame, WM_CLOSE, 0, 0);
}

TEST(MenuKeysScreen, ACtrlKeyChoosesItsMenuItemThroughTheMessageLoop) {
  test::WindowProgram program;
  UnitValues self = DefaultValues(corelib::kTypeWindow);
  self.values[kWinTitle] = Value::Text("快捷键窗口");
  program.SetWindowValues(self, RECT{40, 40, 440, 300});
  const ItemId edit = program.AddUnit(corelib::kTypeEditBox, "编辑框1", RECT{10, 10, 150, 34});
  UnitValues upDown = DefaultValues(corelib::kTypeUpDown);
  upDown.values[1] = Value::Int(50);
  upDown.values[2] = Value::Int(12);
  upDown.values[3] = Value::Text("编辑框2");
  program.AddUnit(corelib::kTypeUpDown, "调节器1", RECT{90, 50, 108, 74}, &upDown);
  program.AddUnit(corelib::kTypeEditBox, "编辑框2", RECT{10, 50, 90, 74});
  UnitValues list = DefaultValues(corelib::kTypeCheckListBox);
  list.values[3] = Value::Bytes(EncodeItemList({{"苹果", 1, true}, {"香蕉", 2}, {"橙子", 3, true}}));
  program.AddUnit(corelib::kTypeCheckListBox, "选择列表框1", RECT{170, 10, 360, 120}, &list);
  program.AddMenu("文件", "文件(&F)", 0);
  const ItemId open = program.AddMenu("打开", "打开(&O)", 1, 0, MenuShortcutPosition('K', kShortcutCtrl));
  const ItemId save = program.AddMenu("保存", "保存(&S)", 1, kMenuDisabled, MenuShortcutPosition('S', kShortcutCtrl));

  test::RecordingSink sink;
  test::RecordingNotices notices;
  auto ws = rt::MakeWin32WindowSystem(program.model, sink, notices, SW_SHOWNORMAL);
  // The handler of 打开's 被选择 event retitles the window.
  sink.onFire = [&](uint32_t object, int32_t event) {
    if (object == open.value && event == kEvMenuChosen)
      ws->SetProperty(program.windowId, kWinTitle, Value::Text("已打开"), nullptr);
  };
  std::string error;
  ASSERT_TRUE(ws->LoadWindow(program.windowId, 0, false, &error)) << error;
  g_frame = FindWindowW(nullptr, L"快捷键窗口");
  ASSERT_NE(g_frame, nullptr);
  EXPECT_TRUE(notices.notices.empty());
  uitest::PumpMessages(300);
  uitest::SaveScreenshot(L"menu_keys_window");

  // The open menu shows the key after the title.
  wchar_t text[64] = {};
  GetMenuStringW(GetSubMenu(GetMenu(g_frame), 0), 0, text, 64, MF_BYPOSITION);
  EXPECT_STREQ(text, L"打开(&O)\tCtrl+K");
  SetTimer(nullptr, 0, 500, ShootOpenMenu);
  PostMessageW(g_frame, WM_SYSCOMMAND, SC_KEYMENU, L'f');
  uitest::PumpMessages(900);

  // Ctrl+K with the focus in the edit box; Ctrl+S belongs to a disabled item.
  SetForegroundWindow(g_frame);
  Value handle;
  ASSERT_TRUE(ws->CallMethod(edit, corelib::kMcGetHandle, {}, &handle, nullptr));
  SetFocus(HWND(intptr_t(handle.i)));
  PressKeys({{VK_CONTROL, false}, {'K', false}, {'K', true}, {'S', false}, {'S', true}, {VK_CONTROL, true}});
  SetTimer(nullptr, 0, 1000, CloseWindow);
  ws->RunMessageLoop();

  EXPECT_EQ(g_titleSeen, L"已打开");
  EXPECT_EQ(sink.Of(open, kEvMenuChosen).size(), 1u);
  EXPECT_TRUE(sink.Of(save, kEvMenuChosen).empty());
  ws->CloseAll();
  uitest::PumpMessages(50);
}

TEST(MenuKeysScreen, TheCheckListsItemDialogShowsTheCheckedLines) {
  test::WindowProgram program;
  UnitValues self = DefaultValues(corelib::kTypeWindow);
  self.values[kWinTitle] = Value::Text("选择列表框窗口");
  program.SetWindowValues(self, RECT{40, 40, 440, 300});
  UnitValues list = DefaultValues(corelib::kTypeCheckListBox);
  list.values[3] = Value::Bytes(EncodeItemList({{"苹果", 1, true}, {"香蕉", 2}, {"橙子", 3, true}}));
  const ItemId listId = program.AddUnit(corelib::kTypeCheckListBox, "选择列表框1", RECT{10, 10, 200, 120}, &list);
  test::RecordingSink sink;
  test::RecordingNotices notices;
  auto ws = rt::MakeWin32WindowSystem(program.model, sink, notices, SW_SHOWNORMAL);
  ASSERT_TRUE(ws->LoadWindow(program.windowId, 0, false, nullptr));
  Value handle;
  ASSERT_TRUE(ws->CallMethod(listId, corelib::kMcGetHandle, {}, &handle, nullptr));
  UnitSlot* slot = SlotOf(HWND(intptr_t(handle.i)));
  ASSERT_NE(slot, nullptr);
  std::wstring checked;
  std::thread user([&] {
    for (int i = 0; i < 200; ++i, Sleep(20)) {
      HWND box = FindWindowW(L"#32770", L"列表项目");
      if (!box) continue;
      Sleep(300);
      wchar_t text[64] = {};
      GetDlgItemTextW(box, 101, text, 64);
      checked = text;
      uitest::SaveScreenshot(L"check_list_item_dialog");
      PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
      return;
    }
  });
  EXPECT_FALSE(slot->unit.cls->editDialog(slot->unit, 3, HWND(intptr_t(0))));
  user.join();
  EXPECT_EQ(checked, L"1,3");
  ws->CloseAll();
  uitest::PumpMessages(50);
}

}  // namespace
}  // namespace lumo
