// The live classes of the visible units beyond the basic ones (图片框 … 图形按钮): created from
// their stored values, every own property applied to and read back from the control, values
// the control refuses, the controls' notifications as the units' events, the canvas methods,
// pictures and damaged item lists.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <functional>
#include <random>
#include <string>

#include "control_unit_samples.h"
#include "language/date_time_value.h"
#include "platform/win32/code_page_text.h"
#include "records/core_library.h"
#include "units/item_lists.h"
#include "units/unit_values.h"
#include "win32/units/control_units_common.h"
#include "win32/units/unit_class.h"

namespace lumo::units {
namespace {

using namespace corelib;
using testing::RecordingEvents;
using testing::SolidBmp;
using testing::UnitParent;
using win32::LiveUnit;

// The type indexes of the units this group of classes covers. The creation test walks them all,
// and the property test later checks that each one has a case for every own property. The coverage
// check indexes an array of 64 vectors by type index, so each index here must stay below 64.
constexpr int32_t kControlTypes[] = {
    kTypePictureBox, kTypeShapeBox, kTypeCanvas, kTypeHotkeyBox, kTypeHScrollBar, kTypeVScrollBar,
    kTypeProgressBar, kTypeSlider, kTypeTabControl, kTypeAnimateBox, kTypeDatePicker, kTypeMonthCalendar,
    kTypeDriveBox, kTypeDirBox, kTypeFileBox, kTypeColourPicker, kTypeHyperlink, kTypeUpDown, kTypeToolBar,
    kTypeStatusBar, kTypeTreeView, kTypeListView, kTypeRichEdit, kTypeIpAddressBox, kTypeImageButton};

// One placement shared by every unit, so the pixel checks can use fixed points: (120, 90) and
// (200, 150) lie inside its 240 by 180 extent, and the shape box's circle is expected to touch the
// top edge at x = 120 but not at x = 20.
constexpr RECT kRect{10, 10, 250, 190};

// Dispatches every message already queued for this thread and returns as soon as the queue is
// empty. It never blocks, so paints and posted notifications run before a test reads what the
// control shows.
void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The colour of a unit's pixel on the screen once it has painted.
COLORREF PixelOf(HWND h, int x, int y) {
  // RDW_UPDATENOW paints at once and RDW_ERASE makes the background be drawn too. The pump then
  // handles anything the painting posted. GetPixel on the window's DC reads what is really on the
  // screen, so an overlapping sibling would change the result. That is why the tests hide each
  // unit once its case is done.
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  Pump();
  HDC dc = GetDC(h);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(h, dc);
  return c;
}

LONG_PTR Style(const LiveUnit& u) { return GetWindowLongPtrW(u.hwnd, GWL_STYLE); }
LONG_PTR ExStyle(const LiveUnit& u) { return GetWindowLongPtrW(u.hwnd, GWL_EXSTYLE); }
LRESULT Send(const LiveUnit& u, UINT m, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(u.hwnd, m, w, l); }
// Builds the double that a DateTime value holds for that day at midnight. Tests compare it
// directly with a unit's stored value, for example Date(2022, 3, 4) after a date is chosen.
double Date(int y, int m, int d) { return JoinDateTime(DateTimeFields{y, m, d, 0, 0, 0}); }
std::wstring WindowTextOf(HWND h) {
  wchar_t text[300] = {};
  GetWindowTextW(h, text, 300);
  return text;
}
// Reads one item of a list box, or of a combo box when `combo` is set, into a 300-character
// buffer. It converts the item to GBK bytes so it compares with the Text values the units store.
std::string ListText(const LiveUnit& u, int index, bool combo = false) {
  wchar_t text[300] = {};
  Send(u, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
  return GbkTextFromWide(text);
}

// The encoded 选择夹 page list with n pages named 页1 … 页n. For example, Pages(3) gives three pages,
// and the tests then select index 2, the last one.
std::string Pages(int n) {
  std::vector<TabPage> pages;
  for (int i = 0; i < n; ++i) pages.push_back({"页" + std::to_string(i + 1)});
  return EncodeTabPages(pages);
}
// Three tool bar entries: a plain button with a tip, a separator with no image (-1), and a check
// button that starts checked. The tests address that third button by command id 1002 and expect
// event argument 2, its index in this list.
const std::vector<ToolButton> kButtons = {{"新建", "新建文件", 0, ToolButtonStyle::kButton, false, false},
                                          {"", "", -1, ToolButtonStyle::kSeparator, false, false},
                                          {"粗体", "", 1, ToolButtonStyle::kCheck, true, false}};
// Part widths 100 and 80, then -1, which runs to the right edge. The status bar check expects
// right edges 100, 100 + 80 = 180 and -1. It also expects the right-aligned second part to come
// back with two leading tabs, the status bar's own marker for right alignment.
const std::vector<StatusPart> kParts = {{"就绪", 100, ItemAlign::kLeft}, {"第 1 行", 80, ItemAlign::kRight},
                                        {"", -1, ItemAlign::kLeft}};
// Two header columns. The list view check expects two header items and a first column 120 pixels
// wide.
const std::vector<ListColumn> kColumns = {{"名称", 120, ItemAlign::kLeft}, {"大小", 60, ItemAlign::kRight}};

TEST(ControlUnits, EveryUnitOfTheGroupIsCreatedFromDefaultAndFromChangedValues) {
  UnitParent parent(L"创建");
  for (int32_t type : kControlTypes) {
    SCOPED_TRACE(type);
    // ControlUnitClass answers only for this group's types. Each class must also report the same
    // type index it was looked up by.
    const win32::UnitClass* cls = win32::ControlUnitClass(type);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->typeIndex, type);
    for (bool design : {true, false}) {
      // Each Add makes a new child control that stays on the parent until the parent is destroyed.
      // Both design mode and run mode must give a visible child of the parent.
      LiveUnit& u = parent.Add(DefaultValues(type), kRect, design);
      ASSERT_NE(u.hwnd, nullptr);
      EXPECT_TRUE(IsWindowVisible(u.hwnd));
      EXPECT_EQ(GetParent(u.hwnd), parent.hwnd);
    }
  }
  // Values of another shape than the type's (never written by the codec) give its defaults
  // instead of reads out of bounds.
  UnitValues bare;
  // A bare value set has the type but no values at all. The class must replace it with the type's
  // defaults, as the check below compares, rather than index past the end.
  bare.typeIndex = kTypeCanvas;
  LiveUnit& canvas = parent.Add(bare, kRect);
  ASSERT_NE(canvas.hwnd, nullptr);
  EXPECT_EQ(canvas.values, DefaultValues(kTypeCanvas));

  // The basic and functional units are other groups' classes.
  for (int32_t type : {kTypeWindow, kTypeLabel, kTypeButton, kTypeListBox, kTypeTimer, kTypeDatagram, kTypeFont})
    EXPECT_EQ(win32::ControlUnitClass(type), nullptr) << type;

  // Changed values are shown from the start.
  UnitValues slider = DefaultValues(kTypeSlider);
  // Sets property 0 (the lowest position) to -50 and property 2 (the position) to -20. A position
  // below the default lowest value can only show if the range is applied before the position.
  slider.values[0] = Value::Int(-50), slider.values[2] = Value::Int(-20);
  EXPECT_EQ(SendMessageW(parent.Add(slider, kRect).hwnd, TBM_GETPOS, 0, 0), -20);
  UnitValues tab = DefaultValues(kTypeTabControl);
  // Three pages with page 2 current. The control must already have three tabs and the last one
  // selected right after creation.
  tab.values[1] = Value::Bytes(Pages(3)), tab.values[2] = Value::Int(2);
  LiveUnit& tabUnit = parent.Add(tab, kRect);
  EXPECT_EQ(Send(tabUnit, TCM_GETITEMCOUNT), 3);
  EXPECT_EQ(Send(tabUnit, TCM_GETCURSEL), 2);
  UnitValues ip = DefaultValues(kTypeIpAddressBox);
  // MAKEIPADDRESS packs the first field into the highest byte, which is the same packing
  // IPM_GETADDRESS writes, so the comparison is exact.
  ip.values[0] = Value::Text("10.0.0.1");
  LiveUnit& ipUnit = parent.Add(ip, kRect);
  DWORD address = 0;
  Send(ipUnit, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
  EXPECT_EQ(address, DWORD(MAKEIPADDRESS(10, 0, 0, 1)));
}

// ---- every own property: applied to the control, and read back where the user changes it ----
struct PropertyCase {
  int32_t type;
  int32_t property;
  Value value;
  // Null for properties with no visible effect the test can probe. For those, only the stored
  // value is checked after apply.
  std::function<bool(LiveUnit&)> shown;  // the control shows the value (null: kept only)
  // Set for properties the user can change in the control. Read must then rebuild the stored value
  // from the control's current state.
  bool readBack = false;                 // read gives the value back from the control
  // Runs before the case's value is stored. It gives the property something to act on, such as a
  // picture for the picture fit mode or pages for the current page.
  std::function<void(LiveUnit&)> setup = {};  // after creating, before applying
};

// One or more cases per own property of each type, keyed by property index in the type's value
// list. Each check reads the control through its own messages or styles, or through screen pixels.
std::vector<PropertyCase> CasesOfEachType() {
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
  // One non-default font for every font property. Most checks only ask that a font object was
  // created. The hyperlink check also expects a bold weight and an underline from it.
  FontValue big{"", 14, true, false, false, false, 0};
  auto font = [](LiveUnit& u) { return u.font != nullptr; };
  auto border = [](LiveUnit& u) { return (GetWindowLongPtrW(u.hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0; };
  // True only when every given style bit is set. noStyle below is the reverse: none of the bits
  // may be set.
  auto style = [](LONG_PTR bits) { return [bits](LiveUnit& u) { return (Style(u) & bits) == bits; }; };
  auto noStyle = [](LONG_PTR bits) { return [bits](LiveUnit& u) { return (Style(u) & bits) == 0; }; };
  auto exStyle = [](LONG_PTR bits) { return [bits](LiveUnit& u) { return (ExStyle(u) & bits) == bits; }; };
  // Compares one screen pixel after a full repaint, so it depends on the unit not being covered by
  // another.
  auto pixel = [](int x, int y, COLORREF c) { return [=](LiveUnit& u) { return PixelOf(u.hwnd, x, y) == c; }; };
  // Gives the tree something to select, because the current item property is set on a tree that is
  // empty by default. It adds 甲 at the top, 乙 under 甲, and 丙 at the top again.
  auto addTreeItems = [](LiveUnit& u) {
    TVINSERTSTRUCTW ins{};
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    wchar_t a[] = L"甲", b[] = L"乙", c[] = L"丙";
    ins.item.pszText = a;
    // 甲's handle is kept so that it can be made the parent of 乙.
    HTREEITEM first = reinterpret_cast<HTREEITEM>(Send(u, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
    ins.hParent = first;
    ins.item.pszText = b;
    Send(u, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins));
    // Switches back to the top level; otherwise 丙 would also go under 甲.
    ins.hParent = TVI_ROOT;
    ins.item.pszText = c;
    Send(u, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins));
  };
  // A 32 x 16 strip, red on the left half and blue on the right. The tool bar check expects two
  // images from it, so a strip is cut into squares as tall as the picture: 32 / 16 = 2.
  const std::string strip = testing::BmpBytes(32, 16, [](int x, int) { return x < 16 ? RGB(255, 0, 0) : RGB(0, 0, 255); });
  // Grouped by type in the order of kControlTypes. The second field is the property index.
  return {
      // 图片框
      {kTypePictureBox, 0, Value::Int(1), border},
      {kTypePictureBox, 1, Value::Int(int32_t(green)), pixel(3, 3, green)},
      {kTypePictureBox, 2, Value::Bytes(SolidBmp(8, 8, red)), pixel(2, 2, red)},
      {kTypePictureBox, 3, Value::Int(3), pixel(200, 150, red),
       false, [](LiveUnit& u) { u.values.values[2] = Value::Bytes(SolidBmp(4, 4, RGB(255, 0, 0))); u.cls->apply(u, 2, nullptr); }},
      {kTypePictureBox, 4, Value::Bool(true), nullptr},
      // 外形框
      {kTypeShapeBox, 0, Value::Int(3),  // a circle: touches the top in the middle, not in the corner
       [](LiveUnit& u) { return PixelOf(u.hwnd, 120, 0) == RGB(0, 0, 0) && PixelOf(u.hwnd, 20, 0) != RGB(0, 0, 0); }},
      {kTypeShapeBox, 1, Value::Int(2), nullptr},
      {kTypeShapeBox, 2, Value::Int(6), pixel(2, 90, RGB(0, 0, 0))},
      {kTypeShapeBox, 3, Value::Int(int32_t(red)), pixel(0, 90, red)},
      {kTypeShapeBox, 4, Value::Int(int32_t(blue)), pixel(120, 90, blue)},
      // 画板
      {kTypeCanvas, 0, Value::Int(0), [](LiveUnit& u) { return (ExStyle(u) & WS_EX_CLIENTEDGE) == 0; }},
      {kTypeCanvas, 1, Value::Int(int32_t(blue)), pixel(50, 50, blue)},
      {kTypeCanvas, 2, Value::Bytes(SolidBmp(6, 6, green)), pixel(2, 2, green)},
      {kTypeCanvas, 3, Value::Bool(false), nullptr},
      {kTypeCanvas, 4, Value::Int(1), nullptr},
      {kTypeCanvas, 5, Value::Int(2), nullptr},
      {kTypeCanvas, 6, Value::Int(int32_t(red)), nullptr},
      {kTypeCanvas, 7, Value::Font(big), font},
      // 热键框
      {kTypeHotkeyBox, 0, Value::Int('K'), [](LiveUnit& u) { return LOBYTE(Send(u, HKM_GETHOTKEY)) == 'K'; }, true},
      {kTypeHotkeyBox, 1, Value::Int(5), [](LiveUnit& u) { return HIBYTE(Send(u, HKM_GETHOTKEY)) == (HOTKEYF_CONTROL | HOTKEYF_ALT); }, true,
       [](LiveUnit& u) { u.values.values[0] = Value::Int('K'); }},
      // 横向滚动条, 纵向滚动条
      {kTypeHScrollBar, 0, Value::Int(20), [](LiveUnit& u) { int a, b; GetScrollRange(u.hwnd, SB_CTL, &a, &b); return a == 20 && GetScrollPos(u.hwnd, SB_CTL) == 20; }},
      {kTypeHScrollBar, 1, Value::Int(500), [](LiveUnit& u) { int a, b; GetScrollRange(u.hwnd, SB_CTL, &a, &b); return b == 500; }},
      {kTypeHScrollBar, 2, Value::Int(25), nullptr},
      {kTypeHScrollBar, 3, Value::Int(3), nullptr},
      {kTypeHScrollBar, 4, Value::Int(42), [](LiveUnit& u) { return GetScrollPos(u.hwnd, SB_CTL) == 42; }, true},
      {kTypeHScrollBar, 5, Value::Bool(false), nullptr},
      // 进度条
      {kTypeProgressBar, 0, Value::Int(0), [](LiveUnit& u) { return (ExStyle(u) & WS_EX_CLIENTEDGE) == 0; }},
      {kTypeProgressBar, 1, Value::Int(10), [](LiveUnit& u) { return Send(u, PBM_GETRANGE, TRUE) == 10; }},
      {kTypeProgressBar, 2, Value::Int(60), [](LiveUnit& u) { return Send(u, PBM_GETRANGE, FALSE) == 60; }},
      {kTypeProgressBar, 3, Value::Int(35), [](LiveUnit& u) { return Send(u, PBM_GETPOS) == 35; }},
      {kTypeProgressBar, 4, Value::Int(1), style(PBS_VERTICAL)},
      {kTypeProgressBar, 5, Value::Bool(true), style(PBS_SMOOTH)},
      // 滑块条
      {kTypeSlider, 0, Value::Int(5), [](LiveUnit& u) { return Send(u, TBM_GETRANGEMIN) == 5; }},
      {kTypeSlider, 1, Value::Int(40), [](LiveUnit& u) { return Send(u, TBM_GETRANGEMAX) == 40; }},
      {kTypeSlider, 2, Value::Int(33), [](LiveUnit& u) { return Send(u, TBM_GETPOS) == 33; }, true},
      {kTypeSlider, 3, Value::Int(7), [](LiveUnit& u) { return Send(u, TBM_GETPAGESIZE) == 7; }},
      {kTypeSlider, 4, Value::Int(2), style(TBS_BOTH)},
      {kTypeSlider, 5, Value::Int(25), [](LiveUnit& u) { return Send(u, TBM_GETNUMTICS) == 5; }},  // 0 25 50 75 100
      // 选择夹
      {kTypeTabControl, 0, Value::Int(1), style(TCS_BOTTOM)},
      {kTypeTabControl, 1, Value::Bytes(Pages(4)), [](LiveUnit& u) { return Send(u, TCM_GETITEMCOUNT) == 4; }},
      {kTypeTabControl, 2, Value::Int(2), [](LiveUnit& u) { return Send(u, TCM_GETCURSEL) == 2; }, true,
       [](LiveUnit& u) { u.values.values[1] = Value::Bytes(Pages(3)); u.cls->apply(u, 1, nullptr); }},
      {kTypeTabControl, 3, Value::Bool(true), style(TCS_MULTILINE)},
      {kTypeTabControl, 4, Value::Font(big), font},
      // 影像框
      {kTypeAnimateBox, 0, Value::Text(""), nullptr},
      {kTypeAnimateBox, 1, Value::Bool(true), nullptr},  // played by the unit (animate_rate_test.cpp)
      {kTypeAnimateBox, 2, Value::Bool(true), style(ACS_CENTER)},
      {kTypeAnimateBox, 3, Value::Bool(true), style(ACS_TRANSPARENT)},
      {kTypeAnimateBox, 4, Value::Double(2.5), nullptr},
      // 日期框
      {kTypeDatePicker, 0, Value::DateTime(Date(2024, 5, 17)),
       [](LiveUnit& u) { SYSTEMTIME t{}; Send(u, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)); return t.wYear == 2024 && t.wMonth == 5 && t.wDay == 17; }, true},
      {kTypeDatePicker, 1, Value::DateTime(Date(2020, 1, 2)),
       [](LiveUnit& u) { SYSTEMTIME r[2] = {}; return (Send(u, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(r)) & GDTR_MIN) && r[0].wYear == 2020 && r[0].wDay == 2; }},
      {kTypeDatePicker, 2, Value::DateTime(Date(2030, 12, 31)),
       [](LiveUnit& u) { SYSTEMTIME r[2] = {}; return (Send(u, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(r)) & GDTR_MAX) && r[1].wYear == 2030; }},
      {kTypeDatePicker, 3, Value::Int(1), style(DTS_LONGDATEFORMAT)},
      // 月历
      {kTypeMonthCalendar, 0, Value::DateTime(Date(2023, 2, 28)),
       [](LiveUnit& u) { SYSTEMTIME t{}; Send(u, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&t)); return t.wYear == 2023 && t.wMonth == 2 && t.wDay == 28; }, true},
      {kTypeMonthCalendar, 1, Value::Bool(true), style(MCS_WEEKNUMBERS)},
      {kTypeMonthCalendar, 2, Value::Int(int32_t(green)), [=](LiveUnit& u) { return COLORREF(Send(u, MCM_GETCOLOR, MCSC_MONTHBK)) == green; }},
      // 驱动器框
      {kTypeDriveBox, 0, Value::Text("c:"), [](LiveUnit& u) { return ListText(u, int(Send(u, CB_GETCURSEL)), true) == "c:"; }, true},
      {kTypeDriveBox, 1, Value::Font(big), font},
      // 目录框
      {kTypeDirBox, 0, Value::Text("C:\\windows"), [](LiveUnit& u) { return ListText(u, 0) == "C:\\" && Send(u, LB_GETCOUNT) > 2 && u.values.values[0].bytes == "C:\\windows"; }},
      {kTypeDirBox, 1, Value::Int(1), border},
      {kTypeDirBox, 2, Value::Font(big), font},
      // 文件框
      {kTypeFileBox, 0, Value::Text("C:\\windows\\system32"), [](LiveUnit& u) { return Send(u, LB_GETCOUNT) > 5; }},
      {kTypeFileBox, 1, Value::Text("*.exe;*.ini"),
       [](LiveUnit& u) {
         // Property 1 is a filter pattern with two parts. Every listed name must match one of
         // them.
         const int n = int(Send(u, LB_GETCOUNT));
         for (int i = 0; i < n; ++i) {
           const std::string t = ListText(u, i);
           // The last four characters are compared without regard to case. A name shorter than
           // four characters fails.
           if (t.size() < 4 || (_stricmp(t.c_str() + t.size() - 4, ".exe") != 0 && _stricmp(t.c_str() + t.size() - 4, ".ini") != 0)) return false;
         }
         // An empty list also fails, so the filter must have matched at least one file in the
         // setup's directory.
         return n > 0;
       }, false, [](LiveUnit& u) { u.values.values[0] = Value::Text("C:\\windows"); }},
      {kTypeFileBox, 2, Value::Bool(true), nullptr},
      // 颜色选择器
      {kTypeColourPicker, 0, Value::Int(int32_t(RGB(1, 2, 3))), [](LiveUnit& u) { return Send(u, CB_GETITEMDATA, Send(u, CB_GETCURSEL)) == RGB(1, 2, 3); }},
      {kTypeColourPicker, 1, Value::Bool(true), [](LiveUnit& u) { return Send(u, CB_GETITEMDATA, Send(u, CB_GETCOUNT) - 1) == LRESULT(0xFFFFFFFF); }},
      // 超级链接框
      {kTypeHyperlink, 0, Value::Text("主页"), [](LiveUnit& u) { return GbkTextFromWide(WindowTextOf(u.hwnd)) == "主页"; }},
      {kTypeHyperlink, 1, Value::Text("http://localhost/"), [](LiveUnit& u) { return GbkTextFromWide(WindowTextOf(u.hwnd)) == "http://localhost/"; }},
      {kTypeHyperlink, 2, Value::Int(int32_t(red)), nullptr},
      {kTypeHyperlink, 3, Value::Font(big), [](LiveUnit& u) { LOGFONTW lf{}; GetObjectW(u.font, sizeof lf, &lf); return lf.lfUnderline && lf.lfWeight == FW_BOLD; }},
      // 调节器
      {kTypeUpDown, 0, Value::Int(-5), [](LiveUnit& u) { int lo = 0, hi = 0; Send(u, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi)); return lo == -5; }},
      {kTypeUpDown, 1, Value::Int(9), [](LiveUnit& u) { int lo = 0, hi = 0; Send(u, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi)); return hi == 9; }},
      {kTypeUpDown, 2, Value::Int(8), [](LiveUnit& u) { return Send(u, UDM_GETPOS32) == 8; }, true},
      {kTypeUpDown, 3, Value::Text("编辑框1"), nullptr},
      {kTypeUpDown, 4, Value::Int(1), style(UDS_HORZ)},
      // 工具条
      {kTypeToolBar, 0, Value::Bytes(EncodeToolButtons(kButtons)),
       [](LiveUnit& u) { return Send(u, TB_BUTTONCOUNT) == 3 && (Send(u, TB_GETSTATE, 1002) & TBSTATE_CHECKED); }, true},
      {kTypeToolBar, 1, Value::Bytes(strip), [](LiveUnit& u) { return ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(Send(u, TB_GETIMAGELIST))) == 2; }},
      {kTypeToolBar, 2, Value::Int(0), noStyle(TBSTYLE_FLAT)},
      // 状态条
      {kTypeStatusBar, 0, Value::Bytes(EncodeStatusParts(kParts)),
       [](LiveUnit& u) {
         // Four slots for three parts, so a wrong part count shows up in the returned count
         // instead of overflowing the buffer.
         int edges[4] = {};
         wchar_t text[40] = {};
         Send(u, SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text));
         // SB_GETPARTS returns the number of parts. The edges it reports are cumulative right
         // edges, not widths.
         return Send(u, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)) == 3 && edges[0] == 100 && edges[1] == 180 && edges[2] == -1 &&
                GbkTextFromWide(text) == "\t\t第 1 行";
       }},
      {kTypeStatusBar, 1, Value::Bool(false), noStyle(SBARS_SIZEGRIP)},
      {kTypeStatusBar, 2, Value::Bool(true), [](LiveUnit& u) { return Send(u, SB_ISSIMPLE) != 0; }},
      {kTypeStatusBar, 3, Value::Font(big), font},
      // 树型框
      {kTypeTreeView, 0, Value::Int(1), border},
      {kTypeTreeView, 1, Value::Bytes(strip), [](LiveUnit& u) { return Send(u, TVM_GETIMAGELIST, TVSIL_NORMAL) != 0; }},
      {kTypeTreeView, 2, Value::Bool(false), noStyle(TVS_HASLINES)},
      {kTypeTreeView, 3, Value::Bool(false), noStyle(TVS_HASBUTTONS)},
      {kTypeTreeView, 4, Value::Bool(true), style(TVS_EDITLABELS)},
      {kTypeTreeView, 5, Value::Int(1), [](LiveUnit& u) { return Send(u, TVM_GETNEXTITEM, TVGN_CARET) != 0; }, true, addTreeItems},
      {kTypeTreeView, 6, Value::Font(big), font},
      // 超级列表框
      {kTypeListView, 0, Value::Int(1), [](LiveUnit& u) { return (Style(u) & LVS_TYPEMASK) == LVS_SMALLICON; }},
      {kTypeListView, 1, Value::Bytes(EncodeColumns(kColumns)),
       [](LiveUnit& u) { HWND header = reinterpret_cast<HWND>(Send(u, LVM_GETHEADER)); return Header_GetItemCount(header) == 2 && Send(u, LVM_GETCOLUMNWIDTH, 0) == 120; }},
      {kTypeListView, 2, Value::Bytes(strip), [](LiveUnit& u) { return Send(u, LVM_GETIMAGELIST, LVSIL_SMALL) != 0; }},
      {kTypeListView, 3, Value::Bool(true), [](LiveUnit& u) { return (Send(u, LVM_GETEXTENDEDLISTVIEWSTYLE) & LVS_EX_FULLROWSELECT) != 0; }},
      {kTypeListView, 4, Value::Bool(true), [](LiveUnit& u) { return (Send(u, LVM_GETEXTENDEDLISTVIEWSTYLE) & LVS_EX_GRIDLINES) != 0; }},
      {kTypeListView, 5, Value::Int(5), style(WS_BORDER)},
      {kTypeListView, 6, Value::Font(big), font},
      // 富文本框
      {kTypeRichEdit, 0, Value::Text("第一行"), [](LiveUnit& u) { return GbkTextFromWide(WindowTextOf(u.hwnd)) == "第一行"; }, true},
      {kTypeRichEdit, 1, Value::Int(3), exStyle(WS_EX_STATICEDGE)},
      {kTypeRichEdit, 2, Value::Int(int32_t(green)), nullptr},
      {kTypeRichEdit, 3, Value::Font(big), font},
      {kTypeRichEdit, 4, Value::Bool(true), style(ES_READONLY)},
      {kTypeRichEdit, 5, Value::Int(2), [](LiveUnit& u) { return (Style(u) & WS_VSCROLL) != 0; }, false,
       [](LiveUnit& u) {  // content taller than the box
         // Forty lines, far more than a 180-pixel-high box shows. Only then does the scroll bar
         // setting make the control show WS_VSCROLL.
         std::string lines;
         for (int i = 0; i < 40; ++i) lines += "行\r\n";
         u.values.values[0] = Value::Text(lines);
         // Applying the text first means the scroll bar property is applied to a box that already
         // overflows.
         u.cls->apply(u, 0, nullptr);
       }},
      // IP地址框
      {kTypeIpAddressBox, 0, Value::Text("192.168.1.20"), [](LiveUnit& u) { return Send(u, IPM_ISBLANK) == 0; }, true},
      {kTypeIpAddressBox, 0, Value::Text(""), [](LiveUnit& u) { return Send(u, IPM_ISBLANK) != 0; }, true,
       [](LiveUnit& u) { u.values.values[0] = Value::Text("1.2.3.4"); u.cls->apply(u, 0, nullptr); }},
      // 图形按钮
      {kTypeImageButton, 0, Value::Text("确定"), [](LiveUnit& u) { return GbkTextFromWide(WindowTextOf(u.hwnd)) == "确定"; }},
      {kTypeImageButton, 1, Value::Bytes(SolidBmp(20, 20, green)), pixel(120, 90, green)},
      {kTypeImageButton, 2, Value::Bytes(SolidBmp(20, 20, blue)), pixel(120, 90, blue),
       false, [](LiveUnit& u) { u.values.values[4] = Value::Int(1); u.values.values[5] = Value::Bool(true); }},
      {kTypeImageButton, 3, Value::Bytes(SolidBmp(20, 20, red)), pixel(120, 90, red),
       false, [](LiveUnit& u) { EnableWindow(u.hwnd, FALSE); }},
      {kTypeImageButton, 4, Value::Int(1), nullptr},
      {kTypeImageButton, 5, Value::Bool(true), nullptr},
  };
}

