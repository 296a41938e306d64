/*
 * Maps menu and toolbar commands and keys to action codes through fixed tables searched front to
 * back. Maps actions to arrangements and decides from a DesignerState whether an action is
 * enabled. Each lookup returns the first matching row, or std::nullopt when no row matches.
 * DesignerActionEnabled defers to ArrangementOf and UnitsNeeded, so the unit count an arrangement
 * needs is kept in one place.
 */
#include "designer/designer_actions.h"

#include "shell/frame_commands.h"
#include "shell/menu_table.h"

namespace lumo::designer {

namespace {

// One row per command. Actions with no row here, such as the grid-step moves and resizes, the undo
// and the property table, cannot be reached through DesignerActionForCommand.
constexpr DesignerCommand kCommands[] = {
    {cmd::kCut, action::kCut},
    {cmd::kCopy, action::kCopy},
    {cmd::kPaste, action::kPaste},
    {cmd::kAppend, action::kAppendToClipboard},
    {cmd::kDelete, action::kDelete},
    {cmd::kCentreGroupHorizontally, action::kCentreGroupHorizontally},
    {cmd::kCentreGroupVertically, action::kCentreGroupVertically},
    {cmd::kNudgeUp, action::kNudgeUp},
    {cmd::kNudgeDown, action::kNudgeDown},
    {cmd::kNudgeLeft, action::kNudgeLeft},
    {cmd::kNudgeRight, action::kNudgeRight},
    {cmd::kShrinkHeight, action::kShrinkHeight},
    {cmd::kGrowHeight, action::kGrowHeight},
    {cmd::kShrinkWidth, action::kShrinkWidth},
    {cmd::kGrowWidth, action::kGrowWidth},
    {cmd::kToTop, action::kToTop},
    {cmd::kToBottom, action::kToBottom},
    {cmd::kMenuEditor, action::kMenuEditor},
    {cmd::kPreview, action::kPreview},
    {cmd::kAlignLeft, action::kAlignLeft},
    {cmd::kAlignTop, action::kAlignTop},
    {cmd::kAlignRight, action::kAlignRight},
    {cmd::kAlignBottom, action::kAlignBottom},
    {cmd::kCentreEachHorizontally, action::kCentreEachHorizontally},
    {cmd::kCentreEachVertically, action::kCentreEachVertically},
    {cmd::kDistributeHorizontally, action::kDistributeHorizontally},
    {cmd::kDistributeVertically, action::kDistributeVertically},
    {cmd::kSameWidth, action::kSameWidth},
    {cmd::kSameHeight, action::kSameHeight},
    {cmd::kSameSize, action::kSameSize},
};

// Virtual-key codes of the designer's keys.
constexpr uint16_t kKeyEnter = 0x0D, kKeyLeft = 0x25, kKeyUp = 0x26, kKeyRight = 0x27,
                   kKeyDown = 0x28, kKeyDelete = 0x2E, kKeyC = 0x43, kKeyD = 0x44, kKeyE = 0x45,
                   kKeyT = 0x54, kKeyV = 0x56, kKeyX = 0x58;
// Modifiers are matched for equality, so Ctrl+Shift+Left finds only the kCtrlShift row and never
// the Ctrl-only or Shift-only rows.
constexpr uint8_t kCtrlShift = kModCtrl | kModShift;

// A plain arrow moves by one pixel and Ctrl+arrow moves by a grid step. Shift+arrow resizes by one
// pixel and Ctrl+Shift+arrow resizes by a grid step. Left and Up shrink the width and height,
// Right and Down grow them.
constexpr DesignerKey kKeys[] = {
    {kKeyLeft, 0, action::kNudgeLeft},
    {kKeyRight, 0, action::kNudgeRight},
    {kKeyUp, 0, action::kNudgeUp},
    {kKeyDown, 0, action::kNudgeDown},
    {kKeyDelete, 0, action::kDelete},
    {kKeyLeft, kModCtrl, action::kStepLeft},
    {kKeyRight, kModCtrl, action::kStepRight},
    {kKeyUp, kModCtrl, action::kStepUp},
    {kKeyDown, kModCtrl, action::kStepDown},
    {kKeyLeft, kModShift, action::kShrinkWidth},
    {kKeyRight, kModShift, action::kGrowWidth},
    {kKeyUp, kModShift, action::kShrinkHeight},
    {kKeyDown, kModShift, action::kGrowHeight},
    {kKeyLeft, kCtrlShift, action::kShrinkWidthStep},
    {kKeyRight, kCtrlShift, action::kGrowWidthStep},
    {kKeyUp, kCtrlShift, action::kShrinkHeightStep},
    {kKeyDown, kCtrlShift, action::kGrowHeightStep},
    {kKeyEnter, kModCtrl, action::kPreview},
    {kKeyC, kModCtrl, action::kCopy},
    {kKeyD, kModCtrl, action::kAppendToClipboard},
    {kKeyX, kModCtrl, action::kCut},
    {kKeyV, kModCtrl, action::kPaste},
    {kKeyE, kModCtrl, action::kMenuEditor},
    {kKeyT, kModCtrl, action::kToTop},
    {kKeyEnter, kModAlt, action::kPropertyTable},
};

struct ArrangementAction {
  uint32_t action;
  Arrangement arrangement;
};
// Only these fifteen actions count as arrangements. ArrangementOf returns nullopt for every other
// code, and DesignerActionEnabled then decides those codes in its switch.
constexpr ArrangementAction kArrangements[] = {
    {action::kAlignLeft, Arrangement::kAlignLeft},
    {action::kAlignTop, Arrangement::kAlignTop},
    {action::kAlignRight, Arrangement::kAlignRight},
    {action::kAlignBottom, Arrangement::kAlignBottom},
    {action::kSameWidth, Arrangement::kSameWidth},
    {action::kSameHeight, Arrangement::kSameHeight},
    {action::kSameSize, Arrangement::kSameSize},
    {action::kCentreEachHorizontally, Arrangement::kCentreEachHorizontally},
    {action::kCentreEachVertically, Arrangement::kCentreEachVertically},
    {action::kDistributeHorizontally, Arrangement::kDistributeHorizontally},
    {action::kDistributeVertically, Arrangement::kDistributeVertically},
    {action::kCentreGroupHorizontally, Arrangement::kCentreGroupHorizontally},
    {action::kCentreGroupVertically, Arrangement::kCentreGroupVertically},
    {action::kToTop, Arrangement::kToTop},
    {action::kToBottom, Arrangement::kToBottom},
};

}  // namespace

std::span<const DesignerCommand> DesignerCommandTable() { return kCommands; }

std::optional<uint32_t> DesignerActionForCommand(uint32_t command) {
  for (const DesignerCommand& c : kCommands)
    if (c.command == command) return c.action;
  return std::nullopt;
}

std::span<const DesignerKey> DesignerKeyTable() { return kKeys; }

std::optional<uint32_t> DesignerActionForKey(uint16_t key, uint8_t modifiers) {
  for (const DesignerKey& k : kKeys)
    if (k.key == key && k.modifiers == modifiers) return k.action;
  return std::nullopt;
}

std::optional<Arrangement> ArrangementOf(uint32_t code) {
  for (const ArrangementAction& a : kArrangements)
    if (a.action == code) return a.arrangement;
  return std::nullopt;
}

// The checks run in order and the first that applies decides. Read-only refusal comes first, so
// Paste and every arrangement (all in group 0x0202) are off while read-only, while copy and append
// (0x0203) and preview and the property table (0x0402) pass.
bool DesignerActionEnabled(uint32_t code, const DesignerState& state) {
  if (state.readOnly && GroupOf(code) == kEditGroup) return false;
  if (code == action::kPaste) return state.clipboardHasFragment;
  // This test comes before ArrangementOf, which also lists the two z-order actions, so for them
  // UnitsNeeded is never consulted and exactly one unit is required.
  if (code == action::kToTop || code == action::kToBottom) return state.selectedUnits == 1;
  if (std::optional<Arrangement> a = ArrangementOf(code)) return state.selectedUnits >= UnitsNeeded(*a);
  switch (code) {
    case action::kCut:
    case action::kDelete:
    case action::kNudgeLeft:
    case action::kNudgeRight:
    case action::kNudgeUp:
    case action::kNudgeDown:
    case action::kStepLeft:
    case action::kStepRight:
    case action::kStepUp:
    case action::kStepDown:
      // With 0 units the window itself is selected, and moving, cutting and deleting the window
      // are not offered.
      return state.selectedUnits >= 1;
    default:
      return true;  // size nudges, the menu editor, copy, append, preview, the property table
  }
}

}  // namespace lumo::designer
