#pragma once
// The environment's main frame (`CMainFrame`): an overlapped top-level window of the class
// `LumoMainFrame` with the main menu, the standard and alignment toolbars, the status bar with
// five panes, four docking panes (work pane 129, status pane 130, combined pane 132, unit box
// 110) and the MDI client in the middle holding the child frames (`CChildFrame`) and their
// views (`CLumoView`).
//
// Every command (menu, toolbar, shell key, or another part of the system) becomes an action code
// dispatched by its group to the handler registered for it; the frame carries out its own
// (panes, bars, windows, the prompt, external tools). Typical use:
//
//   CMainFrame frame;
//   frame.SetInitialPlacement(config.placementText);      // optional, before Create
//   if (!frame.Create(instance, SW_SHOWNORMAL)) return 1;
//   frame.RegisterActionHandler(kActionGroupDocument, &documents);
//   frame.SetQueryCloseHandler([&] { return documents.QueryClose(); });
//   frame.SetSaveStateHandler([&](const CMainFrame::SavedState& s) { ... });
//   frame.ShowSplash();
//   return frame.RunMessageLoop();
//
// Texts passed in and out are GBK bytes.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/action_handler.h"
#include "shell/frame_commands.h"
#include "shell/frame_text.h"
#include "shell/menu_table.h"
#include "shell/win32/child_frame.h"
#include "shell/win32/dock_pane.h"
#include "shell/win32/pane_dialogs.h"
#include "shell/win32/splash_window.h"

namespace lumo {

// The application title, GBK bytes (the frame title, message box captions).
inline constexpr char kAppTitle[] = "全中文全可视Lumo语言";

// Command IDs of the frame's own menu items.
enum MainFrameCommand : UINT {
  kCmdWindowArrange = cmd::kWindowArrange,
  kCmdWindowCascade = cmd::kWindowCascade,
  kCmdWindowTile = cmd::kWindowTile,
  kCmdAppExit = cmd::kExit,
};

// First command ID the MDI client gives the child windows it lists in the window menu.
inline constexpr UINT kFirstMdiChildId = 0xFF00;

// Posted operations: messages the frame accepts from work finished elsewhere.
inline constexpr UINT kFirstPostedOperation = 0x87D0;  // WM_APP + 2000
inline constexpr UINT kLastPostedOperation = 0x87F9;

// Status bar panes, left to right.
enum StatusPane { kPromptPane = 0, kSparePane, kFirstCoordinatePane, kSecondCoordinatePane, kModifiedPane };

class CMainFrame {
 public:
  static constexpr const wchar_t* kClassName = L"LumoMainFrame";

  CMainFrame() = default;
  ~CMainFrame();
  CMainFrame(const CMainFrame&) = delete;
  CMainFrame& operator=(const CMainFrame&) = delete;

  // ---- creation and the loop

  // The stored placement text ("%u\r%u\r%u\r%u\r%u") and pane state (CoolBar value) to restore;
  // call before Create. Unusable values are ignored (the frame is then maximised).
  void SetInitialPlacement(const std::string& placementText) { initialPlacement_ = placementText; }
  void SetInitialPaneState(const std::vector<uint8_t>& coolBar) { initialPanes_ = coolBar; }
  // The toolbars' and status bar's visibility as BarState() gave it (the LumoTBP value).
  void SetInitialBarState(const std::vector<uint8_t>& bars) { initialBars_ = bars; }

  // Registers the window classes, creates the frame with its bars, panes and MDI client and
  // shows it (maximised on the whole screen unless a usable placement was given, which is shown
  // with `showCommand`). Returns false and leaves no window behind when any step fails.
  bool Create(HINSTANCE instance, int showCommand);
  // Runs the message loop until WM_QUIT; returns its exit code (0 after a normal close).
  int RunMessageLoop();

