#pragma once
// WindowDef (kind 2, ids 0x52...): a window with its units. The unit table's first record is the
// window itself as a unit (tag 0, unit type 0x00010001); designer units follow (tag 1) and menu
// items (tag 2). The window's data type code is its id.
#include <cstdint>

#include "model/program_item.h"
#include "model/record_table.h"
#include "model/removed_names.h"

namespace lumo {

inline constexpr int32_t kDefaultWindowWidth = 400;
inline constexpr int32_t kDefaultWindowHeight = 300;
inline constexpr int32_t kNewWindowLeft = 50;
inline constexpr int32_t kNewWindowTop = 50;

class WindowDef : public ProgramItem {
 public:
  // A new window: adds its own unit record (ids issued by `owner`, which must be set) of the
  // given size. Windows a user creates get the new-window size of the system configuration,
  // which their creators pass; 400 × 300 is only the model's fallback.
  explicit WindowDef(ProgramModel* owner, int32_t width = kDefaultWindowWidth,
                     int32_t height = kDefaultWindowHeight);
  // An empty window for a reader that fills the unit table itself; issues no serials.
  struct ForReading {};
  WindowDef(ProgramModel* owner, ForReading)
      : ProgramItem(owner), units(owner), scratchUnits(owner) {}

  void SetOwner(ProgramModel* owner) override {
    ProgramItem::SetOwner(owner);
    units.setOwner(owner);
    scratchUnits.setOwner(owner);
  }
  void RegisterHeldNames(RemovedNameRegistry& r) const override {
    for (int32_t i = 0; i < units.Count(); ++i) r.Register(units.IdAt(i), units.NameAt(i));
  }

  uint32_t attributes = 0;
  ItemId linkedSet;        // the window program set holding its event handlers, or 0
  UnitTable units;
  UnitTable scratchUnits;  // designer's working copy; not stored
};

}  // namespace lumo
