// Entry points of the core library DLL. The exports carry their plain names (the link uses
// --kill-at) and the __stdcall convention of the library interface.
#include <windows.h>

#include "records/core_library.h"

extern "C" {

__declspec(dllexport) const lumo::LibraryInfo* LUMO_STDCALL GetLibInf() {
  return lumo::corelib::Library();
}

// The run entry of built programs (what = 1000). The run time is not part of this library yet,
// so every request answers null and the loader stub reports its initialisation error.
__declspec(dllexport) void* LUMO_STDCALL GetLibSock(int32_t what) {
  (void)what;
  return nullptr;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}

}  // extern "C"
