// The preview of a designed window as lumo.exe runs it: Ctrl+Enter in the designer of a window
// with a button shows a temporary copy of the window running (built by the core library's
// CreateWin), the frame disabled and the prompt telling how to leave; Esc closes it, the frame
// is enabled again, the prompt is cleared and no temporary window is left in the program.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "designer/designer_actions.h"
#include "designer/designer_edits.h"
#include "designer/win32/window_designer.h"
#include "designer/unit_defaults.h"
#include "designer/win32/window_designers.h"
#include "libraries/core_library_identity.h"
#include "units/new_unit_data.h"
#include "designer/window_preview.h"
#include "editor/win32/editor_page_views.h"
#include "frame_fixture.h"
#include "libraries/library_manager.h"
#include "libraries/model_library_lookup.h"
#include "platform/files.h"
#include "platform/module_loader.h"
#include "programfile/model_payloads.h"
#include "programfile/new_program.h"
#include "programfile/program_file.h"
#include "programfile/program_import.h"
#include "saved_program_fixture.h"
#include "shell/win32/environment.h"
#include "shell/win32/wide_text.h"

namespace lumo::designer {
namespace {

using uitest::PumpMessages;

constexpr const char* kTestRoot = "Software\\Tervala\\LumoWindowPreviewTest";
constexpr const char* kProgram =
    "窗口程序集：窗口程序集1\n"
    "\n"
    "窗口：_启动窗口   左边：60    顶边：60    宽度：320   高度：220\n"
    "窗口单元：按钮1   类型：按钮  左边：24    顶边：16    宽度：96    高度：32\n";

class NoEdits : public DesignerEdits {
 public:
  bool Apply(const DesignerRequest&, DesignerResult*) override { return false; }
  bool Editable() const override { return true; }
  bool CanStep(bool) const override { return false; }
  bool Step(bool) override { return false; }
};

void PressKeys(std::initializer_list<std::pair<WORD, bool>> keys) {
  std::vector<INPUT> in;
  for (const auto& [vk, up] : keys) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    in.push_back(i);
  }
  SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
}

// The visible top-level windows of this thread that the frame owns.
struct OwnedSearch {
  HWND frame;
  std::vector<HWND> found;
};
BOOL CALLBACK CollectOwned(HWND w, LPARAM p) {
  auto& s = *reinterpret_cast<OwnedSearch*>(p);
  if (IsWindowVisible(w) && GetWindow(w, GW_OWNER) == s.frame) s.found.push_back(w);
  return TRUE;
}
std::vector<HWND> OwnedWindows(HWND frame) {
  OwnedSearch search{frame, {}};
  EnumThreadWindows(GetCurrentThreadId(), &CollectOwned, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class WindowDesignerPreviewTest : public uitest::SavedProgramTest {
 protected:
  WindowDesignerPreviewTest() : SavedProgramTest(kTestRoot, "lumo_preview_") {}
  void SetUp() override {
    SavedProgramTest::SetUp();
    LibraryManager libraries(SystemModuleLoader(), LibraryDirectoryIn(ExecutableDirectory()));
    ProgramModel model;
    std::string error;
    ASSERT_TRUE(EnsureCoreLibrary(model, libraries, error)) << error;
    ModelLibraryLookup lookup(model);
    ImportError importError;
    ASSERT_TRUE(ImportProgramText(kProgram, model, lookup, &importError)) << importError.message;
    model.state |= ProgramModel::kStateComplete;
    ModelSectionPayloads payloads(&libraries);
    CollectingSink sink;
    ASSERT_TRUE(SaveProgram(model, path_, true, payloads, ProgramFileOptions{}, sink));
    model.Reset();
  }
  NoEdits edits_;
  LibraryUnitDefaults defaults_{kCoreLibrarySignature, &units::NewUnitData};
};

TEST_F(WindowDesignerPreviewTest, CtrlEnterShowsTheWindowRunningAndEscEndsIt) {
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ProgramEditor editor(app, environment);
  WindowDesigners designers(app, environment.model(), editor, edits_, defaults_);
  ASSERT_TRUE(app.Start());
  PumpMessages(300);
  ProgramModel& model = environment.model();
  ASSERT_EQ(model.windows().Count(), 1);
  const ItemId window = model.windows().IdAt(0);
  WindowDesigner* designer = designers.Open(window);
  ASSERT_NE(designer, nullptr);
  ASSERT_TRUE(designer->built());
  HWND frame = app.frame().hwnd();
  SetForegroundWindow(frame);
  SetFocus(designer->canvas());
  PumpMessages(200);

  // Ctrl+Enter, typed.
  PressKeys({{VK_CONTROL, false}, {VK_RETURN, false}, {VK_RETURN, true}, {VK_CONTROL, true}});
  PumpMessages(600);
  ASSERT_TRUE(designers.preview().active());
  const ItemId copy = designers.preview().copy();
  EXPECT_NE(copy, window);
  EXPECT_EQ(model.windows().Count(), 2);
  EXPECT_FALSE(IsWindowEnabled(frame));
  EXPECT_EQ(app.frame().PromptText(), kPreviewPrompt);
  // The preview: a running window (not the designer's live one) with the button in it.
  const std::vector<HWND> owned = OwnedWindows(frame);
  ASSERT_EQ(owned.size(), 1u);
  HWND shown = owned[0];
  EXPECT_NE(shown, designer->liveWindow());
  EXPECT_EQ(uitest::WindowText(shown), WideFromGbk("_启动窗口"));
  HWND button = FindWindowExW(shown, nullptr, L"Button", nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(IsWindowVisible(button));
  RECT r{};
  GetWindowRect(button, &r);
  EXPECT_EQ(r.right - r.left, 96);
  // The designer takes no action while it runs.
  EXPECT_FALSE(designer->IsActionEnabled(action::kPreview));
  EXPECT_TRUE(designer->HandleAction(action::kPreview, kUserActionFlags, 0));
  EXPECT_EQ(model.windows().Count(), 2);
  uitest::SaveScreenshot(L"window_preview_running");

  // Esc, typed into the preview.
  SetForegroundWindow(shown);
  SetFocus(button);
  PumpMessages(100);
  PressKeys({{VK_ESCAPE, false}, {VK_ESCAPE, true}});
  PumpMessages(600);
  EXPECT_FALSE(IsWindow(shown));
  EXPECT_TRUE(OwnedWindows(frame).empty());
  EXPECT_TRUE(IsWindowEnabled(frame));
  EXPECT_FALSE(designers.preview().active());
  EXPECT_EQ(model.windows().Count(), 1);
  EXPECT_EQ(model.windows().IdAt(0), window);
  EXPECT_FALSE(model.windows().Contains(copy));
  EXPECT_EQ(app.frame().PromptText(), "");
  uitest::SaveScreenshot(L"window_preview_ended");

  // The designer works again: the preview can be shown a second time.
  EXPECT_TRUE(designer->IsActionEnabled(action::kPreview));
  SendMessageW(app.frame().hwnd(), WM_CLOSE, 0, 0);
  PumpMessages(200);
  app.Exit(false);
  uitest::DrainMessages();
}

}  // namespace
}  // namespace lumo::designer
