#pragma once
// The programs the new-program dialog offers on its "向导" and "打开例程" pages: every file of a
// directory with the given extension whose stored program information can be read and names
// the program, listed by that name with its remark.
#include <functional>
#include <string>
#include <vector>

#include "model/user_info.h"

namespace lumo {

class ModuleLoader;

struct ProgramEntry {
  std::string name;    // the program name of its user information (GBK)
  std::string remark;
  std::string path;    // directory + file name
};

// Reads the user information of the file at `path`; false when it cannot be read.
using ProgramInfoReader = std::function<bool(const std::string& path, UserInfo& info)>;

// The user information of a program file (.lumo): read up to its user-information section.
bool ReadProgramFileInfo(const std::string& path, UserInfo& info);

// Entries of `directory` (with its trailing separator) for the files `files` lists with
// `extension`, in the listed order; files that cannot be read or have no name are left out.
std::vector<ProgramEntry> ListProgramEntries(ModuleLoader& files, const std::string& directory,
                                             const std::string& extension,
                                             const ProgramInfoReader& read);

}  // namespace lumo
