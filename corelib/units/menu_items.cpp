#include "units/menu_items.h"

#include "model/unit_record.h"

namespace lumo::units {

bool ParseMenuItem(const uint8_t* record, int32_t length, uint32_t id, MenuItemDef* out) {
  MenuItemRecord r;
  if (!MenuItemRecord::Parse(record, length, r)) return false;
  MenuItemDef item;
  item.id = id;
  item.name = std::move(r.name);
  item.title = std::move(r.title);
  item.shortcut = r.shortcut;
  item.level = r.level;
  item.flags = r.flags;
  item.handler = r.handler;
  *out = std::move(item);
  return true;
}

}  // namespace lumo::units
