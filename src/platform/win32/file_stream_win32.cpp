// Files open for reading and writing at chosen positions, over Win32 file handles with the
// system's mandatory sharing modes.
#include <windows.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/win32/code_page_text.h"

namespace lumo {

namespace {

// Packs a byte offset into the OVERLAPPED halves used for positioned synchronous I/O; 0x100000005
// gives OffsetHigh 1 and Offset 5.
OVERLAPPED At(int64_t offset) {
  OVERLAPPED o{};
  o.Offset = DWORD(uint64_t(offset) & 0xFFFFFFFFu);
  o.OffsetHigh = DWORD(uint64_t(offset) >> 32);
  return o;
}

// Owns the handle from OpenFileStream and closes it when destroyed; every call names its own
// position, so no call depends on where a previous one ended.
class Win32FileStream final : public FileStream {
 public:
  explicit Win32FileStream(HANDLE h) : h_(h) {}
  ~Win32FileStream() override { CloseHandle(h_); }

  int64_t ReadAt(int64_t offset, void* buffer, size_t size) override {
    if (offset < 0) return -1;
    OVERLAPPED o = At(offset);
    DWORD got = 0;
    // One read takes at most 1 GiB, so a larger request returns fewer bytes and the caller has to
    // read again.
    const DWORD want = DWORD(std::min<size_t>(size, 1u << 30));
    if (ReadFile(h_, buffer, want, &got, &o)) return got;
    // Reading at or past the end gives 0 bytes rather than an error.
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  }

  bool WriteAt(int64_t offset, const void* data, size_t size) override {
    if (offset < 0) return false;
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
      OVERLAPPED o = At(offset + int64_t(done));
      // Pieces of at most 1 MiB are written, each at its own offset, until all is written; a
      // zero-byte write counts as failure so the loop cannot spin.
      const DWORD chunk = DWORD(std::min<size_t>(size - done, 1u << 20));
      DWORD wrote = 0;
      if (!WriteFile(h_, bytes + done, chunk, &wrote, &o) || wrote == 0) return false;
      done += wrote;
    }
    return true;
  }

  int64_t Size() override {
    LARGE_INTEGER size;
    return GetFileSizeEx(h_, &size) ? int64_t(size.QuadPart) : -1;
  }

 private:
  HANDLE h_;
};

}  // namespace

std::unique_ptr<FileStream> OpenFileStream(const std::string& path, FileOpenMode mode,
                                           FileShareMode share) {
  if (path.empty()) return nullptr;
  DWORD access = 0, disposition = OPEN_EXISTING;
  switch (mode) {
    case FileOpenMode::kRead: access = GENERIC_READ; break;
    case FileOpenMode::kWrite: access = GENERIC_WRITE; break;
    case FileOpenMode::kReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    // Creates the file, or truncates an existing one to zero length; the other modes need the file
    // to exist already.
    case FileOpenMode::kRewrite:
      access = GENERIC_READ | GENERIC_WRITE;
      disposition = CREATE_ALWAYS;
      break;
  }
  DWORD sharing = 0;
  switch (share) {
    case FileShareMode::kShareAll: sharing = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    case FileShareMode::kDenyRead: sharing = FILE_SHARE_WRITE; break;
    case FileShareMode::kDenyWrite: sharing = FILE_SHARE_READ; break;
    case FileShareMode::kDenyAll: sharing = 0; break;
  }
  HANDLE h = CreateFileW(WideFromGbkText(path).c_str(), access, sharing, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  if (GetFileType(h) != FILE_TYPE_DISK) {  // a device such as CON is no file
    CloseHandle(h);
    return nullptr;
  }
  return std::make_unique<Win32FileStream>(h);
}

}  // namespace lumo
