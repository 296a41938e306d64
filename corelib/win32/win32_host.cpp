#include "win32_host.h"

#include <windows.h>
// The host interface has a method of this name; the API is called by its explicit name.
#undef MessageBox

#include <string>

namespace lumo::rt {

namespace {

// Writes to one of the process's standard handles; nothing when it has none (a GUI program
// started without a console).
void WriteStd(DWORD which, std::string_view gbk) {
  HANDLE h = GetStdHandle(which);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(h, gbk.data(), DWORD(gbk.size()), &written, nullptr);
}

}  // namespace

void Win32Host::Output(std::string_view gbk) { WriteStd(STD_OUTPUT_HANDLE, gbk); }
void Win32Host::ErrorOutput(std::string_view gbk) { WriteStd(STD_ERROR_HANDLE, gbk); }

int32_t Win32Host::MessageBox(std::string_view text, std::string_view title, int32_t buttons) {
  return MessageBoxA(GetActiveWindow(), std::string(text).c_str(), std::string(title).c_str(),
                     UINT(buttons));
}

bool Win32Host::ReadLine(std::string* line) {
  HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
  line->clear();
  char c;
  DWORD read = 0;
  bool any = false;
  while (ReadFile(h, &c, 1, &read, nullptr) && read == 1) {
    any = true;
    if (c == '\n') break;
    *line += c;
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return any;
}

}  // namespace lumo::rt
