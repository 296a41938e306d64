#pragma once
// The code of one subprogram and the tables derived from it, as thin wrappers over the
// subprogram's six code blocks, so that what the program file stores is exactly these bytes:
//   block 1 LineTable        32-bit code offsets, one per editor row
//   block 2 BlockTable       9-byte records: kind (8 bits), start (32), end (32, -1 not found)
//   block 3 call references  32-bit offsets of the byte that introduces a subprogram or DLL
//                            command call (the line kind or 0x21) and of 0x1E elements
//   block 4 variable refs    32-bit offsets of the 0x38 byte of every variable reference
//   block 5 constant refs    32-bit offsets of 0x1B elements
//   block 6 CodeBuffer       the statement code
// The wrappers hold a pointer to the buffer and never own it. Tables read from a file are not
// trusted: counts come from the buffer size, partial trailing records are ignored, and no
// operation here dereferences a stored offset.
#include <cstdint>

#include "model/byte_buffer.h"

namespace lumo {

class Subprogram;

// A read-only span of statement code; every scan takes one and stays inside it.
struct CodeView {
  const uint8_t* data = nullptr;
  int32_t size = 0;

  bool Has(int32_t pos, int32_t n = 1) const {
    return pos >= 0 && n >= 0 && pos <= size && n <= size - pos;
  }
  uint8_t At(int32_t pos) const { return Has(pos) ? data[pos] : 0; }
};

// The statement code (block 6).
class CodeBuffer {
 public:
  explicit CodeBuffer(ByteBuffer& bytes) : bytes_(&bytes) {}
  CodeView view() const { return CodeView{bytes_->data(), bytes_->size()}; }
  const uint8_t* data() const { return bytes_->data(); }
  uint8_t* mutableData() { return bytes_->data(); }
  int32_t size() const { return bytes_->size(); }
  ByteBuffer& bytes() { return *bytes_; }

  bool Assign(const void* p, int32_t n) { return bytes_->Assign(p, n); }
  bool Append(const void* p, int32_t n) { return bytes_->Append(p, n); }
  bool Insert(int32_t pos, const void* p, int32_t n) { return bytes_->Insert(pos, p, n); }
  bool Erase(int32_t pos, int32_t n) { return bytes_->Erase(pos, n); }
  bool Replace(int32_t pos, int32_t oldLength, const void* p, int32_t newLength) {
    return bytes_->Replace(pos, oldLength, p, newLength);
  }

 private:
  ByteBuffer* bytes_;
};

// An array of 32-bit code offsets (the line table and the three reference tables).
class OffsetTable {
 public:
  explicit OffsetTable(ByteBuffer& bytes) : bytes_(&bytes) {}
  // A read-only wrapper over a buffer of a const subprogram; only const members may be used.
  static const OffsetTable View(const ByteBuffer& bytes) {
    return OffsetTable(const_cast<ByteBuffer&>(bytes));
  }

  int32_t Count() const { return bytes_->size() / 4; }
  int32_t At(int32_t index) const { return int32_t(bytes_->ReadU32(4 * index)); }
  bool Set(int32_t index, int32_t offset);
  bool Append(int32_t offset) { return bytes_->AppendU32(uint32_t(offset)); }
  bool Insert(int32_t index, int32_t offset);
  bool Remove(int32_t index);
  // Keeps the first `count` entries.
  void Truncate(int32_t count);
  void Clear() { bytes_->Clear(); }
  // Index of the entry equal to `offset`, or -1.
  int32_t IndexOf(int32_t offset) const;
  // Index of the last entry not above `offset` when the entries are ascending, or -1.
  int32_t LastAtOrBefore(int32_t offset) const;
  ByteBuffer& bytes() { return *bytes_; }

 private:
  ByteBuffer* bytes_;
};

// One row per call-bearing line and per parameter row of an expanded call.
using LineTable = OffsetTable;
using ReferenceTable = OffsetTable;

struct BlockRecord {
  uint8_t kind = 0;    // BlockKind
  int32_t start = 0;   // offset of the block's first line byte
  int32_t end = -1;    // offset of its closing line byte, -1 while not found

  bool operator==(const BlockRecord&) const = default;
};

// Packed 9-byte records sorted by start offset.
class BlockTable {
 public:
  static constexpr int32_t kRecordSize = 9;

  explicit BlockTable(ByteBuffer& bytes) : bytes_(&bytes) {}
  static const BlockTable View(const ByteBuffer& bytes) {
    return BlockTable(const_cast<ByteBuffer&>(bytes));
  }

  int32_t Count() const { return bytes_->size() / kRecordSize; }
  BlockRecord At(int32_t index) const;
  bool Append(const BlockRecord& r);
  bool Set(int32_t index, const BlockRecord& r);
  bool SetEnd(int32_t index, int32_t end);
  bool Remove(int32_t index);
  void Truncate(int32_t count);
  void Clear() { bytes_->Clear(); }
  // Stable sort by start offset (drops a partial trailing record).
  void SortByStart();
  ByteBuffer& bytes() { return *bytes_; }

 private:
  ByteBuffer* bytes_;
};

// The six code blocks of one subprogram seen through the wrappers above.
struct SubprogramCode {
  explicit SubprogramCode(Subprogram& sub);

  CodeBuffer code;
  LineTable lines;
  BlockTable blocks;
  ReferenceTable callRefs;
  ReferenceTable variableRefs;
  ReferenceTable constantRefs;
};

// The statement code of a subprogram, read-only.
CodeView CodeOf(const Subprogram& sub);

}  // namespace lumo
