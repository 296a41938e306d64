// lumo.exe as a whole: the application object with the environment connected, started on a
// program file named on the command line. The frame shows its name, save writes it, and a
// changed program asks whether to save when it is closed or the frame goes.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "editor/win32/editor_page_views.h"
#include "editor/win32/editor_view.h"
#include "libraries/library_manager.h"
#include "platform/files.h"
#include "platform/module_loader.h"
#include "programfile/model_payloads.h"
#include "programfile/new_program.h"
#include "programfile/program_file.h"
#include "shell/config_store.h"
#include "shell/frame_commands.h"
#include "shell/program_document.h"
#include "shell/win32/environment.h"
#include "shell/win32/lumo_app.h"
#include "shell/win32/wide_text.h"
#include "frame_fixture.h"
#include "ui_support.h"

namespace lumo {
namespace {

using uitest::ClickButton;
using uitest::DialogScript;
using uitest::PumpMessages;

constexpr const char* kTestRoot = "Software\\Tervala\\LumoEnvironmentTest";
const std::wstring kAppTitleW = L"全中文全可视Lumo语言";

int64_t FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(WideFromGbk(path).c_str(), GetFileExInfoStandard, &data)) return -1;
  return (int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::wstring FrameTitle(HWND frame) {
  wchar_t text[512] = {};
  GetWindowTextW(frame, text, 512);
  return text;
}

// The texts of the top-level items of a tree view, in order.
// A double click on a tree item's label, as the mouse gives it.
void DoubleClickTreeItem(HWND tree, HTREEITEM item) {
  RECT rc{};
  TreeView_EnsureVisible(tree, item);
  TreeView_GetItemRect(tree, item, &rc, TRUE);
  SendMessageW(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
}

// The texts of the program tree's first level: the children of 程序数据 (program sets, then the
// groups), or the no-program node.
std::vector<std::wstring> TreeTexts(HWND tree) {
  std::vector<std::wstring> texts;
  HTREEITEM first = TreeView_GetRoot(tree);
  if (first && TreeView_GetChild(tree, first)) first = TreeView_GetChild(tree, first);
  for (HTREEITEM item = first; item; item = TreeView_GetNextSibling(tree, item)) {
    wchar_t text[256] = {};
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = 256;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    texts.push_back(text);
  }
  return texts;
}

const std::wstring kWelcomeTitle = L"欢迎使用全中文全可视Lumo语言";

class EnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::DrainMessages();
    ASSERT_EQ(FindWindowW(CMainFrame::kClassName, nullptr), nullptr);
    RegDeleteTreeW(HKEY_CURRENT_USER, WideFromGbk(kTestRoot).c_str());
    // A program file with a name that needs joining: the command line's words are one name.
    path_ = TemporaryDirectory() + "lumo env " + std::to_string(GetCurrentProcessId()) + ".lumo";
    WriteProgram(1);
  }
  // Writes a new program to path_, started through its window (1) or start subprogram (2).
  void WriteProgram(int32_t startMode) {
    LibraryManager libraries(SystemModuleLoader(), ExecutableDirectory() + "lib\\");
    ProgramModel model;
    std::string error;
    ASSERT_TRUE(NewProgram(model, libraries, false, startMode, NewWindowSize{380, 250}, error)) << error;
    ModelSectionPayloads payloads(&libraries);
    CollectingSink sink;
    ASSERT_TRUE(SaveProgram(model, path_, true, payloads, ProgramFileOptions{}, sink));
    model.Reset();
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, WideFromGbk(kTestRoot).c_str());
    DeleteFileW(WideFromGbk(path_).c_str());
    DeleteFileW(WideFromGbk(path_.substr(0, path_.size() - 4) + "bak").c_str());
    uitest::DrainMessages();
  }

  LumoAppOptions Options() const {
    LumoAppOptions o;
    o.registryRoot = kTestRoot;
    o.libDirectory = ExecutableDirectory() + "lib\\";
    o.useArguments = true;
    o.registerFileType = false;
    // The words of an unquoted path with blanks.
    size_t from = 0;
    while (from <= path_.size()) {
      size_t blank = path_.find(' ', from);
      if (blank == std::string::npos) blank = path_.size();
      o.arguments.push_back(path_.substr(from, blank - from));
      from = blank + 1;
    }
    return o;
  }

