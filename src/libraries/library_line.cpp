/*
 * Converts between LibraryLineFields and the five-field, CR-joined text a program stores for each
 * support library, and builds that text from a loaded library's record. ParseLibraryLine splits
 * and checks the text, FormatLibraryLine joins the fields back, and LibraryLineOf fills the fields
 * from a record before formatting.
 */
#include "libraries/library_line.h"

#include <charconv>
#include <vector>

#include "base/gbk.h"
#include "libraries/core_library_identity.h"
#include "libraries/library_walk.h"

namespace lumo {

namespace {

// from_chars must consume the whole field and skips no blanks, so "3a" or " 3" fail; an empty
// field fails before the call.
bool ParseVersionNumber(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

bool LibraryLineFields::SameLibrary(const LibraryLineFields& other) const {
  return GbkNamesEqual(baseName, other.baseName) && GbkNamesEqual(signature, other.signature);
}

// Every CR ends a field, so a trailing CR gives an empty sixth field and the line is rejected; a
// line with no CR is a single field.
std::optional<LibraryLineFields> ParseLibraryLine(std::string_view line) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t cr = line.find('\r', start);
    parts.push_back(line.substr(start, cr == std::string_view::npos ? std::string_view::npos : cr - start));
    if (cr == std::string_view::npos) break;
    start = cr + 1;
  }
  if (parts.size() != 5) return std::nullopt;
  LibraryLineFields f;
  f.baseName = std::string(parts[0]);
  // Reading the legacy name as the current one lets SameLibrary match an old program line against
  // the current core library.
  if (GbkNamesEqual(f.baseName, kLegacyCoreLibraryBaseName)) f.baseName = kCoreLibraryBaseName;
  f.signature = std::string(parts[1]);
  if (!ParseVersionNumber(parts[2], f.major) || !ParseVersionNumber(parts[3], f.minor)) {
    return std::nullopt;
  }
  f.description = std::string(parts[4]);
  return f;
}

std::string FormatLibraryLine(const LibraryLineFields& f) {
  return f.baseName + "\r" + f.signature + "\r" + std::to_string(f.major) + "\r" +
         std::to_string(f.minor) + "\r" + f.description;
}

// The record's name, not its description text, becomes the line's description field.
std::string LibraryLineOf(std::string_view baseName, const LibraryInfo& info) {
  LibraryLineFields f;
  f.baseName = std::string(baseName);
  f.signature = SafeText(info.signature);
  f.major = info.major;
  f.minor = info.minor;
  f.description = SafeText(info.name);
  return FormatLibraryLine(f);
}

}  // namespace lumo
