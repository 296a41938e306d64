#include "win32/units/unit_class.h"

namespace lumo::units::win32 {

const UnitClass* FunctionalUnitClass(int32_t) { return nullptr; }

}  // namespace lumo::units::win32
