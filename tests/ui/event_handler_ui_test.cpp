// Going to an event handler for real, as lumo.exe is wired: in a new window program a button is
// added in the designer and double clicked; the program editor opens the window's program set
// with the cursor on the first body row of the new _按钮1_被单击. Ctrl+Z takes the handler away,
// Ctrl+Y brings it back, a second double click opens it without making another. The program is
// saved, a statement typed into the handler with lumoc, built into an executable; a click on
// the running program's button runs the handler (the window's title changes).
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/installed_designer.h"
#include "designer/event_binding.h"
#include "designer/model_designer_edits.h"
#include "designer/win32/window_designer.h"
#include "designer/win32/window_designers.h"
#include "editor/win32/editor_page_views.h"
#include "editor/win32/editor_view.h"
#include "model/window_def.h"
#include "platform/files.h"
#include "records/core_library.h"
#include "saved_program_fixture.h"
#include "shell/frame_commands.h"
#include "shell/win32/environment.h"
#include "shell/win32/wide_text.h"
#include "ui_support.h"

namespace lumo::designer {
namespace {

using uitest::MouseAt;
using uitest::MouseButton;
using uitest::PumpMessages;

constexpr const char* kTestRoot = "Software\\Tervala\\LumoEventHandlerTest";

void CtrlKey(WORD vk) {
  INPUT in[4] = {};
  const WORD keys[4] = {VK_CONTROL, vk, vk, VK_CONTROL};
  for (int i = 0; i < 4; ++i) {
    in[i].type = INPUT_KEYBOARD;
    in[i].ki.wVk = keys[i];
    in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(4, in, sizeof(INPUT));
  PumpMessages(400);
}

// `presses` left clicks at `p` in a row (2: a double click).
void ClicksAt(POINT p, int presses) {
  PumpMessages(GetDoubleClickTime() + 100);  // never a double click with the last one
  MouseAt(p);
  PumpMessages(50);
  for (int i = 0; i < presses; ++i) {
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
  }
  PumpMessages(500);
}

POINT CentreOf(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool WaitFor(const std::function<bool()>& condition, DWORD ms = 10000) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start > ms) return false;
    PumpMessages(30);
  }
  return true;
}

struct Search {
  DWORD process;
  HWND found;
};

BOOL CALLBACK MatchProgramWindow(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != s->process || !IsWindowVisible(window)) return TRUE;
  s->found = window;
  return FALSE;
}

BOOL CALLBACK MatchButton(HWND child, LPARAM param) {
  wchar_t name[64] = {};
  GetClassNameW(child, name, 64);
  if (lstrcmpiW(name, L"Button") != 0) return TRUE;
  *reinterpret_cast<HWND*>(param) = child;
  return FALSE;
}

class EventHandlerTest : public uitest::SavedProgramTest {
 protected:
  EventHandlerTest() : SavedProgramTest(kTestRoot, "lumo_eventhandler_") {}
  void SetUp() override {
    SavedProgramTest::SetUp();
    const std::string base = TemporaryDirectory() + "lumo_handler_" + std::to_string(GetCurrentProcessId());
    files_ = {base + ".lumo", base + ".bak", base + ".exe"};
    for (const std::string& f : files_) DeleteFileW(WideFromGbk(f).c_str());
  }
  void TearDown() override {
    if (process_.hProcess) {
      if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 99);
      WaitForSingleObject(process_.hProcess, 5000);
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
    }
    for (const std::string& f : files_) DeleteFileW(WideFromGbk(f).c_str());
    SavedProgramTest::TearDown();
  }

  std::vector<std::string> files_;  // program, its .bak copy, the executable
  PROCESS_INFORMATION process_{};
};

// The subprogram named `name` in the window's program set, or 0.
ItemId HandlerOf(const ProgramModel& model, ItemId window, const std::string& name) {
  return FindSetSubprogram(model, WindowProgramSet(model, window), name);
}

