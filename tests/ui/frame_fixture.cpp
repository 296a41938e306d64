/*
 * Helpers for the main frame's UI tests: window class names and rectangles, menu captions, key
 * presses with modifiers faked in the thread's key state, screenshots, and a timer-driven check
 * that runs while a modal loop blocks the caller. DuringModalLoop and CheckTimer share the
 * file-level t_check, so only one modal loop can be watched at a time. FrameTest fails if a frame
 * is left from an earlier test, and destroys its own frame afterwards.
 */
#include "frame_fixture.h"

#include "shell/win32/wide_text.h"

namespace lumo::uitest {

std::wstring ClassName(HWND hwnd) {
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  return name;
}

RECT RectInParent(HWND child, HWND parent) {
  RECT rc{};
  GetWindowRect(child, &rc);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

std::string MenuCaption(HMENU menu, UINT id) {
  wchar_t text[256] = {};
  const int n = GetMenuStringW(menu, id, text, 256, MF_BYCOMMAND);
  // GetMenuStringW returns the length without the terminator; 0 means there is no such item, which
  // gives "".
  return n > 0 ? GbkFromWide(std::wstring_view(text, size_t(n))) : std::string();
}

void PressKey(HWND fallback, UINT vk, bool ctrl, bool shift, bool alt) {
  BYTE state[256] = {};
  GetKeyboardState(state);
  BYTE saved[256];
  memcpy(saved, state, sizeof saved);
  state[VK_CONTROL] = ctrl ? 0x80 : 0;
  state[VK_SHIFT] = shift ? 0x80 : 0;
  state[VK_MENU] = alt ? 0x80 : 0;
  SetKeyboardState(state);
  HWND target = GetFocus() ? GetFocus() : fallback;
  // Repeat count 1, the scan code in bits 16–23, and bit 29 (the context code) set for Alt, as
  // WM_SYSKEYDOWN carries it.
  const LPARAM lParam = 1 | (LPARAM(MapVirtualKeyW(vk, 0)) << 16) | (alt ? (1 << 29) : 0);
  PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lParam);
  PumpMessages(80);
  // The message has been handled during the pump, so the real key state can come back.
  SetKeyboardState(saved);
}

void SaveScreenshot(const wchar_t* name) {
  ScreenImage shot;
  ASSERT_TRUE(CaptureScreen(&shot));
  const std::wstring dir = ScreenshotDirectory();
  ASSERT_FALSE(dir.empty());
  ASSERT_TRUE(SaveBmp(shot, dir + L"\\" + name + L".bmp"));
}

namespace {
std::function<bool()>* t_check = nullptr;
void CALLBACK CheckTimer(HWND, UINT, UINT_PTR id, DWORD) {
  // The timer fires every 50 ms until the check returns true; then it removes itself.
  if (t_check && (*t_check)()) {
    KillTimer(nullptr, id);
    t_check = nullptr;
  }
}
}  // namespace

void DuringModalLoop(const std::function<void()>& start, const std::function<bool()>& check) {
  std::function<bool()> guarded = check;
  const DWORD begin = GetTickCount();
  std::function<bool()> wrapped = [&] {
    if (guarded()) return true;
    // After 3 s the test fails and the loop is ended by force: the menu closed, a dialog
    // cancelled, so start() can return.
    if (GetTickCount() - begin > 3000) {
      ADD_FAILURE() << "the modal loop's check never succeeded";
      EndMenu();
      if (HWND box = FindWindowW(L"#32770", nullptr)) PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
      return true;
    }
    return false;
  };
  t_check = &wrapped;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, &CheckTimer);
  start();
  // Still needed when start() returned before the check ever succeeded.
  KillTimer(nullptr, timer);
  t_check = nullptr;
}

void FrameTest::SetUp() {
  DrainMessages();
  ASSERT_EQ(FindWindowW(CMainFrame::kClassName, nullptr), nullptr)
      << "a main frame is left over from an earlier test";
}

void FrameTest::TearDown() {
  if (frame_.hwnd()) DestroyWindow(frame_.hwnd());
  DrainMessages();
}

void FrameTest::CreateFrame(int show) {
  ASSERT_TRUE(frame_.Create(GetModuleHandleW(nullptr), show));
  ASSERT_NE(frame_.hwnd(), nullptr);
  SetForegroundWindow(frame_.hwnd());
  SetFocus(frame_.hwnd());
  PumpMessages(300);
}

}  // namespace lumo::uitest
