// lumo.exe as a new user first meets it, with the editor installed as lumo.exe installs it:
// 程序 → 支持库配置 lists the installed libraries, the frame keeps its place when a page is
// maximised, and after 新建 → 程序 the prompt line says what is open and how to reach its pages.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "app/installed_designer.h"
#include "designer/model_designer_edits.h"
#include "designer/unit_defaults.h"
#include "designer/win32/window_designer.h"
#include "designer/win32/window_designers.h"
#include "editor/win32/editor_page_views.h"
#include "libraries/core_library_identity.h"
#include "libraries/library_manager.h"
#include "platform/files.h"
#include "platform/module_loader.h"
#include "platform/win32/registry_settings_store.h"
#include "programfile/model_payloads.h"
#include "programfile/new_program.h"
#include "programfile/program_file.h"
#include "shell/config_store.h"
#include "shell/first_view_prompt.h"
#include "shell/frame_commands.h"
#include "shell/win32/environment.h"
#include "shell/win32/library_settings_ids.h"
#include "shell/win32/lumo_app.h"
#include "shell/win32/pane_dialogs.h"
#include "shell/win32/wide_text.h"
#include "saved_program_fixture.h"
#include "ui_support.h"
#include "units/new_unit_data.h"

namespace lumo {
namespace {

using uitest::ClickButton;
using uitest::DialogScript;
using uitest::PumpMessages;

constexpr const char* kTestRoot = "Software\\Tervala\\LumoFirstStepsTest";

std::wstring ListText(HWND list, int row) {
  wchar_t text[256] = {};
  LVITEMW item{};
  item.pszText = text;
  item.cchTextMax = 256;
  SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

// A menu pick as it reaches the frame.
void PickMenuItem(HWND frame, UINT command) {
  PostMessageW(frame, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// The test libraries beside the real core library, the program on the command line.
class FirstStepsTest : public uitest::SavedProgramTest {
 protected:
  FirstStepsTest()
      : SavedProgramTest(kTestRoot, "lumo_first_", JoinPath(JoinPath(ExecutableDirectory(), "testlib"), "lib")) {}
  void StorePlacement(const std::string& text) {
    RegistrySettingsStore store(kTestRoot);
    SystemConfig config;
    config.SetWindowPlacementText(text);
    ASSERT_TRUE(SaveSystemConfig(store, config, RememberedLists{}, 99));
  }
  static void Close(CLumoApp& app) {
    SendMessageW(app.frame().hwnd(), WM_CLOSE, 0, 0);
    PumpMessages(200);
    EXPECT_FALSE(IsWindow(app.frame().hwnd()));
    app.Exit(false);
    uitest::DrainMessages();
  }

};

TEST_F(FirstStepsTest, LibrarySettingsFromTheProgramMenuListTheInstalledLibraries) {
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ProgramEditor editor(app, environment);
  ASSERT_TRUE(app.Start());
  PumpMessages(300);
  HWND frame = app.frame().hwnd();
  ASSERT_TRUE(app.frame().IsCommandEnabled(cmd::kLibrarySettings));

  std::vector<std::wstring> names;
  std::vector<bool> checks;
  std::wstring firstDescription;
  {
    DialogScript script;
    script.Then(WideFromGbk("支持库设置"), [&](HWND dialog) {
      HWND list = GetDlgItem(dialog, IDC_LIBRARY_LIST);
      const int count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        names.push_back(ListText(list, i));
        checks.push_back(ListView_GetCheckState(list, i) != FALSE);
      }
      firstDescription = uitest::WindowText(GetDlgItem(dialog, IDC_LIBRARY_DESCRIPTION));
      uitest::SaveScreenshot(L"library_settings_from_menu");
      ClickButton(dialog, IDCANCEL);
    });
    PickMenuItem(frame, cmd::kLibrarySettings);
    PumpMessages(1500);
    EXPECT_EQ(script.pending(), 0u);
  }
  // Every library file of the directory but the core library, which is always loaded; a file
  // that is no valid library by its file name. The first is selected and described.
  const std::vector<std::wstring> expected = {L"badmark", WideFromGbk("双扩展库"), WideFromGbk("好测试库"),
                                              WideFromGbk("新核心库"), WideFromGbk("运行库"), WideFromGbk("小库")};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(checks, std::vector<bool>(expected.size(), true));
  // badmark.lmx is no valid library: its description says why instead of describing it.
  EXPECT_FALSE(firstDescription.empty());
  Close(app);
}

TEST_F(FirstStepsTest, FrameKeepsItsPlaceWhenAPageIsMaximised) {
  // A frame placed by the stored placement, and one that starts maximised (nothing stored).
  for (const char* stored : {"0\r40\r30\r840\r630", ""}) {
    StorePlacement(stored);
    const bool maximised = *stored == 0;
    RECT placed{};
    {
      CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
      CEnvironment environment(app);
      ProgramEditor editor(app, environment);
      ASSERT_TRUE(app.Start());
      PumpMessages(300);
      HWND frame = app.frame().hwnd();
      ASSERT_EQ(app.frame().childCount(), 1u);
      ASSERT_EQ(bool(IsZoomed(frame)), maximised);
      GetWindowRect(frame, &placed);
      if (!maximised) {
        EXPECT_EQ(placed.left, 40);
        EXPECT_EQ(placed.top, 30);
      }
      auto expectFrameInPlace = [&](const char* after) {
        RECT now{};
        GetWindowRect(frame, &now);
        EXPECT_EQ(bool(IsZoomed(frame)), maximised) << after;
        EXPECT_EQ(now.left, placed.left) << after << " " << stored;
        EXPECT_EQ(now.top, placed.top) << after << " " << stored;
        EXPECT_EQ(now.right, placed.right) << after << " " << stored;
        EXPECT_EQ(now.bottom, placed.bottom) << after << " " << stored;
      };
      // The page's maximise and restore buttons.
      HWND child = app.frame().ActiveChild()->hwnd();
      SendMessageW(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
      PumpMessages(300);
      ASSERT_TRUE(IsZoomed(child));
      expectFrameInPlace("maximising the page");
      if (!maximised) uitest::SaveScreenshot(L"frame_with_maximised_page");
      // Another page (常量, from the 程序 tab) opens maximised like the first.
      HWND tree = app.frame().workDialog().programTree();
      uitest::ClickTab(app.frame().workDialog().VisibleTabControl(), CWorkDialog::kProgramTab);
      PumpMessages(100);
      HTREEITEM item = TreeView_GetChild(tree, TreeView_GetRoot(tree));  // the program set
      for (int i = 0; i < 5 && item; ++i) item = TreeView_GetNextSibling(tree, item);  // 常量表...
      ASSERT_NE(item, nullptr);
      TreeView_SelectItem(tree, item);
      RECT rc{};
      TreeView_GetItemRect(tree, item, &rc, TRUE);
      SendMessageW(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
      PumpMessages(300);
      ASSERT_EQ(app.frame().childCount(), 2u);
      expectFrameInPlace("opening a second page");
      // The maximise button of a page that is maximised already.
      SendMessageW(app.frame().ActiveChild()->hwnd(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
      PumpMessages(300);
      expectFrameInPlace("maximising a maximised page");
      child = app.frame().ActiveChild()->hwnd();
      SendMessageW(child, WM_SYSCOMMAND, SC_RESTORE, 0);
      PumpMessages(300);
      expectFrameInPlace("restoring the page");
      SendMessageW(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
      PumpMessages(300);
      Close(app);  // with the page maximised
    }
    // The place is kept for the next start.
    CLumoApp next(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
    CEnvironment environment(next);
    ProgramEditor editor(next, environment);
    ASSERT_TRUE(next.Start());
    PumpMessages(300);
    RECT again{};
    GetWindowRect(next.frame().hwnd(), &again);
    EXPECT_EQ(bool(IsZoomed(next.frame().hwnd())), maximised) << stored;
    EXPECT_EQ(again.left, placed.left) << stored;
    EXPECT_EQ(again.top, placed.top) << stored;
    Close(next);
  }
}

TEST_F(FirstStepsTest, NewWindowProgramOpensItsStartWindowInTheDesigner) {
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ProgramEditor editor(app, environment);
  InstalledDesigner installed(app, environment.model(), editor);
  designer::ModelDesignerEdits& edits = installed.edits;
  designer::WindowDesigners& designers = installed.designers;
  ASSERT_TRUE(app.Start());
  PumpMessages(300);
  {
    DialogScript script;
    script.Then(WideFromGbk("新建"), [](HWND dialog) { ClickButton(dialog, IDOK); });  // 程序
    PickMenuItem(app.frame().hwnd(), cmd::kNew);
    PumpMessages(800);
    EXPECT_EQ(script.pending(), 0u);
  }
  const ProgramModel& model = environment.model();
  ASSERT_GT(model.windows().Count(), 0);
  EXPECT_TRUE(model.filePath.empty());
  // The start window shows in the designer, the window itself selected, ready to be edited.
  auto* designer = dynamic_cast<designer::WindowDesigner*>(app.frame().ActiveContent());
  ASSERT_NE(designer, nullptr);
  EXPECT_EQ(designer->window(), model.windows().IdAt(0));
  EXPECT_TRUE(designer->built());
  EXPECT_TRUE(designer->selection().WindowSelected());
  EXPECT_TRUE(edits.Editable());
  EXPECT_EQ(app.frame().childCount(), 1u);
  // No prompt says the window cannot be designed.
  EXPECT_NE(app.frame().PromptText(), FirstViewPrompt(model));
  uitest::SaveScreenshot(L"new_program_designer");
  Close(app);
}

}  // namespace
}  // namespace lumo