  std::string path_;
};

TEST_F(EnvironmentTest, ProgramNamedOnTheCommandLineIsOpenedSavedAndAskedAboutWhenChanged) {
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ASSERT_TRUE(app.Start());
  PumpMessages(300);
  HWND frame = app.frame().hwnd();
  ProgramDocument* doc = environment.document();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(environment.model().filePath, path_);
  EXPECT_EQ(FrameTitle(frame), kAppTitleW + L" - " + WideFromGbk(path_));
  EXPECT_FALSE(doc->IsModified());

  // Changed and saved through the frame's own command (Ctrl+S's action): written, not modified.
  environment.model().userInfo.remark = "改过";
  doc->NoteChange();
  const int64_t before = FileSize(path_);
  ASSERT_TRUE(app.frame().DispatchAction(kActionSave));
  EXPECT_FALSE(doc->IsModified());
  EXPECT_NE(FileSize(path_), before);

  // Changed again and closed: the question comes; "否" closes without saving.
  environment.model().userInfo.remark = "又改过";
  doc->NoteChange();
  const int64_t saved = FileSize(path_);
  {
    DialogScript script;
    script.Then(kAppTitleW, [](HWND box) {
      EXPECT_EQ(uitest::MessageBoxText(box), L"当前程序已经被修改，请问是否保存？");
      ClickButton(box, IDNO);
    });
    ASSERT_TRUE(app.frame().DispatchAction(kActionClose));
    EXPECT_EQ(script.pending(), 0u);
  }
  EXPECT_FALSE(doc->isOpen());
  EXPECT_EQ(FileSize(path_), saved);
  EXPECT_EQ(FrameTitle(frame), kAppTitleW);

  // Opened again, changed, and the frame closed: "取消" keeps the frame and the program.
  ASSERT_TRUE(doc->OpenByName(path_));
  environment.model().userInfo.remark = "再改";
  doc->NoteChange();
  {
    DialogScript script;
    script.Then(kAppTitleW, [](HWND box) { ClickButton(box, IDCANCEL); });
    SendMessageW(frame, WM_CLOSE, 0, 0);
    PumpMessages(200);
    EXPECT_EQ(script.pending(), 0u);
  }
  ASSERT_TRUE(IsWindow(frame));
  EXPECT_TRUE(doc->isOpen());
  // "是" saves and lets the frame go.
  {
    DialogScript script;
    script.Then(kAppTitleW, [](HWND box) { ClickButton(box, IDYES); });
    SendMessageW(frame, WM_CLOSE, 0, 0);
    PumpMessages(300);
    EXPECT_EQ(script.pending(), 0u);
  }
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_FALSE(doc->IsModified());
  app.Exit(false);
}