  HWND hwnd() const { return hwnd_; }
  HWND mdiClient() const { return mdiClient_; }
  HWND statusBar() const { return statusBar_; }
  HWND standardToolbar() const { return standardToolbar_; }
  HWND alignToolbar() const { return alignToolbar_; }

  // ---- commands and actions

  // The handler of an action group (kActionGroupView, ...Document, ...Shell, ...Debug, ...Run).
  // The view group goes to the active view's own handler first, then to this one. Shell actions
  // the frame carries out itself (panes, prompt, external tools) never reach the handler.
  void RegisterActionHandler(uint32_t group, ActionHandler* handler);
  // Dispatches an action by its group. False when nothing carried it out: an unknown group, no
  // handler, the handler refused, or a library's modal dialog is open.
  bool DispatchAction(uint32_t action, uint32_t flags = kUserActionFlags, uintptr_t argument = 0);
  // A menu or toolbar command as the user gives it: translated and dispatched, or carried out by
  // the frame; commands not in the table go to the active view. False when nothing ran.
  bool ExecuteCommand(uint32_t command);
  // Whether a command's menu item or button is enabled / checked now.
  bool IsCommandEnabled(uint32_t command) const;
  bool IsCommandChecked(uint32_t command) const;
  // While set, no action is dispatched (a support library's modal editing dialog is open).
  void SetLibraryDialogOpen(bool open) { libraryDialogOpen_ = open; }
  // Which features are built: menu items of the others are disabled.
  void SetBuiltFeatures(FeatureSet features);
  FeatureSet builtFeatures() const { return builtFeatures_; }
  // Refreshes the enabled and checked state of the toolbar buttons and the status bar panes
  // (also done by a timer while the frame runs, and for menus when they open).
  void UpdateCommandUi();

  // ---- texts

  // The prompt line: "。" appended where needed, the whole text in the status pane's 提示 tab
  // and its one-line form in the status bar. `turnTab` first turns a visible status pane to its
  // 提示 tab. An empty text clears both.
  void SetPromptText(const std::string& gbk, bool turnTab = false);
  const std::string& PromptText() const { return prompt_; }
  bool PromptHasSeveralLines() const { return promptSeveralLines_; }
  // The first status bar pane, as it is.
  void SetStatusText(const std::string& gbk);
  std::string StatusText() const;
  std::string StatusPaneText(int pane) const;
  // Appends a line to the 输出 tab (and shows it in the status bar); ClearOutput empties the tab.
  void AppendOutputText(const std::string& gbk);
  void ClearOutput();
  // Turns the status pane to a tab (CStatusDialog::Tab), showing the pane if asked.
  void ShowStatusTab(int tab, bool showPane);
  // The call list of the paused program (status pane, 调用表); a double click dispatches
  // action 0x5010009 with the line's index.
  void SetCallList(const std::vector<std::string>& lines);
  // The title: application title, run-state suffix, " - " + document title.
  void SetDocumentTitle(const std::string& gbk);
  void SetDebugState(int state);
  int debugState() const { return debugState_; }
  std::string Title() const;
  // The modified flag shown as "已改" / "未改".
  void SetModified(bool modified);

  // ---- menus

  // The recent files (at most 8, GBK paths) and what choosing one does (its index).
  void SetRecentFiles(const std::vector<std::string>& paths, std::function<void(int)> chosen);
  // Library add-ins of the tool menu (at most 36 are listed); chosen(n) when add-in n is chosen.
  void SetToolAddIns(const std::vector<ToolAddIn>& addIns, std::function<void(int)> chosen);
  // Menu 235 (the bar toggles) at a screen point + 5 pixels; returns when it closes.
  void ShowBarMenu(POINT screen);
  HMENU menu() const { return menu_; }
  HMENU barMenu() const { return barMenu_; }

  // ---- panes and bars

