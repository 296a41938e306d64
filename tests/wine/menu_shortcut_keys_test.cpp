// The shortcut keys of a running window's menu items: shown after the item's title, and a key
// pressed in the window or one of its units chooses the item (its 被选择 event) unless the item
// cannot be chosen (disabled, hidden, or inside a disabled or hidden menu).
#include <windows.h>

#include <gtest/gtest.h>

#include "units/menu_shortcuts.h"
#include "win32/units/basic_window.h"
#include "win32/units/unit_messages.h"
#include "win32/win32_windows.h"
#include "window_program.h"

namespace lumo {
namespace {

using namespace units;
using namespace units::win32;

int32_t Key(WORD vk) { return MenuShortcutPosition(vk, 0); }

class WineMenuShortcutKeys : public testing::Test {
 protected:
  void SetUp() override {
    UnitValues self = DefaultValues(corelib::kTypeWindow);
    self.values[kWinTitle] = Value::Text("快捷键测试窗口");
    program.SetWindowValues(self);
  }
  HWND Hwnd(rt::WindowSystem& ws, uint32_t object) {
    Value v;
    EXPECT_TRUE(ws.CallMethod(object, corelib::kMcGetHandle, {}, &v, nullptr));
    return HWND(intptr_t(v.i));
  }
  // Offers a key press aimed at `target` to the shortcuts, as the message loop does.
  bool Press(HWND target, WORD vk) {
    MSG msg{target, WM_KEYDOWN, vk, 1, GetTickCount(), {}};
    return TranslateMenuShortcut(msg);
  }

  test::WindowProgram program;
  test::RecordingSink sink;
  test::RecordingNotices notices;
};

TEST_F(WineMenuShortcutKeys, KeysChooseTheItemsThatCanBeChosen) {
  const ItemId edit = program.AddUnit(corelib::kTypeEditBox, "编辑框1", RECT{10, 10, 200, 34});
  program.AddMenu("文件", "文件(&F)", 0);
  const ItemId open = program.AddMenu("打开", "打开(&O)", 1, 0, Key(VK_F5));
  const ItemId save = program.AddMenu("保存", "保存", 1, kMenuDisabled, Key(VK_F8));
  const ItemId hidden = program.AddMenu("隐藏", "隐藏", 1, kMenuHidden, Key(VK_F6));
  program.AddMenu("", "-", 1, 0, Key(VK_F9));  // a separator's key does nothing
  program.AddMenu("帮助", "帮助", 0, kMenuDisabled);
  const ItemId about = program.AddMenu("关于", "关于", 1, 0, Key(VK_F7));
  const ItemId outside = program.AddMenu("远", "远", 1, 0, 100000);  // beyond the list: no key

  auto ws = rt::MakeWin32WindowSystem(program.model, sink, notices, SW_SHOWNORMAL);
  std::string error;
  ASSERT_TRUE(ws->LoadWindow(program.windowId, 0, false, &error)) << error;
  HWND frame = Hwnd(*ws, program.windowId), editHwnd = Hwnd(*ws, edit);

  // The key's text follows the title after a tab.
  HMENU file = GetSubMenu(GetMenu(frame), 0);
  wchar_t text[64] = {};
  GetMenuStringW(file, 0, text, 64, MF_BYPOSITION);
  EXPECT_STREQ(text, L"打开(&O)\tF5");
  GetMenuStringW(GetSubMenu(GetMenu(frame), 1), 1, text, 64, MF_BYPOSITION);
  EXPECT_STREQ(text, L"远");

  struct Case {
    const char* what;
    HWND target;
    WORD vk;
    uint32_t item;  // 0: the key chooses nothing
  };
  const Case cases[] = {
      {"a key in a unit", editHwnd, VK_F5, open.value},
      {"a key in the window itself", frame, VK_F5, open.value},
      {"a disabled item", editHwnd, VK_F8, 0},
      {"a hidden item", editHwnd, VK_F6, 0},
      {"a separator", editHwnd, VK_F9, 0},
      {"an item of a disabled menu", editHwnd, VK_F7, 0},
      {"no item's key", editHwnd, VK_F2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sink.fired.clear();
    EXPECT_EQ(Press(c.target, c.vk), c.item != 0);
    const std::vector<test::RecordingSink::Fired> chosen = sink.Of(c.item ? c.item : open.value, kEvMenuChosen);
    EXPECT_EQ(chosen.size(), c.item ? 1u : 0u);
    for (uint32_t other : {save.value, hidden.value, about.value, outside.value})
      EXPECT_TRUE(sink.Of(other, kEvMenuChosen).empty());
  }

  // The keys follow the items' properties: 保存 enabled takes F8, 打开 hidden loses F5.
  ASSERT_TRUE(ws->SetProperty(save, kMenuPropDisabled, Value::Bool(false), &error)) << error;
  ASSERT_TRUE(ws->SetProperty(open, kMenuPropVisible, Value::Bool(false), &error)) << error;
  sink.fired.clear();
  EXPECT_TRUE(Press(editHwnd, VK_F8));
  EXPECT_EQ(sink.Of(save, kEvMenuChosen).size(), 1u);
  EXPECT_FALSE(Press(editHwnd, VK_F5));
  EXPECT_TRUE(sink.Of(open, kEvMenuChosen).empty());

  // Only key presses aimed at a program window are shortcuts.
  MSG up{editHwnd, WM_KEYUP, VK_F8, 0, 0, {}};
  EXPECT_FALSE(TranslateMenuShortcut(up));
  HWND stranger = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(Press(stranger, VK_F8));
  DestroyWindow(stranger);
  ws->CloseAll();
  test::Pump(20);
}

}  // namespace
}  // namespace lumo
