// The main frame as a user meets it: a real window of the class LumoMainFrame with the Chinese
// title, the menu bar, two toolbars, the work and status panes, the status bar and the MDI
// client in the middle; the layout follows every frame size; closing ends the loop with 0.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <string>

#include "frame_fixture.h"
#include "shell/win32/main_frame.h"
#include "shell/win32/wide_text.h"

namespace lumo {
namespace {

using uitest::FrameTest;
using uitest::PumpMessages;
using uitest::RectInParent;

using MainFrameTest = FrameTest;

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

TEST_F(MainFrameTest, LooksLikeAnIdeWithBarsPanesAndStatusBar) {
  CreateFrame();
  HWND found = FindWindowW(L"LumoMainFrame", nullptr);
  ASSERT_EQ(found, frame_.hwnd());
  EXPECT_TRUE(IsWindowVisible(found));
  // Without a stored placement the frame covers the whole screen, maximised.
  EXPECT_TRUE(IsZoomed(found));
  EXPECT_EQ(uitest::WindowText(found), L"全中文全可视Lumo语言");
  EXPECT_EQ(uitest::WindowText(found), WideFromGbk(kAppTitle));

  // Ten menus on the bar, from 文件 to 帮助.
  HMENU menu = GetMenu(found);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 10);
  wchar_t first[32] = {}, last[32] = {};
  GetMenuStringW(menu, 0, first, 32, MF_BYPOSITION);
  GetMenuStringW(menu, 9, last, 32, MF_BYPOSITION);
  EXPECT_STREQ(first, L"文件(&F)");
  EXPECT_STREQ(last, L"帮助(&H)");

  // The toolbars: 18 and 15 buttons counting separators as the layout gives them, 23 × 21.
  struct Bar {
    HWND hwnd;
    int buttons;   // without separators
    const wchar_t* name;
  } bars[] = {{frame_.standardToolbar(), 14, L"标准工具条"}, {frame_.alignToolbar(), 12, L"对齐工具条"}};
  for (const Bar& b : bars) {
    ASSERT_TRUE(IsWindowVisible(b.hwnd));
    EXPECT_EQ(uitest::WindowText(b.hwnd), b.name);
    int real = 0;
    const int n = int(SendMessageW(b.hwnd, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      TBBUTTON t{};
      SendMessageW(b.hwnd, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&t));
      if (!(t.fsStyle & BTNS_SEP)) ++real;
    }
    EXPECT_EQ(real, b.buttons) << b.name;
    const LRESULT size = SendMessageW(b.hwnd, TB_GETBUTTONSIZE, 0, 0);
    EXPECT_EQ(LOWORD(size), 23);
    EXPECT_EQ(HIWORD(size), 21);
  }
  // The pane toggles are check buttons, pressed while their pane shows.
  EXPECT_TRUE(SendMessageW(frame_.standardToolbar(), TB_ISBUTTONCHECKED, 129, 0));
  EXPECT_TRUE(SendMessageW(frame_.standardToolbar(), TB_ISBUTTONCHECKED, 130, 0));
  EXPECT_FALSE(SendMessageW(frame_.standardToolbar(), TB_ISBUTTONCHECKED, 132, 0));

  // The status bar: five panes, the default prompt, no coordinates, unchanged.
  HWND status = frame_.statusBar();
  ASSERT_TRUE(IsWindowVisible(status));
  EXPECT_EQ(SendMessageW(status, SB_GETPARTS, 0, 0), 5);
  EXPECT_EQ(frame_.StatusText(),
            "就绪。如提示行信息有多行或超出提示行外，在任何时候（包括正在显示对话框时）均可使用 Ctrl + / 键浏览其全部。");
  EXPECT_EQ(frame_.StatusPaneText(kFirstCoordinatePane), "无效");
  EXPECT_EQ(frame_.StatusPaneText(kSecondCoordinatePane), "无效");
  EXPECT_EQ(frame_.StatusPaneText(kModifiedPane), "未改");
  frame_.SetModified(true);
  EXPECT_EQ(frame_.StatusPaneText(kModifiedPane), "已改");

