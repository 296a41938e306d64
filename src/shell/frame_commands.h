#pragma once
// Commands of the main frame: the command IDs of menu items and toolbar buttons, the table that
// translates a command ID into an action code, and the shell's keys. Everything a user triggers
// from the frame goes through these tables; the Win32 frame only looks them up.
#include <cstdint>
#include <optional>
#include <span>

namespace lumo {

// Command IDs named by the frame itself (the framework-style numbers of file, edit and window
// commands, the pane toggles, the shell's tools).
namespace cmd {
inline constexpr uint32_t kNew = 57600, kOpen = 57601, kClose = 57602, kSave = 57603,
                          kSaveAs = 57604, kPrint = 57607, kAutoSave = 116;
inline constexpr uint32_t kCopy = 57634, kCut = 57635, kPaste = 57637, kUndo = 57643,
                          kRedo = 57644;
inline constexpr uint32_t kAbout = 57664, kExit = 57665;
inline constexpr uint32_t kWindowArrange = 57648, kWindowCascade = 57650, kWindowTile = 57651;
inline constexpr uint32_t kFirstRecentFile = 57616;  // 57616 .. 57631: the recent file list
inline constexpr int kRecentFileCount = 8;
// The docking panes; each pane's control ID is also the command that toggles it.
inline constexpr uint32_t kWorkPane = 129, kStatusPane = 130, kCombinedPane = 132,
                          kUnitBox = 110;
// Toggles of the two toolbars and the status bar (control IDs of the framework's bars).
inline constexpr uint32_t kStandardToolbar = 59392, kStatusBar = 59393, kMenuBar = 59396,
                          kAlignToolbar = 133;
inline constexpr uint32_t kShowMessage = 102, kShowMessageAlt = 115;  // deferred message box
inline constexpr uint32_t kPromptKey = 113;  // Ctrl + /: browse the whole prompt text
inline constexpr uint32_t kResumeLastEdit = 32873, kRun = 32854, kStop = 32860,
                          kPreview = 32850;
inline constexpr uint32_t kShowPrompt = 32894;
inline constexpr uint32_t kLibrarySettings = 32906;  // 程序 → 支持库配置
// The tool menu's library add-ins: 10000 + n for add-in n.
inline constexpr uint32_t kFirstToolAddIn = 10000;
inline constexpr int kMaxToolAddIns = 36;
}  // namespace cmd

struct CommandAction {
  uint32_t command;
  uint32_t action;
};

// The translation table, in one piece (61 rows).
std::span<const CommandAction> CommandActionTable();

// The action of a menu or toolbar command, or nothing for a command the table does not hold:
// such a command goes to the active view as it is.
std::optional<uint32_t> ActionForCommand(uint32_t command);

// Key modifiers of the shell's key table.
enum KeyModifier : uint8_t { kModCtrl = 1, kModShift = 2, kModAlt = 4 };

// Virtual-key codes the shell reacts to (the values of the Windows key codes).
namespace vk {
inline constexpr uint16_t kTab = 0x09, k1 = 0x31, k2 = 0x32, k3 = 0x33, k4 = 0x34, kG = 0x47,
                          kO = 0x4F, kP = 0x50, kS = 0x53, kU = 0x55, kY = 0x59, kZ = 0x5A,
                          kF1 = 0x70, kF5 = 0x74, kF7 = 0x76, kF8 = 0x77, kF9 = 0x78,
                          kPeriod = 0xBE /* the "." key */, kSlash = 0xBF /* the "/" key */;
}  // namespace vk

// What a shell key does: an action to dispatch, or an operation of the frame itself.
enum class FrameOperation : uint8_t {
  kNone,
  kNextMdiChild,       // Ctrl+Tab
  kUndoBufferInfo,     // Ctrl+Shift+Alt+U
};

struct ShellKey {
  uint16_t key;
  uint8_t modifiers;  // KeyModifier bits, compared exactly
  uint32_t action;    // 0 when `operation` is set
  FrameOperation operation;
};

std::span<const ShellKey> ShellKeyTable();

// The entry of the key with exactly these modifiers, or null.
const ShellKey* FindShellKey(uint16_t key, uint8_t modifiers);

}  // namespace lumo
