/*
 * Computes the geometry that the arrangement commands give a selection of units. AlignmentSet
 * narrows the selection to the units that share the first entry's parent. Arrange checks that
 * set's size against UnitsNeeded, then rewrites the units against the last one (the reference) or
 * against the parent's size, and returns only the units whose stored geometry changed.
 * GroupCentringOffset instead returns one displacement for the whole set. Each derived coordinate
 * passes through ClampCoordinate, so results stay within the stored limits.
 */
#include "designer/arrangement.h"

#include <algorithm>

namespace lumo::designer {

// Alignment and same-size need the reference plus one other unit. Distribution needs three because
// the two outer units stay put and only the ones between them move. The trailing return covers
// values outside the enumeration.
int32_t UnitsNeeded(Arrangement a) {
  switch (a) {
    case Arrangement::kAlignLeft:
    case Arrangement::kAlignTop:
    case Arrangement::kAlignRight:
    case Arrangement::kAlignBottom:
    case Arrangement::kSameWidth:
    case Arrangement::kSameHeight:
    case Arrangement::kSameSize:
      return 2;
    case Arrangement::kDistributeHorizontally:
    case Arrangement::kDistributeVertically:
      return 3;
    case Arrangement::kCentreEachHorizontally:
    case Arrangement::kCentreEachVertically:
    case Arrangement::kCentreGroupHorizontally:
    case Arrangement::kCentreGroupVertically:
    case Arrangement::kToTop:
    case Arrangement::kToBottom:
      return 1;
  }
  return 1;
}

std::vector<ArrangedUnit> AlignmentSet(const std::vector<ArrangedUnit>& selection) {
  std::vector<ArrangedUnit> set;
  // An empty selection returns at once, so front() is never read on an empty vector.
  if (selection.empty()) return set;
  for (const ArrangedUnit& u : selection)
    if (u.parent == selection.front().parent) set.push_back(u);
  return set;
}

namespace {

// Spreads the units evenly along one axis: `pos` and `size` pick left/width or top/height.
// The first and the last unit (by position, ties in selection order) stay.
void Distribute(std::vector<ArrangedUnit>& set, int32_t ArrangedUnit::*pos, int32_t ArrangedUnit::*size) {
  std::vector<ArrangedUnit*> sorted;
  for (ArrangedUnit& u : set) sorted.push_back(&u);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](const ArrangedUnit* a, const ArrangedUnit* b) { return a->*pos < b->*pos; });
  // The span runs from the first unit's position to the last unit's position, so the last unit's
  // size is dropped from the total. Example: lefts 0, 50, 200 with widths 20, 20, 40 give total 40
  // and gap (200-0-40)/2 = 80, so the middle unit moves to 0+20+80 = 100.
  const int64_t min = sorted.front()->*pos, max = sorted.back()->*pos;
  int64_t total = 0;
  for (const ArrangedUnit* u : sorted) total += u->*size;
  total -= sorted.back()->*size;
  // Arrange calls this only after UnitsNeeded's check of 3, so the divisor is at least 2.
  // Truncation leaves any remainder before the last unit. When the sizes exceed the span, the gap
  // is negative and the units overlap.
  const int64_t gap = (max - min - total) / int64_t(sorted.size() - 1);
  int64_t cursor = int64_t(sorted.front()->*pos) + sorted.front()->*size;
  for (size_t i = 1; i + 1 < sorted.size(); ++i) {
    sorted[i]->*pos = ClampCoordinate(cursor + gap);
    cursor = int64_t(sorted[i]->*pos) + sorted[i]->*size;
  }
}

}  // namespace

