#pragma once
// The library properties of a designer's units read from and written to their live controls
// through the unit types' own interface (value entry points), so the unit type itself encodes
// its property data: a value is set on the live control, and the control's stored record then
// gives the unit's whole new property data block.
#include <windows.h>

#include "designer/property_rows.h"

namespace lumo::designer {

class WindowDesigner;

class LiveUnitValues : public PropertyReader, public UnitPropertyWriter {
 public:
  explicit LiveUnitValues(WindowDesigner& designer) : designer_(designer) {}
  bool Read(const PropertyObject& object, int32_t property, int16_t kind, PropertyCell* cell) override;
  bool Write(const PropertyObject& object, int32_t property, const PropertyCell& value, std::vector<uint8_t>* data,
             std::string* error) override;
  // The property data block the live control of `object` now stores.
  bool StoredProperties(const PropertyObject& object, std::vector<uint8_t>* data);
  HWND ControlOf(const PropertyObject& object) const;

 private:
  WindowDesigner& designer_;
};

}  // namespace lumo::designer
