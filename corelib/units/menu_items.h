#pragma once
// The menu items of a window: records with tag 2 in its unit table, laid out as
//   unit type (4), 0 (4), 16 zero bytes, name (text), remark (text), shortcut (4), level (4),
//   flags (4: bit 0 hidden, bit 1 disabled, bit 2 checked), title (text), click handler id (4)
//   and 16 zero bytes
// ("text": zero-terminated GBK). The items of a window form one run in menu order; an item of
// level n + 1 belongs to the sub-menu of the nearest earlier item of level n.
#include <cstdint>
#include <string>
#include <vector>

#include "model/unit_record.h"

namespace lumo::units {

enum MenuItemFlags : uint32_t {
  kMenuHidden = MenuItemRecord::kHidden,
  kMenuDisabled = MenuItemRecord::kDisabled,
  kMenuChecked = MenuItemRecord::kChecked,
};

struct MenuItemDef {
  uint32_t id = 0;  // the record's item identifier
  std::string name, title;
  int32_t shortcut = 0;
  int32_t level = 0;
  uint32_t flags = 0;
  uint32_t handler = 0;
  bool separator() const { return title == "-"; }
};

// Reads one menu item record; false when it is cut short (every field is bounded by `length`).
bool ParseMenuItem(const uint8_t* record, int32_t length, uint32_t id, MenuItemDef* out);

// The menu items of `count` records lying one after the other as a unit table stores them, each
// preceded by its 32-bit length, from the record at `first` on (ids 0). Empty when a record
// cannot be read.
std::vector<MenuItemDef> ReadMenuItemRun(const uint8_t* first, int32_t count);

}  // namespace lumo::units
