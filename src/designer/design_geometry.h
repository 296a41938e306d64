#pragma once
// The window designer's arithmetic, apart from any window: snapping to the grid, clamping
// stored coordinates, the selection handles around a unit, the default size of a unit placed
// by a click, and the canvas's scroll ranges.
#include <cstdint>
#include <vector>

namespace lumo::designer {

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

struct Point {
  int32_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// The grid settings of the system configuration.
struct Grid {
  bool showDots = true;
  int32_t stepWidth = 8, stepHeight = 8;
  bool snap = true;
  // Snapping happens only when it is on and both steps are positive.
  bool Snaps() const { return snap && stepWidth > 0 && stepHeight > 0; }
};

// The nearest multiple of `step`, halves rounded away from zero (8: 11 → 8, 12 → 16,
// −12 → −16). A step of 0 or less leaves `v` as it is.
int32_t SnapToStep(int32_t v, int32_t step);
// Both corners snapped (when the grid snaps).
Rect SnapRect(const Rect& r, const Grid& grid);
Point SnapPoint(Point p, const Grid& grid);

// Stored coordinates lie in −32767…32767, sizes in 0…32767.
inline constexpr int32_t kCoordinateLimit = 32767;
int32_t ClampCoordinate(int64_t v);
int32_t ClampSize(int64_t v);

// A rectangle with left ≤ right and top ≤ bottom.
Rect Normalized(const Rect& r);
bool Intersects(const Rect& a, const Rect& b);

// The eight handles of a selection tracker, and the middle (a drag of the unit itself).
enum class Handle : int8_t {
  kNone = -1,
  kTopLeft,
  kTopRight,
  kBottomRight,
  kBottomLeft,
  kTop,
  kRight,
  kBottom,
  kLeft,
  kMiddle,
};
inline constexpr int32_t kHandleSize = 7;
// Invalidations of a unit's area are inflated by this much to cover its handles.
inline constexpr int32_t kHandleMargin = 9;

struct HandleBox {
  Handle handle;
  Rect box;
};
// The handles drawn outside `r`: the corners always, the middles of the top and bottom edges
// when |width| − 7 ≥ 5, of the left and right edges when |height| − 7 ≥ 5. The window's own
// tracker (`windowTracker`) offers only the right, bottom and bottom-right handles.
std::vector<HandleBox> HandlesOf(const Rect& r, bool windowTracker = false);
// The handle under `p`, kMiddle inside the rectangle, kNone elsewhere.
Handle HandleAt(const Rect& r, Point p, bool windowTracker = false);
// `r` with the edges that `handle` moves displaced by (dx, dy).
Rect ResizedBy(const Rect& r, Handle handle, int32_t dx, int32_t dy);
// A resize's result (`dragged` made by ResizedBy): the edges the handle moves snapped (when
// the grid snaps), the others exactly as they were, then normalised.
Rect FinishResize(const Rect& dragged, Handle handle, const Grid& grid);

// The size of a unit placed by a click: 26 × 26 for a type invisible at run time; the core
// library's unit types by their position in its type list; 100 × 100 for any other.
struct Size {
  int32_t width = 0, height = 0;
  bool operator==(const Size&) const = default;
};
Size DefaultUnitSize(bool coreLibrary, int32_t typeIndex, bool invisibleAtRunTime);

// The canvas scrolls in steps of 30 pixels: the range is the number of steps by which the
// window and its margins exceed the visible size (0 when it fits).
inline constexpr int32_t kScrollStep = 30;
int32_t ScrollRange(int32_t windowSize, int32_t margin, int32_t visibleSize);
// Where the designed window's corner sits for a scroll position.
inline int32_t WindowOrigin(int32_t margin, int32_t position) { return margin - position * kScrollStep; }

}  // namespace lumo::designer