// The vertical scroll bar has the horizontal one's properties and class functions.
std::vector<PropertyCase> PropertyCases() {
  // The vertical scroll bar shares the horizontal one's property numbering. Each horizontal case
  // is copied with only the type changed.
  std::vector<PropertyCase> cases = CasesOfEachType();
  // The count is taken before the loop, so the copies appended at the end are never visited and
  // copied again.
  for (size_t n = 0, count = cases.size(); n < count; ++n)
    if (cases[n].type == kTypeHScrollBar) {
      PropertyCase vertical = cases[n];
      vertical.type = kTypeVScrollBar;
      cases.push_back(vertical);
    }
  return cases;
}

TEST(ControlUnits, EveryOwnPropertyIsAppliedAndReadBack) {
  UnitParent parent(L"属性");
  // One vector per type index. Entry p becomes true when a case has applied property p of that
  // type.
  std::vector<bool> covered[64];
  for (const PropertyCase& c : PropertyCases()) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " property " << c.property);
    // A fresh unit with default values for each case, so no earlier case's value affects this one.
    LiveUnit& u = parent.Add(DefaultValues(c.type), kRect);
    ASSERT_NE(u.hwnd, nullptr);
    if (c.setup) c.setup(u);
    // Apply takes the property's new value from the unit's stored values, so the value is stored
    // first.
    u.values.values[c.property] = c.value;
    std::string error;
    ASSERT_TRUE(u.cls->apply(u, c.property, &error)) << error;
    if (c.shown) {
      EXPECT_TRUE(c.shown(u));
    }
    // Apply must keep the stored value exactly as given. A class that rewrote it, for example by
    // clamping or normalising, would fail here.
    EXPECT_EQ(u.values.values[c.property], c.value);
    if (c.readBack) {
      ASSERT_NE(u.cls->read, nullptr);
      // Something else in the field of the value's kind, which read must replace.
      Value& v = u.values.values[c.property];
      // Replaces the stored value with a different one of the same kind ("?", 1.5 or 12345). The
      // check after read then passes only if read took the value from the control.
      if (v.kind == ValueKind::kText || v.kind == ValueKind::kBytes) v.bytes = "?";
      else if (v.kind == ValueKind::kDouble || v.kind == ValueKind::kDateTime) v.d = 1.5;
      else v.i = 12345;
      u.cls->read(u, c.property);
      EXPECT_EQ(u.values.values[c.property], c.value);
    }
    // Sized to the type's own property count on each visit. The check after the loop can then
    // compare sizes to catch a type with no cases at all.
    auto& seen = covered[c.type];
    seen.resize(size_t(OwnPropertyCount(c.type)));
    seen[size_t(c.property)] = true;
    // One unit at a time on the window, so painting shows only this one.
    ShowWindow(u.hwnd, SW_HIDE);
  }
  // Every property of every type of the group must have been covered by at least one case.
  for (int32_t type : kControlTypes) {
    ASSERT_EQ(covered[type].size(), size_t(OwnPropertyCount(type))) << type;
    for (size_t p = 0; p < covered[type].size(); ++p) EXPECT_TRUE(covered[type][p]) << type << " " << p;
  }
}

