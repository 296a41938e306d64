#pragma once
// The document handling of the environment: the one program of the session is created, opened,
// saved, closed and protected against loss here. It answers the document action group (new,
// open, close, save, save as, print, automatic backup) and offers the operations other parts
// call: QueryClose before anything is discarded, OpenByName for a file named on the command
// line or dropped on the frame, OpenRecent for an entry of "最近文件", the read-only switch, and
// the modified state. Every question, dialog and window change goes through DocumentUi.
//
// Wiring: construct it over the application's model, library manager, configuration, error list
// and message sink, with a DocumentUi; register it with the frame for kActionGroupDocument;
// at start-up call SetMakesAutoBackups (first instance only) and SetAutoBackupPath (start-up's
// path), then HandleAction(kActionNew, 0, kNewAtStartup) (or OpenAtStartup with the
// command-line file); the application's one-minute tick (AutoSaveTicker) posts
// kActionAutoBackup; call QueryClose before the environment exits and OnExit afterwards.
//
// The automatic backup file is written and deleted here only.
#include <cstdint>
#include <functional>
#include <string>

#include "shell/action_handler.h"
#include "shell/document_backup.h"
#include "shell/document_ui.h"
#include "shell/recent_files.h"
#include "shell/undo_position.h"

namespace lumo {

class ErrorList;
class LibraryManager;
class MessageSink;
class ProgramModel;
struct SystemConfig;

inline constexpr uint32_t kActionNew = 0x03010001;
inline constexpr uint32_t kActionOpen = 0x03010002;
inline constexpr uint32_t kActionClose = 0x03010003;
inline constexpr uint32_t kActionSave = 0x03010004;
inline constexpr uint32_t kActionSaveAs = 0x03010005;
inline constexpr uint32_t kActionPrint = 0x03010006;
inline constexpr uint32_t kActionAutoBackup = 0x03010007;
inline constexpr uint32_t kActionReadOnly = 0x0402000F;  // shell group: its handler calls ToggleReadOnly

// Argument of kActionNew for the new command issued while the environment starts up.
inline constexpr uintptr_t kNewAtStartup = 1;

// The texts the document handling shows.
namespace document_text {
inline constexpr const char* kStopDebugging = "当前正在调试Lumo程序，请问要中止调试吗？";
inline constexpr const char* kSaveModified = "当前程序已经被修改，请问是否保存？";
inline constexpr const char* kRecoverBackup =
    "发现系统定时自动备份的程序数据文件，请问是否调入？\n\n请注意：如果选择不调入，此备份数据将被清除。";
inline constexpr const char* kReading = "正在读入文件，请稍候...";
inline constexpr const char* kSaving = "正在保存文件，请稍候...";
inline constexpr const char* kAutoSaving = "正在自动保存当前编辑现场，请稍候...";
inline constexpr const char* kAutoSaved = "自动保存当前编辑现场成功。";
inline constexpr const char* kAutoSaveFailed = "警告：自动保存当前编辑现场失败!";
// After the backup of an earlier run could not be loaded (the reader's reasons come first):
// the file is kept where it is, for the user to keep or send away.
std::string BackupKeptMessage(const std::string& path);
}  // namespace document_text

// What became of the backup an earlier run left behind, offered once at start-up.
enum class Recovery {
  kNone,      // nothing to offer (no backup, a second instance, or offered already)
  kLoaded,    // the user agreed and the backup is the program now
  kDeclined,  // the user declined: the first save, close or agreed QueryClose deletes it
  kFailed,    // the user agreed but it could not be loaded: it is kept, the user was told
};

class ProgramDocument : public ActionHandler {
 public:
  // Everything is borrowed and must outlive the document. File messages (a program that cannot
  // be read, a library that cannot be loaded) go to `messages`; a failed save and a ".bak" copy
  // that could not be kept go into `errors`, which the frame shows when it is next idle.
  ProgramDocument(ProgramModel& model, LibraryManager& libraries, SystemConfig& config,
                  ErrorList& errors, MessageSink& messages, DocumentUi& ui);

