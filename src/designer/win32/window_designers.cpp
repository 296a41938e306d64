/*
 * Holds what every window designer shares: the event binding and handler pages, one window
 * preview, and a unit box and property table made on first use. Construction installs the object
 * as the program editor's window views and hooks the app's preview callbacks; destruction closes
 * every view before taking those hooks away. Open looks for a designer view already showing the
 * window and activates it; otherwise Make builds a designer from the configuration's margin and
 * grid settings and the core library's menu functions, and the frame opens it as a view. Saved
 * edit states and undo or redo use the same path, after rebuilding designers whose windows
 * changed.
 */
#include "designer/win32/window_designers.h"

#include "designer/design_selection.h"
#include "libraries/library_manager.h"
#include "libraries/preview_calls.h"
#include "shell/frame_commands.h"
#include "shell/win32/main_frame.h"

namespace lumo::designer {

WindowDesigners::WindowDesigners(CLumoApp& app, ProgramModel& model, ProgramEditor& editor, DesignerEdits& edits,
                                 const UnitDefaults& defaults)
    : app_(app),
      model_(model),
      editor_(editor),
      defaults_(defaults),
      edits_(edits),
      binding_(model, editor.session()),
      handlers_(app, model, editor, binding_) {
  editor_.InstallWindowViews(this);
  // These lambdas capture this, so the destructor clears them before the object goes away.
  app_.endPreview = [this] { preview_.End(); };
  app_.previewOpen = [this] { return preview_.active(); };
}

WindowDesigners::~WindowDesigners() {
  // The designers' views use the unit box and the edits: they go first.
  app_.frame().CloseAllViews();
  // This runs after the views are closed, so no open designer still reaches the editor through
  // these views.
  editor_.InstallWindowViews(nullptr);
  app_.endPreview = nullptr;
  app_.previewOpen = nullptr;
}

bool WindowDesigners::ShowRunning(ProgramModel& model, ItemId copy) {
  LibraryManager* libraries = app_.libraries();
  // CreateWin is looked up by name in the core library. With no library manager or no such export,
  // nothing is shown and the result is false; otherwise only a nonzero result counts as shown.
  auto createWin = reinterpret_cast<CreateWinFn>(libraries ? libraries->CoreExport("CreateWin") : nullptr);
  return createWin && createWin(&model, copy.value, app_.frame().hwnd()) != 0;
}

void WindowDesigners::EnableFrame(bool enabled) {
  if (HWND frame = app_.frame().hwnd()) EnableWindow(frame, enabled ? TRUE : FALSE);
}

void WindowDesigners::SetPrompt(const std::string& gbk) { app_.frame().SetPromptText(gbk); }

UnitBox& WindowDesigners::unitBox() {
  // The pane is taken from the frame on first use, so this must not be called before the frame
  // exists.
  if (!unitBox_) unitBox_ = std::make_unique<UnitBox>(app_.frame().pane(cmd::kUnitBox), model_);
  return *unitBox_;
}

PropertyTable& WindowDesigners::propertyTable() {
  if (!propertyTable_)
    propertyTable_ = std::make_unique<PropertyTable>(app_, app_.frame().workDialog().Page(CWorkDialog::kPropertyTab));
  return *propertyTable_;
}

std::unique_ptr<WindowDesigner> WindowDesigners::Make(ItemId window) {
  const SystemConfig& config = app_.config();
  DesignerSettings settings;
  settings.margin = config.designerMargin;
  settings.grid.showDots = config.showGridDots != 0;
  settings.grid.stepWidth = config.gridStepWidth;
  settings.grid.stepHeight = config.gridStepHeight;
  settings.grid.snap = config.snapToGrid != 0;
  if (LibraryManager* libraries = app_.libraries()) {
    settings.createMenu = reinterpret_cast<CreateSpecMenuFn>(libraries->CoreExport("CreateSpecMenu"));
    settings.menuShortcuts = reinterpret_cast<GetAllQuickKeyStrFn>(libraries->CoreExport("GetAllQuickKeyStr"));
  }
  UnitBox& box = unitBox();
  box.Refresh();  // the program's libraries may have changed
  CMainFrame& frame = app_.frame();
  return std::make_unique<WindowDesigner>(
      model_, window, settings, edits_, DesignerServices{box, preview_, handlers_, propertyTable(), defaults_, *this},
      [&frame] { frame.PostDeferredMessage(kBuildFailedMessage, MB_ICONSTOP | MB_OK); });
}

WindowDesigner* WindowDesigners::Open(ItemId window) {
  CMainFrame& frame = app_.frame();
  for (ViewContent* content : frame.ViewContents()) {
    auto* designer = dynamic_cast<WindowDesigner*>(content);
    if (!designer || designer->window() != window || !designer->canvas()) continue;
    // The canvas's parent's parent is taken as the MDI child. WM_MDIACTIVATE goes to that child's
    // parent, the MDI client, naming the child to activate.
    HWND child = GetParent(GetParent(designer->canvas()));
    SendMessageW(GetParent(child), WM_MDIACTIVATE, WPARAM(child), 0);
    SetFocus(designer->canvas());
    return designer;
  }
  const int32_t index = model_.windows().IndexOf(window);
  if (index < 0) return nullptr;
  // The frame takes ownership of the designer. The raw pointer stays usable for as long as the
  // view lasts.
  std::unique_ptr<WindowDesigner> made = Make(window);
  WindowDesigner* designer = made.get();
  if (!frame.OpenView(std::move(made), std::string(model_.windows().NameAt(index)))) return nullptr;
  if (!designer->built()) return nullptr;  // its view closes; the message follows
  SetFocus(designer->canvas());
  return designer;
}

bool WindowDesigners::ShowWindowEditState(const std::vector<uint8_t>& editState,
                                          const std::vector<ItemId>& changedWindows) {
  uint32_t window = 0;
  std::vector<uint32_t> selection;
  // Only the window id is used here; the selection is read but RestoreEditState applies the full
  // state.
  if (!ReadDesignerEditState(editState.data(), editState.size(), &window, &selection)) return false;
  // The open designers of the changed windows show their windows as the model now has them.
  for (ViewContent* content : app_.frame().ViewContents()) {
    auto* designer = dynamic_cast<WindowDesigner*>(content);
    if (!designer || !designer->built()) continue;
    for (ItemId changed : changedWindows)
      if (designer->window() == changed) designer->Rebuild();
  }
  WindowDesigner* designer = Open(ItemId(window));
  return designer && designer->RestoreEditState(editState);
}

std::unique_ptr<ViewContent> WindowDesigners::SavedWindowView(const std::vector<uint8_t>& editState,
                                                              std::string* gbkTitle) {
  uint32_t window = 0;
  std::vector<uint32_t> selection;
  if (!ReadDesignerEditState(editState.data(), editState.size(), &window, &selection)) return nullptr;
  const int32_t index = model_.windows().IndexOf(ItemId(window));
  if (index < 0) return nullptr;
  *gbkTitle = std::string(model_.windows().NameAt(index));
  std::unique_ptr<WindowDesigner> designer = Make(ItemId(window));
  designer->RestoreEditState(editState);  // kept until the live window is built
  return designer;
}

}  // namespace lumo::designer
