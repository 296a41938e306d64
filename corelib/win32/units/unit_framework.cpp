/*
 * Binds live units to their Win32 controls and supplies the behaviour all units share.
 * CreateLiveUnit decodes a unit record into a slot and has the unit class make the control. Attach
 * then records the slot and the control's previous procedure in a process-wide table before
 * putting UnitWindowProc in that procedure's place. Each message goes through HandleUnitMessage,
 * which reflects child notifications to the child's class, turns mouse, key, focus and character
 * input into the common events, and swallows input in design mode; what it leaves goes on to the
 * previous procedure. A slot's busy count is raised for the length of each message, so the slot
 * outlives the control's WM_NCDESTROY until the outermost message returns. The property, method
 * and record functions work on the slot's record and values, and push changes to the control when
 * there is one.
 */
#include "win32/units/unit_framework.h"

#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "base/le.h"
#include "libraries/library_records.h"
#include "platform/win32/code_page_text.h"
#include "records/core_library.h"
#include "runtime/rt_windows.h"
#include "units/item_lists.h"
#include "win32/units/unit_messages.h"
#include "win32/units/unit_support.h"

namespace lumo::units::win32 {

namespace {

// The unit controls of this process: each one's slot and the window procedure its class had
// before ours. Kept here rather than in window properties or a common-controls subclass: under
// Wine every property lookup is a round trip to the window server, and those subclasses look
// their data up on every message of the control, so building a window of many units spent
// most of its time there.
struct UnitWindow {
  UnitSlot* slot = nullptr;  // null once the slot has moved to another control
  // The procedure read from GWLP_WNDPROC at attach time; UnitWindowProc treats an entry with null
  // here as absent.
  WNDPROC previous = nullptr;
};

// Every access takes the one mutex, and Find returns the entry by value, so no caller holds a
// reference into the map once the lock is released.
class UnitWindowTable {
 public:
  void Add(HWND window, UnitSlot* slot, WNDPROC previous) {
    std::lock_guard<std::mutex> guard(lock_);
    // Replaces any entry already under this handle, so a reused handle takes the new slot and
    // procedure.
    windows_[window] = UnitWindow{slot, previous};
  }
  UnitWindow Find(HWND window) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = windows_.find(window);
    // A missing window gives an entry with both fields null.
    return it == windows_.end() ? UnitWindow{} : it->second;
  }
  void Unbind(HWND window) {
    std::lock_guard<std::mutex> guard(lock_);
    // Keeps the entry and its previous procedure, so the control's remaining messages up to
    // WM_NCDESTROY still reach its class.
    if (auto it = windows_.find(window); it != windows_.end()) it->second.slot = nullptr;
  }
  void Remove(HWND window) {
    std::lock_guard<std::mutex> guard(lock_);
    // Called only on WM_NCDESTROY, the last message a window receives.
    windows_.erase(window);
  }

