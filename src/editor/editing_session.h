#pragma once
// One program's editing, shared by all of its editor windows: the undo history every change is
// recorded in, the wrapping of each modifying editor action into one undo step (with the
// window's edit state as the step's snapshots), undo and redo, and the notice to every window
// after the program changed, so that each page showing it is built again.
//
// An undo or redo brings the window of the page it changed to the front (opening it when it is
// closed) with the cursor and selection of the step, through the program's PageWindows.
//
//   EditingSession session(model, config.UndoMemoryKilobytes(), pages);
//   document.SetUndoPosition(&session.position());    // the modified state reads the history
//   session.Execute(commands, view, kActionCommitEdit);  // one step, or none when refused
//   session.Undo(&view);                                  // the step's page shows its state
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "editor/editor_commands.h"
#include "editor/page_view_state.h"
#include "editor/undo_applier.h"
#include "editor/undo_history_position.h"
#include "shell/program_change.h"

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

  // The windows of the program's pages, as the session needs them.
  class PageWindows {
   public:
    virtual ~PageWindows() = default;
    // Brings the window of the page an edit-state block names to the front, opening it when it
    // is not open, and puts its cursor and selection where the block has them. False when the
    // page no longer exists.
    virtual bool ShowEditState(const std::vector<uint8_t>& editState) = 0;
    // Brings the window of a page to the front (opening it when needed) and carries out an
    // editor action there: a new item of a page kind asked for on another page. False when the
    // page does not exist or the action was not carried out.
    virtual bool RunOnPage(PageKind kind, ItemId programSet, uint32_t action) = 0;
  };

  EditingSession(ProgramModel& model, uint32_t undoLimitKilobytes, PageWindows& pages)
      : undo_(model, undoLimitKilobytes), position_(undo_.recorder()), pages_(pages) {}
  EditingSession(const EditingSession&) = delete;
  EditingSession& operator=(const EditingSession&) = delete;

  ProgramUndo& undo() { return undo_; }
  PageWindows& pages() { return pages_; }
  // The code ranges the last action, undo or redo replaced (windows follow their open edit
  // boxes through them when they are told that the program changed).
  const CodeShifts& lastCodeShifts() { return undo_.shifts(); }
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

  // A modifying action of a view that is no program editor (the window designer): one undo step
  // from the snapshot `before` to the one `after` gives once `run` is done. Refused while the
  // program is read-only; when `run` fails whatever it changed is taken back. True when the
  // action was carried out and changed the program (only then is a step recorded).
  bool ExecuteStep(std::span<const uint8_t> before, const std::function<bool()>& run,
                   const std::function<std::vector<uint8_t>()>& after);

  // What the last action, undo or redo did to the program's items (valid while the windows and
  // the changed handler are told about it): the work pane's program tree follows it.
  const ProgramChange& lastChange() const { return lastChange_; }

  bool CanUndo() const { return undo_.recorder().CanUndo(); }
  bool CanRedo() const { return undo_.recorder().CanRedo(); }
  // Undoes (redoes) one step; `view`, when given, gets the step's snapshot back when the
  // snapshot is of its page; otherwise the page the snapshot names is shown by the page
  // windows. False when there was nothing to undo (redo).
  bool Undo(PageViewState* view);
  bool Redo(PageViewState* view);

 private:
  bool Step(bool forward, PageViewState* view);
  void NotifyChanged();
  // Reads the step just done (forward) or undone into lastChange_.
  void NoteStep(size_t index, bool forward);

  ProgramUndo undo_;
  UndoHistoryPosition position_;
  PageWindows& pages_;
  std::vector<Window*> windows_;
  std::function<void()> changed_;
  std::function<bool()> readOnly_;
  ProgramChange lastChange_;
};

}  // namespace lumo
