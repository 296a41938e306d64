// The panes and texts of the real frame: Alt+1 … Alt+4 toggles (the combined pane taking the
// work and status dialogs and giving them back), the title's run state, the prompt line and its
// full-text window, deferred message boxes, posted operations and the splash window.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "frame_fixture.h"
#include "shell/win32/main_frame.h"
#include "shell/win32/wide_text.h"

namespace lumo {
namespace {

using uitest::FakeContent;
using uitest::FrameTest;
using uitest::PressKey;
using uitest::PumpMessages;

using FramePaneTest = FrameTest;

void AltDigit(HWND frame, char digit) { PressKey(frame, UINT(digit), false, false, true); }

TEST_F(FramePaneTest, AltKeysToggleThePanesAndTheCombinedPaneTakesTheDialogs) {
  CreateFrame();
  HWND hwnd = frame_.hwnd();
  HWND work = frame_.workDialog().hwnd(), status = frame_.statusDialog().hwnd();
  CCoolDialogBar &workPane = frame_.pane(129), &statusPane = frame_.pane(130),
                 &combined = frame_.pane(132), &unitBox = frame_.pane(110);

  AltDigit(hwnd, '3');  // combined pane: the other two hide, their dialogs move in
  EXPECT_TRUE(combined.visible());
  EXPECT_FALSE(workPane.visible());
  EXPECT_FALSE(statusPane.visible());
  EXPECT_EQ(GetParent(work), combined.hwnd());
  EXPECT_EQ(GetParent(status), combined.hwnd());
  EXPECT_TRUE(IsWindowVisible(work));
  EXPECT_TRUE(IsWindowVisible(status));
  // Docked at the left: the work dialog above the status dialog, both inside the pane.
  const RECT w = uitest::RectInParent(work, combined.hwnd());
  const RECT s = uitest::RectInParent(status, combined.hwnd());
  EXPECT_LT(w.bottom, s.top);
  EXPECT_GT(w.bottom - w.top, 50);
  EXPECT_GT(s.bottom - s.top, 50);
  PumpMessages(200);
  uitest::SaveScreenshot(L"combined_pane");

  AltDigit(hwnd, '1');  // the work pane: the combined pane hides, the dialogs go back
  EXPECT_FALSE(combined.visible());
  EXPECT_TRUE(workPane.visible());
  EXPECT_FALSE(statusPane.visible());
  EXPECT_EQ(GetParent(work), workPane.hwnd());
  EXPECT_EQ(GetParent(status), statusPane.hwnd());
  EXPECT_TRUE(frame_.workDialog().TabsAtBottom());

  AltDigit(hwnd, '2');
  EXPECT_TRUE(statusPane.visible());
  AltDigit(hwnd, '1');
  EXPECT_FALSE(workPane.visible());
  AltDigit(hwnd, '1');
  EXPECT_TRUE(workPane.visible());
  // Menu and toolbar do the same as the keys.
  SendMessageW(hwnd, WM_COMMAND, 130, 0);
  EXPECT_FALSE(statusPane.visible());
  SendMessageW(hwnd, WM_COMMAND, 130, 0);
  EXPECT_TRUE(statusPane.visible());

  // Alt+4 does nothing without a designer, nor while a program editor is active.
  AltDigit(hwnd, '4');
  EXPECT_FALSE(unitBox.visible());
  frame_.OpenView(std::make_unique<FakeContent>(1), "程序集: 窗口程序集1");
  PumpMessages(100);
  AltDigit(hwnd, '4');
  EXPECT_FALSE(unitBox.visible());
  EXPECT_FALSE(frame_.IsCommandEnabled(110));
  // With a window designer active it toggles the unit box at the right.
  frame_.OpenView(std::make_unique<FakeContent>(kDesignerViewKind), "窗口: _启动窗口");
  PumpMessages(100);
  AltDigit(hwnd, '4');
  EXPECT_TRUE(unitBox.visible());
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_EQ(uitest::RectInParent(unitBox.hwnd(), hwnd).right, client.right);
  AltDigit(hwnd, '4');
  EXPECT_FALSE(unitBox.visible());
}

// A left-button drag inside a window, from and to screen points, as the mouse does it.
void Drag(HWND hwnd, POINT from, POINT to) {
  SetCursorPos(from.x, from.y);
  POINT c = from;
  ScreenToClient(hwnd, &c);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
  SetCursorPos(to.x, to.y);
  c = to;
  ScreenToClient(hwnd, &c);
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.x, c.y));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
  PumpMessages(100);
}

