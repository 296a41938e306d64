/*
 * Keeps the designer's selection as a list of unit ids in selection order and converts the
 * designer's edit-state block between ItemIds and plain ids. Toggle and ToggleAll edit the list in
 * place. Retain and TopLevel get existence and parent lookups from the caller, so the class holds
 * no model of its own.
 */
#include "designer/design_selection.h"

#include "designer/designer_state.h"

#include <algorithm>

namespace lumo::designer {

bool DesignSelection::Contains(uint32_t unit) const {
  return std::find(units_.begin(), units_.end(), unit) != units_.end();
}

// Clears first so that Contains checks only the ids already kept: the first occurrence of each id
// survives in order and 0 is dropped, e.g. {5, 0, 3, 5} gives {5, 3}.
void DesignSelection::Assign(std::vector<uint32_t> units) {
  units_.clear();
  for (uint32_t u : units)
    if (u != 0 && !Contains(u)) units_.push_back(u);
}

void DesignSelection::Toggle(uint32_t unit) {
  auto it = std::find(units_.begin(), units_.end(), unit);
  if (it != units_.end()) units_.erase(it);
  else units_.push_back(unit);
}

void DesignSelection::ToggleAll(const std::vector<uint32_t>& units) {
  // Membership is judged against the selection as it was on entry, so an id listed twice in
  // `units` is toggled once: {4, 4} on an empty selection adds 4, then sees it present but not
  // previously selected and leaves it.
  const std::vector<uint32_t> before = units_;
  for (uint32_t u : units) {
    const bool wasSelected = std::find(before.begin(), before.end(), u) != before.end();
    auto it = std::find(units_.begin(), units_.end(), u);
    if (wasSelected && it != units_.end()) units_.erase(it);
    else if (!wasSelected && it == units_.end()) units_.push_back(u);
  }
}

void DesignSelection::Retain(const std::function<bool(uint32_t)>& exists) {
  std::erase_if(units_, [&](uint32_t u) { return !exists(u); });
}

// A unit is left out when any ancestor reached through parentOf is itself selected. The walk stops
// at parent 0 or after 4096 steps. For example, with parents 7→3→0 and selection {3, 7}, the
// result is {3}.
std::vector<uint32_t> DesignSelection::TopLevel(const std::function<uint32_t(uint32_t)>& parentOf) const {
  std::vector<uint32_t> top;
  for (uint32_t u : units_) {
    bool inside = false;
    // A bounded walk up the parents: a malformed cycle cannot loop forever.
    uint32_t p = parentOf(u);
    for (size_t steps = 0; p != 0 && steps < 4096 && !inside; ++steps) {
      inside = Contains(p);
      p = parentOf(p);
    }
    if (!inside) top.push_back(u);
  }
  return top;
}

std::vector<uint8_t> DesignerEditState(uint32_t window, const std::vector<uint32_t>& selection) {
  std::vector<ItemId> ids(selection.begin(), selection.end());
  return EncodeDesignerState(ItemId(window), ids);
}

// Outputs are written only after decoding succeeds; on false, *window and *selection keep their
// previous contents.
bool ReadDesignerEditState(const uint8_t* data, size_t size, uint32_t* window, std::vector<uint32_t>* selection) {
  ItemId id;
  std::vector<ItemId> ids;
  if (!DecodeDesignerState(data, size, &id, &ids)) return false;
  *window = id.value;
  selection->clear();
  for (ItemId u : ids) selection->push_back(u.value);
  return true;
}

}  // namespace lumo::designer
