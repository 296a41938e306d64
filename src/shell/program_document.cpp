/*
 * Manages the one open program: creating, opening, closing, saving and automatic backup, with the
 * questions, status texts and window changes routed through DocumentUi. The program counts as
 * modified when the undo position differs from the one remembered at the last save, or when a
 * forced flag is set after a recovery. Paths that replace the program ask QueryClose first and
 * close through CloseProgram. Each successful load or creation clears the undo history and calls
 * MarkSaved. The automatic backup has one fixed path, and two flags decide when this instance
 * deletes it.
 */
#include "shell/program_document.h"

#include <utility>
#include <vector>

#include "base/message_sink.h"
#include "language/error_list.h"
#include "model/program_model.h"
#include "platform/files.h"
#include "programfile/model_payloads.h"
#include "programfile/new_program.h"
#include "programfile/program_file.h"
#include "programfile/removed_names_rebuild.h"
#include "shell/program_file_options.h"
#include "shell/startup_rules.h"
#include "shell/system_config.h"

namespace lumo {

std::string document_text::BackupKeptMessage(const std::string& path) {
  return "自动备份的程序数据文件未能调入，该文件已被保留：“" + path + "”";
}

namespace {

// Shows a text in the status bar with the wait cursor while an operation runs, and puts the
// earlier text and the normal cursor back when it ends, however it ends.
class BusyStatus {
 public:
  // The earlier status text is captured before it is replaced.
  BusyStatus(DocumentUi& ui, const char* text) : ui_(ui), previous_(ui.StatusText()) {
    ui_.SetStatusText(text);
    ui_.SetWaitCursor(true);
  }
  // Runs on every way out of the enclosing scope, early returns included.
  ~BusyStatus() {
    ui_.SetWaitCursor(false);
    ui_.SetStatusText(previous_);
  }
  // Copying is deleted, so the text and the cursor are put back only once.
  BusyStatus(const BusyStatus&) = delete;
  BusyStatus& operator=(const BusyStatus&) = delete;