TEST_F(FramePaneTest, PanesDockWhereTheirCaptionIsDroppedAndResizeAtTheirEdge) {
  CreateFrame();
  HWND hwnd = frame_.hwnd();
  CCoolDialogBar& status = frame_.pane(130);
  RECT client{}, pane{};
  GetClientRect(hwnd, &client);
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  GetWindowRect(status.hwnd(), &pane);
  // Drag the caption to the frame's right edge: the pane docks at the right.
  Drag(status.hwnd(), POINT{pane.left + 60, pane.top + CCoolDialogBar::kSplitter + 8},
       POINT{client.right - 4, (client.top + client.bottom) / 2});
  ASSERT_EQ(status.side(), DockSide::kRight);
  RECT frameClient{};
  GetClientRect(hwnd, &frameClient);
  const RECT placed = uitest::RectInParent(status.hwnd(), hwnd);
  EXPECT_EQ(placed.right, frameClient.right);
  EXPECT_EQ(uitest::RectInParent(frame_.mdiClient(), hwnd).right, placed.left);
  EXPECT_EQ(GetParent(frame_.statusDialog().hwnd()), status.hwnd());
  // Its splitter is now its left edge: dragging it 100 pixels left widens it by 100.
  const int width = status.width();
  GetWindowRect(status.hwnd(), &pane);
  Drag(status.hwnd(), POINT{pane.left + 2, (pane.top + pane.bottom) / 2},
       POINT{pane.left + 2 - 100, (pane.top + pane.bottom) / 2});
  EXPECT_EQ(status.width(), width + 100);
  EXPECT_EQ(uitest::RectInParent(status.hwnd(), hwnd).left, placed.left - 100);
  // A click on the caption without moving docks nothing anew.
  GetWindowRect(status.hwnd(), &pane);
  const POINT capPoint{pane.left + 40, pane.top + 10};
  Drag(status.hwnd(), capPoint, capPoint);
  EXPECT_EQ(status.side(), DockSide::kRight);
  // The caption's close button hides the pane like its toggle.
  RECT close{};
  GetClientRect(status.hwnd(), &close);
  MapWindowPoints(status.hwnd(), nullptr, reinterpret_cast<POINT*>(&close), 2);
  const POINT closePoint{close.right - 10, close.top + 10};
  Drag(status.hwnd(), closePoint, closePoint);
  EXPECT_FALSE(status.visible());
}

TEST_F(FramePaneTest, StoredStateWithCombinedAndWorkPaneKeepsOnlyTheWorkPane) {
  // A stored state that shows the combined pane beside the work pane: the combined pane hides.
  CreateFrame();
  AltDigit(frame_.hwnd(), '3');
  std::vector<uint8_t> state = frame_.PaneState();
  DestroyWindow(frame_.hwnd());
  uitest::DrainMessages();
  // Mark the work pane visible too (record 0 is the work pane: id, side, visible, ...).
  ASSERT_EQ(state.size(), 8u + 4 * 32);
  ASSERT_EQ(state[8], 129);
  state[8 + 8] = 1;
  CMainFrame again;
  again.SetInitialPaneState(state);
  ASSERT_TRUE(again.Create(GetModuleHandleW(nullptr), SW_SHOWNORMAL));
  PumpMessages(100);
  EXPECT_TRUE(again.pane(129).visible());
  EXPECT_FALSE(again.pane(132).visible());
  EXPECT_EQ(GetParent(again.workDialog().hwnd()), again.pane(129).hwnd());
  DestroyWindow(again.hwnd());
  uitest::DrainMessages();
}

