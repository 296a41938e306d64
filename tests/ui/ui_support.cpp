/*
 * Helpers that drive and observe the real Win32 UI from the test's own thread: message pumping,
 * synthetic mouse input, screen capture to BMP files, finding and answering dialogs, and running
 * lumoc.exe with its output captured. DialogScript ties several of them together. Its 50 ms thread
 * timer fires only while the thread pumps messages. On each tick it looks for the next scripted
 * dialog by its title and runs that step's action. Pumping is therefore what lets scripted
 * dialogs, posted clicks and sent input take effect.
 */
#include "ui_support.h"

#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/files.h"
#include "shell/win32/wide_text.h"

namespace lumo::uitest {

// Dispatches the thread's messages for at least `ms` milliseconds, sleeping between batches until
// new input arrives or the time runs out. A WM_QUIT ends it early and stores its exit code in
// `quitCode` when one is given. The quit message is consumed, not posted again.
void PumpMessages(DWORD ms, int* quitCode) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        if (quitCode) *quitCode = int(msg.wParam);
        return;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= ms) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
  }
}

// Empties the queue without waiting and without TranslateMessage, so queued key presses yield no
// WM_CHAR. A WM_QUIT is dropped instead of ending the loop.
void DrainMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message != WM_QUIT) DispatchMessageW(&msg);
  }
}

COLORREF ScreenImage::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
  // Pixels are packed three bytes each, blue first, with rows top-down and no padding. In a 4-wide
  // image, (1, 2) starts at (2*4+1)*3 = 27.
  const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
  return RGB(bgr[at + 2], bgr[at + 1], bgr[at]);
}

// Copies the primary screen into `image` through a 24-bit top-down DIB section. `image` is left
// unchanged unless the blit succeeds.
bool CaptureScreen(ScreenImage* image) {
  const int w = GetSystemMetrics(SM_CXSCREEN);
  const int h = GetSystemMetrics(SM_CYSCREEN);
  if (w <= 0 || h <= 0) return false;
  HDC screen = GetDC(nullptr);
  if (!screen) return false;
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = mem ? CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  bool ok = false;
  if (dib && bits) {
    HGDIOBJ old = SelectObject(mem, dib);
    ok = BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY) != FALSE;
    // GDI may batch the blit. Flushing makes the pixels readable through `bits` before they are
    // copied.
    GdiFlush();
    SelectObject(mem, old);
    if (ok) {
      // DIB rows are padded to a multiple of four bytes. A 1366-pixel row of 4098 bytes takes
      // 4100, and only the first 4098 bytes of each row are copied.
      const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
      image->width = w;
      image->height = h;
      image->bgr.resize(size_t(w) * size_t(h) * 3);
      for (int y = 0; y < h; ++y) {
        memcpy(&image->bgr[size_t(y) * size_t(w) * 3], static_cast<uint8_t*>(bits) + stride * size_t(y),
               size_t(w) * 3);
      }
    }
  }
  if (dib) DeleteObject(dib);
  if (mem) DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return ok;
}

namespace {
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
}  // namespace