  // The work pane on the left, the status pane at the bottom, the MDI client between them.
  RECT client{};
  GetClientRect(found, &client);
  const RECT work = RectInParent(frame_.pane(129).hwnd(), found);
  const RECT statusPane = RectInParent(frame_.pane(130).hwnd(), found);
  const RECT mdi = RectInParent(frame_.mdiClient(), found);
  EXPECT_TRUE(frame_.pane(129).visible());
  EXPECT_TRUE(frame_.pane(130).visible());
  EXPECT_FALSE(frame_.pane(132).visible());
  EXPECT_FALSE(frame_.pane(110).visible());
  EXPECT_EQ(mdi.left, work.right);
  EXPECT_EQ(mdi.bottom, statusPane.top);
  EXPECT_EQ(work.left, client.left);
  EXPECT_TRUE(Inside(mdi, client));
  EXPECT_GT(mdi.right - mdi.left, (client.right - client.left) / 2);
  // The work dialog's tabs at the bottom of the work pane, the status dialog's on top.
  EXPECT_TRUE(frame_.workDialog().TabsAtBottom());
  EXPECT_FALSE(frame_.statusDialog().TabsAtBottom());
  EXPECT_EQ(GetParent(frame_.workDialog().hwnd()), frame_.pane(129).hwnd());

