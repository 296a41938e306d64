/*
 * Reads whole files and replaces files safely: new contents go into a temporary file in the
 * target's directory, are flushed, and are then moved over the target. Existence checks, the
 * temporary directory and the executable's path are answered here as well, with GBK paths
 * converted through code page 936.
 */
#include <windows.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/win32/code_page_text.h"

namespace lumo {

namespace {

std::wstring WidePath(const std::string& gbk) { return WideFromGbkText(gbk); }

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  HANDLE h = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  uint8_t buf[65536];
  for (;;) {
    DWORD got = 0;
    // On a read error, out keeps what was read so far but the call reports failure; a zero-byte
    // read marks the end.
    if (!ReadFile(h, buf, sizeof buf, &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    out.insert(out.end(), buf, buf + got);
  }
  CloseHandle(h);
  return ok;
}

bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& data) {
  return WriteFileReplacing(path, std::vector<ByteRun>{{data.data(), data.size()}});
}

bool WriteFileReplacing(const std::string& path, const std::vector<ByteRun>& pieces) {
  std::wstring dir = WidePath(DirectoryOf(path));
  // A path with no directory puts the temporary file in the current directory, so the final move
  // stays on one volume.
  if (dir.empty()) dir = L".";
  wchar_t tmp[MAX_PATH + 16];
  // With unique 0, GetTempFileNameW creates the empty file, which is why every failure path below
  // deletes tmp.
  if (GetTempFileNameW(dir.c_str(), L"~lm", 0, tmp) == 0) return false;
  HANDLE h = CreateFileW(tmp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DeleteFileW(tmp);
    return false;
  }
  bool ok = true;
  for (const ByteRun& piece : pieces) {
    for (size_t done = 0; ok && done < piece.size;) {
      DWORD chunk = DWORD(std::min<size_t>(piece.size - done, 1u << 20));
      DWORD wrote = 0;
      // A short write ends the loop and fails the whole call.
      ok = WriteFile(h, piece.data + done, chunk, &wrote, nullptr) && wrote == chunk;
      done += wrote;
    }
  }
  if (!FlushFileBuffers(h)) ok = false;
  CloseHandle(h);
  // Only a fully written and flushed file replaces the target, so the target holds either its old
  // contents or the complete new ones.
  if (ok && MoveFileExW(tmp, WidePath(path).c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  DeleteFileW(tmp);
  return false;
}

bool FileExists(const std::string& path) {
  return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool RemoveFile(const std::string& path) { return DeleteFileW(WidePath(path).c_str()) != 0; }

char PathSeparator() { return '\\'; }

std::string TemporaryDirectory() {
  wchar_t buf[MAX_PATH + 2] = {};
  DWORD n = GetTempPathW(MAX_PATH + 1, buf);
  if (n == 0 || n > MAX_PATH + 1) return {};
  return WithTrailingSeparator(GbkTextFromWide(std::wstring(buf, n)));
}

std::string ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    // Doubling stops once the buffer reaches 32768 characters, the longest wide path.
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
  return GbkTextFromWide(path);
}

}  // namespace lumo
