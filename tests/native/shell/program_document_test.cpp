// The document lifecycle against a scripted user: questions answered Yes, No or Cancel, file
// dialogs chosen or cancelled, real program files in a temporary directory, the ".bak" copy of
// the first save, the automatic backup with its recovery offer, and recent files.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/message_sink.h"
#include "language/error_list.h"
#include "model/program_model.h"
#include "native/libraries/core_library_loader.h"
#include "platform/files.h"
#include "shell/program_document.h"
#include "shell/system_config.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// A user who answers from a script. A question or dialog the test did not expect fails the
// test and is answered Cancel.
struct ScriptedUi : DocumentUi {
  std::deque<Answer> answers;
  std::vector<std::string> questions;
  std::deque<std::optional<std::string>> openChoices;  // nullopt: cancelled
  std::deque<std::optional<std::string>> saveChoices;
  std::vector<bool> saveDialogsSaveAs;
  std::deque<std::optional<NewProgramChoice>> newChoices;
  std::vector<bool> newDialogsAtStartup;
  std::vector<std::string> wizards;
  std::string status;
  std::vector<std::string> statusLog;
  int waitDepth = 0;
  int waitCalls = 0;
  std::string title = "(none)";
  std::vector<std::string> recent;
  std::vector<FirstView> openedViews;
  EditStates restored;
  int closedWindows = 0;

  Answer Next(const std::string& text) {
    questions.push_back(text);
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question";
      return Answer::kCancel;
    }
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  Answer AskYesNo(const std::string& text, bool) override { return Next(text); }
  Answer AskYesNoCancel(const std::string& text) override { return Next(text); }
  static bool Take(std::deque<std::optional<std::string>>& q, std::string& path, const char* what) {
    if (q.empty()) {
      ADD_FAILURE() << "unexpected " << what << " dialog";
      return false;
    }
    std::optional<std::string> c = q.front();
    q.pop_front();
    if (!c) return false;
    path = *c;
    return true;
  }
  bool ChooseFileToOpen(std::string& path) override { return Take(openChoices, path, "open"); }
  bool ChooseFileToSave(bool saveAs, std::string& path) override {
    saveDialogsSaveAs.push_back(saveAs);
    return Take(saveChoices, path, "save");
  }
  bool ChooseNewProgram(bool atStartup, NewProgramChoice& choice) override {
    newDialogsAtStartup.push_back(atStartup);
    if (newChoices.empty()) {
      ADD_FAILURE() << "unexpected new-program dialog";
      return false;
    }
    auto c = newChoices.front();
    newChoices.pop_front();
    if (!c) return false;
    choice = *c;
    return true;
  }
  void RunWizard(const std::string& path) override { wizards.push_back(path); }
  std::string StatusText() override { return status; }
  void SetStatusText(const std::string& text) override {
    status = text;
    statusLog.push_back(text);
  }
  void SetWaitCursor(bool on) override {
    waitDepth += on ? 1 : -1;
    if (on) ++waitCalls;
  }
  void ShowDocumentTitle(const std::string& path) override { title = path; }
  void RecentFilesChanged(const std::vector<std::string>& paths) override { recent = paths; }
  void CloseProgramWindows() override { ++closedWindows; }
  void OpenProgramWindows(const EditStates& saved, FirstView first) override {
    restored = saved;
    openedViews.push_back(first);
  }
  EditStates EditStatesToSave() override { return {}; }
  void RefreshWorkPanel() override {}
  void RefreshViews() override {}
};

std::string ReadText(const std::string& path) {
  std::vector<uint8_t> b;
  if (!ReadWholeFile(path, b)) return "<missing>";
  return std::string(b.begin(), b.end());
}

void WriteText(const std::string& path, const std::string& text) {
  ASSERT_TRUE(WriteFileReplacing(path, std::vector<uint8_t>(text.begin(), text.end())));
}

class ProgramDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("lumo_doc_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    doc_.SetAutoBackupPath(Path("~~AutoBak.tmp"));
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // A new ordinary program, not modified, never saved.
  void NewProgram(int32_t choice = 0) {
    ui_.newChoices.push_back(NewProgramChoice{choice, {}});
    ASSERT_TRUE(doc_.New(false));
    ASSERT_TRUE(doc_.isOpen());
    ASSERT_FALSE(doc_.IsModified());
  }
  // A program saved under `name`, then opened again from it (so its backup is pending).
  void SavedAndReopened(const std::string& name) {
    NewProgram();
    ui_.saveChoices.push_back(Path(name));
    ASSERT_TRUE(doc_.SaveProgram(false));
    ASSERT_TRUE(doc_.OpenProgram(Path(name), false));
    ASSERT_TRUE(model_.backupPending);
  }
  void Edit() {
    model_.userInfo.remark += "x";
    doc_.NoteChange();
  }
  // The automatic backup an earlier run of the environment left: a modified program named
  // "备份中的程序".
  void LeaveBackupOfEarlierRun() {
    ProgramModel other;
    ScriptedUi otherUi;
    ProgramDocument earlier(other, libs_.manager, config_, errors_, messages_, otherUi);
    earlier.SetMakesAutoBackups(true);
    earlier.SetAutoBackupPath(doc_.autoBackupPath());
    otherUi.newChoices.push_back(NewProgramChoice{0, {}});
    ASSERT_TRUE(earlier.New(false));
    other.userInfo.programName = "备份中的程序";
    earlier.NoteChange();
    earlier.AutoBackup();
    ASSERT_TRUE(fs::exists(doc_.autoBackupPath()));
  }

  fs::path dir_;
  test::CoreLibraryLoader libs_;
  ProgramModel model_;
  SystemConfig config_ = SystemConfig::Defaults();
  ErrorList errors_;
  CollectingSink messages_;
  ScriptedUi ui_;
  ProgramDocument doc_{model_, libs_.manager, config_, errors_, messages_, ui_};
};

TEST_F(ProgramDocumentTest, ModifiedStateFollowsChangesSavesAndTheForcedFlag) {
  EXPECT_FALSE(doc_.IsModified());  // no program
  NewProgram();
  Edit();
  EXPECT_TRUE(doc_.IsModified());
  doc_.MarkSaved();
  EXPECT_FALSE(doc_.IsModified());
  doc_.MarkModified();
  EXPECT_TRUE(doc_.IsModified());
  doc_.MarkSaved();
  EXPECT_FALSE(doc_.IsModified());

  // An undo history behind the document: going back to the saved position is unmodified.
  struct History : UndoPosition {
    uint64_t pos = 7;
    uint64_t Position() const override { return pos; }
    void Clear() override { pos = 1000; }
  } history;
  doc_.SetUndoPosition(&history);
  EXPECT_FALSE(doc_.IsModified());
  history.pos = 8;
  EXPECT_TRUE(doc_.IsModified());
  history.pos = 7;
  EXPECT_FALSE(doc_.IsModified());
  doc_.SetUndoPosition(nullptr);
}

