/*
 * Implements ByteBuffer's storage over two sources: a fixed pool of small blocks guarded by one
 * mutex, and the C heap. Grow chooses the source. A buffer's first allocation that fits a block
 * takes one from the pool, and later growth moves the buffer to malloc or realloc. ShrinkTo trims
 * only heap blocks, and Release returns a block to the source it came from, so pooled_ must
 * describe data_ at all times. Most edits go through Replace, Resize or Assign, which keep size_
 * no larger than capacity_.
 */
#include "model/byte_buffer.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define LUMO_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define LUMO_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define LUMO_POISON(p, n) ((void)(p), (void)(n))
#define LUMO_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace lumo {

namespace {

// The pool's state: used marks handed-out blocks and inUse counts them. All of it is read and
// changed under lock, except the block addresses that Owns compares.
struct Pool {
  alignas(16) uint8_t blocks[ByteBufferPool::kBlockCount][ByteBufferPool::kBlockSize];
  bool used[ByteBufferPool::kBlockCount] = {};
  int inUse = 0;
  bool enabled = true;
  bool poisoned = false;  // free blocks are poisoned for the address sanitizer once, lazily
  std::mutex lock;
};

Pool& ThePool() {
  static Pool* pool = new Pool();  // never destroyed: buffers in static objects may outlive main
  return *pool;
}

// Called from Acquire under the lock, so poisoning happens on the first acquisition rather than at
// construction.
void PoisonFreeBlocksOnce(Pool& p) {
  if (p.poisoned) return;
  p.poisoned = true;
  for (int i = 0; i < ByteBufferPool::kBlockCount; ++i)
    if (!p.used[i]) LUMO_POISON(p.blocks[i], ByteBufferPool::kBlockSize);
}

}  // namespace

void ByteBufferPool::SetEnabled(bool on) {
  Pool& p = ThePool();
  std::lock_guard<std::mutex> g(p.lock);
  p.enabled = on;
}

bool ByteBufferPool::Enabled() {
  Pool& p = ThePool();
  std::lock_guard<std::mutex> g(p.lock);
  return p.enabled;
}

int ByteBufferPool::BlocksInUse() {
  Pool& p = ThePool();
  std::lock_guard<std::mutex> g(p.lock);
  return p.inUse;
}

uint8_t* ByteBufferPool::Acquire() {
  Pool& p = ThePool();
  std::lock_guard<std::mutex> g(p.lock);
  if (!p.enabled || p.inUse == kBlockCount) return nullptr;
  PoisonFreeBlocksOnce(p);
  // Takes the first free block in index order; the inUse check above already rules out a full
  // pool.
  for (int i = 0; i < kBlockCount; ++i) {
    if (!p.used[i]) {
      p.used[i] = true;
      ++p.inUse;
      LUMO_UNPOISON(p.blocks[i], kBlockSize);
      return p.blocks[i];
    }
  }
  return nullptr;
}

bool ByteBufferPool::Owns(const uint8_t* ptr) {
  Pool& p = ThePool();
  const uint8_t* begin = &p.blocks[0][0];
  const uint8_t* end = begin + sizeof(p.blocks);
  // std::less and std::less_equal give a total order over pointers, so a pointer outside the pool
  // can be compared without undefined behaviour.
  return std::less_equal<const uint8_t*>()(begin, ptr) && std::less<const uint8_t*>()(ptr, end);
}

void ByteBufferPool::Release(uint8_t* block) {
  Pool& p = ThePool();
  std::lock_guard<std::mutex> g(p.lock);
  // The block's index comes from its offset. An index beyond the pool, or a block not marked used,
  // returns without change, so a second release of the same block does nothing.
  size_t index = size_t(block - &p.blocks[0][0]) / kBlockSize;
  if (index >= size_t(kBlockCount) || !p.used[index]) return;
  p.used[index] = false;
  --p.inUse;
  LUMO_POISON(p.blocks[index], kBlockSize);
}

// ---------------------------------------------------------------------------------------------

ByteBuffer::~ByteBuffer() { Release(); }

