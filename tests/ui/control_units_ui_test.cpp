// The visible units beyond the basic ones as a user sees them: one of each on a window (a
// screenshot to look at), and the dialog that edits their item lists driven like a user.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "../wine/control_unit_samples.h"
#include "language/date_time_value.h"
#include "platform/win32/code_page_text.h"
#include "records/core_library.h"
#include "ui_support.h"
#include "units/item_lists.h"
#include "units/unit_values.h"
#include "win32/units/unit_class.h"

namespace lumo::units {
namespace {

using namespace corelib;
using testing::BmpBytes;
using testing::UnitParent;
using uitest::ClickButton;
using uitest::DialogScript;
using win32::LiveUnit;

// Control identifiers of the item list dialog that a user's clicks reach.
constexpr int kDialogCaption = 102, kDialogNumber = 104, kDialogAdd = 110;

// Makes w by h bitmap bytes with an orange disc where the distance from the centre is under h/3.
// Elsewhere the colour is blue, with green rising with y from 90. For w=100, h=80 the radius is
// 26, and at y=40 green is 90 + 40·150/80 = 165.
std::string Picture(int w, int h) {
  return BmpBytes(w, h, [=](int x, int y) {
    const bool ring = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < (h / 3) * (h / 3);
    return ring ? RGB(230, 120, 20) : RGB(40, 90 + y * 150 / h, 200);
  });
}

TEST(ControlUnitsUi, OneOfEachUnitOnAWindow) {
  UnitParent window(L"窗口单元", 1000, 640);
  // Lays units on a grid of 245-wide, 150-tall cells starting at 10,40. For example, column 1, row
  // 2 gives x=255, y=340.
  auto at = [](int column, int row, int w, int h) {
    const int x = 10 + column * 245, y = 40 + row * 150;
    return RECT{x, y, x + w, y + h};
  };
  // Applies the call's own edit lambda to the type's defaults, then adds the unit. The returned
  // pointer lets the caller drive the live unit afterwards.
  auto add = [&](int32_t type, RECT rect, auto edit) {
    UnitValues v = DefaultValues(type);
    edit(v);
    return &window.Add(v, rect);
  };
  auto none = [](UnitValues&) {};

  add(kTypeToolBar, RECT{0, 0, 1000, 30}, [](UnitValues& v) {
    // Four tool buttons: two plain ones using picture indices 0 and 1, an empty separator, and a
    // check-style button passed true.
    v.values[0] = Value::Bytes(EncodeToolButtons({{"新建", "新建文件", 0}, {"打开", "", 1},
                                                  {"", "", -1, ToolButtonStyle::kSeparator},
                                                  {"粗体", "", -1, ToolButtonStyle::kCheck, true}}));
    // A 32 by 16 strip of two 16-pixel cells. Each cell has a square where x%16 and y lie between
    // 4 and 11: green in the first cell, red in the second, magenta around them.
    v.values[1] = Value::Bytes(BmpBytes(32, 16, [](int x, int y) {
      return (x % 16 > 3 && x % 16 < 12 && y > 3 && y < 12) ? (x < 16 ? RGB(0, 128, 0) : RGB(200, 0, 0)) : RGB(255, 0, 255);
    }));
  });
  add(kTypePictureBox, at(0, 0, 110, 90), [](UnitValues& v) {
    v.values[0] = Value::Int(1), v.values[2] = Value::Bytes(Picture(100, 80)), v.values[3] = Value::Int(3);
  });
  add(kTypeShapeBox, at(0, 0, 110, 90), [](UnitValues& v) {
    v.values[0] = Value::Int(4), v.values[2] = Value::Int(3), v.values[3] = Value::Int(int32_t(RGB(0, 0, 160)));
    v.values[4] = Value::Int(int32_t(RGB(255, 230, 120)));
  });
  // The shape box was added in the picture box's cell. back() is that unit, which is moved to
  // x=130 while SWP_NOSIZE keeps its size.
  SetWindowPos(window.units.back()->hwnd, nullptr, 130, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  LiveUnit* canvas = add(kTypeCanvas, at(1, 0, 230, 130), none);
  Value ignored;
  std::string error;
  // The value is set on the live unit before drawing, so the text and lines use it. The method
  // results go to ignored and error is not read.
  canvas->values.values[6] = Value::Int(int32_t(RGB(0, 0, 200)));
  canvas->cls->method(*canvas, kMcCanvasPrint, {Value::Text("画板上写出的文本")}, &ignored, &error);
  // Eight lines from (10 + 25i, 120) to (110, 30) form a fan whose starts run from x=10 to x=185.
  for (int i = 0; i < 8; ++i)
    canvas->cls->method(*canvas, kMcCanvasLine, {Value::Int(10 + i * 25), Value::Int(120), Value::Int(110), Value::Int(30)}, &ignored, &error);
  add(kTypeTabControl, at(2, 0, 230, 130), [](UnitValues& v) {
    v.values[1] = Value::Bytes(EncodeTabPages({{"常规"}, {"高级"}, {"关于"}})), v.values[2] = Value::Int(1);
  });
  add(kTypeMonthCalendar, at(3, 0, 240, 180), [](UnitValues& v) {
    v.values[0] = Value::DateTime(JoinDateTime(DateTimeFields{2026, 12, 13, 0, 0, 0}));
  });
  add(kTypeHotkeyBox, at(0, 1, 110, 24), [](UnitValues& v) { v.values[0] = Value::Int('S'), v.values[1] = Value::Int(1); });
  add(kTypeDatePicker, at(0, 1, 85, 24), [](UnitValues& v) {
    v.values[0] = Value::DateTime(JoinDateTime(DateTimeFields{2026, 12, 13, 0, 0, 0}));
  });
  // The date picker shares the hotkey box's cell at 10,190, so it is moved right to 130,190.
  SetWindowPos(window.units.back()->hwnd, nullptr, 130, 190, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  add(kTypeHScrollBar, RECT{10, 225, 230, 245}, [](UnitValues& v) { v.values[4] = Value::Int(30); });
  add(kTypeProgressBar, RECT{10, 255, 230, 275}, [](UnitValues& v) { v.values[3] = Value::Int(65); });
  add(kTypeSlider, RECT{10, 280, 200, 320}, [](UnitValues& v) { v.values[2] = Value::Int(40); });
  add(kTypeVScrollBar, RECT{210, 280, 230, 330}, none);
  add(kTypeUpDown, RECT{218, 190, 236, 214}, none);
  add(kTypeColourPicker, at(1, 1, 110, 24), [](UnitValues& v) { v.values[0] = Value::Int(int32_t(RGB(255, 0, 0))); });
  add(kTypeHyperlink, RECT{375, 190, 480, 214}, [](UnitValues& v) { v.values[0] = Value::Text("访问主页"); });
  add(kTypeIpAddressBox, RECT{255, 225, 475, 249}, [](UnitValues& v) { v.values[0] = Value::Text("192.168.0.1"); });
  add(kTypeImageButton, RECT{255, 258, 355, 330}, [](UnitValues& v) {
    v.values[0] = Value::Text("图形按钮"), v.values[1] = Value::Bytes(Picture(32, 32));
  });
  add(kTypeAnimateBox, RECT{365, 258, 475, 330}, none);
  add(kTypeDriveBox, at(2, 1, 110, 120), none);
  add(kTypeRichEdit, RECT{620, 190, 730, 330}, [](UnitValues& v) {
    v.values[0] = Value::Text("{\\rtf1 {\\b Rich} text {\\i box}\\par second line}");
  });
  add(kTypeDirBox, at(0, 2, 230, 130), [](UnitValues& v) { v.values[0] = Value::Text("C:\\windows"); });
  add(kTypeFileBox, at(1, 2, 230, 130), [](UnitValues& v) { v.values[0] = Value::Text("C:\\windows"); });
  LiveUnit* tree = add(kTypeTreeView, at(2, 2, 230, 130), none);
  {
    TVINSERTSTRUCTW ins{};
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    wchar_t root[] = L"根项目", child[] = L"子项目", other[] = L"另一项目";
    ins.item.pszText = root;
    HTREEITEM r = reinterpret_cast<HTREEITEM>(SendMessageW(tree->hwnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
    ins.hParent = r;
    ins.item.pszText = child;
    SendMessageW(tree->hwnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins));
    ins.hParent = TVI_ROOT;
    ins.item.pszText = other;
    SendMessageW(tree->hwnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins));
    SendMessageW(tree->hwnd, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(r));
  }
  LiveUnit* list = add(kTypeListView, at(3, 2, 240, 130), [](UnitValues& v) {
    v.values[1] = Value::Bytes(EncodeColumns({{"名称", 120, ItemAlign::kLeft}, {"大小", 80, ItemAlign::kRight}}));
    v.values[4] = Value::Bool(true);
  });
  {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    wchar_t name[] = L"文件.txt", size[] = L"12 KB";
    item.pszText = name;
    SendMessageW(list->hwnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = size;
    SendMessageW(list->hwnd, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
  }
  add(kTypeStatusBar, RECT{0, 615, 1000, 640}, [](UnitValues& v) {
    v.values[0] = Value::Bytes(EncodeStatusParts({{"就绪", 200}, {"第 1 行", 100, ItemAlign::kCentre}, {"插入", -1}}));
  });

  for (const auto& u : window.units) EXPECT_NE(u->hwnd, nullptr) << u->values.typeIndex;
  // Twenty-five add calls above, one per unit type, each of which must have produced a window.
  EXPECT_EQ(window.units.size(), 25u);
  uitest::PumpMessages(300);
  EXPECT_TRUE(uitest::SaveScreenshot(L"control_units"));
}

TEST(ControlUnitsUi, TheItemListDialogAddsAndNamesItems) {
  UnitParent window(L"列表编辑", 500, 300);
  // The tab control starts from its defaults, and its property 1 is the one edited.
  LiveUnit& tab = window.Add(DefaultValues(kTypeTabControl), RECT{10, 10, 300, 200});
  DialogScript script;
  script.Then(L"子夹管理", [](HWND dialog) {
    // Two additions, then a pump because the clicks are posted. The caption edit then renames the
    // newly added second page, while the first keeps its default name 子夹1.
    ClickButton(dialog, kDialogAdd);
    ClickButton(dialog, kDialogAdd);
    uitest::PumpMessages(100);  // the clicks are posted
    SetDlgItemTextW(dialog, kDialogCaption, L"第二页");
    uitest::SaveScreenshot(L"control_units_tab_pages_dialog");
    ClickButton(dialog, IDOK);
  });
  ASSERT_TRUE(tab.cls->editDialog(tab, 1, window.hwnd));
  EXPECT_EQ(script.pending(), 0u);
  std::vector<TabPage> pages;
  // After OK both the stored bytes and the live control hold the two pages.
  ASSERT_TRUE(DecodeTabPages(tab.values.values[1].bytes, &pages, nullptr));
  EXPECT_EQ(pages, (std::vector<TabPage>{{"子夹1"}, {"第二页"}}));
  EXPECT_EQ(SendMessageW(tab.hwnd, TCM_GETITEMCOUNT, 0, 0), 2);

  // The parts of a status bar carry a width; cancelling keeps the list as it was.
  LiveUnit& bar = window.Add(DefaultValues(kTypeStatusBar), RECT{0, 270, 500, 300});
  DialogScript parts;
  parts.Then(L"状态条项目", [](HWND dialog) {
    ClickButton(dialog, kDialogAdd);
    uitest::PumpMessages(100);
    SetDlgItemTextW(dialog, kDialogNumber, L"150");
    uitest::SaveScreenshot(L"control_units_status_parts_dialog");
    ClickButton(dialog, IDOK);
  });
  // The second edit adds a part and then cancels. editDialog then returns false and the stored
  // list keeps only the 150-wide part from the first edit.
  parts.Then(L"状态条项目", [](HWND dialog) {
    ClickButton(dialog, kDialogAdd);
    ClickButton(dialog, IDCANCEL);
  });
  ASSERT_TRUE(bar.cls->editDialog(bar, 0, window.hwnd));
  EXPECT_FALSE(bar.cls->editDialog(bar, 0, window.hwnd));
  EXPECT_EQ(parts.pending(), 0u);
  std::vector<StatusPart> stored;
  ASSERT_TRUE(DecodeStatusParts(bar.values.values[0].bytes, &stored, nullptr));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].width, 150);

  // A tool bar button has its tip, picture, style and states; a second button is added after
  // the chosen one.
  UnitValues toolValues = DefaultValues(kTypeToolBar);
  // Starts from one button, so the added button is placed after it at index 1, and the first keeps
  // its tip.
  toolValues.values[0] = Value::Bytes(EncodeToolButtons({{"打开", "打开文件", 0}}));
  LiveUnit& tools = window.Add(toolValues, RECT{0, 0, 500, 28});
  DialogScript buttons;
  buttons.Then(L"按钮", [](HWND dialog) {
    ClickButton(dialog, kDialogAdd);
    uitest::PumpMessages(100);
    SetDlgItemTextW(dialog, kDialogCaption, L"保存");
    uitest::SaveScreenshot(L"control_units_tool_buttons_dialog");
    ClickButton(dialog, IDOK);
  });
  ASSERT_TRUE(tools.cls->editDialog(tools, 0, window.hwnd));
  std::vector<ToolButton> made;
  ASSERT_TRUE(DecodeToolButtons(tools.values.values[0].bytes, &made, nullptr));
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].tip, "打开文件");
  EXPECT_EQ(made[1].caption, "保存");
  // The live tool bar is rebuilt to the stored two buttons.
  EXPECT_EQ(SendMessageW(tools.hwnd, TB_BUTTONCOUNT, 0, 0), 2);
}

}  // namespace
}  // namespace lumo::units
