#pragma once
// The list of recently used program files shown under "最近文件": at most eight paths, the most
// recent first, each path once (Windows paths: compared without regard to ASCII case).
#include <cstddef>
#include <string>
#include <vector>

namespace lumo {

class RecentFileList {
 public:
  static constexpr size_t kMaxEntries = 8;

  const std::vector<std::string>& entries() const { return entries_; }
  // Replaces the list (as stored from the last run); empty paths and repeats are dropped and
  // the list is cut to kMaxEntries.
  void Assign(const std::vector<std::string>& paths);
  // Puts `path` first, removing an equal entry further down and the oldest beyond the limit.
  void Add(const std::string& path);
  // Removes entry `index`; false when there is none.
  bool Remove(size_t index);

 private:
  std::vector<std::string> entries_;
};

bool SameFilePath(const std::string& a, const std::string& b);

}  // namespace lumo