// With the editor's factory installed (as lumo.exe does), an opened program shows its first
// program set's page; closing the program closes the page, which reads the program.
TEST_F(EnvironmentTest, OpenedProgramShowsItsFirstProgramSetInTheEditor) {
  WriteProgram(2);  // a program with a program set holding the start subprogram
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ProgramEditor editor(app, environment);
  ASSERT_TRUE(app.Start());
  PumpMessages(300);
  ProgramDocument* doc = environment.document();
  ASSERT_NE(doc, nullptr);
  ProgramModel& model = environment.model();
  ASSERT_GT(model.programSets().Count(), 0);

  auto checkPageActive = [&] {
    auto* view = dynamic_cast<EditorView*>(app.frame().ActiveContent());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ViewKind(), int(PageKind::kProgramSet));
    EXPECT_EQ(view->page().programSet(), model.programSets().IdAt(0));
    EXPECT_GT(view->page().RowCount(), 0);
    wchar_t title[256] = {};
    GetWindowTextW(app.frame().ActiveChild()->hwnd(), title, 256);
    EXPECT_EQ(std::wstring(title), WideFromGbk(model.programSets().NameAt(0)));
  };
  size_t pages = 1;  // the views the program opens with
  auto checkPage = [&] {
    ASSERT_EQ(app.frame().childCount(), pages);
    checkPageActive();
  };
  checkPage();
  EXPECT_TRUE(uitest::SaveScreenshot(std::wstring(L"environment_editor_page")));

  // The program tree in the work pane's 程序 tab: the program set, then the groups; a double
  // click on the constants node opens its page, a second one brings the same window back.
  HWND tree = app.frame().workDialog().programTree();
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(TreeTexts(tree).size(), 7u);
  uitest::ClickTab(app.frame().workDialog().VisibleTabControl(), CWorkDialog::kProgramTab);
  PumpMessages(100);
  HTREEITEM setItem = TreeView_GetChild(tree, TreeView_GetRoot(tree));
  HTREEITEM item = setItem;
  for (int i = 0; i < 5 && item; ++i) item = TreeView_GetNextSibling(tree, item);  // 常量表...
  ASSERT_NE(item, nullptr);
  TreeView_SelectItem(tree, item);
  DoubleClickTreeItem(tree, item);
  PumpMessages(100);
  ASSERT_EQ(app.frame().childCount(), 2u);
  auto* constants = dynamic_cast<EditorView*>(app.frame().ActiveContent());
  ASSERT_NE(constants, nullptr);
  EXPECT_EQ(constants->page().kind(), PageKind::kConstants);
  DoubleClickTreeItem(tree, item);
  PumpMessages(100);
  EXPECT_EQ(app.frame().childCount(), 2u);
  TreeView_SelectItem(tree, setItem);
  DoubleClickTreeItem(tree, setItem);
  PumpMessages(100);
  EXPECT_EQ(app.frame().childCount(), 2u);
  checkPageActive();

  // An edit marks the program modified; undoing it makes it unmodified again, redoing modified.
  auto* view = dynamic_cast<EditorView*>(app.frame().ActiveContent());
  ASSERT_NE(view, nullptr);
  SetFocus(view->hwnd());
  EXPECT_FALSE(doc->IsModified());
  uitest::PressKey(view->hwnd(), VK_END, true, false, false);  // the last code row
  const int32_t rows = view->page().RowCount();
  uitest::PressKey(view->hwnd(), VK_INSERT, false, false, false);
  EXPECT_EQ(view->page().RowCount(), rows + 1);
  EXPECT_TRUE(doc->IsModified());
  uitest::PressKey(view->hwnd(), 'Z', true, false, false);
  EXPECT_EQ(view->page().RowCount(), rows);
  EXPECT_FALSE(doc->IsModified());
  uitest::PressKey(view->hwnd(), 'Y', true, false, false);
  EXPECT_TRUE(doc->IsModified());
  // A read-only program takes no edit.
  model.readOnly = true;  // as 置为只读状态 sets it
  uitest::PressKey(view->hwnd(), VK_INSERT, false, false, false);
  EXPECT_EQ(view->page().RowCount(), rows + 1);
  model.readOnly = false;
  uitest::PressKey(view->hwnd(), 'Z', true, false, false);
  EXPECT_FALSE(doc->IsModified());

  // The view's edit state is saved with the program and restored when it opens again.
  uitest::PressKey(view->hwnd(), VK_END, true, false, false);
  const int32_t savedRow = view->state().cursorRow();
  ASSERT_GT(savedRow, 0);
  ASSERT_TRUE(doc->HandleAction(kActionSave, 0, 0));
  ASSERT_TRUE(doc->OpenByName(path_));
  PumpMessages(200);
  pages = 2;  // the constants page was open too; the program set's page was in front
  checkPage();
  auto* reopened = dynamic_cast<EditorView*>(app.frame().ActiveContent());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->state().cursorRow(), savedRow);

  // A line typed with an input word becomes the statement it spells, through the loaded core
  // library's pinyin comparison; undoing it leaves the program unmodified.
  SetFocus(reopened->hwnd());
  for (wchar_t c : std::wstring(L"qz (1.23)")) {
    PostMessageW(GetFocus(), WM_CHAR, c, 1);
    PumpMessages(15);
  }
  uitest::PressKey(reopened->hwnd(), VK_RETURN, false, false, false);
  EXPECT_EQ(reopened->editBox(), nullptr);
  EXPECT_NE(reopened->page().CodeText(reopened->state().cursorRow()).text.find("取整"), std::string::npos)
      << reopened->page().CodeText(reopened->state().cursorRow()).text;
  uitest::PressKey(reopened->hwnd(), 'Z', true, false, false);
  EXPECT_FALSE(doc->IsModified());

  ASSERT_TRUE(app.frame().DispatchAction(kActionClose));
  PumpMessages(100);
  EXPECT_EQ(app.frame().childCount(), 0u);

  // Opened again: the same pages again, not more.
  ASSERT_TRUE(doc->OpenByName(path_));
  PumpMessages(200);
  checkPage();
  ASSERT_TRUE(doc->OpenByName(path_));
  PumpMessages(200);
  checkPage();

  SendMessageW(app.frame().hwnd(), WM_CLOSE, 0, 0);
  PumpMessages(300);
  app.Exit(false);
}

