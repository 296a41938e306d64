#pragma once
// File services portable code needs. Paths are GBK bytes, as the model holds them.
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

// Reads a whole file. False when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);

// Writes `data` to `path` through a new temporary file in the same directory, then replaces
// `path` with it. On any failure the temporary file is removed and `path` is left as it was.
bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& data);

bool FileExists(const std::string& path);
// Copies `from` to `to` through WriteFileReplacing: `to` is replaced only by a complete copy.
bool CopyFileReplacing(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);

// Directory part of a path, up to and including the last '\' or '/'; empty when there is none.
// GBK-aware: a trail byte equal to '\' inside a double-byte character is not a separator.
std::string DirectoryOf(const std::string& path);

// The directory for temporary files (GBK, with its trailing separator).
std::string TemporaryDirectory();

// Directory of the running executable (GBK, with its trailing separator); empty when it cannot
// be determined. Installed content such as the `lib` directory sits beside the executable.
std::string ExecutableDirectory();

}  // namespace lumo
