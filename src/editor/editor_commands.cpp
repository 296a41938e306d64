#include "editor/editor_commands.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "editor/application_requests.h"
#include "editor/editor_actions.h"
#include "editor/editor_texts.h"
#include "language/code_bytes.h"
#include "language/code_reader.h"
#include "language/code_rows.h"
#include "language/code_tables.h"
#include "language/code_writer.h"
#include "language/error_list.h"
#include "language/flow_blocks.h"
#include "language/index_rebuild.h"
#include "language/line_parser.h"
#include "language/row_deletion.h"
#include "language/statement_text.h"

namespace lumo {

namespace {

// The call that parameter row `row` of subprogram `subId` is an argument of, and its position.
std::optional<ArgumentSlot> ArgumentSlotOf(const Page& page, const ProgramModel& model,
                                           ItemId subId, int32_t row) {
  int32_t argument = 0;
  const int32_t owner = page.ParameterOwner(row, &argument);
  const Subprogram* sub = model.subprograms().Find(subId);
  if (owner < 0 || !sub) return std::nullopt;
  const CodeView code = CodeOf(*sub);
  CallRecord call;
  if (!ReadCallRecord(code, CallRecordOfRow(code, page.Row(owner).codeOffset), &call))
    return std::nullopt;
  return ArgumentSlot{call.command, call.library, argument};
}

}  // namespace

EditorCommands::EditorCommands(ProgramModel& model, const LibraryLookup& libs, Page& page,
                               PageViewState& view, CodeEdits& edits, TableEdits& tables,
                               RequestService& requests)
    : model_(model), libs_(libs), page_(page), view_(view), edits_(edits), tables_(tables),
      requests_(requests) {}

bool EditorCommands::CursorCodeRow(CodeRowRef* ref, bool parameterRows) const {
  RowInfo info = page_.Row(view_.cursorRow());
  bool parameter = info.rowClass == RowKind::kParameter;
  if (info.rowClass != RowKind::kCode && !(parameter && parameterRows)) return false;
  const Subprogram* sub = model_.subprograms().Find(info.item);
  if (!sub) return false;
  RowClass rowClass = RowClassAt(CodeOf(*sub), info.codeOffset);
  if (parameter ? rowClass != kRowArgument && rowClass != kRowNestedCall : rowClass != kRowStatement)
    return false;
  ref->parameter = parameter;
  ref->row = view_.cursorRow();
  ref->sub = info.item;
  ref->offset = info.codeOffset;
  return true;
}

std::string EditorCommands::PlainText(const CodeRowRef& ref) const {
  const Subprogram* sub = model_.subprograms().Find(ref.sub);
  if (!sub) return {};
  StatementText text(model_, libs_, page_.options().symbols,
                     {false, false, page_.options().qualifiedNames});
  return ref.parameter ? text.Element(CodeOf(*sub), ref.offset) : text.Line(CodeOf(*sub), ref.offset);
}

void EditorCommands::AfterChange(int32_t cursorRow) {
  page_.Rebuild();
  view_.AfterRebuild();
  view_.SetCursor(cursorRow, view_.cursorCell());
}

bool EditorCommands::RowCall(const CodeRowRef& ref, CallRecord* call) const {
  const Subprogram* sub = model_.subprograms().Find(ref.sub);
  if (!sub) return false;
  const CodeView code = CodeOf(*sub);
  const int32_t pos = CallRecordOfRow(code, ref.offset);
  return pos >= 0 && ReadCallRecord(code, pos, call);
}

bool EditorCommands::StoreCall(const CodeRowRef& ref, const std::vector<uint8_t>& call) {
  if (!ReplaceRowWithStatement(model_, ref.sub, ref.offset, call, libs_, edits_)) return false;
  AfterChange(ref.row);
  return true;
}

// The parser's error list as the compile-error question shows it; a failure without an entry
// (none is known) still names one, so no question or prompt is ever empty.
static std::string FormattedErrors(ErrorList& errors) {
  if (errors.empty()) errors.Add(kErrInvalidToken);
  return errors.Format();
}

// ---- the in-place edit session

bool EditorCommands::BeginEdit(std::string_view typed) {
  if (readOnly_) return false;
  if (CursorOnValueRow()) return BeginTableEdit(typed);
  CodeRowRef ref;
  if (!CursorCodeRow(&ref, true)) return false;
  editing_ = true;
  editItem_ = ItemId();
  editPosition_ = view_.PositionOfRow(ref.row);
  editCell_ = view_.cursorCell();
  status_.clear();
  editText_ = typed.empty() ? PlainText(ref) : std::string(typed);
  // Code cells open with the caret at the end of their text.
  selStart_ = selEnd_ = int32_t(editText_.size());
  RecordEditOpened(false);
  return true;
}

void EditorCommands::CancelEdit() {
  editing_ = false;
  editingComment_ = false;
  editPosition_ = {};
  editItem_ = ItemId();
  editSub_ = ItemId();
  editOffset_ = -1;
  editText_.clear();
}

bool EditorCommands::FollowEdit(const CodeShifts& shifts) {
  if (!editing_) return false;
  int32_t row = -1;
  if (editItem_.valid()) {
    // A table cell's edit belongs to its item: the row that shows the item now.
    for (int32_t r = 0; r < page_.RowCount() && row < 0; ++r) {
      const RowInfo info = page_.Row(r);
      if (info.rowClass == RowKind::kCode || info.rowClass == RowKind::kParameter) {
        r = page_.SubprogramEndRow(info.subprogramIndex) - 1;  // code rows hold no items
        continue;
      }
      if (info.rowClass == RowKind::kValue && info.item == editItem_ && info.dllHeadRow == editHeadRow_) row = r;
    }
  } else {
    // A code row's edit: its row start followed through the replaced code ranges.
    int32_t index = -1;
    for (int32_t i = 0; i < page_.SubprogramCount() && index < 0; ++i)
      if (page_.SubprogramId(i) == editSub_) index = i;
    int32_t offset = editOffset_;
    if (index >= 0 && offset >= 0 && shifts.Follow(editSub_, &offset)) {
      const int32_t r = page_.CodeRowAtOrAfter(index, offset);
      const RowInfo info = page_.Row(r);
      if (r >= 0 && r < page_.SubprogramEndRow(index) && info.item == editSub_ && info.codeOffset == offset &&
          (info.rowClass == RowKind::kCode || info.rowClass == RowKind::kParameter)) {
        row = r;
        editOffset_ = offset;
      }
    }
  }
  const bool recorded = lastEdit_.valid && lastEdit_.row == editPosition_ && lastEdit_.cell == editCell_;
  if (row < 0) {
    // The row is gone: so is its edit, which is then no last edit position either.
    if (recorded) lastEdit_ = lastEditBeforeOpen_;
    CancelEdit();
    return false;
  }
  editPosition_ = view_.PositionOfRow(row);
  if (recorded) lastEdit_.row = editPosition_;
  view_.ClearSelection();
  view_.SetCursor(row, editCell_);
  return true;
}

bool EditorCommands::CommitEdit(bool asDraft) { return CommitEdit(asDraft, requests_); }

bool EditorCommands::CommitEdit(bool asDraft, RequestService& requests) {
  if (!editing_ || readOnly_) return false;
  if (editItem_.valid()) return CommitTableEdit(false);
  if (editingComment_) return CommitComment();
  status_.clear();
  // The page may have been rebuilt while the box was open: the edit belongs to its row.
  view_.SetCursor(view_.RowOfPosition(editPosition_), editCell_);
  CodeRowRef ref;
  if (!CursorCodeRow(&ref, true)) {
    CancelEdit();
    return false;
  }
  if (ref.parameter) return CommitArgument(ref, asDraft, requests);
  CallRecord previous;
  if (!RowCall(ref, &previous)) return false;
  // Copies: the code may move once the parser creates items.
  const std::string comment(previous.comment);
  const uint16_t keptFlags = previous.flags & kCallBreakpoint;

  std::vector<uint8_t> call;
  auto draftCall = [&](std::string_view text) {
    call.clear();
    CodeWriter(call).CallHead(0, kLibNoCall, keptFlags, text, comment).NoTarget().EndCall();
  };
  if (asDraft) {
    draftCall(editText_);
  } else {
    ErrorList errors;
    NameInput plainNames;
    LineParser parser(model_, libs_, errors, requests, names_ ? *names_ : plainNames);
    ParsedLine parsed = parser.ParseStatement(ref.sub, editText_, &previous);
    switch (parsed.status) {
      case ParsedLine::Status::kParsed:
        if (!parser.CreateReserved(ref.sub, parsed.reservations, &tables_)) {
          // What was added before the failure is taken back with the failed command.
          status_ = kItemsNotCreatedText;
          return false;
        }
        call = std::move(parsed.bytes);
        break;
      case ParsedLine::Status::kEmpty:
        draftCall({});
        break;
      case ParsedLine::Status::kDraft:
        draftCall(editText_);
        break;
      case ParsedLine::Status::kError: {
        // The user chooses between editing on and keeping the text as a draft.
        const std::string list = FormattedErrors(errors);
        errors.Clear();
        status_ = QuestionStatusText(kRequestCompileError, list);
        if (AskCompileError(requests, list) != kAnswerStoreAsDraft) return false;
        status_.clear();
        draftCall(editText_);
        break;
      }
      case ParsedLine::Status::kRefused:
        return false;
    }
  }
  // The parser may have added items to the program: the row's offset is looked up again.
  page_.Rebuild();
  view_.AfterRebuild();
  view_.SetCursor(view_.RowOfPosition(editPosition_), editCell_);
  if (!CursorCodeRow(&ref) || !StoreCall(ref, call)) return false;
  CancelEdit();
  return true;
}

// A parameter row holds one argument element: the typed text replaces that element.
bool EditorCommands::CommitArgument(const CodeRowRef& ref, bool asDraft, RequestService& requests) {
  // An argument cannot be kept as a draft: only statement rows hold draft texts.
  if (asDraft) return false;
  ErrorList errors;
  NameInput plainNames;
  LineParser parser(model_, libs_, errors, requests, names_ ? *names_ : plainNames);
  std::optional<ArgumentSlot> slot = ArgumentSlotOf(page_, model_, ref.sub, ref.row);
  ParsedLine parsed = parser.ParseParameter(ref.sub, editText_, slot ? &*slot : nullptr);
  std::vector<uint8_t> element;
  switch (parsed.status) {
    case ParsedLine::Status::kParsed:
      if (!parser.CreateReserved(ref.sub, parsed.reservations, &tables_)) {
        status_ = kItemsNotCreatedText;
        return false;
      }
      element = std::move(parsed.bytes);
      break;
    case ParsedLine::Status::kEmpty:
      element = {kElemEmpty};
      break;
    case ParsedLine::Status::kError:
      // No question here: the draft it offers cannot be kept in a parameter row. The errors
      // go to the prompt line.
      status_ = QuestionStatusText(kRequestCompileError, FormattedErrors(errors));
      return false;
    case ParsedLine::Status::kRefused:
      return false;
    case ParsedLine::Status::kDraft:
      // Only statement rows hold drafts: the argument stays in editing, and the prompt says why.
      status_ = kArgumentNoDraftText;
      return false;
  }
  Subprogram* sub = model_.subprograms().Find(ref.sub);
  if (!sub || element.empty()) return false;
  int32_t length = ElementLength(CodeOf(*sub), ref.offset);
  if (length <= 0 || !edits_.ReplaceRange(ref.sub, ref.offset, length, element.data(),
                                          int32_t(element.size())))
    return false;
  // A nested call's parameter rows may have come or gone: the rows are found again.
  SubprogramCode sc(*sub);
  RebuildIndex(sc, ref.offset);
  page_.Rebuild();
  view_.AfterRebuild();
  view_.SetCursor(view_.RowOfPosition(editPosition_), editCell_);
  CancelEdit();
  return true;
}

// ---- row commands

bool EditorCommands::NewRow(bool after) {
  if (readOnly_) return false;
  CodeRowRef ref;
  if (CursorCodeRow(&ref, true) && ref.parameter) return NewArgument(after);
  if (!CursorCodeRow(&ref)) return NewTableRow(after);
  CodeView code = CodeOf(*model_.subprograms().Find(ref.sub));
  int32_t at = ref.offset;
  if (after) {
    at += UnitLength(code, ref.offset);
  } else if (code.At(ref.offset) == kLineCase) {
    // A 判断 branch is preceded by the end of the branch before it (or by the block's start):
    // the new row goes in front of those, at the end of the previous branch or before the block.
    while (at > 0 && (code.At(at - 1) == kEndCase || code.At(at - 1) == kLineSwitch)) --at;
  } else if (code.At(ref.offset) == kLineLoopTail && at > 0 && code.At(at - 1) == kEndLoop) {
    // A loop tail follows the end of the loop's body: the new row goes at the end of the body.
    --at;
  }
  if (!InsertEmptyRow(model_, ref.sub, at, edits_)) return false;
  // The new row: where the cursor goes to type into it.
  page_.Rebuild();
  view_.AfterRebuild();
  int32_t index = page_.SubprogramOfRow(ref.row);
  int32_t row = page_.CodeRowAtOrAfter(index, at);
  view_.SetCursor(row, 0);
  return true;
}

bool EditorCommands::DeleteSelectedRows() {
  if (readOnly_) return false;
  // Every selected run of code rows of one subprogram, as the code offsets of its ends.
  struct Span {
    ItemId sub;
    int32_t first, last;
  };
  std::vector<Span> spans;
  // Table rows delete their items; a subprogram selected whole goes as one item.
  TableRowDeletion tableRows = CollectTableRowDeletion();
  for (const RowRange& range : view_.RowsToWorkOn()) {
    for (int32_t r = range.first; r <= range.last; ++r) {
      RowInfo info = page_.Row(r);
      if (info.rowClass != RowKind::kCode && info.rowClass != RowKind::kParameter) continue;
      if (tableRows.Covers(info.item)) continue;
      if (!spans.empty() && spans.back().sub == info.item && r > range.first &&
          page_.Row(r - 1).item == info.item &&
          (page_.Row(r - 1).rowClass == RowKind::kCode ||
           page_.Row(r - 1).rowClass == RowKind::kParameter))
        spans.back().last = info.codeOffset;
      else
        spans.push_back({info.item, info.codeOffset, info.codeOffset});
    }
  }
  if (spans.empty() && tableRows.empty()) return false;
  int32_t cursor = view_.RowsToWorkOn().front().first;
  // Later spans first, so that the offsets of earlier ones in the same code stay valid.
  std::stable_sort(spans.begin(), spans.end(),
                   [](const Span& a, const Span& b) { return a.first > b.first; });
  bool changed = false;
  for (const Span& s : spans) changed |= DeleteRows(model_, s.sub, s.first, s.last, libs_, edits_);
  // Items are deleted by id after the code rows, whose offsets they do not move.
  changed |= DeleteTableItems(tableRows);
  if (!changed) return false;
  view_.ClearSelection();
  AfterChange(cursor);
  return true;
}

bool EditorCommands::MakeDraft() {
  if (readOnly_) return false;
  CodeRowRef ref;
  if (!CursorCodeRow(&ref)) return false;
  CallRecord call;
  if (!RowCall(ref, &call)) return false;
  // An empty row or a draft already is what this command would make.
  if (call.library == kLibNoCall) return false;
  std::string text = PlainText(ref);
  std::vector<uint8_t> draft;
  CodeWriter(draft)
      .CallHead(0, kLibNoCall, call.flags & kCallBreakpoint, text, call.comment)
      .NoTarget()
      .EndCall();
  return StoreCall(ref, draft);
}

// ---- actions

bool EditorCommands::Execute(uint32_t action, uintptr_t argument) {
  if (IsModifyingEditorAction(action) && readOnly_) return false;
  switch (action) {
    case kActionCursorUp:
    case kActionCursorDown:
      view_.ClearSelection();
      view_.MoveRows(action == kActionCursorUp ? -1 : 1);
      anchor_ = view_.cursorRow();
      return true;
    case kActionCursorLeft:
    case kActionCursorRight:
      view_.ClearSelection();
      view_.MoveCells(action == kActionCursorLeft ? -1 : 1);
      return true;
    case kActionSelectUp:
    case kActionSelectDown: {
      // The selection runs from the anchor to the cursor, shrinking when the cursor moves back.
      if (view_.selection().empty()) anchor_ = view_.cursorRow();
      view_.MoveRows(action == kActionSelectUp ? -1 : 1);
      view_.ClearSelection();
      view_.AddSelection(anchor_, view_.cursorRow());
      return true;
    }
    case kActionBeginEdit: {
      char typed = char(argument);
      return BeginEdit(argument ? std::string_view(&typed, 1) : std::string_view());
    }
    case kActionCancelEdit:
      if (!editing_) return false;
      // A cancelled edit is not the last edit position.
      lastEdit_ = lastEditBeforeOpen_;
      CancelEdit();
      return true;
    case kActionCommitEdit: return CommitEdit(false);
    case kActionCommitAsDraft: return CommitEdit(true);
    case kActionNewRowAfter: return NewRow(true);
    case kActionNewRowBefore: return NewRow(false);
    case kActionDelete: return DeleteSelectedRows();
    case kActionMakeDraft: return MakeDraft();
    case kActionCommitVerbatim: return CommitTableEdit(true);
    case kActionToggleCheck: return ToggleCheck();
    case kActionNewItem: return NewPageItem();
    case kActionNewLocal: return NewLocal();
    case kActionNewParameter: return NewParameter();
    case kActionNewProgramSet: return NewProgramSet();
    case kActionInsertBranch: return InsertBranch();
    // code-row and navigation commands (editor_code_commands.cpp)
    case kActionEditComment: return BeginCommentEdit();
    case kActionReprocess: return Reprocess();
    case kActionExpandArguments: return SetArgumentsExpanded(true);
    case kActionCollapseArguments: return SetArgumentsExpanded(false);
    case kActionRelatedUp: return MoveToRelatedPosition(false);
    case kActionRelatedDown: return MoveToRelatedPosition(true);
    case kActionPreviousItem: return MoveToAdjacentItem(false);
    case kActionNextItem: return MoveToAdjacentItem(true);
    case kActionGoToDefinition: return GoToDefinition();
    case kActionResumeLastEdit: return ResumeLastEdit();
    case kActionToOwnerStatement: return MoveToOwnerStatement();
    case kActionSelectAll: return SelectAll();
    default:
      if (WrapEntryOf(action) >= 0) return WrapSelection(FlowMenuCommandCode(WrapEntryOf(action)));
      if (ConvertEntryOf(action) >= 0) return ConvertCursorBlock(FlowMenuCommandCode(ConvertEntryOf(action)));
      return false;
  }
}

bool EditorCommands::IsEnabled(uint32_t action) const {
  if (IsModifyingEditorAction(action) && readOnly_) return false;
  CodeRowRef ref;
  switch (action) {
    case kActionCursorUp:
    case kActionCursorDown:
    case kActionCursorLeft:
    case kActionCursorRight:
    case kActionSelectUp:
    case kActionSelectDown:
      return page_.RowCount() > 0;
    case kActionBeginEdit:
      return !readOnly_ && (CursorCodeRow(&ref, true) || TableActionEnabled(action));
    case kActionNewRowAfter:
    case kActionNewRowBefore:
      if (CursorCodeRow(&ref, true) && ref.parameter) return !readOnly_ && NewArgumentApplies();
      return !readOnly_ && (CursorCodeRow(&ref) || TableActionEnabled(action));
    case kActionNewParameter:
      if (CursorCodeRow(&ref, true)) return !readOnly_ && NewArgumentApplies();
      return !readOnly_ && TableActionEnabled(action);
    case kActionNewProgramSet:
      return !readOnly_;
    case kActionCommitVerbatim:
    case kActionToggleCheck:
    case kActionNewItem:
    case kActionNewLocal:
      return !readOnly_ && TableActionEnabled(action);
    case kActionInsertBranch:
      return !readOnly_ && BlockCommandApplies(action);
    case kActionMakeDraft:
      return !readOnly_ && CursorCodeRow(&ref);
    case kActionCancelEdit:
    case kActionCommitEdit:
    case kActionCommitAsDraft:
      return editing_;
    case kActionDelete:
      for (const RowRange& range : view_.RowsToWorkOn())
        for (int32_t r = range.first; r <= range.last; ++r) {
          RowKind k = page_.Row(r).rowClass;
          if (k == RowKind::kCode || k == RowKind::kParameter) return true;
        }
      return !CollectTableRowDeletion().empty();
    // code-row and navigation commands
    case kActionEditComment:
      return !readOnly_ && CursorCodeRow(&ref);
    case kActionExpandArguments:
      return IsExpandable(true);
    case kActionCollapseArguments:
      return IsExpandable(false);
    case kActionReprocess:
    case kActionRelatedUp:
    case kActionRelatedDown:
    case kActionPreviousItem:
    case kActionNextItem:
    case kActionGoToDefinition:
    case kActionResumeLastEdit:
    case kActionToOwnerStatement:
      // Whether these apply is found by trying them: the same walk as executing.
      return IsCodeCommandApplicable(action);
    case kActionSelectAll:
      return page_.RowCount() > 0;
    default:
      if (WrapEntryOf(action) >= 0 || ConvertEntryOf(action) >= 0) return !readOnly_ && BlockCommandApplies(action);
      return false;
  }
}

}  // namespace lumo
