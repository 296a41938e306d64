// The document handling with its real dialogs: message boxes answered by clicking their
// buttons, the common open and save dialogs filled in, the new-program dialog and the program
// configuration dialog, all over real files in a temporary directory.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../native/shell/icon_file_builder.h"
#include "base/message_sink.h"
#include "language/error_list.h"
#include "libraries/library_manager.h"
#include "model/program_model.h"
#include "platform/files.h"
#include "platform/module_loader.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"
#include "shell/program_document.h"
#include "shell/system_config.h"
#include "shell/win32/document_resources.h"
#include "shell/win32/main_frame.h"
#include "shell/win32/program_settings_dialog.h"
#include "shell/win32/wide_text.h"
#include "shell/win32/win32_document_ui.h"
#include "ui_support.h"

namespace lumo {
namespace {

using uitest::ClickButton;
using uitest::DialogScript;

// Caption that the document's message boxes carry; the scripts below wait for a window with this
// caption to answer a question or a refusal.
const std::wstring kAppTitleW = L"全中文全可视Lumo语言";

// Paths and texts here are kept in GBK, and this converts them for the wide Win32 calls.
std::wstring W(const std::string& gbk) { return WideFromGbk(gbk); }

// A fresh directory under the temporary directory (GBK path with a trailing separator).
std::string MakeTempDirectory(const std::string& name) {
  // The test name and process id keep directories apart between tests and between runs. For
  // example, test "Foo" in process 1234 gives the temporary directory plus "lumo_ui_Foo_1234\".
  const std::string dir = TemporaryDirectory() + "lumo_ui_" + name + "_" +
                          std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryW(W(dir).c_str(), nullptr);
  return dir;
}

// Removes a directory this test made under the temporary directory, with what it holds. Any
// other path is left alone: a test that failed before making its directory must not delete
// the current directory's contents, and links to directories are never followed.
void RemoveTree(const std::string& dir) {
  // Guards that decide whether anything is deleted. An empty dir_ (SetUp stopped early) fails the
  // length check. A path outside the temporary directory fails the prefix check. A path without
  // the "lumo_ui_" marker fails the last check.
  const std::string temp = TemporaryDirectory();
  if (temp.empty() || dir.size() <= temp.size() || dir.compare(0, temp.size(), temp) != 0 ||
      dir.find("lumo_ui_") == std::string::npos)
    return;
  WIN32_FIND_DATAW fd;
  // The pattern relies on dir ending in a separator, which every caller and the recursion below
  // provide.
  HANDLE h = FindFirstFileW(W(dir + "*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = fd.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::string path = dir + GbkFromWide(name);
      // Reparse points are skipped, so neither their targets nor the entries themselves are
      // removed.
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
      // The trailing separator keeps the subdirectory in the form that the guard and the "*"
      // pattern expect.
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path + "\\");
      else DeleteFileW(W(path).c_str());
    } while (FindNextFileW(h, &fd));
    // The search handle is closed before the directory itself is removed.
    FindClose(h);
  }
  // Removes only an empty directory; the result is ignored.
  RemoveDirectoryW(W(dir).c_str());
}

// The dialogs of the document handling over a bare frame: the frame's side (status text, title)
// is recorded, and the program has no windows here.
struct BareFrameDocumentUi : Win32DocumentUi {
  using Win32DocumentUi::Win32DocumentUi;
  // The status text and the document title the document last set, recorded for the tests to read.
  std::string status;
  std::string title;
  std::string StatusText() override { return status; }
  void SetStatusText(const std::string& text) override { status = text; }
  void ShowDocumentTitle(const std::string& path) override { title = path; }
  void RecentFilesChanged(const std::vector<std::string>&) override {}
  // The program has no windows in this frame, so the window and view calls do nothing.
  void CloseProgramWindows() override {}
  void OpenProgramWindows(const EditStates&, FirstView) override {}
  EditStates EditStatesToSave() override { return {}; }
  void RefreshWorkPanel() override {}
  void RefreshViews() override {}
  void RunWizard(const std::string&) override {}
};

// Selects row `row` of the list view `id` in `dialog`.
void SelectRow(HWND dialog, int id, int row) {
  HWND list = GetDlgItem(dialog, id);
  // Item index -1 addresses every row, so any earlier selection is cleared first.
  ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
  // Setting both bits in the mask and the state selects and focuses the row, like a click does.
  ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

class DocumentDialogsTest : public ::testing::Test {
 protected:
  // The steps run in this order. Messages left by an earlier test are drained, then the frame is
  // created. The owner is handed to ui_ once the frame exists, and the backup file goes inside the
  // temporary directory so TearDown removes it too.
  void SetUp() override {
    uitest::DrainMessages();
    ASSERT_TRUE(frame_.Create(GetModuleHandleW(nullptr), SW_SHOWNORMAL));
    SetWindowPos(frame_.hwnd(), nullptr, 0, 0, 900, 650, SWP_NOZORDER);
    // ui_ is built before the frame window exists (owner nullptr), so its owner is set here.
    ui_.SetOwner(frame_.hwnd());
    dir_ = MakeTempDirectory(::testing::UnitTest::GetInstance()->current_test_info()->name());
    doc_.SetAutoBackupPath(dir_ + "~~AutoBak.tmp");
    // The file dialogs open in the current directory: the small temporary one, not the build
    // directory with its many executables.
    GetCurrentDirectoryW(MAX_PATH, previousDirectory_);
    SetCurrentDirectoryW(W(dir_).c_str());
    // Lets the new frame finish showing before any dialog is scripted over it.
    uitest::PumpMessages(200);
  }
  // The current directory is restored before RemoveTree, because Windows does not delete a
  // directory that is a process's current directory.
  void TearDown() override {
    DestroyWindow(frame_.hwnd());
    uitest::DrainMessages();
    SetCurrentDirectoryW(previousDirectory_);
    model_.Reset();
    // dir_ stays empty when SetUp stopped before making it.
    if (!dir_.empty()) RemoveTree(dir_);
  }

  // A new program through dialog 287 (the "程序" row).
  void NewProgramThroughDialog() {
    // The script answers the dialog with that caption by clicking OK; pending() of 0 shows the
    // step ran.
    DialogScript script;
    script.Then(L"新建", [](HWND d) { ClickButton(d, IDOK); });
    ASSERT_TRUE(doc_.HandleAction(kActionNew, kUserActionFlags, 0));
    ASSERT_EQ(script.pending(), 0u);
    ASSERT_TRUE(doc_.isOpen());
  }
  void Edit() {
    // The document learns of the change only through NoteChange, which marks it modified.
    model_.userInfo.remark += "改";
    doc_.NoteChange();
  }

  CMainFrame frame_;
  // The libraries are loaded from the lib directory next to the executable.
  LibraryManager libraries_{SystemModuleLoader(), ExecutableDirectory() + "lib\\"};
  ProgramModel model_;
  SystemConfig config_ = SystemConfig::Defaults();
  ErrorList errors_;
  CollectingSink messages_;
  std::string dir_;
  // Members are built in declaration order. config_ must precede ui_, and ui_ and model_ must
  // precede doc_, which keeps references to them.
  BareFrameDocumentUi ui_{nullptr, config_, ExecutableDirectory()};
  ProgramDocument doc_{model_, libraries_, config_, errors_, messages_, ui_};
  wchar_t previousDirectory_[MAX_PATH] = {};
};

TEST_F(DocumentDialogsTest, SaveQuestionAnsweredCancelNoAndYesThroughTheSaveDialog) {
  NewProgramThroughDialog();
  Edit();
  const std::string target = dir_ + "新程序.lumo";

  std::wstring question;
  {
    DialogScript script;
    script.Then(kAppTitleW, [&](HWND box) {
      question = uitest::MessageBoxText(box);
      uitest::SaveScreenshot(L"document_save_question");
      ClickButton(box, IDCANCEL);
    });
    // Cancel on the save question refuses the close, and the program stays open.
    EXPECT_FALSE(doc_.HandleAction(kActionClose, kUserActionFlags, 0));
    EXPECT_EQ(script.pending(), 0u);
  }
  EXPECT_EQ(question, L"当前程序已经被修改，请问是否保存？");
  EXPECT_TRUE(doc_.isOpen());

  {
    DialogScript script;
    script.Then(kAppTitleW, [](HWND box) { ClickButton(box, IDNO); });
    // No closes without saving: no file is written, and the document stays modified.
    EXPECT_TRUE(doc_.QueryClose());
    EXPECT_EQ(script.pending(), 0u);
  }
  EXPECT_FALSE(FileExists(target));
  EXPECT_TRUE(doc_.IsModified());

  // Yes for a program never saved: the save dialog; cancelling it refuses.
  {
    DialogScript script;
    script.Then(kAppTitleW, [](HWND box) { ClickButton(box, IDYES); })
        .Then(L"保存为:", [](HWND d) { ClickButton(d, IDCANCEL); });
    // Yes on a program that was never saved opens the save dialog. Cancelling there makes
    // QueryClose refuse as well.
    EXPECT_FALSE(doc_.QueryClose());
    EXPECT_EQ(script.pending(), 0u);
  }
  EXPECT_TRUE(doc_.IsModified());

  {
    DialogScript script;
    script.Then(kAppTitleW, [](HWND box) { ClickButton(box, IDYES); })
        .Then(L"保存为:", [&](HWND d) {
          uitest::SaveScreenshot(L"document_save_dialog");
          uitest::ChooseFileInDialog(d, W(target));
        });
    EXPECT_TRUE(doc_.QueryClose());
    EXPECT_EQ(script.pending(), 0u);
  }
  // A completed save clears the modified state and updates both the model's path and the title
  // shown.
  EXPECT_TRUE(FileExists(target));
  EXPECT_FALSE(doc_.IsModified());
  EXPECT_EQ(model_.filePath, target);
  EXPECT_EQ(ui_.title, target);
}

TEST_F(DocumentDialogsTest, OpenSaveAsAndCloseThroughTheFileDialogs) {
  NewProgramThroughDialog();
  model_.userInfo.programName = "打开测试";
  Edit();
  const std::string first = dir_ + "first.lumo";
  const std::string second = dir_ + "second.lumo";
  {
    DialogScript script;
    script.Then(L"保存为:", [&](HWND d) { uitest::ChooseFileInDialog(d, W(first)); });
    ASSERT_TRUE(doc_.HandleAction(kActionSave, kUserActionFlags, 0));
  }
  // The save cleared the modified state, so the close asks no question.
  ASSERT_TRUE(doc_.HandleAction(kActionClose, kUserActionFlags, 0));  // not modified: no question
  EXPECT_FALSE(doc_.isOpen());

  {
    DialogScript script;
    script.Then(L"请选择Lumo程序文件:", [&](HWND d) {
      uitest::SaveScreenshot(L"document_open_dialog");
      uitest::ChooseFileInDialog(d, W(first));
    });
    ASSERT_TRUE(doc_.HandleAction(kActionOpen, kUserActionFlags, 0));
    EXPECT_EQ(script.pending(), 0u);
  }
  EXPECT_EQ(model_.userInfo.programName, "打开测试");
  EXPECT_EQ(model_.filePath, first);

  Edit();
  {
    DialogScript script;
    script.Then(L"另存为:", [&](HWND d) { uitest::ChooseFileInDialog(d, W(second)); });
    ASSERT_TRUE(doc_.HandleAction(kActionSaveAs, kUserActionFlags, 0));
    EXPECT_EQ(script.pending(), 0u);
  }
  EXPECT_EQ(model_.filePath, second);
  EXPECT_FALSE(FileExists(dir_ + "first.bak"));  // save as keeps no copy
  // The most recent file comes first in the list of recent files.
  EXPECT_EQ(doc_.recentFiles().entries(), (std::vector<std::string>{second, first}));
}

TEST_F(DocumentDialogsTest, AutomaticBackupIsOfferedAtTheNextStart) {
  doc_.SetMakesAutoBackups(true);
  NewProgramThroughDialog();
  model_.userInfo.programName = "自动备份";
  Edit();
  // Flags of 0 run the backup the same way the timer would, without user-action flags.
  ASSERT_TRUE(doc_.HandleAction(kActionAutoBackup, 0, 0));
  ASSERT_TRUE(FileExists(doc_.autoBackupPath()));
  EXPECT_EQ(ui_.StatusText(), "自动保存当前编辑现场成功。");

  // The next start of the environment (a second document over a fresh model).
  ProgramModel next;
  // The second document, UI and model stand for the next start of the environment, sharing only
  // the libraries, configuration and sinks.
  BareFrameDocumentUi nextUi(frame_.hwnd(), config_, ExecutableDirectory());
  ProgramDocument restarted(next, libraries_, config_, errors_, messages_, nextUi);
  restarted.SetMakesAutoBackups(true);
  restarted.SetAutoBackupPath(doc_.autoBackupPath());
  std::wstring offer;
  {
    DialogScript script;
    script.Then(kAppTitleW, [&](HWND box) {
      offer = uitest::MessageBoxText(box);
      uitest::SaveScreenshot(L"document_recovery_offer");
      ClickButton(box, IDYES);
    });
    // kNewAtStartup makes New look for the backup file and offer to load it.
    ASSERT_TRUE(restarted.HandleAction(kActionNew, 0, kNewAtStartup));
    EXPECT_EQ(script.pending(), 0u);
  }
  EXPECT_EQ(offer, L"发现系统定时自动备份的程序数据文件，请问是否调入？\n\n请注意：如果选择不调入，此备份数据将被清除。");
  EXPECT_EQ(next.userInfo.programName, "自动备份");
  EXPECT_TRUE(restarted.IsModified());
  // The recovered program has no file path and stays modified, so it must still be saved
  // somewhere.
  EXPECT_EQ(next.filePath, "");
  // next is local, so TearDown's model_.Reset() does not cover it.
  next.Reset();
}

TEST_F(DocumentDialogsTest, NewProgramDialogChoosesModuleAndSample) {
  // A module from the "新建" page.
  {
    DialogScript script;
    script.Then(L"新建", [](HWND d) {
      SelectRow(d, IDC_NEW_LIST, 1);
      uitest::SaveScreenshot(L"new_program_dialog");
      ClickButton(d, IDOK);
    });
    ASSERT_TRUE(doc_.New(false));
  }
  // Row 1 of the list gives a program with two program sets.
  EXPECT_EQ(model_.programSets().Count(), 2);

  // A sample from the "打开例程" page of an installation with a samples directory.
  const std::string install = dir_;
  CreateDirectoryW(W(install + "samples").c_str(), nullptr);
  model_.userInfo.programName = "例程甲";
  model_.userInfo.remark = "例程的备注";
  {
    ModelSectionPayloads payloads(&libraries_);
    CollectingSink sink;
    // The sample file is written directly from the current model, without going through the
    // document.
    ASSERT_TRUE(SaveProgram(model_, install + "samples\\a.lumo", true, payloads, ProgramFileOptions{}, sink));
  }
  doc_.MarkSaved();
  BareFrameDocumentUi sampleUi(frame_.hwnd(), config_, install);
  ProgramDocument sampleDoc(model_, libraries_, config_, errors_, messages_, sampleUi);
  std::wstring remark;
  {
    DialogScript script;
    script.Then(L"新建", [&](HWND d) {
      // Tab 2 shows the samples page. The pumps let the page switch and the selection take effect
      // before the remark is read.
      uitest::ClickTab(GetDlgItem(d, IDC_NEW_TABS), 2);
      uitest::PumpMessages(100);
      SelectRow(d, IDC_SAMPLE_LIST, 0);
      uitest::PumpMessages(100);
      remark = uitest::WindowText(GetDlgItem(d, IDC_NEW_REMARK));
      uitest::SaveScreenshot(L"new_program_dialog_samples");
      ClickButton(d, IDOK);
    });
    ASSERT_TRUE(sampleDoc.New(false));
    EXPECT_EQ(script.pending(), 0u);
  }
  EXPECT_EQ(remark, L"例程的备注");
  // Picking a sample opens that file itself, so the model's path is the sample's path.
  EXPECT_EQ(model_.filePath, install + "samples\\a.lumo");
  EXPECT_EQ(model_.userInfo.programName, "例程甲");

  // OK on the feedback page and on the wizard page with nothing to choose keeps the dialog;
  // Cancel: nothing happens; the box writes the start-up switch.
  bool stayedOnFeedback = false, stayedOnWizards = false;
  {
    DialogScript script;
    script.Then(L"新建", [&](HWND d) {
      uitest::ClickTab(GetDlgItem(d, IDC_NEW_TABS), 3);
      SetDlgItemTextW(d, IDC_FEEDBACK_NAME, L"用户丙");
      uitest::SaveScreenshot(L"new_program_dialog_feedback");
      ClickButton(d, IDOK);
      uitest::PumpMessages(100);
      // The dialog is still visible when OK was refused on this page.
      stayedOnFeedback = IsWindowVisible(d) != FALSE;
      uitest::ClickTab(GetDlgItem(d, IDC_NEW_TABS), 1);
      ClickButton(d, IDOK);
      uitest::PumpMessages(100);
      stayedOnWizards = IsWindowVisible(d) != FALSE;
      // The start-up switch is written even though the dialog is cancelled, as the check of
      // showNewProgramDialog below shows.
      CheckDlgButton(d, IDC_NO_STARTUP_DIALOG, BST_CHECKED);
      ClickButton(d, IDCANCEL);
    });
    // Cancel makes New return false and leaves the opened sample in place.
    EXPECT_FALSE(sampleDoc.New(false));
    EXPECT_EQ(script.pending(), 0u);
  }
  EXPECT_TRUE(stayedOnFeedback);
  EXPECT_TRUE(stayedOnWizards);
  EXPECT_EQ(config_.showNewProgramDialog, 0);
  EXPECT_EQ(model_.filePath, install + "samples\\a.lumo");
}

TEST_F(DocumentDialogsTest, ProgramSettingsDialogChangesTheModelOnlyOnOk) {
  NewProgramThroughDialog();
  const std::string goodIcon = dir_ + "good.ico";
  const std::string badIcon = dir_ + "bad.ico";
  // goodIcon holds two images and badIcon one; the dialog refuses the latter with the message
  // checked below.
  const std::vector<uint8_t> iconBytes = test::IconFile({{32, 4}, {16, 4}});
  ASSERT_TRUE(WriteFileReplacing(goodIcon, iconBytes));
  ASSERT_TRUE(WriteFileReplacing(badIcon, test::IconFile({{32, 8}})));

  // Cancel after choosing an icon and typing a name: nothing changes.
  {
    DialogScript script;
    script.Then(L"程序配置对话框", [](HWND d) {
      SetDlgItemTextW(d, IDC_PROGRAM_NAME, L"不该保存");
      ClickButton(d, IDC_SET_ICON);
    })
        .Then(L"请输入图标文件名：", [&](HWND d) { uitest::ChooseFileInDialog(d, W(goodIcon)); })
        .Then(L"程序配置对话框", [](HWND d) { ClickButton(d, IDCANCEL); });
    // Cancel returns false. The name typed and the icon chosen never reach the model, which keeps
    // its empty name and icon and stays unmodified.
    EXPECT_FALSE(RunProgramSettingsDialog(frame_.hwnd(), model_, doc_));
    EXPECT_EQ(script.pending(), 0u);
  }
  EXPECT_EQ(model_.userInfo.programName, "");
  EXPECT_EQ(model_.icon.size(), 0);
  EXPECT_FALSE(doc_.IsModified());

  // OK: a refused icon first (its message), then a good one; texts on both tabs.
  std::wstring refusal;
  bool focusInName = false;
  int iconRedraws = 0;
  {
    DialogScript script;
    script.Then(L"程序配置对话框", [&](HWND d) {
      // Focus starts in the name field when the dialog opens.
      focusInName = GetFocus() == GetDlgItem(d, IDC_PROGRAM_NAME);
      SetDlgItemTextW(d, IDC_PROGRAM_NAME, L"我的程序");
      SetDlgItemTextW(d, IDC_PROGRAM_REMARK, L"第一行\r\n第二行");
      SetDlgItemTextW(d, IDC_DEBUG_LINE, L"/调试");
      ClickButton(d, IDC_SET_ICON);
    })
        .Then(L"请输入图标文件名：", [&](HWND d) { uitest::ChooseFileInDialog(d, W(badIcon)); })
        .Then(kAppTitleW, [&](HWND box) {
          refusal = uitest::MessageBoxText(box);
          uitest::SaveScreenshot(L"program_settings_icon_refused");
          ClickButton(box, IDOK);
        })
        .Then(L"程序配置对话框", [](HWND d) { ClickButton(d, IDC_SET_ICON); })
        .Then(L"请输入图标文件名：", [&](HWND d) { uitest::ChooseFileInDialog(d, W(goodIcon)); })
        .Then(L"程序配置对话框", [](HWND d) {
          uitest::SaveScreenshot(L"program_settings_general");
          // Tab 1 is the author page: the first page's fields are hidden and focus moves to the
          // author field.
          uitest::ClickTab(GetDlgItem(d, IDC_SETTINGS_TABS), 1);
          uitest::PumpMessages(100);
          EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_AUTHOR)));
          EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_PROGRAM_NAME)));
          EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_AUTHOR));
          SetDlgItemTextW(d, IDC_AUTHOR, L"作者乙");
          // The postal code takes digits only.
          HWND postal = GetDlgItem(d, IDC_POSTAL_CODE);
          SetFocus(postal);
          // Characters are sent one at a time as typing would send them; non-digits are dropped,
          // so "1a0b0-080" leaves "100080".
          for (wchar_t c : std::wstring(L"1a0b0-080")) SendMessageW(postal, WM_CHAR, c, 1);
          EXPECT_EQ(uitest::WindowText(postal), L"100080");
          SetDlgItemTextW(d, IDC_OTHER_INFO, L"其它");
          uitest::SaveScreenshot(L"program_settings_author");
          ClickButton(d, IDOK);
        });
    // The callback runs only for an accepted icon: two picks, of which the refused one causes no
    // redraw, give exactly one call.
    EXPECT_TRUE(RunProgramSettingsDialog(frame_.hwnd(), model_, doc_, [&] { ++iconRedraws; }));
    EXPECT_EQ(script.pending(), 0u);
  }
  EXPECT_TRUE(focusInName);
  EXPECT_EQ(refusal, L"指定图标文件中必须同时具有 32 X 32 的 16 色大图标及 16 X 16 的 16 色小图标。");
  EXPECT_EQ(model_.userInfo.programName, "我的程序");
  EXPECT_EQ(model_.userInfo.remark, "第一行\r\n第二行");
  EXPECT_EQ(model_.debugCommandLine, "/调试");
  EXPECT_EQ(model_.userInfo.author, "作者乙");
  EXPECT_EQ(model_.userInfo.postalCode, "100080");
  EXPECT_EQ(model_.userInfo.otherInfo, "其它");
  // The model keeps the icon file's bytes unchanged.
  EXPECT_EQ(std::vector<uint8_t>(model_.icon.data(), model_.icon.data() + model_.icon.size()), iconBytes);
  EXPECT_EQ(iconRedraws, 1);
  // Only OK marks the document modified.
  EXPECT_TRUE(doc_.IsModified());
}

}  // namespace
}  // namespace lumo