  CCoolDialogBar& pane(UINT controlId);
  bool IsBarVisible(UINT controlId) const;
  // The pane toggles as the menu, toolbar and Alt+1..Alt+4 do them.
  void ToggleWorkPane();
  void ToggleStatusPane();
  void ToggleCombinedPane();
  void ToggleUnitBox();  // only while the active view is a window designer
  void ToggleBar(UINT controlId);  // toolbars, status bar, panes
  CWorkDialog& workDialog() { return workDialog_; }
  // The status pane's dialog; SetColours / SetTextFont give it the colour scheme and font.
  CStatusDialog& statusDialog() { return statusDialog_; }
  // The window that hosts the unit box's contents (UnitBox comes later).
  HWND unitBoxHost() const { return unitBox_.hwnd(); }
  // Lays the bars, panes and MDI client out again.
  void LayoutClient();

  // ---- the prompt browser (Ctrl + /, F1, 即时帮助)

  // With the 提示 tab visible: focus into the prompt text, or back where it came from.
  // Otherwise, for a prompt of several lines or too wide for its pane: the full-text window.
  void BrowsePrompt();
  HWND promptWindow() const { return promptWindow_ && IsWindow(promptWindow_) ? promptWindow_ : nullptr; }

  // ---- views

  // Opens an MDI child whose view hosts `content` (null: an empty white view).
  CChildFrame* OpenView(std::unique_ptr<ViewContent> content, const std::string& gbkTitle);
  CChildFrame* ActiveChild() const;
  // Closes every MDI child (the program they show is going away).
  void CloseAllViews();
  ViewContent* ActiveContent() const;
  size_t childCount() const { return children_.size(); }
  // The contents of the open views, in the order they were opened.
  std::vector<ViewContent*> ViewContents() const;

  // ---- messages, posted operations, closing, state

  // Stores a text and a message box type and posts command 102: the box is shown after the
  // current operation, and the focus goes back to the window that had it.
  void PostDeferredMessage(const std::string& gbk, UINT type);
  // A handler of a posted operation message (0x87D0..0x87F9). False outside the range.
  bool RegisterPostedOperation(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler);
  // Asked before the frame closes (and when the session ends); false keeps it open.
  void SetQueryCloseHandler(std::function<bool()> handler) { queryClose_ = std::move(handler); }
  struct SavedState {
    std::string placementText;    // for the system configuration
    std::vector<uint8_t> coolBar; // the CoolBar value
    std::vector<uint8_t> bars;    // the toolbars' and status bar's state (BarState())
    int workPaneTab = 0;          // the current tabs, kept in the system configuration
    int statusPaneTab = 0;
  };
  // Files dropped on the frame (GBK paths), one call per file.
  void SetDropFilesHandler(std::function<void(const std::string&)> handler) {
    dropFiles_ = std::move(handler);
  }
  // Receives the state when the frame closes.
  void SetSaveStateHandler(std::function<void(const SavedState&)> handler) {
    saveState_ = std::move(handler);
  }
  std::string PlacementText() const;
  void ApplyPlacementText(const std::string& text);
  std::vector<uint8_t> PaneState() const;
  void RestorePaneState(const std::vector<uint8_t>& coolBar);
  // The two toolbars and the status bar, in the CoolBar record form (control ID, dock side 1,
  // visible flag, width, height); restoring ignores what it does not recognise.
  std::vector<uint8_t> BarState() const;
  void RestoreBarState(const std::vector<uint8_t>& bars);
  // The text of the undo-buffer information box (Ctrl+Shift+Alt+U); without it the key does nothing.
  void SetUndoInfoProvider(std::function<std::string()> provider) { undoInfo_ = std::move(provider); }
  // The executable's directory with a trailing backslash (external tools live in its tools\).
  void SetExecutableDirectory(const std::string& gbk) { exeDirectory_ = gbk; }
  // Shows an information/warning/error box titled with the application title (AppMessageBox).
  int MessageBoxGbk(const std::string& gbk, UINT type);

  // ---- the splash window

