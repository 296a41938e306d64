/*
 * Runs the application around a start-up sequence. Start runs sequence_, which is built on this
 * object; the methods under "start-up effects" give it files, screen, frame and library
 * operations. Run then enters the frame's message loop, and Exit hands control back to sequence_
 * exactly once. While a LibraryManager exists, the object also serves libraries as their
 * environment services. Many actions go to std::function hooks set elsewhere, each with a fallback
 * when the hook is empty. A subclass of the frame drives the automatic backup timer and stores the
 * placement when the frame is destroyed.
 */
#include "shell/win32/lumo_app.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstring>

#include "platform/files.h"
#include "shell/win32/app_message_box.h"
#include "shell/win32/library_images.h"
#include "shell/win32/library_settings_dialog.h"
#include "shell/win32/wide_text.h"

namespace lumo {

namespace {
// Where the frame's pane and bar state is kept between runs.
constexpr const char* kPaneStateSection = "LumoInf";
constexpr const char* kPaneStateValue = "CoolBar";
constexpr const char* kBarStateSection = "LumoTBP";
constexpr const char* kBarStateValue = "BarState";
}  // namespace

CLumoApp* CLumoApp::current_ = nullptr;

namespace {

constexpr UINT_PTR kFrameSubclassId = 0x4C41;  // one subclass of the frame per application

// Writes a text value under HKCU (GBK key path, value name and data).
bool WriteUserClassValue(const std::string& keyPath, const char* valueName,
                         const std::string& data) {
  HKEY key = nullptr;
  const std::wstring path = WideFromGbk(keyPath);
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // A null valueName writes the key's default value.
  const std::wstring name = valueName ? WideFromGbk(valueName) : std::wstring();
  const std::wstring value = WideFromGbk(data);
  // The byte count includes the terminating zero: 4 characters take (4 + 1) × 2 = 10 bytes.
  const LONG rc = RegSetValueExW(key, valueName ? name.c_str() : nullptr, 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(value.c_str()),
                                 DWORD((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

}  // namespace

CLumoApp::CLumoApp(HINSTANCE instance, int showCommand, LumoAppOptions options)
    : instance_(instance),
      showCommand_(showCommand),
      options_(std::move(options)),
      store_(options_.registryRoot),
      sequence_(*this, store_) {
  // current_ points at the newest application object; the destructor clears it only while it still
  // points here.
  current_ = this;
}

CLumoApp::~CLumoApp() {
  // WM_DESTROY normally removes the subclass already; this covers a frame that is still alive.
  if (frame_.hwnd() && IsWindow(frame_.hwnd())) {
    RemoveWindowSubclass(frame_.hwnd(), &CLumoApp::FrameSubclassProc, kFrameSubclassId);
  }
  FreeSupportLibraries();
  FreeAuxiliaryLibrary();
  if (current_ == this) current_ = nullptr;
}

int CLumoApp::Run() {
  if (!Start()) return 1;
  const int code = frame_.RunMessageLoop();
  // A non-zero exit code from the message loop counts as an abnormal end.
  Exit(code != 0);
  return code;
}

bool CLumoApp::Start() {
  started_ = sequence_.Run();
  if (!started_) {
    // Nothing was changed that exit would have to write back: the stored settings stay as
    // they were (they may not even have been read yet).
    if (frame_.hwnd() && IsWindow(frame_.hwnd())) DestroyWindow(frame_.hwnd());
    FreeSupportLibraries();
    // Setting exited_ makes any later Exit do nothing.
    exited_ = true;
  }
  return started_;
}

void CLumoApp::Exit(bool endedAbnormally) {
  if (exited_) return;
  exited_ = true;
  endedAbnormally_ = endedAbnormally;
  // The excluded list is copied into the remembered lists before sequence_.Exit runs.
  if (libraries_) lists().excludedLibraries = libraries_->excluded();
  sequence_.Exit();
}

bool CLumoApp::RunLibrarySettings() {
  if (!libraries_) return false;
  CLibrarySettingsDialog dialog(*libraries_);
  if (!dialog.DoModal(instance_, frame_.hwnd())) return false;
  // Only OK copies the new excluded list into the remembered lists.
  lists().excludedLibraries = libraries_->excluded();
  return true;
}

bool CLumoApp::RunLibraryToolCommand(uint32_t command) {
  return libraries_ && RunLibraryTool(libraries_->installed(), libraryTools_, command);
}

std::string CLumoApp::LibraryDirectory() const {
  // A directory given in the options overrides the one derived from the executable's directory,
  // and it gets a trailing separator.
  if (!options_.libDirectory.empty()) return WithTrailingSeparator(options_.libDirectory);
  return LibraryDirectoryIn(sequence_.executableDirectory());
}

void* CLumoApp::AuxiliaryExport(const char* name) {
  // The module is loaded on first use and kept until FreeAuxiliaryLibrary; a failed load is tried
  // again on the next call.
  if (!auxiliary_) {
    const std::wstring path = WideFromGbk(LibraryDirectory() + "hx1.lmx");
    auxiliary_ = LoadLibraryW(path.c_str());
    if (!auxiliary_) return nullptr;
  }
  return reinterpret_cast<void*>(GetProcAddress(auxiliary_, name));
}

// ---- start-up effects

bool CLumoApp::ShiftHeld() { return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }

std::vector<std::string> CLumoApp::CommandLineArguments() {
  // Arguments given in the options replace the real command line.
  if (options_.useArguments) return options_.arguments;
  std::vector<std::string> words;
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv) return words;
  // argv[0] is the program itself and is skipped; the array is released with LocalFree.
  for (int i = 1; i < count; ++i) words.push_back(GbkFromWide(argv[i]));
  LocalFree(argv);
  return words;
}

std::string CLumoApp::ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n == 0) return {};
    // GetModuleFileNameW returns the full buffer size when the path was cut short, so only a
    // smaller count means the whole path fit. The buffer doubles 260, 520, …, 16640, 33280; if the
    // path is still cut short at 33280, the result is an empty string.
    if (n < path.size()) {
      path.resize(n);
      return GbkFromWide(path);
    }
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

std::string CLumoApp::SystemTempDirectory() {
  wchar_t buffer[MAX_PATH + 2] = {};
  // A return above MAX_PATH is the size the path would need, so it is treated like a failure.
  const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
  return n == 0 || n > MAX_PATH ? std::string() : GbkFromWide(buffer);
}

std::string CLumoApp::WindowsDirectory() {
  wchar_t buffer[MAX_PATH + 1] = {};
  // As with the temp path, a count above MAX_PATH means the buffer was too small.
  const UINT n = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
  return n == 0 || n > MAX_PATH ? std::string() : GbkFromWide(buffer);
}

bool CLumoApp::WriteZeroFile(const std::string& path, size_t size) {
  const std::wstring wide = WideFromGbk(path);
  // CREATE_ALWAYS replaces an existing file, and share mode 0 keeps other openers out while it is
  // written.
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::vector<char> zeros(size, 0);
  DWORD written = 0;
  const BOOL ok = WriteFile(file, zeros.data(), DWORD(size), &written, nullptr);
  CloseHandle(file);
  // Success needs every byte written, not only a successful call.
  return ok && written == size;
}

bool CLumoApp::RemoveFileAt(const std::string& path) {
  return DeleteFileW(WideFromGbk(path).c_str()) != FALSE;
}

std::vector<std::string> CLumoApp::FindFiles(const std::string& directory,
                                             const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  // directory is joined to pattern directly, so it must end with a separator.
  HANDLE search = FindFirstFileW(WideFromGbk(directory + pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    // Directories are left out; the names are returned without their directory.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      names.push_back(GbkFromWide(found.cFileName));
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// Any top-level window of the frame's class counts, including one belonging to another running
// instance.
bool CLumoApp::MainFrameExists() { return FindWindowW(CMainFrame::kClassName, nullptr) != nullptr; }

void CLumoApp::RegisterClipFormat() {
  clipboardFormat_ = RegisterClipboardFormatW(L"LumoClipFormat");
}

int CLumoApp::DisplayDepth() {
  HDC screen = GetDC(nullptr);
  // Bits per pixel times planes; 32 is assumed when no screen DC is available.
  const int depth = screen ? GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) : 32;
  if (screen) ReleaseDC(nullptr, screen);
  return depth;
}

void CLumoApp::ApplyEditorFont(const SystemConfig& config) {
  HFONT font = static_cast<HFONT>(
      GetStockObject(config.font == kFontLarge ? SYSTEM_FIXED_FONT : DEFAULT_GUI_FONT));
  HDC screen = GetDC(nullptr);
  if (!screen) return;
  HGDIOBJ old = SelectObject(screen, font);
  SIZE cell{};
  // The cell is the width and height of "W" in the chosen stock font; on failure the previous cell
  // stays.
  if (GetTextExtentPoint32W(screen, L"W", 1, &cell) && cell.cx > 0 && cell.cy > 0) {
    characterCell_ = cell;
  }
  // The old font goes back into the screen DC before the DC is released.
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
}

std::array<uint8_t, 16> CLumoApp::NewGuid() {
  GUID guid{};
  CoCreateGuid(&guid);
  // The GUID's fields lie in memory little-endian, as the name is read from them.
  std::array<uint8_t, 16> bytes{};
  std::memcpy(bytes.data(), &guid, bytes.size());
  return bytes;
}

bool CLumoApp::CreateMainFrame() {
  // The docking panes and bars as the last run left them, when a stored configuration exists;
  // at the frame's close they are kept again (the placement is kept by the subclass below).
  if (config().storedConfig) {
    std::vector<uint8_t> panes, bars;
    if (store_.ReadBinary(kPaneStateSection, kPaneStateValue, panes)) frame_.SetInitialPaneState(panes);
    if (store_.ReadBinary(kBarStateSection, kBarStateValue, bars)) frame_.SetInitialBarState(bars);
  }
  // At the frame's close this handler writes both states back under the same names and copies the
  // two pane tabs into the configuration.
  frame_.SetSaveStateHandler([this](const CMainFrame::SavedState& state) {
    store_.WriteBinary(kPaneStateSection, kPaneStateValue, state.coolBar.data(), state.coolBar.size());
    store_.WriteBinary(kBarStateSection, kBarStateValue, state.bars.data(), state.bars.size());
    config().workPaneTab = state.workPaneTab;
    config().statusPaneTab = state.statusPaneTab;
  });
  frame_.SetExecutableDirectory(sequence_.executableDirectory());
  // Hidden until start-up decided where it goes (and whether start-up gets that far).
  if (!frame_.Create(instance_, SW_HIDE)) {
    ShowError("不能创建主窗口!");
    return false;
  }
  // The work pane's tab as the last run left it (0 in a new configuration).
  frame_.workDialog().SelectTab(config().workPaneTab);
  DragAcceptFiles(frame_.hwnd(), TRUE);
  // The subclass handles the backup timer and saves the placement on WM_DESTROY; its id lets the
  // destructor remove it.
  SetWindowSubclass(frame_.hwnd(), &CLumoApp::FrameSubclassProc, kFrameSubclassId,
                    reinterpret_cast<DWORD_PTR>(this));
  return true;
}

bool CLumoApp::LoadSupportLibraries(const std::vector<std::string>& excluded) {
  // The services are registered before the manager is made, so they are in place when
  // ScanInstalled runs.
  SetEnvironmentServices(this);
  libraries_ = std::make_unique<LibraryManager>(SystemModuleLoader(), LibraryDirectory(),
                                                &EnvironmentCallback);
  // The manager frees library image lists through DestroyLibraryImageList.
  libraries_->releaseImageList = &DestroyLibraryImageList;
  libraries_->excluded() = excluded;
  // Each change of the installed set rebuilds the tool list first and then calls librariesChanged,
  // so listeners see the new tools.
  libraries_->onInstalledChanged = [this] {
    libraryTools_ = CollectLibraryTools(libraries_->installed());
    if (librariesChanged) librariesChanged();
  };
  HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  const bool ok = libraries_->ScanInstalled();
  SetCursor(old);
  // A failed scan drops the manager, leaving libraries_ null, so the library commands return
  // false.
  if (!ok) libraries_.reset();
  return ok;
}

void CLumoApp::RegisterShellFileType(const std::string& iconLocation) {
  if (!options_.registerFileType) return;
  const std::string classes = "Software\\Classes\\";
  const std::string type = classes + kShellDocumentType;
  // Each value is the default value of its key under HKCU Software\Classes: the type's display
  // name, its icon, its open command, and the .lumo extension pointing at the type.
  WriteUserClassValue(type, nullptr, "Lumo程序");
  WriteUserClassValue(type + "\\DefaultIcon", nullptr, iconLocation);
  // The executable path and the document are each quoted, so paths containing spaces survive.
  WriteUserClassValue(type + "\\shell\\open\\command", nullptr,
                      "\"" + ExecutablePath() + "\" \"%1\"");
  WriteUserClassValue(classes + ".lumo", nullptr, kShellDocumentType);
}

int32_t CLumoApp::ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int32_t CLumoApp::ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

void CLumoApp::ShowMainFrame(const FramePlacement& p) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  // Reading the current placement first keeps its other fields; only flags, the normal rectangle
  // and the show command are replaced.
  GetWindowPlacement(frame_.hwnd(), &wp);
  wp.flags = 0;
  wp.rcNormalPosition = RECT{p.left, p.top, p.right, p.bottom};
  if (p.maximised) {
    wp.showCmd = SW_SHOWMAXIMIZED;
  } else {
    // The show state of the command line, unless it asks to start hidden or maximised in a
    // way that would lose the stored rectangle.
    const bool plain = showCommand_ == SW_SHOWDEFAULT || showCommand_ == SW_HIDE;
    wp.showCmd = UINT(plain ? SW_SHOWNORMAL : showCommand_);
  }
  SetWindowPlacement(frame_.hwnd(), &wp);
  // UpdateWindow paints the frame at once instead of waiting for the message loop.
  UpdateWindow(frame_.hwnd());
}

void CLumoApp::StartAutoSaveTick() {
  // The timer's WM_TIMER goes to the frame and is taken by FrameSubclassProc.
  SetTimer(frame_.hwnd(), kAutoSaveTimerId, kAutoSaveTimerMs, nullptr);
}

bool CLumoApp::OpenFile(const std::string& fileName) {
  // With no handler set, opening a file counts as done, and so does creating a program below.
  return openByName ? openByName(fileName) : true;
}

bool CLumoApp::NewProgram() { return newProgram ? newProgram() : true; }

void CLumoApp::FinishStartup() {
  if (finishStartup) finishStartup();
  if (frame_.hwnd()) UpdateWindow(frame_.hwnd());
}

void CLumoApp::ShowError(const std::string& text) {
  HWND owner = frame_.hwnd() && IsWindowVisible(frame_.hwnd()) ? frame_.hwnd() : nullptr;
  AppMessageBox(owner, text, MB_OK | MB_ICONERROR);
}

void CLumoApp::FreeSupportLibraries() {
  // Programs hold modules of these libraries: they let go of them while the manager exists.
  if (releasePrograms) releasePrograms();
  // The tools are collected from the installed list, so they are cleared before the manager goes;
  // the services are unset last.
  libraryTools_.clear();
  libraries_.reset();
  SetEnvironmentServices(nullptr);
}

uint32_t CLumoApp::TickCount() { return GetTickCount(); }

void CLumoApp::FreeAuxiliaryLibrary() {
  if (auxiliary_) FreeLibrary(auxiliary_);
  auxiliary_ = nullptr;
}

// ---- environment services

LibArg CLumoApp::MainFrameWindow() { return reinterpret_cast<LibArg>(frame_.hwnd()); }

ProgramModel* CLumoApp::CurrentProgram() { return currentProgram ? currentProgram() : nullptr; }

void CLumoApp::ProgramIcons(LibArg& largeIcon, LibArg& smallIcon) {
  if (programIcons) programIcons(largeIcon, smallIcon);
}

void CLumoApp::PerformAction(uint32_t action, LibArg value0, LibArg value1) {
  if (performAction) performAction(action, value0, value1);
}

void CLumoApp::EnableMainFrame() {
  if (frame_.hwnd()) EnableWindow(frame_.hwnd(), TRUE);
}

void CLumoApp::EndPreview() {
  if (endPreview) endPreview();
}

// ---- the frame's subclass: automatic backup and the remembered placement

LRESULT CALLBACK CLumoApp::FrameSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR id, DWORD_PTR self) {
  auto* app = reinterpret_cast<CLumoApp*>(self);
  // The backup tick is handled here and never reaches the frame.
  if (msg == WM_TIMER && wParam == kAutoSaveTimerId) {
    app->OnAutoSaveTimer();
    return 0;
  }
  if (msg == WM_DESTROY) {
    // On WM_DESTROY the timer stops and the placement is read while the window still exists; the
    // subclass then removes itself and the message goes on to the frame.
    KillTimer(hwnd, kAutoSaveTimerId);
    app->RememberPlacement();
    RemoveWindowSubclass(hwnd, &CLumoApp::FrameSubclassProc, id);
  }
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

void CLumoApp::OnAutoSaveTimer() {
  HWND hwnd = frame_.hwnd();
  const bool frameExists = hwnd && IsWindow(hwnd);
  const bool preview = previewOpen && previewOpen();
  const bool idle = !debugIdle || debugIdle();
  // ticker_ decides from the configured interval, and from the frame, preview and idle states,
  // whether a backup is due.
  if (ticker_.Tick(config().autoSaveInterval, frameExists, preview, idle)) {
    // The backup is posted as the frame's own command, so it runs after the current message
    // through the normal command path.
    PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(kAutoSaveCommand, 0), 0);
  }
}

void CLumoApp::RememberPlacement() {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!GetWindowPlacement(frame_.hwnd(), &wp)) return;
  WindowPlacementValues v;
  // While being destroyed the window may already be hidden; the style still says maximised.
  v.maximised = IsZoomed(frame_.hwnd()) || wp.showCmd == SW_SHOWMAXIMIZED;
  // rcNormalPosition is the restored rectangle even when the window is maximised, so the stored
  // size stays usable.
  v.left = wp.rcNormalPosition.left;
  v.top = wp.rcNormalPosition.top;
  v.right = wp.rcNormalPosition.right;
  v.bottom = wp.rcNormalPosition.bottom;
  config().SetWindowPlacementText(FormatWindowPlacement(v));
}

}  // namespace lumo
