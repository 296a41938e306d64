#pragma once
// The part every table of named items shares: look-up of items by name with the language's name
// comparison (ASCII letters without regard to case, GBK double-byte characters as units).
#include <cstdint>
#include <string_view>

#include "model/item_id.h"

namespace lumo {

class NamedTable {
 public:
  virtual ~NamedTable() = default;

  virtual int32_t Count() const = 0;
  virtual ItemId IdAt(int32_t index) const = 0;
  virtual std::string_view NameAt(int32_t index) const = 0;

  // Index of the first item (in table order) bearing the name, or -1. An empty text finds nothing.
  int32_t IndexOfName(std::string_view name) const;
  ItemId FindIdByName(std::string_view name) const;
  bool NameExists(std::string_view name) const { return IndexOfName(name) >= 0; }

 protected:
  NamedTable() = default;
  NamedTable(const NamedTable&) = default;
  NamedTable& operator=(const NamedTable&) = default;
};

}  // namespace lumo
