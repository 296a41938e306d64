#include "language/index_rebuild.h"

#include "language/code_bytes.h"
#include "language/code_walker.h"
#include "language/code_rows.h"

#include <vector>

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

// Fills the tables from the walk: a block record for every block head, its end at the closing
// marker, a row for every statement line and for every argument of an expanded call that has a
// row itself, and the three reference tables.
class IndexVisitor : public CodeVisitor {
 public:
  explicit IndexVisitor(SubprogramCode& sc) : sc_(sc) {}

  WalkStep Line(int32_t offset, uint8_t kind) override {
    switch (kind) {
      case kLineIf: OpenBlock(kBlockIf, offset); break;
      case kLineIfTrue: OpenBlock(kBlockIfTrue, offset); break;
      case kLineSwitch: OpenBlock(kBlockSwitch, offset); break;
      case kLineLoopHead: OpenBlock(kBlockLoop, offset); break;
      case kLineLoopTail:
      case kLineIfEnd:
      case kLineIfTrueEnd:
      case kLineSwitchEnd: CloseBlock(offset); break;
      default: break;
    }
    if (CarriesCall(kind)) sc_.lines.Append(offset);
    return WalkStep::kContinue;
  }

  // A call has a row of its own when it is a line, or an argument of a call whose arguments
  // have rows; its arguments get rows when it has one and is expanded.
  WalkStep EnterCall(const CallRecord& call, CodePlace place) override {
    bool hasRow = place == CodePlace::kLine || (place == CodePlace::kArgument && ArgumentRows());
    argumentRows_.push_back(hasRow && call.Expanded());
    if (call.library == kLibSubprogram || call.library == kLibDllCommand)
      sc_.callRefs.Append(call.start - 1);  // the line kind or 0x21 that introduces the call
    return WalkStep::kContinue;
  }
  void LeaveCall(const CallRecord&, CodePlace) override { argumentRows_.pop_back(); }

  WalkStep EnterElement(int32_t offset, uint8_t kind, CodePlace place) override {
    if (place == CodePlace::kArgument && ArgumentRows()) sc_.lines.Append(offset);
    switch (kind) {
      case kElemSubPointer: sc_.callRefs.Append(offset); return WalkStep::kContinue;
      case kElemConstant: sc_.constantRefs.Append(offset); return WalkStep::kContinue;
      case kElemSetBegin: return WalkStep::kContinue;
      // Constant sets are searched only for subprogram pointers and user constants.
      default: return place == CodePlace::kSetItem ? WalkStep::kSkip : WalkStep::kContinue;
    }
  }

  WalkStep EnterVariable(int32_t offset, uint32_t, CodePlace) override {
    sc_.variableRefs.Append(offset);
    return WalkStep::kContinue;
  }

 private:
  bool ArgumentRows() const { return !argumentRows_.empty() && argumentRows_.back(); }
  void OpenBlock(uint8_t kind, int32_t p) { sc_.blocks.Append(BlockRecord{kind, p, -1}); }
  void CloseBlock(int32_t p) {
    for (int32_t i = sc_.blocks.Count() - 1; i >= 0; --i) {
      if (sc_.blocks.At(i).end == -1) {
        sc_.blocks.SetEnd(i, p);
        return;
      }
    }
  }

  SubprogramCode& sc_;
  std::vector<bool> argumentRows_;  // per call being visited: its arguments have rows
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

  IndexVisitor visitor(sc);
  return CodeWalker(code, &visitor).Units(d) == WalkStatus::kDone;
}

bool SetSubprogramCode(Subprogram& sub, const std::vector<uint8_t>& code) {
  SubprogramCode sc(sub);
  sc.code.Assign(code.data(), int32_t(code.size()));
  return RebuildIndex(sc);
}

}  // namespace lumo
