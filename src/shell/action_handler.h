#pragma once
// Every command of the environment (menu item, toolbar button, key, or a request from another
// part of the system) becomes a 32-bit action code. The main frame dispatches an action by its
// group (code & 0x7FFF0000) to the one handler registered for that group; the handler carries it
// out and answers the enable and check state the frame shows on menu items and buttons.
#include <cstdint>

namespace lumo {

// Action groups: the bits of an action code that select its handler.
inline constexpr uint32_t kActionGroupMask = 0x7FFF0000;
inline constexpr uint32_t kActionGroupView = 0x02020000;      // the active editor or designer
inline constexpr uint32_t kActionGroupDocument = 0x03010000;  // new, open, save, close, backup
inline constexpr uint32_t kActionGroupShell = 0x04020000;     // panes, dialogs, tools
inline constexpr uint32_t kActionGroupDebug = 0x05010000;     // debugging
inline constexpr uint32_t kActionGroupRun = 0x05020000;       // running and building

// The flags of an action that comes from a menu, a toolbar button or a key (a user action).
inline constexpr uint32_t kUserActionFlags = 15;

inline constexpr uint32_t ActionGroup(uint32_t action) { return action & kActionGroupMask; }

class ActionHandler {
 public:
  virtual ~ActionHandler() = default;
  // Carries out `action`; `argument` is the action's own (an index, a pointer) or 0. Returns
  // false when the handler does not know the action or refused it.
  virtual bool HandleAction(uint32_t action, uint32_t flags, uintptr_t argument) = 0;
  // Whether the action can be carried out now; menus and buttons are disabled otherwise.
  virtual bool IsActionEnabled(uint32_t action) const = 0;
  // Whether the menu item or button of the action shows a check mark.
  virtual bool IsActionChecked(uint32_t /*action*/) const { return false; }
};

}  // namespace lumo
