#pragma once
// CountedBuffer: the stored shape of record tables and of the removed-name registry. An int32
// count, then one ByteBuffer that begins with a fixed number of parallel arrays of `count`
// 32-bit words each (array k at byte 4 * k * count), followed by a data area whose meaning
// belongs to the owner (records with length words, zero-terminated names).
//
// The class keeps the arrays and the area consistent when entries are inserted, erased or moved;
// what the words and the area mean, and which stored layouts are acceptable, stays with the
// owner: reading and assigning take the owner's layout check.
#include <cstdint>
#include <initializer_list>

#include "model/byte_buffer.h"

namespace lumo {

class CountedBuffer {
 public:
  // A layout check: whether `count` entries fit the buffer `data`, `size`.
  using LayoutCheck = bool (*)(int32_t count, const uint8_t* data, int32_t size);

  // A piece of bytes placed into the data area.
  struct Piece {
    const void* bytes;
    int32_t length;
  };

  explicit CountedBuffer(int32_t arrays) : arrays_(arrays) {}

  int32_t count() const { return count_; }
  int32_t arrays() const { return arrays_; }
  const ByteBuffer& buffer() const { return buffer_; }
  void Clear();

  // Stored form: int32 count, then the buffer in its serialized form.
  void WriteTo(ByteWriter& w) const;
  // Reads the stored form. A buffer the check refuses fails the reader and leaves this empty.
  bool ReadFrom(ByteReader& r, LayoutCheck check);
  // Takes over a count and buffer the check accepts; otherwise fails and changes nothing. With
  // no entries the buffer is dropped.
  bool Assign(int32_t count, ByteBuffer buffer, LayoutCheck check);

  // Word `index` of array `array`; no bounds beyond the buffer's own (reads outside give 0).
  uint32_t Word(int32_t array, int32_t index) const {
    return buffer_.ReadU32(4 * (array * count_ + index));
  }
  bool SetWord(int32_t array, int32_t index, uint32_t value) {
    return buffer_.WriteU32(4 * (array * count_ + index), value);
  }

  // The data area after the arrays; positions below are relative to its start.
  int32_t AreaStart() const { return 4 * arrays_ * count_; }
  int32_t AreaSize() const { return buffer_.size() - AreaStart(); }
  const uint8_t* Area() const { return buffer_.data() + AreaStart(); }
  uint8_t* MutableArea() { return buffer_.data() + AreaStart(); }
  uint32_t AreaU32(int32_t pos) const { return buffer_.ReadU32(AreaStart() + pos); }
  bool SetAreaU32(int32_t pos, uint32_t value) { return buffer_.WriteU32(AreaStart() + pos, value); }
  bool ReplaceArea(int32_t pos, int32_t oldLength, const void* bytes, int32_t newLength) {
    return buffer_.Replace(AreaStart() + pos, oldLength, bytes, newLength);
  }
  bool AppendArea(const void* bytes, int32_t length) { return buffer_.Append(bytes, length); }

  // Makes room for one more entry with `areaBytes` bytes in the area, without changing anything
  // else; lets an owner find out before it commits to an insert.
  bool ReserveEntry(int64_t areaBytes);
  // Inserts an entry before `position` (0..count): `words` (one per array) go into the arrays,
  // the pieces one after the other into the area at `areaPos`. Room for everything is reserved
  // first, so a failure changes nothing; pieces may lie inside this buffer.
  bool InsertEntry(int32_t position, const uint32_t* words, int32_t areaPos,
                   std::initializer_list<Piece> pieces);
  // Erases the entries first..first+n-1 from the arrays and `areaLength` bytes at `areaPos` from
  // the area; fails and changes nothing when the entries are not there. The caller keeps the
  // remaining words (offsets) right.
  bool EraseEntries(int32_t first, int32_t n, int32_t areaPos, int32_t areaLength);
  // Moves entry `index` to position 0 in every array; the entries before it shift up by one.
  void MoveToFront(int32_t index);

 private:
  int32_t arrays_;
  int32_t count_ = 0;
  ByteBuffer buffer_;
};

}  // namespace lumo
