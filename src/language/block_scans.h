#pragma once
// Scans over the block structure of statement code. Each scan starts at `from` (the offset
// behind a line), walks unit by unit counting nesting, and returns the offset of the byte it
// looks for, or -1 when the code ends or is malformed first.
#include <cstdint>

#include "language/code_tables.h"

namespace lumo {

// End of the enclosing branch: 0x6B counts two pending ends; 0x6C, 0x6E, 0x6F and 0x70 count
// one; a block-body end returns when nothing is pending and otherwise takes one away.
int32_t FindBranchEnd(CodeView code, int32_t from);
// The 0x52 closing a 如果真 body at depth 0 (inner 0x6C raise the depth).
int32_t FindIfTrueBodyEnd(CodeView code, int32_t from);
// The next branch of a 判断 block: the first 0x53, 0x54, 0x6E, 0x6F or 0x74 at depth 0, where
// 0x6D raises and 0x74 lowers the depth.
int32_t FindNextSwitchBranch(CodeView code, int32_t from);
// The 0x50 or 0x51 closing a 如果 then-branch (0x6B counts two).
int32_t FindElseMarker(CodeView code, int32_t from);

// Number of block records whose start <= offset <= end: the indentation level of a row.
int32_t DepthAt(const BlockTable& blocks, int32_t offset);

}  // namespace lumo