 private:
  std::mutex lock_;
  std::unordered_map<HWND, UnitWindow> windows_;
};

UnitWindowTable& UnitWindows() {
  // A function-local static: it is built on first use, and C++11 makes that construction
  // thread-safe.
  static UnitWindowTable table;
  return table;
}

// Hands a message on to what handled the control's messages before the framework: the class's
// procedure (`previous`), or the next common-controls subclass when `previous` is null.
LRESULT Forward(WNDPROC previous, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // InputSubclassProc passes null, since it hooks in through SetWindowSubclass instead of
  // replacing the procedure.
  return previous ? CallWindowProcW(previous, window, message, wParam, lParam)
                  : DefSubclassProc(window, message, wParam, lParam);
}

const DataTypeDesc* CoreType(int32_t typeIndex) {
  const LibraryInfo* lib = corelib::Library();
  // Any index outside [0, typeCount) gives null.
  return typeIndex >= 0 && typeIndex < lib->typeCount ? &lib->types[typeIndex] : nullptr;
}

// Own properties are numbered from 0 after the type's kBasicPropertyEntries shared entries. For
// example, with 3 basic entries out of 10, properties 0 to 6 map to entries 3 to 9, and property 7
// gives null.
const PropertyInfo* OwnPropertyInfo(int32_t typeIndex, int32_t property) {
  const DataTypeDesc* t = CoreType(typeIndex);
  if (!t || property < 0 || property >= t->propertyCount - kBasicPropertyEntries) return nullptr;
  return &t->properties[kBasicPropertyEntries + property];
}

bool IsTopLevel(const UnitSlot& slot) {
  // A unit with no control is not top-level; otherwise top-level means the control lacks WS_CHILD.
  return slot.unit.hwnd && !(GetWindowLongPtrW(slot.unit.hwnd, GWL_STYLE) & WS_CHILD);
}

bool Functional(const UnitSlot& slot) { return slot.typeFlags & kTypeFlagFunctional; }

// The class frees what it made before the font and cursor are released; a system cursor
// (ownsCursor false) is left alone.
void FreeSlot(UnitSlot* slot) {
  if (slot->unit.cls && slot->unit.cls->destroy) slot->unit.cls->destroy(slot->unit);
  if (slot->unit.font) DeleteObject(slot->unit.font);
  if (slot->ownsCursor && slot->cursor) DestroyCursor(slot->cursor);
  delete slot;
}

// The GBK code of a typed character (a double-byte character as lead byte * 256 + trail
// byte), and back.
int32_t GbkCodeOfChar(wchar_t c) {
  // ASCII passes through unchanged, so 'A' gives 65.
  if (c < 0x80) return int32_t(c);
  std::string gbk = GbkTextFromWide(std::wstring_view(&c, 1));
  // Two bytes combine lead-first, e.g. 0xB0 and 0xA1 give 0xB0A1.
  if (gbk.size() == 2) return (int32_t(uint8_t(gbk[0])) << 8) | uint8_t(gbk[1]);
  // Any other conversion length returns the UTF-16 code unit unchanged.
  return gbk.size() == 1 ? uint8_t(gbk[0]) : int32_t(c);
}

wchar_t CharOfGbkCode(int32_t code) {
  // Other codes go through GBK: above 0xFF both bytes are used (0xB0A1 gives lead 0xB0, trail
  // 0xA1); otherwise only the low byte is used.
  if (code >= 0 && code < 0x80) return wchar_t(code);
  char bytes[2] = {char(code >> 8), char(code & 0xFF)};
  std::wstring w = WideFromGbkText(code > 0xFF ? std::string_view(bytes, 2) : std::string_view(bytes + 1, 1));
  // Only the first UTF-16 unit is kept, and an empty conversion gives character 0.
  return w.empty() ? wchar_t(0) : w[0];
}

// Fires a common event; true when a handler ran, with its result in *result (preset to `pass`).
bool Fire(UnitSlot& slot, int32_t event, std::vector<int32_t> args, int32_t* result, int32_t pass) {
  *result = pass;
  // Design-mode units and units without an event sink raise nothing, so the caller sees false and
  // the preset value.
  if (!slot.unit.events || slot.unit.designMode) return false;
  return slot.unit.events->FireEvent(slot.unit, event, args, result);
}

// The slot of the child control that sent a notification to `parent`.
UnitSlot* NotifyingChild(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND child = nullptr;
  switch (message) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // These messages carry the child control's handle in lParam.
      child = reinterpret_cast<HWND>(lParam);
      break;
    case WM_NOTIFY:
      // WM_NOTIFY names its sender in the NMHDR header.
      child = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
      break;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Owner-drawn menu items come from no child control, so the parent keeps them.
      if (item->CtlType != ODT_MENU) child = item->hwndItem;
      break;
    }
    case WM_MEASUREITEM: {
      const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
      // WM_MEASUREITEM carries only the control id, so the child is found among the parent's
      // dialog items.
      if (item->CtlType != ODT_MENU) child = GetDlgItem(parent, int(item->CtlID));
      break;
    }
    default:
      return nullptr;
  }
  (void)wParam;
  // A null lParam, as for a menu command or a window's own scroll bar, and the parent's own handle
  // are not child notifications.
  if (!child || child == parent) return nullptr;
  // Controls that are not units give null, and the parent handles the message as its own.
  return SlotOf(child);
}

bool IsInputMessage(UINT message) {
  // Key messages, client and non-client mouse messages, and WM_CONTEXTMENU.
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_CONTEXTMENU;
}

