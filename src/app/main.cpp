// lumo.exe: the environment's entry. Creates the main frame and runs the message loop on the
// one user-interface thread; the exit code is the loop's (0 after a normal close).
#include <windows.h>

#include "shell/win32/main_frame.h"

// The narrow entry keeps the default MinGW start-up; the command line is read with
// GetCommandLineW where it is needed, never through the narrow argument.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  lumo::CMainFrame frame;
  // No stored window placement exists yet, so the frame starts maximised on the whole screen.
  if (!frame.Create(instance, SW_SHOWMAXIMIZED)) {
    MessageBoxW(nullptr, L"Cannot create the main window.", L"Lumo", MB_ICONERROR | MB_OK);
    return 1;
  }
  return frame.RunMessageLoop();
}