// Writes a bottom-up 24-bit BMP. A 14-byte file header and a 40-byte info header come first, and
// their 54 bytes are also the offset of the pixels. The rows follow in reverse order, each
// zero-padded to the same stride that CaptureScreen strips.
bool SaveBmp(const ScreenImage& image, const std::wstring& path) {
  if (image.width <= 0 || image.height <= 0) return false;
  const size_t stride = (size_t(image.width) * 3 + 3) & ~size_t(3);
  const size_t pixelBytes = stride * size_t(image.height);
  std::vector<uint8_t> out;
  out.reserve(54 + pixelBytes);
  // BITMAPFILEHEADER
  out.push_back('B');
  out.push_back('M');
  PutLe(out, uint32_t(54 + pixelBytes), 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  // BITMAPINFOHEADER, bottom-up rows
  PutLe(out, 40, 4);
  PutLe(out, uint32_t(image.width), 4);
  PutLe(out, uint32_t(image.height), 4);
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  PutLe(out, BI_RGB, 4);
  PutLe(out, uint32_t(pixelBytes), 4);
  PutLe(out, 2835, 4);  // 72 dpi
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  for (int y = image.height - 1; y >= 0; --y) {
    const uint8_t* row = &image.bgr[size_t(y) * size_t(image.width) * 3];
    out.insert(out.end(), row, row + size_t(image.width) * 3);
    out.insert(out.end(), stride - size_t(image.width) * 3, 0);
  }
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(f, out.data(), DWORD(out.size()), &written, nullptr) &&
                  written == out.size();
  CloseHandle(f);
  return ok;
}

// Uses LUMO_SCREENSHOT_DIR when it is set and fits the buffer, otherwise screenshots under the
// current directory. The path is made absolute and created along with any missing parents. Returns
// empty when the path cannot be resolved or created, and SaveScreenshot then returns false without
// capturing.
std::wstring ScreenshotDirectory() {
  std::wstring dir = L"screenshots";
  wchar_t buf[MAX_PATH * 2];
  const DWORD n = GetEnvironmentVariableW(L"LUMO_SCREENSHOT_DIR", buf, DWORD(std::size(buf)));
  if (n > 0 && n < std::size(buf)) {
    dir.assign(buf, n);
    // Under Wine the variable holds a Unix path; Wine's kernel32 names its DOS form.
    if (dir[0] == L'/') {
      using ToDos = LPWSTR(CDECL*)(LPCSTR);
      FARPROC proc = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name");
      auto toDos = reinterpret_cast<ToDos>(reinterpret_cast<void*>(proc));
      char unixPath[MAX_PATH * 4];
      const int len = WideCharToMultiByte(CP_UTF8, 0, dir.c_str(), -1, unixPath,
                                          int(sizeof unixPath), nullptr, nullptr);
      if (toDos && len > 0) {
        if (LPWSTR dos = toDos(unixPath)) {
          dir = dos;
          // The DOS name is allocated on the process heap, so it is freed here once copied into
          // dir.
          HeapFree(GetProcessHeap(), 0, dos);
        }
      }
    }
  }
  wchar_t full[MAX_PATH * 2];
  const DWORD m = GetFullPathNameW(dir.c_str(), DWORD(std::size(full)), full, nullptr);
  if (m == 0 || m >= std::size(full)) return {};
  dir.assign(full, m);
  const int rc = SHCreateDirectoryExW(nullptr, dir.c_str(), nullptr);
  if (rc != ERROR_SUCCESS && rc != ERROR_ALREADY_EXISTS && rc != ERROR_FILE_EXISTS) return {};
  return dir;
}

bool SaveScreenshot(const std::wstring& name) {
  PumpMessages(300);
  ScreenImage shot;
  const std::wstring dir = ScreenshotDirectory();
  return !dir.empty() && CaptureScreen(&shot) && SaveBmp(shot, dir + L"\\" + name + L".bmp");
}

std::wstring WindowText(HWND hwnd) {
  const int n = GetWindowTextLengthW(hwnd);
  std::wstring text(size_t(n) + 1, L'\0');
  const int got = GetWindowTextW(hwnd, text.data(), n + 1);
  text.resize(size_t(got > 0 ? got : 0));
  return text;
}

namespace {

struct DialogSearch {
  const std::wstring* title;
  HWND found = nullptr;
};

BOOL CALLBACK FindDialogProc(HWND hwnd, LPARAM lParam) {
  auto* search = reinterpret_cast<DialogSearch*>(lParam);
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  // Matches only visible standard dialogs (class #32770) whose title equals the searched one
  // exactly. Returning FALSE stops the enumeration at the first match.
  if (IsWindowVisible(hwnd) && std::wstring(cls) == L"#32770" && WindowText(hwnd) == *search->title) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// Holds the one script the timer polls. A newer DialogScript replaces an older one that is still
// alive.
DialogScript* g_runningScript = nullptr;

}  // namespace

HWND FindThreadDialog(const std::wstring& title) {
  DialogSearch search{&title};
  EnumThreadWindows(GetCurrentThreadId(), FindDialogProc, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Returns the last non-empty static text of a message box, skipping its icon control.
std::wstring MessageBoxText(HWND box) {
  std::wstring text;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t cls[32] = {};
    GetClassNameW(child, cls, 32);
    if (std::wstring(cls) != L"Static") continue;
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) continue;
    const std::wstring t = WindowText(child);
    if (!t.empty()) text = t;
  }
  return text;
}

// Posts rather than sends, so the button's handler runs on a later pump and a modal loop it starts
// does not block the caller.
void ClickButton(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Fills the file name control of a file dialog, trying the explorer-style combo first and the
// older edit when the combo is absent, then presses OK.
void ChooseFileInDialog(HWND dialog, const std::wstring& path) {
  constexpr int kFileNameCombo = 0x47C;  // cmb13 of the explorer-style dialog
  constexpr int kFileNameEdit = 0x480;   // edt1 of the older one
  if (!SetDlgItemTextW(dialog, kFileNameCombo, path.c_str()))
    SetDlgItemTextW(dialog, kFileNameEdit, path.c_str());
  ClickButton(dialog, IDOK);
}

// Sends button messages straight to the tab control at the centre of tab `index`, without moving
// the real cursor.
void ClickTab(HWND tabControl, int index) {
  RECT rc{};
  SendMessageW(tabControl, TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&rc));
  const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  SendMessageW(tabControl, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(tabControl, WM_LBUTTONUP, 0, at);
}

DialogScript::DialogScript() {
  g_runningScript = this;
  timer_ = SetTimer(nullptr, 0, 50, &DialogScript::OnTimer);
}

DialogScript::~DialogScript() {
  if (timer_) KillTimer(nullptr, timer_);
  if (g_runningScript == this) g_runningScript = nullptr;
}

DialogScript& DialogScript::Then(std::wstring title, Action action) {
  steps_.push_back({std::move(title), std::move(action)});
  return *this;
}

void CALLBACK DialogScript::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (g_runningScript) g_runningScript->Poll();
}

void DialogScript::Poll() {
  // An action may pump messages (to paint before a screenshot); the timer must not run the
  // next step from inside it.
  if (running_ || next_ >= steps_.size()) return;
  HWND dialog = FindThreadDialog(steps_[next_].title);
  if (!dialog) return;
  running_ = true;
  // next_ advances before the action runs, so the following poll starts at the next step.
  const Step& step = steps_[next_++];
  handled_.push_back(step.title);
  PumpMessages(100);  // let the dialog finish its first paint
  step.action(dialog);
  running_ = false;
}

// Runs lumoc.exe from the test program's directory with `arguments`, appending its standard output
// and standard error to `output`. Returns its exit code, or -1 when it cannot start or does not
// finish within a minute after its output ends.
int RunLumoc(const std::wstring& arguments, std::string* output) {
  const std::wstring exe = WideFromGbk(ExecutableDirectory()) + L"lumoc.exe";
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE readPipe = nullptr, writePipe = nullptr;
  if (!CreatePipe(&readPipe, &writePipe, &sa, 0)) return -1;
  // Only the write end is inherited. Once the parent closes its own copy, the child holds the only
  // write handle, so ReadFile reports the end of the pipe when the child exits.
  SetHandleInformation(readPipe, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = si.hStdError = writePipe;
  PROCESS_INFORMATION pi{};
  std::wstring line = L"\"" + exe + L"\" " + arguments;
  const bool started = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &si, &pi);
  CloseHandle(writePipe);
  if (!started) {
    CloseHandle(readPipe);
    return -1;
  }
  char buf[4096];
  DWORD n = 0;
  while (ReadFile(readPipe, buf, sizeof buf, &n, nullptr) && n > 0) output->append(buf, n);
  CloseHandle(readPipe);
  DWORD code = DWORD(-1);
  if (WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return int(code);
}

void MouseAt(POINT p) {
  SetCursorPos(p.x, p.y);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  // Absolute mouse coordinates run from 0 to 65535 across the screen. On a 1920-wide screen, x =
  // 959 gives 959*65535/1919 = 32750.
  in.mi.dx = LONG(p.x * 65535 / std::max(1, GetSystemMetrics(SM_CXSCREEN) - 1));
  in.mi.dy = LONG(p.y * 65535 / std::max(1, GetSystemMetrics(SM_CYSCREEN) - 1));
  SendInput(1, &in, sizeof in);
}

void MouseButton(DWORD flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  SendInput(1, &in, sizeof in);
}

}  // namespace lumo::uitest
