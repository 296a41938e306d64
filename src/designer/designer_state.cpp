/*
 * Writes and reads the designer's edit-state block: a page-kind byte, the window id, then the
 * selected ids as 32-bit words. Also trims a selection against a window definition.
 */
#include "designer/designer_state.h"

#include <algorithm>

#include "base/le.h"
#include "model/window_def.h"

namespace lumo {

std::vector<uint8_t> EncodeDesignerState(ItemId window, std::span<const ItemId> selection) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U8(kDesignerPageKind);
  w.U32(window);
  for (ItemId id : selection) w.U32(id);
  return out;
}

bool DecodeDesignerState(const uint8_t* data, size_t size, ItemId* window, std::vector<ItemId>* selection) {
  selection->clear();
  // The five bytes needed are the kind byte and the window id.
  if (!data || size < 5 || data[0] != kDesignerPageKind) return false;
  *window = ItemId(LoadLE32(data + 1));
  const size_t rest = size - 5;
  // A tail that is not a whole number of ids still returns true with the window set and an empty
  // selection: size 11 leaves 6 bytes, so no ids are read.
  if (rest % 4 != 0) return true;
  for (size_t at = 5; at < size; at += 4) {
    ItemId id(LoadLE32(data + at));
    if (id.value != 0 && std::find(selection->begin(), selection->end(), id) == selection->end())
      selection->push_back(id);
  }
  return true;
}

void KeepExistingUnits(const WindowDef& window, std::vector<ItemId>* selection) {
  std::erase_if(*selection, [&](ItemId id) {
    // Drops ids whose IndexOf in the window is below 1, and ids tagged as menu items or as the
    // window itself.
    return window.units.IndexOf(id) < 1 || id.tag() == kTagMenuItem || id.tag() == kTagWindowItself;
  });
}

}  // namespace lumo
