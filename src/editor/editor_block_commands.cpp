// The block commands of the program editor: 加到当前块首尾 (wrap the selected rows into a new
// block), 转换为 (convert the block headed by the cursor row) and 插入判断分支 (a new 判断
// branch), carried out by the flow-block operations of the language layer.
#include <algorithm>

#include "editor/editor_actions.h"
#include "editor/editor_commands.h"
#include "language/code_reader.h"
#include "language/code_rows.h"
#include "language/flow_blocks.h"

namespace lumo {

bool EditorCommands::CodeRowAt(int32_t row, CodeRowRef* ref) const {
  const RowInfo info = page_.Row(row);
  if (info.rowClass != RowKind::kCode && info.rowClass != RowKind::kParameter) return false;
  if (!model_.subprograms().Find(info.item)) return false;
  ref->row = row;
  ref->sub = info.item;
  ref->offset = info.codeOffset;
  ref->parameter = info.rowClass == RowKind::kParameter;
  return true;
}

bool EditorCommands::BlockCommandApplies(uint32_t action) const {
  if (editing_) return false;
  if (WrapEntryOf(action) >= 0) {
    // Both ends of the selection are code rows (the operation reports ends in two subprograms).
    const std::vector<RowRange> rows = view_.RowsToWorkOn();
    CodeRowRef first, last;
    return !rows.empty() && CodeRowAt(rows.front().first, &first) && CodeRowAt(rows.back().last, &last);
  }
  CodeRowRef ref;
  if (!CursorCodeRow(&ref)) return false;
  const CodeView code = CodeOf(*model_.subprograms().Find(ref.sub));
  if (action == kActionInsertBranch) return IsBranchInsertionRow(code, ref.offset);
  const int entry = ConvertEntryOf(action);
  if (entry < 0 || !IsConvertibleHead(code, ref.offset)) return false;
  // Converting into the present command does nothing.
  CallRecord call;
  return RowCall(ref, &call) &&
         !(IsRealLibrary(call.library) &&
           libs_.CommandCode(call.library, int32_t(call.command)) == FlowMenuCommandCode(entry));
}

bool EditorCommands::WrapSelection(int32_t code) {
  if (readOnly_ || editing_) return false;
  status_.clear();
  const std::vector<RowRange> rows = view_.RowsToWorkOn();
  CodeRowRef first, last;
  if (rows.empty() || !CodeRowAt(rows.front().first, &first) || !CodeRowAt(rows.back().last, &last)) return false;
  if (!WrapRows(model_, first.sub, first.offset, last.sub, last.offset, code, libs_, edits_, &status_)) return false;
  // The cursor goes onto the new block's head, which took the first selected row's place.
  view_.ClearSelection();
  AfterChange(first.row);
  anchor_ = view_.cursorRow();
  return true;
}

bool EditorCommands::ConvertCursorBlock(int32_t code) {
  if (readOnly_ || editing_) return false;
  CodeRowRef ref;
  if (!CursorCodeRow(&ref)) return false;
  if (!ConvertBlock(model_, ref.sub, ref.offset, code, libs_, edits_)) return false;
  AfterChange(ref.row);
  return true;
}

bool EditorCommands::InsertBranch() {
  if (readOnly_ || editing_) return false;
  CodeRowRef ref;
  if (!CursorCodeRow(&ref)) return false;
  if (!InsertSwitchBranch(model_, ref.sub, ref.offset, libs_, edits_)) return false;
  // The new branch stands where the cursor's branch stood: the cursor is on it.
  AfterChange(ref.row);
  return true;
}

}  // namespace lumo
