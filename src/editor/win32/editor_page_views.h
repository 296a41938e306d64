#pragma once
// The program editor installed in the environment: one EditingSession for the program the
// environment holds (its undo history is the document's modified state), and the factory that
// makes an EditorView of a program set's page with the configuration's editor options and the
// frame's prompt line. Lives as long as the environment:
//   CEnvironment environment(app);
//   ProgramEditor editor(app, environment);
#include "editor/editing_session.h"
#include "shell/win32/environment.h"
#include "shell/win32/lumo_app.h"

namespace lumo {

class EditorView;

class ProgramEditor {
 public:
  ProgramEditor(CLumoApp& app, CEnvironment& environment);
  ~ProgramEditor();
  ProgramEditor(const ProgramEditor&) = delete;
  ProgramEditor& operator=(const ProgramEditor&) = delete;

  EditingSession& session() { return session_; }

 private:
  std::unique_ptr<EditorView> MakeView(ProgramModel& model, ItemId programSet);

  CLumoApp& app_;
  CEnvironment& environment_;
  EditingSession session_;
};

}  // namespace lumo
