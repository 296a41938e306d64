#pragma once
// The block structure of a subprogram's code, read from the code itself: its units in order
// and, for every flow-control block, the units that make up its shape (head, branch lines,
// body ends and closing line). The block operations plan their edits on it; reading it also
// checks that the code is well-formed: every block has exactly its shape, body ends and
// markers stand only where their block allows them, 0x75 appears nowhere, and the code ends
// with no block open.
//
//   如果    6B  S*  50  S*  51  72
//   如果真  6C  S*  52  73
//   判断    6D  (6E  S*  53)+  6F  S*  54  74
//   loop    70  S*  55  71
#include <cstdint>
#include <vector>

#include "language/code_tables.h"

namespace lumo {

struct CodeUnit {
  int32_t offset = 0;
  int32_t end = 0;      // offset behind the unit
  uint8_t kind = 0;     // the line kind or body-end byte
  int32_t block = -1;   // the block this unit is a part of (head, branch, marker), or -1
  int32_t parent = -1;  // the innermost block whose body holds this unit (for a block's own
                        // parts: the block around that block), or -1 at the top level
};

struct BlockShape {
  uint8_t kind = 0;            // BlockKind
  std::vector<int32_t> parts;  // unit indexes of its own parts, in order; the first is the
                               // head (6B, 6C, 6D, 70), the last the closing line
  int32_t parent = -1;         // the block whose body holds this block, or -1

  int32_t head() const { return parts.front(); }
  int32_t close() const { return parts.back(); }
};

class BlockStructure {
 public:
  // Reads the structure; false (and an empty structure) when the code is not well-formed.
  bool Read(CodeView code);

  const std::vector<CodeUnit>& units() const { return units_; }
  const std::vector<BlockShape>& blocks() const { return blocks_; }
  int32_t codeSize() const { return size_; }

  // Index of the unit that starts at `offset`, or -1.
  int32_t UnitAt(int32_t offset) const;
  // Index of the unit whose bytes hold `offset`, or -1.
  int32_t UnitHolding(int32_t offset) const;
  // Offset of unit `index`, or the code size for the index behind the last unit.
  int32_t OffsetOf(int32_t index) const;
  // Start and end offsets of block `b` (its head's offset, its closing line's offset).
  int32_t StartOf(int32_t b) const { return units_[size_t(blocks_[size_t(b)].head())].offset; }
  int32_t EndOf(int32_t b) const { return units_[size_t(blocks_[size_t(b)].close())].offset; }

 private:
  std::vector<CodeUnit> units_;
  std::vector<BlockShape> blocks_;
  int32_t size_ = 0;
};

}  // namespace lumo
