/*
 * Applies the window designer's undo records to a window's units, forward for redo and backward
 * for undo. Apply reads the window and unit ids at the head of each payload, drops the record as
 * handled when its window is gone, and otherwise writes the new or old value according to the
 * direction. Menu replacement records go to ApplyMenuReplace instead. Each touched window is
 * collected once, and additions or removals raise a flag; both wait until the caller takes them.
 */
#include "editor/designer_undo.h"

#include <algorithm>
#include <string>

#include "base/le.h"
#include "editor/menu_undo.h"
#include "editor/undo_records.h"
#include "model/program_model.h"
#include "model/unit_fields.h"
#include "model/unit_record.h"

namespace lumo {

// A linear search keeps each window once, in the order in which it first changed.
void DesignerRecordApplier::Changed(ItemId window) {
  if (std::find(changedWindows_.begin(), changedWindows_.end(), window) == changedWindows_.end())
    changedWindows_.push_back(window);
}

std::vector<ItemId> DesignerRecordApplier::TakeChangedWindows() {
  std::vector<ItemId> out;
  // Swapping leaves the member empty, so the next call reports only later changes.
  out.swap(changedWindows_);
  return out;
}

bool DesignerRecordApplier::Apply(uint16_t kind, std::span<const uint8_t> payload, bool forward) {
  // This kind lies outside the unit kinds' range and counts as handled even when nothing was
  // applied.
  if (kind == kUndoMenuReplace) {
    ItemId window;
    if (ApplyMenuReplace(model_, payload, forward, &window)) {
      Changed(window);
      unitsAddedOrRemoved_ = true;
    }
    return true;
  }
  // Kinds outside this range belong to other appliers; false lets the caller try them.
  if (kind < kUndoUnitAdd || kind > kUndoUnitListMove) return false;
  ByteReader r(payload.data(), payload.size());
  const ItemId windowId = r.U32();
  const ItemId unit = r.U32();
  // A payload too short for both ids leaves r not ok, so the window is never looked up.
  WindowDef* window = r.ok() ? model_.windows().Find(windowId) : nullptr;
  if (!window) return true;
  RecordTable& units = window->units;
  switch (kind) {
    case kUndoUnitAdd:
    case kUndoUnitDelete: {
      const int32_t position = r.I32();
      const ItemId parent = r.U32();
      const int32_t childIndex = r.I32(), zeros = r.I32();
      const int32_t length = r.I32();
      const uint8_t* record = length >= 0 ? r.Take(size_t(length)) : nullptr;
      // Positions below 1 would land on the window's own record at 0.
      if (!r.ok() || !record || position < 1) return true;
      // Adding forward or deleting backward places the unit: undoing a delete gives (false ==
      // false), which is true, so the stored record goes back.
      const bool place = (kind == kUndoUnitAdd) == forward;
      bool done = place ? PlaceUnit(units, position, unit, {record, size_t(length)}, parent, childIndex, zeros)
                        : TakeOutUnit(units, unit, parent, childIndex, zeros);
      if (done) unitsAddedOrRemoved_ = true;
      break;
    }
    case kUndoUnitGeometry:
    case kUndoUnitFlag: {
      const int32_t property = r.I32(), oldValue = r.I32(), newValue = r.I32();
      if (r.ok()) WriteUnitWord(units, unit, property, forward ? newValue : oldValue);
      break;
    }
    case kUndoUnitTabOrder: {
      const int32_t oldValue = r.I32(), newValue = r.I32();
      if (r.ok()) WriteUnitWord(units, unit, kUnitPropTabOrder, forward ? newValue : oldValue);
      break;
    }
    case kUndoUnitText: {
      const int32_t property = r.I32();
      std::string oldText, newText;
      if (r.LengthText(oldText) && r.LengthText(newText))
        WriteUnitText(units, unit, property, forward ? newText : oldText);
      break;
    }
    case kUndoUnitData: {
      const int32_t block = r.I32();
      const int32_t oldLength = r.I32();
      const uint8_t* oldBytes = oldLength >= 0 ? r.Take(size_t(oldLength)) : nullptr;
      const int32_t newLength = r.I32();
      const uint8_t* newBytes = newLength >= 0 ? r.Take(size_t(newLength)) : nullptr;
      if (!r.ok() || oldLength < 0 || newLength < 0) return true;
      // Redo writes the block's new bytes, undo its old ones.
      if (forward) WriteUnitBlock(units, unit, block, {newBytes, size_t(newLength)});
      else WriteUnitBlock(units, unit, block, {oldBytes, size_t(oldLength)});
      break;
    }
    case kUndoUnitListMove: {
      const int32_t oldPosition = r.I32(), newPosition = r.I32();
      const int32_t at = units.IndexOf(unit);
      const int32_t to = forward ? newPosition : oldPosition;
      // Position 0 is the window's own record, which never moves.
      if (!r.ok() || at < 1 || to < 1 || to >= units.Count()) return true;
      units.Move(at, to);
      break;
    }
  }
  // Every record that found its window arrives here, even one that wrote nothing.
  Changed(windowId);
  return true;
}

}  // namespace lumo
