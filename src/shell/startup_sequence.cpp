/*
 * Runs the start-up steps in order through StartupEffects and the settings store, keeping what
 * each step establishes in StartupSequence's members for later steps and for other code, and keeps
 * the recent file list's values. Run stops at the first failing step and returns false. Exit later
 * writes back the configuration, the recent files and the generation marks that Run loaded or
 * checked.
 */
#include "shell/startup_sequence.h"

#include "libraries/library_manager.h"
#include "platform/files.h"
#include "platform/settings_store.h"

namespace lumo {

namespace {

std::string RecentFileValue(int i) { return "File" + std::to_string(i + 1); }

}  // namespace

// Missing or empty values are skipped, so gaps close up: File1 and File3 alone give a list of two.
std::vector<std::string> LoadRecentFiles(SettingsStore& store) {
  std::vector<std::string> files;
  for (int i = 0; i < kRecentFileCount; ++i) {
    std::string name;
    if (store.ReadText(kRecentFileSection, RecentFileValue(i), name) && !name.empty()) {
      files.push_back(name);
    }
  }
  return files;
}

void ClearRecentFiles(SettingsStore& store) {
  for (int i = 0; i < kRecentFileCount; ++i)
    store.DeleteValue(kRecentFileSection, RecentFileValue(i));
}

// An empty path takes no slot: {"a", "", "b"} writes File1=a and File2=b, then deletes File3 to
// File8.
void SaveRecentFiles(SettingsStore& store, const std::vector<std::string>& paths) {
  int written = 0;
  for (const std::string& path : paths) {
    if (written == kRecentFileCount) break;
    if (path.empty()) continue;
    store.WriteText(kRecentFileSection, RecentFileValue(written++), path);
  }
  // Entries of a longer list written before are not left behind.
  for (int i = written; i < kRecentFileCount; ++i)
    store.DeleteValue(kRecentFileSection, RecentFileValue(i));
}

std::string ShellIconLocation(const std::string& executablePath) {
  // A negative number after the comma names the icon by resource identifier, the shell's
  // convention, rather than by its position.
  return executablePath + ",-127";
}

bool StartupSequence::Run() {
  // 1, 2
  reset_ = effects_.ShiftHeld();
  commandLine_ = ParseCommandLine(effects_.CommandLineArguments());

  // 3
  const std::string exePath = effects_.ExecutablePath();
  exeDirectory_ = DirectoryOf(exePath);
  if (exeDirectory_.empty()) {
    effects_.ShowError(kNoRunDirectoryMessage);
    return false;
  }
  tempDirectory_ = effects_.SystemTempDirectory();
  if (tempDirectory_.empty()) tempDirectory_ = effects_.WindowsDirectory();
  if (tempDirectory_.empty()) {
    effects_.ShowError(kNoTempDirectoryMessage);
    return false;
  }
  // The separator lets the probe file name and the debug executable names be appended directly.
  tempDirectory_ = WithTrailingSeparator(tempDirectory_);
  autoBackupPath_ = AutoBackupPathIn(tempDirectory_);

  // 4
  const std::string probe = tempDirectory_ + kTempProbeFileName;
  if (!effects_.WriteZeroFile(probe, kTempProbeBytes)) {
    effects_.RemoveFileAt(probe);  // a file created before the write failed
    effects_.ShowError(TempDirectoryUnwritableMessage(tempDirectory_));
    return false;
  }
  effects_.RemoveFileAt(probe);

  // 5
  for (const std::string& name : effects_.FindFiles(tempDirectory_, kDebugExecutablePattern)) {
    // Each name returned for the wildcard pattern is checked again against the exact prefix and
    // suffix rule before it is removed.
    if (IsStaleDebugExecutable(name)) effects_.RemoveFileAt(tempDirectory_ + name);
  }

  // 6, 7
  firstInstance_ = !effects_.MainFrameExists();
  effects_.RegisterClipFormat();

  // 8
  InstallInfo stored;
  int32_t value = 0;
  // The same variable is reused; a value that cannot be read leaves the InstallInfo default, which
  // by itself never requests a reset.
  if (store_.ReadInt(kInstallInfoSection, kInstallVersionValue, value)) stored.version = value;
  if (store_.ReadInt(kInstallInfoSection, kInstallTypeValue, value)) stored.type = value;
  if (store_.ReadInt(kInstallInfoSection, kInstallLanguageValue, value)) stored.language = value;
  reset_ = IsResetRequest(reset_, stored);
  store_.WriteText(kInstallSection, kInstallPathValue, LibraryDirectoryIn(exeDirectory_));

  // 9
  if (reset_) ClearRecentFiles(store_);
  recentFiles_ = LoadRecentFiles(store_);

  // 10
  config_ = SystemConfig::Defaults(effects_.DisplayDepth());
  LoadSystemConfig(store_, config_, lists_);
  effects_.ApplyEditorFont(config_);

  // 11
  const std::array<uint8_t, 16> g = effects_.NewGuid();
  // The GUID's first eight bytes are little-endian: bytes 01 02 03 04 give Data1 0x04030201.
  const uint32_t data1 =
      uint32_t(g[0]) | uint32_t(g[1]) << 8 | uint32_t(g[2]) << 16 | uint32_t(g[3]) << 24;
  const uint16_t data2 = uint16_t(g[4] | g[5] << 8);
  const uint16_t data3 = uint16_t(g[6] | g[7] << 8);
  std::array<uint8_t, 8> data4{};
  for (size_t i = 0; i < 8; ++i) data4[i] = g[8 + i];
  channelName_ = DebugChannelName(data1, data2, data3, data4);

  // 12, 13
  if (!effects_.CreateMainFrame()) return false;  // the frame reported its own failure
  // Uses the excluded names loaded at step 10, so the settings must be read first.
  if (!effects_.LoadSupportLibraries(lists_.excludedLibraries)) {
    effects_.ShowError(kCannotLoadCoreMessage);
    return false;
  }

  // 14, 15, 16
  effects_.RegisterShellFileType(ShellIconLocation(exePath));
  effects_.ShowMainFrame(DecideFramePlacement(config_.WindowPlacementText(), effects_.ScreenWidth(),
                                              effects_.ScreenHeight()));
  if (firstInstance_) effects_.StartAutoSaveTick();

  // 17, 18
  // A named file that cannot be opened does not end the environment: its message has been
  // shown over the frame, and the user goes on as if no file had been named.
  bool opened = !commandLine_.fileName.empty() && effects_.OpenFile(commandLine_.fileName);
  if (!opened) opened = effects_.NewProgram();
  if (!opened) return false;
  effects_.FinishStartup();
  return true;
}

void StartupSequence::Exit() {
  effects_.FreeSupportLibraries();
  SaveSystemConfig(store_, config_, lists_, effects_.TickCount());
  SaveRecentFiles(store_, recentFiles_);
  // These marks equal the constants, so the next Run's reset test sees this generation and keeps
  // the recent files.
  store_.WriteInt(kInstallInfoSection, kInstallVersionValue, kInstallVersion);
  store_.WriteInt(kInstallInfoSection, kInstallTypeValue, kInstallType);
  store_.WriteInt(kInstallInfoSection, kInstallLanguageValue, kInstallLanguage);
  effects_.FreeAuxiliaryLibrary();
}

}  // namespace lumo
