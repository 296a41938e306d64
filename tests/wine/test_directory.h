#pragma once
// Where the Wine tests find what the build put beside them.
#include <windows.h>

#include <string>

namespace lumo::test {

// The directory of this test executable, with its trailing separator.
inline std::wstring TestExeDirectory() {
  wchar_t exe[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring path(exe, n);
  return path.erase(path.find_last_of(L"\\/") + 1);
}

// A file of the lib directory beside the test executable, where the build puts the DLLs.
inline std::wstring TestLibPath(const wchar_t* file) { return TestExeDirectory() + L"lib\\" + file; }

}  // namespace lumo::test
