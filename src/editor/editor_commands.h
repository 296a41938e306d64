#pragma once
// The editing commands of the program editor over one page and its view state: the in-place
// edit session of a cell, new rows, deleting rows and making drafts, the table commands (yes/no
// cells, new items) and the cursor moves, executed by action code (editor_actions.h).
//
// Every change of statement code goes through the `CodeEdits` given at construction, and every
// change of the program's tables through the `TableEdits`, so that an undo recorder behind those
// interfaces sees each operation of a command. After each change the page is rebuilt and the
// cursor kept on its row index (clamped to the page), or put on the new item's name cell.
//
// Usage:
//   EditorCommands cmds(model, libs, page, view, edits, tableEdits);
//   cmds.Execute(kActionBeginEdit, 'a');     // edit box opens with "a"
//   cmds.SetEditText("a ＝ 1");
//   cmds.Execute(kActionCommitEdit);         // false: the edit stays open, status() tells why
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/page_model.h"
#include "editor/page_view_state.h"
#include "language/code_edits.h"
#include "language/library_lookup.h"
#include "language/name_input.h"
#include "language/request_service.h"
#include "language/table_edits.h"
#include "model/program_model.h"

namespace lumo {

class EditorCommands {
 public:
  EditorCommands(ProgramModel& model, const LibraryLookup& libs, Page& page, PageViewState& view,
                 CodeEdits& edits, TableEdits& tables);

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
  // all selected otherwise). Statement rows, parameter rows (one argument each) and the text
  // cells of table value rows can be edited here. False when refused.
  bool BeginEdit(std::string_view typed = {});
  bool editing() const { return editing_; }
  const std::string& editText() const { return editText_; }
  void SetEditText(std::string text) { editText_ = std::move(text); }
  int32_t selectionStart() const { return selStart_; }
  int32_t selectionEnd() const { return selEnd_; }
  // Stores the edit text into the row: through the line parser, or as a draft. True when the
  // row was stored and the edit box closed; false when the edit stays open: the parser's error
  // list text is in status() (empty when the user refused to add a missing name).
  // A table cell is stored through its table's parser (`asDraft` does not apply there).
  bool CommitEdit(bool asDraft = false);
  void CancelEdit();
  // The last command's message for the status line (the parser's errors), or empty.
  const std::string& status() const { return status_; }

  // ---- row commands on the cursor row or the selection
  bool NewRow(bool after);
  bool DeleteSelectedRows();
  bool MakeDraft();

  // ---- table commands (editor_table_commands.cpp)
  // Space on a yes/no cell: sets or clears that flag of the row's item.
  bool ToggleCheck();
  // Enter (after) and Ins (before) on a table row: a new empty item of the row's table; on a
  // title row, or the head row of a subprogram, data type, DLL command or program set, the new
  // item becomes the first of the table below. The cursor goes onto its name cell.
  bool NewTableRow(bool after);
  // 新现行单元: a new item of the page's kind after the cursor's (a subprogram on a program-set
  // page, a data type, a global, a DLL command, a constant, a picture, a sound).
  bool NewPageItem();
  // 新局部容器: a new local at the end of the cursor's subprogram's locals.
  bool NewLocal();
  // 新参数 on a subprogram's or DLL command's table rows: a new parameter (after the cursor's
  // parameter, otherwise at the end).
  bool NewParameter();

 private:
  struct CodeRowRef;
  // The cursor's statement row (or, with `parameterRows`, also its parameter row); false on
  // any other row.
  bool CursorCodeRow(CodeRowRef* ref, bool parameterRows = false) const;
  bool CommitArgument(const CodeRowRef& ref, bool asDraft);
  bool StoreCall(const CodeRowRef& ref, const std::vector<uint8_t>& call);
  std::string PlainText(const CodeRowRef& ref) const;
  void AfterChange(int32_t cursorRow);

  // ---- table side (editor_table_commands.cpp)
  // What deleting the selected rows removes besides code rows.
  struct TableRowDeletion {
    struct Record {
      ItemTable table;
      ItemId owner;
      ItemId id;
    };
    std::vector<Record> records;      // variables, parameters, locals, members, constants, ...
    std::vector<ItemId> objects;      // data types and DLL commands (with their members)
    std::vector<ItemId> subprograms;  // subprograms whose rows are all selected
    bool empty() const { return records.empty() && objects.empty() && subprograms.empty(); }
    bool Covers(ItemId sub) const {
      return std::find(subprograms.begin(), subprograms.end(), sub) != subprograms.end();
    }
  };
  // Where a new container or constant-table entry goes.
  struct InsertTarget {
    ItemTable table = ItemTable::kGlobals;
    ItemId owner;
    uint32_t constantTag = 0;  // constants, pictures and sounds: their tag
    int32_t index = -1;        // before this item of the table (-1 appends)
  };
  bool CursorOnValueRow() const;
  // Whether a table-side action applies at the cursor (BeginEdit, new rows, the table actions).
  bool TableActionEnabled(uint32_t action) const;
  bool BeginTableEdit(std::string_view typed);
  // Stores the open edit of a table cell; `verbatim` (Alt+Enter) keeps a constant's value as
  // the typed text. False when no table cell is being edited or the text is refused.
  bool CommitTableEdit(bool verbatim);
  // Checks a name typed into a name cell; false with the error in status().
  bool CheckTableName(const RowInfo& info, std::string_view name);
  // Replaces the record of a record-table item unless it already is `record`.
  bool StoreRecord(ItemId item, const std::vector<uint8_t>& record);
  // The items behind the selected table rows and the subprograms selected whole.
  TableRowDeletion CollectTableRowDeletion() const;
  bool DeleteTableItems(const TableRowDeletion& deletion);
  bool IsSelectedWhole(int32_t subprogramIndex) const;
  // Where Enter/Ins and 新参数 put a new entry at the cursor; false where they do not apply.
  bool NewRowTarget(InsertTarget* target, bool after) const;
  bool NewParameterTarget(InsertTarget* target) const;
  // Inserts a new container (variable, parameter, local, member, DLL parameter) or constant
  // table entry with a default name made unique, and moves the cursor onto it.
  bool InsertNewEntry(const InsertTarget& target);
  // Rebuilds the page and puts the cursor on the name cell of the item's value row.
  void CursorOntoItem(ItemId item);

  ProgramModel& model_;
  const LibraryLookup& libs_;
  Page& page_;
  PageViewState& view_;
  CodeEdits& edits_;
  TableEdits& tables_;
  RequestService* requests_ = nullptr;
  const NameInput* names_ = nullptr;
  bool readOnly_ = false;

  int32_t anchor_ = 0;  // where a selection made with the Shift moves began

  bool editing_ = false;
  // The edited row, kept as (subprogram, code offset): items the parser creates on commit add
  // table rows above it.
  RowPosition editPosition_;
  int32_t editCell_ = 0;
  // A table cell's edit: the item of its row (invalid while a code row is edited).
  ItemId editItem_;
  std::string editText_;
  int32_t selStart_ = 0, selEnd_ = 0;
  std::string status_;
};

}  // namespace lumo
