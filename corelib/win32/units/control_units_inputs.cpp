// Units the user picks or types a value in: 日期框, 月历, 颜色选择器, 超级链接框, 富文本框,
// IP地址框.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>
#include <shellapi.h>

#include <cstdio>
#include <iterator>

#include "platform/win32/code_page_text.h"
#include "records/core_library.h"
#include "win32/units/control_units_common.h"
#include "win32/units/unit_support.h"

namespace lumo::units::win32 {

namespace {

using namespace corelib;

// A date-time property: 0 (the empty date-time) stands for today.
bool DateOf(const Value& value, SYSTEMTIME* out) {
  // A stored 0 means today's date with the time set to midnight. Any other value must convert, or
  // the date is refused.
  if (value.d == 0) {
    GetLocalTime(out);
    out->wHour = out->wMinute = out->wSecond = out->wMilliseconds = 0;
    return true;
  }
  return SystemTimeOf(value.d, out);
}

bool RefuseDate(std::string* error) {
  if (error) *error = "日期不在允许的范围内。";
  return false;
}

// ---- 日期框: 今天, 最小日期, 最大日期, 显示方式 (短日期格式, 长日期格式, 时间格式) -------------------
enum DateProperty { kDateToday, kDateMin, kDateMax, kDateFormat };

// Each date-picker property goes through ApplyDatePicker via ApplyAllProperties once the control
// exists.
HWND CreateDatePicker(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  if (!CreateUnitControl(unit, DATETIMEPICK_CLASSW, WS_VISIBLE | WS_TABSTOP, 0, parent, id, rect)) return nullptr;
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ApplyDatePicker(LiveUnit& unit, int32_t property, std::string* error) {
  if (!CheckPropertyValue(unit, property, error)) return false;
  HWND h = unit.hwnd;
  switch (property) {
    // The date is refused when it does not convert, or when the control rejects it, for example
    // because it lies outside the set range.
    case kDateToday: {
      SYSTEMTIME t;
      if (!DateOf(unit.values.values[property], &t) || !SendMessageW(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t)))
        return RefuseDate(error);
      return true;
    }
    // DTM_SETRANGE replaces both limits at once, so a change to either one sends both. With min
    // 45000 and max 0, only GDTR_MIN is set and the upper side stays open. A change is refused
    // when its own nonzero value does not convert, or when both limits are set and min is above
    // max.
    case kDateMin:
    case kDateMax: {
      // 0 sets no limit on its side.
      SYSTEMTIME range[2] = {};
      DWORD flags = 0;
      const double lo = unit.values.values[kDateMin].d, hi = unit.values.values[kDateMax].d;
      if (lo != 0 && SystemTimeOf(lo, &range[0])) flags |= GDTR_MIN;
      if (hi != 0 && SystemTimeOf(hi, &range[1])) flags |= GDTR_MAX;
      if ((unit.values.values[property].d != 0 && !(flags & (property == kDateMin ? GDTR_MIN : GDTR_MAX))) ||
          (lo != 0 && hi != 0 && lo > hi))
        return RefuseDate(error);
      SendMessageW(h, DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(range));
      return true;
    }
    case kDateFormat: {
      // The three format styles exclude each other, so all are cleared before one is set. The
      // index depends on CheckPropertyValue keeping the choice within the three-entry pick list.
      static constexpr DWORD kFormats[] = {DTS_SHORTDATEFORMAT, DTS_LONGDATEFORMAT, DTS_TIMEFORMAT};
      SetStyleBits(h, DTS_SHORTDATEFORMAT | DTS_LONGDATEFORMAT | DTS_TIMEFORMAT, false);
      SetStyleBits(h, kFormats[IntOf(unit, property)], true);
      return true;
    }
    default: return true;
  }
}

// Only 今天 is read back. A control that reports no valid date leaves the stored value as it was.
void ReadDatePicker(LiveUnit& unit, int32_t property) {
  if (property != kDateToday) return;
  SYSTEMTIME t{};
  if (SendMessageW(unit.hwnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)) == GDT_VALID)
    unit.values.values[kDateToday].d = DateTimeOf(t);
}

// Fires 日期被改变 on every DTN_DATETIMECHANGE, without comparing old and new values.
bool NotifyDatePicker(LiveUnit& unit, UINT message, WPARAM, LPARAM lp, LRESULT* result) {
  if (message != WM_NOTIFY || reinterpret_cast<NMHDR*>(lp)->code != DTN_DATETIMECHANGE) return false;
  ReadDatePicker(unit, kDateToday);
  FireUnitEvent(unit, 0);  // 日期被改变
  *result = 0;
  return true;
}

// ---- 月历: 今天, 显示周数, 背景颜色 ------------------------------------------------------------
enum CalendarProperty { kCalToday, kCalWeeks, kCalBack };

HWND CreateCalendar(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  if (!CreateUnitControl(unit, MONTHCAL_CLASSW, WS_VISIBLE | WS_TABSTOP, 0, parent, id, rect)) return nullptr;
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ApplyCalendar(LiveUnit& unit, int32_t property, std::string* error) {
  if (!CheckPropertyValue(unit, property, error)) return false;
  switch (property) {
    // MCM_SETCURSEL fails for a date the calendar cannot select, which is refused as out of range.
    case kCalToday: {
      SYSTEMTIME t;
      if (!DateOf(unit.values.values[property], &t) || !SendMessageW(unit.hwnd, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&t)))
        return RefuseDate(error);
      return true;
    }
    case kCalWeeks: SetStyleBits(unit.hwnd, MCS_WEEKNUMBERS, BoolOf(unit, property)); return true;
    case kCalBack:
      // The window colour is passed to ColourOf as the fallback.
      SendMessageW(unit.hwnd, MCM_SETCOLOR, MCSC_MONTHBK, ColourOf(IntOf(unit, property), GetSysColor(COLOR_WINDOW)));
      return true;
    default: return true;
  }
}

void ReadCalendar(LiveUnit& unit, int32_t property) {
  if (property != kCalToday) return;
  SYSTEMTIME t{};
  if (SendMessageW(unit.hwnd, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&t))) {
    // Clears the time so the stored value is a whole day, as DateOf produces for today.
    t.wHour = t.wMinute = t.wSecond = t.wMilliseconds = 0;
    unit.values.values[kCalToday].d = DateTimeOf(t);
  }
}