TEST_F(FramePaneTest, TitleShowsRunStateAndDocument) {
  CreateFrame();
  struct Case {
    int state;
    const char* document;
    const wchar_t* title;
  } cases[] = {
      {0, "无标题", L"全中文全可视Lumo语言 - 无标题"},
      {1, "无标题", L"全中文全可视Lumo语言 [正在运行] - 无标题"},
      {2, "计算器.lumo", L"全中文全可视Lumo语言 [运行暂停] - 计算器.lumo"},
      {3, "计算器.lumo", L"全中文全可视Lumo语言 [出错暂停] - 计算器.lumo"},
      {0, "", L"全中文全可视Lumo语言"},
  };
  for (const Case& c : cases) {
    frame_.SetDocumentTitle(c.document);
    frame_.SetDebugState(c.state);
    EXPECT_EQ(uitest::WindowText(frame_.hwnd()), c.title);
  }
}

TEST_F(FramePaneTest, PromptIsFoldedIntoOneLineAndBrowsedWithCtrlSlash) {
  CreateFrame();
  HWND hwnd = frame_.hwnd();
  frame_.SetPromptText("子程序用来记录一系列命令\r\n备注：计算  总和");
  EXPECT_EQ(frame_.StatusText(), "子程序用来记录一系列命令 ｜ 备注：计算 总和。");
  EXPECT_TRUE(frame_.PromptHasSeveralLines());
  HWND edit = frame_.statusDialog().promptEdit();
  EXPECT_EQ(uitest::WindowText(edit), L"子程序用来记录一系列命令\r\n备注：计算  总和。");
  DWORD selStart = 1, selEnd = 1;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
  EXPECT_EQ(selStart, selEnd) << "nothing selected";

  // The 提示 tab is visible: Ctrl + / moves the focus into the text and back again.
  SetFocus(frame_.mdiClient());
  PostMessageW(hwnd, WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL, VK_OEM_2));
  PumpMessages(50);
  EXPECT_EQ(GetFocus(), edit);
  PostMessageW(hwnd, WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL, VK_OEM_2));
  PumpMessages(50);
  EXPECT_EQ(GetFocus(), frame_.mdiClient());

  // Turning the tab: with the flag the status pane shows its 提示 tab first.
  frame_.statusDialog().SelectTab(CStatusDialog::kOutputTab);
  frame_.SetPromptText("另一段说明", true);
  EXPECT_EQ(frame_.statusDialog().CurrentTab(), CStatusDialog::kPromptTab);
  frame_.SetPromptText("");
  EXPECT_EQ(frame_.StatusText(), "");
  EXPECT_EQ(uitest::WindowText(edit), L"");

  // Without the status pane, a prompt of several lines opens the full-text window over the
  // bottom of the frame (F1 does the same as Ctrl + /).
  frame_.SetPromptText("第一行\r\n第二行\r\n第三行");
  SendMessageW(hwnd, WM_COMMAND, 130, 0);
  ASSERT_FALSE(frame_.pane(130).visible());
  PressKey(hwnd, VK_F1, false, false, false);
  HWND popup = frame_.promptWindow();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(IsWindowVisible(popup));
  RECT f{}, p{};
  GetWindowRect(hwnd, &f);
  GetWindowRect(popup, &p);
  const int width = f.right - f.left;
  EXPECT_EQ(p.left, f.left + width / 10);
  EXPECT_EQ(p.right, f.right - width / 10);
  EXPECT_EQ(p.bottom, f.bottom - 10);
  HWND text = GetFocus();
  EXPECT_EQ(GetParent(text), popup);
  EXPECT_EQ(uitest::WindowText(text), L"第一行\r\n第二行\r\n第三行。");
  SendMessageW(text, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
  EXPECT_EQ(selStart, 0u);
  EXPECT_EQ(selEnd, DWORD(GetWindowTextLengthW(text)));
  uitest::SaveScreenshot(L"prompt_window");
  PressKey(hwnd, VK_ESCAPE, false, false, false);
  EXPECT_FALSE(IsWindow(popup));

  // A short one-line prompt has nothing more to show.
  frame_.SetPromptText("就绪");
  PostMessageW(hwnd, WM_HOTKEY, 0, 0);
  PumpMessages(50);
  EXPECT_EQ(frame_.promptWindow(), nullptr);
}

