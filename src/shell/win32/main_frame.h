#pragma once
// The environment's main frame: an overlapped top-level window of the class `LumoMainFrame`
// whose client area is an MDI client (MDICLIENT) holding the program editor and window
// designer children. Later work docks the menu bar, toolbars, panes and the status bar around
// the MDI client; LayoutClient() is the one place that places it.
//
// The frame is created in-process by lumo.exe's entry and by the UI tests alike:
//   CMainFrame frame;
//   if (!frame.Create(instance, SW_SHOWMAXIMIZED)) return 1;
//   return frame.RunMessageLoop();
#include <windows.h>

#include <string>

namespace lumo {

// The application title, GBK bytes (the frame title, message box captions).
inline constexpr char kAppTitle[] = "全中文全可视Lumo语言";

// Command IDs of the frame's own menu items (the framework-style numbering the command table uses).
enum MainFrameCommand : UINT {
  kCmdWindowArrange = 57648,
  kCmdWindowCascade = 57650,
  kCmdWindowTile = 57651,
  kCmdAppExit = 57665,
};

// First command ID the MDI client gives the child windows it lists in the window menu.
inline constexpr UINT kFirstMdiChildId = 0xFF00;

class CMainFrame {
 public:
  static constexpr const wchar_t* kClassName = L"LumoMainFrame";

  CMainFrame() = default;
  ~CMainFrame();
  CMainFrame(const CMainFrame&) = delete;
  CMainFrame& operator=(const CMainFrame&) = delete;

  // Registers the window class (once per process), initialises the common controls, creates
  // the frame with its menu and MDI client and shows it with `showCommand`. Returns false and
  // leaves no window behind when any step fails. A frame is created at most once.
  bool Create(HINSTANCE instance, int showCommand);

  // Runs the message loop of this thread until WM_QUIT and returns its exit code (0 after
  // the frame was closed normally).
  int RunMessageLoop();

  HWND hwnd() const { return hwnd_; }
  HWND mdiClient() const { return mdiClient_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam);
  bool OnCreate();
  bool OnCommand(UINT id);
  void LayoutClient();
  static bool RegisterFrameClass(HINSTANCE instance);
  static HMENU BuildMenu(HMENU* windowMenu);

  HWND hwnd_ = nullptr;
  HWND mdiClient_ = nullptr;
  HMENU windowMenu_ = nullptr;  // the MDI client lists its children in this popup
  HINSTANCE instance_ = nullptr;
};

}  // namespace lumo
