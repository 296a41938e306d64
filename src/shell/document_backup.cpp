#include "shell/document_backup.h"

#include "platform/files.h"
#include "shell/startup_rules.h"

namespace lumo {

std::string BackupPathFor(const std::string& path) {
  const size_t nameStart = DirectoryOf(path).size();
  // A full stop is never part of a double-byte character (trail bytes are 0x40 and up).
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < nameStart) return path + ".bak";
  return path.substr(0, dot + 1) + "bak";
}

std::string AutoBackupPathIn(std::string_view tempDirectory) {
  return WithTrailingSeparator(std::string(tempDirectory)) + kAutoBackupFileName;
}

}  // namespace lumo
