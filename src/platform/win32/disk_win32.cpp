// Directories, disks, directory listings and the environment through the wide Win32 calls;
// GBK paths are converted with code page 936.
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "platform/files.h"
#include "platform/win32/code_page_text.h"

namespace lumo {

namespace {

std::wstring WidePath(const std::string& gbk) { return WideFromGbkText(gbk); }

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The path without separators at its end, except the one of a root such as "C:\".
std::wstring WithoutTrailingSeparators(std::wstring path) {
  // Example: "C:\dir\\" becomes "C:\dir", "C:\" stays as it is, and a lone "\" is kept because the
  // size must stay above one.
  while (path.size() > 1 && IsSeparator(path.back()) && !(path.size() == 3 && path[1] == L':'))
    path.pop_back();
  return path;
}

LocalTime LocalTimeOf(const FILETIME& utc) {
  FILETIME local;
  SYSTEMTIME t{};
  // When either conversion fails, the result is the default LocalTime.
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &t)) return {};
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

PathFacts FactsOf(DWORD attributes, DWORD sizeHigh, DWORD sizeLow, const FILETIME& written) {
  PathFacts f;
  f.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  f.hidden = (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
  f.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  // Directories report size 0; a file's size joins the two 32-bit halves, so high 1 and low 5 give
  // 4294967301.
  f.size = f.directory ? 0 : (uint64_t(sizeHigh) << 32) | sizeLow;
  f.modified = LocalTimeOf(written);
  return f;
}

// Removes the directory `dir` with everything in it. A junction or directory link inside is
// removed as the link (RemoveDirectoryW on it leaves its target alone); it is never entered.
bool RemoveTree(const std::wstring& dir) {
  bool ok = true;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      std::wstring path = dir + L"\\" + name;
      const DWORD a = data.dwFileAttributes;
      if ((a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // RemoveTree comes before && ok so that an earlier failure does not skip this subtree;
        // failures are only remembered, and the walk removes as much as it can.
        ok = RemoveTree(path) && ok;
        continue;
      }
      // DeleteFileW refuses read-only files, so the flag is cleared first.
      if (a & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path.c_str(), a & ~DWORD(FILE_ATTRIBUTE_READONLY));
      if (a & FILE_ATTRIBUTE_DIRECTORY) ok = RemoveDirectoryW(path.c_str()) && ok;
      else ok = DeleteFileW(path.c_str()) && ok;
    } while (FindNextFileW(find, &data));
    FindClose(find);
  } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
    // Any failure other than an empty result (for example, access denied) counts as failed, though
    // removing the directory itself is still tried below.
    ok = false;
  }
  // The directory goes last, once emptied; an earlier failure leaves false even if this call
  // succeeds.
  return ok && RemoveDirectoryW(dir.c_str());
}

}  // namespace

bool MakeDirectory(const std::string& path) {
  // An empty path is rejected before conversion; CreateDirectoryW creates only the last level, so
  // a missing parent makes this fail.
  return !path.empty() && CreateDirectoryW(WidePath(path).c_str(), nullptr);
}

bool RemoveDirectoryTree(const std::string& path) {
  if (path.empty()) return false;
  // Trailing separators are dropped so that the attributes are read for the directory itself.
  std::wstring dir = WithoutTrailingSeparators(WidePath(path));
  DWORD a = GetFileAttributesW(dir.c_str());
  // Only a real directory is removed: a missing path, a file or a link at the top gives false, and
  // nothing is touched.
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY) ||
      (a & FILE_ATTRIBUTE_REPARSE_POINT))
    return false;
  return RemoveTree(dir);
}

bool ChangeDirectory(const std::string& path) {
  return !path.empty() && SetCurrentDirectoryW(WidePath(path).c_str());
}