std::vector<ArrangedUnit> Arrange(Arrangement a, const std::vector<ArrangedUnit>& selection, Size parent) {
  std::vector<ArrangedUnit> set = AlignmentSet(selection);
  // Units under another parent are not counted, so a mixed selection can fall short even when the
  // whole selection is large enough.
  if (int32_t(set.size()) < UnitsNeeded(a)) return {};
  // This copy is kept so that only the units that really moved or resized are reported at the end.
  const std::vector<ArrangedUnit> before = set;
  const ArrangedUnit ref = set.back();
  const size_t others = set.size() - 1;  // every unit but the reference
  switch (a) {
    case Arrangement::kAlignLeft:
      for (size_t i = 0; i < others; ++i) set[i].left = ref.left;
      break;
    case Arrangement::kAlignTop:
      for (size_t i = 0; i < others; ++i) set[i].top = ref.top;
      break;
    case Arrangement::kAlignRight:
      // The right edges are matched. Example: a reference with left 100 and width 80 ends at 180,
      // so a unit of width 30 gets left 150.
      for (size_t i = 0; i < others; ++i)
        set[i].left = ClampCoordinate(int64_t(ref.left) + ref.width - set[i].width);
      break;
    case Arrangement::kAlignBottom:
      for (size_t i = 0; i < others; ++i)
        set[i].top = ClampCoordinate(int64_t(ref.top) + ref.height - set[i].height);
      break;
    case Arrangement::kSameWidth:
    case Arrangement::kSameHeight:
    case Arrangement::kSameSize:
      for (size_t i = 0; i < others; ++i) {
        if (a != Arrangement::kSameHeight) set[i].width = ref.width;
        if (a != Arrangement::kSameWidth) set[i].height = ref.height;
      }
      break;
    case Arrangement::kCentreEachHorizontally:
      // Every unit is centred, the reference included, using only the parent's size. Example:
      // parent width 300 and unit width 100 give left 100.
      for (ArrangedUnit& u : set) u.left = ClampCoordinate((int64_t(parent.width) - u.width) / 2);
      break;
    case Arrangement::kCentreEachVertically:
      for (ArrangedUnit& u : set) u.top = ClampCoordinate((int64_t(parent.height) - u.height) / 2);
      break;
    case Arrangement::kDistributeHorizontally:
      Distribute(set, &ArrangedUnit::left, &ArrangedUnit::width);
      break;
    case Arrangement::kDistributeVertically:
      Distribute(set, &ArrangedUnit::top, &ArrangedUnit::height);
      break;
    default:
      return {};  // group centring and z-order are not per-unit geometry
  }
  // The result keeps alignment-set order. A command that changes nothing returns an empty vector.
  std::vector<ArrangedUnit> changed;
  for (size_t i = 0; i < set.size(); ++i)
    if (!(set[i] == before[i])) changed.push_back(set[i]);
  return changed;
}

Point GroupCentringOffset(Arrangement a, const std::vector<ArrangedUnit>& selection, Size parent) {
  const std::vector<ArrangedUnit> set = AlignmentSet(selection);
  if (set.empty() ||
      (a != Arrangement::kCentreGroupHorizontally && a != Arrangement::kCentreGroupVertically))
    return {};
  // The bounding box starts from the first unit and widens over all of them. The 64-bit sums keep
  // a coordinate plus a size from overflowing.
  int64_t left = set[0].left, top = set[0].top;
  int64_t right = int64_t(left) + set[0].width, bottom = int64_t(top) + set[0].height;
  for (const ArrangedUnit& u : set) {
    left = std::min<int64_t>(left, u.left);
    top = std::min<int64_t>(top, u.top);
    right = std::max<int64_t>(right, int64_t(u.left) + u.width);
    bottom = std::max<int64_t>(bottom, int64_t(u.top) + u.height);
  }
  Point offset;
  // Example: parent width 400 and a box from 10 to 110 give (400-100)/2-10 = 140. Only the chosen
  // axis is assigned; the other keeps Point's default.
  if (a == Arrangement::kCentreGroupHorizontally)
    offset.x = ClampCoordinate((parent.width - (right - left)) / 2 - left);
  else
    offset.y = ClampCoordinate((parent.height - (bottom - top)) / 2 - top);
  return offset;
}

}  // namespace lumo::designer
