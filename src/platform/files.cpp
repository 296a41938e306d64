#include "platform/files.h"

#include "base/gbk.h"

namespace lumo {

std::string DirectoryOf(const std::string& path) {
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); i += GbkCharLength(path, i)) {
    if (path[i] == '\\' || path[i] == '/') cut = i + 1;
  }
  return path.substr(0, cut);
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  std::vector<uint8_t> bytes;
  return ReadWholeFile(from, bytes) && WriteFileReplacing(to, bytes);
}

}  // namespace lumo
