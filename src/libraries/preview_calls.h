#pragma once
// The window preview that the core library exports for the window designer: the environment
// looks CreateWin up by name in library 0 and calls it through this pointer type with its
// program (a ProgramModel, the same object the environment callback's code 2 hands out), the
// item identifier of the window to show and the window that owns the preview (the main frame).
// It answers 1 when the window runs. The preview shows the window as a running program would,
// without running any event handler; Esc closes it. When it closes, the library calls the
// environment callback with code 1000 (before the window goes, so that the owner can take the
// activation back) and, once the window is gone, with code 1001.
#include <cstdint>

#include "libraries/library_records.h"

namespace lumo {

using CreateWinFn = int32_t(LUMO_STDCALL*)(const void* program, uint32_t window, void* owner);

}  // namespace lumo