// Handles what every unit shares; false lets the control's own procedure have the message.
bool HandleUnitMessage(UnitSlot& slot, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                       WNDPROC previous, LRESULT* result) {
  // Reflected notifications of child units.
  if (UnitSlot* child = NotifyingChild(window, message, wParam, lParam)) {
    // The child's class answers into *result, and whether it did decides if the parent's procedure
    // still sees the message.
    const bool handled = child->unit.cls && child->unit.cls->notify &&
                         child->unit.cls->notify(child->unit, message, wParam, lParam, result);
    // A tab change reshows the page units whether or not the class handled the notification.
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == TCN_SELCHANGE &&
        child->unit.cls && child->unit.cls->typeIndex == corelib::kTypeTabControl && !child->gone)
      ShowCurrentTabPage(*child);
    // A reflected message never raises the parent's own events; if it is unhandled, it goes to the
    // parent control's procedure.
    return handled;
  }
  // Window units leave this request to their class's procedure. Other units let their class
  // answer, or else ask their own parent through ParentBackgroundBrush, so nested containers take
  // the brush of the nearest unit that supplies one.
  if (message == kMsgBackgroundBrush && slot.unit.cls->typeIndex != corelib::kTypeWindow) {
    if (slot.unit.cls && slot.unit.cls->notify &&
        slot.unit.cls->notify(slot.unit, message, wParam, lParam, result))
      return true;
    *result = reinterpret_cast<LRESULT>(ParentBackgroundBrush(window));
    return true;
  }
  // Drops the event sink and repaints, so the control shows its design look.
  if (message == kMsgDesignInit) {
    slot.unit.designMode = true;
    slot.unit.events = nullptr;
    InvalidateRect(window, nullptr, TRUE);
    *result = 1;
    return true;
  }
  // In design mode the control never activates on a click and shows a fixed system cursor. Input
  // messages are answered with 0 and never reach the control; all other messages, such as
  // painting, still do.
  if (slot.unit.designMode) {
    if (message == WM_MOUSEACTIVATE) {
      *result = MA_NOACTIVATE;
      return true;
    }
    if (message == WM_SETCURSOR) {
      SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
      *result = TRUE;
      return true;
    }
    if (IsInputMessage(message)) {
      *result = 0;
      return true;
    }
    return false;
  }
  // Fire presets this to the pass value given for each event.
  int32_t answer = 0;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE: {
      // Only these six mouse messages raise events; for example, middle-button messages go
      // straight to the control.
      const int32_t event = message == WM_LBUTTONDOWN   ? kEvLeftDown
                            : message == WM_LBUTTONUP   ? kEvLeftUp
                            : message == WM_LBUTTONDBLCLK ? kEvDoubleClick
                            : message == WM_RBUTTONDOWN ? kEvRightDown
                            : message == WM_RBUTTONUP   ? kEvRightUp
                                                        : kEvMouseMove;
      // Ctrl and Shift come from the message's key flags. Alt comes from the key state, because
      // mouse messages carry no Alt flag.
      const int32_t mods = ((wParam & MK_CONTROL) ? kModCtrl : 0) | ((wParam & MK_SHIFT) ? kModShift : 0) |
                           ((GetKeyState(VK_MENU) < 0) ? kModAlt : 0);
      // A handler answering 0 stops the message. With no handler, or a nonzero answer, the control
      // gets it too. For example, a left-down at (10, 20) with Shift held fires kEvLeftDown with
      // {10, 20, kModShift}.
      if (Fire(slot, event, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), mods}, &answer, 1) && !answer) {
        *result = 0;
        return true;
      }
      return false;
    }
    case WM_SETFOCUS:
      // The host learns of the focus before the event. Focus events never block, so the control
      // still processes the message.
      if (slot.host) slot.host->UnitFocused(slot);
      Fire(slot, kEvGotFocus, {}, &answer, 0);
      return false;
    case WM_KILLFOCUS:
      Fire(slot, kEvLostFocus, {}, &answer, 0);
      return false;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Reset on every key-down, so a flag left from an earlier key cannot eat this key's
      // character.
      slot.dropChar = false;
      if (Fire(slot, kEvKeyDown, {int32_t(wParam), ModifierState()}, &answer, 1) && !answer) {
        // The character message that follows a blocked key-down is dropped as well.
        slot.dropChar = true;
        *result = 0;
        return true;
      }
      // A plain Tab, Enter, Escape or F1 is offered to the host; if the host takes it, the key and
      // its character are both consumed.
      if (message == WM_KEYDOWN &&
          (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_F1) &&
          slot.host && slot.host->WindowKey(slot, wParam)) {
        slot.dropChar = true;
        *result = 0;
        return true;
      }
      return false;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (Fire(slot, kEvKeyUp, {int32_t(wParam), ModifierState()}, &answer, 1) && !answer) {
        *result = 0;
        return true;
      }
      return false;
    case WM_CHAR: {
      // Consumes the one character paired with a key-down that was blocked above.
      if (slot.dropChar) {
        slot.dropChar = false;
        *result = 0;
        return true;
      }
      // Handlers see GBK codes, not UTF-16.
      const int32_t code = GbkCodeOfChar(wchar_t(wParam));
      // No handler, or an answer equal to the code, lets the control take the original message
      // unchanged.
      if (!Fire(slot, kEvChar, {code}, &answer, code) || answer == code) return false;
      if (answer == 0) {
        *result = 0;
        return true;
      }
      *result = Forward(previous, window, message, WPARAM(CharOfGbkCode(answer)), lParam);
      return true;
    }
    case WM_SETCURSOR:
      // A unit cursor applies only over the client area, which leaves the border cursors to the
      // system.
      if (slot.cursor && LOWORD(lParam) == HTCLIENT) {
        SetCursor(slot.cursor);
        *result = TRUE;
        return true;
      }
      return false;
  }
  return false;
}

LRESULT CALLBACK UnitWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The entry is copied, so the lock is not held while the message runs and handlers may add or
  // remove entries.
  const UnitWindow entry = UnitWindows().Find(window);
  // With no entry, only default handling remains.
  if (!entry.previous) return DefWindowProcW(window, message, wParam, lParam);
  UnitSlot* slot = entry.slot;
  // A detached control passes its messages straight to its class, until its WM_NCDESTROY removes
  // the entry.
  if (!slot) {
    const LRESULT result = CallWindowProcW(entry.previous, window, message, wParam, lParam);
    if (message == WM_NCDESTROY) UnitWindows().Remove(window);
    return result;
  }
  // Nested messages each raise the count, so the slot stays alive until the outermost message
  // returns.
  ++slot->busy;
  LRESULT result = 0;
  if (!HandleUnitMessage(*slot, window, message, wParam, lParam, entry.previous, &result))
    result = CallWindowProcW(entry.previous, window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    UnitWindows().Remove(window);
    // Acts only if the slot is still bound to this window.
    if (slot->unit.hwnd == window) {
      slot->gone = true;
      slot->unit.hwnd = nullptr;
      if (slot->host) slot->host->UnitGone(*slot);
      // Whatever is still handling a message of the control must not reach its window again
      // (the window may be freed once its own messages return).
      slot->host = nullptr;
      slot->unit.events = nullptr;
    }
  }
  // A control destroyed while messages are still running is freed by whichever call brings the
  // count back to 0.
  if (--slot->busy == 0 && slot->gone) FreeSlot(slot);
  return result;
}

// Installing and removing the subclass must use the same id.
constexpr UINT_PTR kInputSubclassId = 0x4C554E;

