#pragma once
// The arrangement commands' arithmetic: edges aligned with the unit selected last, sizes made
// equal, units centred in their parent one by one or as a group, spread evenly. Pure
// functions over the selected units' stored geometry; the designer applies the results
// through its own moving and rectangle operations, so each command stays one undo step.
#include <cstdint>
#include <vector>

#include "designer/design_geometry.h"

namespace lumo::designer {

enum class Arrangement : uint8_t {
  kAlignLeft,
  kAlignTop,
  kAlignRight,
  kAlignBottom,
  kSameWidth,
  kSameHeight,
  kSameSize,
  kCentreEachHorizontally,
  kCentreEachVertically,
  kDistributeHorizontally,
  kDistributeVertically,
  kCentreGroupHorizontally,
  kCentreGroupVertically,
  kToTop,
  kToBottom,
};

// A selected unit as stored: left and top relative to its parent's client area (below the
// menu bar for units on the window).
struct ArrangedUnit {
  uint32_t id = 0;
  uint32_t parent = 0;  // 0: the window
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const ArrangedUnit&) const = default;
};

// The least number of selected units a command needs (counted on the whole selection).
int32_t UnitsNeeded(Arrangement a);
// The units a command works on: those of `selection` (in selection order) that share the
// parent of its first entry. The reference unit is the last of them.
std::vector<ArrangedUnit> AlignmentSet(const std::vector<ArrangedUnit>& selection);

// The new geometry of every unit of the alignment set that changes (clamped like stored
// geometry), for the alignment, same-size, centre-each and distribution commands. `parent`
// is the size of the parent's client area (for the window: below the menu bar). Empty for a
// selection too small for the command.
std::vector<ArrangedUnit> Arrange(Arrangement a, const std::vector<ArrangedUnit>& selection, Size parent);

// The displacement that centres the alignment set's bounding box in the parent (横向居中
// moves only across, 纵向居中 only down); the units move as one.
Point GroupCentringOffset(Arrangement a, const std::vector<ArrangedUnit>& selection, Size parent);

}  // namespace lumo::designer