TEST(ControlUnits, ValuesTheControlCannotShowAreRefusedWithAMessage) {
  UnitParent parent(L"拒绝");
  std::string damaged = EncodeToolButtons(kButtons);
  // Dropping the last three bytes leaves the encoded tool bar list too short to decode.
  damaged.resize(damaged.size() - 3);
  struct Case {
    int32_t type;
    int32_t property;
    Value value;
  } cases[] = {
      {kTypePictureBox, 0, Value::Int(6)},  // six borders: 0 to 5
      {kTypeShapeBox, 0, Value::Int(-1)},
      {kTypeShapeBox, 2, Value::Int(-3)},
      {kTypeHotkeyBox, 0, Value::Int(300)},
      {kTypeHotkeyBox, 1, Value::Int(8)},
      {kTypeSlider, 5, Value::Int(0)},
      {kTypeSlider, 4, Value::Int(3)},
      {kTypeTabControl, 2, Value::Int(5)},
      {kTypeAnimateBox, 0, Value::Text("C:\\没有这个文件.avi")},
      {kTypeAnimateBox, 4, Value::Double(0)},
      {kTypeDatePicker, 1, Value::DateTime(Date(2040, 1, 1))},  // after the latest date set below
      {kTypeDriveBox, 0, Value::Text("不是驱动器")},
      {kTypeDirBox, 0, Value::Text("C:\\没有这个目录")},
      {kTypeFileBox, 0, Value::Text("C:\\没有这个目录")},
      {kTypeColourPicker, 0, Value::Int(kColourDefault)},
      {kTypeTreeView, 5, Value::Int(0)},  // an empty tree
      {kTypeToolBar, 0, Value::Bytes(damaged)},
      {kTypeStatusBar, 0, Value::Bytes("garbage")},
      {kTypeListView, 1, Value::Bytes(EncodeTabPages({{"a"}}))},
      {kTypeIpAddressBox, 0, Value::Text("256.1.1.1")},
      {kTypeIpAddressBox, 0, Value::Text("1.2.3")},
      {kTypeUpDown, 0, Value::Text("wrong kind")},
  };
  // Units are added in the order of the cases, so units[16] after the loop is the tool bar that
  // was given the damaged list.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " property " << c.property);
    UnitValues values = DefaultValues(c.type);
    // Property 2 is the latest date, so a property 1 earliest date of 2040 lies after it and must
    // be refused.
    if (c.type == kTypeDatePicker) values.values[2] = Value::DateTime(Date(2030, 1, 1));
    LiveUnit& u = parent.Add(values, kRect);
    u.values.values[c.property] = c.value;
    std::string error;
    // Each refusal must come with a message. A false result with an empty error fails.
    EXPECT_FALSE(u.cls->apply(u, c.property, &error));
    EXPECT_FALSE(error.empty());
  }
  // A damaged list shows no items.
  EXPECT_EQ(SendMessageW(parent.units[16]->hwnd, TB_BUTTONCOUNT, 0, 0), 0);
}

