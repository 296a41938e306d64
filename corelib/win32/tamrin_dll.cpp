// Entry points of the core library DLL. The exports carry their plain names (the link uses
// --kill-at) and the __stdcall convention of the library interface.
#include <windows.h>

#include "records/core_library.h"
#include "run_entry.h"

extern "C" {

__declspec(dllexport) const lumo::LibraryInfo* LUMO_STDCALL GetLibInf() {
  return lumo::corelib::Library();
}

// The run entry of built programs (what = 1000); null for anything else.
__declspec(dllexport) void* LUMO_STDCALL GetLibSock(int32_t what) {
  if (what == 1000) return reinterpret_cast<void*>(&lumo::rt::RunEntry);
  return nullptr;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    lumo::rt::SetCoreModule(instance);
  }
  return TRUE;
}

}  // extern "C"
