#pragma once
// ByteBuffer: the growable byte array every table and code block lives in. Data pointer,
// capacity and size (32-bit signed). Growth past the capacity, and a shrink that would leave more
// than 256 bytes of a heap block unused, reallocate to exactly the requested size plus 128.
// First allocations of at most 512 bytes are served from a process-wide pool of 96 blocks of 512
// bytes while the pool is on; a pooled buffer moves to the heap when it must grow beyond its block.
#include <cstdint>
#include <string_view>

#include "base/le.h"

namespace lumo {

class ByteBufferPool {
 public:
  static constexpr int kBlockCount = 96;
  static constexpr int kBlockSize = 512;

  // The pool is on at start. Reading a program file switches it off so that loaded buffers never
  // occupy pool blocks.
  static void SetEnabled(bool on);
  static bool Enabled();
  // Number of blocks currently handed out (for diagnostics and tests).
  static int BlocksInUse();

  // Internal: a free block, or null when the pool is off or full; and its return.
  static uint8_t* Acquire();
  static void Release(uint8_t* block);
  static bool Owns(const uint8_t* p);
};

// Switches the pool off for its lifetime and restores the previous setting afterwards.
class ScopedBufferPoolOff {
 public:
  ScopedBufferPoolOff() : was_(ByteBufferPool::Enabled()) { ByteBufferPool::SetEnabled(false); }
  ~ScopedBufferPoolOff() { ByteBufferPool::SetEnabled(was_); }
  ScopedBufferPoolOff(const ScopedBufferPoolOff&) = delete;
  ScopedBufferPoolOff& operator=(const ScopedBufferPoolOff&) = delete;

 private:
  bool was_;
};

class ByteBuffer {
 public:
  static constexpr int32_t kGrowSlack = 128;       // added to every reallocation
  static constexpr int32_t kShrinkThreshold = 256;  // unused bytes that trigger a shrink
  static constexpr int32_t kMaxSize = 0x7FFFFFFF - kGrowSlack;

  ByteBuffer() = default;
  ByteBuffer(const void* p, int32_t n) { Append(p, n); }
  ~ByteBuffer();
  ByteBuffer(const ByteBuffer& other);
  ByteBuffer& operator=(const ByteBuffer& other);
  ByteBuffer(ByteBuffer&& other) noexcept;
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;

  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  int32_t size() const { return size_; }
  int32_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  bool pooled() const { return pooled_; }

  // Frees the block; size and capacity become 0.
  void Clear();
  // Sets the size; new bytes are zero. Growing follows the growth rule, shrinking the shrink rule.
  bool Resize(int32_t n);
  // Makes room for at least n bytes without changing the size.
  bool Reserve(int32_t n);
  bool Assign(const void* p, int32_t n);

  bool AppendU8(uint8_t v);
  bool AppendU16(uint16_t v);
  bool AppendU32(uint32_t v);
  bool AppendI32(int32_t v) { return AppendU32(uint32_t(v)); }
  bool Append(const void* p, int32_t n);
  bool AppendZeros(int32_t n);
  // Appends the text and its terminating zero; an empty text appends one zero byte.
  bool AppendText(std::string_view text);
  bool AppendText(const char* text) { return AppendText(text ? std::string_view(text) : std::string_view()); }

  // Edits in place. Positions and lengths outside the buffer fail and change nothing.
  bool Insert(int32_t pos, const void* p, int32_t n);
  bool Erase(int32_t pos, int32_t n);
  bool Replace(int32_t pos, int32_t oldLength, const void* p, int32_t newLength);

  // Bounded little-endian access: reads outside the buffer give 0, writes outside fail.
  uint32_t ReadU32(int32_t pos) const;
  uint16_t ReadU16(int32_t pos) const;
  bool WriteU32(int32_t pos, uint32_t v);

  // Serialized form: int32 size, then the bytes.
  void WriteTo(ByteWriter& w) const;
  // Reads the serialized form; fails (leaving this buffer empty) when the size is larger than what
  // is left in the reader. A size below 1 gives an empty buffer.
  bool ReadFrom(ByteReader& r);

  bool operator==(const ByteBuffer& o) const;

 private:
  bool Grow(int32_t n);
  void ShrinkTo(int32_t n);
  void Release();

  uint8_t* data_ = nullptr;
  int32_t capacity_ = 0;
  int32_t size_ = 0;
  bool pooled_ = false;
};

}  // namespace lumo