std::string CurrentDirectory() {
  // The sizing call returns the length including the terminator, and the second call returns it
  // without the terminator, so n >= need means the directory changed in between.
  DWORD need = GetCurrentDirectoryW(0, nullptr);
  if (need == 0) return {};
  std::wstring buf(need, L'\0');
  DWORD n = GetCurrentDirectoryW(need, buf.data());
  if (n == 0 || n >= need) return {};
  buf.resize(n);
  return GbkTextFromWide(buf);
}

bool RenamePath(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  // Trailing separators are dropped so that "a\" can be renamed; without flags, an existing target
  // makes the move fail.
  return MoveFileExW(WithoutTrailingSeparators(WidePath(from)).c_str(),
                     WithoutTrailingSeparators(WidePath(to)).c_str(), 0);
}

bool MoveFileTo(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  // Across disks the system copies and then removes the original; it never replaces `to`.
  return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                     MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH);
}

bool QueryDiskSpace(std::string_view drive, DiskSpace* out) {
  std::wstring root;
  if (!drive.empty()) {
    const char letter = drive[0];
    const std::string_view rest = drive.substr(1);
    // Accepted forms are a letter alone or a letter followed by ":", ":\" or ":/", so "d" and
    // "D:/" both become "D:\".
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) ||
        !(rest.empty() || rest == ":" || rest == ":\\" || rest == ":/"))
      return false;
    root = std::wstring(1, wchar_t(letter)) + L":\\";
  }
  ULARGE_INTEGER available, total, free;
  // An empty drive passes nullptr, which asks about the disk of the current directory.
  if (!GetDiskFreeSpaceExW(root.empty() ? nullptr : root.c_str(), &available, &total, &free))
    return false;
  out->total = total.QuadPart;
  // free is the space available to the calling user, which quotas can make smaller than the disk's
  // whole free space.
  out->free = available.QuadPart;
  return true;
}

bool QueryPath(const std::string& path, PathFacts* out) {
  if (path.empty()) return false;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(WithoutTrailingSeparators(WidePath(path)).c_str(),
                            GetFileExInfoStandard, &data))
    return false;
  *out = FactsOf(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime);
  return true;
}

bool FindEntries(const std::string& pattern, std::vector<FoundEntry>* out) {
  out->clear();
  const std::string namePattern = pattern.substr(DirectoryOf(pattern).size());
  // namePattern is what follows the prefix DirectoryOf returns; when nothing follows it, there is
  // nothing to match and the call fails.
  if (namePattern.empty()) return false;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(WidePath(pattern).c_str(), &data);
  // No match at all is success with an empty list; any other failure returns false.
  if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    std::wstring wide = data.cFileName;
    if (wide == L"." || wide == L"..") continue;
    std::string name = GbkTextFromWide(wide);
    // The system also matches the short 8.3 names ("*.htm" finding "a.html"); the long name
    // has to match as well.
    if (!MatchesWildcard(name, namePattern, true)) continue;
    out->push_back({std::move(name), FactsOf(data.dwFileAttributes, data.nFileSizeHigh,
                                             data.nFileSizeLow, data.ftLastWriteTime)});
  } while (FindNextFileW(find, &data));
  FindClose(find);
  // Entries are sorted by the byte order of their GBK names, whatever order the system returned
  // them in.
  std::sort(out->begin(), out->end(),
            [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
  return true;
}

bool SetEnvironmentText(const std::string& name, const std::string& value) {
  // An '=' in the name would split the name=value string given to _wputenv at the wrong place.
  if (name.empty() || name.find('=') != std::string::npos) return false;
  const std::wstring wideName = WideFromGbkText(name), wideValue = WideFromGbkText(value);
  // The C library keeps its own copy of the environment, which getenv reads: both are set.
  if (_wputenv((wideName + L"=" + wideValue).c_str()) != 0) return false;
  // An empty value passes nullptr, which removes the variable from the process environment.
  return SetEnvironmentVariableW(wideName.c_str(), value.empty() ? nullptr : wideValue.c_str());
}

}  // namespace lumo
