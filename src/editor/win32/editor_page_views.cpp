#include "editor/win32/editor_page_views.h"

#include "editor/win32/editor_view.h"

namespace lumo {

CEnvironment::PageViewFactory ProgramPageViews(CLumoApp& app) {
  return [&app](ProgramModel& model, ItemId programSet) -> std::unique_ptr<ViewContent> {
    CMainFrame& frame = app.frame();
    return std::make_unique<EditorView>(model, PageKind::kProgramSet, programSet,
                                        EditorOptionsFromConfig(app.config()),
                                        [&frame](const std::string& prompt) { frame.SetPromptText(prompt); });
  };
}

}  // namespace lumo
