#pragma once
// Rebuilding the line table, the block table and the three reference tables from the code.
#include <cstdint>
#include <vector>

#include "language/code_tables.h"

namespace lumo {

// Rebuilds the tables from the row that holds code offset `from`: the last row at or before it
// (the last row when it lies behind every row), one row back, then back to the nearest statement
// row; its offset d is where the walk starts. An offset of 0 or below, or an empty line table,
// rebuilds everything. Entries before d are kept; block records starting before d are kept with
// ends at or beyond d reset to -1 and found again by the walk. Returns false when the walk met
// malformed code (the tables then cover the code before it).
bool RebuildIndex(SubprogramCode& sc, int32_t from = 0);

// Replaces a subprogram's whole code and derives every table from it (new code, not an edit:
// nothing is recorded for undo). False when the code is malformed.
bool SetSubprogramCode(Subprogram& sub, const std::vector<uint8_t>& code);

}  // namespace lumo