// ---- notifications as events --------------------------------------------------------------
struct EventCase {
  const char* name;
  int32_t type;
  // Changes the defaults before the unit is created, so the case starts from a control in a known
  // state.
  std::function<void(UnitValues&)> values;
  // Its result is the parent's answer to the notification. It is handed to `after`, which lets the
  // up-down case see the step the unit wrote back.
  std::function<LRESULT(LiveUnit&, HWND parent)> act;  // makes the control notify its parent
  // Index of the event among the unit type's own events, checked against the last event fired.
  int32_t event;
  std::vector<int32_t> args;
  std::function<bool(LiveUnit&, LRESULT)> after = {};
};

// Sends a notification of the unit's control; `data` starts with its NMHDR.
LRESULT Notify(LiveUnit& u, HWND parent, UINT code, void* data) {
  // Fills the header as the control itself would: its window, its id and the code. `data` must be
  // a notification struct whose first member is an NMHDR.
  auto* hdr = static_cast<NMHDR*>(data);
  hdr->hwndFrom = u.hwnd;
  hdr->idFrom = UINT_PTR(GetDlgCtrlID(u.hwnd));
  hdr->code = code;
  // The parent's return value is what the unit's notify handler left in its result. For some
  // codes, such as TVN_ITEMEXPANDING, that value decides what the control does.
  return SendMessageW(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}
LRESULT Command(LiveUnit& u, HWND parent, WORD code, WORD id = 0) {
  // The control id goes in the low word and the code in the high word. A nonzero `id` stands in
  // for a tool bar button's command id, which differs from the tool bar's own id.
  return SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id ? id : GetDlgCtrlID(u.hwnd), code), reinterpret_cast<LPARAM>(u.hwnd));
}

