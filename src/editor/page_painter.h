#pragma once
// Painting a page through a Canvas: the marker column (breakpoints, the row where a paused
// program stands), tables with their grid and separators, code rows with wrapping, guide
// pictures, colours of the scheme, flow lines, selection and the cursor outline. Only rows that
// meet the canvas's clip rectangle are drawn; the walk starts at the top row shown and stops at
// the first row below the clip rectangle, so the cost does not depend on the size of the page.
#include <cstdint>

#include "editor/canvas.h"
#include "editor/page_layout.h"
#include "editor/page_view_state.h"

namespace lumo {

struct PaintExtras {
  bool focused = true;        // the window has the focus (the cursor outline animates)
  int32_t cursorTick = 0;     // ticks of the cursor timer (odd ticks: the animated colour)
  int32_t executionRow = -1;  // the row where a paused program stands, or -1
};

// Draws the part of the page inside canvas.ClipRect(). Returns the number of rows drawn.
int32_t PaintPage(const PageLayout& layout, const PageViewState& view, const PaintExtras& extras,
                  Canvas& canvas);

// Draws only the cursor outline (a cursor move redraws the old and the new outline).
void PaintCursorOutline(const PageLayout& layout, const PageViewState& view,
                        const PaintExtras& extras, Canvas& canvas);

}  // namespace lumo
