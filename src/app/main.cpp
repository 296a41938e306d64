// lumo.exe: the environment's entry. The application object runs start-up, the main frame's
// message loop on the one user-interface thread and exit; the exit code is the loop's (0 after
// a normal close, 1 when start-up failed).
#include <windows.h>

#include "app/installed_designer.h"
#include "builder/win32/program_builder.h"
#include "editor/win32/editor_page_views.h"
#include "runtime/rt_check.h"
#include "shell/win32/environment.h"
#include "shell/win32/lumo_app.h"

// The narrow entry keeps the default MinGW start-up; the application reads the command line
// with GetCommandLineW, never through the narrow argument.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  lumo::CLumoApp app(instance, showCommand);
  lumo::CEnvironment environment(app);  // the program, its documents and the frame, connected
  lumo::ProgramEditor editor(app, environment);  // the editor shows and edits the pages
  // The window designer shows and edits the program's windows; its changes are steps of the
  // editor's undo history.
  lumo::InstalledDesigner designer(app, environment.model(), editor);
  lumo::rt::RunTimeCheck check;  // the run time's compile of a program before it is built
  lumo::ProgramBuilder builder(app, environment, check);  // F7 and Ctrl+F7 build executables
  return app.Run();
}
