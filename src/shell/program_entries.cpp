/*
 * Lists the program files of a directory for the new-program dialog. ListProgramEntries takes the
 * file names from the loader, reads each file's user information through the reader it is given
 * (ReadProgramFileInfo fits that signature), and keeps only the files that yield a program name.
 */
#include "shell/program_entries.h"

#include <vector>

#include "platform/files.h"
#include "platform/module_loader.h"
#include "programfile/program_file.h"

namespace lumo {

bool ReadProgramFileInfo(const std::string& path, UserInfo& info) {
  std::vector<uint8_t> bytes;
  // ReadUserInfo runs only after the whole file was read; either failure gives false.
  return ReadWholeFile(path, bytes) && ReadUserInfo(bytes.data(), bytes.size(), info);
}

std::vector<ProgramEntry> ListProgramEntries(ModuleLoader& files, const std::string& directory,
                                             const std::string& extension,
                                             const ProgramInfoReader& read) {
  std::vector<ProgramEntry> entries;
  if (!read) return entries;
  for (const std::string& name : files.ListFiles(directory, extension)) {
    UserInfo info;
    const std::string path = JoinPath(directory, name);
    // A file that reads but has an empty program name is skipped like an unreadable one, so every
    // entry has a name.
    if (!read(path, info) || info.programName.empty()) continue;
    entries.push_back({info.programName, info.remark, path});
  }
  return entries;
}

}  // namespace lumo
