/*
 * Offers each record to the code, table and designer appliers in turn, stopping at the first that
 * accepts it. Any kind none of them takes goes to the optional other applier. Finish collects what
 * the step changed before each part resets.
 */
#include "editor/undo_applier.h"

namespace lumo {

void ProgramUndoApplier::Apply(uint16_t kind, std::span<const uint8_t> payload, bool forward) {
  if (code_.Apply(kind, payload, forward)) return;
  if (tables_.Apply(kind, payload, forward)) return;
  if (designer_.Apply(kind, payload, forward)) return;
  if (other_) other_->Apply(kind, payload, forward);
}

void ProgramUndoApplier::Finish() {
  lastChanged_ = code_.changed();
  code_.Finish();
  itemsChanged_ = tables_.TakeItemsChanged();
  if (designer_.TakeUnitsAddedOrRemoved()) itemsChanged_ = true;
  changedWindows_ = designer_.TakeChangedWindows();
  if (other_) other_->Finish();
}

}  // namespace lumo
