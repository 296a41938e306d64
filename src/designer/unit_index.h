#pragma once
// UnitIndex: the position of each unit record in a window's unit table, by id, so that an edit
// of k units finds them in O(k) instead of scanning the table for each. A position is checked
// against the table when it is used (the id stored there); when the check fails (the table
// changed: a unit added, deleted or moved in the list, an undo, another table) the index is made
// again from the table in one pass, so it is never wrong, only sometimes rebuilt.
#include <cstdint>
#include <unordered_map>

#include "model/item_id.h"
#include "model/record_table.h"

namespace lumo {

class UnitIndex {
 public:
  // The position of `id` in `units`, or -1 when the table does not hold it.
  int32_t Find(const RecordTable& units, ItemId id);

 private:
  void Rebuild(const RecordTable& units);

  const RecordTable* table_ = nullptr;
  std::unordered_map<uint32_t, int32_t> positions_;
};

}  // namespace lumo
