#pragma once
// The application object of lumo.exe: runs start-up against the real system (registry branch
// HKCU\Software\Tervala\Lumo, the temporary directory, the support libraries of lib\), owns the
// global state for the whole run (settings record and remembered lists, installed libraries,
// clipboard format, debug channel name, main frame) and runs exit.
//
//   CLumoApp app(instance, showCommand);
//   app.openByName = ...;   // the document handling's OpenByName (see the hooks below)
//   return app.Run();
//
// It is also every support library's environment (the callback handed over with notify code 1
// answers through this object) and, through a subclass of the frame window, runs the
// automatic-backup tick (timer 111, first instance only) and remembers the frame's placement
// when the frame is destroyed.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libraries/library_manager.h"
#include "platform/win32/registry_settings_store.h"
#include "shell/environment_callback.h"
#include "shell/library_tools.h"
#include "shell/startup_sequence.h"
#include "shell/win32/main_frame.h"

namespace lumo {

class ProgramModel;

struct LumoAppOptions {
  std::string registryRoot = kLumoRegistryRoot;  // under HKEY_CURRENT_USER
  std::string libDirectory;                      // "" : the executable's directory + "lib\"
  // The command line's words; when not set they come from the process's command line.
  bool useArguments = false;
  std::vector<std::string> arguments;
  // Register the shell file type (HKCU\Software\Classes) at start-up.
  bool registerFileType = true;
};

class CLumoApp : private StartupEffects, private EnvironmentServices {
 public:
  CLumoApp(HINSTANCE instance, int showCommand, LumoAppOptions options = {});
  ~CLumoApp() override;
  CLumoApp(const CLumoApp&) = delete;
  CLumoApp& operator=(const CLumoApp&) = delete;

  // Start-up, the frame's message loop, exit; the process's exit code (1 when start-up
  // failed; its message was shown).
  int Run();
  // Start-up alone; false after a failure (message shown, frame destroyed, libraries freed,
  // nothing written back).
  bool Start();
  // Exit alone, after the frame's loop ended: frees the libraries, saves the settings record,
  // lists and recent files, writes LumoInf Ver/Type/Language and frees the auxiliary library.
  // Runs once. (The auto-backup file is the document handling's, which asks endedAbnormally().)
  void Exit(bool endedAbnormally);
  bool endedAbnormally() const { return endedAbnormally_; }

  // The library settings dialog ("支持库设置") over the frame; on OK the excluded list is
  // replaced, kept with the settings and the installed list is scanned again.
  bool RunLibrarySettings();

  // The tool items of the installed libraries for the 工具 menu (commands 10000 to 10035),
  // rebuilt after every scan; running one calls its library's tool function.
  const std::vector<LibraryToolEntry>& libraryTools() const { return libraryTools_; }
  bool RunLibraryToolCommand(uint32_t command);

  // ---- hooks the other parts of the shell connect (each may stay empty)
  // Opens the program named on the command line (document handling's OpenAtStartup); false
  // after it showed why, and start-up goes on with newProgram. Empty: nothing is opened.
  std::function<bool(const std::string& fileName)> openByName;
  // Starts a new program when no file is named (the default command-line action). Empty: the
  // frame stays without a document.
  std::function<bool()> newProgram;
  // Splash window and the prompt line's default text, after everything else of start-up.
  std::function<void()> finishStartup;
  // After every scan of the installed libraries (start-up, library settings): the library tree
  // and the tool items of the 工具 menu are rebuilt from libraries() and libraryTools().
  std::function<void()> librariesChanged;
  // Before the support libraries are freed (exit, failed start-up): every program loaded with
  // them is released, so that no program keeps a module or the manager past this point.
  std::function<void()> releasePrograms;
  // Answers of the environment callback.
  std::function<ProgramModel*()> currentProgram;                           // code 2
  std::function<void(LibArg& largeIcon, LibArg& smallIcon)> programIcons;  // code 50
  std::function<void(uint32_t action, LibArg, LibArg)> performAction;      // code 51
  std::function<void()> endPreview;                                        // code 1001
  // What the automatic-backup tick asks before it posts command 116.
  std::function<bool()> previewOpen;  // a designed window's preview is open
  std::function<bool()> debugIdle;    // no program is running

  // ---- state owned for the run
  CMainFrame& frame() { return frame_; }
  LibraryManager* libraries() { return libraries_.get(); }
  SystemConfig& config() { return sequence_.config(); }
  RememberedLists& lists() { return sequence_.lists(); }
  // The recent files, most recent first: read at start-up, kept up to date by the document
  // handling, written back at exit.
  std::vector<std::string>& recentFiles() { return sequence_.recentFiles(); }
  const StartupSequence& startup() const { return sequence_; }
  UINT clipboardFormat() const { return clipboardFormat_; }
  // Cell of the editor font measured at start-up (letter "W").
  SIZE editorCharacterCell() const { return characterCell_; }
  // An export of the auxiliary library lib\hx1.lmx, loaded on first use; null when missing.
  void* AuxiliaryExport(const char* name);

  // The one application object of the process (null outside its lifetime).
  static CLumoApp* Current() { return current_; }

 private:
  // StartupEffects
  bool ShiftHeld() override;
  std::vector<std::string> CommandLineArguments() override;
  std::string ExecutablePath() override;
  std::string SystemTempDirectory() override;
  std::string WindowsDirectory() override;
  bool WriteZeroFile(const std::string& path, size_t size) override;
  bool RemoveFileAt(const std::string& path) override;
  std::vector<std::string> FindFiles(const std::string& directory,
                                     const std::string& pattern) override;
  bool MainFrameExists() override;
  void RegisterClipFormat() override;
  int DisplayDepth() override;
  void ApplyEditorFont(const SystemConfig& config) override;
  std::array<uint8_t, 16> NewGuid() override;
  bool CreateMainFrame() override;
  bool LoadSupportLibraries(const std::vector<std::string>& excluded) override;
  void RegisterShellFileType(const std::string& iconLocation) override;
  int32_t ScreenWidth() override;
  int32_t ScreenHeight() override;
  void ShowMainFrame(const FramePlacement& placement) override;
  void StartAutoSaveTick() override;
  bool OpenFile(const std::string& fileName) override;
  bool NewProgram() override;
  void FinishStartup() override;
  void ShowError(const std::string& text) override;
  void FreeSupportLibraries() override;
  uint32_t TickCount() override;
  void FreeAuxiliaryLibrary() override;

  // EnvironmentServices
  LibArg MainFrameWindow() override;
  ProgramModel* CurrentProgram() override;
  void ProgramIcons(LibArg& largeIcon, LibArg& smallIcon) override;
  void PerformAction(uint32_t action, LibArg value0, LibArg value1) override;
  void EnableMainFrame() override;
  void EndPreview() override;

  static LRESULT CALLBACK FrameSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR id, DWORD_PTR self);
  void OnAutoSaveTimer();
  void RememberPlacement();
  std::string LibraryDirectory() const;

  HINSTANCE instance_;
  int showCommand_;
  LumoAppOptions options_;
  RegistrySettingsStore store_;
  StartupSequence sequence_;
  CMainFrame frame_;
  std::unique_ptr<LibraryManager> libraries_;
  AutoSaveTicker ticker_;
  std::vector<LibraryToolEntry> libraryTools_;
  UINT clipboardFormat_ = 0;
  SIZE characterCell_{8, 16};
  HMODULE auxiliary_ = nullptr;
  bool started_ = false;
  bool exited_ = false;
  bool endedAbnormally_ = false;
  static CLumoApp* current_;
};

}  // namespace lumo
