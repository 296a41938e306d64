#pragma once
// The window designer's edits carried out in the program model: every request becomes one undo
// step of the program's editing session (the same history as the program editor's), made of the
// field-level changes of WindowEdits. The step's snapshots are the designer's edit-state blocks
// before and after the action; the one after keeps the selection, except that an added unit is
// then the only selection and a delete leaves the window selected. A read-only program refuses
// every request, and a request that changes nothing leaves no step. The session's change notice
// marks the document modified. A unit added starts with the property data `defaults` gives its
// type.
//
//   ModelDesignerEdits edits(model, editor.session(), app.config(), unitDefaults);
//   WindowDesigners designers(app, model, editor, edits, unitDefaults);
#include "designer/arrangement.h"
#include "designer/designer_edits.h"
#include "designer/unit_defaults.h"
#include "designer/window_edits.h"
#include "editor/editing_session.h"
#include "model/program_model.h"
#include "shell/system_config.h"

namespace lumo::designer {

class ModelDesignerEdits : public DesignerEdits {
 public:
  // Renames of the window and its units rename their event handlers while the configuration's
  // switch is on (read at each request); new units start with the data `defaults` gives.
  ModelDesignerEdits(ProgramModel& model, EditingSession& session, const SystemConfig& config,
                     const UnitDefaults& defaults)
      : model_(model), session_(session), config_(config), defaults_(defaults), edits_(model, session.undo().recorder()) {}

  bool Apply(const DesignerRequest& request, DesignerResult* result) override;
  bool Editable() const override { return !session_.readOnly(); }
  bool CanStep(bool redo) const override;
  bool Step(bool redo) override;

 private:
  // Carries out the request's changes (inside the open step).
  bool Run(const DesignerRequest& request, DesignerResult* result);
  bool Arrange(const DesignerRequest& request, Arrangement arrangement);
  // The kept edits, following the handler-renaming switch as it is now.
  WindowEdits& Edits();
  bool SetProperties(const DesignerRequest& request);

  ProgramModel& model_;
  EditingSession& session_;
  const SystemConfig& config_;
  const UnitDefaults& defaults_;
  // Kept from one request to the next: its index of the units stays valid while the window's
  // unit table keeps its order, so a move of k units costs O(k).
  WindowEdits edits_;
};

}  // namespace lumo::designer
