#include "language/flow_blocks.h"

#include <algorithm>

#include "base/le.h"
#include "language/block_structure.h"
#include "language/code_bytes.h"
#include "language/code_reader.h"
#include "language/code_writer.h"
#include "language/default_call.h"
#include "language/edit_plan.h"
#include "language/index_rebuild.h"
#include "language/row_deletion.h"
#include "model/program_model.h"

namespace lumo {

namespace {

std::vector<uint8_t> EmptyLine(uint16_t flags) {
  std::vector<uint8_t> out;
  CodeWriter(out).EmptyLine(flags);
  return out;
}

std::vector<uint8_t> Line(uint8_t kind, const std::vector<uint8_t>& call) {
  std::vector<uint8_t> out{kind};
  out.insert(out.end(), call.begin(), call.end());
  return out;
}

void Rebuild(ProgramModel& model, ItemId sub, int32_t from) {
  if (Subprogram* code = model.subprograms().Find(sub)) {
    SubprogramCode sc(*code);
    RebuildIndex(sc, from);
  }
}

uint8_t BlockKindOfCode(int32_t code) {
  if (code == kCodeIf) return kBlockIf;
  if (code == kCodeIfTrue) return kBlockIfTrue;
  if (code == kCodeSwitch) return kBlockSwitch;
  if (IsLoopHeadCode(code)) return kBlockLoop;
  return 0;
}

// The partner of a loop head or tail: the next or the previous command of library 0, which
// must carry the matching code. -1 when there is none.
int32_t LoopPartner(const LibraryLookup& libs, int32_t command, int32_t code) {
  int32_t partner = IsLoopHeadCode(code) ? command + 1 : command - 1;
  int32_t partnerCode = IsLoopHeadCode(code) ? code + 1 : code - 1;
  if (partner < 0 || partner >= libs.CommandCount(kCoreLibrary) ||
      libs.CommandCode(kCoreLibrary, partner) != partnerCode)
    return -1;
  return partner;
}

// The unit a row belongs to: the row's own line, or the statement whose parameter row it is.
int32_t StatementOfRow(const BlockStructure& st, int32_t row) {
  int32_t u = st.UnitHolding(row);
  if (u < 0 || !CarriesCall(st.units()[size_t(u)].kind)) return -1;
  return u;
}

bool IsFirstBranch(const BlockStructure& st, int32_t u) {
  const std::vector<CodeUnit>& units = st.units();
  return u > 0 && units[size_t(u)].kind == kLineCase && units[size_t(u - 1)].kind == kLineSwitch;
}

// The block ConvertBlock takes at unit `u`, or -1.
int32_t ConvertibleBlock(const BlockStructure& st, int32_t u) {
  if (u < 0) return -1;
  uint8_t kind = st.units()[size_t(u)].kind;
  if (kind == kLineIf || kind == kLineIfTrue || kind == kLineLoopHead || IsFirstBranch(st, u))
    return st.units()[size_t(u)].block;
  return -1;
}

// True when the offset behind a block is where its branch (or the code) ends.
bool LastInBranch(CodeView code, int32_t behind) {
  return behind >= code.size || IsBodyEnd(code.At(behind));
}

}  // namespace

// ---- typing

bool ReplaceRowWithStatement(ProgramModel& model, ItemId sub, int32_t rowOffset,
                             const std::vector<uint8_t>& call, const LibraryLookup& libs,
                             CodeEdits& edits) {
  Subprogram* code = model.subprograms().Find(sub);
  if (!code) return false;
  CodeView view = CodeOf(*code);
  BlockStructure st;
  if (!st.Read(view)) return false;
  int32_t u = st.UnitAt(rowOffset);
  if (u < 0 || !CarriesCall(st.units()[size_t(u)].kind)) return false;
  CodeView typed{call.data(), int32_t(call.size())};
  CallRecord h, old;
  if (!ReadCallRecord(typed, 0, &h) || h.end != typed.size) return false;
  if (!ReadCallRecord(view, rowOffset + 1, &old)) return false;

  int32_t flow = FlowCodeOfCall(libs, h.command, h.library);
  uint8_t kind = kLineStatement;
  switch (flow) {
    case kCodeIf: kind = kLineIf; break;
    case kCodeIfTrue: kind = kLineIfTrue; break;
    case kCodeSwitch: kind = kLineCase; break;
    default:
      if (IsLoopHeadCode(flow))
        kind = kLineLoopHead;
      else if (IsLoopTailCode(flow))
        kind = kLineLoopTail;
      break;
  }

  // Retyping a row of the same kind (and the same loop command) overwrites its call only.
  uint8_t oldKind = view.At(rowOffset);
  bool loop = kind == kLineLoopHead || kind == kLineLoopTail;
  if (oldKind == kind && (!loop || (old.command == h.command && old.library == h.library))) {
    int32_t start = rowOffset + 1;
    if (old.end - start == typed.size && std::equal(call.begin(), call.end(), view.data + start))
      return true;  // the row holds this statement already
    if (!edits.ReplaceRange(sub, start, old.end - start, call.data(), int32_t(call.size())))
      return false;
    Rebuild(model, sub, rowOffset);
    return true;
  }

  std::vector<uint8_t> content;
  const std::vector<uint8_t> v = EmptyLine(kCallGenerated);
  switch (kind) {
    case kLineIf:
      content = Bytes({Line(kLineIf, call), v, {kEndThen}, v, {kEndElse, kLineIfEnd}, v});
      break;
    case kLineIfTrue:
      content = Bytes({Line(kLineIfTrue, call), v, {kEndIfTrue, kLineIfTrueEnd}, v});
      break;
    case kLineCase:
      content = Bytes({{kLineSwitch},
                       Line(kLineCase, call),
                       v,
                       {kEndCase, kLineDefault},
                       v,
                       {kEndDefault, kLineSwitchEnd},
                       v});
      break;
    case kLineLoopHead:
    case kLineLoopTail: {
      int32_t partner = LoopPartner(libs, int32_t(h.command), flow);
      if (partner < 0) return false;
      std::vector<uint8_t> g = DefaultCallRecord(libs, kCoreLibrary, partner, kCallGenerated);
      content = kind == kLineLoopHead
                    ? Bytes({Line(kLineLoopHead, call), {kEndLoop}, Line(kLineLoopTail, g)})
                    : Bytes({Line(kLineLoopHead, g), {kEndLoop}, Line(kLineLoopTail, call)});
      break;
    }
    default: content = Line(kLineStatement, call); break;
  }

  int32_t at = 0, changed = 0;
  if (!DeleteUnitsWithRepair(model, sub, edits, st, u, u + 1, &at, &changed)) return false;
  if (!edits.Insert(sub, at, content.data(), int32_t(content.size()))) return false;
  Rebuild(model, sub, std::min(changed, at));
  return true;
}

// ---- wrapping

bool WrapRows(ProgramModel& model, ItemId firstSub, int32_t firstRow, ItemId lastSub,
              int32_t lastRow, int32_t commandCode, const LibraryLookup& libs, CodeEdits& edits,
              std::string* status) {
  if (status) status->clear();
  auto fail = [&](const char* message) {
    if (status) *status = message;
    return false;
  };
  Subprogram* code = model.subprograms().Find(firstSub);
  Subprogram* lastCode = model.subprograms().Find(lastSub);
  if (!code || !lastCode) return false;
  if (firstSub != lastSub) return fail(kWrapSpansSubprograms);
  uint8_t blockKind = BlockKindOfCode(commandCode);
  if (!blockKind || firstRow > lastRow) return false;
  int32_t head = CoreCommandWithCode(libs, commandCode);
  if (head < 0) return false;
  int32_t tail = blockKind == kBlockLoop ? LoopPartner(libs, head, commandCode) : -1;
  if (blockKind == kBlockLoop && tail < 0) return false;

  CodeView view = CodeOf(*code);
  BlockStructure st;
  if (!st.Read(view)) return false;
  int32_t u1 = StatementOfRow(st, firstRow), u2 = StatementOfRow(st, lastRow);
  if (u1 < 0 || u2 < 0) return false;
  if (IsFirstBranch(st, u1)) --u1;
  const std::vector<CodeUnit>& units = st.units();
  int32_t s = units[size_t(u1)].offset;
  // When the last selected row is the last row of blocks that begin inside the selection, the
  // markers closing them follow it without a row of their own: they belong to the selection,
  // or a selection of whole blocks would cut them.
  int32_t endUnit = u2 + 1;
  for (int32_t j = u2 + 1; j < int32_t(units.size()); ++j) {
    const CodeUnit& m = units[size_t(j)];
    if (!IsMarker(m.kind) || m.block < 0 || st.StartOf(m.block) < s) break;
    if (m.kind == kLineIfEnd || m.kind == kLineIfTrueEnd || m.kind == kLineSwitchEnd)
      endUnit = j + 1;
  }
  int32_t e = st.OffsetOf(endUnit);

  for (int32_t k = 0, n = int32_t(st.blocks().size()); k < n; ++k) {
    const BlockShape& block = st.blocks()[size_t(k)];
    int32_t start = st.StartOf(k), end = st.EndOf(k);
    bool cuts = (start >= s && start < e && end >= e) || (start < s && end >= s && end < e);
    if (cuts) return fail(block.kind == kBlockLoop ? kWrapCutsLoop : kWrapCutsBlock);
    if ((block.kind == kBlockIf || block.kind == kBlockSwitch) && start < s && end >= e) {
      // The range must lie within one branch of an enclosing 如果 or 判断: none of the block's
      // own parts (0x50, a 0x53, a further branch line) may fall inside it.
      for (int32_t p : block.parts) {
        int32_t at = units[size_t(p)].offset;
        if (at >= s && at < e) return fail(kWrapCutsBranch);
      }
    }
  }

  std::vector<uint8_t> h = DefaultCallRecord(libs, kCoreLibrary, head, 0);
  std::vector<uint8_t> v = EmptyLine(0);
  std::vector<uint8_t> before, after;
  switch (blockKind) {
    case kBlockLoop:
      before = Line(kLineLoopHead, h);
      after =
          Bytes({{kEndLoop}, Line(kLineLoopTail, DefaultCallRecord(libs, kCoreLibrary, tail, 0))});
      break;
    case kBlockIf:
      before = Line(kLineIf, h);
      after = Bytes({{kEndThen}, v, {kEndElse, kLineIfEnd}});
      break;
    case kBlockIfTrue:
      before = Line(kLineIfTrue, h);
      after = {kEndIfTrue, kLineIfTrueEnd};
      break;
    default:
      before = Bytes({{kLineSwitch}, Line(kLineCase, h)});
      after = Bytes({{kEndCase, kLineDefault}, v, {kEndDefault, kLineSwitchEnd}});
      break;
  }
  if (blockKind != kBlockLoop && LastInBranch(view, e)) after = Bytes({after, v});

  EditPlan plan;
  plan.Insert(e, after);
  plan.Insert(s, before);
  if (!plan.Apply(edits, firstSub)) return false;
  Rebuild(model, firstSub, s);
  return true;
}

// ---- converting

bool IsConvertibleHead(CodeView code, int32_t row) {
  BlockStructure st;
  return st.Read(code) && ConvertibleBlock(st, st.UnitAt(row)) >= 0;
}

bool ConvertBlock(ProgramModel& model, ItemId sub, int32_t headRow, int32_t commandCode,
                  const LibraryLookup& libs, CodeEdits& edits) {
  Subprogram* code = model.subprograms().Find(sub);
  if (!code) return false;
  CodeView view = CodeOf(*code);
  BlockStructure st;
  if (!st.Read(view)) return false;
  int32_t k = ConvertibleBlock(st, st.UnitAt(headRow));
  uint8_t to = BlockKindOfCode(commandCode);
  if (k < 0 || !to) return false;
  int32_t command = CoreCommandWithCode(libs, commandCode);
  if (command < 0) return false;
  int32_t tailCommand = to == kBlockLoop ? LoopPartner(libs, command, commandCode) : -1;
  if (to == kBlockLoop && tailCommand < 0) return false;

  const BlockShape& block = st.blocks()[size_t(k)];
  const std::vector<CodeUnit>& units = st.units();
  auto unit = [&](size_t part) -> const CodeUnit& { return units[size_t(block.parts[part])]; };
  const uint8_t from = block.kind;
  const CodeUnit& headLine = from == kBlockSwitch ? unit(1) : unit(0);
  CallRecord headCall;
  if (!ReadCallRecord(view, headLine.offset + 1, &headCall)) return false;
  if (from == to && (to != kBlockLoop ||
                     (headCall.command == uint32_t(command) && headCall.library == kCoreLibrary)))
    return false;

  EditPlan plan;
  std::vector<uint8_t> v = EmptyLine(0);
  auto orEmpty = [&](bool empty) { return empty ? v : std::vector<uint8_t>{}; };

  // The head's call: the condition stays when both the present call and the new command have
  // exactly one; otherwise a call with default arguments that keeps the row's comment and
  // breakpoint.
  const uint16_t kept = kCallBreakpoint | kCallExpanded;
  if (ArgumentCount(view, headCall.start) == 1 && libs.ParameterCount(kCoreLibrary, command) == 1) {
    std::vector<uint8_t> field(4);
    StoreLE32(field.data(), uint32_t(command));
    plan.Replace(headCall.start, 4, field);
    plan.Replace(headCall.start + 4, 2, {uint8_t(kCoreLibrary & 0xFF), uint8_t(kCoreLibrary >> 8)});
  } else {
    plan.Replace(
        headCall.start, headCall.end - headCall.start,
        DefaultCallRecord(libs, kCoreLibrary, command, headCall.flags & kept, headCall.comment));
  }
  uint8_t newHeadKind = to == kBlockIf       ? kLineIf
                        : to == kBlockIfTrue ? kLineIfTrue
                        : to == kBlockSwitch ? kLineCase
                                             : kLineLoopHead;
  if (newHeadKind != headLine.kind) plan.SetByte(headLine.offset, newHeadKind);
  if (to == kBlockSwitch) plan.Insert(headLine.offset, {kLineSwitch});

  // The new tail of a loop, keeping a present tail's comment and breakpoint.
  auto tailLine = [&](const CallRecord* present) {
    uint16_t flags = present ? present->flags & kept : 0;
    std::string_view comment = present ? present->comment : std::string_view{};
    return Line(kLineLoopTail, DefaultCallRecord(libs, kCoreLibrary, tailCommand, flags, comment));
  };
  // Whether the statements between two units are none.
  auto none = [&](const CodeUnit& x, const CodeUnit& y) { return x.end == y.offset; };
  // What closes the first part and the block: the markers for a block of kind `to` whose
  // else or default part holds one empty line (`firstEmpty`: the first part has no row).
  auto closeWithEmptyElse = [&](bool firstEmpty) -> std::vector<uint8_t> {
    switch (to) {
      case kBlockIf: return Bytes({orEmpty(firstEmpty), {kEndThen}, v, {kEndElse, kLineIfEnd}});
      case kBlockIfTrue: return {kEndIfTrue, kLineIfTrueEnd};
      case kBlockSwitch:
        return Bytes(
            {orEmpty(firstEmpty), {kEndCase, kLineDefault}, v, {kEndDefault, kLineSwitchEnd}});
      default: return Bytes({{kEndLoop}, tailLine(nullptr)});
    }
  };

  switch (from) {
    case kBlockIf: {  // 6B H A 50 B 51 72
      const CodeUnit &then = unit(1), &otherwise = unit(2), &end = unit(3);
      bool emptyA = none(headLine, then), emptyB = none(then, otherwise);
      if (to == kBlockIfTrue) {
        plan.Remove(then.offset, 1);
        plan.SetByte(otherwise.offset, kEndIfTrue);
        plan.SetByte(end.offset, kLineIfTrueEnd);
      } else if (to == kBlockSwitch) {
        plan.Replace(then.offset, 1, Bytes({orEmpty(emptyA), {kEndCase, kLineDefault}}));
        plan.Replace(otherwise.offset, 1, Bytes({orEmpty(emptyB), {kEndDefault}}));
        plan.SetByte(end.offset, kLineSwitchEnd);
      } else {
        plan.Remove(then.offset, 1);
        plan.SetByte(otherwise.offset, kEndLoop);
        plan.Replace(end.offset, 1, tailLine(nullptr));
      }
      break;
    }
    case kBlockIfTrue: {  // 6C H A 52 73
      const CodeUnit &bodyEnd = unit(1), &end = unit(2);
      bool emptyA = none(headLine, bodyEnd);
      std::vector<uint8_t> closing = closeWithEmptyElse(emptyA);
      plan.Replace(bodyEnd.offset, end.end - bodyEnd.offset, closing);
      break;
    }
    case kBlockLoop: {  // 70 H A 55 71 T'
      const CodeUnit &bodyEnd = unit(1), &tail = unit(2);
      if (to == kBlockLoop) {
        CallRecord present;
        if (!ReadCallRecord(view, tail.offset + 1, &present)) return false;
        plan.Replace(tail.offset, tail.end - tail.offset, tailLine(&present));
        break;
      }
      bool emptyA = none(headLine, bodyEnd);
      std::vector<uint8_t> closing = closeWithEmptyElse(emptyA);
      if (to == kBlockSwitch && LastInBranch(view, tail.end)) closing = Bytes({closing, v});
      plan.Replace(bodyEnd.offset, tail.end - bodyEnd.offset, closing);
      break;
    }
    case kBlockSwitch: {  // 6D 6E H A 53 [6E H A 53]* 6F B 54 74
      const CodeUnit &start = unit(0), &caseEnd = unit(2);
      bool emptyA = none(headLine, caseEnd);
      bool moreBranches = unit(3).kind == kLineCase;
      plan.Remove(start.offset, 1);
      std::vector<uint8_t> closing = closeWithEmptyElse(emptyA);
      if (moreBranches) {
        // The remaining branches and the default stay a 判断 block right behind.
        closing.push_back(kLineSwitch);
      } else {
        // Only the default branch remains: its statements stay as plain statements.
        size_t n = block.parts.size();
        plan.Remove(unit(3).offset, 1);      // 6F
        plan.Remove(unit(n - 2).offset, 1);  // 54
        plan.Remove(unit(n - 1).offset, 1);  // 74
      }
      plan.Replace(caseEnd.offset, 1, closing);
      break;
    }
    default: return false;
  }

  int32_t first = plan.FirstPosition();
  if (!plan.Apply(edits, sub)) return false;
  Rebuild(model, sub, first);
  return true;
}

// ---- inserting a 判断 branch

namespace {

// Where InsertSwitchBranch inserts for `row`: the branch line's offset, or the 0x6F's for the
// first row of a default branch; -1 when the row takes no new branch.
int32_t BranchInsertionPoint(const BlockStructure& st, int32_t row) {
  int32_t u = st.UnitAt(row);
  if (u < 0) return -1;
  const std::vector<CodeUnit>& units = st.units();
  if (units[size_t(u)].kind == kLineCase) return row;
  if (CarriesCall(units[size_t(u)].kind) && u > 0 && units[size_t(u - 1)].kind == kLineDefault)
    return units[size_t(u - 1)].offset;
  return -1;
}

}  // namespace

bool IsBranchInsertionRow(CodeView code, int32_t row) {
  BlockStructure st;
  return st.Read(code) && BranchInsertionPoint(st, row) >= 0;
}

bool InsertSwitchBranch(ProgramModel& model, ItemId sub, int32_t row, const LibraryLookup& libs,
                        CodeEdits& edits) {
  Subprogram* code = model.subprograms().Find(sub);
  if (!code) return false;
  BlockStructure st;
  if (!st.Read(CodeOf(*code))) return false;
  int32_t at = BranchInsertionPoint(st, row);
  int32_t command = CoreCommandWithCode(libs, kCodeSwitch);
  if (at < 0 || command < 0) return false;
  std::vector<uint8_t> branch =
      Bytes({Line(kLineCase, DefaultCallRecord(libs, kCoreLibrary, command, 0)),
             EmptyLine(0),
             {kEndCase}});
  if (!edits.Insert(sub, at, branch.data(), int32_t(branch.size()))) return false;
  Rebuild(model, sub, at);
  return true;
}

bool InsertEmptyRow(ProgramModel& model, ItemId subId, int32_t at, CodeEdits& edits) {
  Subprogram* sub = model.subprograms().Find(subId);
  if (!sub) return false;
  CodeView code = CodeOf(*sub);
  // A unit boundary: the end of the code, or the start of a unit reached from the start.
  int32_t p = 0;
  while (p < at && code.Has(p)) {
    int32_t n = UnitLength(code, p);
    if (n <= 0) return false;
    p += n;
  }
  if (p != at) return false;
  std::vector<uint8_t> empty;
  CodeWriter(empty).EmptyLine();
  if (!edits.Insert(subId, at, empty.data(), int32_t(empty.size()))) return false;
  SubprogramCode sc(*sub);
  RebuildIndex(sc, at);
  return true;
}

}  // namespace lumo
