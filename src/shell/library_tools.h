#pragma once
// The tool items of the installed support libraries as the 工具 menu lists them after its
// separator: in library order and item order, at most 36, command IDs 10000 to 10035, labels
// "&" + key + "." + caption with the keys 1 to 9, 0, then A, B, ...; the prompt of the command
// is the item's second text. Choosing one runs the library's tool function with the library's
// own item number.
#include <cstdint>
#include <string>
#include <vector>

#include "libraries/library_manager.h"

namespace lumo {

inline constexpr uint32_t kFirstLibraryToolCommand = 10000;
inline constexpr int kMaxLibraryTools = 36;

struct LibraryToolEntry {
  uint32_t command = 0;  // 10000 + position in the menu
  int library = 0;       // index in the installed list
  int32_t item = 0;      // the library's own item number (from 0)
  std::string caption;   // the library's own text for the item
  std::string label;     // "&1.caption": the menu text (ToolAddInCaption)
  std::string prompt;
};

std::vector<LibraryToolEntry> CollectLibraryTools(const std::vector<InstalledLibrary>& installed);

// Runs the tool of `command`; false when no entry has that command or its library has no tool
// function.
bool RunLibraryTool(const std::vector<InstalledLibrary>& installed,
                    const std::vector<LibraryToolEntry>& entries, uint32_t command);

}  // namespace lumo
