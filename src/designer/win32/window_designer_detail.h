#pragma once
// Small pieces the window designer's files share: rectangle conversions and the gestures'
// thresholds.
#include <windows.h>

#include "designer/design_geometry.h"
#include "shell/frame_commands.h"

namespace lumo::designer::detail {

// Gestures start when the mouse has gone more than this far from where the button went down.
inline constexpr int32_t kDragThreshold = 2;
// A band drawn to create a unit must be wider and higher than this.
inline constexpr int32_t kSmallestBand = 7;
inline constexpr int32_t kPageSteps = 5;

inline Rect ToRect(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }
inline RECT ToRECT(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

inline RECT ClientScreenRect(HWND w) {
  RECT r{};
  GetClientRect(w, &r);
  MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

inline const wchar_t* SizingCursor(Handle h) {
  switch (h) {
    case Handle::kTopLeft:
    case Handle::kBottomRight: return IDC_SIZENWSE;
    case Handle::kTopRight:
    case Handle::kBottomLeft: return IDC_SIZENESW;
    case Handle::kTop:
    case Handle::kBottom: return IDC_SIZENS;
    case Handle::kLeft:
    case Handle::kRight: return IDC_SIZEWE;
    default: return IDC_ARROW;
  }
}

inline bool IsSizingHandle(Handle h) { return h != Handle::kNone && h != Handle::kMiddle; }

inline uint8_t KeyModifiers() {
  return uint8_t((GetKeyState(VK_CONTROL) < 0 ? kModCtrl : 0) | (GetKeyState(VK_SHIFT) < 0 ? kModShift : 0) |
                 (GetKeyState(VK_MENU) < 0 ? kModAlt : 0));
}

}  // namespace lumo::designer::detail
