#pragma once
// The record of a replaced menu (kUndoMenuReplace of undo_records.h): how it is written, and
// how it is applied to the window's unit table in either direction. The menu editor makes the
// change by writing the record and applying it forwards, so doing, undoing and redoing the
// change are one piece of code.
#include <cstdint>
#include <span>
#include <vector>

#include "model/item_id.h"

namespace lumo {

class ProgramModel;

// One menu item of the run: its id and record bytes.
struct MenuRunItem {
  ItemId id;
  std::vector<uint8_t> record;
  bool operator==(const MenuRunItem&) const = default;
};

std::vector<uint8_t> EncodeMenuReplace(ItemId window, int32_t position, std::span<const MenuRunItem> oldItems,
                                       std::span<const MenuRunItem> newItems, std::span<const uint8_t> renames);

// Applies the record: forwards takes the old items out of the window's unit table and inserts
// the new ones at the position; backwards the other way round. Items to take out that are no
// longer there are passed over; the position is clamped behind the window's own record. False
// when the payload cannot be read, holds an item that is no menu item (tag 2) or the window does
// not exist (nothing changes then); `window` receives the window's id.
bool ApplyMenuReplace(ProgramModel& model, std::span<const uint8_t> payload, bool forward, ItemId* window);

}  // namespace lumo