// Compares the day before and after, so a notification that leaves the selected day unchanged
// fires nothing.
bool NotifyCalendar(LiveUnit& unit, UINT message, WPARAM, LPARAM lp, LRESULT* result) {
  if (message != WM_NOTIFY || reinterpret_cast<NMHDR*>(lp)->code != MCN_SELCHANGE) return false;
  const double old = unit.values.values[kCalToday].d;
  ReadCalendar(unit, kCalToday);
  if (unit.values.values[kCalToday].d != old) FireUnitEvent(unit, 0);  // 日期被改变
  *result = 0;
  return true;
}

// ---- 颜色选择器: 颜色, 显示其它颜色项 -------------------------------------------------------------
// A drop-down list of colour swatches: the sixteen basic colours, the unit's colour when it is
// another one, and (with 显示其它颜色项) a last line that opens the colour dialog.
enum ColourProperty { kColour, kColourMore };
// Item data marking the "more colours" line. A stored colour is masked to 24 bits, so it can never
// equal this value.
constexpr LPARAM kMoreColoursItem = LPARAM(0xFFFFFFFF);

struct NamedColour {
  COLORREF colour;
  const char* name;
};
// Table order is the order of the first sixteen lines, and DrawColourItem looks names up in it.
constexpr NamedColour kBasicColours[] = {
    {RGB(0, 0, 0), "黑色"},       {RGB(128, 0, 0), "深红"},   {RGB(0, 128, 0), "深绿"},
    {RGB(128, 128, 0), "深黄"},   {RGB(0, 0, 128), "深蓝"},   {RGB(128, 0, 128), "深紫"},
    {RGB(0, 128, 128), "深青"},   {RGB(128, 128, 128), "灰色"}, {RGB(192, 192, 192), "浅灰"},
    {RGB(255, 0, 0), "红色"},     {RGB(0, 255, 0), "绿色"},   {RGB(255, 255, 0), "黄色"},
    {RGB(0, 0, 255), "蓝色"},     {RGB(255, 0, 255), "紫色"}, {RGB(0, 255, 255), "青色"},
    {RGB(255, 255, 255), "白色"},
};

