#include "units/menu_items.h"

#include <cstring>

#include "base/le.h"

namespace lumo::units {

namespace {

// The zero-terminated text at `at`; false when it runs past the end.
bool Text(const uint8_t* p, size_t size, size_t* at, std::string* out) {
  if (*at > size) return false;
  const void* end = std::memchr(p + *at, 0, size - *at);
  if (!end) return false;
  const size_t n = size_t(static_cast<const uint8_t*>(end) - (p + *at));
  out->assign(reinterpret_cast<const char*>(p + *at), n);
  *at += n + 1;
  return true;
}

bool U32(const uint8_t* p, size_t size, size_t* at, uint32_t* out) {
  if (*at > size || size - *at < 4) return false;
  *out = LoadLE32(p + *at);
  *at += 4;
  return true;
}

}  // namespace

bool ParseMenuItem(const uint8_t* record, int32_t length, uint32_t id, MenuItemDef* out) {
  if (!record || length < 24) return false;
  const size_t size = size_t(length);
  size_t at = 24;
  std::string remark;
  uint32_t shortcut = 0, level = 0, flags = 0, handler = 0;
  MenuItemDef item;
  item.id = id;
  if (!Text(record, size, &at, &item.name) || !Text(record, size, &at, &remark) ||
      !U32(record, size, &at, &shortcut) || !U32(record, size, &at, &level) ||
      !U32(record, size, &at, &flags) || !Text(record, size, &at, &item.title))
    return false;
  // The handler id is filled in compiled programs; a record that ends after its title has none.
  U32(record, size, &at, &handler);
  item.shortcut = int32_t(shortcut);
  item.level = int32_t(level);
  item.flags = flags;
  item.handler = handler;
  *out = std::move(item);
  return true;
}

}  // namespace lumo::units
