#pragma once
// The frame's menus as data: the main menu (menu 127) and the bar toggles of the right-click
// menu (menu 235). The Win32 frame turns the rows into menus; everything about which items
// exist, their captions (GBK) and command IDs lives here.
//
// Rows are flat and nested by level: a level-0 row opens a popup of the menu bar, a level-1 row
// is an item of the last popup, a level-2 row an item of the last level-1 row that has no
// command (a submenu). A row with a null caption is a separator.
//
// Every item names the feature that carries it out. An item whose feature is not built yet is
// shown but disabled, so the menu already looks complete while parts of the system are missing.
#include <cstdint>
#include <span>

namespace lumo {

enum class Feature : uint8_t {
  kFrame,           // the main frame itself: bars, panes, windows, prompt, tools, exit
  kDocuments,       // new, open, close, save, recent files, read-only
  kEditor,          // the program editor's commands (editing, rows, clipboard, blocks)
  kSearch,          // searching in the editor
  kDesigner,        // the window designer: menu editor, preview, arrangement, nudges
  kWorkPanel,       // the program tables opened from the work pane
  kProgramSettings, // the program settings dialog
  kBuild,           // the executable builder
  kModules,         // modules: compiling, import and the module manager
  kDebug,           // running, stepping, breakpoints, the variable viewer
  kConfigDialog,    // the system configuration dialog
  kLibrarySettings, // the library settings dialog
  kWizards,         // the wizard manager
  kKnowledgeBase,   // the generated help pages
  kDatabase,        // database constants of the editor
  kAbout,           // the about box
  kCount
};

// Which features are built, as bits (1 << Feature).
using FeatureSet = uint32_t;
constexpr FeatureSet FeatureBit(Feature f) { return FeatureSet(1) << unsigned(f); }
// What this build carries out today; the frame starts with this set.
inline constexpr FeatureSet kBuiltFeatures = FeatureBit(Feature::kFrame);

struct MenuRow {
  uint8_t level;        // 0 popup of the bar, 1 item, 2 item of a submenu
  uint32_t command;     // 0 for popups, submenus and separators
  const char* caption;  // GBK; "\t" separates the key shown on the right; null: separator
  Feature feature;
};

// Command IDs chosen for menu items that carry no number of their own elsewhere. They are not
// in the translation table, so they reach the active view as they are.
namespace cmd {
inline constexpr uint32_t kCopyProgramText = 33000, kPasteAfter = 33001, kOverwriteRows = 33002,
                          kEditRemark = 33003, kMakeDraft = 33004, kReprocess = 33005,
                          kInsertBranch = 33006, kFindStart = 33007, kFindNext = 33008,
                          kFindPrevious = 33009, kNewRowAfter = 33010, kNewRow = 33011,
                          kNewLocal = 33012, kNewParameter = 33013, kGoToDefinition = 33014,
                          kRunToCursor = 33015, kToggleBreakpoint = 33016,
                          kWrapFirst = 33020,     // 33020..33026: wrap with 如果 .. 计次循环首
                          kConvertFirst = 33030;  // 33030..33036: convert to 如果 .. 计次循环首
inline constexpr uint32_t kAppend = 32816, kDelete = 32788;
inline constexpr uint32_t kMenuEditor = 32849;
// The window designer's arrangement and nudge commands (menu 窗口设计, its context menu and
// the alignment toolbar).
inline constexpr uint32_t kAlignLeft = 111, kAlignRight = 112, kAlignTop = 190, kAlignBottom = 191,
                          kCentreEachHorizontally = 192, kCentreEachVertically = 196,
                          kDistributeHorizontally = 193, kDistributeVertically = 194,
                          kSameWidth = 195, kSameHeight = 120, kSameSize = 121;
inline constexpr uint32_t kCentreGroupHorizontally = 32834, kCentreGroupVertically = 32835,
                          kToTop = 32844, kToBottom = 32845;
inline constexpr uint32_t kNudgeUp = 32836, kNudgeDown = 32837, kNudgeLeft = 32838,
                          kNudgeRight = 32839, kShrinkHeight = 32840, kGrowHeight = 32841,
                          kShrinkWidth = 32842, kGrowWidth = 32843;
}  // namespace cmd

// Menu 127, the main menu, top to bottom.
std::span<const MenuRow> MainMenuRows();

// Menu 235, the bar toggles (one level, no popups).
std::span<const MenuRow> BarMenuRows();

// Special places the frame fills at run time.
// The recent-file submenu of 文件: its one row holds this command as a placeholder.
inline constexpr uint32_t kRecentFilesPlaceholder = 57616;
// The popup (by its position among the level-0 rows) to which library add-ins are appended,
// and the one in which the MDI client lists its windows.
int ToolMenuPosition();
int WindowMenuPosition();

// The row of a command in menu 127, or null.
const MenuRow* FindMenuRow(uint32_t command);

}  // namespace lumo
