#pragma once
// The designer's selection: unit identifiers in the order they were selected (the last is the
// reference of the alignment commands); when it is empty the window itself is selected. Also
// the designer view's edit-state block (designer_state.h) for plain ids.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "designer/designer_state.h"

namespace lumo::designer {

class DesignSelection {
 public:
  const std::vector<uint32_t>& units() const { return units_; }
  bool WindowSelected() const { return units_.empty(); }
  bool Contains(uint32_t unit) const;
  void Clear() { units_.clear(); }
  void SelectOnly(uint32_t unit) { units_.assign(1, unit); }
  void Assign(std::vector<uint32_t> units);
  // Adds the unit at the end, or removes it when it is selected.
  void Toggle(uint32_t unit);
  // A rubber band: every unit of `units` not yet selected is added at the end (in the given
  // order), every one already selected is removed.
  void ToggleAll(const std::vector<uint32_t>& units);
  // Drops units that no longer exist.
  void Retain(const std::function<bool(uint32_t)>& exists);
  // The selected units not inside another selected unit (`parentOf` gives a unit's parent
  // container, 0 for the window), in selection order.
  std::vector<uint32_t> TopLevel(const std::function<uint32_t(uint32_t)>& parentOf) const;

 private:
  std::vector<uint32_t> units_;
};

// The edit-state block (designer_state.h) of a window and a selection given as plain ids.
std::vector<uint8_t> DesignerEditState(uint32_t window, const std::vector<uint32_t>& selection);
// False when the block is not a designer's; a damaged selection part gives no selection.
bool ReadDesignerEditState(const uint8_t* data, size_t size, uint32_t* window, std::vector<uint32_t>* selection);

}  // namespace lumo::designer
