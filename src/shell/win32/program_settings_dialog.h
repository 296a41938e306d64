#pragma once
// The program configuration dialog ("程序配置对话框"): tabs "通常" (program name, remark, debug
// command line, program icon with its preview) and "作者信息" (author and contact texts). It
// edits a copy of the settings; OK writes them into the model and marks the document modified.
#include <windows.h>

#include <functional>

namespace lumo {

class ProgramDocument;
class ProgramModel;

// Runs the dialog over `model`. On OK: the settings are applied, `document` is marked modified
// and, when the icon was set or cleared, `iconChanged` runs (the caller discards icon handles
// and has every window designer redraw). Returns true on OK.
bool RunProgramSettingsDialog(HWND owner, ProgramModel& model, ProgramDocument& document,
                              const std::function<void()>& iconChanged = {});

}  // namespace lumo