std::vector<EventCase> EventCases() {
  // With the default values, a page down from position 0 is expected to land on 10. The vertical
  // case sets property 3 to 4 and expects a line down to move by 4.
  return {
      {"scroll bar: a page down", kTypeHScrollBar, nullptr,
       [](LiveUnit& u, HWND p) { return SendMessageW(p, WM_HSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(u.hwnd)); }, 0, {},
       [](LiveUnit& u, LRESULT) { return u.values.values[4].i == 10 && GetScrollPos(u.hwnd, SB_CTL) == 10; }},
      {"vertical scroll bar: a line down", kTypeVScrollBar, [](UnitValues& v) { v.values[3] = Value::Int(4); },
       [](LiveUnit& u, HWND p) { return SendMessageW(p, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(u.hwnd)); }, 0, {},
       [](LiveUnit& u, LRESULT) { return u.values.values[4].i == 4; }},
      {"slider moved", kTypeSlider, nullptr,
       [](LiveUnit& u, HWND p) { Send(u, TBM_SETPOS, TRUE, 60); return SendMessageW(p, WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(u.hwnd)); }, 0, {},
       [](LiveUnit& u, LRESULT) { return u.values.values[2].i == 60; }},
      {"up-down: the handler's step", kTypeUpDown, [](UnitValues& v) { v.values[2] = Value::Int(50); },
       [](LiveUnit& u, HWND p) {
         // The step the control proposes is 1, and it is also the event argument. The handler's
         // answer of 7 must be written back into iDelta for the control to use.
         NMUPDOWN n{};
         n.iPos = 50, n.iDelta = 1;
         Notify(u, p, UDN_DELTAPOS, &n);
         // iDelta is read after SendMessageW returns, so this is the value the unit left in the
         // structure.
         return LRESULT(n.iDelta);
       }, 0, {1}, [](LiveUnit&, LRESULT delta) { return delta == 7; }},
      {"hot key typed", kTypeHotkeyBox, nullptr,
       [](LiveUnit& u, HWND p) { Send(u, HKM_SETHOTKEY, MAKEWORD('Q', HOTKEYF_SHIFT)); return Command(u, p, EN_CHANGE); }, 0, {},
       [](LiveUnit& u, LRESULT) { return u.values.values[0].i == 'Q' && u.values.values[1].i == 2; }},
      {"tool bar button", kTypeToolBar, [](UnitValues& v) { v.values[0] = Value::Bytes(EncodeToolButtons(kButtons)); },
       [](LiveUnit& u, HWND p) { return Command(u, p, BN_CLICKED, 1002); }, 0, {2}},
      {"status bar part", kTypeStatusBar, [](UnitValues& v) { v.values[0] = Value::Bytes(EncodeStatusParts(kParts)); },
       [](LiveUnit& u, HWND p) {
         // dwItemSpec 1 is the second part ("第 1 行"), which is the event argument.
         NMMOUSE n{};
         n.dwItemSpec = 1;
         return Notify(u, p, NM_CLICK, &n);
       }, 0, {1}},
      {"tab page chosen", kTypeTabControl, [](UnitValues& v) { v.values[1] = Value::Bytes(Pages(3)); },
       [](LiveUnit& u, HWND p) {
         // The page is selected before the notification, so the unit can read the new current page
         // (2) from the control.
         Send(u, TCM_SETCURSEL, 2);
         NMHDR n{};
         return Notify(u, p, TCN_SELCHANGE, &n);
       }, 0, {}, [](LiveUnit& u, LRESULT) { return u.values.values[2].i == 2; }},
      {"list view column", kTypeListView, [](UnitValues& v) { v.values[1] = Value::Bytes(EncodeColumns(kColumns)); },
       [](LiveUnit& u, HWND p) {
         // iItem -1 with iSubItem 1 is a click on the second column header. It is expected as
         // event 1 with argument 1.
         NMLISTVIEW n{};
         n.iItem = -1, n.iSubItem = 1;
         return Notify(u, p, LVN_COLUMNCLICK, &n);
       }, 1, {1}},
      {"list view row selected", kTypeListView, nullptr,
       [](LiveUnit& u, HWND) {
         // No notification is sent by hand here. The list view itself tells the parent when the
         // new row's state changes.
         LVITEMW item{};
         item.mask = LVIF_TEXT;
         wchar_t text[] = L"行";
         item.pszText = text;
         Send(u, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
         // Setting the selected bit through LVM_SETITEMSTATE makes the control send its
         // item-changed notification to the parent.
         item.stateMask = item.state = LVIS_SELECTED;
         return Send(u, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));  // the control notifies
       }, 0, {}},
      {"date chosen", kTypeDatePicker, nullptr,
       [](LiveUnit& u, HWND p) {
         // The SYSTEMTIME fields are year, month, day of week and day, so this is 4 March 2022.
         // The after check expects that date in property 0.
         SYSTEMTIME t{2022, 3, 0, 4, 0, 0, 0, 0};
         Send(u, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t));
         NMDATETIMECHANGE n{};
         n.st = t;
         return Notify(u, p, DTN_DATETIMECHANGE, &n);
       }, 0, {}, [](LiveUnit& u, LRESULT) { return u.values.values[0].d == Date(2022, 3, 4); }},
      {"calendar day chosen", kTypeMonthCalendar, nullptr,
       [](LiveUnit& u, HWND p) {
         // 9 July 2021, set in the calendar before the selection-change notification, so the unit
         // can read it back.
         SYSTEMTIME t{2021, 7, 0, 9, 0, 0, 0, 0};
         Send(u, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&t));
         NMSELCHANGE n{};
         n.stSelStart = n.stSelEnd = t;
         return Notify(u, p, MCN_SELCHANGE, &n);
       }, 0, {}, [](LiveUnit& u, LRESULT) { return u.values.values[0].d == Date(2021, 7, 9); }},
      {"drive chosen", kTypeDriveBox, nullptr,
       [](LiveUnit& u, HWND p) { Send(u, CB_SETCURSEL, Send(u, CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(L"z:"))); return Command(u, p, CBN_SELCHANGE); }, 0, {},
       [](LiveUnit& u, LRESULT) { return u.values.values[0].bytes == "z:"; }},
      {"directory entered", kTypeDirBox, [](UnitValues& v) { v.values[0] = Value::Text("C:\\windows"); },
       [](LiveUnit& u, HWND p) { Send(u, LB_SETCURSEL, 0); return Command(u, p, LBN_DBLCLK); }, 0, {},
       [](LiveUnit& u, LRESULT) { return u.values.values[0].bytes == "C:\\" && Send(u, LB_GETCURSEL) == 0; }},
      {"file chosen", kTypeFileBox, [](UnitValues& v) { v.values[0] = Value::Text("C:\\windows"); },
       [](LiveUnit& u, HWND p) { Send(u, LB_SETCURSEL, 0); return Command(u, p, LBN_SELCHANGE); }, 0, {}},
      {"colour chosen", kTypeColourPicker, nullptr,
       [](LiveUnit& u, HWND p) { Send(u, CB_SETCURSEL, 9); return Command(u, p, CBN_SELCHANGE); }, 0, {},
       [](LiveUnit& u, LRESULT) { return u.values.values[0].i == int32_t(RGB(255, 0, 0)); }},
      {"link clicked", kTypeHyperlink, [](UnitValues& v) { v.values[0] = Value::Text("链接"); },
       [](LiveUnit& u, HWND p) { return Command(u, p, STN_CLICKED); }, 0, {}},
      {"rich text typed", kTypeRichEdit, nullptr,
       [](LiveUnit& u, HWND) { return Send(u, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"abc")); }, 0, {}},
      {"address changed", kTypeIpAddressBox, nullptr,
       [](LiveUnit& u, HWND p) {
         Send(u, IPM_SETADDRESS, 0, MAKEIPADDRESS(127, 0, 0, 1));
         NMIPADDRESS n{};
         return Notify(u, p, IPN_FIELDCHANGED, &n);
       }, 0, {}, [](LiveUnit& u, LRESULT) { return u.values.values[0].bytes == "127.0.0.1"; }},
      {"check-style picture button", kTypeImageButton, [](UnitValues& v) { v.values[4] = Value::Int(1); },
       [](LiveUnit& u, HWND p) { return Command(u, p, BN_CLICKED); }, 0, {},
       [](LiveUnit& u, LRESULT) { return u.values.values[5].i == 1; }},
      {"video started", kTypeAnimateBox, nullptr, [](LiveUnit& u, HWND p) { return Command(u, p, ACN_START); }, 0, {}},
      {"video ended", kTypeAnimateBox, nullptr, [](LiveUnit& u, HWND p) { return Command(u, p, ACN_STOP); }, 1, {}},
      {"canvas needs drawing", kTypeCanvas, [](UnitValues& v) { v.values[3] = Value::Bool(false); },
       [](LiveUnit& u, HWND) { InvalidateRect(u.hwnd, nullptr, FALSE); UpdateWindow(u.hwnd); return LRESULT(0); }, 0, {}},
  };
}

