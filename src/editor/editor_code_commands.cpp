// The code-row and navigation commands of the program editor: the comment edit, reprocessing,
// following flow arrows, moving between items, go to definition, the last edit position,
// selecting all rows and showing or hiding a row's arguments.
#include <algorithm>
#include <vector>

#include "base/le.h"
#include "editor/editor_actions.h"
#include "editor/editor_commands.h"
#include "language/block_structure.h"
#include "language/code_bytes.h"
#include "language/code_reader.h"
#include "language/code_rows.h"
#include "language/code_walker.h"
#include "language/code_writer.h"
#include "language/index_rebuild.h"

namespace lumo {

namespace {

// The 32-bit id behind an element byte at `pos` (0 when the code ends first).
uint32_t IdBehind(CodeView code, int32_t pos) {
  return code.Has(pos + 1, 4) ? LoadLE32(code.data + pos + 1) : 0;
}

// Walks a statement's call record, or one argument element of a parameter row.
void WalkRowPart(CodeView code, int32_t pos, bool element, CodeVisitor* visitor) {
  CodeWalker walker(code, visitor);
  if (element)
    walker.ElementAt(pos, CodePlace::kArgument);
  else
    walker.CallRecordAt(pos, CodePlace::kLine);
}

// ---- flow arrows over the block structure

// The code offsets of the rows the arrows of a 如果 or 判断 block enter, in order: the head (or
// every 判断 branch), then the first row of the else or default part when it has one.
std::vector<int32_t> BranchEntries(const BlockStructure& s, int32_t block) {
  const std::vector<CodeUnit>& units = s.units();
  const BlockShape& shape = s.blocks()[size_t(block)];
  std::vector<int32_t> entries;
  for (int32_t part : shape.parts) {
    uint8_t kind = units[size_t(part)].kind;
    if (kind == kLineIf || kind == kLineIfTrue || kind == kLineCase) {
      entries.push_back(units[size_t(part)].offset);
    } else if (kind == kEndThen || kind == kLineDefault) {
      // The else or default part starts behind this marker; an empty part has no row.
      size_t next = size_t(part) + 1;
      if (next < units.size() && CarriesCall(units[next].kind)) entries.push_back(units[next].offset);
    }
  }
  return entries;
}

// The row the end of a block joins: the line right behind its closing line (behind the 0x6D
// of a 判断 block that follows at once); -1 when a body end follows instead.
int32_t RowAfterBlock(const BlockStructure& s, int32_t block) {
  const std::vector<CodeUnit>& units = s.units();
  size_t next = size_t(s.blocks()[size_t(block)].close()) + 1;
  if (next < units.size() && units[next].kind == kLineSwitch) ++next;
  return next < units.size() && CarriesCall(units[next].kind) ? units[next].offset : -1;
}

// The offset of the row the flow arrow at the row `offset` leads to, backwards or forwards;
// -1 when there is none. The block a row is a part of (its head or branch line) goes before
// the blocks around it, so a 如果 or loop that opens an else part follows its own arrows first.
int32_t RelatedOffset(const BlockStructure& s, int32_t offset, bool down) {
  int32_t unit = s.UnitAt(offset);
  if (unit < 0) return -1;
  const CodeUnit& u = s.units()[size_t(unit)];
  bool ownLoop = u.block >= 0 && s.blocks()[size_t(u.block)].kind == kBlockLoop;
  if (ownLoop && u.kind == kLineLoopTail && !down) return s.StartOf(u.block);
  if (ownLoop && u.kind == kLineLoopHead && down) return s.EndOf(u.block);
  std::vector<int32_t> order;
  if (u.block >= 0 && !ownLoop) order.push_back(u.block);
  for (int32_t b = 0; b < int32_t(s.blocks().size()); ++b)
    if (b != u.block && s.blocks()[size_t(b)].kind != kBlockLoop) order.push_back(b);
  for (int32_t b : order) {
    std::vector<int32_t> entries = BranchEntries(s, b);
    auto at = std::find(entries.begin(), entries.end(), offset);
    if (at == entries.end()) continue;
    size_t i = size_t(at - entries.begin());
    if (!down) {
      if (i > 0) return entries[i - 1];
      continue;  // the first branch: its arrow comes from outside the block
    }
    if (i + 1 < entries.size()) return entries[i + 1];
    int32_t after = RowAfterBlock(s, b);
    if (after >= 0) return after;
  }
  if (!down) {
    for (int32_t b = 0; b < int32_t(s.blocks().size()); ++b) {
      if (s.blocks()[size_t(b)].kind == kBlockLoop || RowAfterBlock(s, b) != offset) continue;
      std::vector<int32_t> entries = BranchEntries(s, b);
      if (!entries.empty()) return entries.back();
    }
  }
  return -1;
}

// ---- what a statement refers to

// Finds the first subprogram or DLL command a call record calls or names among its arguments,
// depth first; targets of calls (the object a method works on) are not searched.
class DefinitionFinder : public CodeVisitor {
 public:
  explicit DefinitionFinder(const ProgramModel& model) : model_(model) {}
  WalkStep EnterCall(const CallRecord& call, CodePlace) override {
    if (call.library == kLibSubprogram && model_.subprograms().Find(ItemId(call.command)))
      return Found(ItemId(call.command), EditorCommands::DefinitionTarget::Kind::kSubprogram);
    if (call.library == kLibDllCommand && model_.dllCommands().Find(ItemId(call.command)))
      return Found(ItemId(call.command), EditorCommands::DefinitionTarget::Kind::kDllCommand);
    return WalkStep::kContinue;
  }
  WalkStep EnterElement(int32_t offset, uint8_t kind, CodePlace) override {
    if (kind != kElemSubPointer) return WalkStep::kContinue;
    ItemId id(IdBehind(code_, offset));
    if (model_.subprograms().Find(id))
      return Found(id, EditorCommands::DefinitionTarget::Kind::kSubprogram);
    return WalkStep::kContinue;
  }
  WalkStep EnterVariable(int32_t, uint32_t, CodePlace place) override {
    return place == CodePlace::kTarget ? WalkStep::kSkip : WalkStep::kContinue;
  }

