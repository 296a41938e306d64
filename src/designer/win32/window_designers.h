#pragma once
// The window designer installed in the environment: the 程序 tab lists the program's windows
// (through the program editor) and opens each in its designer; a program saved with an open
// designer opens it again; the unit box in the main frame's 窗口单元箱 pane; the one window
// preview, shown by the core library's CreateWin and ended through the environment callback. A
// window that cannot be built shows the failure message after the current operation, and its view
// closes. A double click on a unit goes to its event handler through eventHandlers(), which the
// property table and the designed window's menu bar use as well. Lives as long as the environment:
//   ProgramEditor editor(app, environment);
//   LibraryUnitDefaults defaults(kCoreLibrarySignature, &units::NewUnitData);
//   ModelDesignerEdits edits(environment.model(), editor.session(), defaults);
//   WindowDesigners designers(app, environment.model(), editor, edits, defaults);
#include <memory>

#include "designer/designer_edits.h"
#include "designer/event_binding.h"
#include "designer/win32/event_handler_pages.h"
#include "designer/win32/property_table.h"
#include "designer/win32/unit_box.h"
#include "designer/win32/window_designer.h"
#include "designer/window_preview.h"
#include "editor/win32/editor_page_views.h"
#include "shell/win32/lumo_app.h"

namespace lumo::designer {

class WindowDesigners : private WindowViews, private PreviewHost, private DesignerPrompt {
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
  WindowPreview& preview() { return preview_; }
  // Going to the event handler of (window, unit or menu item, event) in the program editor.
  EventHandlers& eventHandlers() { return handlers_; }
  // The property table in the work pane's 属性 tab, following the designers (made with the
  // first designer, when the frame exists).
  PropertyTable& propertyTable();

 private:
  bool OpenWindowView(ItemId window) override { return Open(window) != nullptr; }
  bool ShowWindowEditState(const std::vector<uint8_t>& editState, const std::vector<ItemId>& changedWindows) override;
  std::unique_ptr<ViewContent> SavedWindowView(const std::vector<uint8_t>& editState, std::string* gbkTitle) override;
  std::unique_ptr<WindowDesigner> Make(ItemId window);
  // PreviewHost
  bool ShowRunning(ProgramModel& model, ItemId copy) override;
  void EnableFrame(bool enabled) override;
  void SetPrompt(const std::string& gbk) override;
  // DesignerPrompt
  void ShowPrompt(const std::string& gbk) override { SetPrompt(gbk); }

  CLumoApp& app_;
  ProgramModel& model_;
  ProgramEditor& editor_;
  const UnitDefaults& defaults_;
  DesignerEdits& edits_;
  EventBinding binding_;
  EventHandlerPages handlers_;
  std::unique_ptr<UnitBox> unitBox_;  // made with the first designer (the frame exists by then)
  WindowPreview preview_{model_, *this};
  std::unique_ptr<PropertyTable> propertyTable_;  // likewise
};

}  // namespace lumo::designer