// A part of a unit's control that takes input itself (a combo box's edit box): its mouse, key
// and focus messages raise the unit's common events as the control's own would.
LRESULT CALLBACK InputSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR) {
  // The subclass is removed on the part's last message, so nothing of it outlives the window.
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, InputSubclassProc, kInputSubclassId);
    return DefSubclassProc(window, message, wParam, lParam);
  }
  // The unit is found through the part's parent control.
  UnitSlot* slot = SlotOf(GetParent(window));
  const bool input = IsInputMessage(message) || message == WM_SETFOCUS || message == WM_KILLFOCUS ||
                     message == WM_SETCURSOR || message == WM_MOUSEACTIVATE;
  // Only input, focus, cursor and activation messages reach the unit's handling. Everything else,
  // and every message once the unit is gone, goes down the subclass chain.
  if (!slot || slot->gone || !input) return DefSubclassProc(window, message, wParam, lParam);
  ++slot->busy;
  LRESULT result = 0;
  // Passing null as the earlier procedure sends any replaced character through DefSubclassProc.
  if (!HandleUnitMessage(*slot, window, message, wParam, lParam, nullptr, &result))
    result = DefSubclassProc(window, message, wParam, lParam);
  if (--slot->busy == 0 && slot->gone) FreeSlot(slot);
  return result;
}

// The framework's procedure takes the control's messages first; the table is filled before the
// procedure is set, so no message reaches it unbound.
void Attach(UnitSlot* slot, HWND window) {
  slot->unit.hwnd = window;
  // The class's procedure is read before it is replaced, so every message passed on can still
  // reach it.
  UnitWindows().Add(window, slot, reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)));
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UnitWindowProc));
}

// The slot leaves the control (which is destroyed next); the control's messages go on to its
// class's procedure until then.
void Detach(UnitSlot* slot, HWND window) {
  // The entry stays with no slot, so the old control's destruction neither marks the slot gone nor
  // frees it.
  UnitWindows().Unbind(window);
  slot->unit.hwnd = nullptr;
}

// The cursor of the mouse-pointer data: four bytes holding 0 (the control's own) or a system
// cursor number, or the bytes of a cursor file.
HCURSOR CursorOf(const std::vector<uint8_t>& data, bool* owned) {
  *owned = false;
  // Four bytes or fewer hold a cursor number. Fewer than four, or 0, means no unit cursor, and the
  // control keeps its own.
  if (data.size() <= 4) {
    uint32_t id = 0;
    if (data.size() == 4) id = LoadLE32(data.data());
    // System cursors are shared, so *owned stays false and they are never destroyed.
    return id ? LoadCursorW(nullptr, MAKEINTRESOURCEW(id)) : nullptr;
  }
  // A cursor file: a 6-byte header, 16-byte entries (hot spot at 4, size at 8, offset at 12).
  if (data.size() < 22 || LoadLE16(data.data() + 2) != 2 || LoadLE16(data.data() + 4) == 0) return nullptr;
  const uint8_t* entry = data.data() + 6;
  const uint32_t size = LoadLE32(entry + 8), offset = LoadLE32(entry + 12);
  // Checks offset and size without adding them, so a large size cannot wrap. For example, with 100
  // bytes, offset 90 and size 20 fail because 20 > 10.
  if (offset > data.size() || size > data.size() - offset) return nullptr;
  // CreateIconFromResourceEx expects a cursor resource, which is the hot spot's two 16-bit values
  // followed by the image.
  std::vector<uint8_t> resource(4 + size);
  std::memcpy(resource.data(), entry + 4, 4);  // the hot spot
  std::memcpy(resource.data() + 4, data.data() + offset, size);
  HCURSOR c = reinterpret_cast<HCURSOR>(
      CreateIconFromResourceEx(resource.data(), DWORD(resource.size()), FALSE, 0x00030000, 0, 0, 0));
  *owned = c != nullptr;
  return c;
}

void ApplyCursor(UnitSlot& slot) {
  // The old cursor is destroyed only if the slot made it.
  if (slot.ownsCursor && slot.cursor) DestroyCursor(slot.cursor);
  slot.cursor = CursorOf(slot.record.mousePointer, &slot.ownsCursor);
}

// Shows the basic properties the record holds on the control.
void ApplyBasic(UnitSlot& slot) {
  HWND w = slot.unit.hwnd;
  if (!w) return;
  ApplyCursor(slot);
  // The cursor is set even in design mode and for functional units; for those units the styles are
  // left as created.
  if (slot.unit.designMode || Functional(slot)) return;
  // Only what differs from the control's styles is changed: each change costs a window
  // operation, and a window of many units is built through here unit by unit.
  const LONG_PTR style = GetWindowLongPtrW(w, GWL_STYLE);
  const bool disabled = slot.record.flags & kUnitDisabled;
  if (bool(style & WS_DISABLED) != disabled) EnableWindow(w, !disabled);
  // Top-level windows keep their own tab stop and visibility.
  if (!IsTopLevel(slot)) {
    const bool focusable = slot.record.flags & kUnitFocusable;
    if (bool(style & WS_TABSTOP) != focusable) SetStyleBits(w, WS_TABSTOP, focusable);
    const bool visible = slot.record.flags & kUnitVisible;
    // SW_SHOWNA shows the control without activating it, so building a window does not move focus.
    if (bool(style & WS_VISIBLE) != visible) ShowWindow(w, visible ? SW_SHOWNA : SW_HIDE);
  }
}

