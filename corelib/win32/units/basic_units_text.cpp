// 标签, 编辑框, 按钮, 选择框, 单选框 and 分组框.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "platform/win32/code_page_text.h"
#include "records/core_library.h"
#include "win32/units/basic_units_internal.h"
#include "win32/units/control_units_common.h"
#include "win32/units/unit_framework.h"
#include "win32/units/unit_messages.h"
#include "win32/units/unit_support.h"

namespace lumo::units::win32 {

namespace {

// What a text unit keeps besides its values: the brush of its background colour, and the
// picture of a label's 底图 or a button's 图片 (freed with the unit).
struct TextState {
  HBRUSH brush = nullptr;
  Picture picture;
};

TextState& State(LiveUnit& unit) {
  if (!unit.extra) unit.extra = new TextState;
  return *static_cast<TextState*>(unit.extra);
}

void DestroyText(LiveUnit& unit) {
  auto* s = static_cast<TextState*>(unit.extra);
  if (!s) return;
  if (s->brush) DeleteObject(s->brush);
  delete s;
  unit.extra = nullptr;
}

// Converts a text value's GBK bytes into the UTF-16 text that the wide Win32 calls below take.
std::wstring W(const Value& v) { return WideFromGbkText(v.bytes); }

// Colours of a control that asks its parent with WM_CTLCOLOR*.
LRESULT Colours(LiveUnit& unit, WPARAM dc, int32_t text, int32_t background) {
  // Answers a WM_CTLCOLOR* request. The text colour falls back to the system window-text colour,
  // and the returned brush is what the control fills its background with. With the default
  // background, the brush is aligned to the control and text is drawn transparently. Otherwise the
  // text cell gets the chosen background colour.
  HDC hdc = reinterpret_cast<HDC>(dc);
  SetTextColor(hdc, ColourOf(text, GetSysColor(COLOR_WINDOWTEXT)));
  HBRUSH brush = BackgroundBrush(unit, &State(unit).brush, background);
  if (background == kColourDefault) {
    AlignBackgroundBrush(unit.hwnd, hdc);
    SetBkMode(hdc, TRANSPARENT);
  } else {
    SetBkColor(hdc, ColourOf(background, 0));
  }
  return reinterpret_cast<LRESULT>(brush);
}

// WM_CTLCOLORMSGBOX through WM_CTLCOLORSTATIC are consecutive message numbers, so one range test
// covers every control-colour message.
bool IsColourMessage(UINT m) { return m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC; }

// Raises a program event unless the unit has no event sink or is in design mode, so units placed
// in a designer stay silent. The event's own result is discarded.
void Fire(LiveUnit& unit, int32_t event, std::vector<int32_t> args = {}) {
  int32_t ignored = 0;
  if (unit.events && !unit.designMode) unit.events->FireEvent(unit, event, args, &ignored);
}

// ---- 标签: 标题, 效果, 文本颜色, 背景颜色, 底图, 字体, 横向对齐方式, 纵向对齐方式, 是否自动折行
enum LabelProperty : int32_t { kLabTitle, kLabBorder, kLabText, kLabBack, kLabPicture, kLabFont, kLabHAlign, kLabVAlign, kLabWrap };

// The label is an owner-drawn STATIC, so DrawLabel paints all of it. SS_NOTIFY lets the control
// report clicks to its parent. The 底图 is loaded only when its data is non-empty.
HWND CreateLabel(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  DWORD style, ex;
  // BorderStyles turns the 效果 value into a window style and an extended style.
  BorderStyles(PropertyOf(unit, kLabBorder).i, &style, &ex);
  HWND w = CreateChild(unit, L"STATIC", style | SS_OWNERDRAW | SS_NOTIFY, ex, parent, id, rect,
                       W(PropertyOf(unit, kLabTitle)));
  if (!w) return nullptr;
  ApplyFont(unit, PropertyOf(unit, kLabFont).font);
  if (!PropertyOf(unit, kLabPicture).bytes.empty()) State(unit).picture.Load(PropertyOf(unit, kLabPicture).bytes);
  return w;
}

// Colour, alignment and wrapping properties need no case of their own: the repaint at the end
// makes DrawLabel read them afresh.
bool ApplyLabel(LiveUnit& unit, int32_t p, std::string*) {
  switch (p) {
    case kLabTitle: SetWindowTextGbk(unit.hwnd, PropertyOf(unit, p).bytes); break;
    case kLabBorder: ApplyBorder(unit.hwnd, PropertyOf(unit, p).i); break;
    case kLabFont: ApplyFont(unit, PropertyOf(unit, p).font); break;
    case kLabPicture: State(unit).picture.Load(PropertyOf(unit, p).bytes); break;  // none when undecodable
  }
  InvalidateRect(unit.hwnd, nullptr, TRUE);
  return true;
}

// Paints in a fixed order: background, then picture, then title, so the title always lies on top.
void DrawLabel(LiveUnit& unit, const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  // As in Colours, the default background's brush is aligned to this control before filling.
  if (PropertyOf(unit, kLabBack).i == kColourDefault) AlignBackgroundBrush(unit.hwnd, dc);
  FillRect(dc, &r, BackgroundBrush(unit, &State(unit).brush, PropertyOf(unit, kLabBack).i));
  // The 底图 at the top-left corner, under the title.
  DrawPicture(dc, State(unit).picture, r, 0);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColourOf(PropertyOf(unit, kLabText).i, GetSysColor(COLOR_WINDOWTEXT)));
  // A disabled label uses the system grey text colour whatever its 文本颜色 is.
  if (!IsWindowEnabled(unit.hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  // Falls back to the stock GUI font when the unit has none; the previous font is selected back at
  // the end.
  HGDIOBJ old = SelectObject(dc, unit.font ? unit.font : GetStockObject(DEFAULT_GUI_FONT));
  const std::wstring text = W(PropertyOf(unit, kLabTitle));
  const int32_t h = PropertyOf(unit, kLabHAlign).i, v = PropertyOf(unit, kLabVAlign).i;
  // Alignment codes are 0 left, 1 centre and 2 right; any other value also gives left. DT_NOPREFIX
  // shows '&' literally instead of underlining.
  UINT flags = (h == 1 ? DT_CENTER : h == 2 ? DT_RIGHT : DT_LEFT) | DT_NOPREFIX;
  // DT_VCENTER and DT_BOTTOM work only with DT_SINGLELINE, so wrapped text is placed by hand.
  // DT_CALCRECT measures the wrapped height without drawing, then the top moves down. For example,
  // with room 100 and text 40 high, centring adds 30 and bottom adds 60. Text taller than the room
  // keeps its top, because of max(0, …).
  if (PropertyOf(unit, kLabWrap).i) {
    RECT measure = r;
    DrawTextW(dc, text.c_str(), -1, &measure, flags | DT_WORDBREAK | DT_CALCRECT);
    const int height = measure.bottom - measure.top, room = r.bottom - r.top;
    if (v == 1) r.top += std::max(0, (room - height) / 2);
    if (v == 2) r.top += std::max(0, room - height);
    DrawTextW(dc, text.c_str(), -1, &r, flags | DT_WORDBREAK);
  } else {
    // On a single line, DrawText's own flags handle vertical alignment.
    flags |= DT_SINGLELINE | (v == 1 ? DT_VCENTER : v == 2 ? DT_BOTTOM : DT_TOP);
    DrawTextW(dc, text.c_str(), -1, &r, flags);
  }
  SelectObject(dc, old);
}

// Handles only WM_DRAWITEM, returning TRUE to say the item was drawn.
bool NotifyLabel(LiveUnit& unit, UINT m, WPARAM, LPARAM lParam, LRESULT* result) {
  if (m != WM_DRAWITEM) return false;
  DrawLabel(unit, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
  *result = TRUE;
  return true;
}

// ---- 编辑框
enum EditProperty : int32_t {
  kEdContent, kEdBorder, kEdText, kEdBack, kEdFont, kEdHideSel, kEdMaxLength, kEdMultiLine, kEdScrollBars,
  kEdAlign, kEdInputMode, kEdPasswordChar, kEdConvert, kEdSelStart, kEdSelLength, kEdSelText
};
// Modes from kInIntegerText onward are the filtered ones: CreateEdit subclasses the control only
// when mode >= kInIntegerText.
enum InputMode : int32_t { kInNormal, kInReadOnly, kInPassword, kInIntegerText, kInDecimalText, kInByte,
                           kInShort, kInInteger, kInLong, kInFloat, kInDouble, kInDateTime };

// Characters a numeric input mode lets through (control characters always pass).
bool Accepts(int32_t mode, wchar_t c) {
  // Characters below 0x20 pass in every mode, so editing keys such as Backspace keep working.
  if (c < 0x20) return true;
  const bool digit = c >= L'0' && c <= L'9';
  switch (mode) {
    // Characters are checked one at a time as typed, not as a whole resulting number.
    case kInIntegerText: case kInByte: case kInShort: case kInInteger: case kInLong:
      return digit || c == L'-';
    case kInDecimalText: case kInFloat: case kInDouble:
      return digit || c == L'-' || c == L'.' || c == L'e' || c == L'E';
    case kInDateTime:
      // Date-time mode also passes every character from 0x80 up.
      return digit || c == L'-' || c == L'/' || c == L':' || c == L' ' || c >= 0x80;
    default:
      return true;
  }
}

// Identifies this filter to SetWindowSubclass and RemoveWindowSubclass.
constexpr UINT_PTR kInputFilterId = 0x4C4946;

// A rejected character is swallowed with a beep, so the edit control never sees it. The mode is
// read from the unit on each WM_CHAR.
LRESULT CALLBACK InputFilterProc(HWND w, UINT m, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (m == WM_CHAR) {
    UnitSlot* slot = SlotOf(w);
    if (slot && !Accepts(PropertyOf(slot->unit, kEdInputMode).i, wchar_t(wParam))) {
      MessageBeep(MB_OK);
      return 0;
    }
  }
  // WM_NCDESTROY is the last message a window gets, so the subclass is removed there before the
  // window goes away.
  if (m == WM_NCDESTROY) RemoveWindowSubclass(w, InputFilterProc, kInputFilterId);
  return DefSubclassProc(w, m, wParam, lParam);
}

// Acts only in password mode. It uses the first character of the property text, or '*' when that
// text is empty.
void ApplyPasswordChar(LiveUnit& unit) {
  if (PropertyOf(unit, kEdInputMode).i != kInPassword) return;
  std::wstring c = W(PropertyOf(unit, kEdPasswordChar));
  SendMessageW(unit.hwnd, EM_SETPASSWORDCHAR, c.empty() ? L'*' : c[0], 0);
  InvalidateRect(unit.hwnd, nullptr, TRUE);
}

// Most edit styles take effect only at creation, which is why ApplyEdit recreates the control for
// them.
HWND CreateEdit(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  DWORD border, ex;
  BorderStyles(PropertyOf(unit, kEdBorder).i, &border, &ex);
  const bool multi = PropertyOf(unit, kEdMultiLine).i;
  const int32_t bars = PropertyOf(unit, kEdScrollBars).i, align = PropertyOf(unit, kEdAlign).i;
  const int32_t mode = PropertyOf(unit, kEdInputMode).i, convert = PropertyOf(unit, kEdConvert).i;
  DWORD style = border | WS_TABSTOP | (multi ? ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN : ES_AUTOHSCROLL);
  // In the scroll-bar value, bit 1 means a horizontal bar and bit 2 a vertical one; for example, 3
  // gives both. ES_AUTOHSCROLL is added unless the edit is multi-line with a horizontal bar.
  if (!multi || !(bars & 1)) style |= ES_AUTOHSCROLL;
  if (bars & 1) style |= WS_HSCROLL;
  if (bars & 2) style |= WS_VSCROLL;
  style |= align == 1 ? ES_CENTER : align == 2 ? ES_RIGHT : ES_LEFT;
  if (!PropertyOf(unit, kEdHideSel).i) style |= ES_NOHIDESEL;
  if (mode == kInReadOnly) style |= ES_READONLY;
  if (mode == kInPassword) style |= ES_PASSWORD;
  if (convert == 1) style |= ES_LOWERCASE;
  if (convert == 2) style |= ES_UPPERCASE;
  HWND w = CreateChild(unit, L"EDIT", style, ex, parent, id, rect);
  if (!w) return nullptr;
  ApplyFont(unit, PropertyOf(unit, kEdFont).font);
  // Negative lengths clamp to 0. EM_LIMITTEXT with 0 sets the control's default maximum, so 0 acts
  // as no limit.
  SendMessageW(w, EM_LIMITTEXT, WPARAM(std::max(0, PropertyOf(unit, kEdMaxLength).i)), 0);
  SetWindowTextGbk(w, PropertyOf(unit, kEdContent).bytes);
  // ES_PASSWORD only gives the default mask, so the chosen character is set after creation.
  ApplyPasswordChar(unit);
  if (mode >= kInIntegerText) SetWindowSubclass(w, InputFilterProc, kInputFilterId, 0);
  return w;
}

// Selection positions: the program counts GBK bytes, the control counts UTF-16 units.
int32_t BytesBefore(HWND w, int32_t units) {
  // The buffer holds the length plus a terminator; the resize then trims it to what GetWindowTextW
  // actually copied.
  std::wstring text(size_t(GetWindowTextLengthW(w)) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(w, text.data(), int(text.size()))));
  return int32_t(GbkTextFromWide(std::wstring_view(text).substr(0, size_t(std::clamp(units, 0, int32_t(text.size()))))).size());
}

// The reverse of BytesBefore: counts the UTF-16 units in the first `bytes` bytes. For "a中b", 3
// bytes give 2 units. Byte counts are clamped to the text size.
int32_t UnitsBefore(HWND w, int32_t bytes) {
  const std::string gbk = WindowTextGbk(w);
  return int32_t(WideFromGbkText(std::string_view(gbk).substr(0, size_t(std::clamp(bytes, 0, int32_t(gbk.size()))))).size());
}

bool ApplyEdit(LiveUnit& unit, int32_t p, std::string*) {
  HWND w = unit.hwnd;
  switch (p) {
    case kEdContent: SetWindowTextGbk(w, PropertyOf(unit, p).bytes); return true;
    case kEdBorder: ApplyBorder(w, PropertyOf(unit, p).i); return true;
    // Colours need only a repaint, because NotifyEdit supplies them on the next WM_CTLCOLOR*
    // message.
    case kEdText: case kEdBack: InvalidateRect(w, nullptr, TRUE); return true;
    case kEdFont: ApplyFont(unit, PropertyOf(unit, p).font); return true;
    case kEdMaxLength: SendMessageW(w, EM_LIMITTEXT, WPARAM(std::max(0, PropertyOf(unit, p).i)), 0); return true;
    case kEdPasswordChar: ApplyPasswordChar(unit); return true;
    // Reads the current selection in bytes, replaces only the changed half, and converts back to
    // units. For example, a selection at byte 4 of length 2, with its start set to 10, becomes
    // bytes 10 to 12. A negative length selects nothing.
    case kEdSelStart:
    case kEdSelLength: {
      DWORD start = 0, end = 0;
      SendMessageW(w, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      int32_t from = BytesBefore(w, int32_t(start)), length = BytesBefore(w, int32_t(end)) - from;
      if (p == kEdSelStart) from = PropertyOf(unit, p).i; else length = PropertyOf(unit, p).i;
      SendMessageW(w, EM_SETSEL, WPARAM(UnitsBefore(w, from)), LPARAM(UnitsBefore(w, from + std::max(0, length))));
      return true;
    }
    // Replaces the selection with the text; TRUE makes the replacement undoable.
    case kEdSelText:
      SendMessageW(w, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(W(PropertyOf(unit, p)).c_str()));
      return true;
    // This covers hide-selection, multi-line, scroll bars, alignment, input mode and case
    // conversion.
    default:  // styles a control takes only when it is created
      return RecreateKeeping(unit, p);
  }
}

// Refreshes a stored value that the user can change in the control, before the program reads it.
// Other properties keep what was last set.
void ReadEdit(LiveUnit& unit, int32_t p) {
  HWND w = unit.hwnd;
  auto& v = unit.values.values;
  if (p == kEdContent) v[kEdContent] = Value::Text(WindowTextGbk(w));
  if (p >= kEdSelStart && p <= kEdSelText) {
    DWORD start = 0, end = 0;
    SendMessageW(w, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const int32_t from = BytesBefore(w, int32_t(start)), to = BytesBefore(w, int32_t(end));
    if (p == kEdSelStart) v[kEdSelStart] = Value::Int(from);
    if (p == kEdSelLength) v[kEdSelLength] = Value::Int(to - from);
    // The selected text is cut from the GBK text by byte positions, so it agrees with the start
    // and length values.
    if (p == kEdSelText) v[kEdSelText] = Value::Text(WindowTextGbk(w).substr(size_t(from), size_t(to - from)));
  }
}

// Read-only and disabled edits ask with WM_CTLCOLORSTATIC rather than WM_CTLCOLOREDIT, so both are
// answered with the same colours.
bool NotifyEdit(LiveUnit& unit, UINT m, WPARAM wParam, LPARAM, LRESULT* result) {
  if (m == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
    Fire(unit, kEvEditChanged);
    *result = 0;
    return true;
  }
  if (m == WM_CTLCOLOREDIT || m == WM_CTLCOLORSTATIC) {
    *result = Colours(unit, wParam, PropertyOf(unit, kEdText).i, PropertyOf(unit, kEdBack).i);
    return true;
  }
  return false;
}

// Only kMcAddText is supported. Each argument is converted to text and appended in order, by
// putting an empty selection at the end and replacing it. The caret ends after the text, and any
// earlier selection is lost. If an argument fails to convert, the earlier ones stay appended, and
// FALSE makes none of it undoable.
bool EditMethod(LiveUnit& unit, int32_t command, const std::vector<Value>& args, Value*, std::string* error) {
  if (command != corelib::kMcAddText) {
    if (error) *error = "本对象没有这个方法。";
    return false;
  }
  for (const Value& a : args) {
    Value text;
    if (!ConvertValue(a, ValueKind::kText, &text)) {
      if (error) *error = "加入文本的参数应为文本。";
      return false;
    }
    const int length = GetWindowTextLengthW(unit.hwnd);
    SendMessageW(unit.hwnd, EM_SETSEL, WPARAM(length), LPARAM(length));
    SendMessageW(unit.hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(W(text).c_str()));
  }
  return true;
}

// ---- 按钮: 图片, 类型, 标题, 横向对齐方式, 纵向对齐方式, 字体
enum ButtonProperty : int32_t { kBtnPicture, kBtnKind, kBtnTitle, kBtnHAlign, kBtnVAlign, kBtnFont };

DWORD ButtonAlign(const LiveUnit& unit) {
  const int32_t h = PropertyOf(unit, kBtnHAlign).i, v = PropertyOf(unit, kBtnVAlign).i;
  // BS_CENTER is BS_LEFT|BS_RIGHT and BS_VCENTER is BS_TOP|BS_BOTTOM, so each pair of codes picks
  // exactly one setting per axis.
  return (h == 1 ? BS_CENTER : h == 2 ? BS_RIGHT : BS_LEFT) | (v == 1 ? BS_VCENTER : v == 2 ? BS_BOTTOM : BS_TOP);
}

// A button with a 图片 shows the picture in place of its title (the title stays the control's
// text), placed as the alignment properties say; data that holds no picture shows the title.
void ApplyButtonPicture(LiveUnit& unit) {
  HWND w = unit.hwnd;
  TextState& s = State(unit);
  SendMessageW(w, BM_SETIMAGE, IMAGE_BITMAP, 0);  // the control lets go of the old bitmap first
  const bool shown = s.picture.Load(PropertyOf(unit, kBtnPicture).bytes);
  // BS_BITMAP is switched only when it differs from whether a picture loaded, so undecodable data
  // shows the title again.
  if (bool(GetWindowLongPtrW(w, GWL_STYLE) & BS_BITMAP) != shown) SetStyleBits(w, BS_BITMAP, shown);
  // BM_SETIMAGE does not take ownership: the bitmap stays with TextState's Picture until
  // DestroyText.
  if (shown) SendMessageW(w, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(s.picture.bitmap));
  InvalidateRect(w, nullptr, TRUE);
}

HWND CreateButton(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  // Kind 1 makes the default push button; any other value makes a plain one.
  const DWORD kind = PropertyOf(unit, kBtnKind).i == 1 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  HWND w = CreateChild(unit, L"BUTTON", kind | ButtonAlign(unit) | WS_TABSTOP, 0, parent, id, rect,
                       W(PropertyOf(unit, kBtnTitle)));
  if (!w) return nullptr;
  ApplyFont(unit, PropertyOf(unit, kBtnFont).font);
  if (!PropertyOf(unit, kBtnPicture).bytes.empty()) ApplyButtonPicture(unit);
  return w;
}

bool ApplyButton(LiveUnit& unit, int32_t p, std::string*) {
  HWND w = unit.hwnd;
  switch (p) {
    case kBtnPicture: ApplyButtonPicture(unit); break;
    case kBtnKind:
      // TRUE makes the control redraw in its new style at once.
      SendMessageW(w, BM_SETSTYLE, PropertyOf(unit, p).i == 1 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
      break;
    case kBtnTitle: SetWindowTextGbk(w, PropertyOf(unit, p).bytes); break;
    case kBtnHAlign:
    case kBtnVAlign:
      // Clearing BS_CENTER|BS_VCENTER removes every alignment bit, since these are the unions of
      // left/right and top/bottom, before the new bits are set.
      SetStyleBits(w, BS_CENTER | BS_VCENTER, false);
      SetStyleBits(w, ButtonAlign(unit), true);
      break;
    case kBtnFont: ApplyFont(unit, PropertyOf(unit, p).font); break;
  }
  return true;
}

// Shared by buttons, check boxes and radio buttons; a click fires kEvClicked.
bool NotifyClick(LiveUnit& unit, UINT m, WPARAM wParam, LPARAM, LRESULT* result) {
  if (m == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    Fire(unit, kEvClicked);
    *result = 0;
    return true;
  }
  return false;
}

// ---- 选择框, 单选框: 标题, 选中, 平面, 文本颜色, 背景颜色, 字体
enum CheckProperty : int32_t { kChkTitle, kChkChecked, kChkFlat, kChkText, kChkBack, kChkFont };

// 选择框 and 单选框 share one property layout and differ only in kind. The auto styles let the control
// toggle itself on click, and ReadCheck picks up the new state.
HWND CreateCheckLike(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect, DWORD kind) {
  HWND w = CreateChild(unit, L"BUTTON", kind | WS_TABSTOP | (PropertyOf(unit, kChkFlat).i ? BS_FLAT : 0), 0, parent,
                       id, rect, W(PropertyOf(unit, kChkTitle)));
  if (!w) return nullptr;
  ApplyFont(unit, PropertyOf(unit, kChkFont).font);
  SendMessageW(w, BM_SETCHECK, PropertyOf(unit, kChkChecked).i ? BST_CHECKED : BST_UNCHECKED, 0);
  return w;
}

HWND CreateCheck(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  return CreateCheckLike(unit, parent, id, rect, BS_AUTOCHECKBOX);
}
HWND CreateRadio(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  return CreateCheckLike(unit, parent, id, rect, BS_AUTORADIOBUTTON);
}

bool ApplyCheck(LiveUnit& unit, int32_t p, std::string*) {
  HWND w = unit.hwnd;
  switch (p) {
    case kChkTitle: SetWindowTextGbk(w, PropertyOf(unit, p).bytes); break;
    case kChkChecked: SendMessageW(w, BM_SETCHECK, PropertyOf(unit, p).i ? BST_CHECKED : BST_UNCHECKED, 0); break;
    case kChkFlat: SetStyleBits(w, BS_FLAT, PropertyOf(unit, p).i); break;
    case kChkFont: ApplyFont(unit, PropertyOf(unit, p).font); break;
    // Colour properties need only a repaint, because NotifyCheck supplies them.
    default: InvalidateRect(w, nullptr, TRUE); break;
  }
  return true;
}

void ReadCheck(LiveUnit& unit, int32_t p) {
  // Only BST_CHECKED reads as true; BST_INDETERMINATE reads as false.
  if (p == kChkChecked)
    unit.values.values[kChkChecked] = Value::Bool(SendMessageW(unit.hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED);
}

// Answers every control-colour message with this unit's colours, and passes anything else to
// NotifyClick.
bool NotifyCheck(LiveUnit& unit, UINT m, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (IsColourMessage(m)) {
    *result = Colours(unit, wParam, PropertyOf(unit, kChkText).i, PropertyOf(unit, kChkBack).i);
    return true;
  }
  return NotifyClick(unit, m, wParam, lParam, result);
}

// ---- 分组框: 标题, 文本颜色, 背景颜色, 字体 (a container: its units are its children)
enum GroupProperty : int32_t { kGrpTitle, kGrpText, kGrpBack, kGrpFont };
constexpr UINT_PTR kGroupPaintId = 0x4C4750;

// A group box draws only its frame and caption; its inside shows its own or its parent's
// background, which it paints itself because its children clip the parent's painting.
LRESULT CALLBACK GroupPaintProc(HWND w, UINT m, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (m == WM_ERASEBKGND) {
    if (UnitSlot* slot = SlotOf(w)) {
      RECT r;
      GetClientRect(w, &r);
      if (PropertyOf(slot->unit, kGrpBack).i == kColourDefault) AlignBackgroundBrush(w, reinterpret_cast<HDC>(wParam));
      FillRect(reinterpret_cast<HDC>(wParam), &r,
               BackgroundBrush(slot->unit, &State(slot->unit).brush, PropertyOf(slot->unit, kGrpBack).i));
      // A nonzero result says the background is erased, so the default handling does not paint
      // over the fill.
      return 1;
    }
  }
  if (m == WM_NCDESTROY) RemoveWindowSubclass(w, GroupPaintProc, kGroupPaintId);
  return DefSubclassProc(w, m, wParam, lParam);
}

HWND CreateGroup(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  // WS_CLIPCHILDREN keeps the group's own painting off its children. WS_EX_CONTROLPARENT lets Tab
  // navigation move into the units inside it.
  HWND w = CreateChild(unit, L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, parent, id, rect,
                       W(PropertyOf(unit, kGrpTitle)));
  if (!w) return nullptr;
  ApplyFont(unit, PropertyOf(unit, kGrpFont).font);
  SetWindowSubclass(w, GroupPaintProc, kGroupPaintId, 0);
  return w;
}

bool ApplyGroup(LiveUnit& unit, int32_t p, std::string*) {
  if (p == kGrpTitle) SetWindowTextGbk(unit.hwnd, PropertyOf(unit, p).bytes);
  if (p == kGrpFont) ApplyFont(unit, PropertyOf(unit, p).font);
  // RDW_ERASE makes GroupPaintProc refill the inside, and RDW_ALLCHILDREN repaints the contained
  // units as well.
  RedrawWindow(unit.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return true;
}

bool NotifyGroup(LiveUnit& unit, UINT m, WPARAM wParam, LPARAM, LRESULT* result) {
  // Answers kMsgBackgroundBrush with the same brush GroupPaintProc fills the inside with.
  if (m == kMsgBackgroundBrush) {
    *result = reinterpret_cast<LRESULT>(BackgroundBrush(unit, &State(unit).brush, PropertyOf(unit, kGrpBack).i));
    return true;
  }
  if (IsColourMessage(m)) {
    *result = Colours(unit, wParam, PropertyOf(unit, kGrpText).i, PropertyOf(unit, kGrpBack).i);
    return true;
  }
  return false;
}

// Check and radio boxes share ApplyCheck, ReadCheck and NotifyCheck. All six tables share
// DestroyText, because any of these units may hold a TextState.
const UnitClass kLabel{corelib::kTypeLabel, CreateLabel, ApplyLabel, nullptr, NotifyLabel, nullptr, nullptr, DestroyText};
const UnitClass kEdit{corelib::kTypeEditBox, CreateEdit, ApplyEdit, ReadEdit, NotifyEdit, EditMethod, nullptr, DestroyText};
const UnitClass kButton{corelib::kTypeButton, CreateButton, ApplyButton, nullptr, NotifyClick, nullptr, nullptr, DestroyText};
const UnitClass kCheck{corelib::kTypeCheckBox, CreateCheck, ApplyCheck, ReadCheck, NotifyCheck, nullptr, nullptr, DestroyText};
const UnitClass kRadio{corelib::kTypeRadioButton, CreateRadio, ApplyCheck, ReadCheck, NotifyCheck, nullptr, nullptr, DestroyText};
const UnitClass kGroup{corelib::kTypeGroupBox, CreateGroup, ApplyGroup, nullptr, NotifyGroup, nullptr, nullptr, DestroyText};

}  // namespace

// Each accessor returns the address of a table with static storage, so the pointer stays valid for
// the whole program.
const UnitClass* LabelUnitClass() { return &kLabel; }
const UnitClass* EditUnitClass() { return &kEdit; }
const UnitClass* ButtonUnitClass() { return &kButton; }
const UnitClass* CheckUnitClass() { return &kCheck; }
const UnitClass* RadioUnitClass() { return &kRadio; }
const UnitClass* GroupUnitClass() { return &kGroup; }

}  // namespace lumo::units::win32
