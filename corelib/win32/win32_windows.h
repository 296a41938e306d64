#pragma once
// The live windows of a program running on Windows: the rt::WindowSystem of the Win32 host.
// Each loaded window is built from its WindowDef's unit table (the window itself, its units,
// its menu items); events go to the run time's EventSink.
#include <cstdint>
#include <memory>
#include <string_view>

#include "runtime/rt_windows.h"
#include "win32/units/unit_framework.h"

namespace lumo::rt {

// `notices` receives what the user should hear about damaged unit data; `startShow` is the
// show command for the first window loaded (the program's start window).
std::unique_ptr<WindowSystem> MakeWin32WindowSystem(const ProgramModel& model, EventSink& events,
                                                    units::win32::UnitNotices& notices,
                                                    int32_t startShow);

}  // namespace lumo::rt
