#pragma once
// DLL commands on Windows: the library is loaded and the function found when a call is first
// carried out; the arguments are laid on the machine stack by their declared types and the
// function is called with the __stdcall convention (the stack pointer is restored afterwards,
// so a __cdecl function leaves it sound too).
#include "runtime/rt_foreign.h"

namespace lumo::rt {

class Win32ForeignCalls : public ForeignCalls {
 public:
  ForeignBinding BindDllCommand(const DllSignature& signature) override;
};

// The one instance a run entry hands to CompileOptions::foreign.
ForeignCalls& SystemForeignCalls();

}  // namespace lumo::rt