RECT ControlRect(const UnitSlot& slot) {
  RECT r{slot.record.left, slot.record.top, slot.record.left + slot.record.width,
         slot.record.top + slot.record.height};
  HWND w = slot.unit.hwnd;
  // Without a control, or for a running functional unit, the record's geometry is the answer.
  if (!w || (Functional(slot) && !slot.unit.designMode)) return r;
  // The designed window sits on the designer's canvas; its stored position is its own.
  if (slot.unit.designMode && slot.unit.cls->typeIndex == corelib::kTypeWindow) {
    RECT client;
    GetWindowRect(w, &client);
    // Only the size comes from the control; the position stays the record's.
    r.right = r.left + (client.right - client.left);
    r.bottom = r.top + (client.bottom - client.top);
    return r;
  }
  // Screen coordinates are mapped into the parent's client area. For example, a control at screen
  // (300, 200) whose parent's client origin is at (250, 150) reports left 50, top 50.
  GetWindowRect(w, &r);
  if (HWND parent = GetParent(w); parent && !IsTopLevel(slot))
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Lets an error path set an optional message and return false in one statement.
bool Fail(std::string* error, const char* text) {
  if (error) *error = text;
  return false;
}

}  // namespace

HINSTANCE CodeModule() {
  // The module is found from this function's address, so the result is the module holding this
  // code. The reference count is left unchanged, and the result is cached.
  static HINSTANCE module = [] {
    HMODULE m = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&CodeModule), &m);
    return m;
  }();
  return module;
}

// InputSubclassProc finds the unit through GetParent, so the part's parent must be the unit's
// control.
void ForwardInput(HWND part) { SetWindowSubclass(part, InputSubclassProc, kInputSubclassId, 0); }

UnitSlot* SlotOf(HWND window) { return window ? UnitWindows().Find(window).slot : nullptr; }

// Core-library types have 1 in the high 16 bits and a 1-based index in the low 16. For example,
// 0x00010003 gives index 2, while another library number or an index of 0 gives -1.
int32_t CoreTypeIndex(uint32_t typeCode) {
  if ((typeCode >> 16) != 1) return -1;
  const int32_t index = int32_t(typeCode & 0xFFFF) - 1;
  return index >= 0 && index < corelib::kTypeCount ? index : -1;
}

int32_t ModifierState() {
  // GetKeyState is negative while a key is down, as of the message being processed.
  return (GetKeyState(VK_CONTROL) < 0 ? kModCtrl : 0) | (GetKeyState(VK_SHIFT) < 0 ? kModShift : 0) |
         (GetKeyState(VK_MENU) < 0 ? kModAlt : 0);
}

HBRUSH ParentBackgroundBrush(HWND control) {
  HWND parent = GetParent(control);
  // Only unit parents are asked; a 0 answer, or a parent that is not a unit, gives the button-face
  // brush.
  if (parent && SlotOf(parent))
    if (LRESULT brush = SendMessageW(parent, kMsgBackgroundBrush, 0, 0)) return reinterpret_cast<HBRUSH>(brush);
  return GetSysColorBrush(COLOR_BTNFACE);
}

void AlignBackgroundBrush(HWND control, HDC dc) {
  HWND window = GetParent(control);
  // Climbs to the nearest window unit above the control.
  for (; window; window = GetParent(window)) {
    const UnitSlot* s = SlotOf(window);
    if (s && s->unit.cls && s->unit.cls->typeIndex == corelib::kTypeWindow) break;
  }
  POINT at{0, 0};
  if (window) MapWindowPoints(control, window, &at, 1);
  // Offsets the brush origin by the control's position in that window, so a patterned background
  // lines up across its controls; with no window unit above, the origin is 0, 0.
  SetBrushOrgEx(dc, -at.x, -at.y, nullptr);
}

UnitSlot* CreateLiveUnit(const UnitRecord& record, const CreateRequest& request,
                         UnitNotices& notices, std::string* error) {
  // Type codes outside the core library, and types without a class, are refused before anything is
  // allocated.
  const int32_t typeIndex = CoreTypeIndex(record.type);
  const UnitClass* cls = typeIndex >= 0 ? UnitClassFor(typeIndex) : nullptr;
  if (!cls) {
    if (error) *error = "窗口单元“" + record.name + "”的类型不被本支持库支持。";
    return nullptr;
  }
  auto* slot = new UnitSlot;
  slot->record = record;
  // The live control is tracked in unit.hwnd instead, and CurrentRecord clears this field again
  // when saving.
  slot->record.windowHandle = 0;
  slot->typeFlags = CoreType(typeIndex)->flags;
  slot->host = request.host;
  slot->unit.cls = cls;
  slot->unit.windowId = request.windowId;
  slot->unit.unitId = request.unitId;
  slot->unit.designMode = request.designMode;
  // Design-mode units never get an event sink, so Fire does nothing for them.
  slot->unit.events = request.designMode ? nullptr : request.events;
  std::string message;
  // Damaged data, whole or an item list inside it, gives defaults and a notice.
  if (!DecodeValues(typeIndex, record.properties.data(), record.properties.size(), &slot->unit.values,
                    &message) ||
      !CheckItemLists(&slot->unit.values, &message))
    notices.Notice((record.name.empty() ? std::string() : "“" + record.name + "”：") + message);
  // The framework's procedure is not yet attached, so messages sent during creation go only to the
  // class.
  HWND w = cls->create(slot->unit, request.parent, request.controlId, request.rect);
  if (!w) {
    if (error) *error = "窗口单元“" + record.name + "”无法创建。";
    slot->unit.hwnd = nullptr;
    // FreeSlot still runs the class's destroy hook, so that hook must accept a unit whose create
    // failed.
    FreeSlot(slot);
    return nullptr;
  }
  // Binding after creation puts the slot in place before ApplyBasic and every later message.
  Attach(slot, w);
  // A class that set no font gets the stock GUI font; functional units are skipped.
  if (!slot->unit.font && !Functional(*slot))
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  ApplyBasic(*slot);
  return slot;
}

