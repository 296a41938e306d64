#include "editor/editing_session.h"

#include <algorithm>

#include "editor/editor_actions.h"
#include "editor/step_change.h"

namespace lumo {

void EditingSession::AddWindow(Window* window) {
  if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
}

void EditingSession::RemoveWindow(Window* window) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

bool EditingSession::Execute(EditorCommands& commands, PageViewState& view, uint32_t action,
                             uintptr_t argument) {
  // The command set refuses what a read-only program does not allow (the opening of an edit
  // box too, whose commit would be refused).
  commands.SetReadOnly(readOnly());
  if (!IsModifyingEditorAction(action)) return commands.Execute(action, argument);
  undo_.shifts().Clear();
  lastChange_.Clear();
  if (commands.readOnly()) return false;
  const std::vector<uint8_t> before = view.WriteEditState();
  undo_.Begin(before);
  if (!commands.Execute(action, argument)) {
    // Whatever the action changed before it failed is taken back; the pages built in between
    // are built again.
    const bool changedSome = undo_.recorder().HasPendingRecords();
    undo_.Cancel();
    if (changedSome) NotifyChanged();
    return false;
  }
  if (!undo_.End(view.WriteEditState())) return true;  // carried out, but it changed nothing
  NoteStep(undo_.recorder().doneSteps() - 1, true);
  NotifyChanged();
  return true;
}

bool EditingSession::ExecuteStep(std::span<const uint8_t> before, const std::function<bool()>& run,
                                 const std::function<std::vector<uint8_t>()>& after) {
  undo_.shifts().Clear();
  lastChange_.Clear();
  if (readOnly()) return false;
  undo_.Begin(before);
  if (!run()) {
    const bool changedSome = undo_.recorder().HasPendingRecords();
    undo_.Cancel();
    if (changedSome) NotifyChanged();
    return false;
  }
  if (!undo_.End(after())) return false;  // nothing changed: no step
  NoteStep(undo_.recorder().doneSteps() - 1, true);
  NotifyChanged();
  return true;
}

bool EditingSession::Undo(PageViewState* view) { return Step(false, view); }
bool EditingSession::Redo(PageViewState* view) { return Step(true, view); }

bool EditingSession::Step(bool forward, PageViewState* view) {
  std::vector<uint8_t> snapshot;
  undo_.shifts().Clear();
  lastChange_.Clear();
  if (!(forward ? undo_.Redo(&snapshot) : undo_.Undo(&snapshot))) return false;
  const size_t done = undo_.recorder().doneSteps();
  NoteStep(forward ? done - 1 : done, forward);
  NotifyChanged();  // the pages are built again before the snapshot's rows are looked up
  if (snapshot.empty()) return true;
  // The window of the step's page comes to the front and shows the state of the step.
  if (!view || !view->RestoreEditState(snapshot.data(), snapshot.size())) pages_.ShowEditState(snapshot);
  return true;
}

void EditingSession::NoteStep(size_t index, bool forward) {
  const std::span<const uint8_t> step = undo_.recorder().StepBytes(index);
  if (step.empty()) lastChange_.whole = true;
  else NoteStepChange(step, forward, lastChange_);
}

void EditingSession::NotifyChanged() {
  // A copy: a window may close itself when its page no longer exists.
  const std::vector<Window*> windows = windows_;
  for (Window* w : windows) w->ProgramChanged();
  if (changed_) changed_();
}

}  // namespace lumo