 private:
  DocumentUi& ui_;
  std::string previous_;
};

}  // namespace

// The backup path is computed once here. OfferRecovery, AutoBackup and DeleteAutoBackup all use
// this same path.
ProgramDocument::ProgramDocument(ProgramModel& model, LibraryManager& libraries,
                                 SystemConfig& config, ErrorList& errors, MessageSink& messages,
                                 DocumentUi& ui)
    : model_(model),
      libraries_(libraries),
      config_(config),
      errors_(errors),
      messages_(messages),
      ui_(ui),
      autoBackupPath_(AutoBackupPathIn(TemporaryDirectory())) {}

void ProgramDocument::SetUndoPosition(UndoPosition* position) {
  // A null position falls back to the document's own counter_. The saved position is taken again
  // from the new source, so switching sources alone does not make the program modified.
  undo_ = position ? position : &counter_;
  savedPosition_ = undo_->Position();
}

void ProgramDocument::SetDebugHooks(std::function<int()> state, std::function<void()> stop) {
  debugState_ = std::move(state);
  stopDebugging_ = std::move(stop);
}

// ---- actions

bool ProgramDocument::HandleAction(uint32_t action, uint32_t /*flags*/, uintptr_t argument) {
  switch (action) {
    // Only the argument kNewAtStartup lets New offer recovery and possibly skip the new-program
    // dialog.
    case kActionNew: return New(argument == kNewAtStartup);
    case kActionOpen: return Open();
    case kActionClose:
      // A declined question or a failed save leaves the program open, and the action reports
      // false.
      if (!QueryClose()) return false;
      CloseProgram();
      ui_.ShowDocumentTitle({});
      return true;
    case kActionSave: return SaveProgram(false);
    case kActionSaveAs: return SaveProgram(true);
    case kActionPrint: return true;  // accepted; nothing is printed
    // The action counts as handled even when AutoBackup finds nothing changed and writes nothing.
    case kActionAutoBackup: AutoBackup(); return true;
    case kActionReadOnly:
      if (!isOpen()) return false;
      ToggleReadOnly();
      return true;
    default: return false;
  }
}

bool ProgramDocument::IsActionEnabled(uint32_t action) const {
  switch (action) {
    case kActionNew:
    case kActionOpen:
    case kActionPrint: return true;
    case kActionClose:
    case kActionSave:
    case kActionSaveAs:
    case kActionAutoBackup:
    case kActionReadOnly: return isOpen();
    default: return false;
  }
}

bool ProgramDocument::IsActionChecked(uint32_t action) const {
  return action == kActionReadOnly && readOnly();
}

// ---- state

bool ProgramDocument::isOpen() const { return (model_.state & ProgramModel::kStateComplete) != 0; }

bool ProgramDocument::IsModified() const {
  if (!isOpen()) return false;
  // Example: the program is saved at position 5, and one edit moves it to 6, so it is modified.
  // Undoing back to 5 makes it unmodified again, unless a recovery set forcedModified_.
  return forcedModified_ || undo_->Position() != savedPosition_;
}

void ProgramDocument::MarkSaved() {
  forcedModified_ = false;
  savedPosition_ = undo_->Position();
}

bool ProgramDocument::readOnly() const { return isOpen() && model_.readOnly; }

void ProgramDocument::ToggleReadOnly() {
  if (!isOpen()) return;
  model_.readOnly = !model_.readOnly;
  ui_.RefreshWorkPanel();
}

// Any non-zero DebugState blocks editing, as do read-only mode and having no program open.
bool ProgramDocument::CanEdit() const { return isOpen() && !model_.readOnly && DebugState() == 0; }

void ProgramDocument::SetRecentFiles(const std::vector<std::string>& paths) {
  recent_.Assign(paths);
  ui_.RecentFilesChanged(recent_.entries());
}

void ProgramDocument::AddRecent(const std::string& path) {
  recent_.Add(path);
  ui_.RecentFilesChanged(recent_.entries());
}

// ---- closing

void ProgramDocument::DeleteAutoBackup() {
  RemoveFile(autoBackupPath_);
  // The flag is set whether or not the removal worked, so CleanUpAutoBackup does not try the file
  // again.
  autoBackupCleanedUp_ = true;
}

void ProgramDocument::CleanUpAutoBackup() {
  // Only an instance that makes backups deletes the file. It does so once, until a successful
  // AutoBackup clears the flag again.
  if (makesAutoBackups_ && !autoBackupCleanedUp_) DeleteAutoBackup();
}

void ProgramDocument::OnExit(bool endedAbnormally) {
  if (ShouldDeleteAutoBackup(makesAutoBackups_, endedAbnormally)) CleanUpAutoBackup();
}

bool ProgramDocument::QueryClose() {
  if (DebugState() != 0) {
    // Going on requires stopping the debug session; any answer other than yes keeps the program
    // open.
    if (ui_.AskYesNo(document_text::kStopDebugging, true) != Answer::kYes) return false;
    if (stopDebugging_) stopDebugging_();
  }
  if (IsModified()) {
    switch (ui_.AskYesNoCancel(document_text::kSaveModified)) {
      case Answer::kCancel: return false;
      case Answer::kYes:
        // A program never saved asks for a name; a cancelled dialog or a failed save keeps it.
        if (!SaveProgram(false)) return false;
        break;
      case Answer::kNo: break;
    }
  }
  // The backup goes both after a save and when the user chose to discard the changes.
  CleanUpAutoBackup();
  return true;
}

void ProgramDocument::CloseProgram() {
  if (!isOpen()) return;
  ui_.CloseProgramWindows();
  model_.Reset();  // also sets the backup-pending flag
  undo_->Clear();
  forcedModified_ = false;
  ui_.RefreshWorkPanel();
  CleanUpAutoBackup();
}

// ---- new and open

FirstView ProgramDocument::FirstViewForNewProgram(bool module) const {
  // || binds tighter than ?:, so a module or the startup mode kStartThroughSubprogram opens in the
  // editor. Every other case opens in the designer.
  return module || config_.startupMode == kStartThroughSubprogram ? FirstView::kEditor
                                                                  : FirstView::kDesigner;
}

Recovery ProgramDocument::OfferRecovery() {
  // Recovery is offered at most once per instance, and only when this instance makes backups and
  // the file exists.
  if (recoveryOffered_ || !makesAutoBackups_ || !FileExists(autoBackupPath_)) return Recovery::kNone;
  recoveryOffered_ = true;
  if (ui_.AskYesNo(document_text::kRecoverBackup, false) != Answer::kYes) return Recovery::kDeclined;
  // With fromBackup the program gets no path and no recent entry, so saving the recovered program
  // asks for a name.
  if (!OpenProgram(autoBackupPath_, true)) {
    // The user wanted it back: it may still be rescued by other means, so it is neither
    // deleted now nor by this instance's first save or close. This instance's own first
    // automatic backup replaces it.
    autoBackupCleanedUp_ = true;
    messages_.Error(document_text::BackupKeptMessage(autoBackupPath_));
    return Recovery::kFailed;
  }
  // forcedModified_ makes the recovered program count as modified even though its undo position
  // equals the saved one, so closing it asks to save.
  model_.backupPending = false;
  forcedModified_ = true;
  return Recovery::kLoaded;
}

bool ProgramDocument::New(bool atStartup) {
  if (atStartup && OfferRecovery() == Recovery::kLoaded) return true;

  NewProgramChoice choice;
  // The dialog is skipped only at startup with showNewProgramDialog 0; `choice` then keeps its
  // default values.
  if (!(atStartup && config_.showNewProgramDialog == 0)) {
    if (!ui_.ChooseNewProgram(atStartup, choice)) return false;
  }
  if (choice.choice < 0 && choice.path.empty()) return false;
  // The current program is questioned only after the new one has been chosen, so cancelling the
  // dialog keeps it.
  if (!QueryClose()) return false;

  if (choice.choice < 0) {
    // A sample opens as an ordinary program, so it keeps its path and gets a recent entry. A
    // wizard gets the path without anything being loaded here. Other negative choices fail.
    if (choice.choice == kChoiceSample) return OpenProgram(choice.path, false);
    if (choice.choice == kChoiceWizard) {
      ui_.RunWizard(choice.path);
      return true;
    }
    return false;
  }

  CloseProgram();
  // Choice 1 makes a module; every other non-negative choice makes a normal program.
  const bool module = choice.choice == 1;
  std::string error;
  if (!lumo::NewProgram(model_, libraries_, module, config_.startupMode,
                        NewWindowSize(config_.newWindowWidth, config_.newWindowHeight), error)) {
    messages_.Error(error);
    ui_.ShowDocumentTitle({});
    ui_.RefreshWorkPanel();
    return false;
  }
  // A new program has no file yet, so there is no old contents to copy on its first save. The undo
  // history is cleared before MarkSaved, so the saved position is the cleared one.
  model_.backupPending = false;
  undo_->Clear();
  MarkSaved();
  ui_.OpenProgramWindows({}, FirstViewForNewProgram(module));
  ui_.RefreshWorkPanel();
  ui_.ShowDocumentTitle({});
  return true;
}

bool ProgramDocument::Open() {
  std::string path;
  // The file is chosen before QueryClose, so cancelling the file dialog keeps the open program.
  if (!ui_.ChooseFileToOpen(path)) return false;
  if (!QueryClose()) return false;
  return OpenProgram(path, false);
}

bool ProgramDocument::OpenByName(const std::string& path) {
  if (!QueryClose()) return false;
  return OpenProgram(path, false);
}

bool ProgramDocument::OpenAtStartup(const std::string& path) {
  // A loaded backup takes priority at startup, and `path` is then not opened.
  if (OfferRecovery() == Recovery::kLoaded) return true;
  return OpenByName(path);
}

bool ProgramDocument::OpenRecent(size_t index) {
  if (index >= recent_.entries().size()) return false;
  // The path is copied because QueryClose may save, and saving calls AddRecent, which changes
  // recent_ and can leave `index` naming another file.
  const std::string path = recent_.entries()[index];
  if (!QueryClose()) return false;
  if (OpenProgram(path, false)) return true;
  // The entry may have moved while the file was being read; remove it by its path.
  const auto& entries = recent_.entries();
  // Only the first entry naming the same file is removed.
  for (size_t i = 0; i < entries.size(); ++i) {
    if (SameFilePath(entries[i], path)) {
      recent_.Remove(i);
      ui_.RecentFilesChanged(recent_.entries());
      break;
    }
  }
  return false;
}

bool ProgramDocument::OpenProgram(const std::string& path, bool fromBackup) {
  BusyStatus busy(ui_, document_text::kReading);
  // The old program is closed before reading, so on every failure below no program is open.
  CloseProgram();

  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) {
    model_.Reset();
    undo_->Clear();
    messages_.Error("打开程序“" + path + "”失败!");
    ui_.ShowDocumentTitle({});
    return false;
  }

