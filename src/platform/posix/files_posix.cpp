/*
 * Whole-file reading, replacing writes and small path helpers for POSIX, each converting GBK paths
 * to UTF-8 for the system. WriteFileReplacing writes every piece into a new file beside the
 * target, syncs it, then renames it over the target, so readers see the old file or the complete
 * new one.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/files.h"
#include "platform/text_codec.h"

namespace lumo {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  // Model paths are GBK; the file system here speaks UTF-8.
  FILE* f = std::fopen(GbkToUtf8(path).c_str(), "rb");
  if (!f) return false;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& data) {
  return WriteFileReplacing(path, std::vector<ByteRun>{{data.data(), data.size()}});
}

bool WriteFileReplacing(const std::string& path, const std::vector<ByteRun>& pieces) {
  std::random_device rd;
  std::string dir = GbkToUtf8(DirectoryOf(path));
  std::string target = GbkToUtf8(path);
  for (int attempt = 0; attempt < 16; ++attempt) {
    // The name takes a random number below 1000000; O_EXCL makes a taken name fail with EEXIST,
    // and up to 16 names are tried.
    std::string tmp = dir + "~lumo" + std::to_string(rd() % 1000000) + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    bool ok = true;
    for (const ByteRun& piece : pieces) {
      for (size_t done = 0; ok && done < piece.size;) {
        ssize_t w = ::write(fd, piece.data + done, piece.size - done);
        if (w <= 0) ok = false;
        else done += size_t(w);
      }
    }
    if (::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    // rename replaces an existing target in one step; on any failure the temporary file is
    // unlinked and the target stays as it was.
    if (ok && std::rename(tmp.c_str(), target.c_str()) == 0) return true;
    ::unlink(tmp.c_str());
    return false;
  }
  return false;
}

bool FileExists(const std::string& path) { return ::access(GbkToUtf8(path).c_str(), F_OK) == 0; }
bool RemoveFile(const std::string& path) { return ::unlink(GbkToUtf8(path).c_str()) == 0; }

char PathSeparator() { return '/'; }

std::string TemporaryDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return WithTrailingSeparator(dir && *dir ? Utf8ToGbk(dir) : std::string("/tmp"));
}

std::string ExecutablePath() {
  char buf[4096];
  // readlink does not end the text with a zero, so only its n bytes are used.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return Utf8ToGbk(std::string_view(buf, size_t(n)));
}

}  // namespace lumo
