#include <windows.h>

#include <vector>

#include "platform/process.h"
#include "platform/win32/code_page_text.h"

namespace lumo {

namespace {

WORD ShowCommand(WindowShow show) {
  switch (show) {
    case WindowShow::kHidden: return SW_HIDE;
    case WindowShow::kMinimized: return SW_SHOWMINIMIZED;
    case WindowShow::kMaximized: return SW_SHOWMAXIMIZED;
    default: return SW_SHOWNORMAL;
  }
}

}  // namespace

bool StartCommandLine(const std::string& commandLine, bool wait, WindowShow show) {
  std::wstring wide = WideFromGbkText(commandLine);
  if (wide.find_first_not_of(L" \t\r\n") == std::wstring::npos) return false;
  // CreateProcessW may write into the command line it is given.
  std::vector<wchar_t> buffer(wide.begin(), wide.end());
  buffer.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = ShowCommand(show);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return false;
  if (wait) WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// From the performance counter, which counts from the system's start: the tick count can lag
// by tens of milliseconds (under Wine it is refreshed by another process, later when the
// machine is busy), so a program timing a 延时 of 20 ms could see less than 10 pass.
uint32_t MillisecondsSinceStart() {
  LARGE_INTEGER count, frequency;
  if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0 || !QueryPerformanceCounter(&count))
    return uint32_t(GetTickCount());
  const uint64_t ticks = uint64_t(count.QuadPart), perSecond = uint64_t(frequency.QuadPart);
  return uint32_t((ticks / perSecond) * 1000 + (ticks % perSecond) * 1000 / perSecond);
}

}  // namespace lumo
