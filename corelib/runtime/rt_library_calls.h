#pragma once
// Commands of support libraries other than the core library, carried out through the
// library's run-time entry (libraries/library_run_entry.h): the arguments are handed over as
// LibraryValue, the result and a raised error come back the same way.
#include <cstdint>

#include "libraries/library_run_entry.h"
#include "runtime/rt_machine.h"

namespace lumo::rt {

// The context of a call site of a library command.
struct LibraryCommandContext {
  LibraryCommandFn fn = nullptr;
  Kind result = Kind::kVoid;
};

// The NativeFn of every library command call site (its context a LibraryCommandContext).
void CallLibraryCommand(Machine& m, const NativeArgs& args, Slot* result);

// The data type code of the library interface for a kind (0 for kinds it has none for).
uint32_t TypeCodeOfKind(Kind kind);

}  // namespace lumo::rt
