#pragma once
// The run entry of the core library: what GetLibSock(1000) hands the loader stub of a built
// program. It reads the program data from a raw-data resource of the program's module, maps
// the program's support libraries, runs the program and returns its exit code.
#include <windows.h>

#include <cstdint>
#include <string>

namespace lumo::rt {

// The module of the core library itself: the program's library 0 is served from it, and the
// other support libraries are looked for in its directory.
void SetCoreModule(HMODULE module);
// The directory of the core library's module (GBK, with its separator): where a program's
// other support libraries are looked for and where a standalone program's stored files were
// unpacked.
std::string CoreLibraryDirectory();

// (resource id, 0, 2, instance handle, command line after the program's name, show command).
using RunEntryFn = int32_t(__stdcall*)(int32_t, int32_t, int32_t, HINSTANCE, const char*, int32_t);
int32_t __stdcall RunEntry(int32_t resourceId, int32_t reserved, int32_t version,
                           HINSTANCE instance, const char* commandLine, int32_t show);

}  // namespace lumo::rt
