#pragma once
// Little-endian field access over byte buffers. Every stored or shared layout is read and
// written through these helpers, never by casting a buffer to a struct.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

inline uint16_t LoadLE16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t LoadLE32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void StoreLE16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void StoreLE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

// Appends little-endian fields to a growing byte vector.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) {
    uint8_t b[2];
    StoreLE16(b, v);
    Bytes(b, 2);
  }
  void U32(uint32_t v) {
    uint8_t b[4];
    StoreLE32(b, v);
    Bytes(b, 4);
  }
  void I32(int32_t v) { U32(uint32_t(v)); }
  void Bytes(const void* p, size_t n) {
    if (n == 0) return;
    const uint8_t* b = static_cast<const uint8_t*>(p);
    out_.insert(out_.end(), b, b + n);
  }
  void Bytes(const std::vector<uint8_t>& v) { Bytes(v.data(), v.size()); }
  void Zeros(size_t n) { out_.insert(out_.end(), n, 0); }
  // Payload text: int32 length, then the bytes without terminator.
  void LengthText(std::string_view s) {
    I32(int32_t(s.size()));
    Bytes(s.data(), s.size());
  }
  // Counted bytes: uint32 byte count, then the bytes.
  void CountedBytes(std::string_view s) {
    U32(uint32_t(s.size()));
    Bytes(s.data(), s.size());
  }
  size_t size() const { return out_.size(); }
  std::vector<uint8_t>& buffer() { return out_; }

 private:
  std::vector<uint8_t>& out_;
};

// Reads little-endian fields from a bounded block. A read past the end sets the failed flag,
// returns zeros and never touches memory outside the block.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit ByteReader(const std::vector<uint8_t>& v) : data_(v.data()), size_(v.size()) {}

  bool ok() const { return ok_; }
  bool failed() const { return !ok_; }
  void Fail() { ok_ = false; }
  size_t pos() const { return pos_; }
  size_t size() const { return size_; }
  size_t remaining() const { return size_ - pos_; }
  bool AtEnd() const { return pos_ == size_; }

  uint8_t U8() {
    if (!Need(1)) return 0;
    return data_[pos_++];
  }
  uint16_t U16() {
    if (!Need(2)) return 0;
    uint16_t v = LoadLE16(data_ + pos_);
    pos_ += 2;
    return v;
  }
  uint32_t U32() {
    if (!Need(4)) return 0;
    uint32_t v = LoadLE32(data_ + pos_);
    pos_ += 4;
    return v;
  }
  int32_t I32() { return int32_t(U32()); }
  bool Bytes(void* dst, size_t n) {
    if (!Need(n)) return false;
    if (n) std::memcpy(dst, data_ + pos_, n);
    pos_ += n;
    return true;
  }
  // Returns a pointer to the next n bytes and advances, or null (and fails) when fewer remain.
  const uint8_t* Take(size_t n) {
    if (!Need(n)) return nullptr;
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  bool Skip(size_t n) { return Take(n) != nullptr || n == 0; }
  // Moves to an absolute position; a position past the end fails and leaves the reader at the end.
  bool Seek(size_t pos) {
    if (pos > size_) {
      pos_ = size_;
      ok_ = false;
      return false;
    }
    pos_ = pos;
    return true;
  }
  // A reader over [pos(), pos() + n) clipped to the end of this block, starting at its position 0.
  ByteReader Sub(size_t n) const {
    return ByteReader(data_ + pos_, n < size_ - pos_ ? n : size_ - pos_);
  }
  const uint8_t* data() const { return data_; }
  // Payload text: int32 length, then that many bytes (nothing when the length is below 1).
  bool LengthText(std::string& out) {
    int32_t n = I32();
    if (!ok_) return false;
    if (n < 1) {
      out.clear();
      return true;
    }
    const uint8_t* p = Take(size_t(n));
    if (!p) return false;
    out.assign(reinterpret_cast<const char*>(p), size_t(n));
    return true;
  }
  // Counted bytes: uint32 byte count, then that many bytes; fails when they run past the end.
  bool CountedBytes(std::string* out) {
    const uint32_t n = U32();
    const uint8_t* p = ok_ ? Take(n) : nullptr;
    if (!ok_) return false;
    out->assign(reinterpret_cast<const char*>(p), n);
    return true;
  }

 private:
  bool Need(size_t n) {
    if (!ok_ || n > size_ - pos_) {
      ok_ = false;
      return false;
    }
    return true;
  }
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace lumo
