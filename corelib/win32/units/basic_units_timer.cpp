// 时钟: while a program runs, a hidden message-only window whose timer sends 周期事件 every
// 时钟周期 milliseconds (0 stops it); in design mode a 26 x 26 picture of a clock.
#include "records/core_library.h"
#include "win32/units/basic_units_internal.h"
#include "win32/units/unit_framework.h"
#include "win32/units/unit_messages.h"

namespace lumo::units::win32 {

namespace {

constexpr wchar_t kTimerClass[] = L"LumoTimerUnit";
// The only timer id used; TimerProc treats a WM_TIMER with any other id like any other message.
constexpr UINT_PTR kTimerId = 1;
enum TimerProperty : int32_t { kTmInterval };

// Each tick of timer 1 fires kEvTimer on the unit found through the window's slot, and the event's
// result is thrown away. Nothing fires if the window has no slot or the unit has no event sink.
LRESULT CALLBACK TimerProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kTimerId) {
    if (UnitSlot* slot = SlotOf(w); slot && slot->unit.events) {
      int32_t ignored = 0;
      slot->unit.events->FireEvent(slot->unit, kEvTimer, {}, &ignored);
    }
    return 0;
  }
  return DefWindowProcW(w, message, wParam, lParam);
}

void Restart(LiveUnit& unit) {
  // Killed first so that a changed interval never leaves the old period running beside the new
  // one.
  KillTimer(unit.hwnd, kTimerId);
  const int32_t interval = PropertyOf(unit, kTmInterval).i;
  // Only a positive interval starts the timer, so 0 leaves it stopped; 500, for example, gives a
  // WM_TIMER every 500 ms.
  if (interval > 0) SetTimer(unit.hwnd, kTimerId, UINT(interval), nullptr);
}

HWND CreateTimer(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  if (unit.designMode) {
    // The design picture is always 26 x 26 at the rectangle's top-left, whatever size was asked.
    // Owner drawing hands its painting to NotifyTimer.
    RECT r{rect.left, rect.top, rect.left + 26, rect.top + 26};
    return CreateChild(unit, L"STATIC", SS_OWNERDRAW, 0, parent, id, r);
  }
  // The static initialiser registers the class only on the first running creation.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = TimerProc;
    wc.hInstance = CodeModule();
    wc.lpszClassName = kTimerClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  // HWND_MESSAGE makes an invisible, message-only window, so position, size and parent are
  // irrelevant. unit.hwnd is set before Restart because Restart reads it.
  HWND w = CreateWindowExW(0, kTimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, CodeModule(), nullptr);
  unit.hwnd = w;
  if (w) Restart(unit);
  return w;
}

bool ApplyTimer(LiveUnit& unit, int32_t p, std::string* error) {
  if (p != kTmInterval) return true;
  // The new value is already in the unit's values when this is called, so a negative one is
  // reported here.
  if (PropertyOf(unit, p).i < 0) {
    if (error) *error = "时钟周期不能小于零。";
    return false;
  }
  // A design-mode unit has only the picture and no timer to restart.
  if (!unit.designMode) Restart(unit);
  return true;
}

// The design-mode picture: a clock face with two hands.
bool NotifyTimer(LiveUnit&, UINT m, WPARAM, LPARAM lParam, LRESULT* result) {
  if (m != WM_DRAWITEM) return false;
  const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Ellipse(dc, r.left + 4, r.top + 4, r.right - 4, r.bottom - 4);
  // For a 26 x 26 item the centre is (13, 13), so one hand runs up to y = 7 and the other right to
  // x = 18.
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  MoveToEx(dc, cx, cy, nullptr);
  LineTo(dc, cx, r.top + 7);
  MoveToEx(dc, cx, cy, nullptr);
  LineTo(dc, r.right - 8, cy);
  // The old objects go back into the DC before the pen is deleted, so the pen is never deleted
  // while still selected.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  *result = TRUE;
  return true;
}

void DestroyTimer(LiveUnit& unit) {
  // Only a running unit's window carries a timer; the design STATIC has none.
  if (unit.hwnd && !unit.designMode) KillTimer(unit.hwnd, kTimerId);
}

const UnitClass kTimer{corelib::kTypeTimer, CreateTimer, ApplyTimer, nullptr, NotifyTimer, nullptr, nullptr, DestroyTimer};

}  // namespace

const UnitClass* TimerUnitClass() { return &kTimer; }

}  // namespace lumo::units::win32
