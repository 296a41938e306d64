#include "runtime/rt_file_commands.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "language/date_time_value.h"
#include "platform/files.h"

namespace lumo::rt {

namespace {

// Values of the core library's constants these commands take.
enum OpenModeValue { kOpenRead = 1, kOpenWrite, kOpenReadWrite, kOpenRewrite };
enum ShareValue { kShareNone = 1, kShareDenyRead, kShareDenyWrite, kShareDenyAll };
enum SeekFrom { kFromBegin = 1, kFromEnd, kFromCurrent };
enum AttributeBits { kAttrReadOnly = 1, kAttrHidden = 2, kAttrDirectory = 16 };

constexpr size_t kReadChunk = 65536;
// The most one read command takes in; the position stays after what was read, so the next read
// goes on from there. A text or byte set cannot hold much more.
constexpr int64_t kMostPerRead = int64_t(1) << 30;

}  // namespace

// One file the program opened. Reads go through a buffer of the bytes at and after the
// position; a write through any of the run's files makes every buffer stale (the program may
// have the same file open twice), and writes themselves go straight to the system.
struct OpenedFile {
  std::unique_ptr<FileStream> stream;
  int64_t position = 0;
  std::string buffer;        // bytes of the file from bufferStart on
  int64_t bufferStart = 0;
  uint64_t bufferWrites = 0;  // RunFiles::writes when the buffer was filled
};

struct RunFiles {
  std::unordered_map<int32_t, OpenedFile> open;
  int32_t lastNumber = 0;  // numbers 1 to lastNumber have been handed out
  uint64_t writes = 0;
  // The directory search of 寻找文件: what it found and what it has returned.
  std::vector<FoundEntry> found;
  size_t nextFound = 0;
  int32_t attributes = 0;
};

namespace {

void SetBytes(Slot* result, std::string_view bytes) {
  result->b = NewBytes(bytes.data(), int32_t(bytes.size()));
}

std::string TextArg(const NativeArgs& a, int32_t i) { return std::string(a.Text(i)); }

RunFiles& FilesOf(Machine& m) {
  if (!m.files) m.files = std::make_shared<RunFiles>();
  return *m.files;
}

// A value for an 整数型 result; -1 when it does not fit.
int32_t IntOrMinusOne(int64_t v) { return v >= 0 && v <= INT32_MAX ? int32_t(v) : -1; }

// The open file whose number is argument 0; null when that file was closed. A number the run
// never handed out ends the run.
OpenedFile* FileOf(Machine& m, const NativeArgs& a) {
  const int32_t number = a.Int(0);
  RunFiles* files = m.files.get();
  if (number <= 0 || !files || number > files->lastNumber) {
    m.Raise("文件号 " + std::to_string(number) + " 无效：没有以此文件号打开过文件。");
    return nullptr;
  }
  auto it = files->open.find(number);
  return it == files->open.end() ? nullptr : &it->second;
}

// The bytes of the file at its position that the buffer holds, read from the system when the
// buffer does not reach there. Empty at the end of the file; false when reading failed.
bool Peek(RunFiles& files, OpenedFile& f, std::string_view* bytes) {
  const int64_t end = f.bufferStart + int64_t(f.buffer.size());
  if (f.bufferWrites != files.writes || f.position < f.bufferStart || f.position >= end) {
    f.buffer.resize(kReadChunk);
    const int64_t got = f.stream->ReadAt(f.position, f.buffer.data(), f.buffer.size());
    if (got < 0) {
      f.buffer.clear();
      return false;
    }
    f.buffer.resize(size_t(got));
    f.bufferStart = f.position;
    f.bufferWrites = files.writes;
  }
  *bytes = std::string_view(f.buffer).substr(size_t(f.position - f.bufferStart));
  return true;
}

// Up to `most` bytes from the position on (fewer at the end of the file), the position moved
// past them.
std::string ReadUpTo(RunFiles& files, OpenedFile& f, int64_t most) {
  std::string out;
  most = std::min(most, kMostPerRead);
  while (int64_t(out.size()) < most) {
    std::string_view bytes;
    if (!Peek(files, f, &bytes) || bytes.empty()) break;
    bytes = bytes.substr(0, size_t(std::min<int64_t>(int64_t(bytes.size()), most - int64_t(out.size()))));
    out.append(bytes);
    f.position += int64_t(bytes.size());
  }
  return out;
}

// Writes at the position and moves it past what was written; false (the position kept) when
// not every byte was written.
bool WriteBytes(RunFiles& files, OpenedFile& f, std::string_view bytes) {
  ++files.writes;
  if (!f.stream->WriteAt(f.position, bytes.data(), bytes.size())) return false;
  f.position += int64_t(bytes.size());
  return true;
}

// Joins the byte sets or texts after the file number, each followed by `after`, and writes
// them with one call, so that a failure leaves no half of the arguments behind unreported.
void WriteArguments(Machine& m, const NativeArgs& a, Slot* result, std::string_view after) {
  result->i = 0;
  OpenedFile* f = FileOf(m, a);
  if (!f) return;
  std::string bytes;
  for (int32_t i = 1; i < a.Count(); ++i) {
    if (!a.Omitted(i)) bytes.append(a.Text(i));
    bytes.append(after);
  }
  if (a.Count() < 2) bytes.append(after);
  result->i = WriteBytes(*m.files, *f, bytes);
}

int32_t KilobytesOf(uint64_t bytes) { return int32_t(std::min<uint64_t>(bytes / 1024, INT32_MAX)); }

template <bool kTotal>
void DiskSpaceOf(Machine&, const NativeArgs& a, Slot* result) {
  DiskSpace space;
  result->i = QueryDiskSpace(a.Text(0), &space) ? KilobytesOf(kTotal ? space.total : space.free) : -1;
}

}  // namespace

// ---- environment

// The name of the program's own file, without its directory.
void ExecutableNameCommand(Machine&, const NativeArgs&, Slot* result) {
  const std::string path = ExecutablePath();
  SetBytes(result, std::string_view(path).substr(DirectoryOf(path).size()));
}

void WriteEnvironmentCommand(Machine&, const NativeArgs& a, Slot* result) {
  result->i = SetEnvironmentText(TextArg(a, 0), TextArg(a, 1));
}

// ---- disks and directories

// In kilobytes; disks larger than an 整数型 can count report its largest value. -1 when the
// disk cannot be asked.
void DiskTotalSpaceCommand(Machine& m, const NativeArgs& a, Slot* result) { DiskSpaceOf<true>(m, a, result); }
void DiskFreeSpaceCommand(Machine& m, const NativeArgs& a, Slot* result) { DiskSpaceOf<false>(m, a, result); }

void MakeDirectoryCommand(Machine&, const NativeArgs& a, Slot* result) {
  result->i = MakeDirectory(TextArg(a, 0));
}

void RemoveDirectoryCommand(Machine&, const NativeArgs& a, Slot* result) {
  result->i = RemoveDirectoryTree(TextArg(a, 0));
}

void ChangeDirectoryCommand(Machine&, const NativeArgs& a, Slot* result) {
  result->i = ChangeDirectory(TextArg(a, 0));
}

void CurrentDirectoryCommand(Machine&, const NativeArgs&, Slot* result) {
  SetBytes(result, CurrentDirectory());
}

void MoveFileCommand(Machine&, const NativeArgs& a, Slot* result) {
  result->i = MoveFileTo(TextArg(a, 0), TextArg(a, 1));
}

void RenameFileCommand(Machine&, const NativeArgs& a, Slot* result) {
  result->i = RenamePath(TextArg(a, 0), TextArg(a, 1));
}

// With a name (wildcards allowed) a new search starts and its first match comes back; without
// one (or with an empty text) the next match of the search. Plain files always match; hidden
// ones only with #隐藏文件 and directories only with #子目录 among the attributes.
void FindFileCommand(Machine& m, const NativeArgs& a, Slot* result) {
  RunFiles& files = FilesOf(m);
  if (!a.Text(0).empty()) {
    files.found.clear();
    files.nextFound = 0;
    files.attributes = a.Int(1);
    FindEntries(TextArg(a, 0), &files.found);
  }
  while (files.nextFound < files.found.size()) {
    const FoundEntry& e = files.found[files.nextFound++];
    if (e.facts.directory && !(files.attributes & kAttrDirectory)) continue;
    if (e.facts.hidden && !(files.attributes & kAttrHidden)) continue;
    SetBytes(result, e.name);
    return;
  }
  files.found.clear();
  files.nextFound = 0;
}

// The local time of the last change; the date-time value 0 (1899-12-30) when there is no such
// file or directory.
void FileTimeCommand(Machine&, const NativeArgs& a, Slot* result) {
  result->d = 0;
  PathFacts facts;
  if (!QueryPath(TextArg(a, 0), &facts)) return;
  DateTimeFields f;
  f.year = facts.modified.year;
  f.month = facts.modified.month;
  f.day = facts.modified.day;
  f.hour = facts.modified.hour;
  f.minute = facts.modified.minute;
  f.second = facts.modified.second;
  if (f.year >= 100 && f.year <= 9999 && f.month >= 1 && f.month <= 12 && f.day >= 1) result->d = JoinDateTime(f);
}

// -1 for a directory, a missing file and a size an 整数型 cannot hold.
void FileSizeCommand(Machine&, const NativeArgs& a, Slot* result) {
  PathFacts facts;
  result->i = QueryPath(TextArg(a, 0), &facts) && !facts.directory ? IntOrMinusOne(int64_t(facts.size)) : -1;
}

// ---- open files

// The number of the opened file, or 0 when it cannot be opened. An open mode or sharing mode
// that is none of the constants ends the run; left out they are #读写 and #无限制.
void OpenFileCommand(Machine& m, const NativeArgs& a, Slot* result) {
  result->i = 0;
  const int32_t mode = a.Omitted(1) ? kOpenReadWrite : a.Int(1);
  const int32_t share = a.Omitted(2) ? kShareNone : a.Int(2);
  if (mode < kOpenRead || mode > kOpenRewrite) {
    m.Raise("打开文件的打开方式 " + std::to_string(mode) + " 无效。");
    return;
  }
  if (share < kShareNone || share > kShareDenyAll) {
    m.Raise("打开文件的共享方式 " + std::to_string(share) + " 无效。");
    return;
  }
  static constexpr FileOpenMode kModes[] = {FileOpenMode::kRead, FileOpenMode::kWrite,
                                            FileOpenMode::kReadWrite, FileOpenMode::kRewrite};
  static constexpr FileShareMode kShares[] = {FileShareMode::kShareAll, FileShareMode::kDenyRead,
                                              FileShareMode::kDenyWrite, FileShareMode::kDenyAll};
  RunFiles& files = FilesOf(m);
  if (files.lastNumber == INT32_MAX) return;
  std::unique_ptr<FileStream> stream = OpenFileStream(TextArg(a, 0), kModes[mode - 1], kShares[share - 1]);
  if (!stream) return;
  const int32_t number = ++files.lastNumber;
  files.open[number].stream = std::move(stream);
  result->i = number;
}

void CloseFileCommand(Machine& m, const NativeArgs& a, Slot*) {
  if (FileOf(m, a)) m.files->open.erase(a.Int(0));
}

void CloseAllFilesCommand(Machine& m, const NativeArgs&, Slot*) {
  if (m.files) m.files->open.clear();
}

// Up to the given number of bytes (fewer at the end of the file); none for a count of 0 or less.
void ReadBinCommand(Machine& m, const NativeArgs& a, Slot* result) {
  OpenedFile* f = FileOf(m, a);
  if (!f || a.Int(1) <= 0) return;
  SetBytes(result, ReadUpTo(*m.files, *f, a.Int(1)));
}

void WriteBinCommand(Machine& m, const NativeArgs& a, Slot* result) { WriteArguments(m, a, result, {}); }

// The given number of bytes, or everything to the end of the file when the count is left out.
void ReadTextCommand(Machine& m, const NativeArgs& a, Slot* result) {
  OpenedFile* f = FileOf(m, a);
  if (!f) return;
  const int64_t most = a.Omitted(1) ? INT64_MAX : a.Int(1);
  if (most > 0) SetBytes(result, ReadUpTo(*m.files, *f, most));
}

void WriteTextCommand(Machine& m, const NativeArgs& a, Slot* result) { WriteArguments(m, a, result, {}); }

// The bytes up to the next line feed, without it and without a carriage return right before it;
// the position moves past the line feed. An empty text at the end of the file.
void ReadLineCommand(Machine& m, const NativeArgs& a, Slot* result) {
  OpenedFile* f = FileOf(m, a);
  if (!f) return;
  std::string line;
  for (;;) {
    std::string_view bytes;
    if (!Peek(*m.files, *f, &bytes) || bytes.empty()) break;
    const size_t feed = bytes.find('\n');
    if (feed == std::string_view::npos) {
      line.append(bytes);
      f->position += int64_t(bytes.size());
      continue;
    }
    line.append(bytes.substr(0, feed));
    f->position += int64_t(feed + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    break;
  }
  SetBytes(result, line);
}

// Each text followed by a carriage return and line feed; an empty line when none is given.
void WriteLineCommand(Machine& m, const NativeArgs& a, Slot* result) { WriteArguments(m, a, result, "\r\n"); }

// Moves to the distance from the start, the end or the current position. 假 (the position
// kept) for a place before the start of the file; one after its end is allowed (a write there
// lengthens the file). A start that is none of the constants ends the run.
void SeekCommand(Machine& m, const NativeArgs& a, Slot* result) {
  result->i = 0;
  OpenedFile* f = FileOf(m, a);
  if (m.failed) return;
  const int32_t from = a.Omitted(1) ? kFromBegin : a.Int(1);
  if (from < kFromBegin || from > kFromCurrent) {
    m.Raise("移动读写位置的起始移动位置 " + std::to_string(from) + " 无效。");
    return;
  }
  if (!f) return;
  int64_t base = f->position;
  if (from == kFromBegin) base = 0;
  if (from == kFromEnd) base = f->stream->Size();
  const int64_t target = base + a.Int(2);
  if (base < 0 || target < 0) return;
  f->position = target;
  result->i = 1;
}

void SeekToBeginCommand(Machine& m, const NativeArgs& a, Slot* result) {
  OpenedFile* f = FileOf(m, a);
  result->i = f != nullptr;
  if (f) f->position = 0;
}

void SeekToEndCommand(Machine& m, const NativeArgs& a, Slot* result) {
  OpenedFile* f = FileOf(m, a);
  const int64_t size = f ? f->stream->Size() : -1;
  result->i = size >= 0;
  if (size >= 0) f->position = size;
}

// 真 when the position is at or after the end of the file. Skipping blanks first moves the
// position past the spaces, tabs and line breaks at it.
void AtEndCommand(Machine& m, const NativeArgs& a, Slot* result) {
  result->i = 1;
  OpenedFile* f = FileOf(m, a);
  if (!f) return;
  if (a.Int(1)) {
    std::string_view bytes;
    while (Peek(*m.files, *f, &bytes) && !bytes.empty()) {
      const size_t blanks = bytes.find_first_not_of(" \t\r\n");
      f->position += int64_t(blanks == std::string_view::npos ? bytes.size() : blanks);
      if (blanks != std::string_view::npos) break;
    }
  }
  const int64_t size = f->stream->Size();
  result->i = size < 0 || f->position >= size;
}

void PositionCommand(Machine& m, const NativeArgs& a, Slot* result) {
  OpenedFile* f = FileOf(m, a);
  result->i = f ? IntOrMinusOne(f->position) : -1;
}

void FileLengthCommand(Machine& m, const NativeArgs& a, Slot* result) {
  OpenedFile* f = FileOf(m, a);
  result->i = f ? IntOrMinusOne(f->stream->Size()) : -1;
}

}  // namespace lumo::rt
