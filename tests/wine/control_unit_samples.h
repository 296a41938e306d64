#pragma once
// Sample data for the tests of the unit classes beyond the basic ones: pictures as byte sets
// and a parent window that hands its children's notifications to their units, as the window
// of a running program does.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/le.h"
#include "win32/units/unit_class.h"

namespace lumo::units::testing {

// A 24-bit BMP file of w x h pixels whose colour at (x, y) is colour(x, y) (a COLORREF).
template <typename ColourAt>
std::string BmpBytes(int w, int h, ColourAt colour) {
  const uint32_t stride = (uint32_t(w) * 3 + 3) & ~3u;
  std::vector<uint8_t> out;
  ByteWriter b(out);
  b.U8('B'), b.U8('M'), b.U32(54 + stride * h), b.U32(0), b.U32(54);
  b.U32(40), b.I32(w), b.I32(h), b.U16(1), b.U16(24), b.U32(0), b.U32(stride * h), b.U32(2835),
      b.U32(2835), b.U32(0), b.U32(0);
  for (int y = h - 1; y >= 0; --y) {  // bottom-up rows
    for (int x = 0; x < w; ++x) {
      const COLORREF c = colour(x, y);
      b.U8(GetBValue(c)), b.U8(GetGValue(c)), b.U8(GetRValue(c));
    }
    b.Zeros(stride - uint32_t(w) * 3);
  }
  return std::string(out.begin(), out.end());
}

inline std::string SolidBmp(int w, int h, COLORREF c) {
  return BmpBytes(w, h, [c](int, int) { return c; });
}

// A 1 x 1 white GIF.
inline std::string TinyGif() {
  static const uint8_t gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff,
                                0xff, 0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c,
                                0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00,
                                0x3b};
  return std::string(reinterpret_cast<const char*>(gif), sizeof gif);
}

// Records the events units fire; answers every event with `answer` and says a handler ran
// when `bound`.
class RecordingEvents : public win32::UnitEvents {
 public:
  struct Fired {
    uint32_t unitId;
    int32_t event;
    std::vector<int32_t> args;
  };
  bool FireEvent(win32::LiveUnit& unit, int32_t event, const std::vector<int32_t>& args, int32_t* result) override {
    fired.push_back({unit.unitId, event, args});
    if (result) *result = answer;
    return bound;
  }
  std::vector<Fired> fired;
  int32_t answer = 0;
  bool bound = true;
};

// A top-level window whose child controls belong to units: the notifications a control sends
// its parent (commands, notifications, scrolling, owner drawing, colours) go to its unit's
// class, as the program's window reflects them.
class UnitParent {
 public:
  explicit UnitParent(const wchar_t* title, int width = 640, int height = 480) {
    static const wchar_t* cls = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
      wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      wc.lpszClassName = L"LumoUnitTestParent";
      RegisterClassW(&wc);
      return L"LumoUnitTestParent";
    }();
    RECT frame{0, 0, width, height};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    hwnd = CreateWindowExW(0, cls, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~UnitParent() {
    for (auto& u : units) {
      if (u->cls->destroy) u->cls->destroy(*u);
      if (u->hwnd) DestroyWindow(u->hwnd);
      if (u->font) DeleteObject(u->font);
    }
    DestroyWindow(hwnd);
  }
  UnitParent(const UnitParent&) = delete;
  UnitParent& operator=(const UnitParent&) = delete;

  // A unit of `typeIndex` with `values` created at `rect`; its hwnd is null when creating failed.
  win32::LiveUnit& Add(const UnitValues& values, const RECT& rect, bool designMode = false,
                       win32::UnitEvents* events = nullptr) {
    auto unit = std::make_unique<win32::LiveUnit>();
    unit->cls = win32::UnitClassFor(values.typeIndex);
    unit->unitId = uint32_t(units.size() + 1);
    unit->designMode = designMode;
    unit->values = values;
    unit->events = designMode ? nullptr : events;
    units.push_back(std::move(unit));
    win32::LiveUnit& u = *units.back();
    if (u.cls) u.cls->create(u, hwnd, int32_t(100 + units.size()), rect);
    return u;
  }

  HWND hwnd = nullptr;
  std::vector<std::unique_ptr<win32::LiveUnit>> units;

 private:
  win32::LiveUnit* UnitOf(HWND control) {
    for (auto& u : units)
      if (u->hwnd && u->hwnd == control) return u.get();
    return nullptr;
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<UnitParent*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    HWND from = nullptr;
    switch (msg) {
      case WM_COMMAND:
      case WM_HSCROLL:
      case WM_VSCROLL:
      case WM_CTLCOLORSTATIC: from = reinterpret_cast<HWND>(lp); break;
      case WM_NOTIFY: from = reinterpret_cast<NMHDR*>(lp)->hwndFrom; break;
      case WM_DRAWITEM: from = reinterpret_cast<DRAWITEMSTRUCT*>(lp)->hwndItem; break;
      default: break;
    }
    if (self && from) {
      if (win32::LiveUnit* u = from ? self->UnitOf(from) : nullptr) {
        LRESULT result = 0;
        if (u->cls->notify && u->cls->notify(*u, msg, wp, lp, &result)) return result;
      }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
};

}  // namespace lumo::units::testing
