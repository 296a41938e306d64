#pragma once
// Applies the window designer's undo records (kinds 400 to 407 and 414 of undo_records.h) to the units of
// a window, in either direction, and tells which windows a step changed (their designers and
// property tables must be refreshed).
#include <cstdint>
#include <span>
#include <vector>

#include "model/item_id.h"

namespace lumo {

class ProgramModel;

class DesignerRecordApplier {
 public:
  explicit DesignerRecordApplier(ProgramModel& model) : model_(model) {}
  // False when the record is no designer record; one whose window or unit no longer exists is
  // skipped.
  bool Apply(uint16_t kind, std::span<const uint8_t> payload, bool forward);
  // The windows whose units changed since the last call, each once, and whether units were
  // added or removed (the program tree lists them).
  std::vector<ItemId> TakeChangedWindows();
  bool TakeUnitsAddedOrRemoved() {
    bool changed = unitsAddedOrRemoved_;
    unitsAddedOrRemoved_ = false;
    return changed;
  }

 private:
  void Changed(ItemId window);
  ProgramModel& model_;
  std::vector<ItemId> changedWindows_;
  bool unitsAddedOrRemoved_ = false;
};

}  // namespace lumo
