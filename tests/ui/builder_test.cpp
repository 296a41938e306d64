// F7 in the environment: the open program is built as a standalone executable, the save dialog
// asks for its name, the output tab shows each step, and the executable written runs.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "builder/win32/dll_selection_ids.h"
#include "builder/win32/program_builder.h"
#include "editor/win32/editor_page_views.h"
#include "libraries/library_manager.h"
#include "libraries/model_library_lookup.h"
#include "platform/files.h"
#include "platform/module_loader.h"
#include "programfile/model_payloads.h"
#include "programfile/new_program.h"
#include "programfile/program_file.h"
#include "programfile/program_import.h"
#include "runtime/rt_check.h"
#include "shell/win32/environment.h"
#include "shell/win32/lumo_app.h"
#include "shell/win32/pane_dialogs.h"
#include "shell/win32/wide_text.h"
#include "ui_support.h"

namespace lumo {
namespace {

// HKEY_CURRENT_USER key that Options hands to the environment. SetUp and TearDown delete the whole
// tree, so each test starts and ends without stored settings.
constexpr const char* kTestRoot = "Software\\Tervala\\LumoBuilderTest";

// Places a program file and an executable in the temporary directory, named by process id. Each
// test saves a program there and starts the environment on it through Options; TearDown removes
// both files and the registry tree.
class BuilderUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::DrainMessages();
    RegDeleteTreeW(HKEY_CURRENT_USER, WideFromGbk(kTestRoot).c_str());
    // With process id 4321, for example, the base is the temporary directory + "lumo_f7_4321",
    // which becomes both the .lumo and the .exe path.
    const std::string base = TemporaryDirectory() + "lumo_f7_" + std::to_string(GetCurrentProcessId());
    program_ = base + ".lumo";
    exe_ = base + ".exe";
  }
  // Saves a program started through its start subprogram (the template's empty one returns 0),
  // with DLL commands using these DLL files.
  void SaveProgramUsing(const std::vector<std::string>& dlls) {
    LibraryManager libraries(SystemModuleLoader(), ExecutableDirectory() + "lib\\");
    ProgramModel model;
    std::string error;
    ASSERT_TRUE(NewProgram(model, libraries, false, 2, NewWindowSize{380, 250}, error)) << error;
    for (const std::string& dll : dlls) {
      auto command = std::make_unique<DllCommand>(&model);
      command->name = "命令" + std::to_string(model.dllCommands().Count() + 1);
      command->libraryFile = dll;
      model.dllCommands().Add(std::move(command));
    }
    ModelSectionPayloads payloads(&libraries);
    CollectingSink sink;
    ASSERT_TRUE(SaveProgram(model, program_, true, payloads, ProgramFileOptions{}, sink));
    model.Reset();
  }
  // Saves a program written as text.
  void SaveProgramText(const std::string& text) {
    LibraryManager libraries(SystemModuleLoader(), ExecutableDirectory() + "lib\\");
    ProgramModel model;
    std::string error;
    // The core library is ensured before the import so the text's type names resolve. An import
    // failure prints the line the error reports.
    ASSERT_TRUE(EnsureCoreLibrary(model, libraries, error)) << error;
    ModelLibraryLookup libs(model);
    ImportError importError;
    ASSERT_TRUE(ImportProgramText(text, model, libs, &importError)) << importError.line;
    ModelSectionPayloads payloads(&libraries);
    CollectingSink sink;
    ASSERT_TRUE(SaveProgram(model, program_, true, payloads, ProgramFileOptions{}, sink));
    model.Reset();
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, WideFromGbk(kTestRoot).c_str());
    DeleteFileW(WideFromGbk(program_).c_str());
    DeleteFileW(WideFromGbk(exe_).c_str());
    uitest::DrainMessages();
  }

  // Starts the environment on the program; F7 and Ctrl+F7 are ready.
  void Start(CLumoApp& app) {
    // After the first 300-tick pump the build command must be enabled, so a test never executes it
    // before the frame is ready.
    ASSERT_TRUE(app.Start());
    uitest::PumpMessages(300);
    ASSERT_TRUE(app.frame().IsCommandEnabled(32851));
  }
  // useArguments together with arguments opens program_ on start. registerFileType is false, so
  // starting the test does not register the file type.
  LumoAppOptions Options() const {
    LumoAppOptions options;
    options.registryRoot = kTestRoot;
    options.libDirectory = ExecutableDirectory() + "lib\\";
    options.useArguments = true;
    options.registerFileType = false;
    options.arguments = {program_};
    return options;
  }

  std::string program_, exe_;
};

