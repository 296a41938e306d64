#pragma once
// The environment's start-up and exit as one sequence of steps run in a fixed order against the
// operating system and the user interface (StartupEffects). lumo.exe's application object
// supplies the real effects; tests supply a fake and check the order and where it stops.
//
// Start-up, in order:
//   1 note whether Shift is held (reset request)
//   2 split the command line into switches and one file name
//   3 executable directory ("不能取运行目录!") and temporary directory (system temporary path,
//     else the Windows directory; "不能取临时目录!"); the auto-backup file lies in the latter
//   4 probe the temporary directory with "lumotest.tmp" and 4 zero bytes, then delete it
//   5 delete left-over debug executables "LDV*.TMP" there
//   6 first instance: no main frame of the class LumoMainFrame exists
//   7 register the clipboard format
//   8 read LumoInf Ver/Type/Language (other values also request a reset); write Install Path
//   9 load the recent file list; empty it on a reset request
//  10 load the settings record and the remembered lists; apply the editor font
//  11 name the debug channel from a fresh GUID
//  12 create the main frame (hidden)
//  13 load the support libraries ("不能载入系统核心支持库!" when the core library fails)
//  14 register the shell file type Lumo.Document with the icon "<exe path>,-127"
//  15 show the frame at the placement decided from the stored text
//  16 in the first instance, start the automatic-backup tick
//  17 open the file named on the command line; without one, or when it cannot be opened (its
//     message is shown), start a new program
//  18 finish (splash, prompt line)
// Every other failure shows its message and stops the sequence before the frame is shown.
// Exit writes back the settings record, the remembered lists and the recent files. The
// automatic backup file is the document handling's alone (ProgramDocument::OnExit).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/config_store.h"
#include "shell/startup_rules.h"
#include "shell/system_config.h"

namespace lumo {

class SettingsStore;

// What start-up and exit do to the world outside the portable code.
class StartupEffects {
 public:
  virtual ~StartupEffects() = default;

  virtual bool ShiftHeld() = 0;
  virtual std::vector<std::string> CommandLineArguments() = 0;  // without the program name
  virtual std::string ExecutablePath() = 0;                     // "" when unknown
  virtual std::string SystemTempDirectory() = 0;                // "" when unknown
  virtual std::string WindowsDirectory() = 0;
  // Creates `path` and writes `size` zero bytes into it; false when either fails.
  virtual bool WriteZeroFile(const std::string& path, size_t size) = 0;
  virtual bool RemoveFileAt(const std::string& path) = 0;
  // Names (without directory) of the files in `directory` matching `pattern` ("LDV*.TMP").
  virtual std::vector<std::string> FindFiles(const std::string& directory,
                                             const std::string& pattern) = 0;
  virtual bool MainFrameExists() = 0;
  virtual void RegisterClipFormat() = 0;
  virtual int DisplayDepth() = 0;  // bits per pixel times planes, for the default colours
  virtual void ApplyEditorFont(const SystemConfig& config) = 0;
  virtual std::array<uint8_t, 16> NewGuid() = 0;  // Data1, Data2, Data3 little-endian, Data4
  virtual bool CreateMainFrame() = 0;
  // Loads the installed support libraries, leaving out the excluded base names. False when the
  // core library cannot be loaded.
  virtual bool LoadSupportLibraries(const std::vector<std::string>& excluded) = 0;
  virtual void RegisterShellFileType(const std::string& iconLocation) = 0;
  virtual int32_t ScreenWidth() = 0;
  virtual int32_t ScreenHeight() = 0;
  virtual void ShowMainFrame(const FramePlacement& placement) = 0;
  virtual void StartAutoSaveTick() = 0;
  // Opens the file named on the command line; when it cannot, shows why (the frame is up) and
  // returns false.
  virtual bool OpenFile(const std::string& fileName) = 0;
  virtual bool NewProgram() = 0;
  virtual void FinishStartup() = 0;
  virtual void ShowError(const std::string& text) = 0;

  // Exit.
  virtual void FreeSupportLibraries() = 0;
  virtual uint32_t TickCount() = 0;
  virtual void FreeAuxiliaryLibrary() = 0;
};

// Names of the recent file list's values: section "Recent File List", "File1" to "File8".
inline constexpr const char* kRecentFileSection = "Recent File List";
inline constexpr int kRecentFileCount = 8;
std::vector<std::string> LoadRecentFiles(SettingsStore& store);
void ClearRecentFiles(SettingsStore& store);
// Writes File1.. in order (at most 8, empty paths left out) and removes the values beyond.
void SaveRecentFiles(SettingsStore& store, const std::vector<std::string>& paths);

// The shell's document type and its icon (the executable's icon resource 127).
inline constexpr const char* kShellDocumentType = "Lumo.Document";
std::string ShellIconLocation(const std::string& executablePath);

class StartupSequence {
 public:
  StartupSequence(StartupEffects& effects, SettingsStore& store)
      : effects_(effects), store_(store) {}

  // Runs start-up; false when a step failed (its message was shown).
  bool Run();
  // Exit: frees the libraries, saves the settings record and lists and the recent files, writes
  // the LumoInf values and frees the auxiliary library.
  void Exit();

  // State start-up established.
  bool resetRequested() const { return reset_; }
  const CommandLine& commandLine() const { return commandLine_; }
  const std::string& executableDirectory() const { return exeDirectory_; }
  const std::string& tempDirectory() const { return tempDirectory_; }
  const std::string& autoBackupPath() const { return autoBackupPath_; }
  bool firstInstance() const { return firstInstance_; }
  const std::string& debugChannelName() const { return channelName_; }
  // The recent files: as read at start-up, then as the document handling keeps them (most
  // recent first); exit writes them back.
  const std::vector<std::string>& recentFiles() const { return recentFiles_; }
  std::vector<std::string>& recentFiles() { return recentFiles_; }
  SystemConfig& config() { return config_; }
  RememberedLists& lists() { return lists_; }

 private:
  StartupEffects& effects_;
  SettingsStore& store_;
  bool reset_ = false;
  CommandLine commandLine_;
  std::string exeDirectory_;
  std::string tempDirectory_;
  std::string autoBackupPath_;
  bool firstInstance_ = false;
  std::string channelName_;
  std::vector<std::string> recentFiles_;
  SystemConfig config_;
  RememberedLists lists_;
};

}  // namespace lumo
