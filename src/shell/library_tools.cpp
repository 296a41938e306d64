/*
 * Numbers the tool-menu items of every installed library into one command range, then runs the
 * item a command selects. Entries hold indexes into the installed list, so RunLibraryTool must get
 * the same list they were collected from.
 */
#include "shell/library_tools.h"

#include "libraries/library_walk.h"
#include "shell/frame_text.h"

namespace lumo {

std::vector<LibraryToolEntry> CollectLibraryTools(const std::vector<InstalledLibrary>& installed) {
  std::vector<LibraryToolEntry> entries;
  for (size_t lib = 0; lib < installed.size(); ++lib) {
    const std::vector<ToolMenuItem> items = ToolMenuItems(installed[lib].info);
    for (size_t i = 0; i < items.size(); ++i) {
      // The limit counts items of all libraries together; items past it get no command.
      if (int(entries.size()) == kMaxLibraryTools) return entries;
      const int n = int(entries.size());
      LibraryToolEntry e;
      e.command = kFirstLibraryToolCommand + uint32_t(n);
      e.library = int(lib);
      e.item = int32_t(i);
      e.caption = std::string(items[i].caption);
      e.label = ToolAddInCaption(n, e.caption);
      e.prompt = std::string(items[i].prompt);
      entries.push_back(std::move(e));
    }
  }
  return entries;
}

bool RunLibraryTool(const std::vector<InstalledLibrary>& installed,
                    const std::vector<LibraryToolEntry>& entries, uint32_t command) {
  for (const LibraryToolEntry& e : entries) {
    if (e.command != command) continue;
    // A stale library index, or a library with no tool function, answers false instead of calling
    // anything.
    if (e.library < 0 || size_t(e.library) >= installed.size()) return false;
    const LibraryInfo* info = installed[size_t(e.library)].info;
    if (!info || !info->tool) return false;
    info->tool(e.item);
    return true;
  }
  return false;
}

}  // namespace lumo