TEST_F(FramePaneTest, CtrlSlashWhileADialogIsOpenStillShowsThePrompt) {
  CreateFrame();
  HWND hwnd = frame_.hwnd();
  SendMessageW(hwnd, WM_COMMAND, 130, 0);  // status pane hidden
  frame_.SetPromptText("对话框打开时\r\n也能看到全部提示");
  bool shown = false;
  int step = 0;
  uitest::DuringModalLoop(
      [&] { MessageBoxW(hwnd, L"模态对话框", L"测试", MB_OK); },
      [&] {
        HWND box = FindWindowW(L"#32770", L"测试");
        if (!box) return false;
        if (step++ == 0) {
          PostMessageW(hwnd, WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL, VK_OEM_2));
          return false;
        }
        if (!frame_.promptWindow()) return false;
        shown = IsWindowVisible(frame_.promptWindow()) != FALSE;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return true;
      });
  EXPECT_TRUE(shown);
}

TEST_F(FramePaneTest, OutputLinesAndCallListLines) {
  CreateFrame();
  uitest::RecordingHandler debug;
  frame_.RegisterActionHandler(kActionGroupDebug, &debug);
  frame_.ClearOutput();
  frame_.AppendOutputText("正在编译现行Lumo程序...");
  frame_.AppendOutputText("编译成功。");
  EXPECT_EQ(uitest::WindowText(frame_.statusDialog().outputEdit()),
            L"正在编译现行Lumo程序...\r\n编译成功。\r\n");
  EXPECT_EQ(frame_.StatusText(), "编译成功。");
  frame_.ShowStatusTab(CStatusDialog::kCallTab, true);
  frame_.SetCallList({"_启动窗口_创建完毕", "计算总和", "求平均"});
  HWND list = frame_.statusDialog().callList();
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
  // Drawn in the colour scheme's colours, rows two pixels higher than the text.
  frame_.statusDialog().SetColours(RGB(255, 255, 255), RGB(0, 64, 96));
  PumpMessages(200);
  uitest::ScreenImage shot;
  ASSERT_TRUE(uitest::CaptureScreen(&shot));
  RECT item{};
  SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&item), 2);
  EXPECT_EQ(shot.Pixel(item.right - 4, item.top + 1), RGB(0, 64, 96));
  uitest::SaveScreenshot(L"call_list");
  // A double click on the second line asks the debugger to go there.
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  SendMessageW(frame_.statusDialog().hwnd(), WM_COMMAND, MAKEWPARAM(CStatusDialog::kCallListId, LBN_DBLCLK),
               reinterpret_cast<LPARAM>(list));
  ASSERT_EQ(debug.calls.size(), 1u);
  EXPECT_EQ(debug.calls[0].action, 0x5010009u);
  EXPECT_EQ(debug.calls[0].argument, 1u);
}

