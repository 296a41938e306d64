#pragma once
// The live windows of a program running on Windows: the rt::WindowSystem of the Win32 host.
// Each loaded window is built from its WindowDef's unit table (the window itself, its units,
// its menu items); events go to the run time's EventSink.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "runtime/rt_windows.h"
#include "win32/units/unit_framework.h"

namespace lumo::rt {

// Opens a window's help file (帮助文件名) when F1 is pressed in a window whose F1键打开帮助 is
// set. `file` is the name as stored (GBK), never empty.
class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  virtual void OpenHelp(HWND window, std::string_view file) = 0;
};

// The viewer of running programs: the shell opens the file with the program its kind is
// associated with (a .chm with the help viewer, a .htm with the browser, ...).
HelpViewer& ShellHelpViewer();

// `notices` receives what the user should hear about damaged unit data; `startShow` is the
// show command for the first window loaded (the program's start window).
std::unique_ptr<WindowSystem> MakeWin32WindowSystem(const ProgramModel& model, EventSink& events,
                                                    units::win32::UnitNotices& notices,
                                                    int32_t startShow);
// The same with the viewer that F1 opens help files with.
std::unique_ptr<WindowSystem> MakeWin32WindowSystem(const ProgramModel& model, EventSink& events,
                                                    units::win32::UnitNotices& notices,
                                                    int32_t startShow, HelpViewer& help);

}  // namespace lumo::rt