  // A zero-byte file counts as a new program rather than a broken one.
  if (bytes.empty()) {
    // An empty file starts as a new program from template 0, to be saved into that file.
    std::string error;
    if (!lumo::NewProgram(model_, libraries_, false, config_.startupMode,
                          NewWindowSize(config_.newWindowWidth, config_.newWindowHeight), error)) {
      messages_.Error(error);
      ui_.ShowDocumentTitle({});
      return false;
    }
    undo_->Clear();
    MarkSaved();
    // From a backup the path stays empty, so a later save asks where to write.
    if (!fromBackup) model_.filePath = path;
    ui_.OpenProgramWindows({}, FirstViewForNewProgram(false));
    ui_.RefreshWorkPanel();
    if (!fromBackup) AddRecent(path);
    ui_.ShowDocumentTitle(model_.filePath);
    return true;
  }

  // LoadProgram fills these in, and OpenProgramWindows uses them to restore the views.
  EditStates editStates;
  ReadRequest request;
  request.filePath = path;
  request.editStates = &editStates;
  ModelSectionPayloads payloads(&libraries_);
  // LoadProgram reports its own errors through messages_, so this failure path adds no message of
  // its own.
  if (!LoadProgram(model_, bytes.data(), bytes.size(), request, payloads,
                   ProgramFileOptionsFrom(config_), messages_)) {
    model_.Reset();
    undo_->Clear();
    ui_.ShowDocumentTitle({});
    return false;
  }

