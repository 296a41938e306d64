/*
 * Builds the encoded property data for a newly created unit from its type's defaults, putting the
 * caption into the first 标题 property whose default is a text.
 */
#include "units/new_unit_data.h"

#include <string>

#include "libraries/library_records.h"
#include "units/unit_values.h"

namespace lumo::units {

std::vector<uint8_t> NewUnitData(int32_t typeIndex, std::string_view caption) {
  UnitValues values = DefaultValues(typeIndex);
  // Also empty for a unit type that has no own properties.
  if (values.values.empty()) return {};
  for (int32_t n = 0; n < int32_t(values.values.size()); ++n) {
    const PropertyInfo* p = OwnPropertyRecord(typeIndex, n);
    if (p && p->name && std::string_view(p->name) == "标题" && values.values[size_t(n)].kind == ValueKind::kText) {
      values.values[size_t(n)] = Value::Text(std::string(caption));
      break;
    }
  }
  return EncodeValues(values);
}

}  // namespace lumo::units