  bool Find(CodeView code, int32_t pos, bool element) {
    code_ = code;
    WalkRowPart(code, pos, element, this);
    return found_;
  }
  ItemId item;
  EditorCommands::DefinitionTarget::Kind kind = EditorCommands::DefinitionTarget::Kind::kSubprogram;

 private:
  WalkStep Found(ItemId id, EditorCommands::DefinitionTarget::Kind k) {
    item = id;
    kind = k;
    found_ = true;
    return WalkStep::kStop;
  }
  const ProgramModel& model_;
  CodeView code_;
  bool found_ = false;
};

// Whether a statement or element names an item that is no longer in the program (its text
// shows the name kept for the removed item).
class MissingItemFinder : public CodeVisitor {
 public:
  explicit MissingItemFinder(const ProgramModel& model) : model_(model) {}
  WalkStep EnterCall(const CallRecord& call, CodePlace) override {
    if (call.library == kLibSubprogram || call.library == kLibDllCommand) Check(call.command);
    return Result();
  }
  WalkStep EnterElement(int32_t offset, uint8_t kind, CodePlace) override {
    if (kind == kElemSubPointer || kind == kElemConstant) Check(IdBehind(code_, offset));
    return Result();
  }
  WalkStep EnterVariable(int32_t, uint32_t id, CodePlace) override {
    Check(id);
    return Result();
  }
  WalkStep EnterSuffix(const VariableSuffix& suffix) override {
    if (suffix.kind == kVarMember && IsUserTypeCode(suffix.ownerType)) Check(suffix.member);
    return Result();
  }

  bool Find(CodeView code, int32_t pos, bool element) {
    code_ = code;
    WalkRowPart(code, pos, element, this);
    return missing_;
  }