bool RecreateUnitControl(LiveUnit& unit) {
  UnitSlot* slot = SlotOf(unit.hwnd);
  // Only a unit whose control is bound to this same slot can be rebuilt.
  if (!slot || &slot->unit != &unit) return false;
  // The parent, id, geometry, z-order neighbour, visibility and focus are read before the old
  // control goes, so the new control can take its place.
  HWND old = unit.hwnd;
  HWND parent = GetParent(old);
  const int32_t id = int32_t(GetDlgCtrlID(old));
  RECT rect = ControlRect(*slot);
  HWND above = GetWindow(old, GW_HWNDPREV);
  const bool visible = GetWindowLongPtrW(old, GWL_STYLE) & WS_VISIBLE;
  const bool focused = GetFocus() == old || IsChild(old, GetFocus());
  // The class frees what it made for the old control; the values stay in the unit.
  if (unit.cls->destroy) unit.cls->destroy(unit);
  // The extra and font fields are reset, so create starts as it would for a new unit.
  unit.extra = nullptr;
  if (unit.font) DeleteObject(unit.font);
  unit.font = nullptr;
  // Detaching first keeps the old control's WM_NCDESTROY from marking the slot gone or freeing it.
  Detach(slot, old);
  DestroyWindow(old);
  HWND fresh = unit.cls->create(unit, parent, id, rect);
  if (!fresh) {
    // The slot is not freed; the unit is simply left without a control.
    unit.hwnd = nullptr;
    return false;
  }
  Attach(slot, fresh);
  if (!unit.font) SendMessageW(fresh, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  // GW_HWNDPREV gave the sibling above the old control. Inserting after it restores the old
  // z-order, and with no sibling the control goes on top.
  SetWindowPos(fresh, above ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ApplyBasic(*slot);
  // ApplyBasic leaves visibility alone in design mode, so the old state is restored here.
  if (unit.designMode && visible) ShowWindow(fresh, SW_SHOWNA);
  // Focus that was anywhere in the old control, including its parts, moves to the new control.
  if (focused) SetFocus(fresh);
  return true;
}

bool ConvertValue(const Value& value, ValueKind want, Value* out) {
  // Ints and bools share the integer field, and doubles and date-times share the double field.
  const bool number = value.kind == ValueKind::kInt || value.kind == ValueKind::kBool;
  const bool real = value.kind == ValueKind::kDouble || value.kind == ValueKind::kDateTime;
  const bool data = value.kind == ValueKind::kText || value.kind == ValueKind::kBytes;
  switch (want) {
    case ValueKind::kInt:
      // Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2.
      if (number) *out = Value::Int(value.i);
      else if (real) *out = Value::Int(int32_t(value.d));
      else return false;
      return true;
    case ValueKind::kBool:
      if (number) *out = Value::Bool(value.i != 0);
      else if (real) *out = Value::Bool(value.d != 0);
      else return false;
      return true;
    case ValueKind::kDouble:
    case ValueKind::kDateTime:
      if (!number && !real) return false;
      *out = Value::Double(real ? value.d : double(value.i));
      out->kind = want;
      return true;
    case ValueKind::kText:
    case ValueKind::kBytes:
      // Text and bytes interchange with the same bytes.
      if (!data) return false;
      *out = value;
      out->kind = want;
      return true;
    case ValueKind::kFont:
      if (value.kind != ValueKind::kFont) return false;
      *out = value;
      return true;
    case ValueKind::kOmitted:
      return false;
  }
  return false;
}

bool UnitPropertyEditable(const UnitSlot& slot, int32_t property) {
  // A negative number is a basic property, editable only if it is not below rt::kPropTabOrder.
  if (property < 0) return property >= rt::kPropTabOrder;
  const PropertyInfo* info = OwnPropertyInfo(slot.unit.cls->typeIndex, property);
  if (!info || (info->flags & kPropFlagReadOnly)) return false;
  // Runtime-only properties cannot be edited while designing.
  return !(slot.unit.designMode && (info->flags & kPropFlagRuntimeOnly));
}

bool GetUnitProperty(UnitSlot& slot, int32_t property, Value* value, std::string* error) {
  const UnitRecord& r = slot.record;
  // Left, top, width and height count down from kPropLeft, so kPropLeft - property indexes the
  // array; kPropLeft - 2 reads the width.
  if (property <= rt::kPropLeft && property >= rt::kPropHeight) {
    const RECT rect = ControlRect(slot);
    const int32_t v[4] = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    *value = Value::Int(v[rt::kPropLeft - property]);
    return true;
  }
  switch (property) {
    case rt::kPropName: *value = Value::Text(r.name); return true;
    case rt::kPropRemark: *value = Value::Text(r.remark); return true;
    case rt::kPropTag: *value = Value::Text(r.tagText); return true;
    case rt::kPropVisible: *value = Value::Bool(r.flags & kUnitVisible); return true;
    case rt::kPropDisabled: *value = Value::Bool(r.flags & kUnitDisabled); return true;
    case rt::kPropMousePointer:
      *value = Value::Bytes(std::string(r.mousePointer.begin(), r.mousePointer.end()));
      return true;
    case rt::kPropFocusable: *value = Value::Bool(r.flags & kUnitFocusable); return true;
    case rt::kPropTabOrder: *value = Value::Int(r.tabOrder); return true;
  }
  LiveUnit& u = slot.unit;
  // Own properties are refused past the decoded values.
  if (property < 0 || property >= int32_t(u.values.values.size())) return Fail(error, "本对象没有这个属性。");
  // The class first refreshes the value from the control, so the caller sees any change made on
  // the control itself.
  if (u.cls->read && u.hwnd) u.cls->read(u, property);
  *value = u.values.values[size_t(property)];
  return true;
}

bool SetUnitProperty(UnitSlot& slot, int32_t property, const Value& value, std::string* error) {
  UnitRecord& r = slot.record;
  HWND w = slot.unit.hwnd;
  // Named basic properties take text, bool or bytes, other negative numbers take int, and own
  // properties take the kind their type declares.
  const ValueKind want = property == rt::kPropName || property == rt::kPropRemark || property == rt::kPropTag
                             ? ValueKind::kText
                         : property == rt::kPropVisible || property == rt::kPropDisabled ||
                                 property == rt::kPropFocusable
                             ? ValueKind::kBool
                         : property == rt::kPropMousePointer ? ValueKind::kBytes
                         : property < 0                      ? ValueKind::kInt
                         : PropertyValueKind(slot.unit.cls->typeIndex, property);
  Value v;
  // A mouse pointer may also be given as a system cursor's number.
  if (property == rt::kPropMousePointer && (value.kind == ValueKind::kInt)) {
    // Stored as the four little-endian bytes that CursorOf reads as a cursor number.
    v = Value::Bytes(std::string(4, '\0'));
    StoreLE32(reinterpret_cast<uint8_t*>(v.bytes.data()), uint32_t(value.i));
  } else if (!ConvertValue(value, want, &v)) {
    return Fail(error, "属性值的类型不对。");
  }
  if (property <= rt::kPropLeft && property >= rt::kPropHeight) {
    RECT rect = ControlRect(slot);
    // Only one coordinate changes. For example, setting width 200 on a control at (10, 20) sized
    // 80 by 30 gives 10, 20, 200, 30.
    int32_t g[4] = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    g[rt::kPropLeft - property] = v.i;
    r.left = g[0], r.top = g[1], r.width = g[2], r.height = g[3];
    // Running functional units only store the geometry.
    if (w && (!Functional(slot) || slot.unit.designMode))
      SetWindowPos(w, nullptr, g[0], g[1], g[2], g[3], SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
  }
  auto flag = [&](uint32_t bit, bool on) { r.flags = on ? (r.flags | bit) : (r.flags & ~bit); };
  switch (property) {
    case rt::kPropName: r.name = v.bytes; return true;
    case rt::kPropRemark: r.remark = v.bytes; return true;
    case rt::kPropTag: r.tagText = v.bytes; return true;
    case rt::kPropVisible:
      flag(kUnitVisible, v.i);
      // A top-level window is shown with activation, a child without.
      if (w && !slot.unit.designMode && !Functional(slot)) ShowWindow(w, v.i ? (IsTopLevel(slot) ? SW_SHOW : SW_SHOWNA) : SW_HIDE);
      return true;
    case rt::kPropDisabled:
      flag(kUnitDisabled, v.i);
      if (w && !slot.unit.designMode && !Functional(slot)) EnableWindow(w, !v.i);
      return true;
    case rt::kPropMousePointer:
      r.mousePointer.assign(v.bytes.begin(), v.bytes.end());
      ApplyCursor(slot);
      return true;
    case rt::kPropFocusable:
      flag(kUnitFocusable, v.i);
      if (w && !slot.unit.designMode && !IsTopLevel(slot)) SetStyleBits(w, WS_TABSTOP, v.i);
      return true;
    case rt::kPropTabOrder: r.tabOrder = v.i; return true;
  }
  LiveUnit& u = slot.unit;
  if (property < 0 || property >= int32_t(u.values.values.size())) return Fail(error, "本对象没有这个属性。");
  // Read-only own properties are refused before anything changes.
  if (const PropertyInfo* info = OwnPropertyInfo(u.cls->typeIndex, property);
      info && (info->flags & kPropFlagReadOnly))
    return Fail(error, "本属性只可读。");
  // The old value is kept, so a refused apply leaves the unit as it was.
  Value old = u.values.values[size_t(property)];
  u.values.values[size_t(property)] = v;
  std::string why;
  // A class without an apply hook only stores the value.
  if (u.cls->apply && !u.cls->apply(u, property, &why)) {
    u.values.values[size_t(property)] = std::move(old);
    if (error) *error = why.empty() ? std::string("属性值无效。") : why;
    return false;
  }
  // Every accepted own-property change of a tab control redoes page visibility.
  if (u.cls->typeIndex == corelib::kTypeTabControl) ShowCurrentTabPage(slot);
  return true;
}

void ShowCurrentTabPage(UnitSlot& tab) {
  HWND control = tab.unit.hwnd;
  if (!control) return;
  // The record's child list holds the units of each page in turn, pages separated by a 0.
  std::vector<std::pair<uint32_t, int32_t>> pageOf;
  int32_t page = 0;
  for (uint32_t id : tab.record.children) {
    // For example, children {5, 6, 0, 7} put units 5 and 6 on page 0 and unit 7 on page 1.
    if (id == 0) ++page;
    else pageOf.emplace_back(id, page);
  }
  // TCM_GETCURSEL gives -1 when nothing is selected, which matches no page, so every unit is
  // hidden.
  const int32_t current = int32_t(SendMessageW(control, TCM_GETCURSEL, 0, 0));
  for (HWND c = GetWindow(control, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    UnitSlot* s = SlotOf(c);
    // Only direct children of the tab control that are units are considered.
    if (!s || s == &tab) continue;
    // A unit missing from the list counts as page 0, and a listed duplicate takes its last page.
    int32_t onPage = 0;
    for (const auto& [id, p] : pageOf)
      if (id == s->unit.unitId) onPage = p;
    // In design mode every unit on the current page is shown; running units also need their
    // visible flag.
    const bool show = onPage == current && (s->unit.designMode || (s->record.flags & kUnitVisible));
    if (bool(GetWindowLongPtrW(c, GWL_STYLE) & WS_VISIBLE) != show) ShowWindow(c, show ? SW_SHOWNA : SW_HIDE);
  }
}

bool CallUnitMethod(UnitSlot& slot, int32_t command, const std::vector<Value>& args, Value* result,
                    std::string* error) {
  HWND w = slot.unit.hwnd;
  // An argument that is missing or cannot become an int gives the fallback.
  auto intArg = [&](size_t n, int32_t fallback) {
    Value v;
    return n < args.size() && ConvertValue(args[n], ValueKind::kInt, &v) ? v.i : fallback;
  };
  switch (command) {
    case corelib::kMcDestroy:
      // The control's WM_NCDESTROY, in UnitWindowProc, then marks the slot gone.
      if (w) DestroyWindow(w);
      return true;
    case corelib::kMcSetFocus:
      if (!w) return Fail(error, "本对象不能获得焦点。");
      // A top-level window is brought to the foreground before it takes focus.
      if (IsTopLevel(slot)) SetForegroundWindow(w);
      SetFocus(w);
      return true;
    case corelib::kMcHasFocus: {
      HWND focus = GetFocus();
      *result = Value::Bool(w && focus && (focus == w || IsChild(w, focus)));
      return true;
    }
    case corelib::kMcZOrder:
      // 0, or no argument, raises the control to the top; any other value sends it to the bottom.
      if (w) SetWindowPos(w, intArg(0, 0) == 0 ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      return true;
    case corelib::kMcMove: {
      const RECT rect = ControlRect(slot);
      // Omitted arguments keep the current geometry, so moving only left and top keeps the size.
      const int32_t left = intArg(0, rect.left), top = intArg(1, rect.top);
      const int32_t width = intArg(2, rect.right - rect.left), height = intArg(3, rect.bottom - rect.top);
      slot.record.left = left, slot.record.top = top, slot.record.width = width, slot.record.height = height;
      if (w && (!Functional(slot) || slot.unit.designMode))
        SetWindowPos(w, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
      return true;
    }
    case corelib::kMcRefresh:
      if (w) RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
      return true;
    case corelib::kMcLockUpdate:
      // Redrawing stays off until kMcUnlockUpdate, which repaints the control and all its
      // children.
      if (w) SendMessageW(w, WM_SETREDRAW, FALSE, 0);
      return true;
    case corelib::kMcUnlockUpdate:
      if (w) {
        SendMessageW(w, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
      }
      return true;
    case corelib::kMcGetHandle:
      *result = Value::Int(int32_t(reinterpret_cast<intptr_t>(w)));
      return true;
  }
  // Only commands the type lists are its methods.
  const DataTypeDesc* type = CoreType(slot.unit.cls->typeIndex);
  bool listed = false;
  for (int32_t i = 0; type && i < type->memberCommandCount; ++i) listed |= type->memberCommands[i] == command;
  // A listed command still fails if the class has no method hook.
  if (!listed || !slot.unit.cls->method) return Fail(error, "本对象没有这个方法。");
  return slot.unit.cls->method(slot.unit, command, args, result, error);
}

std::vector<uint8_t> CurrentRecord(UnitSlot& slot) {
  // Works on a copy, so the slot's record is unchanged.
  UnitRecord r = slot.record;
  r.windowHandle = 0;
  // In design mode the designer keeps the geometry (units on the window sit below its menu
  // bar there); a running unit reports where it is.
  if (slot.unit.hwnd && !slot.unit.designMode && !Functional(slot)) {
    const RECT rect = ControlRect(slot);
    r.left = rect.left, r.top = rect.top, r.width = rect.right - rect.left, r.height = rect.bottom - rect.top;
  }
  LiveUnit& u = slot.unit;
  // Every own property is refreshed from the control before the values are encoded.
  if (u.cls->read && u.hwnd)
    for (int32_t n = 0; n < int32_t(u.values.values.size()); ++n) u.cls->read(u, n);
  r.properties = EncodeValues(u.values);
  return r.Build();
}

}  // namespace lumo::units::win32
