#pragma once
// Deleting rows of statement code, with the repair of every flow-control block the deletion
// cuts through, so that the code keeps the block shapes after any deletion.
#include <cstdint>

#include "language/block_structure.h"
#include "language/code_edits.h"
#include "language/library_lookup.h"
#include "model/item_id.h"

namespace lumo {

class ProgramModel;

// Deletes the rows from `firstRow` to `lastRow` (row offsets of the line table: statement rows
// or parameter rows, first not after last) of subprogram `sub`, and rebuilds its tables from
// the first changed row.
//
// Selected parameter rows of the statement at which the selection begins, when that
// statement's own row is not selected, lose their argument: it is emptied (0x16), or removed
// when it is an added argument of a library command that repeats its last parameter. Every
// statement row in the selection is deleted whole, its parameter rows with it; a selection
// that begins at the first branch of a 判断 block takes the block's 0x6D along.
//
// Blocks the deletion cuts are repaired:
// - a block whose head stays while its closing part is deleted keeps existing: the markers it
//   needs are written again behind the deleted range (for 如果 0x51 0x72, or 0x50 0x51 0x72
//   when the else-marker went too; for 如果真 0x52 0x73; for 判断 0x53 for a cut branch, 0x6F
//   when the default branch began inside, 0x54 0x74);
// - a block whose head is deleted while the rest stays loses its structure: its remaining
//   markers go, and the statements of its branches stay in place as plain statements; the
//   branches of a 判断 block that survive whole stay a 判断 block under a new 0x6D;
// - a loop that loses its head or its tail becomes plain statements: the surviving head or
//   tail line keeps its call as a 0x6A line, and the loop's 0x55 goes;
// - a 判断 branch whose row is deleted while the rest of the block stays joins its surviving
//   statements to the branch in front of it;
// - a block wholly inside the selection goes with it.
// Bytes that must disappear are first overwritten with 0x75 and removed together at the end.
// When nothing is left of the code, one empty line is written, so that the subprogram keeps a
// row to type into.
//
// Every change goes through `edits`. False, with nothing changed, when the subprogram does not
// exist, its code is not well-formed or the rows are not rows of its code.
bool DeleteRows(ProgramModel& model, ItemId sub, int32_t firstRow, int32_t lastRow,
                const LibraryLookup& libs, CodeEdits& edits);

// The deletion itself, for the block operations that replace a row: deletes the units
// [firstUnit, endUnit) of the code of `sub` as read into `structure` (a range that begins at the
// first branch of a 判断 takes the 0x6D in front of it along) and repairs the blocks it cuts as
// above. Does not rebuild the tables and does not fill an emptied code. `*start` receives the
// offset at which the deleted range now begins (where a replacement goes), `*firstChanged`
// the lowest offset that changed. False when an edit was refused.
bool DeleteUnitsWithRepair(ProgramModel& model, ItemId sub, CodeEdits& edits,
                           const BlockStructure& structure, int32_t firstUnit, int32_t endUnit,
                           int32_t* start, int32_t* firstChanged);

}  // namespace lumo
