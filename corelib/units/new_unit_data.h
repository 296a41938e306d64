#pragma once
// The property data the environment gives a core-library unit that it creates: the type's
// default values, titled like the run time titles a window made without property data (by its
// name), so a new 按钮1 shows "按钮1" and a new window its name.
#include <cstdint>
#include <string_view>
#include <vector>

namespace lumo::units {

// The encoded defaults of core type `typeIndex` with its 标题 (when it has one) set to
// `caption` (GBK); empty for a position that is no window unit.
std::vector<uint8_t> NewUnitData(int32_t typeIndex, std::string_view caption);

}  // namespace lumo::units
