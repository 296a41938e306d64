#pragma once
// The run-time implementations of the core library's commands, by command position.
#include <cstdint>
#include <span>

#include "runtime/rt_machine.h"

namespace lumo::rt {

struct CoreCommandEntry {
  int32_t index;     // position in the core library's command table
  const char* name;  // the command's name there (checked against the records by a test)
  NativeFn fn;
};

// Every core command the run time carries out as a call (flow control, operators and the
// commands the compiler handles itself are not among them).
std::span<const CoreCommandEntry> CoreCommands();
// The implementation of core command `index`, or null when the run time has none.
NativeFn CoreCommand(int32_t index);

}  // namespace lumo::rt
