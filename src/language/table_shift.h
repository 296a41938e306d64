#pragma once
// Keeping the tables in step with an edit of the code without rebuilding them.
#include <cstdint>

#include "language/code_tables.h"

namespace lumo {

// After `delta` bytes were inserted (delta > 0) or deleted (delta < 0) at `offset`: every
// offset at or behind `offset` in the line table, the three reference tables and both offsets
// of the block records moves by delta. For a deletion, entries that fell inside the deleted
// range are removed from the line table and the reference tables, block records that started
// inside it are removed, and a block end that fell inside it becomes -1 (not found).
void ShiftTables(SubprogramCode& sc, int32_t offset, int32_t delta);

}  // namespace lumo
