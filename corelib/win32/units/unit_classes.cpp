/*
 * Looks up a type's unit class by trying the basic, control and functional class tables in turn.
 */
#include "win32/units/unit_class.h"

namespace lumo::units::win32 {

const UnitClass* UnitClassFor(int32_t typeIndex) {
  if (const UnitClass* c = BasicUnitClass(typeIndex)) return c;
  if (const UnitClass* c = ControlUnitClass(typeIndex)) return c;
  return FunctionalUnitClass(typeIndex);
}

}  // namespace lumo::units::win32
