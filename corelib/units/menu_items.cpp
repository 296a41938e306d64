/*
 * Turns menu item records of a unit table into MenuItemDef values. ParseMenuItem converts one
 * record, and ReadMenuItemRun walks length-prefixed records one after another, calling it for
 * each.
 */
#include "units/menu_items.h"

#include "base/le.h"
#include "model/unit_record.h"

namespace lumo::units {

bool ParseMenuItem(const uint8_t* record, int32_t length, uint32_t id, MenuItemDef* out) {
  MenuItemRecord r;
  // On failure *out is left untouched; the id comes from the caller, not from the record.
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

std::vector<MenuItemDef> ReadMenuItemRun(const uint8_t* first, int32_t count) {
  std::vector<MenuItemDef> items;
  const uint8_t* record = first;
  for (int32_t i = 0; record && i < count; ++i) {
    // The 32-bit length word lies just before each record, so `first` must point past its own
    // length word.
    const int32_t length = int32_t(LoadLE32(record - 4));
    MenuItemDef item;
    if (length < 0 || !ParseMenuItem(record, length, 0, &item)) return {};
    items.push_back(std::move(item));
    record += length + 4;  // the next record's length word, then the record
  }
  return items;
}

}  // namespace lumo::units