 private:
  void Check(uint32_t id) {
    std::string name;
    if (id != 0 && !model_.FindItemName(ItemId(id), &name)) missing_ = true;
  }
  WalkStep Result() const { return missing_ ? WalkStep::kStop : WalkStep::kContinue; }
  const ProgramModel& model_;
  CodeView code_;
  bool missing_ = false;
};

}  // namespace

// ---- the comment edit

bool EditorCommands::BeginCommentEdit() {
  if (readOnly_) return false;
  CodeRowRef ref;
  if (!CursorCodeRow(&ref)) return false;
  CallRecord call;
  if (!RowCall(ref, &call)) return false;
  editing_ = true;
  editingComment_ = true;
  editPosition_ = view_.PositionOfRow(ref.row);
  editCell_ = view_.cursorCell();
  status_.clear();
  editText_ = std::string(call.comment);
  // A remark opens with the caret at its end.
  selStart_ = selEnd_ = int32_t(editText_.size());
  RecordEditOpened(true);
  return true;
}

// Only the comment string of the call record is replaced, in place: the statement is neither
// parsed nor stored again, so its line kind, flags, command, target and arguments stay byte for
// byte (a loop tail left alone by a deletion stays a plain line and builds no new loop).
bool EditorCommands::CommitComment() {
  view_.SetCursor(view_.RowOfPosition(editPosition_), editCell_);
  CodeRowRef ref;
  if (!CursorCodeRow(&ref)) {
    CancelEdit();
    return false;
  }
  CodeView code = CodeOf(*model_.subprograms().Find(ref.sub));
  CallRecord call;
  if (!RowCall(ref, &call)) return false;
  if (call.comment == editText_) {
    CancelEdit();
    return true;
  }
  int32_t draftPos = call.start + 8;
  int32_t commentPos = draftPos + StoredStringLength(code, draftPos);
  int32_t commentEnd = commentPos + StoredStringLength(code, commentPos);
  if (commentEnd <= commentPos || commentEnd > call.end) return false;
  std::vector<uint8_t> comment;
  CodeWriter(comment).String(editText_);
  if (!edits_.ReplaceRange(ref.sub, commentPos, commentEnd - commentPos, comment.data(), int32_t(comment.size())))
    return false;
  SubprogramCode sc(*model_.subprograms().Find(ref.sub));
  RebuildIndex(sc, ref.offset);
  AfterChange(ref.row);
  CancelEdit();
  return true;
}

// ---- reprocessing

bool EditorCommands::ReprocessApplies(CodeRowRef* ref) const {
  if (!CursorCodeRow(ref, true)) return false;
  CodeView code = CodeOf(*model_.subprograms().Find(ref->sub));
  if (ref->parameter) return MissingItemFinder(model_).Find(code, ref->offset, true);
  CallRecord call;
  int32_t callPos = CallRecordOfRow(code, ref->offset);
  if (callPos < 0 || !ReadCallRecord(code, callPos, &call)) return false;
  return call.IsDraft() || MissingItemFinder(model_).Find(code, callPos, false);
}

bool EditorCommands::Reprocess() {
  if (readOnly_ || editing_) return false;
  CodeRowRef ref;
  if (!ReprocessApplies(&ref)) return false;
  // The row's plain text goes through the same commit as a typed line, without becoming the
  // last edit position.
  editing_ = true;
  editPosition_ = view_.PositionOfRow(ref.row);
  editCell_ = view_.cursorCell();
  editText_ = PlainText(ref);
  // Only names that exist are linked: a name still missing refuses the commit rather than
  // offering to create it.
  FixedRequests refuse(RequestAnswer::kRefuse);
  bool committed = CommitEdit(false, refuse);
  if (!committed) {
    CancelEdit();
    return false;
  }
  // A draft whose text is still no statement stays the draft it was.
  CodeRowRef after;
  if (!ref.parameter && CursorCodeRow(&after)) {
    CodeView code = CodeOf(*model_.subprograms().Find(after.sub));
    CallRecord call;
    int32_t callPos = CallRecordOfRow(code, after.offset);
    if (callPos >= 0 && ReadCallRecord(code, callPos, &call) && call.IsDraft()) return false;
  }
  return true;
}

// ---- flow arrows and items

int32_t EditorCommands::RelatedRow(bool down) const {
  int32_t row = view_.cursorRow();
  RowInfo info = page_.Row(row);
  if (info.rowClass != RowKind::kCode) return -1;
  int32_t index = page_.SubprogramOfRow(row);
  BlockStructure structure;
  if (index < 0 || !structure.Read(page_.CodeOfSubprogram(index))) return -1;
  int32_t offset = RelatedOffset(structure, info.codeOffset, down);
  return offset < 0 ? -1 : page_.CodeRowAtOrAfter(index, offset);
}

bool EditorCommands::MoveToRelatedPosition(bool down) {
  int32_t row = RelatedRow(down);
  if (row < 0) return false;
  view_.ClearSelection();
  view_.SetCursor(row, 0);
  anchor_ = row;
  return true;
}

int32_t EditorCommands::AdjacentItemRow(bool down) const {
  // The page's items by their first row and the row the cursor goes to: a subprogram from its
  // title row, going to its name row; a data type or DLL command likewise (each has a table of
  // its own); on the pages of one table (globals, constants, resources) each value row.
  struct Item {
    int32_t first, head;
  };
  std::vector<Item> items;
  if (page_.kind() == PageKind::kProgramSet) {
    for (int32_t i = 0; i < page_.SubprogramCount(); ++i)
      items.push_back({page_.SubprogramFirstRow(i), page_.SubprogramFirstRow(i) + 1});
  } else {
    for (int32_t r = 0; r < page_.RowCount(); ++r) {
      RowInfo info = page_.Row(r);
      if (info.rowClass != RowKind::kValue || info.dllHeadRow != 0) continue;
      switch (info.table) {
        case TableKind::kDataType:
        case TableKind::kDllCommand:
          items.push_back({r - 1, r});
          break;
        case TableKind::kGlobals:
        case TableKind::kConstants:
        case TableKind::kPictures:
        case TableKind::kSounds:
          items.push_back({r, r});
          break;
        default:
          break;
      }
    }
  }
  // The item the cursor is in (-1 above the first).
  int32_t cursor = view_.cursorRow();
  int32_t current = -1;
  for (int32_t i = 0; i < int32_t(items.size()); ++i)
    if (items[size_t(i)].first <= cursor) current = i;
  int32_t target = down ? current + 1 : current - 1;
  if (target < 0 || target >= int32_t(items.size())) return -1;
  return items[size_t(target)].head;
}

bool EditorCommands::MoveToAdjacentItem(bool down) {
  int32_t row = AdjacentItemRow(down);
  if (row < 0) return false;
  view_.ClearSelection();
  view_.SetCursor(row, 0);
  anchor_ = row;
  return true;
}

// ---- go to definition

bool EditorCommands::FindDefinition(DefinitionTarget* target) const {
  CodeRowRef ref;
  if (!CursorCodeRow(&ref, true)) return false;
  CodeView code = CodeOf(*model_.subprograms().Find(ref.sub));
  DefinitionFinder finder(model_);
  // A parameter row: the element it holds (a nested call or a subprogram pointer).
  int32_t pos = ref.parameter ? ref.offset : CallRecordOfRow(code, ref.offset);
  if (pos < 0 || !finder.Find(code, pos, ref.parameter)) return false;
  target->item = finder.item;
  target->kind = finder.kind;
  model_.FindItemName(finder.item, &target->name);
  return true;
}

bool EditorCommands::GoToDefinition() {
  DefinitionTarget target;
  if (!FindDefinition(&target)) return false;
  // Tab comes back to the row jumped from.
  lastEdit_ = {true, view_.PositionOfRow(view_.cursorRow()), view_.cursorCell(), -1, -1, false};
  lastDefinition_ = target;
  if (target.kind == DefinitionTarget::Kind::kSubprogram) {
    for (int32_t i = 0; i < page_.SubprogramCount(); ++i) {
      if (page_.SubprogramId(i) != target.item) continue;
      view_.ClearSelection();
      view_.SetCursor(page_.SubprogramFirstRow(i) + 1, 0);
      anchor_ = view_.cursorRow();
      return true;
    }
  }
  if (definitionOpener_) definitionOpener_(target);
  return true;
}

// ---- the last edit position

void EditorCommands::RecordEditOpened(bool comment) {
  lastEditBeforeOpen_ = lastEdit_;
  lastEdit_ = {true, editPosition_, editCell_, selStart_, selEnd_, comment};
  // What the edit follows while the program changes under the open box.
  const RowInfo info = page_.Row(view_.RowOfPosition(editPosition_));
  const bool code = info.rowClass == RowKind::kCode || info.rowClass == RowKind::kParameter;
  editSub_ = code ? info.item : ItemId();
  editOffset_ = code ? info.codeOffset : -1;
  editHeadRow_ = info.dllHeadRow;
}

void EditorCommands::SetEditSelection(int32_t start, int32_t end) {
  if (!editing_) return;
  int32_t size = int32_t(editText_.size());
  selStart_ = std::clamp(start, 0, size);
  selEnd_ = std::clamp(end, 0, size);
  if (lastEdit_.valid && lastEdit_.row == editPosition_) {
    lastEdit_.selStart = selStart_;
    lastEdit_.selEnd = selEnd_;
  }
}

bool EditorCommands::AtLastEditPosition() const {
  return lastEdit_.valid && view_.RowOfPosition(lastEdit_.row) == view_.cursorRow() &&
         lastEdit_.cell == view_.cursorCell();
}

bool EditorCommands::ResumeLastEdit() {
  if (!lastEdit_.valid || readOnly_ || editing_) return false;
  int32_t row = view_.RowOfPosition(lastEdit_.row);
  if (row < 0 || row >= page_.RowCount()) return false;
  LastEditPosition last = lastEdit_;
  view_.ClearSelection();
  view_.SetCursor(row, last.cell);
  anchor_ = row;
  if (!(last.comment ? BeginCommentEdit() : BeginEdit())) return false;
  if (last.selStart >= 0) {
    int32_t size = int32_t(editText_.size());
    selStart_ = std::min(last.selStart, size);
    selEnd_ = std::min(last.selEnd, size);
  }
  lastEdit_.selStart = selStart_;
  lastEdit_.selEnd = selEnd_;
  return true;
}

// ---- selection and arguments

bool EditorCommands::SelectAll() {
  if (page_.RowCount() <= 0) return false;
  view_.ClearSelection();
  view_.AddSelection(0, page_.RowCount() - 1);
  anchor_ = 0;
  return true;
}

bool EditorCommands::IsExpandable(bool expanded) const {
  if (readOnly_) return false;
  CodeRowRef ref;
  if (!CursorCodeRow(&ref, true)) return false;
  ExpansionState state = ExpansionStateAt(CodeOf(*model_.subprograms().Find(ref.sub)), ref.offset);
  return state == (expanded ? kCollapsed : kExpanded);
}

// The expanded state is the call's flag bit 0; the line table then gains or loses the
// parameter rows below the row.
bool EditorCommands::SetArgumentsExpanded(bool expanded) {
  if (!IsExpandable(expanded)) return false;
  CodeRowRef ref;
  CursorCodeRow(&ref, true);
  Subprogram* sub = model_.subprograms().Find(ref.sub);
  CallRecord call;
  if (!RowCall(ref, &call)) return false;
  uint16_t flags = expanded ? uint16_t(call.flags | kCallExpanded) : uint16_t(call.flags & ~kCallExpanded);
  if (!edits_.Replace16(ref.sub, call.start + 6, flags)) return false;
  SubprogramCode sc(*sub);
  RebuildIndex(sc, ref.offset);
  AfterChange(ref.row);
  return true;
}

bool EditorCommands::MoveToOwnerStatement() {
  int32_t owner = page_.ParameterOwner(view_.cursorRow());
  if (owner < 0) return false;
  view_.ClearSelection();
  view_.SetCursor(owner, 0);
  anchor_ = owner;
  return true;
}

uint32_t EditorCommands::ArrowKeyAction(bool right) const {
  if (right) return IsExpandable(true) ? kActionExpandArguments : kActionCursorRight;
  if (page_.ParameterOwner(view_.cursorRow()) >= 0) return kActionToOwnerStatement;
  return IsExpandable(false) ? kActionCollapseArguments : kActionCursorLeft;
}

bool EditorCommands::IsCodeCommandApplicable(uint32_t action) const {
  CodeRowRef ref;
  DefinitionTarget target;
  switch (action) {
    case kActionReprocess: return !readOnly_ && !editing_ && ReprocessApplies(&ref);
    case kActionRelatedUp: return RelatedRow(false) >= 0;
    case kActionRelatedDown: return RelatedRow(true) >= 0;
    case kActionPreviousItem: return AdjacentItemRow(false) >= 0;
    case kActionNextItem: return AdjacentItemRow(true) >= 0;
    case kActionGoToDefinition: return FindDefinition(&target);
    case kActionResumeLastEdit:
      return lastEdit_.valid && !readOnly_ && !editing_ &&
             view_.RowOfPosition(lastEdit_.row) < page_.RowCount();
    case kActionToOwnerStatement: return page_.ParameterOwner(view_.cursorRow()) >= 0;
    default: return false;
  }
}

}  // namespace lumo
