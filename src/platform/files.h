#pragma once
// File services portable code needs. Paths are GBK bytes, as the model holds them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace lumo {

// Reads a whole file. False when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);

// A run of bytes held elsewhere.
struct ByteRun {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// Writes `data` to `path` through a new temporary file in the same directory, then replaces
// `path` with it. On any failure the temporary file is removed and `path` is left as it was.
bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& data);
// The same for a file made of `pieces` one after the other, written without joining them.
bool WriteFileReplacing(const std::string& path, const std::vector<ByteRun>& pieces);

bool FileExists(const std::string& path);
// Copies `from` to `to` through WriteFileReplacing: `to` is replaced only by a complete copy.
bool CopyFileReplacing(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);

// Directory part of a path, up to and including the last '\' or '/'; empty when there is none.
// GBK-aware: a trail byte equal to '\' inside a double-byte character is not a separator.
std::string DirectoryOf(const std::string& path);

// ---- building paths: the one place that puts separators between directories and names

// The separator of this platform's paths: '\' on Windows, '/' elsewhere. Both count as
// separators when a path is read, on every platform.
char PathSeparator();
// `directory` ending with a separator: unchanged when it already ends with '\' or '/' (GBK-aware),
// else with the separator the path already uses (its last one), or this platform's when it has
// none. An empty directory stays empty (the current directory).
std::string WithTrailingSeparator(std::string directory);
// `name` inside `directory`, joined as WithTrailingSeparator does.
std::string JoinPath(const std::string& directory, std::string_view name);

// The directory for temporary files (GBK, with its trailing separator).
std::string TemporaryDirectory();

// Directory of the running executable (GBK, with its trailing separator); empty when it cannot
// be determined. Installed content such as the `lib` directory sits beside the executable.
std::string ExecutableDirectory();
// Full path of the running executable (GBK); empty when it cannot be determined.
std::string ExecutablePath();

// ---- directories and disks

bool MakeDirectory(const std::string& path);
// Removes a directory with everything in it. Links met inside (symbolic links, junctions) are
// removed as links, never followed; a path that is itself such a link is refused. True only
// when the directory is gone.
bool RemoveDirectoryTree(const std::string& path);
bool ChangeDirectory(const std::string& path);
// The current directory (GBK); empty when it cannot be determined.
std::string CurrentDirectory();

// Gives a file or directory a new name or place on the same disk. Never replaces an existing
// `to`: false when it exists.
bool RenamePath(const std::string& from, const std::string& to);
// Moves a file; across disks by copying it and then removing the original (a partial copy is
// removed again). Never replaces an existing `to`.
bool MoveFileTo(const std::string& from, const std::string& to);

struct DiskSpace {
  uint64_t total = 0;
  uint64_t free = 0;  // what the current user may still use
};
// Space of the disk with drive letter `drive` ("C" or "C:"), or of the disk holding the current
// directory when `drive` is empty. File systems without drive letters know only the latter.
bool QueryDiskSpace(std::string_view drive, DiskSpace* out);

struct PathFacts {
  bool directory = false;
  bool hidden = false;    // hidden attribute; names starting with '.' where there is none
  bool readOnly = false;
  uint64_t size = 0;
  LocalTime modified;     // local time of the last change
};
// Facts of a file or directory (a link is described by what it leads to).
bool QueryPath(const std::string& path, PathFacts* out);

struct FoundEntry {
  std::string name;  // without its directory
  PathFacts facts;
};
// The files and directories whose names match the last part of `pattern` (wildcards '*' and
// '?'), in the directory its other part names (the current one when it names none); never "."
// or "..". False when the directory cannot be read.
bool FindEntries(const std::string& pattern, std::vector<FoundEntry>* out);
// Wildcard match of a GBK name: '*' any run of characters, '?' one character (a double-byte
// character is one), others compare exactly except that ASCII letters ignore case when
// `ignoreCase`. A pattern ending in ".*" also matches names without any '.' after its stem.
bool MatchesWildcard(std::string_view name, std::string_view pattern, bool ignoreCase);

// ---- environment

// Sets an environment variable of this process (and of the processes it starts); an empty
// value removes it. False for an empty name or one holding '='.
bool SetEnvironmentText(const std::string& name, const std::string& value);

// ---- files open for reading and writing at chosen positions

enum class FileOpenMode {
  kRead,       // existing file, read only
  kWrite,      // existing file, write only, kept as it is
  kReadWrite,  // existing file
  kRewrite,    // emptied, made when missing; read and write
};
enum class FileShareMode { kShareAll, kDenyRead, kDenyWrite, kDenyAll };

// An open regular file. Every read and write names its position; nothing is buffered here, so
// a write that returns true has reached the operating system and a failing one says so.
class FileStream {
 public:
  virtual ~FileStream() = default;
  // Bytes read (0 at or past the end), or -1 on an error.
  virtual int64_t ReadAt(int64_t offset, void* buffer, size_t size) = 0;
  // True only when every byte was written.
  virtual bool WriteAt(int64_t offset, const void* data, size_t size) = 0;
  // The file's size, or -1 on an error.
  virtual int64_t Size() = 0;
};
// Null when the file cannot be opened as asked or is not a regular file. Sharing is enforced
// where the operating system has mandatory sharing; elsewhere it is accepted and not enforced.
std::unique_ptr<FileStream> OpenFileStream(const std::string& path, FileOpenMode mode,
                                           FileShareMode share);

}  // namespace lumo
