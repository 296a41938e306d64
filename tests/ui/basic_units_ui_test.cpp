// A running window with every basic unit and a menu bar, and the same window in design mode on
// a canvas, on the display: screenshots for a person to look at, and the checks that the
// units came up where their records put them.
#include <windows.h>

#include <gtest/gtest.h>

#include "../wine/window_program.h"
#include "ui_support.h"
#include "units/item_list.h"
#include "win32/units/basic_window.h"
#include "win32/units/unit_messages.h"
#include "win32/win32_windows.h"

namespace lumo {
namespace {

using namespace units;
using namespace units::win32;

// Starts from the type's default values and overwrites only the listed slots. Each pair's first
// member is used directly as an index into values, so it must lie within the defaults. A later
// pair with the same index replaces an earlier one.
UnitValues With(int32_t type, std::initializer_list<std::pair<int32_t, Value>> set) {
  UnitValues v = DefaultValues(type);
  for (const auto& [p, value] : set) v.values[size_t(p)] = value;
  return v;
}

// The window of the screenshots: one unit of each basic type.
void AddEveryBasicUnit(test::WindowProgram& program) {
  // One encoded item list is shared by the combo box, list box and check list box below, so all
  // three hold the same three entries.
  const std::string items = EncodeItemList({{"苹果", 1}, {"香蕉", 2}, {"橙子", 3}});
  // The window's own values carry the title that the running test later finds with FindWindowW.
  UnitValues self = With(corelib::kTypeWindow, {{kWinTitle, Value::Text("基本窗口单元")}});
  program.SetWindowValues(self, RECT{40, 40, 560, 420});
  // Wraps With and AddUnit. A parent of 0 puts the unit directly on the window, and the returned
  // id lets a later unit be nested inside this one.
  auto add = [&](int32_t type, const char* name, RECT r, std::initializer_list<std::pair<int32_t, Value>> set,
                 uint32_t parent = 0) {
    UnitValues v = With(type, set);
    return program.AddUnit(type, name, r, &v, parent);
  };
  add(corelib::kTypeLabel, "标签1", {10, 10, 200, 30},
      {{0, Value::Text("标签：居中的蓝色文字")}, {2, Value::Int(0xC00000)}, {6, Value::Int(1)}, {7, Value::Int(1)}});
  add(corelib::kTypeEditBox, "编辑框1", {10, 40, 200, 64}, {{0, Value::Text("编辑框的内容")}});
  add(corelib::kTypeButton, "按钮1", {10, 74, 100, 106}, {{2, Value::Text("按钮")}, {1, Value::Int(1)}});
  add(corelib::kTypeCheckBox, "选择框1", {110, 78, 200, 102}, {{0, Value::Text("选择框")}, {1, Value::Bool(true)}});
  add(corelib::kTypeComboBox, "组合框1", {10, 116, 200, 236}, {{4, Value::Bytes(items)}, {3, Value::Int(1)}});
  add(corelib::kTypeListBox, "列表框1", {220, 10, 360, 110}, {{5, Value::Bytes(items)}, {4, Value::Int(0)}});
  add(corelib::kTypeCheckListBox, "选择列表框1", {370, 10, 500, 110}, {{3, Value::Bytes(items)}});
  // The group box's id is kept so the two radio buttons become its children. Their rectangles,
  // such as {12, 24, 140, 48}, are then taken relative to the group box, which the design test
  // matches by placing nested units without the menu shift.
  const ItemId group = add(corelib::kTypeGroupBox, "分组框1", {220, 120, 500, 230}, {{0, Value::Text("分组框")}});
  add(corelib::kTypeRadioButton, "单选框1", {12, 24, 140, 48}, {{0, Value::Text("单选框一")}, {1, Value::Bool(true)}},
      group);
  add(corelib::kTypeRadioButton, "单选框2", {12, 56, 140, 80}, {{0, Value::Text("单选框二")}}, group);
  add(corelib::kTypeEditBox, "编辑框2", {10, 250, 360, 330},
      {{0, Value::Text("多行编辑框\r\n第二行")}, {7, Value::Bool(true)}, {8, Value::Int(2)}, {3, Value::Int(0xE0FFFF)}});
  // The timer gets a rectangle like the others, but the design test leaves it out of its width
  // check.
  add(corelib::kTypeTimer, "时钟1", {380, 250, 406, 276}, {{0, Value::Int(1000)}});
  // These entries give the running window the menu bar that GetMenu checks. Their ids carry
  // kTagMenuItem, so the design test's loop skips them.
  program.AddMenu("文件", "文件(&F)", 0);
  program.AddMenu("打开", "打开", 1);
  program.AddMenu("编辑", "编辑(&E)", 0);
  program.AddMenu("复制", "复制", 1);
}

TEST(BasicUnitsScreen, ARunningWindowShowsEveryBasicUnit) {
  test::WindowProgram program;
  AddEveryBasicUnit(program);
  test::RecordingSink sink;
  test::RecordingNotices notices;
  // SW_SHOWNORMAL makes the loaded window visible for the screenshot. The sink and notices record
  // what the window system reports while loading.
  auto ws = rt::MakeWin32WindowSystem(program.model, sink, notices, SW_SHOWNORMAL);
  std::string error;
  ASSERT_TRUE(ws->LoadWindow(program.windowId, 0, false, &error)) << error;
  HWND frame = FindWindowW(nullptr, L"基本窗口单元");
  ASSERT_NE(frame, nullptr);
  EXPECT_NE(GetMenu(frame), nullptr);
  // An empty notice list means no unit raised a notice while it was being created.
  EXPECT_TRUE(notices.notices.empty());
  // Messages are pumped for 300 before the screenshot so the window has painted.
  uitest::PumpMessages(300);
  EXPECT_TRUE(uitest::SaveScreenshot(L"basic_units_running"));
  // Closes the loaded windows while program and ws are still alive.
  ws->CloseAll();
}

TEST(BasicUnitsScreen, TheDesignedWindowShowsItsUnitsOnACanvas) {
  test::WindowProgram program;
  AddEveryBasicUnit(program);
  // A top-level STATIC window acts as the canvas. WS_CLIPCHILDREN keeps its white background from
  // painting over the designed window.
  HWND canvas = CreateWindowExW(0, L"STATIC", L"设计画布", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN | SS_WHITERECT, 20, 20,
                                620, 520, nullptr, nullptr, nullptr, nullptr);
  test::RecordingNotices notices;
  std::vector<UnitSlot*> slots;
  // Reads and parses the record at index, then creates that unit in design mode under the given
  // parent. Failures are reported with EXPECT, so the pair is still returned and the caller must
  // ASSERT on the slot.
  auto create = [&](int32_t index, HWND parent, RECT r) {
    int32_t length = 0;
    const uint8_t* bytes = program.window().units.At(index, &length);
    UnitRecord record;
    EXPECT_TRUE(UnitRecord::Parse(bytes, length, record));
    CreateRequest request;
    request.windowId = program.windowId;
    request.unitId = program.window().units.IdAt(index);
    request.parent = parent;
    // Gives every unit a distinct control id: index 0 gets 117, index 1 gets 167, index 2 gets
    // 217.
    request.controlId = 117 + 50 * index;
    request.rect = r;
    request.designMode = true;
    std::string error;
    UnitSlot* slot = CreateLiveUnit(record, request, notices, &error);
    EXPECT_NE(slot, nullptr) << error;
    return std::make_pair(slot, record);
  };
  // Index 0 is the window unit itself. It goes at 10,10 on the canvas, with the 520 by 380 size of
  // the RECT that SetWindowValues stored (560−40 by 420−40).
  auto [window, self] = create(0, canvas, RECT{10, 10, 10 + 520, 10 + 380});
  ASSERT_NE(window, nullptr);
  HMENU menu = CreateMenu();
  AppendMenuW(menu, MF_STRING, 1, L"文件");
  AppendMenuW(menu, MF_STRING, 2, L"编辑");
  // The menu is set before the height is asked for, so the height includes the bar. That height is
  // added to the top of every unit placed directly on the window.
  SendMessageW(window->unit.hwnd, kMsgDesignSetMenu, reinterpret_cast<WPARAM>(menu), 0);
  const int32_t menuHeight = int32_t(SendMessageW(window->unit.hwnd, kMsgDesignMenuHeight, 0, 0));
  // Starts at 1 to skip the window unit. Units are visited in table order, so a parent must come
  // before its children for the search through slots to find it.
  for (int32_t i = 1; i < program.window().units.Count(); ++i) {
    if (program.window().units.IdAt(i).tag() == kTagMenuItem) continue;
    int32_t length = 0;
    const uint8_t* bytes = program.window().units.At(i, &length);
    UnitRecord record;
    ASSERT_TRUE(UnitRecord::Parse(bytes, length, record));
    // By default a unit goes on the window, shifted down by the menu. A record whose parent
    // matches an already created slot goes into that slot's window with no shift. For example,
    // 单选框1 keeps top 24 inside the group box, while the group box lands at 120 + menuHeight.
    HWND parent = window->unit.hwnd;
    int32_t shift = menuHeight;
    for (UnitSlot* s : slots)
      if (s->unit.unitId == record.parent) parent = s->unit.hwnd, shift = 0;
    auto [slot, r] = create(i, parent, RECT{record.left, record.top + shift, record.left + record.width,
                                            record.top + shift + record.height});
    ASSERT_NE(slot, nullptr);
    RECT placed;
    GetWindowRect(slot->unit.hwnd, &placed);
    if (record.type != test::UnitTypeCode(corelib::kTypeTimer)) EXPECT_EQ(placed.right - placed.left, record.width);
    EXPECT_TRUE(GetWindowLongPtrW(slot->unit.hwnd, GWL_STYLE) & WS_VISIBLE);  // shown with the window
    // Design initialisation is sent only after the placement checks, once per unit.
    SendMessageW(slot->unit.hwnd, kMsgDesignInit, 0, 0);
    slots.push_back(slot);
  }
  // Relayout runs only once every unit exists. Then the window is shown, its caption is drawn
  // active, and it is refreshed before the pump and the screenshot.
  SendMessageW(window->unit.hwnd, kMsgDesignRelayout, 0, 0);
  ShowWindow(window->unit.hwnd, SW_SHOW);
  SendMessageW(window->unit.hwnd, WM_NCACTIVATE, TRUE, 0);
  SendMessageW(window->unit.hwnd, kMsgDesignRefresh, 0, 0);
  uitest::PumpMessages(300);
  EXPECT_TRUE(uitest::SaveScreenshot(L"basic_units_design"));
  // Destroying the canvas also destroys its child windows. The menu was created here, so it is
  // destroyed on its own.
  DestroyWindow(canvas);
  DestroyMenu(menu);
}

}  // namespace
}  // namespace lumo