  // A child window with an empty white view, as documents will show them.
  CChildFrame* child = frame_.OpenView(nullptr, "程序集: 窗口程序集1");
  ASSERT_NE(child, nullptr);
  ShowWindow(child->hwnd(), SW_SHOWNORMAL);
  MoveWindow(child->hwnd(), 20, 20, 560, 360, TRUE);
  PumpMessages(300);
  EXPECT_EQ(frame_.ActiveChild(), child);
  uitest::ScreenImage shot;
  ASSERT_TRUE(uitest::CaptureScreen(&shot));
  RECT view{};
  GetClientRect(child->view().hwnd(), &view);
  MapWindowPoints(child->view().hwnd(), nullptr, reinterpret_cast<POINT*>(&view), 2);
  EXPECT_EQ(shot.Pixel((view.left + view.right) / 2, (view.top + view.bottom) / 2), RGB(255, 255, 255));
  // And the application workspace colour beside the child, in the MDI client.
  RECT mdiScreen{};
  GetWindowRect(frame_.mdiClient(), &mdiScreen);
  EXPECT_EQ(shot.Pixel(mdiScreen.right - 30, mdiScreen.bottom - 30), GetSysColor(COLOR_APPWORKSPACE));
  uitest::SaveScreenshot(L"main_frame");
}

TEST_F(MainFrameTest, LayoutFollowsEveryFrameSize) {
  CreateFrame();
  HWND hwnd = frame_.hwnd();
  struct Case {
    const char* what;
    int width, height;  // 0: maximise
  };
  const Case cases[] = {{"small", 520, 380}, {"large", 1000, 700}, {"maximised", 0, 0},
                        {"restored", 760, 520}};
  for (const Case& c : cases) {
    if (c.width == 0) {
      ShowWindow(hwnd, SW_MAXIMIZE);
    } else {
      ShowWindow(hwnd, SW_RESTORE);
      SetWindowPos(hwnd, nullptr, 10, 10, c.width, c.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    PumpMessages(150);
    RECT client{};
    GetClientRect(hwnd, &client);
    const RECT mdi = RectInParent(frame_.mdiClient(), hwnd);
    const RECT status = RectInParent(frame_.statusBar(), hwnd);
    const RECT work = RectInParent(frame_.pane(129).hwnd(), hwnd);
    const RECT bottomPane = RectInParent(frame_.pane(130).hwnd(), hwnd);
    EXPECT_EQ(status.bottom, client.bottom) << c.what;
    EXPECT_EQ(status.right, client.right) << c.what;
    EXPECT_EQ(bottomPane.bottom, status.top) << c.what;
    EXPECT_EQ(bottomPane.left, client.left) << c.what;
    EXPECT_EQ(bottomPane.right, client.right) << c.what;
    EXPECT_EQ(mdi.left, work.right) << c.what;
    EXPECT_EQ(mdi.right, client.right) << c.what;
    EXPECT_EQ(mdi.bottom, bottomPane.top) << c.what;
    EXPECT_EQ(work.bottom, bottomPane.top) << c.what;
    EXPECT_GT(mdi.bottom - mdi.top, 0) << c.what;
  }
}

// Ways a user closes the frame; each must destroy it and end the loop with exit code 0.
struct CloseCase {
  const char* what;
  UINT msg;
  WPARAM wParam;
};

class MainFrameCloseTest : public FrameTest, public ::testing::WithParamInterface<CloseCase> {};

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

TEST_F(MainFrameTest, CloseAsksFirstThenHandsOverPlacementAndPaneState) {
  // A stored placement that is not maximised: the frame shows at that rectangle.
  frame_.SetInitialPlacement("0\r40\r30\r940\r630");
  CreateFrame();
  EXPECT_FALSE(IsZoomed(frame_.hwnd()));
  int asked = 0;
  bool allow = false;
  frame_.SetQueryCloseHandler([&] {
    ++asked;
    return allow;
  });
  CMainFrame::SavedState saved;
  int savedCount = 0;
  frame_.SetSaveStateHandler([&](const CMainFrame::SavedState& s) {
    saved = s;
    ++savedCount;
  });
  HWND hwnd = frame_.hwnd();
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  PumpMessages(200);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(IsWindow(hwnd)) << "the user cancelled: the frame stays";
  EXPECT_EQ(savedCount, 0);
  EXPECT_EQ(SendMessageW(hwnd, WM_QUERYENDSESSION, 0, 0), FALSE);

  // Move the status pane to the top before closing: the stored state must say so.
  frame_.pane(130).SetSide(DockSide::kTop);
  frame_.ToggleBar(133);  // the alignment toolbar hidden
  frame_.statusDialog().SelectTab(CStatusDialog::kOutputTab);
  frame_.workDialog().SelectTab(CWorkDialog::kPropertyTab);
  PumpMessages(100);
  allow = true;
  int code = -1;
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  PumpMessages(300, &code);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  ASSERT_EQ(savedCount, 1);
  EXPECT_EQ(saved.placementText, "0\r40\r30\r940\r630");
  EXPECT_EQ(saved.statusPaneTab, CStatusDialog::kOutputTab);
  EXPECT_EQ(saved.workPaneTab, CWorkDialog::kPropertyTab);

  // A new frame given that state comes back at the same place with the same panes.
  CMainFrame again;
  again.SetInitialPlacement(saved.placementText);
  again.SetInitialPaneState(saved.coolBar);
  again.SetInitialBarState(saved.bars);
  ASSERT_TRUE(again.Create(GetModuleHandleW(nullptr), SW_SHOWNORMAL));
  PumpMessages(200);
  RECT rc{};
  GetWindowRect(again.hwnd(), &rc);
  EXPECT_FALSE(IsZoomed(again.hwnd()));
  EXPECT_EQ(rc.left, 40);
  EXPECT_EQ(rc.top, 30);
  EXPECT_EQ(again.pane(130).side(), DockSide::kTop);
  EXPECT_TRUE(again.pane(129).visible());
  EXPECT_FALSE(again.IsBarVisible(133));
  EXPECT_TRUE(again.IsBarVisible(59392));
  EXPECT_TRUE(again.IsBarVisible(59393));
  EXPECT_EQ(again.PlacementText(), saved.placementText);
  DestroyWindow(again.hwnd());
  uitest::DrainMessages();
}

TEST_F(MainFrameTest, DroppedFilesAreHandedOnOneByOne) {
  CreateFrame();
  std::vector<std::string> got;
  frame_.SetDropFilesHandler([&](const std::string& path) { got.push_back(path); });
  // An HDROP as the shell makes it: DROPFILES, then wide paths ended by an empty one.
  const std::wstring paths = std::wstring(L"C:\\程序\\计算器.lumo") + L'\0' + L"D:\\b.lumo" + L'\0' + L'\0';
  HGLOBAL mem = GlobalAlloc(GHND, sizeof(DROPFILES) + paths.size() * sizeof(wchar_t));
  ASSERT_NE(mem, nullptr);
  auto* df = static_cast<DROPFILES*>(GlobalLock(mem));
  df->pFiles = sizeof(DROPFILES);
  df->fWide = TRUE;
  memcpy(reinterpret_cast<char*>(df) + sizeof(DROPFILES), paths.data(), paths.size() * sizeof(wchar_t));
  GlobalUnlock(mem);
  SendMessageW(frame_.hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(mem), 0);
  EXPECT_EQ(got, (std::vector<std::string>{"C:\\程序\\计算器.lumo", "D:\\b.lumo"}));
}

TEST_F(MainFrameTest, PlacementHighOnTheScreenIsIgnored) {
  // Top above 3/4 of the screen height: the frame takes the whole screen, maximised.
  const int sh = GetSystemMetrics(SM_CYSCREEN);
  frame_.SetInitialPlacement("0\r10\r" + std::to_string(sh - sh / 4 + 1) + "\r500\r900");
  CreateFrame();
  EXPECT_TRUE(IsZoomed(frame_.hwnd()));
}

}  // namespace
}  // namespace lumo