// The recent files are written back at exit: after a restart 最近文件 lists the program the
// last run opened, and choosing it opens the program again.
TEST_F(EnvironmentTest, RecentFilesAreWrittenBackAndOfferedAfterARestart) {
  {
    CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
    CEnvironment environment(app);
    ASSERT_TRUE(app.Start());
    PumpMessages(200);
    ASSERT_EQ(environment.model().filePath, path_);
    SendMessageW(app.frame().hwnd(), WM_CLOSE, 0, 0);
    PumpMessages(200);
    app.Exit(false);
  }
  LumoAppOptions again = Options();
  again.arguments.clear();  // started without a file: the new-program dialog greets
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, again);
  CEnvironment environment(app);
  ProgramEditor editor(app, environment);
  {
    DialogScript script;
    script.Then(kWelcomeTitle, [](HWND dialog) { ClickButton(dialog, IDCANCEL); });
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(script.pending(), 0u);
  }
  PumpMessages(200);
  wchar_t entry[512] = {};
  GetMenuStringW(app.frame().menu(), cmd::kFirstRecentFile, entry, 512, MF_BYCOMMAND);
  EXPECT_EQ(std::wstring(entry), L"&1 " + WideFromGbk(path_));
  ASSERT_TRUE(app.frame().ExecuteCommand(cmd::kFirstRecentFile));
  PumpMessages(200);
  EXPECT_EQ(environment.model().filePath, path_);
  SendMessageW(app.frame().hwnd(), WM_CLOSE, 0, 0);
  PumpMessages(200);
  app.Exit(false);
}

// A file named on the command line that cannot be opened: the user reads why over the frame,
// and the environment stays up with a new program instead of vanishing.
TEST_F(EnvironmentTest, AFileOnTheCommandLineThatCannotBeOpenedIsReportedAndANewProgramStarts) {
  DeleteFileW(WideFromGbk(path_).c_str());
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ProgramEditor editor(app, environment);
  std::wstring message;
  {
    DialogScript script;
    script.Then(kAppTitleW, [&](HWND box) {
      message = uitest::MessageBoxText(box);
      EXPECT_TRUE(uitest::SaveScreenshot(std::wstring(L"environment_command_line_file_missing")));
      ClickButton(box, IDOK);
    });
    script.Then(kWelcomeTitle, [](HWND dialog) { ClickButton(dialog, IDOK); });
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(script.pending(), 0u);
  }
  EXPECT_NE(message.find(L"打开程序“" + WideFromGbk(path_) + L"”失败!"), std::wstring::npos) << message;
  HWND frame = app.frame().hwnd();
  ASSERT_TRUE(IsWindow(frame));
  EXPECT_TRUE(IsWindowVisible(frame));
  ASSERT_NE(environment.document(), nullptr);
  EXPECT_TRUE(environment.document()->isOpen());
  EXPECT_EQ(environment.model().filePath, "");
  EXPECT_EQ(FrameTitle(frame), kAppTitleW);
  SendMessageW(frame, WM_CLOSE, 0, 0);
  PumpMessages(200);
  EXPECT_FALSE(IsWindow(frame));
  app.Exit(false);
}

