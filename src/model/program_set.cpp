/*
 * Stores the subprogram list as a byte buffer of 32-bit ids, four bytes each, so index i lives at
 * byte 4*i. Lookups scan it linearly, and edits insert or erase four-byte slices.
 */
#include "model/program_set.h"

namespace lumo {

ItemId ProgramSet::SubprogramIdAt(int32_t index) const {
  if (index < 0 || index >= SubprogramCount()) return ItemId();
  return ItemId(subprograms.ReadU32(4 * index));
}

int32_t ProgramSet::IndexOfSubprogram(ItemId id) const {
  int32_t n = SubprogramCount();
  for (int32_t i = 0; i < n; ++i)
    if (subprograms.ReadU32(4 * i) == id.value) return i;
  return -1;
}

bool ProgramSet::InsertSubprogramId(int32_t position, ItemId id) {
  int32_t n = SubprogramCount();
  // Out-of-range positions append; for example, with 3 ids, position 7 becomes 3.
  if (position < 0 || position > n) position = n;
  if (subprograms.size() % 4) subprograms.Resize(4 * n);  // drop a stray partial entry
  uint8_t b[4];
  StoreLE32(b, id.value);
  return subprograms.Insert(4 * position, b, 4);
}

bool ProgramSet::RemoveSubprogramId(ItemId id) {
  int32_t i = IndexOfSubprogram(id);
  if (i < 0) return false;
  return subprograms.Erase(4 * i, 4);
}

}  // namespace lumo
