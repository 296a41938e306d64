// Directories, disks, directory listings and the environment on POSIX systems. Paths arrive
// as GBK and are handed to the system as UTF-8.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/files.h"
#include "platform/text_codec.h"

namespace lumo {

namespace {

std::string SystemPath(const std::string& gbk) { return GbkToUtf8(gbk); }

// The path without separators at its end ("/" stays "/"), so that a trailing separator cannot
// make the system follow a final link.
std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

PathFacts FactsOf(const struct stat& st, std::string_view name) {
  PathFacts f;
  f.directory = S_ISDIR(st.st_mode);
  f.hidden = !name.empty() && name[0] == '.';
  f.readOnly = (st.st_mode & S_IWUSR) == 0;
  f.size = f.directory ? 0 : uint64_t(st.st_size);
  std::tm t{};
  std::time_t when = st.st_mtime;
  localtime_r(&when, &t);
  f.modified = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
  return f;
}

// Removes the directory `name` inside the directory `parent` with everything in it; entries
// are looked at without following links, and a link is removed as the link it is.
bool RemoveTreeAt(int parent, const char* name) {
  int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return false;
  }
  // The names first: removing entries while the listing is read may skip some.
  std::vector<std::string> names;
  while (dirent* e = ::readdir(dir)) {
    std::string entry = e->d_name;
    if (entry != "." && entry != "..") names.push_back(std::move(entry));
  }
  bool ok = true;
  for (const std::string& entry : names) {
    struct stat st;
    if (::fstatat(fd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      ok = false;
      continue;
    }
    if (S_ISDIR(st.st_mode)) ok = RemoveTreeAt(fd, entry.c_str()) && ok;
    else ok = ::unlinkat(fd, entry.c_str(), 0) == 0 && ok;
  }
  ::closedir(dir);
  return ok && ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

bool Exists(const std::string& systemPath) {
  struct stat st;
  return ::lstat(systemPath.c_str(), &st) == 0;
}

// Copies a regular file to a new file (never replacing one); the partial copy is removed on
// any failure.
bool CopyToNewFile(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buf[65536];
  for (;;) {
    ssize_t got = ::read(in, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < got;) {
      ssize_t w = ::write(out, buf + done, size_t(got - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) ok = false;
      else done += w;
    }
    if (!ok) break;
  }
  if (::fsync(out) != 0) ok = false;
  if (::close(out) != 0) ok = false;
  ::close(in);
  if (!ok) ::unlink(to.c_str());
  return ok;
}

}  // namespace

bool MakeDirectory(const std::string& path) {
  return !path.empty() && ::mkdir(SystemPath(path).c_str(), 0777) == 0;
}

bool RemoveDirectoryTree(const std::string& path) {
  if (path.empty()) return false;
  return RemoveTreeAt(AT_FDCWD, WithoutTrailingSeparators(SystemPath(path)).c_str());
}

bool ChangeDirectory(const std::string& path) {
  return !path.empty() && ::chdir(SystemPath(path).c_str()) == 0;
}

std::string CurrentDirectory() {
  std::vector<char> buf(4096);
  for (;;) {
    if (::getcwd(buf.data(), buf.size())) return Utf8ToGbk(buf.data());
    if (errno != ERANGE || buf.size() > (1u << 20)) return {};
    buf.resize(buf.size() * 2);
  }
}

bool RenamePath(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  std::string source = WithoutTrailingSeparators(SystemPath(from));
  std::string target = WithoutTrailingSeparators(SystemPath(to));
  if (!Exists(source) || Exists(target)) return false;
  return std::rename(source.c_str(), target.c_str()) == 0;
}

bool MoveFileTo(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  std::string source = SystemPath(from), target = SystemPath(to);
  struct stat st;
  if (::lstat(source.c_str(), &st) != 0 || Exists(target)) return false;
  if (std::rename(source.c_str(), target.c_str()) == 0) return true;
  // Another disk: only a regular file is carried over, by a copy.
  if (errno != EXDEV || !S_ISREG(st.st_mode)) return false;
  if (!CopyToNewFile(source, target)) return false;
  if (::unlink(source.c_str()) == 0) return true;
  ::unlink(target.c_str());  // the original stays; no second copy is left behind
  return false;
}

bool QueryDiskSpace(std::string_view drive, DiskSpace* out) {
  if (!drive.empty()) return false;  // no drive letters here
  struct statvfs st;
  if (::statvfs(".", &st) != 0) return false;
  out->total = uint64_t(st.f_blocks) * st.f_frsize;
  out->free = uint64_t(st.f_bavail) * st.f_frsize;
  return true;
}

bool QueryPath(const std::string& path, PathFacts* out) {
  if (path.empty()) return false;
  std::string system = WithoutTrailingSeparators(SystemPath(path));
  struct stat st;
  if (::stat(system.c_str(), &st) != 0) return false;
  size_t slash = system.rfind('/');
  *out = FactsOf(st, slash == std::string::npos ? std::string_view(system)
                                                : std::string_view(system).substr(slash + 1));
  return true;
}

bool FindEntries(const std::string& pattern, std::vector<FoundEntry>* out) {
  out->clear();
  const std::string dir = DirectoryOf(pattern);
  const std::string namePattern = pattern.substr(dir.size());
  if (namePattern.empty()) return false;
  const std::string systemDir = dir.empty() ? std::string(".") : SystemPath(dir);
  DIR* d = ::opendir(systemDir.c_str());
  if (!d) return false;
  const int fd = ::dirfd(d);
  while (dirent* e = ::readdir(d)) {
    std::string_view systemName = e->d_name;
    if (systemName == "." || systemName == "..") continue;
    std::string name = Utf8ToGbk(systemName);
    if (!MatchesWildcard(name, namePattern, false)) continue;
    struct stat st;
    // A link is described by what it leads to; a dangling one by the link itself.
    if (::fstatat(fd, e->d_name, &st, 0) != 0 && ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    out->push_back({std::move(name), FactsOf(st, systemName)});
  }
  ::closedir(d);
  // The listing's own order depends on the file system; names in order are the same everywhere.
  std::sort(out->begin(), out->end(),
            [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
  return true;
}

bool SetEnvironmentText(const std::string& name, const std::string& value) {
  if (name.empty() || name.find('=') != std::string::npos) return false;
  if (value.empty()) return ::unsetenv(name.c_str()) == 0;
  return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

}  // namespace lumo
