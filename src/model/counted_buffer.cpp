/*
 * Keeps the entry count, the parallel word arrays and the data area in step. Inserts and erases
 * change the area first, while AreaStart still reflects the old count, and then change the arrays
 * from the last one down. ReadFrom and Assign defer to the owner's layout check.
 */
#include "model/counted_buffer.h"

#include <cstring>
#include <utility>

namespace lumo {

void CountedBuffer::Clear() {
  count_ = 0;
  buffer_.Clear();
}

void CountedBuffer::WriteTo(ByteWriter& w) const {
  w.I32(count_);
  buffer_.WriteTo(w);
}

bool CountedBuffer::ReadFrom(ByteReader& r, LayoutCheck check) {
  // Clearing first means any failure below leaves the object empty.
  Clear();
  int32_t count = r.I32();
  ByteBuffer b;
  if (r.failed() || !b.ReadFrom(r)) return false;
  if (!Assign(count, std::move(b), check)) {
    // A refused layout also fails the reader, so the caller's later reads see the error.
    r.Fail();
    return false;
  }
  return true;
}

bool CountedBuffer::Assign(int32_t count, ByteBuffer buffer, LayoutCheck check) {
  if (!check(count, buffer.data(), buffer.size())) return false;
  count_ = count;
  buffer_ = std::move(buffer);
  if (count_ == 0) buffer_.Clear();
  return true;
}

bool CountedBuffer::ReserveEntry(int64_t areaBytes) {
  // Each array gains one word. With 2 arrays and 10 area bytes, 18 bytes are needed.
  int64_t total = int64_t(4) * arrays_ + areaBytes;
  // The check compares in 64 bits against the room left below kMaxSize, so the sum cannot overflow
  // int32.
  if (areaBytes < 0 || total > int64_t(ByteBuffer::kMaxSize) - buffer_.size()) return false;
  return buffer_.Reserve(buffer_.size() + int32_t(total));
}

bool CountedBuffer::InsertEntry(int32_t position, const uint32_t* words, int32_t areaPos,
                                std::initializer_list<Piece> pieces) {
  if (position < 0 || position > count_ || areaPos < 0 || areaPos > AreaSize()) return false;
  int64_t total = int64_t(4) * arrays_;
  bool inside = false;
  const uint8_t* begin = buffer_.data();
  const uint8_t* end = begin + buffer_.size();
  for (const Piece& p : pieces) {
    if (p.length < 0 || (p.length > 0 && !p.bytes)) return false;
    total += p.length;
    auto* b = static_cast<const uint8_t*>(p.bytes);
    if (p.length > 0 && begin && b >= begin && b < end) inside = true;
  }
  if (total > int64_t(ByteBuffer::kMaxSize) - buffer_.size()) return false;
  // Keep the source alive if it lies inside this buffer: the reservation below may move it.
  ByteBuffer copy;
  if (inside) {
    for (const Piece& p : pieces)
      if (!copy.Append(p.bytes, p.length)) return false;
  }
  // Reserve everything up front so the inserts below cannot fail half way.
  if (!buffer_.Reserve(buffer_.size() + int32_t(total))) return false;
  int32_t at = AreaStart() + areaPos;
  if (inside) {
    buffer_.Insert(at, copy.data(), copy.size());
  } else {
    for (const Piece& p : pieces) {
      if (p.length == 0) continue;
      buffer_.Insert(at, p.bytes, p.length);
      at += p.length;
    }
  }
  // From the last array down, so that the positions of the arrays before it do not move yet.
  uint8_t word[4];
  for (int32_t k = arrays_ - 1; k >= 0; --k) {
    StoreLE32(word, words[k]);
    // Array k begins at 4*k*count under the old count. For example, with 2 arrays, a count of 3
    // and position 1, the word goes to 16 and then to 4, and array 1 then starts at 16 = 4*1*4.
    buffer_.Insert(4 * (k * count_ + position), word, 4);
  }
  ++count_;
  return true;
}

bool CountedBuffer::EraseEntries(int32_t first, int32_t n, int32_t areaPos, int32_t areaLength) {
  if (first < 0 || n <= 0 || n > count_ - first || areaPos < 0 || areaLength < 0 ||
      areaLength > AreaSize() - areaPos)
    return false;
  buffer_.Erase(AreaStart() + areaPos, areaLength);
  for (int32_t k = arrays_ - 1; k >= 0; --k) buffer_.Erase(4 * (k * count_ + first), 4 * n);
  count_ -= n;
  return true;
}

void CountedBuffer::MoveToFront(int32_t index) {
  // Index 0 is already in front, and indices out of range change nothing.
  if (index <= 0 || index >= count_) return;
  uint8_t* d = buffer_.data();
  for (int32_t array = 0; array < arrays_; ++array) {
    // Each array rotates its first index+1 words right by one. For example, a, b, c with index 2
    // become c, a, b.
    uint8_t* base = d + 4 * count_ * array;
    uint8_t saved[4];
    std::memcpy(saved, base + 4 * index, 4);
    std::memmove(base + 4, base, size_t(4 * index));
    std::memcpy(base, saved, 4);
  }
}

}  // namespace lumo
