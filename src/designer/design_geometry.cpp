/*
 * Holds the designer's plain geometry: grid snapping, coordinate clamping, normalising and
 * hit-testing rectangles, sizing handles, drag arithmetic, default unit sizes and scroll ranges. A
 * drag goes through HandleAt to pick the handle under the mouse, then ResizedBy to apply the mouse
 * delta to the matching edges, then FinishResize to snap the moved edges and normalise. HandleAt
 * tests against the same boxes that HandlesOf returns, so the two agree on where each handle lies.
 */
#include "designer/design_geometry.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace lumo::designer {

// A step of zero or less turns snapping off. Example on a grid of 5: 8 has r = 3 and 6 ≥ 5, so it
// goes to 13-3 = 10; -7 has r = -2 and 4 < 5, so it goes to -5.
int32_t SnapToStep(int32_t v, int32_t step) {
  if (step <= 0) return v;
  const int32_t r = v % step;  // takes the sign of v
  // Half a step or more goes one step away from zero. Compared as 2|r| ≥ step, not
  // |r| ≥ step / 2: with an odd step the halved step rounds down, so 7 would go to 10 on a
  // grid of 5, and on a grid of 1 every coordinate would move by one.
  if (2 * std::abs(r) >= step) v += v < 0 ? -step : step;
  return v - r;
}

Rect SnapRect(const Rect& r, const Grid& grid) {
  if (!grid.Snaps()) return r;
  return {SnapToStep(r.left, grid.stepWidth), SnapToStep(r.top, grid.stepHeight),
          SnapToStep(r.right, grid.stepWidth), SnapToStep(r.bottom, grid.stepHeight)};
}

Point SnapPoint(Point p, const Grid& grid) {
  if (!grid.Snaps()) return p;
  return {SnapToStep(p.x, grid.stepWidth), SnapToStep(p.y, grid.stepHeight)};
}

// Wide intermediate results come back to int32 within ±kCoordinateLimit. ClampSize below also
// rejects negative sizes.
int32_t ClampCoordinate(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, -kCoordinateLimit, kCoordinateLimit));
}

int32_t ClampSize(int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, kCoordinateLimit)); }

