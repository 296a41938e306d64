// Commands through the real frame: menu commands and shell keys reach the handler of their
// action group with the translated code; commands of features not built are disabled; the
// right-click bar menu, the tool menu's add-ins and the recent files.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "frame_fixture.h"
#include "shell/win32/main_frame.h"
#include "shell/win32/wide_text.h"

namespace lumo {
namespace {

using uitest::FakeContent;
using uitest::FrameTest;
using uitest::PumpMessages;
using uitest::RecordingHandler;

using FrameCommandTest = FrameTest;

// Every bit set, so every feature counts as built and no menu item is disabled for a missing
// feature.
constexpr FeatureSet kAllFeatures = ~FeatureSet(0);

// Sends a menu command as choosing the item does.
void Choose(HWND frame, UINT id) {
  // A zero high word marks the command as coming from a menu rather than an accelerator or a
  // control, and the zero lParam names no control; the short pump lets any messages the handler
  // posts run before the test checks.
  SendMessageW(frame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  PumpMessages(30);
}

// The enabled state of a menu item as the menu shows it once its popup opens.
bool MenuItemEnabled(HWND frame, HMENU popup, UINT id) {
  // Sending WM_INITMENUPOPUP first lets the frame refresh enabled and checked states, as it would
  // when the popup opens. GetMenuState returns UINT(-1) for an item that is not in the menu, so a
  // missing item also counts as disabled.
  SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
  const UINT state = GetMenuState(popup, id, MF_BYCOMMAND);
  return state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

// Positions are indexes into the frame's menu bar. The tests use 0 for the file menu, 2 for view,
// 5 for program and 6 for run.
HMENU Popup(HWND frame, int position) { return GetSubMenu(GetMenu(frame), position); }

TEST_F(FrameCommandTest, MenuCommandsReachTheirGroupsHandlerTranslated) {
  CreateFrame();
  frame_.SetBuiltFeatures(kAllFeatures);
  RecordingHandler documents, debug, run, view, shell;
  frame_.RegisterActionHandler(kActionGroupDocument, &documents);
  frame_.RegisterActionHandler(kActionGroupDebug, &debug);
  frame_.RegisterActionHandler(kActionGroupRun, &run);
  frame_.RegisterActionHandler(kActionGroupView, &view);
  frame_.RegisterActionHandler(kActionGroupShell, &shell);

  // Each case pairs a menu command ID with the handler that must receive it and the action code
  // that handler must see.
  struct Case {
    UINT command;
    RecordingHandler* handler;
    uint32_t action;
  } cases[] = {
      {57603, &documents, 0x3010004}, {57601, &documents, 0x3010002},
      {32852, &debug, 0x5010001},     {32870, &debug, 0x5010008},
      {32854, &run, 0x5020002},       {32899, &run, 0x5020005},
      {57643, &view, 0x2020032},      {32780, &view, 0x202000C},
      {32876, &shell, 0x4020010},     {57664, &shell, 0x4020001},
      // Not in the table: the view gets the command itself.
      {57634, &view, 57634},          {111, &view, 111},
  };
  for (const Case& c : cases) {
    // Each case counts calls from before the command was chosen, so a command that dispatched
    // twice, or reached a different handler, fails here.
    const size_t before = c.handler->calls.size();
    Choose(frame_.hwnd(), c.command);
    ASSERT_EQ(c.handler->calls.size(), before + 1) << c.command;
    EXPECT_EQ(c.handler->calls.back().action, c.action) << c.command;
    EXPECT_EQ(c.handler->calls.back().flags, kUserActionFlags) << c.command;
  }
  // Pane toggles are the frame's own: the shell handler never sees them.
  const size_t shellCalls = shell.calls.size();
  // Pane 129 starts visible, so one choice hides it. The shell handler's call count must not
  // change.
  Choose(frame_.hwnd(), 129);
  EXPECT_FALSE(frame_.pane(129).visible());
  EXPECT_EQ(shell.calls.size(), shellCalls);

  // The same save from the toolbar button.
  const size_t saves = documents.calls.size();
  // BN_CLICKED with the toolbar as lParam is how a toolbar button press arrives. It must translate
  // exactly like the menu choice of the same ID, 57603.
  SendMessageW(frame_.hwnd(), WM_COMMAND, MAKEWPARAM(57603, BN_CLICKED),
               reinterpret_cast<LPARAM>(frame_.standardToolbar()));
  EXPECT_EQ(documents.calls.size(), saves + 1);
}

TEST_F(FrameCommandTest, UnknownGroupsAndOpenLibraryDialogsDispatchNothing) {
  CreateFrame();
  frame_.SetBuiltFeatures(kAllFeatures);
  RecordingHandler documents, view;
  frame_.RegisterActionHandler(kActionGroupDocument, &documents);
  frame_.RegisterActionHandler(kActionGroupView, &view);
  // No handler is registered for these groups, so DispatchAction reports false and neither
  // registered handler records a call.
  EXPECT_FALSE(frame_.DispatchAction(0x7770001));
  EXPECT_FALSE(frame_.DispatchAction(0x06010001));
  EXPECT_TRUE(documents.calls.empty());
  EXPECT_TRUE(view.calls.empty());
  // A group without a handler: nothing happens, and its items are disabled.
  EXPECT_FALSE(frame_.DispatchAction(0x5020002));
  EXPECT_FALSE(frame_.IsCommandEnabled(32854));

  // While the library dialog is open, menu commands, fall-through commands and shell keys are all
  // dropped, even with a handler registered. The single call after it closes shows the earlier
  // ones were not queued.
  frame_.SetLibraryDialogOpen(true);
  Choose(frame_.hwnd(), 57603);
  Choose(frame_.hwnd(), 57634);
  uitest::PressKey(frame_.hwnd(), 'S', true, false, false);
  EXPECT_TRUE(documents.calls.empty());
  EXPECT_TRUE(view.calls.empty());
  EXPECT_FALSE(frame_.IsCommandEnabled(57603));
  frame_.SetLibraryDialogOpen(false);
  Choose(frame_.hwnd(), 57603);
  EXPECT_EQ(documents.calls.size(), 1u);
}

// No SetBuiltFeatures call here, so the frame keeps its default feature set, in which documents
// and running are not built.
TEST_F(FrameCommandTest, EnabledAndCheckedStateComesFromHandlersAndBuiltFeatures) {
  CreateFrame();
  RecordingHandler documents, run, shell;
  // 0x3010004 is what menu command 57603 translated to above, so this handler makes the save item
  // disabled once documents are built.
  documents.enabled = [](uint32_t action) { return action != 0x3010004; };  // no save now
  shell.checked = {0x402000F};  // the program is read-only
  frame_.RegisterActionHandler(kActionGroupDocument, &documents);
  frame_.RegisterActionHandler(kActionGroupShell, &shell);
  frame_.RegisterActionHandler(kActionGroupRun, &run);
  HWND hwnd = frame_.hwnd();
  HMENU file = Popup(hwnd, 0), runMenu = Popup(hwnd, 6), view = Popup(hwnd, 2);

  // Documents and running are not built: their items are there but disabled, and choosing
  // them does nothing, whatever a handler would say.
  EXPECT_FALSE(MenuItemEnabled(hwnd, file, 57601));
  EXPECT_FALSE(MenuItemEnabled(hwnd, runMenu, 32854));
  Choose(hwnd, 57601);
  Choose(hwnd, 32854);
  EXPECT_TRUE(documents.calls.empty());
  EXPECT_TRUE(run.calls.empty());
  // The frame's own items work.
  EXPECT_TRUE(MenuItemEnabled(hwnd, view, 129));
  EXPECT_TRUE(MenuItemEnabled(hwnd, file, kCmdAppExit));
  // UpdateCommandUi applies the same enabled rules to the standard toolbar, whose buttons share
  // the menu command IDs.
  frame_.UpdateCommandUi();
  EXPECT_FALSE(SendMessageW(frame_.standardToolbar(), TB_ISBUTTONENABLED, 57601, 0));
  EXPECT_TRUE(SendMessageW(frame_.standardToolbar(), TB_ISBUTTONENABLED, 129, 0));

  // With only kDocuments and kDebug built, the run menu's item 32854 also becomes enabled.
  frame_.SetBuiltFeatures(FeatureBit(Feature::kDocuments) | FeatureBit(Feature::kDebug));
  EXPECT_TRUE(MenuItemEnabled(hwnd, file, 57601));
  EXPECT_FALSE(MenuItemEnabled(hwnd, file, 57603)) << "the handler says no";
  EXPECT_TRUE(MenuItemEnabled(hwnd, runMenu, 32854));
  frame_.UpdateCommandUi();
  EXPECT_TRUE(SendMessageW(frame_.standardToolbar(), TB_ISBUTTONENABLED, 57601, 0));
  EXPECT_FALSE(SendMessageW(frame_.standardToolbar(), TB_ISBUTTONENABLED, 57603, 0));
  EXPECT_TRUE(SendMessageW(frame_.standardToolbar(), TB_ISBUTTONENABLED, 32854, 0));
  // 置为只读状态 shows the handler's check mark.
  HMENU program = Popup(hwnd, 5);
  SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(program), 0);
  // Item 32862's check mark can only come from the shell handler's checked set, which holds just
  // 0x402000F.
  EXPECT_TRUE(GetMenuState(program, 32862, MF_BYCOMMAND) & MF_CHECKED);
  Choose(hwnd, 57601);
  ASSERT_EQ(documents.calls.size(), 1u);
  // 57601 translates to 0x3010002, as in the first test's table.
  EXPECT_EQ(documents.calls[0].action, 0x3010002u);
}

TEST_F(FrameCommandTest, ShellKeysDispatchTheirActions) {
  CreateFrame();
  RecordingHandler documents, run, debug, view;
  frame_.RegisterActionHandler(kActionGroupDocument, &documents);
  frame_.RegisterActionHandler(kActionGroupRun, &run);
  frame_.RegisterActionHandler(kActionGroupDebug, &debug);
  frame_.RegisterActionHandler(kActionGroupView, &view);
  HWND hwnd = frame_.hwnd();
  // Each case is a key with its Ctrl, Shift and Alt state, the handler it must reach and the
  // action code it must carry. F5 alone, Ctrl+F5 and Shift+F5 give three different run actions.
  struct Case {
    UINT vk;
    bool ctrl, shift, alt;
    RecordingHandler* handler;
    uint32_t action;
  } cases[] = {
      {'S', true, false, false, &documents, 0x3010004},
      {'P', true, false, false, &documents, 0x3010006},
      {VK_F5, false, false, false, &run, 0x5020002},
      {VK_F5, true, false, false, &run, 0x5020003},
      {VK_F5, false, true, false, &run, 0x5020004},
      {VK_F7, true, false, false, &run, 0x5020005},
      {VK_F8, true, true, false, &debug, 0x5010003},
      {VK_OEM_PERIOD, true, false, false, &debug, 0x5010008},
      {'Z', true, false, false, &view, 0x2020032},
      {'G', true, false, false, &view, 0x202000C},
  };
  for (const Case& c : cases) {
    const size_t before = c.handler->calls.size();
    uitest::PressKey(hwnd, c.vk, c.ctrl, c.shift, c.alt);
    ASSERT_EQ(c.handler->calls.size(), before + 1) << c.vk;
    EXPECT_EQ(c.handler->calls.back().action, c.action) << c.vk;
  }
  // A key that is no shell key reaches nobody.
  const size_t all = documents.calls.size() + run.calls.size() + debug.calls.size() + view.calls.size();
  // Ctrl+Q and plain F9 have no shell key binding, so the summed count across all four handlers
  // stays the same.
  uitest::PressKey(hwnd, 'Q', true, false, false);
  uitest::PressKey(hwnd, VK_F9, false, false, false);
  EXPECT_EQ(documents.calls.size() + run.calls.size() + debug.calls.size() + view.calls.size(), all);
}

TEST_F(FrameCommandTest, CtrlTabGoesBackToThePreviousChildWhenCtrlIsFresh) {
  CreateFrame();
  CChildFrame* a = frame_.OpenView(nullptr, "A");
  CChildFrame* b = frame_.OpenView(nullptr, "B");
  CChildFrame* c = frame_.OpenView(nullptr, "C");
  ASSERT_TRUE(a && b && c);
  PumpMessages(100);
  // Activating A and then C makes A the child active just before C, even though B was opened after
  // A.
  SendMessageW(frame_.mdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a->hwnd()), 0);
  SendMessageW(frame_.mdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(c->hwnd()), 0);
  PumpMessages(50);
  ASSERT_EQ(frame_.ActiveChild(), c);
  // Ctrl pressed afresh, then Tab: back to A, the child active before C.
  uitest::PressKey(frame_.hwnd(), VK_CONTROL, true, false, false);
  uitest::PressKey(frame_.hwnd(), VK_TAB, true, false, false);
  EXPECT_EQ(frame_.ActiveChild(), a);
  // Tab again without pressing Ctrl afresh: the next window in order instead.
  uitest::PressKey(frame_.hwnd(), VK_TAB, true, false, false);
  EXPECT_NE(frame_.ActiveChild(), a);
  EXPECT_NE(frame_.ActiveChild(), nullptr);
}

TEST_F(FrameCommandTest, RightClickOpensTheBarMenuBelowRightOfThePointer) {
  CreateFrame();
  const POINT at{400, 300};
  RECT menuRect{};
  bool seen = false;
  std::vector<UINT> checked;
  // The first lambda opens the menu, which blocks in its own modal loop. The second is polled
  // inside that loop until it returns true; "#32768" is the system class of a popup menu window.
  uitest::DuringModalLoop(
      [&] {
        SendMessageW(frame_.hwnd(), WM_CONTEXTMENU,
                     reinterpret_cast<WPARAM>(frame_.standardToolbar()), MAKELPARAM(at.x, at.y));
      },
      [&] {
        HWND popup = FindWindowW(L"#32768", nullptr);
        if (!popup || !IsWindowVisible(popup)) return false;
        GetWindowRect(popup, &menuRect);
        seen = true;
        // All seven bar-menu IDs are probed. Only the first five are expected to be checked, which
        // leaves 132 and 110 unchecked.
        for (UINT id : {59392u, 133u, 59393u, 129u, 130u, 132u, 110u})
          if (GetMenuState(frame_.barMenu(), id, MF_BYCOMMAND) & MF_CHECKED) checked.push_back(id);
        EndMenu();
        return true;
      });
  ASSERT_TRUE(seen);
  // The menu's top-left corner is 5 pixels right of and below the pointer: for the pointer at
  // (400, 300), the menu starts at (405, 305).
  EXPECT_EQ(menuRect.left, at.x + 5);
  EXPECT_EQ(menuRect.top, at.y + 5);
  EXPECT_EQ(checked, (std::vector<UINT>{59392, 133, 59393, 129, 130}));
  EXPECT_EQ(GetMenuItemCount(frame_.barMenu()), 7);
  EXPECT_EQ(uitest::MenuCaption(frame_.barMenu(), 132), "工作与状态组合夹");
  // Choosing an entry toggles its bar.
  uitest::DuringModalLoop(
      [&] {
        SendMessageW(frame_.hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(frame_.hwnd()),
                     MAKELPARAM(at.x, at.y));
      },
      [&] {
        HWND popup = FindWindowW(L"#32768", nullptr);
        if (!popup || !IsWindowVisible(popup)) return false;
        // The third entry, 状态条: down three times and Enter.
        for (int i = 0; i < 3; ++i) PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
        return true;
      });
  PumpMessages(100);
  EXPECT_FALSE(IsWindowVisible(frame_.statusBar()));
}

TEST_F(FrameCommandTest, ToolMenuListsLibraryAddInsWithTheirKeys) {
  CreateFrame();
  HMENU tools = GetSubMenu(GetMenu(frame_.hwnd()), ToolMenuPosition());
  const int base = GetMenuItemCount(tools);
  std::vector<ToolAddIn> addIns;
  // Forty add-ins are offered so the test can check that the menu caps the list at 36.
  for (int i = 0; i < 40; ++i)
    addIns.push_back({"工具" + std::to_string(i), "说明" + std::to_string(i)});
  int chosen = -1;
  frame_.SetToolAddIns(addIns, [&](int n) { chosen = n; });
  // At most 36 after one separator.
  EXPECT_EQ(GetMenuItemCount(tools), base + 1 + 36);
  struct Case {
    UINT id;
    const char* caption;
  } cases[] = {{10000, "&1.工具0"}, {10008, "&9.工具8"}, {10009, "&0.工具9"},
               {10010, "&A.工具10"}, {10035, "&Z.工具35"}};
  for (const Case& c : cases) EXPECT_EQ(uitest::MenuCaption(tools, c.id), c.caption);
  EXPECT_EQ(GetMenuState(tools, 10036, MF_BYCOMMAND), UINT(-1));
  // Command 10012 is add-in 12, so the callback receives 12.
  Choose(frame_.hwnd(), 10012);
  EXPECT_EQ(chosen, 12);
  // Pointing at an add-in shows its description on the prompt line.
  SendMessageW(frame_.hwnd(), WM_MENUSELECT, MAKEWPARAM(10003, MF_STRING),
               reinterpret_cast<LPARAM>(tools));
  EXPECT_EQ(frame_.StatusText(), "说明3。");

  // A new library set replaces the entries.
  frame_.SetToolAddIns({{"导出", "导出数据"}, {"统计", "统计数据"}}, [&](int n) { chosen = n; });
  EXPECT_EQ(GetMenuItemCount(tools), base + 1 + 2);
  EXPECT_EQ(uitest::MenuCaption(tools, 10001), "&2.统计");
  EXPECT_EQ(GetMenuState(tools, 10002, MF_BYCOMMAND), UINT(-1));
  // An empty set also removes the separator, so the menu is back to its original item count.
  frame_.SetToolAddIns({}, nullptr);
  EXPECT_EQ(GetMenuItemCount(tools), base);
}

TEST_F(FrameCommandTest, RecentFilesAreListedAndChosen) {
  CreateFrame();
  frame_.SetBuiltFeatures(FeatureBit(Feature::kDocuments));
  HMENU file = GetSubMenu(GetMenu(frame_.hwnd()), 0);
  int chosen = -1;
  frame_.SetRecentFiles({"C:\\程序\\甲.lumo", "D:\\乙.lumo"}, [&](int n) { chosen = n; });
  HMENU recent = nullptr;
  // The loop keeps the last item that has a submenu, which is taken to be the recent-files list.
  for (int i = 0; i < GetMenuItemCount(file); ++i)
    if (HMENU sub = GetSubMenu(file, i)) recent = sub;
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(GetMenuItemCount(recent), 2);
  // Recent file n gets ID 57616 + n and the caption "&n+1" followed by its full path.
  EXPECT_EQ(uitest::MenuCaption(recent, 57616), "&1 C:\\程序\\甲.lumo");
  EXPECT_EQ(uitest::MenuCaption(recent, 57617), "&2 D:\\乙.lumo");
  Choose(frame_.hwnd(), 57617);
  EXPECT_EQ(chosen, 1);
  // An empty list still leaves one item in the submenu, 57616, and that item is disabled.
  frame_.SetRecentFiles({}, nullptr);
  EXPECT_EQ(GetMenuItemCount(recent), 1);
  EXPECT_FALSE(MenuItemEnabled(frame_.hwnd(), recent, 57616));
}

}  // namespace
}  // namespace lumo