TEST_F(BuilderUiTest, F7AsksForTheFileAndWritesAnExecutableThatRuns) {
  // kernel32.dll is a system DLL, so the build shows no DLL selection and the script needs only
  // the save dialog.
  SaveProgramUsing({"kernel32.dll"});  // a system DLL: no DLL selection
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ProgramEditor editor(app, environment);
  rt::RunTimeCheck check;
  ProgramBuilder builder(app, environment, check);
  Start(app);

  uitest::DialogScript script;
  // The script answers the dialog showing this text by choosing exe_. pending() being 0 afterwards
  // proves the dialog appeared.
  script.Then(L"请输入欲编译到的 .EXE 可执行文件名：",
              [&](HWND dialog) { uitest::ChooseFileInDialog(dialog, WideFromGbk(exe_)); });
  ASSERT_TRUE(app.frame().ExecuteCommand(32851));  // "&B.编译独立发布版本"
  uitest::PumpMessages(300);
  EXPECT_EQ(script.pending(), 0u);

  const std::wstring output = uitest::WindowText(app.frame().statusDialog().outputEdit());
  // The output tab must match exactly, with every step ending in \r\n. This includes the waiting
  // line written while the save dialog was open.
  EXPECT_EQ(GbkFromWide(output),
            "正在编译现行Lumo程序...\r\n正在进行名称连接...\r\n"
            "等待用户输入欲编译到的 .EXE 可执行文件名\r\n正在写出可执行文件\r\n写出可执行文件成功\r\n"
            "编译现行Lumo程序成功\r\n");
  uitest::SaveScreenshot(L"builder_output_tab");

  // The standalone executable runs by itself.
  STARTUPINFOW si{sizeof si};
  PROCESS_INFORMATION pi{};
  std::wstring line = L"\"" + WideFromGbk(exe_) + L"\"";
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
  // Preset to 99 so a failed GetExitCodeProcess cannot pass as exit code 0. Code 0 is what the
  // template's empty start subprogram returns.
  DWORD code = 99;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);

  app.Exit(false);
}

TEST_F(BuilderUiTest, F7ListsTheStatementsTheRunTimeCannotCompileAndWritesNothing) {
  // The second subprogram assigns the integer 1 to a text local. That statement is the one the
  // build lists as not compilable.
  SaveProgramText("程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n返回(0)\r\n\r\n"
                  "子程序：_按钮1_被单击\r\n局部容器：t  数据类型：文本型\r\nt ＝ 1\r\n");
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ProgramEditor editor(app, environment);
  rt::RunTimeCheck check;
  ProgramBuilder builder(app, environment, check);
  Start(app);

  // No save dialog: the list comes first and the build stops there.
  ASSERT_TRUE(app.frame().ExecuteCommand(32851));
  uitest::PumpMessages(300);
  const std::wstring output = uitest::WindowText(app.frame().statusDialog().outputEdit());
  EXPECT_EQ(GbkFromWide(output),
            "正在编译现行Lumo程序...\r\n正在进行名称连接...\r\n"
            "子程序“_按钮1_被单击”中的语句“t ＝ 1”不能编译：数据类型不匹配：不能将整数型的值用作文本型。\r\n"
            "编译现行Lumo程序失败！\r\n");
  uitest::SaveScreenshot(L"builder_statement_not_compiled");
  // Failing before the save step leaves no executable at exe_.
  EXPECT_FALSE(FileExists(exe_));
  app.Exit(false);
}

TEST_F(BuilderUiTest, TheDllSelectionOffersEachFileOnceAndClearingStoresNone) {
  // Expected offer for this list: My.dll and other.dll. MY.DLL is dropped as a case-insensitive
  // repeat of My.dll, keeping the first spelling. user32.dll is dropped as a system DLL.
  SaveProgramUsing({"My.dll", "user32.dll", "MY.DLL", "other.dll"});
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ProgramEditor editor(app, environment);
  rt::RunTimeCheck check;
  ProgramBuilder builder(app, environment, check);
  Start(app);

  std::vector<std::wstring> offered;
  uitest::DialogScript script;
  script.Then(L"请选择欲存放到编译文件中的外部DLL文件:", [&](HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_DLL_LIST);
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
      wchar_t text[64] = {};
      ListView_GetItemText(list, i, 0, text, 64);
      offered.push_back(text);
      EXPECT_TRUE(ListView_GetCheckState(list, i)) << "every box starts ticked";
    }
    uitest::SaveScreenshot(L"builder_dll_selection");
    // The clear button is pressed by sending its BN_CLICKED command, then OK. The script's second
    // step then expects the save dialog.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_DLL_NONE, BN_CLICKED), 0);
    uitest::ClickButton(dialog, IDOK);
  });
  script.Then(L"请输入欲编译到的 .EXE 可执行文件名：",
              [&](HWND dialog) { uitest::ChooseFileInDialog(dialog, WideFromGbk(exe_)); });
  ASSERT_TRUE(app.frame().ExecuteCommand(32851));
  uitest::PumpMessages(300);
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_EQ(offered, (std::vector<std::wstring>{L"My.dll", L"other.dll"}));
  // Nothing ticked: the program built without a DLL stored (none of them exists anyway).
  const std::wstring output = uitest::WindowText(app.frame().statusDialog().outputEdit());
  // Only success is checked, because clearing every box means no DLL file is looked up.
  EXPECT_NE(output.find(L"编译现行Lumo程序成功"), std::wstring::npos) << output;
  app.Exit(false);
}

}  // namespace
}  // namespace lumo