// A save that fails while the frame closes: the user is told, the frame stays, and the program
// stays open and modified, so nothing is lost.
TEST_F(EnvironmentTest, ASaveThatFailsWhileTheFrameClosesIsReportedAndTheFrameStays) {
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ASSERT_TRUE(app.Start());
  PumpMessages(300);
  HWND frame = app.frame().hwnd();
  ProgramDocument* doc = environment.document();
  ASSERT_NE(doc, nullptr);
  // The program's place cannot be written any more: its directory does not exist.
  environment.model().filePath = TemporaryDirectory() + "lumo gone " + std::to_string(GetCurrentProcessId()) + "\\x.lumo";
  environment.model().userInfo.remark = "改过";
  doc->NoteChange();
  std::wstring error;
  {
    DialogScript script;
    script.Then(kAppTitleW, [](HWND box) {
      EXPECT_EQ(uitest::MessageBoxText(box), L"当前程序已经被修改，请问是否保存？");
      ClickButton(box, IDYES);
    });
    script.Then(kAppTitleW, [&](HWND box) {
      error = uitest::MessageBoxText(box);
      EXPECT_TRUE(uitest::SaveScreenshot(std::wstring(L"environment_failed_save_at_close")));
      ClickButton(box, IDOK);
    });
    SendMessageW(frame, WM_CLOSE, 0, 0);
    PumpMessages(600);
    EXPECT_EQ(script.pending(), 0u);
  }
  EXPECT_NE(error.find(L"保存程序失败!"), std::wstring::npos) << error;
  ASSERT_TRUE(IsWindow(frame));
  EXPECT_TRUE(doc->isOpen());
  EXPECT_TRUE(doc->IsModified());
  // Answered "否" this time, the frame goes without saving.
  {
    DialogScript script;
    script.Then(kAppTitleW, [](HWND box) { ClickButton(box, IDNO); });
    SendMessageW(frame, WM_CLOSE, 0, 0);
    PumpMessages(300);
    EXPECT_EQ(script.pending(), 0u);
  }
  EXPECT_FALSE(IsWindow(frame));
  app.Exit(false);
}

// The 程序 tab follows the program: closing it leaves the "no program" node and no window; a
// new program made only of a window lists its definition pages; a new program started through
// its start subprogram opens that program set's page and lists it first.
TEST_F(EnvironmentTest, NewAndCloseRefreshThePageListAndOpenTheNewProgramsPage) {
  WriteProgram(2);
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ProgramEditor editor(app, environment);
  ASSERT_TRUE(app.Start());
  PumpMessages(300);
  HWND tree = app.frame().workDialog().programTree();
  ASSERT_NE(tree, nullptr);
  const std::vector<std::wstring> definitionPages = {L"全局容器", L"自定义数据类型", L"Dll命令",
                                                     L"窗口", L"常量表...", L"资源表"};
  ASSERT_EQ(TreeTexts(tree).size(), 7u);

  ASSERT_TRUE(app.frame().DispatchAction(kActionClose));
  PumpMessages(100);
  EXPECT_EQ(app.frame().childCount(), 0u);
  EXPECT_EQ(TreeTexts(tree), std::vector<std::wstring>{L"--- 当前未打开程序 --"});

  auto newThroughDialog = [&] {
    DialogScript script;
    script.Then(L"新建", [](HWND dialog) { ClickButton(dialog, IDOK); });
    ASSERT_TRUE(app.frame().DispatchAction(kActionNew));
    EXPECT_EQ(script.pending(), 0u);
    PumpMessages(200);
  };
  app.config().startupMode = kStartThroughWindow;
  newThroughDialog();
  EXPECT_EQ(environment.model().windows().Count(), 1);
  EXPECT_EQ(TreeTexts(tree), definitionPages);

  app.config().startupMode = kStartThroughSubprogram;
  newThroughDialog();
  ASSERT_EQ(environment.model().programSets().Count(), 1);
  ASSERT_EQ(app.frame().childCount(), 1u);
  auto* view = dynamic_cast<EditorView*>(app.frame().ActiveContent());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->page().programSet(), environment.model().programSets().IdAt(0));
  std::vector<std::wstring> expected = {WideFromGbk(environment.model().programSets().NameAt(0))};
  expected.insert(expected.end(), definitionPages.begin(), definitionPages.end());
  EXPECT_EQ(TreeTexts(tree), expected);
  uitest::ClickTab(app.frame().workDialog().VisibleTabControl(), CWorkDialog::kProgramTab);
  PumpMessages(100);
  EXPECT_TRUE(uitest::SaveScreenshot(std::wstring(L"environment_new_program_pages")));

  SendMessageW(app.frame().hwnd(), WM_CLOSE, 0, 0);
  PumpMessages(300);
  app.Exit(false);
}

}  // namespace
}  // namespace lumo
