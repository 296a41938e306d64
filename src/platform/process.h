#pragma once
// Starting other programs (the run time's 运行 command).
#include <cstdint>
#include <string>

namespace lumo {

// How the started program's main window first appears (the numbers of 运行's argument; any
// other number is a normal, active window).
enum class WindowShow : int32_t {
  kNormal = 1,
  kHidden = 2,
  kMinimized = 3,
  kMaximized = 4,
};

// Starts the command line (GBK). With `wait`, returns when the started program has ended.
// False when it could not be started. On Windows the command line names a program and its
// arguments; elsewhere /bin/sh runs it, and a command the shell could not find or execute
// (status 127 or 126) counts as not started when the call waits for it.
bool StartCommandLine(const std::string& commandLine, bool wait, WindowShow show);

// Milliseconds since the system started, wrapping around at 2^32.
uint32_t MillisecondsSinceStart();

}  // namespace lumo