TEST(ControlUnits, NotificationsFireTheUnitTypesOwnEvents) {
  UnitParent parent(L"事件");
  // A second parent for the design-mode copies of each unit, so their notifications go through a
  // window of their own.
  UnitParent designer(L"设计");
  for (const EventCase& c : EventCases()) {
    SCOPED_TRACE(c.name);
    RecordingEvents events;
    // Every event is answered with 7. The up-down case reads this back as the step the handler
    // chose.
    events.answer = 7;
    UnitValues values = DefaultValues(c.type);
    if (c.values) c.values(values);
    LiveUnit& u = parent.Add(values, kRect, false, &events);
    ASSERT_NE(u.hwnd, nullptr);
    // Notifications raised while the control was being created are handled and then forgotten.
    // Only what the case's action fires is checked.
    Pump();
    events.fired.clear();
    const LRESULT answer = c.act(u, parent.hwnd);
    // Only the last event fired is compared, so an action that fires more than one event passes if
    // its last one matches.
    ASSERT_FALSE(events.fired.empty());
    EXPECT_EQ(events.fired.back().unitId, u.unitId);
    EXPECT_EQ(events.fired.back().event, c.event);
    EXPECT_EQ(events.fired.back().args, c.args);
    if (c.after) {
      EXPECT_TRUE(c.after(u, answer));
    }

    // In design mode the same unit fires nothing.
    LiveUnit& d = designer.Add(values, kRect, true, &events);
    Pump();
    events.fired.clear();
    c.act(d, designer.hwnd);
    EXPECT_TRUE(events.fired.empty());
    u.events = nullptr;  // the recorder ends with this case
    // Both units stay on their parents. Hiding them keeps them out of the way of the next case's
    // units.
    ShowWindow(u.hwnd, SW_HIDE);
    ShowWindow(d.hwnd, SW_HIDE);
  }
}