  RebuildRemovedNamesAfterLoad(model_);
  undo_->Clear();
  MarkSaved();
  // A normal load keeps backupPending as Reset left it, so the first save afterwards can keep a
  // copy of the file as it was opened.
  model_.filePath = fromBackup ? std::string() : path;
  // A loaded program always opens in the designer, whatever the startup mode, unlike a new one.
  ui_.OpenProgramWindows(editStates, FirstView::kDesigner);
  ui_.RefreshWorkPanel();
  if (!fromBackup) AddRecent(path);
  ui_.ShowDocumentTitle(model_.filePath);
  return true;
}

// ---- saving

bool ProgramDocument::WriteTo(const std::string& path, MessageSink& sink) {
  const EditStates editStates = ui_.EditStatesToSave();
  ModelSectionPayloads payloads(&libraries_);
  payloads.SetEditStatesToWrite(&editStates);
  std::vector<uint8_t> bytes;
  WriteRequest request;
  request.saveMode = true;
  // The write's own messages (a library that cannot be compacted, ...) go to `sink`; the
  // failed save itself is reported by the caller.
  return WriteProgram(model_, request, payloads, ProgramFileOptionsFrom(config_), sink, bytes) &&
         WriteFileReplacing(path, bytes);
}

// A failed copy only adds a warning, and the save goes on.
void ProgramDocument::KeepBackupCopy(const std::string& path) {
  // The old file is copied, not renamed: the program file stays in place until the new one
  // has been written completely, so a save that fails loses nothing.
  if (!CopyFileReplacing(path, BackupPathFor(path))) errors_.AddWarning(kWarnBackupNotSaved);
}

bool ProgramDocument::SaveProgram(bool saveAs) {
  if (!isOpen()) return false;
  std::string path;
  // Save with a known path writes without asking. Save As, or a program never saved, asks with the
  // current path as the proposal, and a cancelled or empty answer gives up.
  if (!saveAs && !model_.filePath.empty()) {
    path = model_.filePath;
  } else {
    path = model_.filePath;
    if (!ui_.ChooseFileToSave(saveAs, path) || path.empty()) return false;
  }

  bool ok;
  {
    BusyStatus busy(ui_, document_text::kSaving);
    if (!saveAs && config_.keepBak != 0 && !model_.filePath.empty() && model_.backupPending &&
        FileExists(path))
      KeepBackupCopy(path);
    // The inner scope puts the status and cursor back before the failure is reported.
    ok = WriteTo(path, messages_);
  }
  if (!ok) {
    errors_.Add(kErrSaveFailed);
    return false;
  }
  // The new path is taken only after a successful write, so a failed Save As keeps the old name.
  model_.filePath = path;
  CleanUpAutoBackup();
  model_.backupPending = false;
  // MarkSaved runs after the write succeeds, so a failed save leaves the program modified.
  MarkSaved();
  AddRecent(path);
  ui_.ShowDocumentTitle(path);
  ui_.RefreshViews();
  return true;
}

// ---- automatic backup

void ProgramDocument::AutoBackup() {
  // An unchanged program writes no backup and keeps the old status text.
  if (!IsModified()) return;
  // The status text is saved and restored by hand here, without the wait cursor that BusyStatus
  // shows.
  const std::string previous = ui_.StatusText();
  ui_.SetStatusText(document_text::kAutoSaving);
  const std::string programPath = model_.filePath;
  CollectingSink quiet;  // a failed backup is reported in the status bar only
  const bool ok = WriteTo(autoBackupPath_, quiet);
  // The program's own path is put back after the backup write, and MarkSaved is not called, so the
  // program stays modified.
  model_.filePath = programPath;
  if (ok) {
    // If no text showed before, kAutoSaved stays in the status bar; otherwise the earlier text
    // comes back.
    ui_.SetStatusText(previous.empty() ? std::string(document_text::kAutoSaved) : previous);
    // A fresh backup exists again, so the next save or close deletes it.
    autoBackupCleanedUp_ = false;
  } else {
    ui_.SetStatusText(document_text::kAutoSaveFailed);
    // After a failed write, whatever file is left is removed and marked as cleaned up.
    DeleteAutoBackup();
  }
}

}  // namespace lumo
