/*
 * Builds the list of DLL files a standalone build may store, and writes the user's choice back
 * onto the DLL commands. CollectDllNames makes one pass over the command table, skipping empty
 * names, system DLLs and repeats under GbkNamesEqual. ApplyDllChoice takes that same list with a
 * parallel tick vector and marks every command whose file matches a ticked name.
 */
#include "builder/dll_selection.h"

#include <algorithm>

#include "base/gbk.h"
#include "model/program_model.h"

namespace lumo {

bool IsSystemDll(std::string_view fileName) {
  static constexpr std::string_view kSystemDlls[] = {"Kernel32.dll", "Gdi32.dll", "User32.dll",
                                                     "Mpr.dll", "Advapi32.dll"};
  // The whole name must match under GbkNamesEqual, so "kernel32.dll" matches but "Kernel32" does
  // not.
  return std::any_of(std::begin(kSystemDlls), std::end(kSystemDlls),
                     [&](std::string_view dll) { return GbkNamesEqual(dll, fileName); });
}

std::vector<std::string> CollectDllNames(const ProgramModel& model) {
  std::vector<std::string> names;
  const DllCommandTable& commands = model.dllCommands();
  for (int32_t i = 0; i < commands.Count(); ++i) {
    const DllCommand* command = commands.At(i);
    if (!command || command->libraryFile.empty() || IsSystemDll(command->libraryFile)) continue;
    // The names kept so far are searched one by one, which keeps table order and the first
    // spelling; "USER.dll" after "user.dll" is dropped.
    const bool listed = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
      return GbkNamesEqual(name, command->libraryFile);
    });
    if (!listed) names.push_back(command->libraryFile);
  }
  return names;
}

std::vector<std::string> ApplyDllChoice(ProgramModel& model, const std::vector<std::string>& names,
                                        const std::vector<bool>& ticks) {
  std::vector<std::string> chosen;
  DllCommandTable& commands = model.dllCommands();
  for (size_t n = 0; n < names.size(); ++n) {
    // A tick vector shorter than the name list leaves the extra names unticked instead of reading
    // past its end.
    if (n >= ticks.size() || !ticks[n]) continue;
    // All commands are searched again, so every spelling of a ticked file gets the stored
    // attribute.
    for (int32_t i = 0; i < commands.Count(); ++i) {
      DllCommand* command = commands.At(i);
      if (command && GbkNamesEqual(command->libraryFile, names[n]))
        command->attributes |= kDllAttributeStored;
    }
    chosen.push_back(names[n]);
  }
  return chosen;
}

}  // namespace lumo
