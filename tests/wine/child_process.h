#pragma once
// Runs a program as a child process in the Wine tests: its standard output and error are
// collected, every message box it shows is read and closed (a box would otherwise block the
// child forever), and the wait is bounded.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace lumo::test {

struct ChildResult {
  bool started = false;
  bool ended = false;               // ended by itself within the time allowed
  DWORD exitCode = 0;
  std::string output;               // standard output and error, as written
  std::vector<std::wstring> boxes;  // texts of the message boxes it showed, in order
};

struct ChildOptions {
  std::wstring directory;               // working directory; empty: this process's
  std::wstring environment;             // block of "NAME=value\0" strings; empty: inherited
  DWORD timeoutMs = 30000;
  // Called once with the first visible top-level window of this class the child shows.
  const wchar_t* windowClass = nullptr;
  std::function<void(HWND)> onWindow;
};

// The texts of a dialog's static controls, joined.
inline std::wstring DialogText(HWND dialog) {
  std::wstring text;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    wchar_t cls[32] = {};
    GetClassNameW(c, cls, 32);
    if (lstrcmpiW(cls, L"Static") != 0) continue;
    wchar_t buf[2048] = {};
    GetWindowTextW(c, buf, 2048);
    text += buf;
  }
  return text;
}

namespace detail {
struct WindowSearch {
  DWORD process;
  const wchar_t* cls;
  HWND found;
};

inline BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<WindowSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (pid == s->process && IsWindowVisible(window) && lstrcmpW(name, s->cls) == 0) {
    s->found = window;
    return FALSE;
  }
  return TRUE;
}
}  // namespace detail

// A visible top-level window of the process with this class, or null.
inline HWND FindChildWindow(DWORD process, const wchar_t* cls) {
  detail::WindowSearch search{process, cls, nullptr};
  EnumWindows(detail::MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// This process's environment with the given variables set (each "NAME=value").
inline std::wstring EnvironmentWith(const std::vector<std::wstring>& set) {
  std::wstring block;
  wchar_t* strings = GetEnvironmentStringsW();
  for (const wchar_t* p = strings; *p; p += lstrlenW(p) + 1) {
    std::wstring entry(p);
    bool replaced = false;
    for (const std::wstring& s : set) {
      const std::wstring name = s.substr(0, s.find(L'=') + 1);
      if (CompareStringOrdinal(entry.c_str(), int(name.size()), name.c_str(), int(name.size()),
                               TRUE) == CSTR_EQUAL) {
        replaced = true;
      }
    }
    if (!replaced) block += entry + L'\0';
  }
  FreeEnvironmentStringsW(strings);
  for (const std::wstring& s : set) block += s + L'\0';
  return block;
}

namespace detail {
inline void Drain(HANDLE pipe, std::string& out) {
  DWORD available = 0;
  while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
    char buf[4096];
    DWORD n = 0;
    if (!ReadFile(pipe, buf, sizeof buf, &n, nullptr) || n == 0) break;
    out.append(buf, n);
  }
}
}  // namespace detail

// Starts `exe` with the command line "\"exe\" arguments" and waits for it at most
// `options.timeoutMs`, closing its message boxes with OK as they appear. A child still
// running then is terminated (ended stays false).
inline ChildResult RunChild(const std::wstring& exe, const std::wstring& arguments,
                            const ChildOptions& options = {}) {
  ChildResult result;
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE readPipe = nullptr, writePipe = nullptr;
  if (!CreatePipe(&readPipe, &writePipe, &sa, 0)) return result;
  SetHandleInformation(readPipe, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = writePipe;
  si.hStdError = writePipe;
  PROCESS_INFORMATION pi{};
  std::wstring line = L"\"" + exe + L"\" " + arguments;
  std::wstring environment = options.environment;
  if (!environment.empty()) environment += L'\0';
  result.started = CreateProcessW(
      exe.c_str(), line.data(), nullptr, nullptr, TRUE,
      environment.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT,
      environment.empty() ? nullptr : environment.data(),
      options.directory.empty() ? nullptr : options.directory.c_str(), &si, &pi) != FALSE;
  CloseHandle(writePipe);
  if (!result.started) {
    CloseHandle(readPipe);
    return result;
  }
  bool windowSeen = false;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < options.timeoutMs) {
    detail::Drain(readPipe, result.output);
    if (WaitForSingleObject(pi.hProcess, 50) == WAIT_OBJECT_0) {
      result.ended = true;
      break;
    }
    if (HWND box = FindChildWindow(pi.dwProcessId, L"#32770")) {
      result.boxes.push_back(DialogText(box));
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      // Give the box time to go before looking for the next one.
      for (int i = 0; i < 40 && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(50);
    }
    if (options.onWindow && options.windowClass && !windowSeen) {
      if (HWND w = FindChildWindow(pi.dwProcessId, options.windowClass)) {
        windowSeen = true;
        options.onWindow(w);
      }
    }
  }
  if (!result.ended) {
    TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, 5000);
  }
  GetExitCodeProcess(pi.hProcess, &result.exitCode);
  detail::Drain(readPipe, result.output);
  CloseHandle(readPipe);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return result;
}

}  // namespace lumo::test
