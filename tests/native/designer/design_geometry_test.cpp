/*
 * Checks the designer's geometry helpers: grid snapping of values, points and rectangles, clamping
 * of stored values, and the sizing handles around a unit or the window and resizing through them.
 * It also covers default sizes of units placed by a click, and scroll ranges. Rectangles here are
 * left, top, right, bottom, as the handle boxes show.
 */
#include <gtest/gtest.h>

#include <string>

#include "designer/design_geometry.h"

namespace lumo::designer {
namespace {

// 11 / 8 = 1.375 rounds down to 8, while 12 / 8 = 1.5 goes away from zero to 16 and −12 to −16. A
// step of zero or below returns the value unchanged.
TEST(DesignGeometry, SnapsToTheNearestStepWithHalvesAwayFromZero) {
  struct Case {
    int32_t v, step, expected;
  } cases[] = {
      {11, 8, 8}, {12, 8, 16}, {-12, 8, -16}, {-11, 8, -8}, {0, 8, 0},  {16, 8, 16},
      {-16, 8, -16}, {3, 8, 0}, {4, 8, 8},  {-4, 8, -8},   {7, 5, 5},  {8, 5, 10}, {-7, 5, -5}, {-8, 5, -10},
      {123, 1, 123}, {9, 0, 9}, {9, -4, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(SnapToStep(c.v, c.step), c.expected) << c.v << " step " << c.step;
}

TEST(DesignGeometry, RectanglesSnapOnlyWhenTheGridSnapsWithBothStepsPositive) {
  const Rect r{11, 12, 53, 44};
  // Each edge snaps on its own: 11 to 8, 12 to 16, 53 to 56, 44 to 48.
  EXPECT_EQ(SnapRect(r, Grid{true, 8, 8, true}), (Rect{8, 16, 56, 48}));
  EXPECT_EQ(SnapRect(r, Grid{true, 8, 8, false}), r);
  EXPECT_EQ(SnapRect(r, Grid{true, 8, 0, true}), r);
  // The x value snaps with the first step and y with the second: −11 to −8 with 8, and 12 to 10
  // with 10.
  EXPECT_EQ(SnapPoint({-11, 12}, Grid{true, 8, 10, true}), (Point{-8, 10}));
}

TEST(DesignGeometry, StoredGeometryIsClamped) {
  // Coordinates are clamped to ±32767, while sizes go no lower than 0 and take 64-bit input.
  EXPECT_EQ(ClampCoordinate(40000), 32767);
  EXPECT_EQ(ClampCoordinate(-40000), -32767);
  EXPECT_EQ(ClampCoordinate(-5), -5);
  EXPECT_EQ(ClampSize(-5), 0);
  EXPECT_EQ(ClampSize(int64_t(1) << 40), 32767);
}

TEST(DesignGeometry, EdgeMiddleHandlesAppearOnlyOnLargeEnoughSides) {
  auto handles = [](Rect r, bool window = false) {
    std::string s;
    for (const HandleBox& h : HandlesOf(r, window)) s += char('0' + int(h.handle));
    return s;
  };
  // 0-3 corners, 4 top, 5 right, 6 bottom, 7 left.
  EXPECT_EQ(handles({0, 0, 12, 12}), "01234657");  // 12 − 7 ≥ 5 both ways
  EXPECT_EQ(handles({0, 0, 11, 12}), "012357");    // too narrow for top and bottom middles
  EXPECT_EQ(handles({0, 0, 12, 11}), "012346");    // too low for left and right middles
  EXPECT_EQ(handles({0, 0, 5, 5}), "0123");
  EXPECT_EQ(handles({0, 0, 100, 80}, true), "256");  // the window: right, bottom, corner
  // Handles lie outside the rectangle, 7 pixels square.
  const std::vector<HandleBox> h = HandlesOf({10, 20, 50, 60});
  // The top-left box is the 7-pixel square ending at the corner: 10 − 7 = 3, 20 − 7 = 13. The
  // bottom-right box starts at the corner.
  EXPECT_EQ(h[0].box, (Rect{3, 13, 10, 20}));
  EXPECT_EQ(h[2].box, (Rect{50, 60, 57, 67}));
}

// A point inside the rectangle but on no handle counts as kMiddle, and a point outside everything
// counts as kNone.
TEST(DesignGeometry, HandleHitsAndResizes) {
  const Rect r{10, 20, 50, 60};
  EXPECT_EQ(HandleAt(r, {5, 15}), Handle::kTopLeft);
  EXPECT_EQ(HandleAt(r, {53, 63}), Handle::kBottomRight);
  EXPECT_EQ(HandleAt(r, {30, 40}), Handle::kMiddle);
  EXPECT_EQ(HandleAt(r, {200, 200}), Handle::kNone);
  EXPECT_EQ(HandleAt(r, {5, 15}, true), Handle::kNone);  // the window has no top-left handle

  const Grid grid{true, 8, 8, true};
  struct Case {
    Handle handle;
    int32_t dx, dy;
    Rect expected;
  } cases[] = {
      // Only moved edges snap; the others keep values off the grid.
      {Handle::kRight, 13, 0, {10, 20, 64, 60}},
      {Handle::kBottomLeft, -3, 5, {8, 20, 50, 64}},
      {Handle::kTop, 0, -9, {10, 8, 50, 60}},
      // Dragged past the opposite edge: turned over and normalised.
      {Handle::kLeft, 50, 0, {50, 20, 64, 60}},
  };
  // In the last case the left edge moves to 10 + 50 = 60, past the right edge at 50, so the edges
  // swap. The moved edge, now on the right, snaps from 60 to 64, while 50 stays off the grid.
  for (const Case& c : cases)
    EXPECT_EQ(FinishResize(ResizedBy(r, c.handle, c.dx, c.dy), c.handle, grid), c.expected) << int(c.handle);
  // With snapping off, the moved right edge stays at 50 + 13 = 63.
  EXPECT_EQ(FinishResize(ResizedBy(r, Handle::kRight, 13, 0), Handle::kRight, Grid{true, 8, 8, false}),
            (Rect{10, 20, 63, 60}));
}

TEST(DesignGeometry, DefaultSizesOfUnitsPlacedByAClick) {
  struct Case {
    bool core;
    int32_t type;
    bool invisible;
    Size expected;
  } cases[] = {
      {true, 4, false, {80, 20}},    {true, 9, false, {80, 24}},   {true, 10, false, {80, 32}},
      {true, 5, false, {120, 100}},  {true, 13, false, {100, 120}}, {true, 17, false, {24, 120}},
      {true, 19, false, {120, 40}},  {true, 29, false, {20, 20}},  {true, 40, false, {240, 200}},
      {true, 30, false, {100, 100}}, {false, 4, false, {100, 100}}, {true, 4, true, {26, 26}},
  };
  // In these cases a non-core unit gets 100 × 100 and an invisible one 26 × 26, whatever the type
  // number.
  for (const Case& c : cases) EXPECT_EQ(DefaultUnitSize(c.core, c.type, c.invisible), c.expected) << c.type;
}

// The overflow is first + 2 × second − third, counted in whole steps of 30 and rounded up: 400 +
// 20 − 359 = 61 gives 3. The origin is 10 − 2 × 30 = −50.
TEST(DesignGeometry, ScrollRangesCountThirtyPixelSteps) {
  EXPECT_EQ(ScrollRange(400, 10, 500), 0);
  EXPECT_EQ(ScrollRange(400, 10, 420), 0);   // exactly fits
  EXPECT_EQ(ScrollRange(400, 10, 419), 1);   // one pixel over: a whole step
  EXPECT_EQ(ScrollRange(400, 10, 360), 2);   // 60 over
  EXPECT_EQ(ScrollRange(400, 10, 359), 3);
  EXPECT_EQ(WindowOrigin(10, 2), -50);
}

}  // namespace
}  // namespace lumo::designer
