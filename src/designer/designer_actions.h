#pragma once
// The window designer's vocabulary: its action codes (group 0x0202 edits, 0x0203 clipboard
// copies, 0x0402 actions that leave the canvas), the table that turns menu and toolbar
// commands into actions, its keys, and which commands the selection enables.
#include <cstdint>
#include <optional>
#include <span>

#include "designer/arrangement.h"
#include "model/item_id.h"

namespace lumo::designer {

namespace action {
inline constexpr uint32_t kCut = 0x2020004;
inline constexpr uint32_t kPaste = 0x2020005;
inline constexpr uint32_t kUndo = 0x2020032;
inline constexpr uint32_t kRedo = 0x2020033;
inline constexpr uint32_t kSetProperties = 0x2020039;
inline constexpr uint32_t kSetUnitRect = 0x202003A;
inline constexpr uint32_t kSetWindowSize = 0x202003B;
inline constexpr uint32_t kAddUnit = 0x202003C;
inline constexpr uint32_t kMoveUnits = 0x202003D;
inline constexpr uint32_t kDelete = 0x202003E;
// 1-pixel moves: left, right, up, down; then one grid step in the same order.
inline constexpr uint32_t kNudgeLeft = 0x202003F, kNudgeRight = 0x2020040, kNudgeUp = 0x2020041,
                          kNudgeDown = 0x2020042;
inline constexpr uint32_t kStepLeft = 0x2020043, kStepRight = 0x2020044, kStepUp = 0x2020045,
                          kStepDown = 0x2020046;
// Sizes by 1 pixel: width −1, width +1, height −1, height +1; then by one grid step.
inline constexpr uint32_t kShrinkWidth = 0x2020047, kGrowWidth = 0x2020048,
                          kShrinkHeight = 0x2020049, kGrowHeight = 0x202004A;
inline constexpr uint32_t kShrinkWidthStep = 0x202004B, kGrowWidthStep = 0x202004C,
                          kShrinkHeightStep = 0x202004D, kGrowHeightStep = 0x202004E;
inline constexpr uint32_t kCentreGroupHorizontally = 0x202004F, kCentreGroupVertically = 0x2020050;
inline constexpr uint32_t kToTop = 0x2020052, kToBottom = 0x2020053;
inline constexpr uint32_t kGoToEventHandler = 0x2020054;  // argument: an EventHandlerArgument
inline constexpr uint32_t kMenuEditor = 0x2020055;
inline constexpr uint32_t kAlignLeft = 0x202005D, kAlignTop = 0x202005E, kAlignRight = 0x202005F,
                          kAlignBottom = 0x2020060;
inline constexpr uint32_t kCentreEachHorizontally = 0x2020061, kCentreEachVertically = 0x2020062;
inline constexpr uint32_t kDistributeHorizontally = 0x2020063, kDistributeVertically = 0x2020064;
inline constexpr uint32_t kSameWidth = 0x2020065, kSameHeight = 0x2020066, kSameSize = 0x2020067;
inline constexpr uint32_t kCopy = 0x2030001;
inline constexpr uint32_t kAppendToClipboard = 0x2030002;
inline constexpr uint32_t kPreview = 0x402000E;
inline constexpr uint32_t kPropertyTable = 0x402001B;
}  // namespace action

// The argument of kGoToEventHandler (go to, and create when missing, an event handler) as the
// property table's event chooser sends it: the object (a unit, or the window) and the event (n >= 0
// the type's own event n, n < 0 the common event -n - 1).
struct EventHandlerArgument {
  ItemId object;
  int32_t event = 0;
};

// The group of an action code (its high word): edits are refused while the program is
// read-only.
inline constexpr uint32_t kEditGroup = 0x0202;
inline constexpr uint32_t GroupOf(uint32_t action) { return action >> 16; }

// Context-menu entries of a unit type's dialog-edited properties: command 330 + the
// property's array position; the property number is the command less 338.
inline constexpr uint32_t kFirstPropertyCommand = 330, kLastPropertyCommand = 529;
inline constexpr int32_t PropertyOfCommand(uint32_t command) { return int32_t(command) - 338; }

struct DesignerCommand {
  uint32_t command;
  uint32_t action;
};
// The 30 rows that turn the designer's menu, context-menu and toolbar commands into actions.
std::span<const DesignerCommand> DesignerCommandTable();
std::optional<uint32_t> DesignerActionForCommand(uint32_t command);

// Keys pressed while the designer has the focus (modifiers: KeyModifier bits of the shell,
// compared exactly).
struct DesignerKey {
  uint16_t key;
  uint8_t modifiers;
  uint32_t action;
};
std::span<const DesignerKey> DesignerKeyTable();
std::optional<uint32_t> DesignerActionForKey(uint16_t key, uint8_t modifiers);

// The arrangement an action asks for, if it is one.
std::optional<Arrangement> ArrangementOf(uint32_t action);

// Whether a command's action is enabled, from the selection (0 units: the window itself is
// selected), the program's read-only state and whether the clipboard holds a fragment.
struct DesignerState {
  int32_t selectedUnits = 0;
  bool readOnly = false;
  bool clipboardHasFragment = false;
};
bool DesignerActionEnabled(uint32_t action, const DesignerState& state);

}  // namespace lumo::designer
