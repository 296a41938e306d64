#pragma once
// The window designer installed in the environment: the 程序 tab lists the program's windows
// (through the program editor) and opens each in its designer; a program saved with an open
// designer opens it again; the unit box in the main frame's 窗口单元箱 pane. A window that cannot
// be built shows the failure message after the current operation, and its view closes. Lives as
// long as the environment:
//   ProgramEditor editor(app, environment);
//   LibraryUnitDefaults defaults(kCoreLibrarySignature, &units::NewUnitData);
//   ModelDesignerEdits edits(environment.model(), editor.session(), defaults);
//   WindowDesigners designers(app, environment.model(), editor, edits, defaults);
#include <memory>

#include "designer/designer_edits.h"
#include "designer/win32/unit_box.h"
#include "designer/win32/window_designer.h"
#include "editor/win32/editor_page_views.h"
#include "shell/win32/lumo_app.h"

namespace lumo::designer {

class WindowDesigners : private WindowViews {
 public:
  WindowDesigners(CLumoApp& app, ProgramModel& model, ProgramEditor& editor, DesignerEdits& edits,
                  const UnitDefaults& defaults);
  ~WindowDesigners() override;
  WindowDesigners(const WindowDesigners&) = delete;
  WindowDesigners& operator=(const WindowDesigners&) = delete;

  // The designer of a window, brought to the front when open, opened otherwise; null when the
  // window does not exist or cannot be built.
  WindowDesigner* Open(ItemId window);
  UnitBox& unitBox();

 private:
  bool OpenWindowView(ItemId window) override { return Open(window) != nullptr; }
  bool ShowWindowEditState(const std::vector<uint8_t>& editState, const std::vector<ItemId>& changedWindows) override;
  std::unique_ptr<ViewContent> SavedWindowView(const std::vector<uint8_t>& editState, std::string* gbkTitle) override;
  std::unique_ptr<WindowDesigner> Make(ItemId window);

  CLumoApp& app_;
  ProgramModel& model_;
  ProgramEditor& editor_;
  const UnitDefaults& defaults_;
  DesignerEdits& edits_;
  std::unique_ptr<UnitBox> unitBox_;  // made with the first designer (the frame exists by then)
};

}  // namespace lumo::designer
