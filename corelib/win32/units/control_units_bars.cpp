// Units that show or pick a position or a key, and the window's bars: 横向滚动条, 纵向滚动条,
// 进度条, 滑块条, 调节器, 热键框, 工具条, 状态条.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "base/gbk.h"
#include "platform/win32/code_page_text.h"
#include "records/core_library.h"
#include "units/item_lists.h"
#include "win32/units/control_units_common.h"
#include "win32/units/unit_framework.h"
#include "win32/units/unit_support.h"

namespace lumo::units::win32 {

namespace {

using namespace corelib;

// ---- 横向滚动条, 纵向滚动条: 最小位置, 最大位置, 页改变值, 行改变值, 位置, 允许拖动跟踪 ----------
enum ScrollProperty { kScrollMin, kScrollMax, kScrollPage, kScrollLine, kScrollPos, kScrollTrack };

// The bounds may come in either order, and std::clamp needs them sorted. With v = 5 and bounds 10,
// 0, the range is [0, 10] and 5 stays; v = -3 becomes 0.
int32_t ClampToRange(int32_t v, int32_t a, int32_t b) {
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

void ShowScrollPosition(LiveUnit& unit) {
  const int32_t lo = IntOf(unit, kScrollMin), hi = IntOf(unit, kScrollMax);
  SetScrollRange(unit.hwnd, SB_CTL, std::min(lo, hi), std::max(lo, hi), FALSE);
  // The clamped position is written back so that the stored value matches what the bar shows.
  SetInt(unit, kScrollPos, ClampToRange(IntOf(unit, kScrollPos), lo, hi));
  SetScrollPos(unit.hwnd, SB_CTL, IntOf(unit, kScrollPos), TRUE);
}

HWND CreateScroll(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  const DWORD kind = unit.cls->typeIndex == kTypeVScrollBar ? SBS_VERT : SBS_HORZ;
  // The vertical or horizontal style comes from the unit's type, so both scroll bar classes share
  // this function.
  if (!CreateUnitControl(unit, L"SCROLLBAR", WS_VISIBLE | kind, 0, parent, id, rect)) return nullptr;
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ApplyScroll(LiveUnit& unit, int32_t property, std::string* error) {
  if (!CheckPropertyValue(unit, property, error)) return false;
  if (property == kScrollMin || property == kScrollMax || property == kScrollPos)
    ShowScrollPosition(unit);
  // Only the range and the position touch the control.
  return true;  // the change values are used when the user scrolls
}

void ReadScroll(LiveUnit& unit, int32_t property) {
  if (property == kScrollPos) SetInt(unit, kScrollPos, GetScrollPos(unit.hwnd, SB_CTL));
}

bool NotifyScroll(LiveUnit& unit, UINT message, WPARAM wp, LPARAM, LRESULT* result) {
  if (message != WM_HSCROLL && message != WM_VSCROLL) return false;
  const int32_t lo = IntOf(unit, kScrollMin), hi = IntOf(unit, kScrollMax);
  // The new position is worked out from what the control shows now, not from the stored value.
  const int32_t old = GetScrollPos(unit.hwnd, SB_CTL);
  int32_t pos = old;
  switch (LOWORD(wp)) {
    case SB_LINEUP: pos -= IntOf(unit, kScrollLine); break;
    case SB_LINEDOWN: pos += IntOf(unit, kScrollLine); break;
    case SB_PAGEUP: pos -= IntOf(unit, kScrollPage); break;
    case SB_PAGEDOWN: pos += IntOf(unit, kScrollPage); break;
    case SB_TOP: pos = std::min(lo, hi); break;
    case SB_BOTTOM: pos = std::max(lo, hi); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // Without drag tracking, the thumb's moves are ignored until it is released, which sends
      // SB_THUMBPOSITION.
      if (LOWORD(wp) == SB_THUMBTRACK && !BoolOf(unit, kScrollTrack)) break;
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      // SIF_TRACKPOS gives the full 32-bit position. The 16-bit HIWORD is only a fallback.
      pos = GetScrollInfo(unit.hwnd, SB_CTL, &info) ? info.nTrackPos : int32_t(HIWORD(wp));
      break;
    }
    default: break;
  }
  // With a range of 0 to 100, a position of 95 and a line step of 10, the new position is 105,
  // clamped to 100.
  pos = ClampToRange(pos, lo, hi);
  *result = 0;
  // An unchanged position fires no event but still counts as handled.
  if (pos == old) return true;
  SetScrollPos(unit.hwnd, SB_CTL, pos, TRUE);
  SetInt(unit, kScrollPos, pos);
  FireUnitEvent(unit, 0);  // 位置被改变
  return true;
}

// ---- 进度条: 边框, 最小位置, 最大位置, 位置, 显示方向, 是否平滑 --------------------------------
enum ProgressProperty { kProgressBorder, kProgressMin, kProgressMax, kProgressPos, kProgressVertical, kProgressSmooth };

HWND CreateProgress(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  if (!CreateUnitControl(unit, PROGRESS_CLASSW, WS_VISIBLE, 0, parent, id, rect)) return nullptr;
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ApplyProgress(LiveUnit& unit, int32_t property, std::string* error) {
  if (!CheckPropertyValue(unit, property, error)) return false;
  switch (property) {
    case kProgressBorder: ApplyBorder(unit.hwnd, IntOf(unit, property)); break;
    case kProgressMin:
    case kProgressMax:
    case kProgressPos: {
      const int32_t lo = IntOf(unit, kProgressMin), hi = IntOf(unit, kProgressMax);
      // PBM_SETRANGE32 takes the low bound first, so the bounds are sorted.
      SendMessageW(unit.hwnd, PBM_SETRANGE32, WPARAM(std::min(lo, hi)), LPARAM(std::max(lo, hi)));
      SetInt(unit, kProgressPos, ClampToRange(IntOf(unit, kProgressPos), lo, hi));
      SendMessageW(unit.hwnd, PBM_SETPOS, WPARAM(IntOf(unit, kProgressPos)), 0);
      break;
    }
    // Choice 1 of 显示方向 is vertical; other choices clear the style.
    case kProgressVertical: SetStyleBits(unit.hwnd, PBS_VERTICAL, IntOf(unit, property) == 1); break;
    case kProgressSmooth: SetStyleBits(unit.hwnd, PBS_SMOOTH, BoolOf(unit, property)); break;
    default: break;
  }
  return true;
}

// ---- 滑块条: 最小位置, 最大位置, 位置, 页改变值, 刻度类型, 单位刻度值 ---------------------------
enum SliderProperty { kSliderMin, kSliderMax, kSliderPos, kSliderPage, kSliderTicks, kSliderFrequency };

HWND CreateSlider(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  if (!CreateUnitControl(unit, TRACKBAR_CLASSW, WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS, 0,
                         parent, id, rect))
    return nullptr;
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ApplySlider(LiveUnit& unit, int32_t property, std::string* error) {
  if (!CheckPropertyValue(unit, property, error)) return false;
  HWND h = unit.hwnd;
  switch (property) {
    case kSliderMin:
    case kSliderMax:
    case kSliderPos: {
      const int32_t lo = IntOf(unit, kSliderMin), hi = IntOf(unit, kSliderMax);
      SendMessageW(h, TBM_SETRANGEMIN, FALSE, std::min(lo, hi));
      // The range is set without redrawing; TBM_SETPOS redraws once, with the final position.
      SendMessageW(h, TBM_SETRANGEMAX, FALSE, std::max(lo, hi));
      SetInt(unit, kSliderPos, ClampToRange(IntOf(unit, kSliderPos), lo, hi));
      SendMessageW(h, TBM_SETPOS, TRUE, IntOf(unit, kSliderPos));
      // Tick marks are set again with each range change. A stored frequency below 1 goes to the
      // control as 1.
      SendMessageW(h, TBM_SETTICFREQ, WPARAM(std::max(1, IntOf(unit, kSliderFrequency))), 0);
      break;
    }
    case kSliderPage: SendMessageW(h, TBM_SETPAGESIZE, 0, IntOf(unit, property)); break;
    case kSliderTicks: {
      const int32_t ticks = IntOf(unit, property);  // 无刻度, 单边刻度, 双边刻度
      // 0 hides the ticks, 2 draws them on both sides, and 1 clears both styles for ticks on one
      // side.
      SetStyleBits(h, TBS_NOTICKS, ticks == 0);
      SetStyleBits(h, TBS_BOTH, ticks == 2);
      break;
    }
    case kSliderFrequency:
      // A frequency of 0 or less is refused with a message, and the control keeps its previous
      // tick spacing.
      if (IntOf(unit, property) <= 0) {
        if (error) *error = "单位刻度值必须大于 0。";
        return false;
      }
      SendMessageW(h, TBM_SETTICFREQ, WPARAM(IntOf(unit, property)), 0);
      break;
    default: break;
  }
  return true;
}

void ReadSlider(LiveUnit& unit, int32_t property) {
  if (property == kSliderPos) SetInt(unit, kSliderPos, int32_t(SendMessageW(unit.hwnd, TBM_GETPOS, 0, 0)));
}

bool NotifySlider(LiveUnit& unit, UINT message, WPARAM, LPARAM, LRESULT* result) {
  if (message != WM_HSCROLL && message != WM_VSCROLL) return false;
  const int32_t pos = int32_t(SendMessageW(unit.hwnd, TBM_GETPOS, 0, 0));
  *result = 0;
  // Every scroll message reads the control, but the event fires only when the position really
  // moved.
  if (pos != IntOf(unit, kSliderPos)) {
    SetInt(unit, kSliderPos, pos);
    FireUnitEvent(unit, 0);  // 位置被改变
  }
  return true;
}

// ---- 调节器: 最小值, 最大值, 位置, 伙伴单元, 显示方向 -------------------------------------------
enum UpDownProperty { kUpDownMin, kUpDownMax, kUpDownPos, kUpDownBuddy, kUpDownHorizontal };

// The unit of the same running window that 伙伴单元 names (a unit whose type may be named, as an
// edit box), or null.
struct BuddySearch {
  // The name that 伙伴单元 holds, compared GBK-wise with each unit's record name.
  const std::string* name;
  // The up-down control itself, which can never be its own buddy.
  HWND self;
  HWND found;
};

// Only windows with a unit slot whose type carries kTypeFlagReferable18 are candidates. Returning
// FALSE ends the walk at the first match.
BOOL CALLBACK FindBuddy(HWND w, LPARAM lp) {
  auto* search = reinterpret_cast<BuddySearch*>(lp);
  const UnitSlot* slot = SlotOf(w);
  if (w != search->self && slot && (slot->typeFlags & kTypeFlagReferable18) &&
      GbkNamesEqual(slot->record.name, *search->name)) {
    search->found = w;
    return FALSE;
  }
  return TRUE;
}

// Connects the up-down control to its 伙伴单元: the arrows then change the buddy's number
// (UDS_SETBUDDYINT), which shows the position at once. A name that names no such unit (yet:
// the window connects again once all its units exist) leaves the control without a buddy. In
// design mode nothing is connected (the designer's edit box keeps its own text).
void ConnectBuddy(LiveUnit& unit) {
  if (unit.designMode || !unit.hwnd) return;
  const std::string& name = unit.values.values[kUpDownBuddy].bytes;
  BuddySearch search{&name, unit.hwnd, nullptr};
  HWND root = GetAncestor(unit.hwnd, GA_ROOT);
  // EnumChildWindows visits every descendant of the top-level window, so a buddy nested in another
  // container is found too.
  if (!name.empty() && root) EnumChildWindows(root, FindBuddy, reinterpret_cast<LPARAM>(&search));
  // This always sends UDM_SETBUDDY, so a null result also detaches any previous buddy.
  SendMessageW(unit.hwnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(search.found), 0);
  // With UDS_SETBUDDYINT, setting the position writes the stored number into the buddy's text.
  if (search.found) SendMessageW(unit.hwnd, UDM_SETPOS32, 0, IntOf(unit, kUpDownPos));
}

HWND CreateUpDown(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  if (!CreateUnitControl(unit, UPDOWN_CLASSW, WS_VISIBLE | UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_NOTHOUSANDS, 0,
                         parent, id, rect))
    return nullptr;
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ApplyUpDown(LiveUnit& unit, int32_t property, std::string* error) {
  if (!CheckPropertyValue(unit, property, error)) return false;
  switch (property) {
    case kUpDownMin:
    case kUpDownMax:
    case kUpDownPos: {
      const int32_t lo = IntOf(unit, kUpDownMin), hi = IntOf(unit, kUpDownMax);
      // The bounds go unsorted, so a minimum above the maximum makes the up arrow count down,
      // while the clamp below accepts either order.
      SendMessageW(unit.hwnd, UDM_SETRANGE32, WPARAM(lo), LPARAM(hi));
      SetInt(unit, kUpDownPos, ClampToRange(IntOf(unit, kUpDownPos), lo, hi));
      SendMessageW(unit.hwnd, UDM_SETPOS32, 0, IntOf(unit, kUpDownPos));
      break;
    }
    case kUpDownHorizontal:
      SetStyleBits(unit.hwnd, UDS_HORZ, IntOf(unit, property) == 1);
      break;
    case kUpDownBuddy:
      ConnectBuddy(unit);
      break;
    default: break;
  }
  return true;
}

void ReadUpDown(LiveUnit& unit, int32_t property) {
  if (property == kUpDownPos)
    SetInt(unit, kUpDownPos, int32_t(SendMessageW(unit.hwnd, UDM_GETPOS32, 0, 0)));
}

bool NotifyUpDown(LiveUnit& unit, UINT message, WPARAM, LPARAM lp, LRESULT* result) {
  if (message == WM_NOTIFY) {
    auto* change = reinterpret_cast<NMUPDOWN*>(lp);
    if (change->hdr.code != UDN_DELTAPOS) return false;
    // 调节钮被按下 (按钮值 1 up or right, -1 down or left); the handler's answer is the step.
    const bool rising = IntOf(unit, kUpDownMin) <= IntOf(unit, kUpDownMax);
    const int32_t button = (change->iDelta > 0) == rising ? 1 : -1;
    int32_t step = 0;
    // When a handler answers, its step replaces the control's delta, signed back to the range's
    // direction. With a rising range and an answer of 5, the value moves by 5; an answer of 0
    // stops the move.
    if (FireUnitEvent(unit, 0, {button}, &step)) change->iDelta = rising ? step : -step;
    *result = 0;
    return true;
  }
  if (message == WM_HSCROLL || message == WM_VSCROLL) {
    // The control reports a finished change with a scroll message, and the stored position is
    // refreshed from it.
    ReadUpDown(unit, kUpDownPos);
    *result = 0;
    return true;
  }
  return false;
}

// ---- 热键框: 热键键代码, 热键功能键状态 (1 Ctrl, 2 Shift, 4 Alt) -----------------------------------
enum HotkeyProperty { kHotkeyKey, kHotkeyModifiers };
// Bits of 热键功能键状态, mapped below to and from the hotkey control's HOTKEYF flags.
constexpr int32_t kModCtrl = 1, kModShift = 2, kModAlt = 4;

HWND CreateHotkey(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  if (!CreateUnitControl(unit, HOTKEY_CLASSW, WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE, parent, id, rect))
    return nullptr;
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ApplyHotkey(LiveUnit& unit, int32_t property, std::string* error) {
  if (!CheckPropertyValue(unit, property, error)) return false;
  const int32_t key = IntOf(unit, kHotkeyKey), mods = IntOf(unit, kHotkeyModifiers);
  // Both values are checked whichever one changed. When both are out of range, the message names
  // the key.
  if (key < 0 || key > 255 || mods < 0 || mods > 7) {
    if (error) *error = key < 0 || key > 255 ? "热键键代码必须在 0 到 255 之间。" : "热键功能键状态必须在 0 到 7 之间。";
    return false;
  }
  // For example, modifiers 5 (Ctrl and Alt) become HOTKEYF_CONTROL | HOTKEYF_ALT.
  const BYTE f = BYTE(((mods & kModCtrl) ? HOTKEYF_CONTROL : 0) | ((mods & kModShift) ? HOTKEYF_SHIFT : 0) |
                      ((mods & kModAlt) ? HOTKEYF_ALT : 0));
  SendMessageW(unit.hwnd, HKM_SETHOTKEY, MAKEWORD(BYTE(key), f), 0);
  return true;
}

void ReadHotkey(LiveUnit& unit, int32_t) {
  // The low byte is the key code and the high byte the modifier flags. Flags other than Ctrl,
  // Shift and Alt are dropped.
  const WORD k = WORD(SendMessageW(unit.hwnd, HKM_GETHOTKEY, 0, 0));
  const BYTE f = HIBYTE(k);
  SetInt(unit, kHotkeyKey, LOBYTE(k));
  SetInt(unit, kHotkeyModifiers, ((f & HOTKEYF_CONTROL) ? kModCtrl : 0) | ((f & HOTKEYF_SHIFT) ? kModShift : 0) |
                                     ((f & HOTKEYF_ALT) ? kModAlt : 0));
}

bool NotifyHotkey(LiveUnit& unit, UINT message, WPARAM wp, LPARAM, LRESULT* result) {
  // The hotkey control reports a new key through WM_COMMAND with EN_CHANGE.
  if (message != WM_COMMAND || HIWORD(wp) != EN_CHANGE) return false;
  ReadHotkey(unit, kHotkeyKey);
  FireUnitEvent(unit, 0);  // 热键被改变
  *result = 0;
  return true;
}

// ---- 工具条: 按钮, 图片组, 显示方式 (通常, 平面) ----------------------------------------------
enum ToolBarProperty { kToolButtons, kToolImages, kToolStyle };
// Command identifiers of a tool bar's buttons: the button's index added to this.
constexpr int32_t kToolButtonFirstId = 1000;

// Holds the image list the bar shows (destroyed with the state), the buttons as last shown, and
// one tip per button at the same index.
struct ToolBarState : UnitState {
  HIMAGELIST images = nullptr;
  std::vector<ToolButton> buttons;  // as shown
  std::vector<std::wstring> tips;
  ~ToolBarState() override {
    if (images) ImageList_Destroy(images);
  }
};

HWND CreateToolBar(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  // The state must exist before the control is made, because ApplyAllProperties below reaches it
  // through StateOf.
  NewState<ToolBarState>(unit);
  if (!CreateUnitControl(unit, TOOLBARCLASSNAMEW,
                         WS_VISIBLE | TBSTYLE_TOOLTIPS | TBSTYLE_LIST | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
                         0, parent, id, rect))
    return nullptr;
  // The control must know the TBBUTTON size before any button is added.
  SendMessageW(unit.hwnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ShowToolButtons(LiveUnit& unit, std::string* error) {
  std::vector<ToolButton> buttons;
  std::string message;
  // A decoding failure does not stop the rebuild: whatever buttons were decoded are shown, and the
  // message is reported at the end.
  const bool ok = DecodeToolButtons(BytesOf(unit, kToolButtons), &buttons, &message);
  auto* state = StateOf<ToolBarState>(unit);
  HWND h = unit.hwnd;
  while (SendMessageW(h, TB_BUTTONCOUNT, 0, 0) > 0) SendMessageW(h, TB_DELETEBUTTON, 0, 0);
  state->tips.clear();
  state->buttons = buttons;
  const int images = state->images ? ImageList_GetImageCount(state->images) : 0;
  for (size_t n = 0; n < buttons.size(); ++n) {
    const ToolButton& b = buttons[n];
    state->tips.push_back(WideFromGbkText(b.tip));
    TBBUTTON tb{};
    tb.idCommand = kToolButtonFirstId + int(n);
    // An image index outside the current list shows no image instead.
    tb.iBitmap = b.image >= 0 && b.image < images ? b.image : I_IMAGENONE;
    tb.fsState = BYTE((b.disabled ? 0 : TBSTATE_ENABLED) | (b.checked ? TBSTATE_CHECKED : 0));
    tb.fsStyle = BYTE(b.style == ToolButtonStyle::kSeparator ? BTNS_SEP
                      : b.style == ToolButtonStyle::kCheck   ? BTNS_CHECK | BTNS_AUTOSIZE
                                                             : BTNS_BUTTON | BTNS_AUTOSIZE);
    if (b.style != ToolButtonStyle::kSeparator) {
      std::wstring caption = WideFromGbkText(b.caption);
      // TB_ADDSTRINGW reads a run of zero-terminated strings ended by an empty one, so a second
      // zero is added.
      caption.push_back(L'\0');  // the list of strings ends with an empty one
      tb.iString = SendMessageW(h, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(caption.c_str()));
    }
    SendMessageW(h, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&tb));
  }
  SendMessageW(h, TB_AUTOSIZE, 0, 0);
  // The tips go to the bar's tip window directly: its requests for text reach the window that
  // holds the bar, which does not know the buttons.
  if (HWND tips = reinterpret_cast<HWND>(SendMessageW(h, TB_GETTOOLTIPS, 0, 0))) {
    for (size_t n = 0; n < state->tips.size(); ++n) {
      TTTOOLINFOW tool{};
      tool.cbSize = sizeof tool;
      tool.hwnd = h;
      // Each tip's tool id is the same command id its button was given.
      tool.uId = UINT_PTR(kToolButtonFirstId + n);
      tool.lpszText = state->tips[n].data();
      SendMessageW(tips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }
  InvalidateRect(h, nullptr, TRUE);
  if (!ok && error) *error = message;
  return ok;
}

bool ApplyToolBar(LiveUnit& unit, int32_t property, std::string* error) {
  if (!unit.extra) return true;  // destroyed
  if (!CheckPropertyValue(unit, property, error)) return false;
  auto* state = StateOf<ToolBarState>(unit);
  switch (property) {
    case kToolButtons: return ShowToolButtons(unit, error);
    case kToolImages: {
      HIMAGELIST old = state->images;
      // The bar is handed the new list before the old one is destroyed, so it never holds a
      // destroyed list.
      state->images = ImageListOf(BytesOf(unit, kToolImages));
      SendMessageW(unit.hwnd, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(state->images));
      if (old) ImageList_Destroy(old);
      // The buttons are rebuilt so that their image indexes are checked against the new list. Any
      // decoding error is dropped, and the change always succeeds.
      return ShowToolButtons(unit, nullptr) || true;
    }
    case kToolStyle: SetStyleBits(unit.hwnd, TBSTYLE_FLAT, IntOf(unit, property) == 1); return true;
    default: return true;
  }
}

void ReadToolBar(LiveUnit& unit, int32_t property) {
  if (!unit.extra) return;  // destroyed
  if (property != kToolButtons) return;
  // The copy starts from the buttons as shown, and only the check states are updated from the
  // control.
  std::vector<ToolButton> buttons = StateOf<ToolBarState>(unit)->buttons;
  // The user turns check buttons over.
  for (size_t n = 0; n < buttons.size(); ++n) {
    // TB_GETSTATE answers -1 for a command id the bar does not have.
    const LRESULT s = SendMessageW(unit.hwnd, TB_GETSTATE, kToolButtonFirstId + n, 0);
    if (s != -1 && buttons[n].style == ToolButtonStyle::kCheck) buttons[n].checked = (s & TBSTATE_CHECKED) != 0;
  }
  SetText(unit, kToolButtons, EncodeToolButtons(buttons));
}

bool NotifyToolBar(LiveUnit& unit, UINT message, WPARAM wp, LPARAM, LRESULT* result) {
  if (!unit.extra) return false;  // destroyed
  auto* state = StateOf<ToolBarState>(unit);
  if (message == WM_COMMAND) {
    // Command 1003 maps to button index 3.
    const int32_t index = int32_t(LOWORD(wp)) - kToolButtonFirstId;
    if (index < 0 || index >= int32_t(state->tips.size())) return false;
    // Stored check states are refreshed before the event, so the handler reads what the user sees.
    ReadToolBar(unit, kToolButtons);
    FireUnitEvent(unit, 0, {index});  // 被单击 (按钮索引)
    *result = 0;
    return true;
  }
  return false;
}

// ---- 状态条: 状态条项目, 显示尺寸调节器, 简单方式, 字体 ----------------------------------------
enum StatusProperty { kStatusParts, kStatusGrip, kStatusSimple, kStatusFont };

HWND CreateStatusBar(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  if (!CreateUnitControl(unit, STATUSCLASSNAMEW, WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN, 0,
                         parent, id, rect))
    return nullptr;
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ShowStatusParts(LiveUnit& unit, std::string* error) {
  std::vector<StatusPart> parts;
  std::string message;
  const bool ok = DecodeStatusParts(BytesOf(unit, kStatusParts), &parts, &message);
  // An empty or undecodable list still shows one default part.
  if (parts.empty()) parts.push_back(StatusPart{});
  std::vector<int> edges;
  int x = 0;
  // At most 255 parts reach the bar; any further decoded parts are dropped.
  for (size_t n = 0; n < parts.size() && n < 255; ++n) {
    // A part without a width takes the rest of the bar when it is the last, else 100 pixels.
    const bool last = n + 1 == parts.size();
    // Widths 50, -1, 80, -1 give right edges 50, 150, 230 and -1, where the final -1 reaches the
    // bar's end.
    if (parts[n].width < 0 && last) {
      edges.push_back(-1);
    } else {
      x += parts[n].width < 0 ? 100 : parts[n].width;
      edges.push_back(x);
    }
  }
  SendMessageW(unit.hwnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  for (size_t n = 0; n < edges.size(); ++n) {
    // The bar centres the text after one tab and puts it on the right after two.
    const wchar_t* lead = parts[n].align == ItemAlign::kCentre ? L"\t"
                          : parts[n].align == ItemAlign::kRight ? L"\t\t"
                                                                : L"";
    const std::wstring text = lead + WideFromGbkText(parts[n].caption);
    SendMessageW(unit.hwnd, SB_SETTEXTW, n, reinterpret_cast<LPARAM>(text.c_str()));
  }
  if (!ok && error) *error = message;
  return ok;
}

bool ApplyStatusBar(LiveUnit& unit, int32_t property, std::string* error) {
  if (!CheckPropertyValue(unit, property, error)) return false;
  switch (property) {
    case kStatusParts: return ShowStatusParts(unit, error);
    case kStatusGrip: SetStyleBits(unit.hwnd, SBARS_SIZEGRIP, BoolOf(unit, property)); return true;
    // Simple mode shows a single part in place of the list.
    case kStatusSimple: SendMessageW(unit.hwnd, SB_SIMPLE, BoolOf(unit, property), 0); return true;
    case kStatusFont: ApplyFont(unit, unit.values.values[property].font); return true;
    default: return true;
  }
}

bool NotifyStatusBar(LiveUnit& unit, UINT message, WPARAM, LPARAM lp, LRESULT* result) {
  if (message != WM_NOTIFY || reinterpret_cast<NMHDR*>(lp)->code != NM_CLICK) return false;
  const auto* mouse = reinterpret_cast<NMMOUSE*>(lp);
  // In simple mode, clicks always report part 0.
  const int32_t part = BoolOf(unit, kStatusSimple) || mouse->dwItemSpec == SB_SIMPLEID
                           ? 0
                           : int32_t(mouse->dwItemSpec);
  FireUnitEvent(unit, 0, {part});  // 被单击 (项目索引)
  *result = 0;
  return true;
}

// Each class pairs a unit type with its functions, with null where the unit has none. Both scroll
// bars share every function.
const UnitClass kHScroll{kTypeHScrollBar, CreateScroll, ApplyScroll, ReadScroll, NotifyScroll, NoOwnMethod, nullptr, nullptr};
const UnitClass kVScroll{kTypeVScrollBar, CreateScroll, ApplyScroll, ReadScroll, NotifyScroll, NoOwnMethod, nullptr, nullptr};
// The progress bar has no read or notify function: the user cannot move it.
const UnitClass kProgress{kTypeProgressBar, CreateProgress, ApplyProgress, nullptr, nullptr, NoOwnMethod, nullptr, nullptr};
const UnitClass kSlider{kTypeSlider, CreateSlider, ApplySlider, ReadSlider, NotifySlider, NoOwnMethod, nullptr, nullptr};
const UnitClass kUpDown{kTypeUpDown, CreateUpDown, ApplyUpDown, ReadUpDown, NotifyUpDown, NoOwnMethod, nullptr, nullptr};
const UnitClass kHotkey{kTypeHotkeyBox, CreateHotkey, ApplyHotkey, ReadHotkey, NotifyHotkey, NoOwnMethod, nullptr, nullptr};
// Only the tool bar here keeps a UnitState, so only it destroys one.
const UnitClass kToolBar{kTypeToolBar, CreateToolBar, ApplyToolBar, ReadToolBar, NotifyToolBar, NoOwnMethod, EditItemList, DestroyUnitState};
const UnitClass kStatusBar{kTypeStatusBar, CreateStatusBar, ApplyStatusBar, nullptr, NotifyStatusBar, NoOwnMethod, EditItemList, nullptr};

}  // namespace

const UnitClass* BarUnitClass(int32_t typeIndex) {
  // A linear search; null means the type is none of these bars.
  for (const UnitClass* c : {&kHScroll, &kVScroll, &kProgress, &kSlider, &kUpDown, &kHotkey, &kToolBar, &kStatusBar})
    if (c->typeIndex == typeIndex) return c;
  return nullptr;
}

}  // namespace lumo::units::win32
