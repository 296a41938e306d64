// A program that does what a built program's loader does once its core library is at hand:
// load tamrin.lmr from its own directory, ask GetLibSock(1000) for the run entry and hand the
// process over to it with the program data in this module's resource 200 (which the tests
// place there with UpdateResource). Exit code 250 when the library or its entry is missing.
#include <windows.h>

#include <cstdint>
#include <string>

using GetLibSockFn = void*(__stdcall*)(int32_t);
using RunEntryFn = int32_t(__stdcall*)(int32_t, int32_t, int32_t, HINSTANCE, const char*, int32_t);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dll(path, n);
  dll.erase(dll.find_last_of(L"\\/") + 1);
  dll += L"tamrin.lmr";
  HMODULE core = LoadLibraryW(dll.c_str());
  if (!core) return 250;
  auto getLibSock = reinterpret_cast<GetLibSockFn>(
      reinterpret_cast<void*>(GetProcAddress(core, "GetLibSock")));
  auto entry = getLibSock ? reinterpret_cast<RunEntryFn>(getLibSock(1000)) : nullptr;
  if (!entry) return 250;
  int32_t code = entry(200, 0, 2, instance, commandLine, show);
  FreeLibrary(core);
  return code;
}