  void ShowSplash();
  CSplashWindow& splash() { return splash_; }

  // A key press the shell handles (from the thread's message hook): true when it was used.
  bool HandleShellKey(UINT vkey, bool ctrl, bool shift, bool alt);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK MessageHook(int code, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam);
  bool OnCreate();
  bool CreateBars();
  bool CreatePanes();
  bool OnCommand(UINT id, UINT code, HWND control);
  bool RunShellAction(uint32_t action);
  bool OwnsShellAction(uint32_t action) const;
  bool CloseFrame();
  void ShowDeferredMessage();
  void UpdateTitle();
  void UpdateMenu(HMENU popup);
  void SetPaneText(int pane, const std::string& gbk);
  void PlaceStatusDialogs();
  void MoveDialogsToOwnPanes();
  void MoveDialogsToCombinedPane();
  void RunExternalTool(const ExternalTool& tool);
  void NextMdiChild();
  void OnChildActivated(HWND child);
  std::array<ActionHandler*, 2> HandlersFor(uint32_t action) const;
  bool RunAction(uint32_t action, uint32_t flags, uintptr_t argument) const;
  bool ActionEnabled(uint32_t action) const;
  bool ActionChecked(uint32_t action) const;
  bool IsViewDesigner() const;
  bool StatusDialogShown() const;  // in the status pane or the combined pane, shown
  static bool RegisterFrameClass(HINSTANCE instance);
  HMENU BuildMainMenu();
  HMENU BuildBarMenu();

  HWND hwnd_ = nullptr;
  HWND mdiClient_ = nullptr;
  HWND statusBar_ = nullptr;
  HWND standardToolbar_ = nullptr;
  HWND alignToolbar_ = nullptr;
  HWND promptWindow_ = nullptr;
  HWND focusBeforePrompt_ = nullptr;
  HMENU menu_ = nullptr;
  HMENU barMenu_ = nullptr;
  HMENU windowMenu_ = nullptr;
  HMENU toolMenu_ = nullptr;
  HMENU recentMenu_ = nullptr;
  HINSTANCE instance_ = nullptr;
  HFONT font_ = nullptr;
  HIMAGELIST images_[3] = {};     // standard toolbar: normal, hot, disabled
  HIMAGELIST alignImages_[3] = {};
  HIMAGELIST statusTabImages_ = nullptr;

  CCoolDialogBar workPane_, statusPane_, combinedPane_, unitBox_;
  CWorkDialog workDialog_;
  CStatusDialog statusDialog_;
  bool dialogsInCombined_ = false;
  CSplashWindow splash_;

  std::map<uint32_t, ActionHandler*> handlers_;
  std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> postedOperations_;
  std::vector<std::unique_ptr<CChildFrame>> children_;
  HWND activeChild_ = nullptr, previousChild_ = nullptr;
  bool ctrlPressedAfresh_ = false;

  FeatureSet builtFeatures_ = kBuiltFeatures;
  bool libraryDialogOpen_ = false;
  std::string prompt_;
  bool promptSeveralLines_ = false;
  std::string documentTitle_;
  int debugState_ = 0;
  bool modified_ = false;
  std::vector<std::string> recentFiles_;
  std::function<void(int)> recentChosen_;
  std::vector<ToolAddIn> addIns_;
  std::function<void(int)> addInChosen_;
  std::string deferredText_;
  UINT deferredType_ = MB_OK;
  std::function<bool()> queryClose_;
  std::function<void(const SavedState&)> saveState_;
  std::function<std::string()> undoInfo_;
  std::function<void(const std::string&)> dropFiles_;
  std::string exeDirectory_;
  std::string initialPlacement_;
  std::vector<uint8_t> initialPanes_;
  std::vector<uint8_t> initialBars_;
  HHOOK hook_ = nullptr;
  bool hotKeyRegistered_ = false;
};

}  // namespace lumo
