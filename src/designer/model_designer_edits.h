#pragma once
// The window designer's edits carried out in the program model: every request becomes one undo
// step of the program's editing session (the same history as the program editor's), made of the
// field-level changes of WindowEdits. The step's snapshots are the designer's edit-state blocks
// before and after the action; the one after keeps the selection, except that an added unit is
// then the only selection and a delete leaves the window selected. A read-only program refuses
// every request, and a request that changes nothing leaves no step. The session's change notice
// marks the document modified.
//
//   ModelDesignerEdits edits(model, editor.session());
//   WindowDesigners designers(app, model, editor, edits);
#include "designer/arrangement.h"
#include "designer/designer_edits.h"
#include "editor/editing_session.h"
#include "designer/window_edits.h"
#include "model/program_model.h"
#include "shell/system_config.h"

namespace lumo::designer {

class ModelDesignerEdits : public DesignerEdits {
 public:
  // Renames of the window and its units rename their event handlers while the configuration's
  // switch is on (read at each request); without a configuration, as a new one has it (on).
  ModelDesignerEdits(ProgramModel& model, EditingSession& session, const SystemConfig& config)
      : model_(model), session_(session), config_(config) {}
  ModelDesignerEdits(ProgramModel& model, EditingSession& session)
      : ModelDesignerEdits(model, session, NewConfiguration()) {}

  bool Apply(const DesignerRequest& request, DesignerResult* result) override;
  bool Editable() const override { return !session_.readOnly(); }
  bool CanStep(bool redo) const override;
  bool Step(bool redo) override;

 private:
  // Carries out the request's changes (inside the open step).
  bool Run(const DesignerRequest& request, DesignerResult* result);
  bool Arrange(const DesignerRequest& request, Arrangement arrangement);
  // The edits of one request, following the handler-renaming switch.
  WindowEdits Edits() const;
  static const SystemConfig& NewConfiguration();
  bool SetProperties(const DesignerRequest& request);

  ProgramModel& model_;
  EditingSession& session_;
  const SystemConfig& config_;
};

}  // namespace lumo::designer
