#pragma once
// The editing commands of the program editor over one page and its view state: the in-place
// edit session of a cell, new rows, deleting rows and making drafts, and the cursor moves,
// executed by action code (editor_actions.h).
//
// Every change of statement code goes through the `CodeEdits` given at construction, so that an
// undo recorder behind that interface sees each byte operation of a command. After each change
// the page is rebuilt and the cursor kept on its row index (clamped to the page).
//
// Usage:
//   EditorCommands cmds(model, libs, page, view, edits);
//   cmds.Execute(kActionBeginEdit, 'a');     // edit box opens with "a"
//   cmds.SetEditText("a ＝ 1");
//   cmds.Execute(kActionCommitEdit);         // false: the edit stays open, status() tells why
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/page_model.h"
#include "editor/page_view_state.h"
#include "language/code_edits.h"
#include "language/library_lookup.h"
#include "language/name_input.h"
#include "language/request_service.h"
#include "model/program_model.h"

namespace lumo {

class EditorCommands {
 public:
  EditorCommands(ProgramModel& model, const LibraryLookup& libs, Page& page, PageViewState& view,
                 CodeEdits& edits);

  // A read-only program refuses every modifying action (and the opening of an edit box, whose
  // commit would be refused anyway), silently.
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool readOnly() const { return readOnly_; }
  // Asked when a typed line names a missing item; without one, missing items are refused.
  void SetRequestService(RequestService* requests) { requests_ = requests; }
  void SetNameInput(const NameInput* names) { names_ = names; }

  // Executes an action; false when it is unknown, refused or does not apply here.
  bool Execute(uint32_t action, uintptr_t argument = 0);
  bool IsEnabled(uint32_t action) const;

  // ---- the in-place edit session
  // Opens the edit box on the cursor cell: with `typed` as its whole text (caret behind it), or
  // with the cell's text (a code row's plain statement text; caret at the end for code cells,
  // all selected otherwise). Statement rows and parameter rows (one argument each) can be
  // edited here; table cells not yet. False when refused.
  bool BeginEdit(std::string_view typed = {});
  bool editing() const { return editing_; }
  const std::string& editText() const { return editText_; }
  void SetEditText(std::string text) { editText_ = std::move(text); }
  int32_t selectionStart() const { return selStart_; }
  int32_t selectionEnd() const { return selEnd_; }
  // Stores the edit text into the row: through the line parser, or as a draft. True when the
  // row was stored and the edit box closed; false when the edit stays open: the parser's error
  // list text is in status() (empty when the user refused to add a missing name).
  bool CommitEdit(bool asDraft = false);
  void CancelEdit();
  // The last command's message for the status line (the parser's errors), or empty.
  const std::string& status() const { return status_; }

  // ---- row commands on the cursor row or the selection
  bool NewRow(bool after);
  bool DeleteSelectedRows();
  bool MakeDraft();

 private:
  struct CodeRowRef;
  // The cursor's statement row (or, with `parameterRows`, also its parameter row); false on
  // any other row.
  bool CursorCodeRow(CodeRowRef* ref, bool parameterRows = false) const;
  bool CommitArgument(const CodeRowRef& ref, bool asDraft);
  bool StoreCall(const CodeRowRef& ref, const std::vector<uint8_t>& call);
  std::string PlainText(const CodeRowRef& ref) const;
  void AfterChange(int32_t cursorRow);

  ProgramModel& model_;
  const LibraryLookup& libs_;
  Page& page_;
  PageViewState& view_;
  CodeEdits& edits_;
  RequestService* requests_ = nullptr;
  const NameInput* names_ = nullptr;
  bool readOnly_ = false;

  int32_t anchor_ = 0;  // where a selection made with the Shift moves began

  bool editing_ = false;
  // The edited row, kept as (subprogram, code offset): items the parser creates on commit add
  // table rows above it.
  RowPosition editPosition_;
  int32_t editCell_ = 0;
  std::string editText_;
  int32_t selStart_ = 0, selEnd_ = 0;
  std::string status_;
};

}  // namespace lumo