TEST_F(EventHandlerTest, DoubleClickOpensTheButtonsHandlerAndTheBuiltProgramRunsIt) {
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ProgramEditor editor(app, environment);
  InstalledDesigner installed(app, environment.model(), editor);
  WindowDesigners& designers = installed.designers;
  ASSERT_TRUE(app.Start());
  PumpMessages(300);
  {
    uitest::DialogScript script;
    script.Then(WideFromGbk("新建"), [](HWND dialog) { uitest::ClickButton(dialog, IDOK); });  // 程序
    SendMessageW(app.frame().hwnd(), WM_COMMAND, MAKEWPARAM(cmd::kNew, 0), 0);
    PumpMessages(800);
    EXPECT_EQ(script.pending(), 0u);
  }
  const ProgramModel& model = environment.model();
  auto* designer = dynamic_cast<WindowDesigner*>(app.frame().ActiveContent());
  ASSERT_NE(designer, nullptr);
  ASSERT_TRUE(designer->built());
  const ItemId window = designer->window();
  SetForegroundWindow(app.frame().hwnd());
  PumpMessages(300);

  // 按钮 chosen in the unit box, a click on the window adds 按钮1.
  UnitBox& box = designers.unitBox();
  for (size_t p = 1; p < box.buttonCount() && !(box.Chosen() && box.Chosen()->typeIndex == corelib::kTypeButton); ++p)
    box.Press(p);
  ASSERT_TRUE(box.Chosen() && box.Chosen()->typeIndex == corelib::kTypeButton);
  POINT client{0, 0};
  ClientToScreen(designer->liveWindow(), &client);
  ClicksAt(POINT{client.x + 45, client.y + 61}, 1);
  const WindowDef* def = model.windows().Find(window);
  ASSERT_EQ(def->units.Count(), 2);
  const ItemId button = def->units.IdAt(1);
  ASSERT_NE(designer->ControlOf(button), nullptr);
  const int32_t setsBefore = model.programSets().Count();
  const bool hadSet = WindowProgramSet(model, window).valid();

  // The double click: the handler, made in the window's program set, is open at its body.
  ClicksAt(CentreOf(designer->ControlOf(button)), 2);
  const ItemId handler = HandlerOf(model, window, "_按钮1_被单击");
  ASSERT_TRUE(handler.valid());
  const ItemId set = WindowProgramSet(model, window);
  EXPECT_EQ(model.programSets().Count(), setsBefore + (hadSet ? 0 : 1));
  auto* view = dynamic_cast<EditorView*>(app.frame().ActiveContent());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->page().kind(), PageKind::kProgramSet);
  EXPECT_EQ(view->page().programSet(), set);
  int32_t index = -1;
  for (int32_t i = 0; i < view->page().SubprogramCount(); ++i)
    if (view->page().SubprogramId(i) == handler) index = i;
  ASSERT_GE(index, 0);
  EXPECT_EQ(view->state().cursorRow(), view->page().SubprogramFirstCodeRow(index));
  uitest::SaveScreenshot(L"event_handler_opened");

  // Ctrl+Z: the handler is gone, with the set made for it and the set's page; Ctrl+Y: it is
  // back, its page in front.
  CtrlKey('Z');
  EXPECT_FALSE(HandlerOf(model, window, "_按钮1_被单击").valid());
  PumpMessages(300);
  EXPECT_EQ(app.frame().ViewContents().size(), hadSet ? 2u : 1u);
  EXPECT_EQ(app.frame().ActiveContent(), designer);
  uitest::SaveScreenshot(L"event_handler_undone");
  CtrlKey('Y');
  EXPECT_EQ(HandlerOf(model, window, "_按钮1_被单击"), handler);
  view = dynamic_cast<EditorView*>(app.frame().ActiveContent());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->page().programSet(), set);

  // Back in the designer, a second double click opens the same handler.
  ASSERT_EQ(designers.Open(window), designer);
  PumpMessages(300);
  const ProgramSet* handlers = model.programSets().Find(set);
  const int32_t count = handlers->SubprogramCount();
  ClicksAt(CentreOf(designer->ControlOf(button)), 2);
  EXPECT_EQ(handlers->SubprogramCount(), count);
  EXPECT_EQ(app.frame().ViewContents().size(), 2u);  // the designer and the one page
  view = dynamic_cast<EditorView*>(app.frame().ActiveContent());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->page().programSet(), set);

  // Saved, given a statement, built and run: a click on the button runs the handler.
  {
    uitest::DialogScript script;
    script.Then(L"保存为:", [&](HWND d) { uitest::ChooseFileInDialog(d, WideFromGbk(files_[0])); });
    CtrlKey('S');
    PumpMessages(800);
    EXPECT_EQ(script.pending(), 0u);
  }
  ASSERT_TRUE(FileExists(files_[0]));
  const std::wstring program = WideFromGbk(files_[0]), exe = WideFromGbk(files_[2]);
  std::string output;
  ASSERT_EQ(uitest::RunLumoc(L"parse \"" + program + L"\" _按钮1_被单击 \"_启动窗口.标题 ＝ “已单击”\" --write", &output), 0)
      << output;
  ASSERT_EQ(uitest::RunLumoc(L"build \"" + program + L"\" \"" + exe + L"\" --standalone", &output), 0) << output;
  STARTUPINFOW si{sizeof si};
  std::wstring line = L"\"" + exe + L"\"";
  ASSERT_TRUE(CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &process_));
  Search search{process_.dwProcessId, nullptr};
  ASSERT_TRUE(WaitFor([&] {
    EnumWindows(MatchProgramWindow, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  }));
  HWND built = nullptr;
  EnumChildWindows(search.found, MatchButton, reinterpret_cast<LPARAM>(&built));
  ASSERT_NE(built, nullptr);
  EXPECT_NE(uitest::WindowText(search.found), L"已单击");
  SetForegroundWindow(search.found);
  ClicksAt(CentreOf(built), 1);
  EXPECT_TRUE(WaitFor([&] { return uitest::WindowText(search.found) == L"已单击"; }))
      << GbkFromWide(uitest::WindowText(search.found));
  uitest::SaveScreenshot(L"event_handler_ran");
  PostMessageW(search.found, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }));

  SendMessageW(app.frame().hwnd(), WM_CLOSE, 0, 0);
  PumpMessages(300);
  app.Exit(false);
  uitest::DrainMessages();
}

}  // namespace
}  // namespace lumo::designer
