// Files open for reading and writing at chosen positions, over POSIX descriptors. Sharing
// modes are not enforced: the system has no mandatory sharing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/text_codec.h"

namespace lumo {

namespace {

// Wraps one descriptor that it owns and closes when destroyed. Reads and writes use pread and
// pwrite, which take the position with each call and leave the descriptor's own offset alone.
// OpenFileStream picks the open flags from the mode, ignores the sharing mode, and returns a
// stream only for a regular file.
class PosixFileStream final : public FileStream {
 public:
  explicit PosixFileStream(int fd) : fd_(fd) {}
  ~PosixFileStream() override { ::close(fd_); }

  int64_t ReadAt(int64_t offset, void* buffer, size_t size) override {
    if (offset < 0) return -1;
    for (;;) {
      ssize_t got = ::pread(fd_, buffer, size, off_t(offset));
      // A short count is returned as it is, with 0 meaning end of file; an interrupted call is
      // retried.
      if (got >= 0) return got;
      if (errno != EINTR) return -1;
    }
  }

  bool WriteAt(int64_t offset, const void* data, size_t size) override {
    if (offset < 0) return false;
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
      ssize_t w = ::pwrite(fd_, bytes + done, size - done, off_t(offset + int64_t(done)));
      if (w < 0 && errno == EINTR) continue;
      // A write that makes no progress ends with false rather than looping.
      if (w <= 0) return false;
      done += size_t(w);
    }
    return true;
  }

  int64_t Size() override {
    struct stat st;
    return ::fstat(fd_, &st) == 0 ? int64_t(st.st_size) : -1;
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<FileStream> OpenFileStream(const std::string& path, FileOpenMode mode,
                                           FileShareMode) {
  if (path.empty()) return nullptr;
  int flags = O_CLOEXEC;
  switch (mode) {
    case FileOpenMode::kRead: flags |= O_RDONLY; break;
    case FileOpenMode::kWrite: flags |= O_WRONLY; break;
    case FileOpenMode::kReadWrite: flags |= O_RDWR; break;
    case FileOpenMode::kRewrite: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
  }
  const std::string system = GbkToUtf8(path);
  // A directory or device is refused before anything could empty it.
  struct stat st;
  if (::stat(system.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return nullptr;
  int fd = ::open(system.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  // Checked again on the open descriptor, since the path may name something else by the time open
  // runs.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixFileStream>(fd);
}

}  // namespace lumo
