#include "language/row_deletion.h"

#include <algorithm>
#include <vector>

#include "language/code_bytes.h"
#include "language/code_reader.h"
#include "language/code_rows.h"
#include "language/code_walker.h"
#include "language/code_writer.h"
#include "language/edit_plan.h"
#include "language/index_rebuild.h"
#include "model/program_model.h"

namespace lumo {

namespace {

// Offsets of the 0x75 units of the code from `from` on.
class DoomedUnits : public CodeVisitor {
 public:
  std::vector<int32_t> offsets;
  WalkStep Line(int32_t offset, uint8_t kind) override {
    if (kind == kLineUnused) offsets.push_back(offset);
    return WalkStep::kSkip;
  }
};

// The own parts of a block split by the deleted range (unit indexes): in front of it, in it,
// behind it.
struct Cut {
  std::vector<int32_t> before, inside, after;
};

}  // namespace

bool DeleteUnitsWithRepair(ProgramModel& model, ItemId sub, CodeEdits& edits,
                           const BlockStructure& st, int32_t ia, int32_t ib, int32_t* start,
                           int32_t* firstChanged) {
  const std::vector<CodeUnit>& units = st.units();
  int32_t unitCount = int32_t(units.size());
  ia = std::clamp(ia, 0, unitCount);
  ib = std::clamp(ib, ia, unitCount);
  if (ia < ib && ia > 0 && units[size_t(ia)].kind == kLineCase &&
      units[size_t(ia - 1)].kind == kLineSwitch)
    --ia;
  int32_t a = st.OffsetOf(ia), b = st.OffsetOf(ib);
  auto at = [&](int32_t u) { return units[size_t(u)].offset; };
  auto kindOf = [&](int32_t u) { return units[size_t(u)].kind; };

  EditPlan marks;  // bytes overwritten in place: 0x75, or 0x6A for a loop line
  std::vector<int32_t> newSwitchAt;
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> closings;  // head offset, markers

  for (const BlockShape& block : st.blocks()) {
    Cut c;
    for (int32_t p : block.parts) {
      if (p < ia)
        c.before.push_back(p);
      else if (p < ib)
        c.inside.push_back(p);
      else
        c.after.push_back(p);
    }
    if (c.inside.empty()) continue;                     // untouched, or cut within one body
    if (c.before.empty() && c.after.empty()) continue;  // deleted whole
    auto remove = [&](int32_t u) { marks.SetByte(at(u), kLineUnused); };
    std::vector<uint8_t> closing;
    switch (block.kind) {
      case kBlockLoop: {
        int32_t head = block.parts[0], bodyEnd = block.parts[1], tail = block.parts[2];
        bool headGone = head >= ia && head < ib, tailGone = tail >= ia && tail < ib;
        if (headGone != tailGone) {
          marks.SetByte(at(headGone ? tail : head), kLineStatement);
          if (bodyEnd < ia || bodyEnd >= ib) remove(bodyEnd);
        } else if (!headGone) {
          closing.push_back(kEndLoop);  // only the body end: not reachable by rows
        }
        break;
      }
      case kBlockIf:
      case kBlockIfTrue:
        if (c.before.empty()) {
          for (int32_t u : c.after) remove(u);
        } else {
          for (int32_t u : c.inside) closing.push_back(kindOf(u));
        }
        break;
      case kBlockSwitch:
        if (c.before.empty()) {
          // The head went: the statements of the cut branch stay plain, the whole branches
          // behind the range stay a 判断 block under a new 0x6D, a default branch alone
          // dissolves.
          size_t i = 0;
          if (i < c.after.size() && kindOf(c.after[i]) == kEndCase) remove(c.after[i++]);
          size_t firstCase = i;
          while (firstCase < c.after.size() && kindOf(c.after[firstCase]) != kLineCase) ++firstCase;
          if (firstCase < c.after.size()) {
            for (size_t j = i; j < firstCase; ++j) remove(c.after[j]);
            newSwitchAt.push_back(at(c.after[firstCase]));
          } else {
            for (size_t j = i; j < c.after.size(); ++j) remove(c.after[j]);
          }
        } else {
          uint8_t last = kindOf(c.before.back());
          uint8_t next = c.after.empty() ? 0 : kindOf(c.after.front());
          bool inBranch = last == kLineCase, betweenBranches = last == kEndCase;
          if (next == 0) {
            if (inBranch) closing.push_back(kEndCase);
            if (inBranch || betweenBranches) closing.push_back(kLineDefault);
            if (inBranch || betweenBranches || last == kLineDefault) closing.push_back(kEndDefault);
            closing.push_back(kLineSwitchEnd);
          } else if (next == kEndDefault) {
            if (inBranch) closing.push_back(kEndCase);
            if (inBranch || betweenBranches) closing.push_back(kLineDefault);
          } else if (next == kEndCase && betweenBranches) {
            // The row of the branch went: its surviving statements join the branch in front.
            remove(c.before.back());
          }
        }
        break;
      default: break;
    }
    if (!closing.empty()) closings.emplace_back(at(block.head()), std::move(closing));
  }

  // The markers written again behind the range: the innermost block's first.
  std::sort(closings.begin(), closings.end(),
            [](const auto& x, const auto& y) { return x.first > y.first; });
  std::vector<uint8_t> written;
  for (const auto& c : closings) written.insert(written.end(), c.second.begin(), c.second.end());

  int32_t first = a;
  if (!marks.empty()) first = std::min(first, marks.FirstPosition());
  if (!marks.Apply(edits, sub)) return false;
  EditPlan structural;
  for (int32_t pos : newSwitchAt) structural.Insert(pos, {kLineSwitch});
  structural.Insert(b, written);
  structural.Remove(a, b - a);
  if (!structural.Apply(edits, sub)) return false;

  // Remove every 0x75 byte, runs at a time, from the back.
  Subprogram* code = model.subprograms().Find(sub);
  if (!code) return false;
  DoomedUnits doomed;
  if (CodeWalker(CodeOf(*code), &doomed).Units(first) != WalkStatus::kDone) return false;
  int32_t removedBefore = 0;
  for (size_t i = doomed.offsets.size(); i > 0;) {
    size_t j = i - 1;
    while (j > 0 && doomed.offsets[j - 1] == doomed.offsets[j] - 1) --j;
    int32_t pos = doomed.offsets[j], n = int32_t(i - j);
    if (!edits.Delete(sub, pos, n)) return false;
    if (pos < a) removedBefore += std::min(n, a - pos);
    i = j;
  }
  *start = a - removedBefore;
  *firstChanged = std::min(first, *start);
  return true;
}

namespace {

// For each argument element of a call record: the call that holds it and its position there.
class ArgumentOwners : public CodeVisitor {
 public:
  struct Owner {
    int32_t element;
    uint32_t command;
    uint16_t library;
    int32_t index;
  };
  std::vector<Owner> owners;

