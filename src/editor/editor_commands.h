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
//   EditorCommands cmds(model, libs, page, view, edits, tableEdits, requests);
//   cmds.Execute(kActionBeginEdit, 'a');     // edit box opens with "a"
//   cmds.SetEditText("a ＝ 1");
//   cmds.Execute(kActionCommitEdit);         // false: the edit stays open, status() tells why
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/code_shifts.h"
#include "editor/page_model.h"
#include "language/code_reader.h"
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
  // `requests` answers the questions of a commit: the compile-error question and the offers to
  // add a missing name (the environment's dialogs, or a fixed policy).
  EditorCommands(ProgramModel& model, const LibraryLookup& libs, Page& page, PageViewState& view,
                 CodeEdits& edits, TableEdits& tables, RequestService& requests);

  // A read-only program refuses every modifying action (and the opening of an edit box, whose
  // commit would be refused anyway), silently.
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool readOnly() const { return readOnly_; }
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
  // Stores the edit text into the row: through the line parser, or as a draft. A statement row
  // that does not parse asks the compile-error question: its draft answer stores the text as a
  // draft (comment and breakpoint kept), any other answer keeps the edit open. Items the user
  // agreed to add are created in the same undo step. True when the row was stored and the edit
  // box closed; false when the edit stays open: status() then holds "编译错误：" and the
  // error list, or is empty when the user refused to add a missing name.
  // A table cell is stored through its table's parser (`asDraft` does not apply there).
  bool CommitEdit(bool asDraft = false);
  void CancelEdit();
  // After the program changed under an open edit (a command of the menu or of another window,
  // an undo): the edit follows its row to where the change moved it (the cursor goes there
  // too); when its row was removed, the edit is cancelled and false returned. `shifts` are the
  // code ranges the change replaced; the page must have been rebuilt already.
  bool FollowEdit(const CodeShifts& shifts);
  // The row the open edit belongs to (-1 when no edit is open).
  int32_t EditRow() const { return editing_ ? view_.RowOfPosition(editPosition_) : -1; }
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
  // parameter, otherwise at the end). On a statement row: a new empty argument at the end of
  // its call; on a parameter row: one after that argument (see NewArgument).
  bool NewParameter();
  // 新程序集: a new program set after the page's, with a default name; its id is then
  // newProgramSet() (the view opens its page).
  bool NewProgramSet();
  ItemId newProgramSet() const { return newProgramSet_; }

  // ---- arguments (editor_argument_commands.cpp)
  // Enter (after) and Ins (before) on a parameter row, and 新参数 on a statement or parameter
  // row: an empty argument (0x16) in the call that owns the row's argument (the statement's
  // call on a statement row, appended). Only calls that can take one more: a library command
  // that repeats its last parameter, a subprogram or DLL command with fewer arguments than
  // parameters. The call shows its arguments afterwards and the cursor goes onto the new one.
  bool NewArgument(bool after);
  bool NewArgumentApplies() const;

  // ---- block commands (editor_block_commands.cpp)
  // 加到当前块首尾 with the flow command `code` (1 如果, 2 如果真, 3 判断 or a loop head code):
  // the selected rows (or the cursor row) become the body of a new block. On failure the
  // reason is in status() and nothing changed.
  bool WrapSelection(int32_t code);
  // 转换为: the block headed by the cursor row becomes a block of the flow command `code`.
  bool ConvertCursorBlock(int32_t code);
  // 插入判断分支: an empty 判断 branch in front of the cursor's branch (or of 默认).
  bool InsertBranch();

  // ---- code-row and navigation commands (editor_code_commands.cpp)
  // 修改备注: opens the edit box on the cursor statement row's comment (caret at the end);
  // committing stores the text as the row's comment and leaves flags and call as they are.
  bool BeginCommentEdit();
  bool editingComment() const { return editingComment_; }
  // The view reports the caret selection of the open edit box (kept for 进行上次编辑).
  void SetEditSelection(int32_t start, int32_t end);
  // 重新处理: parses a draft row's text again (it becomes a statement when it parses), and
  // commits again a statement or parameter row that refers to an item no longer there, so a
  // name that exists again is linked. False, with nothing changed, on any other row or when
  // the text still does not parse (status() then holds the parser's errors).
  bool Reprocess();
  // Follows the flow arrow entering the cursor row backwards (`down` false) or leaving it
  // forwards: loop tail and head, a branch and the one before it, the first row of an else or
  // default part and the branch before it, the row after a 如果 or 判断 block and the block's
  // last branch. False on rows without such an arrow.
  bool MoveToRelatedPosition(bool down);
  // To the previous or next subprogram (program-set pages) or item of the page's table.
  bool MoveToAdjacentItem(bool down);

  // Where 跳转到定义处 leads: the subprogram or DLL command the cursor row calls, else the first
  // one met among its arguments, depth first (subprogram pointers included).
  struct DefinitionTarget {
    enum class Kind : uint8_t { kSubprogram, kDllCommand };
    ItemId item;
    Kind kind = Kind::kSubprogram;
    std::string name;  // GBK
  };
  bool FindDefinition(DefinitionTarget* target) const;
  // Jumps to the definition: a subprogram of this page's program set gets the cursor; any
  // other target is handed to the opener (the view opens its page). The row jumped from
  // becomes the last edit position. False when the row calls no existing user item.
  bool GoToDefinition();
  void SetDefinitionOpener(std::function<void(const DefinitionTarget&)> opener) {
    definitionOpener_ = std::move(opener);
  }
  // The target of the last successful GoToDefinition.
  const DefinitionTarget& lastDefinition() const { return lastDefinition_; }

  // 进行上次编辑 (Tab): the row, cell and caret selection of the last edit opened and not
  // cancelled (or the row go-to-definition jumped from).
  struct LastEditPosition {
    bool valid = false;
    RowPosition row;
    int32_t cell = 0;
    int32_t selStart = -1, selEnd = -1;  // -1: caret at the end of the text
    bool comment = false;                // the edit was of the row's comment
  };
  const LastEditPosition& lastEdit() const { return lastEdit_; }
  bool ResumeLastEdit();
  // Whether the cursor cell is the last edit position (Space and a click there resume it).
  bool AtLastEditPosition() const;

  bool SelectAll();
  // Shows (or hides) the arguments of the cursor's statement or nested-call row one row each.
  bool SetArgumentsExpanded(bool expanded);
  // From a parameter row to the statement row that owns it.
  bool MoveToOwnerStatement();
  // The action an arrow key means at the cursor: → expands a row's arguments, ← collapses them
  // or, on a parameter row, goes to its statement; otherwise the plain cursor move.
  uint32_t ArrowKeyAction(bool right) const;

 private:
  // A statement row of the page: its subprogram and its line's code offset.
  struct CodeRowRef {
    int32_t row = -1;
    ItemId sub;
    int32_t offset = -1;
    bool parameter = false;  // a parameter row: its offset is the argument element's
  };
  // The cursor's statement row (or, with `parameterRows`, also its parameter row); false on
  // any other row.
  bool CursorCodeRow(CodeRowRef* ref, bool parameterRows = false) const;
  // The commit of a code row, with the questions answered by `requests`.
  bool CommitEdit(bool asDraft, RequestService& requests);
  bool CommitArgument(const CodeRowRef& ref, bool asDraft, RequestService& requests);
  // The call record of a statement row (false when the row holds none).
  bool RowCall(const CodeRowRef& ref, CallRecord* call) const;
  bool StoreCall(const CodeRowRef& ref, const std::vector<uint8_t>& call);
  std::string PlainText(const CodeRowRef& ref) const;
  void AfterChange(int32_t cursorRow);
  bool CommitComment();
  void RecordEditOpened(bool comment);
  bool BlockCommandApplies(uint32_t action) const;
  // The code row (statement or parameter row) at `row`; false on any other row.
  bool CodeRowAt(int32_t row, CodeRowRef* ref) const;
  // Where NewArgument puts the new argument: the subprogram, the line of the statement, the
  // call record that takes it and the offset the 0x16 goes to. False where it does not apply.
  struct ArgumentTarget {
    ItemId sub;
    int32_t line = -1;
    int32_t callStart = -1;
    uint16_t callFlags = 0;
    int32_t at = -1;
  };
  bool FindArgumentTarget(bool after, ArgumentTarget* target) const;
  bool IsExpandable(bool expanded) const;
  bool IsCodeCommandApplicable(uint32_t action) const;
  int32_t RelatedRow(bool down) const;       // -1 when the cursor row has no such arrow
  int32_t AdjacentItemRow(bool down) const;  // -1 when there is no such item
  // The cursor row for 重新处理: a draft statement row, or a row naming a missing item.
  bool ReprocessApplies(CodeRowRef* ref) const;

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
  RequestService& requests_;
  const NameInput* names_ = nullptr;
  bool readOnly_ = false;

  int32_t anchor_ = 0;  // where a selection made with the Shift moves began

  bool editing_ = false;
  // The edited row, kept as (subprogram, code offset): items the parser creates on commit add
  // table rows above it.
  RowPosition editPosition_;
  int32_t editCell_ = 0;
  // A table cell's edit: the item of its row (invalid while a code row is edited), and which
  // head row of a DLL command it is.
  ItemId editItem_;
  int32_t editHeadRow_ = 0;
  // A code row's edit: its subprogram and the code offset of its row (followed through the
  // changes made while the box is open).
  ItemId editSub_;
  int32_t editOffset_ = -1;
  std::string editText_;
  int32_t selStart_ = 0, selEnd_ = 0;
  std::string status_;

  bool editingComment_ = false;
  LastEditPosition lastEdit_;
  LastEditPosition lastEditBeforeOpen_;  // restored when the open edit is cancelled
  std::function<void(const DefinitionTarget&)> definitionOpener_;
  DefinitionTarget lastDefinition_;
  ItemId newProgramSet_;
};

}  // namespace lumo
