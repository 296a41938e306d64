#pragma once
// The window messages the designer exchanges with the designed window and its units (a binding
// protocol with the support libraries, which implement the units), the control IDs the designer
// gives the live controls, and the canvas's own message for input taken from the designed window.
#include <cstdint>

namespace lumo::designer {

namespace message {
inline constexpr uint32_t kRelayout = 0x8004;         // designer -> window: lay the units out again
inline constexpr uint32_t kDesignInit = 0x806F;       // designer -> each control: design mode
inline constexpr uint32_t kMenuBarHeight = 0x8385;    // designer -> window: height of its menu bar
inline constexpr uint32_t kSetMenu = 0x8386;          // designer -> window: wParam the menu, 0 none
inline constexpr uint32_t kRefresh = 0x8387;          // designer -> window: after z-order/geometry
inline constexpr uint32_t kPainted = 0x83E8;          // window -> designer: wParam RECT*, lParam DC
inline constexpr uint32_t kSelectUnit = 0x83F2;       // window -> designer: wParam a unit's control
inline constexpr uint32_t kMenuItemClicked = 0x83FC;  // window -> designer: 20000 + menu item
// Canvas-private: a mouse message meant for the designed window or a unit, taken over by the
// designer (wParam: low word the original message, high word its MK_ key bits; lParam: the
// screen point).
inline constexpr uint32_t kCanvasInput = 0xA010;
}  // namespace message

// Control IDs: the designed window, then one per created unit (167, 217, 267, ...).
inline constexpr int32_t kWindowControlId = 117;
inline constexpr int32_t kFirstUnitControlId = 167;
inline constexpr int32_t kUnitControlIdStep = 50;
// Mouse messages of a control with this ID reach it even at design time.
inline constexpr int32_t kPassThroughControlId = 59396;

}  // namespace lumo::designer
