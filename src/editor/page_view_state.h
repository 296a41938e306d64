#pragma once
// The state of one editor window over its page: the cursor (row, cell), the selection (row
// ranges, merged when they overlap or touch), the top row shown (the page scrolls in whole rows),
// and the edit-state block written when the program is saved and taken as the view snapshot of
// every undo step. A code row is stored as (subprogram index, code offset) and a subprogram's
// table rows relative to the subprogram, so a stored position survives edits elsewhere.
#include <cstdint>
#include <vector>

#include "editor/page_layout.h"
#include "editor/page_model.h"

namespace lumo {

struct RowRange {
  int32_t first = 0;
  int32_t last = 0;
  bool operator==(const RowRange&) const = default;
};

// A row as the edit-state block stores it on program-set pages.
struct RowPosition {
  int16_t item = -1;  // subprogram index (code rows), -2 - index (its table rows), -1 otherwise
  int32_t value = 0;  // code offset, row less the subprogram's first row, or the row itself
  bool operator==(const RowPosition&) const = default;
};

class PageViewState {
 public:
  explicit PageViewState(const Page& page) : page_(page) {}

  int32_t cursorRow() const { return cursorRow_; }
  int32_t cursorCell() const { return cursorCell_; }
  int32_t topRow() const { return topRow_; }
  const std::vector<RowRange>& selection() const { return selection_; }

  // Moves the cursor, clamped to the page and to the row's cells.
  void SetCursor(int32_t row, int32_t cell);
  void MoveRows(int32_t delta) { SetCursor(cursorRow_ + delta, cursorCell_); }
  void MoveCells(int32_t delta) { SetCursor(cursorRow_, cursorCell_ + delta); }
  // Adds a range (in either order), merging it with overlapping or adjacent ranges.
  void AddSelection(int32_t first, int32_t last);
  void ClearSelection() { selection_.clear(); }
  bool IsSelected(int32_t row) const;
  // The rows a command on "the selected rows" works on: the selection, or the cursor row.
  std::vector<RowRange> RowsToWorkOn() const;

  // Scrolls so that `row` is the first row shown (clamped).
  void ScrollTo(int32_t row);
  // Scrolls the least number of whole rows that shows the cursor row in `height` pixels.
  void ScrollCursorIntoView(const PageLayout& layout, int32_t height);
  // After the page was rebuilt: the cursor stays on the same row index, clamped.
  void AfterRebuild();

  // Row positions of a program-set page (other pages store the row number).
  RowPosition PositionOfRow(int32_t row) const;
  int32_t RowOfPosition(const RowPosition& p) const;

  // The edit-state block of this window.
  std::vector<uint8_t> WriteEditState() const;
  // Restores cursor and selection from a block for this page; false (nothing changed) when the
  // block is for another page or cut short. The cursor is not yet scrolled into view: the caller
  // calls ScrollCursorIntoView with its layout.
  bool RestoreEditState(const uint8_t* data, size_t size);

 private:
  const Page& page_;
  int32_t cursorRow_ = 0;
  int32_t cursorCell_ = 0;
  int32_t topRow_ = 0;
  std::vector<RowRange> selection_;
};

// The edit-state block of a program-set page whose cursor is on a code row of subprogram
// `subprogramIndex` (its index in the set's list), the row starting at `codeOffset`, first cell,
// no selection: the state a view opened on that row would write.
std::vector<uint8_t> CodeRowEditState(ItemId programSet, int32_t subprogramIndex, int32_t codeOffset);

// The page kind and program set a block names (so the caller can open that page first).
bool ReadEditStateTarget(const uint8_t* data, size_t size, PageKind* kind, ItemId* programSet);

}  // namespace lumo
