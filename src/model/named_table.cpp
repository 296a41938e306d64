/*
 * Finds items by name through the subclass's Count, NameAt and IdAt, comparing names with
 * GbkNamesEqual.
 */
#include "model/named_table.h"

#include "base/gbk.h"

namespace lumo {

int32_t NamedTable::IndexOfName(std::string_view name) const {
  if (name.empty()) return -1;
  int32_t n = Count();
  for (int32_t i = 0; i < n; ++i)
    if (GbkNamesEqual(NameAt(i), name)) return i;
  return -1;
}

ItemId NamedTable::FindIdByName(std::string_view name) const {
  int32_t i = IndexOfName(name);
  // When no name matches, the result is the invalid id 0.
  return i < 0 ? ItemId() : IdAt(i);
}

}  // namespace lumo
