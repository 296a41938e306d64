/*
 * Keeps the recent-file list. SameFilePath compares two GBK paths, folding case only on
 * single-byte characters, and Assign and Add use it so that no path appears twice and the list
 * never grows past kMaxEntries.
 */
#include "shell/recent_files.h"

#include <algorithm>
#include <cctype>

#include "base/gbk.h"

namespace lumo {

// Unequal byte lengths differ at once; otherwise the character widths are read from `a` alone, and
// `b` is compared at the same offsets.
bool SameFilePath(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size();) {
    const size_t n = GbkCharLength(a, i);
    if (n == 1) {
      // Only single-byte characters fold; both bytes of a double-byte character compare exactly
      // (its trail byte may look like an ASCII letter).
      if (std::tolower(static_cast<unsigned char>(a[i])) !=
          std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    } else if (a.compare(i, n, b, i, n) != 0) {
      return false;
    }
    i += n;
  }
  return true;
}

void RecentFileList::Assign(const std::vector<std::string>& paths) {
  entries_.clear();
  for (const std::string& p : paths) {
    // Once the list is full, later paths are skipped, so the first kMaxEntries distinct paths win.
    if (p.empty() || entries_.size() == kMaxEntries) continue;
    if (std::none_of(entries_.begin(), entries_.end(),
                     [&](const std::string& e) { return SameFilePath(e, p); }))
      entries_.push_back(p);
  }
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  // Erasing before inserting keeps one copy: re-adding entry 3 moves it to the front and leaves
  // the size unchanged.
  std::erase_if(entries_, [&](const std::string& e) { return SameFilePath(e, path); });
  entries_.insert(entries_.begin(), path);
  if (entries_.size() > kMaxEntries) entries_.resize(kMaxEntries);
}

bool RecentFileList::Remove(size_t index) {
  if (index >= entries_.size()) return false;
  entries_.erase(entries_.begin() + std::ptrdiff_t(index));
  return true;
}

}  // namespace lumo
