#include "editor/win32/editor_page_views.h"

#include <algorithm>

#include "editor/win32/editor_view.h"

namespace lumo {

ProgramEditor::ProgramEditor(CLumoApp& app, CEnvironment& environment)
    : app_(app), environment_(environment),
      session_(environment.model(), uint32_t(std::max(0, app.config().UndoMemoryKilobytes()))) {
  session_.SetReadOnlyQuery([&environment] { return !environment.ProgramEditable(); });
  session_.SetChangedHandler([&environment] { environment.ProgramChanged(); });
  environment.SetUndoPosition(&session_.position());
  environment.AddBuiltFeatures(FeatureBit(Feature::kEditor));
  environment.SetPageViewFactory([this](ProgramModel& model, ItemId programSet) -> std::unique_ptr<ViewContent> {
    return MakeView(model, programSet);
  });
  environment.SetSavedViewFactory([this](ProgramModel& model, const std::vector<uint8_t>& state,
                                         std::string* title) -> std::unique_ptr<ViewContent> {
    PageKind kind{};
    ItemId set;
    // Program-set pages open again; the definition pages open from the work panel.
    if (!ReadEditStateTarget(state.data(), state.size(), &kind, &set) || kind != PageKind::kProgramSet)
      return nullptr;
    const int32_t index = model.programSets().IndexOf(set);
    if (index < 0) return nullptr;
    auto view = MakeView(model, set);
    view->RestoreEditState(state);
    *title = std::string(model.programSets().NameAt(index));
    return view;
  });
}

ProgramEditor::~ProgramEditor() {
  // The pages' windows hold the session: they go first.
  app_.frame().CloseAllViews();
  environment_.SetPageViewFactory(nullptr);
  environment_.SetSavedViewFactory(nullptr);
  environment_.SetUndoPosition(nullptr);
}

std::unique_ptr<EditorView> ProgramEditor::MakeView(ProgramModel& model, ItemId programSet) {
  CMainFrame& frame = app_.frame();
  return std::make_unique<EditorView>(model, session_, PageKind::kProgramSet, programSet,
                                      EditorOptionsFromConfig(app_.config()),
                                      [&frame](const std::string& prompt) { frame.SetPromptText(prompt); });
}

}  // namespace lumo