HWND CreateColourPicker(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  RECT tall = rect;
  // A combo box's window height includes its dropped list, so the unit's own height is replaced
  // with 260 pixels.
  tall.bottom = rect.top + 260;  // the height of the dropped list
  if (!CreateUnitControl(unit, L"COMBOBOX", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                         0, parent, id, tall))
    return nullptr;
  // Index -1 sets the height of the selection field and 0 that of the list lines. Both match the
  // 16 reported on WM_MEASUREITEM.
  SendMessageW(unit.hwnd, CB_SETITEMHEIGHT, WPARAM(-1), 16);
  SendMessageW(unit.hwnd, CB_SETITEMHEIGHT, 0, 16);
  ApplyAllProperties(unit);
  return unit.hwnd;
}

// The combo has no CBS_HASSTRINGS, so CB_ADDSTRING stores each colour as the line's item data.
// Without CBS_SORT, lines keep their order. A colour outside the table, such as RGB(1,2,3),
// becomes an extra seventeenth line and is selected.
void FillColourList(LiveUnit& unit) {
  HWND h = unit.hwnd;
  SendMessageW(h, CB_RESETCONTENT, 0, 0);
  const COLORREF current = COLORREF(IntOf(unit, kColour)) & 0xFFFFFF;
  int selected = -1;
  for (const NamedColour& c : kBasicColours) {
    const int at = int(SendMessageW(h, CB_ADDSTRING, 0, LPARAM(c.colour)));
    if (c.colour == current) selected = at;
  }
  if (selected < 0) selected = int(SendMessageW(h, CB_ADDSTRING, 0, LPARAM(current)));
  if (BoolOf(unit, kColourMore)) SendMessageW(h, CB_ADDSTRING, 0, kMoreColoursItem);
  SendMessageW(h, CB_SETCURSEL, WPARAM(selected), 0);
}

// Both properties rebuild the whole list. A colour with any bit set in its top byte is refused
// first.
bool ApplyColourPicker(LiveUnit& unit, int32_t property, std::string* error) {
  if (!CheckPropertyValue(unit, property, error)) return false;
  if (property == kColour && (IntOf(unit, property) & 0xFF000000)) {
    if (error) *error = "颜色值不正确。";
    return false;
  }
  FillColourList(unit);
  return true;
}

void DrawColourItem(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  const bool selected = item.itemState & ODS_SELECTED;
  FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // An empty list or edit field has no item, so only the background is painted.
  if (item.itemID == UINT(-1)) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  // The item text is drawn in the combo's own font.
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
  std::string name = "其它颜色...";
  if (LPARAM(item.itemData) != kMoreColoursItem) {
    const COLORREF colour = COLORREF(item.itemData);
    RECT swatch{r.left + 2, r.top + 2, r.left + 30, r.bottom - 2};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &swatch, brush);
    DeleteObject(brush);
    FrameRect(dc, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    name = "自定义";
    // A colour not in the table is labelled 自定义.
    for (const NamedColour& c : kBasicColours)
      if (c.colour == colour) name = c.name;
    r.left = swatch.right + 4;
  } else {
    r.left += 4;
  }
  const std::wstring text = WideFromGbkText(name);
  DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(dc, oldFont);
}

