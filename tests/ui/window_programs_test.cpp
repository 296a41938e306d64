// Window programs as users build and run them: program texts of tests/fixtures/windows are
// imported and built into standalone executables by lumoc, started as processes, and driven
// with real input (mouse clicks and typed characters through SendInput); what their handlers
// change is read from the window titles.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "shell/win32/wide_text.h"
#include "ui_support.h"

namespace lumo {
namespace {

std::wstring FixturePath(const char* name) {
  return WideFromGbk(std::string("Z:" LUMO_SOURCE_DIR "/tests/fixtures/windows/") + name);
}

struct WindowSearch {
  DWORD process;
  std::wstring title;  // empty: any
  HWND found;
};

BOOL CALLBACK MatchTopWindow(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<WindowSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != s->process || !IsWindowVisible(window)) return TRUE;
  wchar_t cls[64] = {};
  GetClassNameW(window, cls, 64);
  if (lstrcmpW(cls, L"#32770") == 0) return TRUE;  // message boxes are looked for apart
  if (!s->title.empty() && uitest::WindowText(window) != s->title) return TRUE;
  s->found = window;
  return FALSE;
}

// A visible top-level window of the process (with this title), or null.
HWND FindProgramWindow(DWORD process, const std::wstring& title = {}) {
  WindowSearch search{process, title, nullptr};
  EnumWindows(MatchTopWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The first child control of `window` whose class is `cls` (case ignored), searching deep.
struct ControlSearch {
  const wchar_t* cls;
  HWND found;
};

BOOL CALLBACK MatchControl(HWND child, LPARAM param) {
  auto* s = reinterpret_cast<ControlSearch*>(param);
  wchar_t name[64] = {};
  GetClassNameW(child, name, 64);
  if (lstrcmpiW(name, s->cls) != 0) return TRUE;
  s->found = child;
  return FALSE;
}

HWND FindControl(HWND window, const wchar_t* cls) {
  ControlSearch search{cls, nullptr};
  EnumChildWindows(window, MatchControl, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The titles of a process's visible windows with their children's texts, for failure messages.
struct TitleList {
  DWORD pid;
  std::string text;
};

BOOL CALLBACK AddTitle(HWND w, LPARAM p) {
  auto* list = reinterpret_cast<TitleList*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == list->pid && IsWindowVisible(w)) {
    list->text += "[" + GbkFromWide(uitest::WindowText(w));
    for (HWND s = GetWindow(w, GW_CHILD); s; s = GetWindow(s, GW_HWNDNEXT))
      list->text += " " + GbkFromWide(uitest::WindowText(s));
    list->text += "]";
  }
  return TRUE;
}

// Waits up to `ms` for `condition`, keeping this thread's messages flowing.
bool WaitFor(const std::function<bool()>& condition, DWORD ms = 10000) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start > ms) return false;
    uitest::PumpMessages(30);
  }
  return true;
}

// A left click at the centre of `control`, as the mouse gives it.
void Click(HWND control, POINT offset = {-1, -1}) {
  RECT r{};
  GetWindowRect(control, &r);
  POINT at = offset.x < 0 ? POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}
                          : POINT{r.left + offset.x, r.top + offset.y};
  SetForegroundWindow(GetAncestor(control, GA_ROOT));
  SetCursorPos(at.x, at.y);
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof(INPUT));
  uitest::PumpMessages(200);
}

// Types `text` into whatever has the keyboard focus, character by character.
void Type(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wScan = in[1].ki.wScan = c;
    in[0].ki.dwFlags = KEYEVENTF_UNICODE;
    in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    uitest::PumpMessages(20);
  }
  uitest::PumpMessages(200);
}

// One fixture program built into a standalone executable and started.
class WindowProgramTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (process_.hProcess) {
      if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 99);
      WaitForSingleObject(process_.hProcess, 5000);
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
    }
    for (const std::wstring& f : files_) DeleteFileW(f.c_str());
  }

  // Imports and builds `fixture`, starts it, and returns its first window with `title`.
  HWND Start(const char* fixture, const std::wstring& title) {
    const std::wstring base = WideFromGbk(TemporaryDirectory()) + L"lumo_window_program_" +
                              std::to_wstring(GetCurrentProcessId()) + L"_" + WideFromGbk(fixture);
    const std::wstring program = base + L".lumo", exe = base + L".exe";
    files_ = {program, exe};
    std::string output;
    EXPECT_EQ(uitest::RunLumoc(L"import \"" + FixturePath(fixture) + L"\" \"" + program + L"\"", &output), 0) << output;
    EXPECT_EQ(uitest::RunLumoc(L"build \"" + program + L"\" \"" + exe + L"\" --standalone", &output), 0) << output;
    STARTUPINFOW si{sizeof si};
    std::wstring line = L"\"" + exe + L"\"";
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &process_)) {
      ADD_FAILURE() << "the built program does not start";
      return nullptr;
    }
    HWND window = nullptr;
    WaitFor([&] { return (window = FindProgramWindow(process_.dwProcessId, title)) != nullptr || Ended(); });
    EXPECT_TRUE(window) << "no window titled " << GbkFromWide(title) << "; windows: " << Titles();
    return window;
  }

  bool Ended() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }

  // Titles of the process's visible windows, for failure messages (a message box's text too).
  std::string Titles() const {
    TitleList list{process_.dwProcessId, {}};
    EnumWindows(AddTitle, reinterpret_cast<LPARAM>(&list));
    return list.text;
  }

  // Closes the window and expects the program to end by itself with `code`.
  void CloseAndExpectExit(HWND window, DWORD code = 0) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return Ended(); })) << "the program keeps running after its window closed";
    DWORD exit = 99;
    GetExitCodeProcess(process_.hProcess, &exit);
    EXPECT_EQ(exit, code);
  }

  PROCESS_INFORMATION process_{};
  std::vector<std::wstring> files_;
};

