#include <windows.h>
#include <shellapi.h>

#include "platform/console.h"

namespace lumo {

std::vector<std::string> GbkArguments(int, char**) {
  std::vector<std::string> args;
  int n = 0;
  LPWSTR* w = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!w) return args;
  for (int i = 1; i < n; ++i) {
    int len = WideCharToMultiByte(936, 0, w[i], -1, nullptr, 0, nullptr, nullptr);
    std::string s(size_t(len > 0 ? len - 1 : 0), '\0');
    if (len > 1) WideCharToMultiByte(936, 0, w[i], -1, s.data(), len, nullptr, nullptr);
    args.push_back(std::move(s));
  }
  LocalFree(w);
  return args;
}

void PrepareUtf8Console() {
  // Standard output and standard error share the console; either one writing to it is enough.
  DWORD mode;
  if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) ||
      GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode))
    SetConsoleOutputCP(CP_UTF8);
}

}  // namespace lumo
