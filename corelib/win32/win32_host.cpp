#include "win32_host.h"

#include <windows.h>
// The host interface has a method of this name; the API is called by its explicit name.
#undef MessageBox

#include <string>

#include "platform/win32/code_page_text.h"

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

// The start window: a plain top-level window that ends the program when it is closed.
LRESULT CALLBACK StartWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

constexpr wchar_t kStartWindowClass[] = L"LumoProgramWindow";

}  // namespace

void Win32Host::Output(std::string_view gbk) { WriteStd(STD_OUTPUT_HANDLE, gbk); }
void Win32Host::ErrorOutput(std::string_view gbk) { WriteStd(STD_ERROR_HANDLE, gbk); }

void Win32Host::ReportError(std::string_view gbk) {
  ErrorOutput(gbk);
  std::string text(gbk);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  MessageBoxW(GetActiveWindow(), WideFromGbkText(text).c_str(),
              WideFromGbkText(programName_).c_str(), MB_OK | MB_ICONERROR);
}

int32_t Win32Host::RunStartWindow(const StartWindow& start) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = StartWindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kStartWindowClass;
  RegisterClassExW(&wc);  // fails harmlessly when a previous start window registered it
  HWND window = CreateWindowExW(0, kStartWindowClass, WideFromGbkText(start.title).c_str(),
                                WS_OVERLAPPEDWINDOW, start.left, start.top, start.width,
                                start.height, nullptr, nullptr, instance, nullptr);
  if (!window) {
    ReportError("程序不能运行：启动窗口“" + start.name + "”无法创建。\n");
    return 1;
  }
  ShowWindow(window, show_);
  UpdateWindow(window);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

int32_t Win32Host::MessageBox(std::string_view text, std::string_view title, int32_t buttons) {
  return MessageBoxW(GetActiveWindow(), WideFromGbkText(text).c_str(),
                     WideFromGbkText(title).c_str(), UINT(buttons));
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
