#include "language/index_rebuild.h"

#include "language/code_bytes.h"
#include "language/code_reader.h"
#include "language/code_rows.h"

namespace lumo {

namespace {

// Keeps only the entries of a reference table below `d`.
void DropFrom(ReferenceTable& t, int32_t d) {
  int32_t keep = 0;
  for (int32_t i = 0, n = t.Count(); i < n; ++i)
    if (t.At(i) >= 0 && t.At(i) < d) t.Set(keep++, t.At(i));
  t.Truncate(keep);
}

// The start offset d of the rebuild and the row index at which the line table is cut.
void StartRow(CodeView code, const LineTable& lines, int32_t from, int32_t* d, int32_t* row) {
  *d = 0;
  *row = 0;
  if (from <= 0 || lines.Count() == 0) return;
  int32_t r = lines.LastAtOrBefore(from);
  if (r < 0) return;
  if (r > 0) --r;
  while (r >= 0) {
    int32_t offset = lines.At(r);
    if (offset >= 0 && offset <= from && RowClassAt(code, offset) == kRowStatement) {
      *d = offset;
      *row = r;
      return;
    }
    --r;
  }
}

class IndexWalker {
 public:
  explicit IndexWalker(SubprogramCode& sc) : sc_(sc), code_(sc.code.view()) {}

  bool Walk(int32_t d) {
    int32_t p = d;
    while (code_.Has(p)) {
      uint8_t b = code_.data[p];
      int32_t n = UnitLength(code_, p);
      if (n <= 0) return false;
      switch (b) {
        case kLineIf: OpenBlock(kBlockIf, p); break;
        case kLineIfTrue: OpenBlock(kBlockIfTrue, p); break;
        case kLineSwitch: OpenBlock(kBlockSwitch, p); break;
        case kLineLoopHead: OpenBlock(kBlockLoop, p); break;
        case kLineLoopTail:
        case kLineIfEnd:
        case kLineIfTrueEnd:
        case kLineSwitchEnd: CloseBlock(p); break;
        default: break;
      }
      if (CarriesCall(b)) {
        sc_.lines.Append(p);
        if (!VisitCall(p, true, 0)) return false;
      }
      p += n;
    }
    return true;
  }

 private:
  void OpenBlock(uint8_t kind, int32_t p) { sc_.blocks.Append(BlockRecord{kind, p, -1}); }
  void CloseBlock(int32_t p) {
    for (int32_t i = sc_.blocks.Count() - 1; i >= 0; --i) {
      if (sc_.blocks.At(i).end == -1) {
        sc_.blocks.SetEnd(i, p);
        return;
      }
    }
  }

  // The call record behind the introducing byte at `intro` (a line kind or 0x21). `hasRow`: the
  // call has a row of its own, so its arguments get rows when it is expanded.
  bool VisitCall(int32_t intro, bool hasRow, int depth) {
    CallRecord call;
    if (depth > kMaxWalkDepth || !ReadCallRecord(code_, intro + 1, &call)) return false;
    if (call.library == kLibSubprogram || call.library == kLibDllCommand) sc_.callRefs.Append(intro);
    if (call.HasTarget(code_) && !VisitVariable(call.target, depth + 1)) return false;
    bool argRows = hasRow && call.Expanded();
    for (ElementCursor c(code_, call.arguments); c.Valid(); c.Next()) {
      if (argRows) sc_.lines.Append(c.Offset());
      if (!VisitElement(c.Offset(), argRows, depth + 1)) return false;
    }
    return true;
  }

  bool VisitElement(int32_t p, bool hasRow, int depth) {
    if (depth > kMaxWalkDepth) return false;
    switch (code_.At(p)) {
      case kElemCall: return VisitCall(p, hasRow, depth + 1);
      case kElemVariable:
        return code_.At(p + 1) != kVarBegin || VisitVariable(p + 1, depth + 1);
      case kElemSubPointer: sc_.callRefs.Append(p); return true;
      case kElemConstant: sc_.constantRefs.Append(p); return true;
      case kElemSetBegin: return VisitSet(p, depth + 1);
      default: return true;
    }
  }

  // Constant sets are searched for subprogram pointers and user constants.
  bool VisitSet(int32_t p, int depth) {
    if (depth > kMaxWalkDepth) return false;
    for (ElementCursor c(code_, p + 1, kElemSetEnd); c.Valid(); c.Next()) {
      switch (c.Kind()) {
        case kElemSubPointer: sc_.callRefs.Append(c.Offset()); break;
        case kElemConstant: sc_.constantRefs.Append(c.Offset()); break;
        case kElemSetBegin:
          if (!VisitSet(c.Offset(), depth + 1)) return false;
          break;
        default: break;
      }
    }
    return true;
  }

  // A variable reference at its 0x38, with its index items.
  bool VisitVariable(int32_t p, int depth) {
    VariableHead head;
    if (depth > kMaxWalkDepth || !ReadVariableHead(code_, p, &head)) return false;
    sc_.variableRefs.Append(p);
    int32_t q = head.suffixes;
    while (code_.Has(q) && code_.data[q] != kVarEnd) {
      if (code_.data[q] == kVarMember) {
        q += 9;
        continue;
      }
      if (code_.data[q] != kVarIndex) return false;
      int32_t item = q + 1;
      switch (code_.At(item)) {
        case kVarIndexNumber: q = item + 5; break;
        case kVarBegin: {
          if (!VisitVariable(item, depth + 1)) return false;
          q = item + VariableReferenceLength(code_, item);
          break;
        }
        case kElemCall: {
          if (!VisitCall(item, false, depth + 1)) return false;
          q = item + 1 + CallRecordLength(code_, item + 1);
          break;
        }
        default: return false;
      }
    }
    return code_.Has(q);
  }

  SubprogramCode& sc_;
  CodeView code_;
};

}  // namespace

bool RebuildIndex(SubprogramCode& sc, int32_t from) {
  CodeView code = sc.code.view();
  int32_t d = 0, row = 0;
  StartRow(code, sc.lines, from, &d, &row);
  sc.lines.Truncate(row);
  DropFrom(sc.callRefs, d);
  DropFrom(sc.variableRefs, d);
  DropFrom(sc.constantRefs, d);

  int32_t keep = 0;
  for (int32_t i = 0, n = sc.blocks.Count(); i < n; ++i) {
    BlockRecord r = sc.blocks.At(i);
    if (r.start < 0 || r.start >= d) continue;
    if (r.end >= d) r.end = -1;
    sc.blocks.Set(keep++, r);
  }
  sc.blocks.Truncate(keep);
  sc.blocks.SortByStart();

  return IndexWalker(sc).Walk(d);
}

}  // namespace lumo
