#include "designer/design_selection.h"

#include <algorithm>

namespace lumo::designer {

bool DesignSelection::Contains(uint32_t unit) const {
  return std::find(units_.begin(), units_.end(), unit) != units_.end();
}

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
  std::vector<uint8_t> block;
  block.reserve(5 + 4 * selection.size());
  block.push_back(kDesignerPageKind);
  auto put = [&block](uint32_t v) {
    for (int i = 0; i < 4; ++i) block.push_back(uint8_t(v >> (8 * i)));
  };
  put(window);
  for (uint32_t u : selection) put(u);
  return block;
}

bool ReadDesignerEditState(const uint8_t* data, size_t size, uint32_t* window, std::vector<uint32_t>* selection) {
  if (!data || size < 5 || data[0] != kDesignerPageKind || (size - 5) % 4 != 0) return false;
  auto get = [data](size_t at) {
    return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 | uint32_t(data[at + 3]) << 24;
  };
  *window = get(1);
  selection->clear();
  for (size_t at = 5; at < size; at += 4) selection->push_back(get(at));
  return true;
}

}  // namespace lumo::designer
