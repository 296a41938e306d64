// A running window with a tiled 底图 behind its units and a 按钮 with a 图片, on the display:
// a screenshot for a person to look at, and the check that the picture shows through a label.
#include <windows.h>

#include <gtest/gtest.h>

#include "../wine/control_unit_samples.h"
#include "../wine/window_program.h"
#include "ui_support.h"
#include "win32/units/basic_window.h"
#include "win32/win32_windows.h"

namespace lumo {
namespace {

using namespace units;
using namespace units::win32;

TEST(WindowExtrasScreen, ATiledBackgroundPictureAndAPictureButton) {
  test::WindowProgram program;
  // A 16 x 16 tile: pale squares with a darker diagonal.
  const std::string tile = testing::BmpBytes(16, 16, [](int x, int y) {
    if (x == y || x == 15 - y) return RGB(120, 160, 220);
    return (x / 8 + y / 8) % 2 ? RGB(225, 235, 250) : RGB(200, 215, 240);
  });
  UnitValues self = DefaultValues(corelib::kTypeWindow);
  self.values[kWinTitle] = Value::Text("底图与图片按钮");
  self.values[kWinPicture] = Value::Bytes(tile);
  self.values[kWinPictureMode] = Value::Int(1);  // 图片平铺
  program.SetWindowValues(self, RECT{40, 40, 460, 340});
  UnitValues label = DefaultValues(corelib::kTypeLabel);
  label.values[0] = Value::Text("标签透出窗口的底图");
  program.AddUnit(corelib::kTypeLabel, "标签1", RECT{16, 16, 220, 40}, &label);
  UnitValues group = DefaultValues(corelib::kTypeGroupBox);
  group.values[0] = Value::Text("分组框");
  const ItemId groupId = program.AddUnit(corelib::kTypeGroupBox, "分组框1", RECT{16, 50, 220, 150}, &group);
  UnitValues radio = DefaultValues(corelib::kTypeRadioButton);
  radio.values[0] = Value::Text("单选框");
  program.AddUnit(corelib::kTypeRadioButton, "单选框1", RECT{12, 24, 150, 48}, &radio, groupId.value);
  UnitValues check = DefaultValues(corelib::kTypeCheckBox);
  check.values[0] = Value::Text("选择框");
  program.AddUnit(corelib::kTypeCheckBox, "选择框1", RECT{12, 56, 150, 80}, &check, groupId.value);
  // A 32 x 32 picture: a green disc on white.
  UnitValues button = DefaultValues(corelib::kTypeButton);
  button.values[0] = Value::Bytes(testing::BmpBytes(32, 32, [](int x, int y) {
    const int dx = x - 16, dy = y - 16;
    return dx * dx + dy * dy < 180 ? RGB(40, 160, 60) : RGB(255, 255, 255);
  }));
  button.values[2] = Value::Text("图片按钮");
  button.values[3] = Value::Int(1);
  button.values[4] = Value::Int(1);
  program.AddUnit(corelib::kTypeButton, "按钮1", RECT{250, 50, 330, 110}, &button);
  UnitValues plain = DefaultValues(corelib::kTypeButton);
  plain.values[2] = Value::Text("普通按钮");
  program.AddUnit(corelib::kTypeButton, "按钮2", RECT{250, 120, 370, 150}, &plain);

  test::RecordingSink sink;
  test::RecordingNotices notices;
  auto ws = rt::MakeWin32WindowSystem(program.model, sink, notices, SW_SHOWNORMAL);
  std::string error;
  ASSERT_TRUE(ws->LoadWindow(program.windowId, 0, false, &error)) << error;
  HWND frame = FindWindowW(nullptr, L"底图与图片按钮");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(notices.notices.empty());
  uitest::PumpMessages(300);
  // Beside the label's text the window's tile shows, not a box of another colour.
  HDC dc = GetDC(frame);
  const COLORREF inLabel = GetPixel(dc, 218, 18), onWindow = GetPixel(dc, 218 + 16, 18);
  ReleaseDC(frame, dc);
  EXPECT_EQ(inLabel, onWindow);
  EXPECT_TRUE(uitest::SaveScreenshot(L"window_extras_running"));
  ws->CloseAll();
}

}  // namespace
}  // namespace lumo
