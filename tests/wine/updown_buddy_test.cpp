// A 调节器 connected to its 伙伴单元 (an edit box of the same window, named by the property):
// connected once the window's units exist, whatever their order; the arrows and the position
// change the edit box's number; setting the property at run time connects it anew.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "win32/units/basic_window.h"
#include "win32/win32_windows.h"
#include "window_program.h"

namespace lumo {
namespace {

using namespace units;
using namespace units::win32;

// 调节器's own properties: 最小值, 最大值, 位置, 伙伴单元.
constexpr int32_t kMin = 0, kMax = 1, kPos = 2, kBuddy = 3;

std::wstring Text(HWND w) {
  wchar_t text[32] = {};
  GetWindowTextW(w, text, 32);
  return text;
}

TEST(WineUpDownBuddy, TheArrowsChangeTheNamedEditBox) {
  test::WindowProgram program;
  UnitValues self = DefaultValues(corelib::kTypeWindow);
  self.values[kWinTitle] = Value::Text("调节器测试窗口");
  program.SetWindowValues(self);
  UnitValues upDown = DefaultValues(corelib::kTypeUpDown);
  upDown.values[kMin] = Value::Int(0);
  upDown.values[kMax] = Value::Int(100);
  upDown.values[kPos] = Value::Int(5);
  upDown.values[kBuddy] = Value::Text("编辑框1");
  // The up-down comes before its buddy in the table.
  const ItemId upDownId = program.AddUnit(corelib::kTypeUpDown, "调节器1", RECT{120, 10, 140, 40}, &upDown);
  const ItemId edit1 = program.AddUnit(corelib::kTypeEditBox, "编辑框1", RECT{10, 10, 110, 34});
  const ItemId edit2 = program.AddUnit(corelib::kTypeEditBox, "编辑框2", RECT{10, 50, 110, 74});
  const ItemId button = program.AddUnit(corelib::kTypeButton, "按钮1", RECT{10, 90, 110, 120});
  test::RecordingSink sink;
  test::RecordingNotices notices;
  auto ws = rt::MakeWin32WindowSystem(program.model, sink, notices, SW_SHOWNORMAL);
  std::string error;
  ASSERT_TRUE(ws->LoadWindow(program.windowId, 0, false, &error)) << error;
  auto hwnd = [&](ItemId id) {
    Value v;
    EXPECT_TRUE(ws->CallMethod(id, corelib::kMcGetHandle, {}, &v, nullptr));
    return HWND(intptr_t(v.i));
  };
  HWND u = hwnd(upDownId), e1 = hwnd(edit1), e2 = hwnd(edit2);

  ASSERT_EQ(HWND(SendMessageW(u, UDM_GETBUDDY, 0, 0)), e1);
  EXPECT_EQ(Text(e1), L"5");  // the buddy shows the position
  SendMessageW(u, UDM_SETPOS32, 0, 7);
  EXPECT_EQ(Text(e1), L"7");
  // A click on the upper arrow counts up in the edit box.
  RECT r;
  GetClientRect(u, &r);
  SendMessageW(u, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 2, 2));
  SendMessageW(u, WM_LBUTTONUP, 0, MAKELPARAM(r.right / 2, 2));
  EXPECT_EQ(Text(e1), L"8");
  Value pos;
  ASSERT_TRUE(ws->GetProperty(upDownId, kPos, &pos, &error)) << error;
  EXPECT_EQ(pos.i, 8);
  // A number typed into the edit box is where the arrows go on from.
  SetWindowTextW(e1, L"40");
  SendMessageW(u, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 2, r.bottom - 2));
  SendMessageW(u, WM_LBUTTONUP, 0, MAKELPARAM(r.right / 2, r.bottom - 2));
  EXPECT_EQ(Text(e1), L"39");

  // Set at run time: the up-down connects to the unit named now, or to none.
  struct Case {
    const char* name;
    HWND buddy;
  };
  const Case cases[] = {{"编辑框2", e2}, {"按钮1", nullptr}, {"没有这个单元", nullptr}, {"", nullptr}, {"编辑框1", e1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ws->SetProperty(upDownId, kBuddy, Value::Text(c.name), &error)) << error;
    EXPECT_EQ(HWND(SendMessageW(u, UDM_GETBUDDY, 0, 0)), c.buddy);
    Value name;
    ASSERT_TRUE(ws->GetProperty(upDownId, kBuddy, &name, &error));
    EXPECT_EQ(name.bytes, c.name);
  }
  EXPECT_TRUE(ws->IsLoaded(button));
  ws->CloseAll();
  test::Pump(20);
}

}  // namespace
}  // namespace lumo