TEST_F(FramePaneTest, DeferredMessageIsShownAfterwardsAndFocusReturns) {
  CreateFrame();
  HWND output = frame_.statusDialog().outputEdit();
  frame_.ShowStatusTab(CStatusDialog::kOutputTab, true);
  SetFocus(output);
  ASSERT_EQ(GetFocus(), output);
  std::wstring boxText, boxTitle;
  uitest::DuringModalLoop(
      [&] {
        frame_.PostDeferredMessage("找不到系统 tools 目录下的工具软件 dbshift.exe 。", MB_ICONERROR | MB_OK);
        PumpMessages(500);
      },
      [&] {
        HWND box = FindWindowW(L"#32770", nullptr);
        if (!box) return false;
        boxTitle = uitest::WindowText(box);
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
          if (uitest::ClassName(c) == L"Static" && GetWindowTextLengthW(c) > 0) boxText = uitest::WindowText(c);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return true;
      });
  EXPECT_EQ(boxTitle, L"全中文全可视Lumo语言");
  EXPECT_EQ(boxText, L"找不到系统 tools 目录下的工具软件 dbshift.exe 。");
  EXPECT_EQ(GetFocus(), output);
}

TEST_F(FramePaneTest, MissingExternalToolIsReported) {
  CreateFrame();
  frame_.SetExecutableDirectory("C:\\没有这个目录\\");
  std::wstring boxText;
  uitest::DuringModalLoop(
      [&] {
        SendMessageW(frame_.hwnd(), WM_COMMAND, 32897, 0);  // 数据库转换: dbshift.exe
        PumpMessages(500);
      },
      [&] {
        HWND box = FindWindowW(L"#32770", nullptr);
        if (!box) return false;
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
          if (uitest::ClassName(c) == L"Static" && GetWindowTextLengthW(c) > 0) boxText = uitest::WindowText(c);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return true;
      });
  EXPECT_EQ(boxText, L"找不到系统 tools 目录下的工具软件 dbshift.exe 。");
}

TEST_F(FramePaneTest, PostedOperationsReachTheirHandlers) {
  CreateFrame();
  std::vector<std::pair<WPARAM, LPARAM>> got;
  EXPECT_TRUE(frame_.RegisterPostedOperation(0x87D0, [&](WPARAM w, LPARAM l) {
    got.emplace_back(w, l);
    return LRESULT(7);
  }));
  EXPECT_TRUE(frame_.RegisterPostedOperation(0x87F9, [&](WPARAM w, LPARAM) {
    got.emplace_back(w, -1);
    return LRESULT(0);
  }));
  EXPECT_FALSE(frame_.RegisterPostedOperation(0x87CF, [](WPARAM, LPARAM) { return LRESULT(0); }));
  EXPECT_FALSE(frame_.RegisterPostedOperation(0x87FA, [](WPARAM, LPARAM) { return LRESULT(0); }));
  PostMessageW(frame_.hwnd(), 0x87D0, 1, 2);
  PostMessageW(frame_.hwnd(), 0x87E0, 9, 9);  // nobody registered: ignored
  PostMessageW(frame_.hwnd(), 0x87F9, 3, 4);
  PumpMessages(100);
  EXPECT_EQ(got, (std::vector<std::pair<WPARAM, LPARAM>>{{1, 2}, {3, -1}}));
  EXPECT_EQ(SendMessageW(frame_.hwnd(), 0x87D0, 5, 6), 7);
}

TEST_F(FramePaneTest, SplashShowsCentredAndClosesOnKeyOrAfterTwoSeconds) {
  CreateFrame();
  frame_.ShowSplash();
  HWND splash = frame_.splash().hwnd();
  ASSERT_NE(splash, nullptr);
  PumpMessages(200);
  RECT r{};
  GetWindowRect(splash, &r);
  EXPECT_EQ(r.right - r.left, 400);
  EXPECT_EQ(r.bottom - r.top, 298);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 400) / 2);
  uitest::SaveScreenshot(L"splash");
  PressKey(frame_.hwnd(), 'A', false, false, false);
  EXPECT_FALSE(IsWindow(splash));

  frame_.ShowSplash();
  splash = frame_.splash().hwnd();
  PumpMessages(1500);
  EXPECT_TRUE(IsWindow(splash));
  PumpMessages(900);
  EXPECT_FALSE(IsWindow(splash));
}

}  // namespace
}  // namespace lumo