// The drawing and measuring messages for the owner-drawn lines arrive here, so each line is 16
// pixels high and painted by DrawColourItem.
bool NotifyColourPicker(LiveUnit& unit, UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    DrawColourItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    *result = TRUE;
    return true;
  }
  if (message == WM_MEASUREITEM) {
    reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 16;
    *result = TRUE;
    return true;
  }
  if (message != WM_COMMAND || HIWORD(wp) != CBN_SELCHANGE) return false;
  *result = 0;
  const LRESULT at = SendMessageW(unit.hwnd, CB_GETCURSEL, 0, 0);
  if (at == CB_ERR) return true;
  const int32_t old = IntOf(unit, kColour);
  LPARAM data = SendMessageW(unit.hwnd, CB_GETITEMDATA, WPARAM(at), 0);
  // Choosing the last line opens the colour dialog, owned by the top-level window and starting at
  // the current colour. In design mode, or when the dialog is cancelled, the old colour is kept.
  // The custom colours are static, so they persist between openings and are shared by all pickers.
  if (data == kMoreColoursItem) {
    static COLORREF custom[16] = {};
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = GetAncestor(unit.hwnd, GA_ROOT);
    choose.rgbResult = COLORREF(old) & 0xFFFFFF;
    choose.lpCustColors = custom;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    data = !unit.designMode && ChooseColorW(&choose) ? LPARAM(choose.rgbResult) : LPARAM(old);
  }
  // Refilling the list moves the selection off the "more" line onto the line of the stored colour.
  // 颜色被改变 fires only when the value really changed.
  SetInt(unit, kColour, int32_t(data & 0xFFFFFF));
  FillColourList(unit);
  if (IntOf(unit, kColour) != old) FireUnitEvent(unit, 0);  // 颜色被改变
  return true;
}

// ---- 超级链接框: 标题, 链接地址, 文本颜色, 字体 -----------------------------------------------------
enum LinkProperty { kLinkCaption, kLinkUrl, kLinkColour, kLinkFont };

