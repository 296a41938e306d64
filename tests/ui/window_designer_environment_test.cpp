// The window designer in the environment as lumo.exe runs it: a saved program with a window of
// two units; the window item of the 程序 tab opens the window's designer; the selection made
// there is saved with the program and the designer opens again with it.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "designer/design_selection.h"
#include "designer/designer_edits.h"
#include "designer/unit_defaults.h"
#include "designer/win32/window_designer.h"
#include "designer/win32/window_designers.h"
#include "editor/win32/editor_page_views.h"
#include "libraries/core_library_identity.h"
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
#include "shell/frame_commands.h"
#include "shell/win32/environment.h"
#include "shell/win32/wide_text.h"
#include "units/new_unit_data.h"

namespace lumo::designer {
namespace {

using uitest::PumpMessages;

// Root handed to the saved-program fixture together with the file prefix below; the preview test
// passes a different root.
constexpr const char* kTestRoot = "Software\\Tervala\\LumoWindowDesignerTest";
// Each window's unit list starts with the window itself, then its units in text order. Here index
// 0 is _启动窗口, 1 is 按钮1 and 2 is 选择框1, whose top of 80 is what the reopened designer reports.
constexpr const char* kProgram =
    "窗口程序集：窗口程序集1\n"
    "\n"
    "窗口：_启动窗口   左边：50    顶边：50    宽度：320   高度：220\n"
    "窗口单元：按钮1   类型：按钮  左边：24    顶边：16    宽度：96    高度：32\n"
    "窗口单元：选择框1   类型：选择框  左边：24    顶边：80    宽度：120   高度：24\n";

// Edits that refuse: these tests only open, select and save.
class NoEdits : public DesignerEdits {
 public:
  // Any edit request is refused, yet Editable returns true, so the designer still takes clicks and
  // selection; CanStep false leaves no undo or redo.
  bool Apply(const DesignerRequest&, DesignerResult*) override { return false; }
  bool Editable() const override { return true; }
  bool CanStep(bool) const override { return false; }
  bool Step(bool) override { return false; }
};

class WindowDesignerEnvironmentTest : public uitest::SavedProgramTest {
 protected:
  WindowDesignerEnvironmentTest() : SavedProgramTest(kTestRoot, "lumo_designer_") {}
  void SetUp() override {
    SavedProgramTest::SetUp();
    // The saved program is replaced by one with a window of two units.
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
    // Only the file at path_ carries over: each CLumoApp in the test loads the program from it
    // afresh.
    model.Reset();
  }

  // The 程序 tab's node of the window (under 窗口), chosen with Enter.
  static bool OpenFromPageList(CLumoApp& app, const std::wstring& title) {
    HWND tree = app.frame().workDialog().programTree();
    HTREEITEM group = TreeView_GetChild(tree, TreeView_GetRoot(tree));
    // The lambda reads each group's text into a 64-character buffer, and the loop stops at the
    // group named 窗口.
    while (group && [&] {
      wchar_t text[64] = {};
      TVITEMW tv{};
      tv.mask = TVIF_TEXT;
      tv.hItem = group;
      tv.pszText = text;
      tv.cchTextMax = 64;
      SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
      return std::wstring(text) != L"窗口";
    }())
      group = TreeView_GetNextSibling(tree, group);
    // Children of the 窗口 group are matched by their full text against title. The first match is
    // selected and Enter is sent to the tree, then messages are pumped so the designer exists
    // before the caller looks for it. The function returns false when no child matches.
    for (HTREEITEM item = TreeView_GetChild(tree, group); item; item = TreeView_GetNextSibling(tree, item)) {
      wchar_t text[128] = {};
      TVITEMW tv{};
      tv.mask = TVIF_TEXT;
      tv.hItem = item;
      tv.pszText = text;
      tv.cchTextMax = 128;
      SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
      if (title != text) continue;
      TreeView_SelectItem(tree, item);
      SendMessageW(tree, WM_KEYDOWN, VK_RETURN, 0);
      PumpMessages(300);
      return true;
    }
    return false;
  }
  // Null when the active view is not a window designer.
  static WindowDesigner* ActiveDesigner(CLumoApp& app) { return dynamic_cast<WindowDesigner*>(app.frame().ActiveContent()); }
  static void Close(CLumoApp& app) {
    SendMessageW(app.frame().hwnd(), WM_CLOSE, 0, 0);
    PumpMessages(200);
    // Leftover messages are drained after Exit, because a second CLumoApp is started on the same
    // thread within one test.
    app.Exit(false);
    uitest::DrainMessages();
  }

