#pragma once
// The window designer as lumo.exe installs it in the environment: the core library's defaults
// for new units, the designer's model edits (steps of the program editor's undo history,
// renames following the configuration's switch for event handlers) and the designers with
// their unit box, preview, event handlers and property table. main.cpp and the UI tests that
// start a whole environment wire it through this one type, so they run the same pieces.
//
//   CEnvironment environment(app);
//   ProgramEditor editor(app, environment);
//   InstalledDesigner designer(app, environment.model(), editor);
#include "designer/model_designer_edits.h"
#include "designer/unit_defaults.h"
#include "designer/win32/window_designers.h"
#include "editor/win32/editor_page_views.h"
#include "libraries/core_library_identity.h"
#include "shell/win32/lumo_app.h"
#include "units/new_unit_data.h"

namespace lumo {

struct InstalledDesigner {
  InstalledDesigner(CLumoApp& app, ProgramModel& model, ProgramEditor& editor)
      : edits(model, editor.session(), app.config(), defaults), designers(app, model, editor, edits, defaults) {}
  InstalledDesigner(const InstalledDesigner&) = delete;
  InstalledDesigner& operator=(const InstalledDesigner&) = delete;

  designer::LibraryUnitDefaults defaults{kCoreLibrarySignature, &units::NewUnitData};
  designer::ModelDesignerEdits edits;
  designer::WindowDesigners designers;
};

}  // namespace lumo
