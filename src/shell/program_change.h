#pragma once
// What one change of the program did to its items, as far as the work pane's program tree cares:
// the items touched (added, removed or renamed) with whether each exists afterwards and, when
// known, its position in its table. Made from the records of an undo step as it was done,
// undone or redone; a change the records cannot describe asks for the whole tree instead.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/item_id.h"

namespace lumo {

struct ProgramChange {
  struct Item {
    ItemId id;
    bool exists = true;   // after the change
    int32_t index = -1;   // its position in its table afterwards, -1 unknown
    bool global = false;  // a container known to be a global variable
  };

  // Notes an item; a later note of the same item replaces what an earlier one said about its
  // existence (the records of a step are noted in the order they were applied).
  void Touch(ItemId id, bool exists, int32_t index = -1, bool global = false) {
    if (!id.valid()) return;
    auto [it, added] = positions_.try_emplace(id.value, items.size());
    if (added) {
      items.push_back(Item{id, exists, index, global});
      return;
    }
    Item& item = items[it->second];
    item.exists = exists;
    if (index >= 0) item.index = index;
    item.global = item.global || global;
  }
  bool empty() const { return items.empty() && !whole; }
  void Clear() {
    items.clear();
    positions_.clear();
    whole = false;
  }

  std::vector<Item> items;  // in the order they were first touched
  bool whole = false;       // the program changed in ways not listed: build the tree again

 private:
  std::unordered_map<uint32_t, size_t> positions_;
};

}  // namespace lumo