TEST(ControlUnits, ATreeItemExpandsOnlyWhenTheHandlerAllows) {
  UnitParent parent(L"树");
  RecordingEvents events;
  LiveUnit& u = parent.Add(DefaultValues(kTypeTreeView), kRect, false, &events);
  TVINSERTSTRUCTW ins{};
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT;
  wchar_t a[] = L"根", b[] = L"叶";
  ins.item.pszText = a;
  HTREEITEM root = reinterpret_cast<HTREEITEM>(Send(u, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
  ins.hParent = root;
  ins.item.pszText = b;
  HTREEITEM leaf = reinterpret_cast<HTREEITEM>(Send(u, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
  // Answer 0 first, then 1. The notification's result must follow the handler's answer each time.
  for (int32_t answer : {0, 1}) {
    events.answer = answer;
    events.fired.clear();
    NMTREEVIEWW n{};
    n.action = TVE_EXPAND;
    n.itemNew.hItem = root;
    // Returning TRUE from TVN_ITEMEXPANDING stops the expansion. An answer of 0 must therefore
    // give TRUE, and an answer of 1 must give FALSE.
    EXPECT_EQ(Notify(u, parent.hwnd, TVN_ITEMEXPANDINGW, &n), answer ? FALSE : TRUE);
    ASSERT_EQ(events.fired.size(), 1u);
    EXPECT_EQ(events.fired[0].event, 1);
    // The same event and arguments are expected in both rounds. The handler's answer changes only
    // the result.
    EXPECT_EQ(events.fired[0].args, (std::vector<int32_t>{0, 1}));
  }
  // Selecting the leaf (the control notifies) is 选择被改变, and 现行选中项 counts it as item 1.
  events.fired.clear();
  // The root is expanded first so that its leaf is shown and can be selected. The control then
  // sends the selection notification itself.
  Send(u, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
  Send(u, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(leaf));
  ASSERT_FALSE(events.fired.empty());
  EXPECT_EQ(events.fired.back().event, 0);
  EXPECT_EQ(u.values.values[5].i, 1);
}

TEST(ControlUnits, TheCanvasClearsDrawsLinesAndWrites) {
  UnitParent parent(L"画板");
  UnitValues values = DefaultValues(kTypeCanvas);
  values.values[0] = Value::Int(0);                             // no border
  values.values[1] = Value::Int(int32_t(RGB(255, 255, 255)));  // white
  values.values[6] = Value::Int(int32_t(RGB(255, 0, 0)));      // red lines and text
  LiveUnit& u = parent.Add(values, kRect);
  std::string error;
  Value none;
  // A horizontal line at y = 20 from x = 0 to x = 200. The pixel at (100, 20) must then be red.
  ASSERT_TRUE(u.cls->method(u, kMcCanvasLine, {Value::Int(0), Value::Int(20), Value::Int(200), Value::Int(20)}, &none, &error));
  EXPECT_EQ(PixelOf(u.hwnd, 100, 20), RGB(255, 0, 0));
  ASSERT_TRUE(u.cls->method(u, kMcCanvasPrint, {Value::Text("MMMM"), Value::Int(88)}, &none, &error));
  // Called only for its repaint and pump. The text pixels are then counted directly from the
  // screen.
  PixelOf(u.hwnd, 0, 0);
  HDC dc = GetDC(u.hwnd);
  // Counts red pixels in the 60 x 14 area at the top left. More than 20 means the text was drawn
  // there.
  int inked = 0;
  for (int x = 0; x < 60; ++x)
    for (int y = 0; y < 14; ++y) inked += GetPixel(dc, x, y) == RGB(255, 0, 0);
  ReleaseDC(u.hwnd, dc);
  EXPECT_GT(inked, 20);
  // Clearing a part leaves the rest; clearing all leaves nothing.
  ASSERT_TRUE(u.cls->method(u, kMcCanvasClear, {Value::Int(0), Value::Int(0), Value::Int(100), Value::Int(100)}, &none, &error));
  // The part clear covers (0, 0) to (100, 100). The line at y = 20 turns white at x = 50 but stays
  // red at x = 150.
  EXPECT_EQ(PixelOf(u.hwnd, 50, 20), RGB(255, 255, 255));
  EXPECT_EQ(PixelOf(u.hwnd, 150, 20), RGB(255, 0, 0));
  // With no arguments, the clear covers the whole canvas, so the rest of the line goes too.
  ASSERT_TRUE(u.cls->method(u, kMcCanvasClear, {}, &none, &error));
  EXPECT_EQ(PixelOf(u.hwnd, 150, 20), RGB(255, 255, 255));
  // A line without its end point, and a method of another type, are refused.
  EXPECT_FALSE(u.cls->method(u, kMcCanvasLine, {Value::Int(1)}, &none, &error));
  EXPECT_FALSE(error.empty());
  error.clear();
  // Adding an item is a method of the list types, not of the canvas. It must be refused with a
  // message.
  EXPECT_FALSE(u.cls->method(u, kMcAddItem, {Value::Text("x")}, &none, &error));
  EXPECT_FALSE(error.empty());

  // 加入文本 of the rich text box appends.
  UnitValues rich = DefaultValues(kTypeRichEdit);
  rich.values[0] = Value::Text("甲");
  LiveUnit& r = parent.Add(rich, kRect);
  // Adding text appends to the current text: 甲 then 乙 gives 甲乙.
  ASSERT_TRUE(r.cls->method(r, kMcAddText, {Value::Text("乙")}, &none, &error));
  EXPECT_EQ(r.values.values[0].bytes, "甲乙");
}

TEST(ControlUnits, PicturesAreDecodedWhereTheSystemCanAndDamagedOnesShowNothing) {
  win32::Picture picture;
  // A 5 x 3 BMP must report exactly those pixel sizes after loading.
  EXPECT_TRUE(picture.Load(SolidBmp(5, 3, RGB(1, 2, 3))));
  EXPECT_EQ(picture.width, 5);
  EXPECT_EQ(picture.height, 3);
  EXPECT_TRUE(picture.Load(testing::TinyGif()));
  EXPECT_EQ(picture.width, 1);
  // The junk inputs are empty, a BMP signature alone, a GIF signature alone, and 300 copies of one
  // byte. Each must fail.
  for (const std::string& junk : {std::string(), std::string("BM"), std::string("GIF89a"), std::string(300, '\x5A')}) {
    EXPECT_FALSE(picture.Load(junk));
    // A failed load also leaves the picture empty, even after the earlier successful loads.
    EXPECT_FALSE(picture);
  }
  // Truncated and bit-flipped pictures never crash, in the decoder or on the screen.
  UnitParent parent(L"图片");
  LiveUnit& box = parent.Add(DefaultValues(kTypePictureBox), kRect);
  const std::string seeds[] = {SolidBmp(7, 5, RGB(9, 9, 9)), testing::TinyGif(),
                               testing::BmpBytes(3, 3, [](int x, int y) { return RGB(x * 80, y * 80, 0); })};
  // A fixed seed, so the same damaged inputs come back on every run and a failure can be repeated.
  std::mt19937 random(1213);
  for (int round = 0; round < 600; ++round) {
    // The three seeds take turns, 200 rounds each.
    std::string bytes = seeds[round % 3];
    // Flips zero to three random bits, each in a random byte.
    for (int f = int(random() % 4); f > 0; --f) bytes[random() % bytes.size()] ^= char(1u << (random() % 8));
    // Half the time the bytes are cut to a random length from 0 up to their full size.
    if (random() % 2) bytes.resize(random() % (bytes.size() + 1));
    // The result is not checked. The decoder only has to return for any input.
    picture.Load(bytes);
    box.values.values[2] = Value::Bytes(bytes);
    // The picture box accepts even a damaged picture. A picture that cannot be decoded shows
    // nothing.
    EXPECT_TRUE(box.cls->apply(box, 2, nullptr));
    // Every 50th round also paints the box, so the damaged picture is drawn as well as decoded.
    if (round % 50 == 0) PixelOf(box.hwnd, 1, 1);
  }
}

TEST(ControlUnits, DamagedItemListsNeverCrashTheirUnits) {
  UnitParent parent(L"列表");
  struct Seed {
    int32_t type;
    int32_t property;
    std::string data;
  } seeds[] = {
      {kTypeTabControl, 1, Pages(3)},
      {kTypeToolBar, 0, EncodeToolButtons(kButtons)},
      {kTypeStatusBar, 0, EncodeStatusParts(kParts)},
      {kTypeListView, 1, EncodeColumns(kColumns)},
  };
  // A fixed seed, as for the pictures, so any damaged list that breaks a unit can be made again.
  std::mt19937 random(2026);
  for (Seed& s : seeds) {
    LiveUnit& u = parent.Add(DefaultValues(s.type), kRect);
    for (int round = 0; round < 150; ++round) {
      std::string bytes = s.data;
      // Each round damages a fresh copy of the seed, with the same bit flips and cutting as for
      // pictures. The seeds are never empty, so the random index always has bytes to pick from.
      for (int f = int(random() % 4); f > 0; --f) bytes[random() % bytes.size()] ^= char(1u << (random() % 8));
      if (random() % 2) bytes.resize(random() % (bytes.size() + 1));
      u.values.values[s.property] = Value::Bytes(bytes);
      std::string error;
      // Apply may refuse a damaged list. When it does, it must say why.
      if (!u.cls->apply(u, s.property, &error)) {
        EXPECT_FALSE(error.empty());
      }
      // Read runs after each apply, accepted or refused, so rebuilding the value from the control
      // is also tested on whatever the damaged list left in it.
      if (u.cls->read) u.cls->read(u, s.property);
    }
    // Lets each control paint whatever the last damaged list left in it.
    Pump();
  }
}

}  // namespace
}  // namespace lumo::units
