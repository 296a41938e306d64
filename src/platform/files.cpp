/*
 * Path and file-name helpers for GBK text. They step through strings one whole character at a
 * time, so a double-byte character's trail byte that equals '\\', '/' or an ASCII letter is never
 * taken as a separator or matched on its own. Separator searches, wildcard matching with '*' and
 * '?', and a whole-file copy are built on this stepping.
 */
#include "platform/files.h"

#include "base/gbk.h"

namespace lumo {

// Keeps everything up to and including the last separator. For example, "a\\b.e" gives "a\\", and
// a path with no separator gives "".
std::string DirectoryOf(const std::string& path) {
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); i += GbkCharLength(path, i)) {
    if (path[i] == '\\' || path[i] == '/') cut = i + 1;
  }
  return path.substr(0, cut);
}

std::string ExecutableDirectory() { return DirectoryOf(ExecutablePath()); }

std::string WithTrailingSeparator(std::string directory) {
  char used = 0;
  bool endsWithSeparator = false;
  for (size_t i = 0; i < directory.size();) {
    const size_t length = GbkCharLength(directory, i);
    // Only the final character decides whether a separator is added. `used` remembers the last
    // separator seen, so "a/b" becomes "a/b/" and not "a/b\\".
    endsWithSeparator = length == 1 && (directory[i] == '\\' || directory[i] == '/');
    if (endsWithSeparator) used = directory[i];
    i += length;
  }
  if (directory.empty() || endsWithSeparator) return directory;
  directory += used ? used : PathSeparator();
  return directory;
}

std::string JoinPath(const std::string& directory, std::string_view name) {
  std::string path = WithTrailingSeparator(directory);
  path += name;
  return path;
}

namespace {

bool SameCharacter(std::string_view a, size_t ai, std::string_view b, size_t bi, size_t length,
                   bool ignoreCase) {
  // A double-byte character must match both bytes exactly. Case folding applies only to
  // single-byte characters.
  if (length == 2) return a.substr(ai, 2) == b.substr(bi, 2);
  if (ignoreCase) return AsciiUpper(uint8_t(a[ai])) == AsciiUpper(uint8_t(b[bi]));
  return a[ai] == b[bi];
}

// Greedy matching that goes back to the last '*' on a mismatch and lets it take one more
// character; linear in practice and never recursive.
bool MatchFrom(std::string_view name, std::string_view pattern, bool ignoreCase) {
  size_t n = 0, p = 0;
  size_t starPattern = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size()) {
      if (pattern[p] == '*') {
        // Records the point to resume after a mismatch: the pattern just past the '*', and the
        // name position that the star currently stops at.
        starPattern = ++p;
        starName = n;
        continue;
      }
      const size_t pl = GbkCharLength(pattern, p), nl = GbkCharLength(name, n);
      // '?' stands for exactly one single-byte character, never for half or all of a double-byte
      // one.
      if ((pattern[p] == '?' && pl == 1) ||
          (pl == nl && SameCharacter(name, n, pattern, p, nl, ignoreCase))) {
        p += pl;
        n += nl;
        continue;
      }
    }
    if (starPattern == std::string_view::npos) return false;
    // On a mismatch, the last '*' takes one more whole character and matching restarts. For
    // example, "ab.txt" against "*.txt" grows the star to "ab" before ".txt" matches.
    starName += GbkCharLength(name, starName);
    n = starName;
    p = starPattern;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchesWildcard(std::string_view name, std::string_view pattern, bool ignoreCase) {
  if (MatchFrom(name, pattern, ignoreCase)) return true;
  // "*.*" names every file, also those without an extension. No GBK trail byte is '.'.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos)
    return MatchFrom(name, pattern.substr(0, pattern.size() - 2), ignoreCase);
  return false;
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  std::vector<uint8_t> bytes;
  // When the read fails, the destination is not written.
  return ReadWholeFile(from, bytes) && WriteFileReplacing(to, bytes);
}

}  // namespace lumo
