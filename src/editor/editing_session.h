#pragma once
// One program's editing, shared by all of its editor windows: the undo history every change is
// recorded in, the wrapping of each modifying editor action into one undo step (with the
// window's edit state as the step's snapshots), undo and redo, and the notice to every window
// after the program changed, so that each page showing it is built again.
//
//   EditingSession session(model, config.UndoMemoryKilobytes());
//   document.SetUndoPosition(&session.position());    // the modified state reads the history
//   session.Execute(commands, view, kActionCommitEdit);  // one step, or none when refused
//   session.Undo(&view);                                  // the window gets its state back
#include <cstdint>
#include <functional>
#include <vector>

#include "editor/editor_commands.h"
#include "editor/page_view_state.h"
#include "editor/undo_applier.h"
#include "editor/undo_history_position.h"

namespace lumo {

class EditingSession {
 public:
  // A window showing a page of the program.
  class Window {
   public:
    virtual ~Window() = default;
    // The program changed (by any window, or by undo or redo): rebuild the page.
    virtual void ProgramChanged() = 0;
  };

  EditingSession(ProgramModel& model, uint32_t undoLimitKilobytes)
      : undo_(model, undoLimitKilobytes), position_(undo_.recorder()) {}
  EditingSession(const EditingSession&) = delete;
  EditingSession& operator=(const EditingSession&) = delete;

  ProgramUndo& undo() { return undo_; }
  UndoPosition& position() { return position_; }
  // The edits the editor's commands make their changes through (recorded for undo).
  CodeEdits& codeEdits() { return undo_.codeEdits(); }
  TableEdits& tableEdits() { return undo_.tableEdits(); }

  void AddWindow(Window* window);
  void RemoveWindow(Window* window);
  // Called after every change of the program (for the document's modified mark).
  void SetChangedHandler(std::function<void()> changed) { changed_ = std::move(changed); }
  // Asked before every modifying action; true refuses it.
  void SetReadOnlyQuery(std::function<bool()> readOnly) { readOnly_ = std::move(readOnly); }
  bool readOnly() const { return readOnly_ && readOnly_(); }

  // Executes an action of one window's commands. A modifying action is one undo step whose
  // snapshots are the window's edit state before and after; when it does not apply, whatever
  // it changed is taken back and no step remains. True when the action was carried out.
  bool Execute(EditorCommands& commands, PageViewState& view, uint32_t action, uintptr_t argument = 0);

  bool CanUndo() const { return undo_.recorder().CanUndo(); }
  bool CanRedo() const { return undo_.recorder().CanRedo(); }
  // Undoes (redoes) one step; `view`, when given, gets the step's snapshot back when the
  // snapshot is of its page. False when there was nothing to undo (redo).
  bool Undo(PageViewState* view);
  bool Redo(PageViewState* view);

 private:
  bool Step(bool forward, PageViewState* view);
  void NotifyChanged();

  ProgramUndo undo_;
  UndoHistoryPosition position_;
  std::vector<Window*> windows_;
  std::function<void()> changed_;
  std::function<bool()> readOnly_;
};

}  // namespace lumo
