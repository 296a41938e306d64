/*
 * Finds a unit's position by id through a cached map, checking each hit against the table and
 * rebuilding the whole map once when the check fails.
 */
#include "designer/unit_index.h"

namespace lumo {

int32_t UnitIndex::Find(const RecordTable& units, ItemId id) {
  if (!id.valid()) return -1;
  auto check = [&]() -> int32_t {
    auto it = positions_.find(id.value);
    return it != positions_.end() && units.IdAt(it->second) == id ? it->second : -1;
  };
  // A different table skips the lookup and rebuilds straight away.
  if (table_ == &units)
    if (int32_t at = check(); at >= 0) return at;
  Rebuild(units);
  return check();
}

void UnitIndex::Rebuild(const RecordTable& units) {
  table_ = &units;
  positions_.clear();
  positions_.reserve(size_t(units.Count()));
  for (int32_t i = 0; i < units.Count(); ++i) positions_[units.IdAt(i).value] = i;
}

}  // namespace lumo