HWND CreateHyperlink(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  // SS_NOTIFY is what makes the static send STN_CLICKED.
  if (!CreateUnitControl(unit, L"STATIC", WS_VISIBLE | SS_NOTIFY | SS_LEFT | SS_NOPREFIX, 0, parent, id, rect))
    return nullptr;
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ApplyHyperlink(LiveUnit& unit, int32_t property, std::string* error) {
  if (!CheckPropertyValue(unit, property, error)) return false;
  switch (property) {
    case kLinkCaption:
    case kLinkUrl:
      // Without a caption the link shows its address.
      SetWindowTextGbk(unit.hwnd, BytesOf(unit, kLinkCaption).empty() ? BytesOf(unit, kLinkUrl) : BytesOf(unit, kLinkCaption));
      break;
    case kLinkFont: {
      FontValue font = unit.values.values[property].font;
      font.underline = true;  // a link is underlined
      ApplyFont(unit, font);
      break;
    }
    default: break;
  }
  // Every property repaints. The text colour is only read when WM_CTLCOLORSTATIC paints.
  InvalidateRect(unit.hwnd, nullptr, TRUE);
  return true;
}

bool NotifyHyperlink(LiveUnit& unit, UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (message == WM_CTLCOLORSTATIC) {
    HDC dc = reinterpret_cast<HDC>(wp);
    // The default text colour is blue. The background brush is a system brush, so it is not freed.
    SetTextColor(dc, ColourOf(IntOf(unit, kLinkColour), RGB(0, 0, 255)));
    SetBkMode(dc, TRANSPARENT);
    *result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    (void)lp;
    return true;
  }
  if (message != WM_COMMAND || HIWORD(wp) != STN_CLICKED) return false;
  *result = 0;
  // 被单击 fires first. The address is opened with the shell only outside design mode, when
  // unit.events is set and the address is not empty.
  FireUnitEvent(unit, 0);  // 被单击
  const std::wstring url = WideFromGbkText(BytesOf(unit, kLinkUrl));
  if (!unit.designMode && unit.events && !url.empty())
    ShellExecuteW(GetAncestor(unit.hwnd, GA_ROOT), L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return true;
}

// ---- 富文本框: 内容, 边框, 背景颜色, 字体, 只读, 滚动条 ---------------------------------------------
enum RichProperty { kRichText, kRichBorder, kRichBack, kRichFont, kRichReadOnly, kRichScrollBars };

HWND CreateRichEdit(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  // riched20.dll is loaded once for all rich edits. Without it, no control is made.
  static const HMODULE library = LoadLibraryW(L"riched20.dll");
  if (!library) return nullptr;
  if (!CreateUnitControl(unit, RICHEDIT_CLASSW,
                         WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL |
                             WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL | ES_DISABLENOSCROLL,
                         0, parent, id, rect))
    return nullptr;
  ApplyAllProperties(unit);
  // The change mask is set only after the properties are applied, so filling in the first content
  // sends no EN_CHANGE.
  SendMessageW(unit.hwnd, EM_SETEVENTMASK, 0, ENM_CHANGE);
  return unit.hwnd;
}

bool ApplyRichEdit(LiveUnit& unit, int32_t property, std::string* error) {
  if (!CheckPropertyValue(unit, property, error)) return false;
  HWND h = unit.hwnd;
  switch (property) {
    case kRichText: {
      // The content is rich text when it starts as such, plain GBK text otherwise. Setting it
      // from the program is no change of the user's, so 内容被改变 stays quiet.
      const LRESULT mask = SendMessageW(h, EM_SETEVENTMASK, 0, 0);
      // Code page 936 is the code page of the GBK bytes the unit stores.
      SETTEXTEX how{ST_DEFAULT, 936};
      SendMessageW(h, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how), reinterpret_cast<LPARAM>(BytesOf(unit, property).c_str()));
      SendMessageW(h, EM_SETEVENTMASK, 0, mask);
      break;
    }
    case kRichBorder: ApplyBorder(h, IntOf(unit, property)); break;
    case kRichBack: SendMessageW(h, EM_SETBKGNDCOLOR, 0, ColourOf(IntOf(unit, property), GetSysColor(COLOR_WINDOW))); break;
    case kRichFont: ApplyFont(unit, unit.values.values[property].font); break;
    case kRichReadOnly: SendMessageW(h, EM_SETREADONLY, BoolOf(unit, property), 0); break;
    case kRichScrollBars: {
      // The control is made with both bars, which it can only hide and show again.
      const int32_t bars = IntOf(unit, property);  // 无, 横向, 纵向, 横向及纵向
      // Value 1 shows only the horizontal bar, 2 only the vertical and 3 both, so the vertical bar
      // follows any value from 2 up.
      SendMessageW(h, EM_SHOWSCROLLBAR, SB_HORZ, bars == 1 || bars == 3);
      SendMessageW(h, EM_SHOWSCROLLBAR, SB_VERT, bars >= 2);
      break;
    }
    default: break;
  }
  return true;
}

void ReadRichEdit(LiveUnit& unit, int32_t property) {
  // The stored content is read back as plain window text, so rich formatting is not kept in the
  // property.
  if (property == kRichText) SetText(unit, kRichText, WindowTextGbk(unit.hwnd));
}

bool NotifyRichEdit(LiveUnit& unit, UINT message, WPARAM wp, LPARAM, LRESULT* result) {
  if (message != WM_COMMAND || HIWORD(wp) != EN_CHANGE) return false;
  FireUnitEvent(unit, 0);  // 内容被改变
  *result = 0;
  return true;
}

bool RichEditMethod(LiveUnit& unit, int32_t command, const std::vector<Value>& args, Value* result,
                    std::string* error) {
  // 加入文本 is the only own command, and every other command is refused. Arguments that are not text
  // add nothing.
  if (command != kMcAddText) return NoOwnMethod(unit, command, args, result, error);
  // 加入文本: appends each text at the end.
  std::string text;
  for (const Value& v : args) text += v.kind == ValueKind::kText ? v.bytes : std::string();
  const std::wstring wide = WideFromGbkText(text);
  SendMessageW(unit.hwnd, EM_SETSEL, WPARAM(-1), LPARAM(-1));
  // FALSE makes the insertion not undoable. The stored content is then read back so the property
  // matches the control.
  SendMessageW(unit.hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
  ReadRichEdit(unit, kRichText);
  return true;
}

// ---- IP地址框: 地址 ("a.b.c.d", empty for none) -------------------------------------------------
enum IpProperty { kIpAddress };

bool ParseAddress(const std::string& text, DWORD* address) {
  unsigned a, b, c, d;
  char tail;
  if (std::sscanf(text.c_str(), "%3u.%3u.%3u.%3u%c", &a, &b, &c, &d, &tail) != 4) return false;
  if (a > 255 || b > 255 || c > 255 || d > 255) return false;
  *address = MAKEIPADDRESS(a, b, c, d);
  return true;
}

HWND CreateIpBox(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  if (!CreateUnitControl(unit, WC_IPADDRESSW, WS_VISIBLE | WS_TABSTOP, 0, parent, id, rect)) return nullptr;
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ApplyIpBox(LiveUnit& unit, int32_t property, std::string* error) {
  if (!CheckPropertyValue(unit, property, error)) return false;
  const std::string& text = BytesOf(unit, kIpAddress);
  // Empty text clears the control instead of being parsed.
  if (text.empty()) {
    SendMessageW(unit.hwnd, IPM_CLEARADDRESS, 0, 0);
    return true;
  }
  DWORD address = 0;
  if (!ParseAddress(text, &address)) {
    if (error) *error = "IP地址的格式不正确：" + text;
    return false;
  }
  SendMessageW(unit.hwnd, IPM_SETADDRESS, 0, LPARAM(address));
  return true;
}

void ReadIpBox(LiveUnit& unit, int32_t) {
  // The box is blank only when every field is empty, and then stores empty text. Otherwise empty
  // fields read back as 0.
  if (SendMessageW(unit.hwnd, IPM_ISBLANK, 0, 0)) {
    SetText(unit, kIpAddress, "");
    return;
  }
  DWORD address = 0;
  SendMessageW(unit.hwnd, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
  char text[20];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned(FIRST_IPADDRESS(address)), unsigned(SECOND_IPADDRESS(address)),
                unsigned(THIRD_IPADDRESS(address)), unsigned(FOURTH_IPADDRESS(address)));
  SetText(unit, kIpAddress, text);
}

bool NotifyIpBox(LiveUnit& unit, UINT message, WPARAM, LPARAM lp, LRESULT* result) {
  // IPN_FIELDCHANGED arrives per field, so 地址被改变 fires only when the whole stored address differs.
  if (message != WM_NOTIFY || reinterpret_cast<NMHDR*>(lp)->code != IPN_FIELDCHANGED) return false;
  const std::string old = BytesOf(unit, kIpAddress);
  ReadIpBox(unit, kIpAddress);
  if (BytesOf(unit, kIpAddress) != old) FireUnitEvent(unit, 0);  // 地址被改变
  *result = 0;
  return true;
}

// The colour picker and hyperlink pass null where the others pass their read-back function. The
// colour picker's value is stored directly in NotifyColourPicker, and the hyperlink has no value
// the user changes.
const UnitClass kDatePicker{kTypeDatePicker, CreateDatePicker, ApplyDatePicker, ReadDatePicker, NotifyDatePicker, NoOwnMethod, nullptr, nullptr};
const UnitClass kCalendar{kTypeMonthCalendar, CreateCalendar, ApplyCalendar, ReadCalendar, NotifyCalendar, NoOwnMethod, nullptr, nullptr};
const UnitClass kColourPicker{kTypeColourPicker, CreateColourPicker, ApplyColourPicker, nullptr, NotifyColourPicker, NoOwnMethod, nullptr, nullptr};
const UnitClass kHyperlink{kTypeHyperlink, CreateHyperlink, ApplyHyperlink, nullptr, NotifyHyperlink, NoOwnMethod, nullptr, nullptr};
const UnitClass kRichEdit{kTypeRichEdit, CreateRichEdit, ApplyRichEdit, ReadRichEdit, NotifyRichEdit, RichEditMethod, nullptr, nullptr};
const UnitClass kIpBox{kTypeIpAddressBox, CreateIpBox, ApplyIpBox, ReadIpBox, NotifyIpBox, NoOwnMethod, nullptr, nullptr};

}  // namespace

// Searches the six input classes for the type index and returns null for any other type.
const UnitClass* InputUnitClass(int32_t typeIndex) {
  for (const UnitClass* c : {&kDatePicker, &kCalendar, &kColourPicker, &kHyperlink, &kRichEdit, &kIpBox})
    if (c->typeIndex == typeIndex) return c;
  return nullptr;
}

}  // namespace lumo::units::win32