  // ---- set-up
  // The undo history's position; null (the default) uses the built-in ChangeCounter.
  void SetUndoPosition(UndoPosition* position);
  // Whether this instance makes automatic backups (only the first instance does).
  void SetMakesAutoBackups(bool on) { makesAutoBackups_ = on; }
  bool makesAutoBackups() const { return makesAutoBackups_; }
  // The automatic backup file; by default the temporary directory's "~~AutoBak.tmp".
  void SetAutoBackupPath(std::string path) { autoBackupPath_ = std::move(path); }
  const std::string& autoBackupPath() const { return autoBackupPath_; }
  // The debug session: its DebugState (0 idle) and the stop of a running program.
  void SetDebugHooks(std::function<int()> state, std::function<void()> stop);

  // ---- ActionHandler (group 0x0301)
  bool HandleAction(uint32_t action, uint32_t flags, uintptr_t argument) override;
  bool IsActionEnabled(uint32_t action) const override;
  // The read-only item shows a check mark while the flag is set.
  bool IsActionChecked(uint32_t action) const override;

  // ---- operations
  bool New(bool atStartup);
  bool Open();  // the open command: the open dialog, then QueryClose and OpenProgram
  bool QueryClose();
  void CloseProgram();
  bool OpenProgram(const std::string& path, bool fromBackup);
  bool SaveProgram(bool saveAs);
  void AutoBackup();
  bool OpenByName(const std::string& path);
  // The file named on the command line: the backup of an earlier run is offered first (when
  // it is loaded, the file is not opened), then OpenByName.
  bool OpenAtStartup(const std::string& path);
  bool OpenRecent(size_t index);
  // Offers the backup an earlier run left (first instance, once per run); New at start-up and
  // OpenAtStartup call it.
  Recovery OfferRecovery();
  // At exit: deletes a backup file this instance has not cleaned up yet, unless the environment
  // ends abnormally (the next start offers it then).
  void OnExit(bool endedAbnormally);

  // ---- state
  bool isOpen() const;
  bool IsModified() const;
  void MarkModified() { forcedModified_ = true; }
  void MarkSaved();
  // The built-in change counter (used while no undo history is set): every change of the
  // program through the views calls this.
  void NoteChange() { counter_.NoteChange(); }
  bool readOnly() const;
  void ToggleReadOnly();
  // Editing is allowed: a program is open, it is not read-only and no debug run exists.
  bool CanEdit() const;
  bool autoBackupCleanedUp() const { return autoBackupCleanedUp_; }

  RecentFileList& recentFiles() { return recent_; }
  void SetRecentFiles(const std::vector<std::string>& paths);


 private:
  int DebugState() const { return debugState_ ? debugState_() : 0; }
  void CleanUpAutoBackup();
  void DeleteAutoBackup();
  void KeepBackupCopy(const std::string& path);
  bool WriteTo(const std::string& path, MessageSink& sink);
  void AddRecent(const std::string& path);
  FirstView FirstViewForNewProgram(bool module) const;

  ProgramModel& model_;
  LibraryManager& libraries_;
  SystemConfig& config_;
  ErrorList& errors_;
  MessageSink& messages_;
  DocumentUi& ui_;
  ChangeCounter counter_;
  UndoPosition* undo_ = &counter_;
  uint64_t savedPosition_ = 0;
  bool forcedModified_ = false;
  bool makesAutoBackups_ = false;
  bool autoBackupCleanedUp_ = false;  // false at start: a backup left by an earlier run goes
  bool recoveryOffered_ = false;
  std::string autoBackupPath_;
  std::function<int()> debugState_;
  std::function<void()> stopDebugging_;
  RecentFileList recent_;
};

}  // namespace lumo