Rect Normalized(const Rect& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

// Strict comparisons make rectangles that only touch along an edge not intersect, which matches
// Inside's half-open test.
bool Intersects(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

namespace {

// The box of a handle centred on an edge or corner coordinate, drawn outside the rectangle.
Rect BoxAt(int32_t x, int32_t y, int32_t dx, int32_t dy) {
  // dx/dy: -1 the handle lies before the edge, 1 after it, 0 centred on the coordinate.
  const int32_t left = dx < 0 ? x - kHandleSize : dx > 0 ? x : x - kHandleSize / 2;
  const int32_t top = dy < 0 ? y - kHandleSize : dy > 0 ? y : y - kHandleSize / 2;
  return {left, top, left + kHandleSize, top + kHandleSize};
}

bool Inside(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

std::vector<HandleBox> HandlesOf(const Rect& rect, bool windowTracker) {
  const Rect r = Normalized(rect);
  const int32_t midX = r.left + r.Width() / 2, midY = r.top + r.Height() / 2;
  // Middle handles appear only when a side exceeds the handle size by at least 5; smaller
  // rectangles get corner handles only.
  const bool edgeMiddlesX = std::abs(r.Width()) - kHandleSize >= 5;
  const bool edgeMiddlesY = std::abs(r.Height()) - kHandleSize >= 5;
  std::vector<HandleBox> out;
  // The window tracker gets at most three handles, on the right and bottom.
  if (windowTracker) {
    out.push_back({Handle::kBottomRight, BoxAt(r.right, r.bottom, 1, 1)});
    if (edgeMiddlesY) out.push_back({Handle::kRight, BoxAt(r.right, midY, 1, 0)});
    if (edgeMiddlesX) out.push_back({Handle::kBottom, BoxAt(midX, r.bottom, 0, 1)});
    return out;
  }
  out.push_back({Handle::kTopLeft, BoxAt(r.left, r.top, -1, -1)});
  out.push_back({Handle::kTopRight, BoxAt(r.right, r.top, 1, -1)});
  out.push_back({Handle::kBottomRight, BoxAt(r.right, r.bottom, 1, 1)});
  out.push_back({Handle::kBottomLeft, BoxAt(r.left, r.bottom, -1, 1)});
  if (edgeMiddlesX) {
    out.push_back({Handle::kTop, BoxAt(midX, r.top, 0, -1)});
    out.push_back({Handle::kBottom, BoxAt(midX, r.bottom, 0, 1)});
  }
  if (edgeMiddlesY) {
    out.push_back({Handle::kRight, BoxAt(r.right, midY, 1, 0)});
    out.push_back({Handle::kLeft, BoxAt(r.left, midY, -1, 0)});
  }
  return out;
}

// HandleAt returns the first box that contains the point, so where boxes overlap on small
// rectangles the corners win over the middles. A point inside the rectangle but on no handle means
// a move.
Handle HandleAt(const Rect& r, Point p, bool windowTracker) {
  for (const HandleBox& h : HandlesOf(r, windowTracker))
    if (Inside(h.box, p)) return h.handle;
  return Inside(Normalized(r), p) ? Handle::kMiddle : Handle::kNone;
}

namespace {

bool MovesLeft(Handle h) { return h == Handle::kTopLeft || h == Handle::kBottomLeft || h == Handle::kLeft; }
bool MovesRight(Handle h) { return h == Handle::kTopRight || h == Handle::kBottomRight || h == Handle::kRight; }
bool MovesTop(Handle h) { return h == Handle::kTopLeft || h == Handle::kTopRight || h == Handle::kTop; }
bool MovesBottom(Handle h) {
  return h == Handle::kBottomLeft || h == Handle::kBottomRight || h == Handle::kBottom;
}

}  // namespace

Rect ResizedBy(const Rect& r, Handle handle, int32_t dx, int32_t dy) {
  Rect out = r;
  // kMiddle shifts the whole rectangle. kNone matches none of the edge tests below, so the
  // rectangle comes back unchanged.
  if (handle == Handle::kMiddle) return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  if (MovesLeft(handle)) out.left += dx;
  if (MovesRight(handle)) out.right += dx;
  if (MovesTop(handle)) out.top += dy;
  if (MovesBottom(handle)) out.bottom += dy;
  return out;
}

Rect FinishResize(const Rect& dragged, Handle handle, const Grid& grid) {
  Rect out = dragged;
  if (grid.Snaps()) {
    // Only the edges the handle moved are snapped: the others keep their stored values.
    const Rect snapped = SnapRect(dragged, grid);
    if (MovesLeft(handle)) out.left = snapped.left;
    if (MovesRight(handle)) out.right = snapped.right;
    if (MovesTop(handle)) out.top = snapped.top;
    if (MovesBottom(handle)) out.bottom = snapped.bottom;
  }
  // Normalising after snapping turns a handle dragged past the opposite edge into a proper
  // rectangle.
  return Normalized(out);
}

// Invisible units come first, then non-core units, then a lookup by type index. An index missing
// from the table falls back to 100 by 100.
Size DefaultUnitSize(bool coreLibrary, int32_t typeIndex, bool invisibleAtRunTime) {
  if (invisibleAtRunTime) return {26, 26};
  if (!coreLibrary) return {100, 100};
  struct Sizes {
    std::initializer_list<int32_t> types;
    Size size;
  };
  static const Sizes kSizes[] = {
      {{4}, {80, 20}},
      {{5, 6, 7, 8, 20, 21, 23}, {120, 100}},
      {{9, 11, 12, 22, 27, 28}, {80, 24}},
      {{10, 44}, {80, 32}},
      {{13, 14, 15, 24, 25, 26}, {100, 120}},
      {{16, 18}, {120, 24}},
      {{17}, {24, 120}},
      {{19}, {120, 40}},
      {{29}, {20, 20}},
      {{40}, {240, 200}},
  };
  for (const Sizes& s : kSizes)
    if (std::find(s.types.begin(), s.types.end(), typeIndex) != s.types.end()) return s.size;
  return {100, 100};
}

int32_t ScrollRange(int32_t windowSize, int32_t margin, int32_t visibleSize) {
  // This counts the window plus a margin on both sides, beyond what is visible, in 64 bits to
  // avoid overflow. The ceiling division means any leftover pixels need one more scroll step.
  const int64_t excess = int64_t(windowSize) + 2 * int64_t(margin) - visibleSize;
  if (excess <= 0) return 0;
  return int32_t((excess + kScrollStep - 1) / kScrollStep);
}

}  // namespace lumo::designer