  WalkStep EnterCall(const CallRecord& call, CodePlace) override {
    stack_.push_back({call.command, call.library, 0});
    return WalkStep::kContinue;
  }
  void LeaveCall(const CallRecord&, CodePlace) override { stack_.pop_back(); }
  WalkStep EnterElement(int32_t offset, uint8_t, CodePlace place) override {
    if (place == CodePlace::kArgument && !stack_.empty()) {
      Frame& f = stack_.back();
      owners.push_back({offset, f.command, f.library, f.next++});
    }
    return WalkStep::kContinue;
  }

 private:
  struct Frame {
    uint32_t command;
    uint16_t library;
    int32_t next;
  };
  std::vector<Frame> stack_;
};

// Empties or removes the selected parameter rows of the statement line at `line`; `*changed`
// tells whether any argument changed.
bool ClearParameterRows(Subprogram& code, ItemId sub, int32_t line,
                        const std::vector<int32_t>& rows, const LibraryLookup& libs,
                        CodeEdits& edits, bool* changed) {
  CodeView view = CodeOf(code);
  ArgumentOwners owners;
  if (CodeWalker(view, &owners).Unit(line) != WalkStatus::kDone) return false;
  EditPlan plan;
  int32_t coveredUntil = -1;
  for (int32_t row : rows) {  // ascending; rows inside a selected nested call go with it
    if (row < coveredUntil) continue;
    auto it = std::find_if(owners.owners.begin(), owners.owners.end(),
                           [&](const ArgumentOwners::Owner& o) { return o.element == row; });
    if (it == owners.owners.end()) continue;
    int32_t n = ElementLength(view, row);
    if (n <= 0) return false;
    coveredUntil = row + n;
    bool added = IsRealLibrary(it->library) &&
                 libs.RepeatsLastParameter(it->library, int32_t(it->command)) &&
                 it->index >= libs.ParameterCount(it->library, int32_t(it->command));
    if (added)
      plan.Remove(row, n);
    else if (view.At(row) != kElemEmpty || n != 1)
      plan.Replace(row, n, {kElemEmpty});
  }
  *changed = !plan.empty();
  return plan.Apply(edits, sub);
}

}  // namespace

bool DeleteRows(ProgramModel& model, ItemId sub, int32_t firstRow, int32_t lastRow,
                const LibraryLookup& libs, CodeEdits& edits) {
  Subprogram* code = model.subprograms().Find(sub);
  if (!code || firstRow > lastRow) return false;
  CodeView view = CodeOf(*code);
  BlockStructure st;
  if (!st.Read(view)) return false;
  int32_t u1 = st.UnitHolding(firstRow), u2 = st.UnitHolding(lastRow);
  if (u1 < 0 || u2 < 0) return false;
  const std::vector<CodeUnit>& units = st.units();
  for (int32_t row : {firstRow, lastRow}) {
    int32_t u = st.UnitHolding(row);
    if (!CarriesCall(units[size_t(u)].kind) || RowClassAt(view, row) == kRowNone) return false;
  }

  // Parameter rows of the first statement when its own row is not selected.
  std::vector<int32_t> parameterRows;
  int32_t firstStatement = u1;
  if (firstRow != units[size_t(u1)].offset) {
    SubprogramCode sc(*code);
    for (int32_t i = 0, n = sc.lines.Count(); i < n; ++i) {
      int32_t r = sc.lines.At(i);
      if (r >= firstRow && r <= lastRow && r < units[size_t(u1)].end) parameterRows.push_back(r);
    }
    std::sort(parameterRows.begin(), parameterRows.end());
    firstStatement = u1 + 1;
    while (firstStatement <= u2 && !CarriesCall(units[size_t(firstStatement)].kind))
      ++firstStatement;
  }

  int32_t changed = -1;
  if (firstStatement <= u2) {
    int32_t start = 0;
    if (!DeleteUnitsWithRepair(model, sub, edits, st, firstStatement, u2 + 1, &start, &changed))
      return false;
  }
  code = model.subprograms().Find(sub);
  if (!parameterRows.empty()) {
    // The statement lies in front of everything deleted above; only its kind byte may have
    // changed, so its rows are where they were.
    bool cleared = false;
    if (!ClearParameterRows(*code, sub, units[size_t(u1)].offset, parameterRows, libs, edits,
                            &cleared))
      return false;
    if (cleared)
      changed =
          changed < 0 ? units[size_t(u1)].offset : std::min(changed, units[size_t(u1)].offset);
  }
  if (changed < 0) return false;
  if (CodeOf(*code).size == 0) {
    std::vector<uint8_t> line;
    CodeWriter(line).EmptyLine();
    if (!edits.Insert(sub, 0, line.data(), int32_t(line.size()))) return false;
    changed = 0;
  }
  SubprogramCode sc(*code);
  RebuildIndex(sc, changed);
  return true;
}

}  // namespace lumo
