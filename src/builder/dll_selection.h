#pragma once
// The DLL files a standalone build may store inside the executable: the files named by the
// program's DLL commands, except the system DLLs every Windows has.
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

class ProgramModel;

// "Kernel32.dll", "Gdi32.dll", "User32.dll", "Mpr.dll" or "Advapi32.dll", compared whole and
// without regard to ASCII case ("kernel32" alone is none of them).
bool IsSystemDll(std::string_view fileName);

// The distinct DLL file names (compared without regard to ASCII case, the first spelling kept)
// of the program's DLL commands in table order, without empty names and system DLLs.
// Names compare as the language's names do (GbkNamesEqual): ASCII letters without regard to
// case, Chinese characters as they are.
std::vector<std::string> CollectDllNames(const ProgramModel& model);

// Marks every DLL command whose file is a ticked name (without regard to case) as stored
// (kDllAttributeStored) and returns the ticked names in list order; unticked names are
// dropped. `ticks` parallels `names`.
std::vector<std::string> ApplyDllChoice(ProgramModel& model, const std::vector<std::string>& names,
                                        const std::vector<bool>& ticks);

}  // namespace lumo
