#pragma once
// The editor's pages as the environment opens them: a factory for CEnvironment that makes an
// EditorView of a program set's page with the configuration's editor options and the frame's
// prompt line.
#include "shell/win32/environment.h"
#include "shell/win32/lumo_app.h"

namespace lumo {

CEnvironment::PageViewFactory ProgramPageViews(CLumoApp& app);

}  // namespace lumo
