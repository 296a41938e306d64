/*
 * Keeps one window's cursor, selection ranges and top row over a Page, clamped to the page's rows
 * and cells. AddSelection keeps the ranges sorted and non-overlapping, and IsSelected's binary
 * search depends on that. PositionOfRow and RowOfPosition turn rows on program-set pages into
 * subprogram-relative positions, and WriteEditState and RestoreEditState store these in a byte
 * block. Other pages store plain row numbers. AfterRebuild re-clamps the state after the page
 * changes.
 */
#include "editor/page_view_state.h"

#include <algorithm>


namespace lumo {

void PageViewState::SetCursor(int32_t row, int32_t cell) {
  int32_t rows = page_.RowCount();
  // On an empty page, and on a row with no cells, the cursor goes to 0.
  cursorRow_ = rows == 0 ? 0 : std::clamp(row, 0, rows - 1);
  int32_t cells = page_.CellCount(cursorRow_);
  cursorCell_ = cells == 0 ? 0 : std::clamp(cell, 0, cells - 1);
}

void PageViewState::AddSelection(int32_t first, int32_t last) {
  if (first > last) std::swap(first, last);
  RowRange merged{first, last};
  std::vector<RowRange> kept;
  for (const RowRange& r : selection_) {
    // Overlapping or adjacent ranges become one.
    if (int64_t(r.first) <= int64_t(merged.last) + 1 && int64_t(merged.first) <= int64_t(r.last) + 1) {
      merged.first = std::min(merged.first, r.first);
      merged.last = std::max(merged.last, r.last);
    } else {
      kept.push_back(r);
    }
  }
  kept.push_back(merged);
  // Sorting by first row restores the order IsSelected relies on.
  std::sort(kept.begin(), kept.end(), [](const RowRange& a, const RowRange& b) { return a.first < b.first; });
  selection_ = std::move(kept);
}

bool PageViewState::IsSelected(int32_t row) const {
  // upper_bound finds the first range starting after row, so only the range before it can contain
  // row. With [2,4] and [8,9], row 6 finds [8,9], and [2,4] ends before 6.
  auto it = std::upper_bound(selection_.begin(), selection_.end(), row,
                             [](int32_t r, const RowRange& x) { return r < x.first; });
  return it != selection_.begin() && row <= std::prev(it)->last;
}

std::vector<RowRange> PageViewState::RowsToWorkOn() const {
  if (!selection_.empty()) return selection_;
  return {RowRange{cursorRow_, cursorRow_}};
}

void PageViewState::ScrollTo(int32_t row) {
  topRow_ = std::clamp(row, 0, std::max(0, page_.RowCount() - 1));
}

void PageViewState::ScrollCursorIntoView(const PageLayout& layout, int32_t height) {
  if (cursorRow_ < topRow_) {
    topRow_ = cursorRow_;
    return;
  }
  // Already shown: nothing to do. Otherwise the new top row is found walking up from the cursor
  // row, so a jump far down the page measures only one window of rows.
  int32_t y = layout.TopMargin();
  // Stops as soon as y passes height, so at most one window of rows is measured.
  for (int32_t r = topRow_; r <= cursorRow_ && y <= height; ++r) y += layout.RowHeight(r);
  if (y <= height) return;
  int32_t top = cursorRow_;
  int32_t used = layout.TopMargin() + layout.RowHeight(cursorRow_);
  while (top > topRow_ && used + layout.RowHeight(top - 1) <= height) used += layout.RowHeight(--top);
  topRow_ = top;
}

void PageViewState::AfterRebuild() {
  SetCursor(cursorRow_, cursorCell_);
  ScrollTo(topRow_);
  // Ranges are re-added so they are merged again; ranges starting past the new end are dropped and
  // the others are trimmed to the last row.
  std::vector<RowRange> old = std::move(selection_);
  selection_.clear();
  int32_t rows = page_.RowCount();
  for (const RowRange& r : old)
    if (r.first < rows) AddSelection(r.first, std::min(r.last, rows - 1));
}

RowPosition PageViewState::PositionOfRow(int32_t row) const {
  int32_t sub = page_.SubprogramOfRow(row);
  // Positions that do not belong to a subprogram, and indexes too large for sub and -2 - sub to
  // fit int16_t, store the plain row.
  if (sub < 0 || sub > 0x7FFD) return RowPosition{-1, row};
  RowInfo info = page_.Row(row);
  if (info.rowClass == RowKind::kCode || info.rowClass == RowKind::kParameter)
    return RowPosition{int16_t(sub), info.codeOffset};
  // Table rows are stored as -2 - sub; for example, subprogram 3 gives item -5, with the row
  // counted from the subprogram's first row.
  return RowPosition{int16_t(-2 - sub), row - page_.SubprogramFirstRow(sub)};
}

int32_t PageViewState::RowOfPosition(const RowPosition& p) const {
  if (p.item == -1) return p.value;
  int32_t sub = p.item >= 0 ? p.item : -2 - p.item;
  if (sub < 0 || sub >= page_.SubprogramCount()) return 0;
  if (p.item < -1) return page_.SubprogramFirstRow(sub) + p.value;
  int32_t first = page_.SubprogramFirstCodeRow(sub), end = page_.SubprogramEndRow(sub);
  // The offset must start a row exactly; otherwise the subprogram's last row is used.
  if (end <= first) return std::max(0, end - 1);  // no code rows: its last row
  int32_t row = page_.CodeRowAtOrAfter(sub, p.value);
  if (row < end && page_.Row(row).codeOffset == p.value) return row;
  return end - 1;  // the offset no longer starts a row: the subprogram's last code row
}

namespace {

// Values are written least significant byte first, and GetU16 and GetU32 read them back the same
// way.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
uint32_t GetU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t GetU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

std::vector<uint8_t> PageViewState::WriteEditState() const {
  std::vector<uint8_t> out;
  // The block holds a kind byte, a 4-byte set id on program-set pages, the cursor row, one cell
  // byte, then a pair of rows per selection range. A row takes 6 bytes on set pages and 4 bytes
  // elsewhere, so a set page with no selection gives 12 bytes.
  bool set = page_.kind() == PageKind::kProgramSet;
  out.push_back(uint8_t(page_.kind()));
  auto putRow = [&](int32_t row) {
    if (set) {
      RowPosition p = PositionOfRow(row);
      PutU16(out, uint16_t(p.item));
      PutU32(out, uint32_t(p.value));
    } else {
      PutU32(out, uint32_t(row));
    }
  };
  if (set) PutU32(out, page_.programSet().value);
  putRow(cursorRow_);
  out.push_back(uint8_t(cursorCell_));
  for (const RowRange& r : selection_) {
    putRow(r.first);
    putRow(r.last);
  }
  return out;
}

// Writes the same 12-byte layout as a set page with cell 0 and no selection.
std::vector<uint8_t> CodeRowEditState(ItemId programSet, int32_t subprogramIndex, int32_t codeOffset) {
  std::vector<uint8_t> out;
  out.push_back(uint8_t(PageKind::kProgramSet));
  PutU32(out, programSet.value);
  PutU16(out, uint16_t(int16_t(subprogramIndex)));
  PutU32(out, uint32_t(codeOffset));
  out.push_back(0);
  return out;
}

bool ReadEditStateTarget(const uint8_t* data, size_t size, PageKind* kind, ItemId* programSet) {
  if (size < 1) return false;
  uint8_t k = data[0];
  if (k < 1 || k > 8 || k == 5) return false;
  *kind = PageKind(k);
  *programSet = ItemId();
  // Only kind 1 carries the set id, in bytes 1 to 4.
  if (k == 1) {
    if (size < 5) return false;
    *programSet = ItemId(GetU32(data + 1));
  }
  return true;
}

bool PageViewState::RestoreEditState(const uint8_t* data, size_t size) {
  PageKind kind;
  ItemId set;
  // A block for another kind or set returns false before any state changes.
  if (!ReadEditStateTarget(data, size, &kind, &set) || kind != page_.kind()) return false;
  bool isSet = kind == PageKind::kProgramSet;
  if (isSet && set != page_.programSet()) return false;
  size_t pos = isSet ? 5 : 1;
  const size_t rowBytes = isSet ? 6 : 4;
  // The block must hold at least the cursor row and the cell byte.
  if (size < pos + rowBytes + 1) return false;
  auto getRow = [&](size_t at) {
    if (!isSet) return int32_t(GetU32(data + at));
    RowPosition p{int16_t(GetU16(data + at)), int32_t(GetU32(data + at + 2))};
    return RowOfPosition(p);
  };
  int32_t cursor = getRow(pos);
  pos += rowBytes;
  int32_t cell = data[pos++];
  int32_t rows = page_.RowCount();
  SetCursor(cursor < 0 ? 0 : cursor, cell);
  selection_.clear();
  // Trailing bytes too short for a full pair are ignored, and pairs that fall outside the page are
  // dropped.
  for (; pos + 2 * rowBytes <= size; pos += 2 * rowBytes) {
    int32_t first = getRow(pos), last = getRow(pos + rowBytes);
    if (first >= 0 && first < rows && last >= 0 && last < rows) AddSelection(first, last);
  }
  return true;
}

}  // namespace lumo
