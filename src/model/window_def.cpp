/*
 * Builds a new window's own unit record with the core window unit type, at 50, 50, with the given
 * size and only the visible flag set. It is then added to the unit table under the window-itself
 * tag.
 */
#include "model/window_def.h"

#include "model/unit_record.h"

namespace lumo {

WindowDef::WindowDef(ProgramModel* owner, int32_t width, int32_t height)
    : ProgramItem(owner), units(owner), scratchUnits(owner) {
  UnitRecord self;
  self.type = kWindowUnitType;
  self.left = kNewWindowLeft;
  self.top = kNewWindowTop;
  self.width = width;
  self.height = height;
  self.flags = kUnitVisible;
  std::vector<uint8_t> bytes = self.Build();
  units.Add(bytes.data(), int32_t(bytes.size()), kTagWindowItself);
}

}  // namespace lumo