  // Fixture members, so the same edits and defaults serve both app runs of the test.
  NoEdits edits_;
  LibraryUnitDefaults defaults_{kCoreLibrarySignature, &units::NewUnitData};
};

TEST_F(WindowDesignerEnvironmentTest, WindowItemOpensItsDesignerAndASavedSelectionOpensAgain) {
  // Declared outside the block so the id chosen in the first run can be checked after the program
  // is reopened.
  uint32_t selectedUnit = 0;
  {
    // Leaving this block destroys the first app with its environment, editor and designers before
    // the second run starts.
    CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
    CEnvironment environment(app);
    ProgramEditor editor(app, environment);
    WindowDesigners designers(app, environment.model(), editor, edits_, defaults_);
    ASSERT_TRUE(app.Start());
    PumpMessages(300);
    ASSERT_EQ(environment.model().windows().Count(), 1);
    ASSERT_TRUE(OpenFromPageList(app, WideFromGbk("_启动窗口")));
    WindowDesigner* designer = ActiveDesigner(app);
    ASSERT_NE(designer, nullptr);
    ASSERT_TRUE(designer->built());
    // A freshly opened designer has the window itself selected.
    EXPECT_TRUE(designer->selection().WindowSelected());
    // Opening it again brings the same view to the front.
    ASSERT_TRUE(OpenFromPageList(app, WideFromGbk("_启动窗口")));
    EXPECT_EQ(ActiveDesigner(app), designer);
    // Opening the same window a second time reused the view rather than adding one.
    EXPECT_EQ(app.frame().childCount(), 1u);  // the start window opened in the designer, the only view
    const WindowDef* def = environment.model().windows().Find(designer->window());
    selectedUnit = def->units.IdAt(2).value;
    // Selects the check box alone, as a saved edit state would, so the save carries that
    // selection.
    ASSERT_TRUE(designer->RestoreEditState(DesignerEditState(designer->window().value, {selectedUnit})));
    PumpMessages(200);
    uitest::SaveScreenshot(L"window_designer_environment");
    // The save command goes through the frame, as the menu would send it, writing the program back
    // to path_.
    SendMessageW(app.frame().hwnd(), WM_COMMAND, MAKEWPARAM(cmd::kSave, 0), 0);
    PumpMessages(300);
    Close(app);
  }
  // The program opens with the designer as it was saved.
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ProgramEditor editor(app, environment);
  WindowDesigners designers(app, environment.model(), editor, edits_, defaults_);
  ASSERT_TRUE(app.Start());
  PumpMessages(300);
  WindowDesigner* designer = nullptr;
  // The reopened designer is searched for among all view contents, not only the active one; the
  // last one found is kept.
  for (ViewContent* content : app.frame().ViewContents())
    if (auto* d = dynamic_cast<WindowDesigner*>(content)) designer = d;
  ASSERT_NE(designer, nullptr);
  ASSERT_TRUE(designer->built());
  EXPECT_EQ(designer->selection().units(), (std::vector<uint32_t>{selectedUnit}));
  // 80 is the check box's top from kProgram, so the restored selection is the check box and not
  // the button at 16.
  EXPECT_EQ(designer->Coordinates().second, 80);
  Close(app);
}

}  // namespace
}  // namespace lumo::designer
