/*
 * Moves the byte offsets stored in a subprogram's tables after an insertion or deletion of code.
 * Each table is compacted in place, so entries that fall inside a deleted range leave no gaps.
 */
#include "language/table_shift.h"

namespace lumo {

namespace {

bool InDeleted(int32_t v, int32_t offset, int32_t delta) {
  // For delta -3 at offset 10, values 10, 11 and 12 lie in the deleted range and 13 does not.
  // Widening to int64 keeps offset - delta from overflowing int32.
  return delta < 0 && v >= offset && int64_t(v) < int64_t(offset) - delta;
}

void ShiftOffsets(OffsetTable& t, int32_t offset, int32_t delta) {
  // keep is the write index and never passes the read index, so surviving entries move forward
  // without a second buffer.
  int32_t keep = 0;
  for (int32_t i = 0, n = t.Count(); i < n; ++i) {
    int32_t v = t.At(i);
    if (InDeleted(v, offset, delta)) continue;
    if (v >= offset) v += delta;
    t.Set(keep++, v);
  }
  t.Truncate(keep);
}

}  // namespace

void ShiftTables(SubprogramCode& sc, int32_t offset, int32_t delta) {
  if (delta == 0) return;
  ShiftOffsets(sc.lines, offset, delta);
  ShiftOffsets(sc.callRefs, offset, delta);
  ShiftOffsets(sc.variableRefs, offset, delta);
  ShiftOffsets(sc.constantRefs, offset, delta);
  int32_t keep = 0;
  for (int32_t i = 0, n = sc.blocks.Count(); i < n; ++i) {
    BlockRecord r = sc.blocks.At(i);
    if (InDeleted(r.start, offset, delta)) continue;
    if (r.start >= offset) r.start += delta;
    if (r.end != -1) {
      // A block whose end was deleted survives with end -1; only a deleted start removes the
      // record.
      if (InDeleted(r.end, offset, delta)) r.end = -1;
      else if (r.end >= offset) r.end += delta;
    }
    sc.blocks.Set(keep++, r);
  }
  sc.blocks.Truncate(keep);
}

}  // namespace lumo