TEST_F(WindowProgramTest, TypedTextAndAClickChangeTheTitle) {
  HWND window = Start("title_echo.txt", L"回显");
  ASSERT_TRUE(window);
  HWND edit = FindControl(window, L"Edit");
  HWND button = FindControl(window, L"Button");
  ASSERT_TRUE(edit && button) << Titles();
  EXPECT_EQ(uitest::WindowText(button), L"确定");
  Click(edit);
  Type(L"你好abc");
  uitest::SaveScreenshot(L"window_program_typed");
  Click(button);
  EXPECT_TRUE(WaitFor([&] { return uitest::WindowText(window) == L"你好abc!"; }))
      << GbkFromWide(uitest::WindowText(window));
  uitest::SaveScreenshot(L"window_program_title_changed");
  CloseAndExpectExit(window);
}

TEST_F(WindowProgramTest, EachClickCountsOnce) {
  HWND window = Start("counter.txt", L"计数0");
  ASSERT_TRUE(window);
  HWND button = FindControl(window, L"Button");
  ASSERT_TRUE(button);
  for (int i = 1; i <= 3; ++i) {
    Click(button);
    const std::wstring want = L"计数" + std::to_wstring(i);
    EXPECT_TRUE(WaitFor([&] { return uitest::WindowText(window) == want; }))
        << GbkFromWide(uitest::WindowText(window));
  }
  CloseAndExpectExit(window);
}

TEST_F(WindowProgramTest, ItemsAddedToAListCanBeChosen) {
  HWND window = Start("list.txt", L"列表");
  ASSERT_TRUE(window);
  HWND edit = FindControl(window, L"Edit");
  HWND button = FindControl(window, L"Button");
  HWND list = FindControl(window, L"ListBox");
  ASSERT_TRUE(edit && button && list) << Titles();
  for (const wchar_t* item : {L"苹果", L"香蕉"}) {
    Click(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    Type(item);
    Click(button);
  }
  EXPECT_TRUE(WaitFor([&] { return uitest::WindowText(window) == L"项目数2"; }))
      << GbkFromWide(uitest::WindowText(window));
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
  // A click on the second line selects it.
  const int itemHeight = int(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  Click(list, POINT{10, itemHeight + itemHeight / 2 + 2});
  EXPECT_TRUE(WaitFor([&] { return uitest::WindowText(window) == L"选中香蕉"; }))
      << GbkFromWide(uitest::WindowText(window));
  uitest::SaveScreenshot(L"window_program_list");
  CloseAndExpectExit(window);
}

TEST_F(WindowProgramTest, TheTimerFiresUntilItIsStopped) {
  HWND window = Start("timer.txt", L"");
  ASSERT_TRUE(window);
  EXPECT_TRUE(WaitFor([&] { return uitest::WindowText(window) == L"计时3"; }))
      << GbkFromWide(uitest::WindowText(window));
  // Stopped at three: no fourth period event.
  uitest::PumpMessages(400);
  EXPECT_EQ(uitest::WindowText(window), L"计时3");
  CloseAndExpectExit(window);
}

TEST_F(WindowProgramTest, ASecondWindowIsLoadedByAClick) {
  HWND window = Start("two_windows.txt", L"主窗口");
  ASSERT_TRUE(window);
  HWND button = FindControl(window, L"Button");
  ASSERT_TRUE(button);
  Click(button);
  HWND second = nullptr;
  EXPECT_TRUE(WaitFor([&] { return (second = FindProgramWindow(process_.dwProcessId, L"第二个窗口")) != nullptr; }))
      << Titles();
  EXPECT_TRUE(WaitFor([&] { return uitest::WindowText(window) == L"已载入"; })) << Titles();
  uitest::SaveScreenshot(L"window_program_two_windows");
  // Closing the second window leaves the program running; closing the start window ends it.
  if (second) PostMessageW(second, WM_CLOSE, 0, 0);
  uitest::PumpMessages(300);
  EXPECT_FALSE(Ended());
  CloseAndExpectExit(window);
}

}  // namespace
}  // namespace lumo
