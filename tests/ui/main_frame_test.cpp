// The main frame as a user meets it: a real window of the class LumoMainFrame, created
// in-process, with the Chinese title, an MDI client filling its client area, and a close
// that destroys the window and ends the message loop with exit code 0.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "shell/win32/main_frame.h"
#include "shell/win32/wide_text.h"
#include "ui_support.h"

namespace lumo {
namespace {

using uitest::PumpMessages;

std::wstring WindowText(HWND hwnd) {
  const int n = GetWindowTextLengthW(hwnd);
  std::wstring text(size_t(n) + 1, L'\0');
  const int got = GetWindowTextW(hwnd, text.data(), n + 1);
  text.resize(size_t(got > 0 ? got : 0));
  return text;
}

std::wstring ClassName(HWND hwnd) {
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  return name;
}

// The MDI client's rectangle in the frame's client coordinates.
RECT ChildRectInParent(HWND child, HWND parent) {
  RECT rc{};
  GetWindowRect(child, &rc);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

void ExpectSameRect(const RECT& a, const RECT& b, const char* what) {
  EXPECT_EQ(a.left, b.left) << what;
  EXPECT_EQ(a.top, b.top) << what;
  EXPECT_EQ(a.right, b.right) << what;
  EXPECT_EQ(a.bottom, b.bottom) << what;
}

// Every test starts and ends with an empty queue and no frame, so a WM_QUIT or a window left
// behind by one test cannot end or confuse the next one's loop.
class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::DrainMessages();
    ASSERT_EQ(FindWindowW(CMainFrame::kClassName, nullptr), nullptr)
        << "a main frame is left over from an earlier test";
  }
  void TearDown() override {
    if (frame_.hwnd()) DestroyWindow(frame_.hwnd());
    uitest::DrainMessages();
  }

  void CreateFrame(int show = SW_SHOWNORMAL) {
    ASSERT_TRUE(frame_.Create(GetModuleHandleW(nullptr), show));
    ASSERT_NE(frame_.hwnd(), nullptr);
    PumpMessages(400);
  }

  CMainFrame frame_;
};

TEST_F(MainFrameTest, ShowsChineseTitleAndMdiClientOnScreen) {
  CreateFrame();

  HWND found = FindWindowW(L"LumoMainFrame", nullptr);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, frame_.hwnd());
  EXPECT_TRUE(IsWindowVisible(found));
  EXPECT_EQ(GetParent(found), nullptr);

  // The title is the GBK literal shown through code page 936: the same text as the UTF-16
  // literal, whatever the process's ANSI code page is.
  const std::wstring title = WindowText(found);
  EXPECT_EQ(title, WideFromGbk("全中文全可视Lumo语言"));
  EXPECT_EQ(title, L"全中文全可视Lumo语言");
  EXPECT_EQ(title, WideFromGbk(kAppTitle));

  HWND client = FindWindowExW(found, nullptr, L"MDICLIENT", nullptr);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client, frame_.mdiClient());
  EXPECT_EQ(ClassName(client), L"MDIClient") << "compared case-insensitively by Windows";
  EXPECT_TRUE(IsWindowVisible(client));
  RECT frameClient{};
  GetClientRect(found, &frameClient);
  ExpectSameRect(ChildRectInParent(client, found), frameClient, "MDI client vs frame client");

  // The menu carries the exit command.
  HMENU menu = GetMenu(found);
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(GetMenuState(menu, kCmdAppExit, MF_BYCOMMAND), UINT(-1));

  // What a person sees: the screen with the frame on it. The middle of the (empty) MDI client
  // must show the application workspace colour, which proves the capture shows our window.
  uitest::ScreenImage shot;
  ASSERT_TRUE(uitest::CaptureScreen(&shot));
  RECT clientOnScreen{};
  GetClientRect(client, &clientOnScreen);
  MapWindowPoints(client, nullptr, reinterpret_cast<POINT*>(&clientOnScreen), 2);
  const int cx = (clientOnScreen.left + clientOnScreen.right) / 2;
  const int cy = (clientOnScreen.top + clientOnScreen.bottom) / 2;
  EXPECT_EQ(shot.Pixel(cx, cy), GetSysColor(COLOR_APPWORKSPACE)) << "at " << cx << "," << cy;

  const std::wstring dir = uitest::ScreenshotDirectory();
  ASSERT_FALSE(dir.empty());
  const std::wstring path = dir + L"\\main_frame.bmp";
  ASSERT_TRUE(uitest::SaveBmp(shot, path));
  WIN32_FILE_ATTRIBUTE_DATA info{};
  ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info));
  const uint64_t stride = (uint64_t(shot.width) * 3 + 3) & ~uint64_t(3);
  EXPECT_EQ(info.nFileSizeLow, 54 + stride * uint64_t(shot.height));
}

TEST_F(MainFrameTest, MdiClientFollowsEveryFrameSize) {
  CreateFrame();
  HWND hwnd = frame_.hwnd();
  HWND client = frame_.mdiClient();
  ASSERT_NE(client, nullptr);

  struct Case {
    const char* what;
    int width, height;  // 0: maximise
  };
  const Case cases[] = {{"small", 420, 300}, {"large", 1000, 700}, {"maximised", 0, 0},
                        {"restored", 640, 480}};
  for (const Case& c : cases) {
    if (c.width == 0) {
      ShowWindow(hwnd, SW_MAXIMIZE);
    } else {
      ShowWindow(hwnd, SW_RESTORE);
      SetWindowPos(hwnd, nullptr, 10, 10, c.width, c.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    PumpMessages(150);
    RECT frameClient{};
    GetClientRect(hwnd, &frameClient);
    EXPECT_GT(frameClient.right, 0) << c.what;
    EXPECT_GT(frameClient.bottom, 0) << c.what;
    ExpectSameRect(ChildRectInParent(client, hwnd), frameClient, c.what);
  }
}

// Ways a user closes the frame; each must destroy it and end the loop with exit code 0.
struct CloseCase {
  const char* what;
  UINT msg;
  WPARAM wParam;
};

class MainFrameCloseTest : public MainFrameTest,
                           public ::testing::WithParamInterface<CloseCase> {};

// A guard against a loop that never ends: the thread timer quits it with code 99.
void CALLBACK QuitStuckLoop(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }

TEST_P(MainFrameCloseTest, DestroysFrameAndEndsLoopWithZero) {
  CreateFrame();
  HWND hwnd = frame_.hwnd();
  ASSERT_TRUE(PostMessageW(hwnd, GetParam().msg, GetParam().wParam, 0));
  const UINT_PTR guard = SetTimer(nullptr, 0, 5000, &QuitStuckLoop);
  const int code = frame_.RunMessageLoop();
  KillTimer(nullptr, guard);

  EXPECT_EQ(code, 0) << "99 means the loop did not end by itself";
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(FindWindowW(L"LumoMainFrame", nullptr), nullptr);
  EXPECT_EQ(frame_.hwnd(), nullptr);
  EXPECT_EQ(frame_.mdiClient(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MainFrameCloseTest,
    ::testing::Values(CloseCase{"WM_CLOSE", WM_CLOSE, 0},
                      CloseCase{"system menu close", WM_SYSCOMMAND, SC_CLOSE},
                      CloseCase{"exit command", WM_COMMAND, kCmdAppExit}),
    [](const ::testing::TestParamInfo<CloseCase>& info) {
      switch (info.index) {
        case 0: return std::string("CloseMessage");
        case 1: return std::string("SystemMenuClose");
        default: return std::string("ExitCommand");
      }
    });

}  // namespace
}  // namespace lumo