// Goes through Append, so a small copy may itself take a pool block.
ByteBuffer::ByteBuffer(const ByteBuffer& other) { Append(other.data_, other.size_); }

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
  if (this != &other) {
    // When the source fits the present capacity, the bytes are copied in place and ShrinkTo sets
    // the size, possibly trimming a heap block; otherwise a fresh copy is moved in.
    if (other.size_ <= capacity_) {
      if (other.size_) std::memmove(data_, other.data_, size_t(other.size_));
      ShrinkTo(other.size_);
    } else {
      ByteBuffer copy(other);
      *this = std::move(copy);
    }
  }
  return *this;
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(other.data_), capacity_(other.capacity_), size_(other.size_), pooled_(other.pooled_) {
  other.data_ = nullptr;
  other.capacity_ = other.size_ = 0;
  other.pooled_ = false;
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = other.data_;
    capacity_ = other.capacity_;
    size_ = other.size_;
    pooled_ = other.pooled_;
    other.data_ = nullptr;
    other.capacity_ = other.size_ = 0;
    other.pooled_ = false;
  }
  return *this;
}

void ByteBuffer::Release() {
  if (data_) {
    if (pooled_)
      ByteBufferPool::Release(data_);
    else
      std::free(data_);
  }
  data_ = nullptr;
  capacity_ = size_ = 0;
  pooled_ = false;
}

void ByteBuffer::Clear() { Release(); }

bool ByteBuffer::Grow(int32_t n) {
  if (n <= capacity_) return true;
  if (n < 0 || n > kMaxSize) return false;
  // Only a buffer without storage may take a pool block; a full or switched-off pool falls through
  // to the heap.
  if (!data_ && n <= ByteBufferPool::kBlockSize) {
    if (uint8_t* block = ByteBufferPool::Acquire()) {
      data_ = block;
      capacity_ = ByteBufferPool::kBlockSize;
      pooled_ = true;
      return true;
    }
  }
  int32_t want = n + kGrowSlack;
  uint8_t* p;
  // A pooled block cannot be reallocated, so the size_ bytes in use are copied to a new heap block
  // and the pool block goes back. Example: a pooled buffer growing to 600 bytes gets a 728-byte
  // heap block.
  if (pooled_) {
    p = static_cast<uint8_t*>(std::malloc(size_t(want)));
    if (!p) return false;
    if (size_) std::memcpy(p, data_, size_t(size_));
    ByteBufferPool::Release(data_);
    pooled_ = false;
  } else {
    p = static_cast<uint8_t*>(std::realloc(data_, size_t(want)));
    // On failure realloc leaves the old block, so data_ and capacity_ stay valid.
    if (!p) return false;
  }
  data_ = p;
  capacity_ = want;
  return true;
}

void ByteBuffer::ShrinkTo(int32_t n) {
  size_ = n;
  // Pooled blocks keep their 512 bytes. Example: a capacity of 1000 shrunk to 500 leaves 500
  // unused, which is above 256, so the block becomes 628 bytes; a failed realloc keeps the old
  // one.
  if (!pooled_ && data_ && capacity_ - n > kShrinkThreshold) {
    int32_t want = n + kGrowSlack;
    if (uint8_t* p = static_cast<uint8_t*>(std::realloc(data_, size_t(want)))) {
      data_ = p;
      capacity_ = want;
    }
  }
}

bool ByteBuffer::Resize(int32_t n) {
  if (n < 0) return false;
  if (n <= size_) {
    ShrinkTo(n);
    return true;
  }
  if (!Grow(n)) return false;
  std::memset(data_ + size_, 0, size_t(n - size_));
  size_ = n;
  return true;
}

bool ByteBuffer::Reserve(int32_t n) { return n < 0 ? false : Grow(n); }

bool ByteBuffer::Assign(const void* p, int32_t n) {
  if (n < 0 || (n > 0 && !p)) return false;
  // A source inside the current contents could move when Grow reallocates, so it is copied out
  // first; comparing the sizes reports whether that copy succeeded.
  if (n > 0 && p >= static_cast<const void*>(data_) && p < static_cast<const void*>(data_ + size_)) {
    ByteBuffer copy(p, n);  // source inside this buffer
    *this = std::move(copy);
    return size_ == n;
  }
  if (!Grow(n)) return false;
  if (n) std::memcpy(data_, p, size_t(n));
  ShrinkTo(n);
  return true;
}

bool ByteBuffer::Append(const void* p, int32_t n) { return Insert(size_, p, n); }

bool ByteBuffer::AppendZeros(int32_t n) {
  if (n < 0 || n > kMaxSize - size_) return false;
  return Resize(size_ + n);
}

bool ByteBuffer::AppendU8(uint8_t v) {
  if (size_ < capacity_) {
    data_[size_++] = v;
    return true;
  }
  return Append(&v, 1);
}

