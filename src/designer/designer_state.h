#pragma once
// The designer's edit-state block: the view state of one window designer, stored in the
// edit-information section for an open designer and taken as the before and after snapshot of
// every undo step of the designer. Layout (little-endian): page kind (8 bits, 5), the window's
// ItemId (32), then the selected units' ItemIds (32 each) in selection order; the block's length
// gives their number.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/item_id.h"

namespace lumo {

class WindowDef;

inline constexpr uint8_t kDesignerPageKind = 5;

std::vector<uint8_t> EncodeDesignerState(ItemId window, std::span<const ItemId> selection);

// Reads a block. False when it is no designer block (too short for kind and window, or another
// page kind). A block whose selection part is damaged (not whole ids) gives an empty
// selection; zero ids and repeated ids are dropped.
bool DecodeDesignerState(const uint8_t* data, size_t size, ItemId* window, std::vector<ItemId>* selection);

// Keeps only the ids that are designer units of the window (not its own record, not menu
// items): a restored selection never names a unit that no longer exists.
void KeepExistingUnits(const WindowDef& window, std::vector<ItemId>* selection);

}  // namespace lumo
