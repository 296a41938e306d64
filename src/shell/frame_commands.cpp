/*
 * Holds the frame's two lookup tables as constant arrays and answers lookups by linear search.
 * Menu and toolbar commands map to action codes through kCommandActions; keys with an exact
 * modifier set map through kShellKeys to an action or to an operation of the frame itself. Several
 * keys reuse the action codes of commands (F5 and the run command both give 0x5020002), so a key
 * and its menu item dispatch the same action.
 */
#include "shell/frame_commands.h"

#include <array>

#include "shell/action_handler.h"

namespace lumo {

namespace {

// Rows are searched front to back and the first match wins, so a command ID listed twice would
// only ever yield its first action. IDs without a cmd:: name stand here as plain numbers.
constexpr CommandAction kCommandActions[] = {
    // documents
    {cmd::kNew, 0x3010001},
    {cmd::kOpen, 0x3010002},
    {cmd::kClose, 0x3010003},
    {cmd::kSave, 0x3010004},
    {cmd::kSaveAs, 0x3010005},
    {cmd::kPrint, 0x3010006},
    {cmd::kAutoSave, 0x3010007},
    // the shell: about, panes, tables, read-only, dialogs, help, tools
    {cmd::kAbout, 0x4020001},
    {cmd::kWorkPane, 0x4020002},
    {cmd::kStatusPane, 0x4020003},
    {cmd::kCombinedPane, 0x4020004},
    {cmd::kUnitBox, 0x4020005},
    {32817, 0x4020008},
    {32818, 0x4020009},
    {32819, 0x402000A},
    {32825, 0x402000B},
    {32826, 0x402000C},
    {32827, 0x402000D},
    {32862, 0x402000F},
    {32876, 0x4020010},
    {32881, 0x4020015},
    {32882, 0x4020016},
    {32884, 0x4020017},
    {cmd::kShowPrompt, 0x4020018},
    {32891, 0x4020019},
    {32892, 0x402001A},
    {32897, 0x402001C},
    {32898, 0x402001D},
    {32904, 0x402001E},
    {cmd::kLibrarySettings, 0x4020020},
    {32908, 0x4020021},
    // the program tree's jump, insert and delete (commands on the current item)
    {32793, 0x84020006},
    {32794, 0x82020016},
    {32795, 0x82020017},
    // editing
    {cmd::kUndo, 0x2020032},
    {cmd::kRedo, 0x2020033},
    {32778, 0x202000A},
    {32779, 0x202000B},
    {32780, 0x202000C},
    {32782, 0x202000D},
    {32828, 0x2020010},
    {32829, 0x2020011},
    {32830, 0x2020012},
    {32831, 0x2020037},
    {32874, 0x2020058},
    {32875, 0x2020059},
    {32893, 0x202005A},
    {32902, 0x202005B},
    // debugging
    {32852, 0x5010001},
    {32853, 0x5010002},
    {32867, 0x5010003},
    {32868, 0x5010005},
    {32858, 0x5010007},
    {32870, 0x5010008},
    // running and building
    {32851, 0x5020001},
    {cmd::kRun, 0x5020002},
    {cmd::kStop, 0x5020003},
    {32866, 0x5020004},
    {32899, 0x5020005},
    {32900, 0x5020006},
};

// Builds a key entry that dispatches an action; its operation stays kNone, which is what separates
// it from the entries Op makes.
constexpr ShellKey Act(uint16_t key, uint8_t modifiers, uint32_t action) {
  return ShellKey{key, modifiers, action, FrameOperation::kNone};
}
// Builds a key entry for a frame operation; the action is 0 because nothing is dispatched.
constexpr ShellKey Op(uint16_t key, uint8_t modifiers, FrameOperation operation) {
  return ShellKey{key, modifiers, 0, operation};
}

constexpr uint8_t kCtrlShift = kModCtrl | kModShift;

// One key appears with several modifier sets (F5 plain, with Shift, with Ctrl), each in its own
// row, because FindShellKey compares modifiers exactly: Ctrl+Shift+F8 finds its own row and never
// the one for plain F8.
constexpr ShellKey kShellKeys[] = {
    Act(vk::kF1, 0, 0x4020018),
    Act(vk::kF5, 0, 0x5020002),
    Act(vk::kF5, kModShift, 0x5020004),
    Act(vk::kF5, kModCtrl, 0x5020003),
    Act(vk::kF7, 0, 0x5020001),
    Act(vk::kF7, kModCtrl, 0x5020005),
    Act(vk::kF8, 0, 0x5010001),
    Act(vk::kF8, kModShift, 0x5010002),
    Act(vk::kF8, kCtrlShift, 0x5010003),
    Act(vk::kF9, kModShift, 0x5010005),
    Act(vk::kF9, kCtrlShift, 0x5010007),
    Act(vk::kPeriod, kModCtrl, 0x5010008),
    Act(vk::kO, kModCtrl, 0x3010002),
    Act(vk::kS, kModCtrl, 0x3010004),
    Act(vk::kP, kModCtrl, 0x3010006),
    Act(vk::kZ, kModCtrl, 0x2020032),
    Act(vk::kY, kModCtrl, 0x2020033),
    Act(vk::kG, kModCtrl, 0x202000C),  // new global variable, as command 32780
    Act(vk::k1, kModAlt, 0x4020002),
    Act(vk::k2, kModAlt, 0x4020003),
    Act(vk::k3, kModAlt, 0x4020004),
    Act(vk::k4, kModAlt, 0x4020005),
    Op(vk::kTab, kModCtrl, FrameOperation::kNextMdiChild),
    Op(vk::kU, kModCtrl | kModShift | kModAlt, FrameOperation::kUndoBufferInfo),
};

}  // namespace

std::span<const CommandAction> CommandActionTable() { return kCommandActions; }

std::optional<uint32_t> ActionForCommand(uint32_t command) {
  for (const CommandAction& row : kCommandActions) {
    if (row.command == command) return row.action;
  }
  return std::nullopt;
}

std::span<const ShellKey> ShellKeyTable() { return kShellKeys; }

const ShellKey* FindShellKey(uint16_t key, uint8_t modifiers) {
  for (const ShellKey& k : kShellKeys) {
    if (k.key == key && k.modifiers == modifiers) return &k;
  }
  return nullptr;
}

}  // namespace lumo