bool ByteBuffer::AppendU16(uint16_t v) {
  if (capacity_ - size_ >= 2) {
    StoreLE16(data_ + size_, v);
    size_ += 2;
    return true;
  }
  uint8_t b[2];
  StoreLE16(b, v);
  return Append(b, 2);
}

bool ByteBuffer::AppendU32(uint32_t v) {
  if (capacity_ - size_ >= 4) {
    StoreLE32(data_ + size_, v);
    size_ += 4;
    return true;
  }
  uint8_t b[4];
  StoreLE32(b, v);
  return Append(b, 4);
}

bool ByteBuffer::AppendText(std::string_view text) {
  // Checked before the conversion to int32_t so that a huge text cannot wrap; the second check
  // leaves room for the terminator.
  if (text.size() >= size_t(kMaxSize)) return false;
  int32_t n = int32_t(text.size());
  if (n > kMaxSize - 1 - size_) return false;
  int32_t at = size_;
  if (!Resize(size_ + n + 1)) return false;  // zero-filled, so the terminator is in place
  if (n) std::memcpy(data_ + at, text.data(), size_t(n));
  return true;
}

bool ByteBuffer::Replace(int32_t pos, int32_t oldLength, const void* p, int32_t newLength) {
  if (pos < 0 || oldLength < 0 || newLength < 0 || pos > size_ || oldLength > size_ - pos)
    return false;
  if (newLength > 0 && !p) return false;
  // Written as a subtraction from kMaxSize so that computing the new size cannot overflow int32_t.
  if (newLength - oldLength > kMaxSize - size_) return false;
  // A source inside this buffer could move when it grows: copy it out first.
  if (newLength > 0 && data_ && p >= static_cast<const void*>(data_) &&
      p < static_cast<const void*>(data_ + capacity_)) {
    ByteBuffer copy(p, newLength);
    if (copy.size() != newLength) return false;
    // The copy is a separate buffer, so the nested call takes the plain path below.
    return Replace(pos, oldLength, copy.data(), newLength);
  }
  int32_t tail = size_ - pos - oldLength;
  int32_t newSize = size_ - oldLength + newLength;
  if (newSize > size_) {
    if (!Grow(newSize)) return false;
  }
  // Example: size 10 and Replace(2, 3, p, 5) give tail 5 and newSize 12; bytes 5..9 move to 7..11,
  // then the 5 new bytes land at 2.
  if (tail > 0 && newLength != oldLength)
    std::memmove(data_ + pos + newLength, data_ + pos + oldLength, size_t(tail));
  if (newLength) std::memcpy(data_ + pos, p, size_t(newLength));
  if (newSize < size_)
    ShrinkTo(newSize);
  else
    size_ = newSize;
  return true;
}

bool ByteBuffer::Insert(int32_t pos, const void* p, int32_t n) { return Replace(pos, 0, p, n); }

bool ByteBuffer::Erase(int32_t pos, int32_t n) { return Replace(pos, n, nullptr, 0); }

uint32_t ByteBuffer::ReadU32(int32_t pos) const {
  // With size_ below 4 the bound is negative, so every position gives 0.
  if (pos < 0 || pos > size_ - 4) return 0;
  return LoadLE32(data_ + pos);
}

uint16_t ByteBuffer::ReadU16(int32_t pos) const {
  if (pos < 0 || pos > size_ - 2) return 0;
  return LoadLE16(data_ + pos);
}

bool ByteBuffer::WriteU32(int32_t pos, uint32_t v) {
  if (pos < 0 || pos > size_ - 4) return false;
  StoreLE32(data_ + pos, v);
  return true;
}

void ByteBuffer::WriteTo(ByteWriter& w) const {
  w.I32(size_);
  if (size_ > 0) w.Bytes(data_, size_t(size_));
}

bool ByteBuffer::ReadFrom(ByteReader& r) {
  // Cleared first, so every failure below leaves the buffer empty.
  Clear();
  int32_t n = r.I32();
  if (r.failed()) return false;
  if (n < 1) return true;
  // A size larger than what is left marks the reader failed as well as returning false.
  if (size_t(n) > r.remaining() || n > kMaxSize) {
    r.Fail();
    return false;
  }
  const uint8_t* p = r.Take(size_t(n));
  if (!p) return false;
  return Assign(p, n);
}

bool ByteBuffer::operator==(const ByteBuffer& o) const {
  // Two empty buffers are equal without memcmp, since their data may be null.
  return size_ == o.size_ && (size_ == 0 || std::memcmp(data_, o.data_, size_t(size_)) == 0);
}

}  // namespace lumo
