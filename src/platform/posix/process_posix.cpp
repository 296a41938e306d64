#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cerrno>

#include "platform/process.h"
#include "platform/text_codec.h"

extern char** environ;

namespace lumo {

bool StartCommandLine(const std::string& commandLine, bool wait, WindowShow) {
  if (commandLine.find_first_not_of(" \t\r\n") == std::string::npos) return false;
  // Without waiting, the shell starts the command in the background and ends at once: the
  // command is then nobody's child here and leaves no process behind to be reaped.
  std::string command = GbkToUtf8(commandLine);
  if (!wait) command = "(\n" + command + "\n) &";
  char sh[] = "/bin/sh", dashC[] = "-c";
  char* argv[] = {sh, dashC, command.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  if (!WIFEXITED(status)) return wait;  // the command itself was ended by a signal
  const int code = WEXITSTATUS(status);
  // 127 and 126: the shell could not find or not execute the command; 2: bad syntax.
  return wait ? code != 127 && code != 126 : code == 0;
}

uint32_t MillisecondsSinceStart() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

}  // namespace lumo
