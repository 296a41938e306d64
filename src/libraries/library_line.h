#pragma once
// LibraryLine: the text naming a support library inside a program: base name, signature, major
// version, minor version and description, joined by CR.
#include <optional>
#include <string>
#include <string_view>

namespace lumo {

struct LibraryInfo;

struct LibraryLineFields {
  std::string baseName;
  std::string signature;
  int major = 0;
  int minor = 0;
  std::string description;

  // Same library: base names and signatures equal without regard to ASCII case.
  bool SameLibrary(const LibraryLineFields& other) const;
  // Version order: major, then minor.
  bool NewerThan(const LibraryLineFields& other) const {
    return major != other.major ? major > other.major : minor > other.minor;
  }
};

// Parses a line; nothing when it does not have exactly five fields or a version is not a
// decimal number. The legacy core base name is read as the current one.
std::optional<LibraryLineFields> ParseLibraryLine(std::string_view line);
std::string FormatLibraryLine(const LibraryLineFields& fields);
// The line of a loaded library: its file's base name and the versions and name it describes.
std::string LibraryLineOf(std::string_view baseName, const LibraryInfo& info);

}  // namespace lumo