// The save question of a modified program, answered each way, for a program with a path and
// for one never saved.
TEST_F(ProgramDocumentTest, SaveQuestionAnswers) {
  struct Case {
    const char* what;
    bool hasPath;
    Answer answer;
    std::optional<std::string> dialog;  // used when the program has no path
    bool agreed;
    bool fileWritten;
  };
  const Case cases[] = {
      {"yes with a path", true, Answer::kYes, {}, true, true},
      {"no", true, Answer::kNo, {}, true, false},
      {"cancel", true, Answer::kCancel, {}, false, false},
      {"yes, never saved, dialog chosen", false, Answer::kYes, "named.lumo", true, true},
      {"yes, never saved, dialog cancelled", false, Answer::kYes, std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    NewProgram();
    std::string target = Path("named.lumo");
    if (c.hasPath) {
      ui_.saveChoices.push_back(target);
      ASSERT_TRUE(doc_.SaveProgram(false));
      fs::remove(target);
    }
    Edit();
    ui_.questions.clear();
    ui_.answers.push_back(c.answer);
    if (!c.hasPath) ui_.saveChoices.push_back(c.dialog ? std::optional(Path(*c.dialog)) : std::nullopt);
    EXPECT_EQ(doc_.QueryClose(), c.agreed);
    ASSERT_EQ(ui_.questions.size(), 1u);
    EXPECT_EQ(ui_.questions[0], "当前程序已经被修改，请问是否保存？");
    EXPECT_EQ(fs::exists(target), c.fileWritten);
    EXPECT_EQ(doc_.IsModified(), !c.fileWritten);  // No agrees without saving
    EXPECT_TRUE(ui_.saveChoices.empty());
    doc_.MarkSaved();
    doc_.CloseProgram();
  }
}

TEST_F(ProgramDocumentTest, CloseCommandWithCancelKeepsTheProgram) {
  NewProgram();
  Edit();
  ui_.answers.push_back(Answer::kCancel);
  EXPECT_FALSE(doc_.HandleAction(kActionClose, kUserActionFlags, 0));
  EXPECT_TRUE(doc_.isOpen());
  ui_.answers.push_back(Answer::kNo);
  EXPECT_TRUE(doc_.HandleAction(kActionClose, kUserActionFlags, 0));
  EXPECT_FALSE(doc_.isOpen());
  EXPECT_FALSE(doc_.IsModified());
  EXPECT_FALSE(doc_.IsActionEnabled(kActionSave));
  EXPECT_TRUE(doc_.IsActionEnabled(kActionOpen));
}

TEST_F(ProgramDocumentTest, DebugRunIsStoppedOnlyWhenTheUserAgrees) {
  int state = 0, stops = 0;
  doc_.SetDebugHooks([&] { return state; }, [&] { ++stops; state = 0; });
  NewProgram();
  state = 1;
  ui_.answers.push_back(Answer::kNo);
  EXPECT_FALSE(doc_.QueryClose());
  EXPECT_EQ(stops, 0);
  EXPECT_FALSE(doc_.CanEdit());
  ui_.answers.push_back(Answer::kYes);
  EXPECT_TRUE(doc_.QueryClose());
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(ui_.questions.back(), "当前正在调试Lumo程序，请问要中止调试吗？");
  EXPECT_TRUE(doc_.CanEdit());
}

TEST_F(ProgramDocumentTest, SaveOpenRoundTripWithStatusTitleAndRecentFiles) {
  NewProgram();
  model_.userInfo.programName = "测试程序";
  Edit();
  ui_.saveChoices.push_back(Path("a.lumo"));
  ASSERT_TRUE(doc_.SaveProgram(false));
  EXPECT_EQ(ui_.saveDialogsSaveAs, std::vector<bool>{false});
  EXPECT_FALSE(doc_.IsModified());
  EXPECT_EQ(model_.filePath, Path("a.lumo"));
  EXPECT_EQ(ui_.title, Path("a.lumo"));
  EXPECT_EQ(ui_.recent, std::vector<std::string>{Path("a.lumo")});
  EXPECT_EQ(ui_.waitDepth, 0);
  EXPECT_NE(std::find(ui_.statusLog.begin(), ui_.statusLog.end(), "正在保存文件，请稍候..."),
            ui_.statusLog.end());

  doc_.CloseProgram();
  ui_.status = "就绪";
  ui_.openChoices.push_back(Path("a.lumo"));
  ASSERT_TRUE(doc_.HandleAction(kActionOpen, kUserActionFlags, 0));
  EXPECT_EQ(model_.userInfo.programName, "测试程序");
  EXPECT_FALSE(doc_.IsModified());
  EXPECT_EQ(ui_.status, "就绪");  // the reading text is put back
  EXPECT_EQ(ui_.statusLog.end()[-2], "正在读入文件，请稍候...");
  EXPECT_EQ(ui_.waitDepth, 0);
  EXPECT_EQ(ui_.openedViews.back(), FirstView::kDesigner);
}

TEST_F(ProgramDocumentTest, FirstSaveAfterOpeningKeepsTheOldFileAsBak) {
  SavedAndReopened("p.lumo");
  const std::string original = ReadText(Path("p.lumo"));
  Edit();
  ASSERT_TRUE(doc_.SaveProgram(false));
  EXPECT_EQ(ReadText(Path("p.bak")), original);
  EXPECT_FALSE(model_.backupPending);
  const std::string first = ReadText(Path("p.lumo"));
  EXPECT_NE(first, original);

  // The second save keeps the copy of the file as it was before the first save.
  Edit();
  ASSERT_TRUE(doc_.SaveProgram(false));
  EXPECT_EQ(ReadText(Path("p.bak")), original);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ProgramDocumentTest, BakCopyRules) {
  struct Case {
    const char* what;
    const char* file;
    bool saveAs;
    int keepBak;
    const char* bak;  // expected copy, or null for none
  };
  const Case cases[] = {
      {"extension replaced", "q.lumo", false, 1, "q.bak"},
      {"no extension", "noext", false, 1, "noext.bak"},
      {"save as never copies", "r.lumo", true, 1, nullptr},
      {"setting off", "s.lumo", false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    config_.keepBak = c.keepBak;
    SavedAndReopened(c.file);
    Edit();
    if (c.saveAs) ui_.saveChoices.push_back(Path(std::string("other_") + c.file));
    ASSERT_TRUE(doc_.SaveProgram(c.saveAs));
    std::vector<std::string> baks;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().extension() == ".bak") baks.push_back(e.path().filename().string());
    if (c.bak) {
      EXPECT_EQ(baks, std::vector<std::string>{c.bak});
    } else {
      EXPECT_TRUE(baks.empty());
    }
    for (const auto& b : baks) fs::remove(dir_ / b);
    doc_.CloseProgram();
  }
}

TEST_F(ProgramDocumentTest, BackupPathNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\a\\b.lumo", "C:\\a\\b.bak"},
      {"C:\\a.d\\prog", "C:\\a.d\\prog.bak"},
      {"C:\\x\\y.z.lumo", "C:\\x\\y.z.bak"},
      {"程序.lumo", "程序.bak"},
      {"/tmp/dir.v2/name", "/tmp/dir.v2/name.bak"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(BackupPathFor(in), out) << in;
}

TEST_F(ProgramDocumentTest, FailedSaveKeepsTheFileAndTheModifiedState) {
  SavedAndReopened("keep.lumo");
  const std::string original = ReadText(Path("keep.lumo"));
  Edit();
  // Save as onto a directory: the write cannot replace it.
  fs::create_directories(dir_ / "busy.lumo");
  ui_.saveChoices.push_back(Path("busy.lumo"));
  EXPECT_FALSE(doc_.SaveProgram(true));
  EXPECT_TRUE(doc_.IsModified());
  EXPECT_EQ(model_.filePath, Path("keep.lumo"));
  ASSERT_EQ(errors_.entries().size(), 1u);
  EXPECT_EQ(errors_.Format(), "错误(10000): 保存程序失败!\r\n");
  EXPECT_EQ(ReadText(Path("keep.lumo")), original);
  // No temporary file is left behind.
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
}

TEST_F(ProgramDocumentTest, BakCopyThatCannotBeMadeWarnsAndTheSaveGoesOn) {
  SavedAndReopened("w.lumo");
  fs::create_directories(dir_ / "w.bak");  // blocks the copy
  Edit();
  ASSERT_TRUE(doc_.SaveProgram(false));
  EXPECT_FALSE(doc_.IsModified());
  EXPECT_EQ(errors_.Format(), "警告(10000): 保存备份文件失败!\r\n");
}

TEST_F(ProgramDocumentTest, OpenFailuresAndEmptyFile) {
  WriteText(Path("junk.lumo"), "not a program");
  NewProgram();
  EXPECT_FALSE(doc_.OpenProgram(Path("junk.lumo"), false));
  EXPECT_FALSE(doc_.isOpen());
  EXPECT_EQ(ui_.title, "");
  ASSERT_FALSE(messages_.messages.empty());
  EXPECT_EQ(messages_.messages.back().text, "打开程序“" + Path("junk.lumo") + "”失败!");
  EXPECT_TRUE(ui_.recent.empty());

  EXPECT_FALSE(doc_.OpenProgram(Path("missing.lumo"), false));
  EXPECT_FALSE(doc_.isOpen());

  WriteText(Path("empty.lumo"), "");
  ASSERT_TRUE(doc_.OpenProgram(Path("empty.lumo"), false));
  EXPECT_TRUE(doc_.isOpen());
  EXPECT_EQ(model_.filePath, Path("empty.lumo"));
  EXPECT_EQ(model_.windows().Count(), 1);  // template 0 under start mode 1: the start window
}

TEST_F(ProgramDocumentTest, RecentFilesKeepEightMostRecentFirstAndDropFailedOpens) {
  RecentFileList list;
  for (int i = 0; i < 10; ++i) list.Add("C:\\p" + std::to_string(i) + ".lumo");
  ASSERT_EQ(list.entries().size(), 8u);
  EXPECT_EQ(list.entries().front(), "C:\\p9.lumo");
  EXPECT_EQ(list.entries().back(), "C:\\p2.lumo");
  list.Add("c:\\P5.LUMO");
  EXPECT_EQ(list.entries().size(), 8u);
  EXPECT_EQ(list.entries().front(), "c:\\P5.LUMO");
  // Double-byte characters whose trail bytes look like letters do not fold.
  EXPECT_FALSE(SameFilePath("\xB0\x61", "\xB0\x41"));
  EXPECT_TRUE(SameFilePath("A\xB0\x61", "a\xB0\x61"));

  SavedAndReopened("r1.lumo");
  doc_.SetRecentFiles({Path("gone.lumo"), Path("r1.lumo")});
  ASSERT_FALSE(doc_.OpenRecent(0));
  EXPECT_EQ(ui_.recent, std::vector<std::string>{Path("r1.lumo")});
  ASSERT_TRUE(doc_.OpenRecent(0));
  EXPECT_EQ(model_.filePath, Path("r1.lumo"));
}

TEST_F(ProgramDocumentTest, AutomaticBackupWritesOnlyModifiedProgramsAndKeepsThePath) {
  doc_.SetMakesAutoBackups(true);
  SavedAndReopened("auto.lumo");
  ui_.status = "";
  doc_.AutoBackup();
  EXPECT_FALSE(fs::exists(doc_.autoBackupPath()));  // not modified: nothing written

  Edit();
  doc_.AutoBackup();
  EXPECT_TRUE(fs::exists(doc_.autoBackupPath()));
  EXPECT_EQ(model_.filePath, Path("auto.lumo"));
  EXPECT_TRUE(doc_.IsModified());
  EXPECT_FALSE(doc_.autoBackupCleanedUp());
  EXPECT_EQ(ui_.statusLog.end()[-2], "正在自动保存当前编辑现场，请稍候...");
  EXPECT_EQ(ui_.status, "自动保存当前编辑现场成功。");
  ui_.status = "提示";
  doc_.AutoBackup();
  EXPECT_EQ(ui_.status, "提示");

  // A successful save removes it.
  ASSERT_TRUE(doc_.SaveProgram(false));
  EXPECT_FALSE(fs::exists(doc_.autoBackupPath()));
  EXPECT_TRUE(doc_.autoBackupCleanedUp());

  // A failing backup warns and leaves no file.
  Edit();
  doc_.SetAutoBackupPath(Path("nodir/~~AutoBak.tmp"));
  doc_.AutoBackup();
  EXPECT_EQ(ui_.status, "警告：自动保存当前编辑现场失败!");
  EXPECT_TRUE(doc_.autoBackupCleanedUp());
}

TEST_F(ProgramDocumentTest, RecoveryOfferAtStartup) {
  LeaveBackupOfEarlierRun();
  doc_.SetMakesAutoBackups(true);

  // Yes: the backup is loaded without a path, modified and with nothing to keep as .bak.
  ui_.answers.push_back(Answer::kYes);
  ASSERT_TRUE(doc_.HandleAction(kActionNew, 0, kNewAtStartup));
  ASSERT_EQ(ui_.questions.size(), 1u);
  EXPECT_EQ(ui_.questions[0],
            "发现系统定时自动备份的程序数据文件，请问是否调入？\n\n请注意：如果选择不调入，此备份数据将被清除。");
  EXPECT_EQ(model_.userInfo.programName, "备份中的程序");
  EXPECT_EQ(model_.filePath, "");
  EXPECT_TRUE(doc_.IsModified());
  EXPECT_FALSE(model_.backupPending);
  EXPECT_TRUE(ui_.recent.empty());
  EXPECT_TRUE(ui_.newDialogsAtStartup.empty());
  EXPECT_TRUE(fs::exists(doc_.autoBackupPath()));
}

TEST_F(ProgramDocumentTest, DeclinedRecoveryKeepsTheBackupUntilTheFirstClose) {
  WriteText(doc_.autoBackupPath(), "left over");
  doc_.SetMakesAutoBackups(true);
  ui_.answers.push_back(Answer::kNo);
  ui_.newChoices.push_back(NewProgramChoice{0, {}});
  ASSERT_TRUE(doc_.HandleAction(kActionNew, 0, kNewAtStartup));
  EXPECT_EQ(ui_.newDialogsAtStartup, std::vector<bool>{true});
  // QueryClose of the new command removed it.
  EXPECT_FALSE(fs::exists(doc_.autoBackupPath()));

  // A second instance neither offers nor deletes.
  WriteText(doc_.autoBackupPath(), "another instance's");
  ScriptedUi secondUi;
  ProgramModel secondModel;
  ProgramDocument second(secondModel, libs_.manager, config_, errors_, messages_, secondUi);
  second.SetAutoBackupPath(doc_.autoBackupPath());
  secondUi.newChoices.push_back(NewProgramChoice{0, {}});
  ASSERT_TRUE(second.New(true));
  EXPECT_TRUE(secondUi.questions.empty());
  second.CloseProgram();
  second.OnExit(false);
  EXPECT_TRUE(fs::exists(doc_.autoBackupPath()));
}

TEST_F(ProgramDocumentTest, NewProgramDialogChoices) {
  WriteText(Path("sample.lumo"), "");
  struct Case {
    const char* what;
    bool atStartup;
    int showDialog;
    std::optional<NewProgramChoice> choice;  // null: the dialog is cancelled or not shown
    bool result;
    size_t programSets;
    size_t windows;
  };
  const Case cases[] = {
      {"program", false, 1, NewProgramChoice{0, {}}, true, 0, 1},
      {"module", false, 1, NewProgramChoice{1, {}}, true, 2, 0},
      {"cancelled", false, 1, std::nullopt, false, 0, 0},
      {"negative without path", false, 1, NewProgramChoice{kChoiceSample, {}}, false, 0, 0},
      {"sample", false, 1, NewProgramChoice{kChoiceSample, Path("sample.lumo")}, true, 0, 1},
      {"startup, dialog off", true, 0, std::nullopt, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc_.CloseProgram();
    ui_.newDialogsAtStartup.clear();
    config_.showNewProgramDialog = c.showDialog;
    if (c.showDialog) ui_.newChoices.push_back(c.choice);
    EXPECT_EQ(doc_.New(c.atStartup), c.result);
    EXPECT_EQ(ui_.newDialogsAtStartup.size(), size_t(c.showDialog));
    EXPECT_EQ(size_t(model_.programSets().Count()), c.programSets);
    EXPECT_EQ(size_t(model_.windows().Count()), c.windows);
    if (c.result) {
      EXPECT_FALSE(doc_.IsModified());
      EXPECT_EQ(ui_.openedViews.back(), c.programSets ? FirstView::kEditor : FirstView::kDesigner);
    }
  }
  // The wizard choice runs the wizard.
  ui_.newChoices.push_back(NewProgramChoice{kChoiceWizard, "C:\\wizard\\w.exe"});
  EXPECT_TRUE(doc_.New(false));
  EXPECT_EQ(ui_.wizards, std::vector<std::string>{"C:\\wizard\\w.exe"});
}

TEST_F(ProgramDocumentTest, ReadOnlyDisablesEditing) {
  EXPECT_FALSE(doc_.IsActionEnabled(kActionReadOnly));
  NewProgram();
  EXPECT_TRUE(doc_.CanEdit());
  ASSERT_TRUE(doc_.HandleAction(kActionReadOnly, kUserActionFlags, 0));
  EXPECT_TRUE(doc_.readOnly());
  EXPECT_TRUE(doc_.IsActionChecked(kActionReadOnly));
  EXPECT_FALSE(doc_.CanEdit());
  EXPECT_TRUE(doc_.IsActionEnabled(kActionSave));
  doc_.CloseProgram();
  EXPECT_FALSE(doc_.readOnly());
  EXPECT_FALSE(doc_.IsActionChecked(kActionReadOnly));
}

// A backup the user wants back but that cannot be loaded is not thrown away: the user is told
// where it is, and neither the new program's QueryClose, a close nor the exit deletes it. Only
// this instance's own next backup replaces it (and is then cleaned up as usual).
TEST_F(ProgramDocumentTest, BackupThatFailsToLoadIsKeptAndTheUserToldWhere) {
  WriteText(doc_.autoBackupPath(), "damaged backup");
  doc_.SetMakesAutoBackups(true);
  ui_.answers.push_back(Answer::kYes);
  ui_.newChoices.push_back(NewProgramChoice{0, {}});
  ASSERT_TRUE(doc_.HandleAction(kActionNew, 0, kNewAtStartup));
  EXPECT_EQ(ui_.questions.size(), 1u);
  EXPECT_EQ(ui_.newDialogsAtStartup, std::vector<bool>{true});
  ASSERT_TRUE(doc_.isOpen());
  ASSERT_FALSE(messages_.messages.empty());
  EXPECT_EQ(messages_.messages.back().text, document_text::BackupKeptMessage(doc_.autoBackupPath()));
  EXPECT_EQ(ReadText(doc_.autoBackupPath()), "damaged backup");

  doc_.CloseProgram();
  EXPECT_TRUE(doc_.QueryClose());
  doc_.OnExit(false);
  EXPECT_EQ(ReadText(doc_.autoBackupPath()), "damaged backup");

  NewProgram();
  Edit();
  doc_.AutoBackup();
  EXPECT_NE(ReadText(doc_.autoBackupPath()), "damaged backup");
  doc_.OnExit(false);
  EXPECT_FALSE(fs::exists(doc_.autoBackupPath()));
}

// Started on a file named on the command line, the first instance still offers the backup of an
// earlier run before anything can delete it: Yes loads the backup instead of the file, No opens
// the file (and the backup goes, as the question says). A second instance opens the file and
// leaves the backup alone; the offer is made once per run.
TEST_F(ProgramDocumentTest, StartingOnAFileOffersTheBackupFirst) {
  SavedAndReopened("named.lumo");
  model_.userInfo.programName = "命令行的程序";
  ASSERT_TRUE(doc_.SaveProgram(false));
  doc_.CloseProgram();
  struct Case {
    const char* what;
    bool firstInstance;
    std::optional<Answer> answer;  // null: no question
    const char* programName;
    bool backupKept;
  } cases[] = {
      {"yes", true, Answer::kYes, "备份中的程序", true},
      {"no", true, Answer::kNo, "命令行的程序", false},
      {"second instance", false, std::nullopt, "命令行的程序", true},
  };
  for (const Case& c : cases) {
    LeaveBackupOfEarlierRun();
    ProgramModel model;
    ScriptedUi ui;
    ProgramDocument doc(model, libs_.manager, config_, errors_, messages_, ui);
    doc.SetMakesAutoBackups(c.firstInstance);
    doc.SetAutoBackupPath(doc_.autoBackupPath());
    if (c.answer) ui.answers.push_back(*c.answer);
    ASSERT_TRUE(doc.OpenAtStartup(Path("named.lumo"))) << c.what;
    EXPECT_EQ(ui.questions.size(), c.answer ? 1u : 0u) << c.what;
    EXPECT_EQ(model.userInfo.programName, c.programName) << c.what;
    EXPECT_EQ(fs::exists(doc_.autoBackupPath()), c.backupKept) << c.what;
    EXPECT_EQ(doc.OfferRecovery(), Recovery::kNone) << c.what;  // once per run
    fs::remove(doc_.autoBackupPath());
  }
}

// At exit the first instance deletes a backup it has not cleaned up yet, unless the environment
// ends abnormally: then the next start offers it.
TEST_F(ProgramDocumentTest, ExitDeletesTheBackupOnlyAfterANormalEndOfTheFirstInstance) {
  for (bool abnormal : {false, true}) {
    for (bool first : {false, true}) {
      WriteText(doc_.autoBackupPath(), "backup");
      ProgramModel model;
      ScriptedUi ui;
      ProgramDocument doc(model, libs_.manager, config_, errors_, messages_, ui);
      doc.SetMakesAutoBackups(first);
      doc.SetAutoBackupPath(doc_.autoBackupPath());
      doc.OnExit(abnormal);
      EXPECT_EQ(fs::exists(doc_.autoBackupPath()), abnormal || !first) << abnormal << first;
    }
  }
}

}  // namespace
}  // namespace lumo
