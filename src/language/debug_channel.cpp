/*
 * Encodes value requests and variable descriptors as byte strings and reads and writes the fields
 * of a shared channel buffer `b_` of kChannelSize bytes at fixed offsets: a lock word, a control
 * word, a status word with its value, position and text, a stop table, a call stack and an access
 * area. The lock, control and status words are touched with atomic builtins, with acquire on reads
 * and on taking the lock and release on writes and on unlocking. All other fields are plain
 * little-endian loads and stores with no ordering of their own. Out-of-range indices and offsets
 * are ignored on writes and give empty or zero values on reads.
 */
#include "language/debug_channel.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/le.h"
#include "platform/clock.h"

namespace lumo::debug {

// The lock, control and status words are also touched as atomic words: the two sides are
// x86 processes, so an atomic word holds the same little-endian bytes the layout describes.
static_assert(std::endian::native == std::endian::little);

namespace {

uint32_t* LockWord(uint8_t* b) { return reinterpret_cast<uint32_t*>(b + kLockOffset); }
uint16_t* Word16(uint8_t* b, size_t offset) { return reinterpret_cast<uint16_t*>(b + offset); }

// Polls `ready` until it holds or the time is up: spins briefly, then sleeps a millisecond
// between polls so that a long wait costs no processor.
template <class Ready>
bool PollUntil(Ready ready, int timeoutMilliseconds) {
  // The first poll comes before the clock is read, so a condition that already holds costs no
  // clock call.
  if (ready()) return true;
  const int64_t deadline = MonotonicMilliseconds() + timeoutMilliseconds;
  // After 64 rounds each further round sleeps 1 ms; the deadline is checked only after a poll, so
  // a condition met on the last poll still counts.
  for (int round = 0;; ++round) {
    if (round >= 64) SleepMilliseconds(1);
    if (ready()) return true;
    if (MonotonicMilliseconds() >= deadline) return false;
  }
}

}  // namespace

// Layout: the variable byte and the key, then per step either a member byte, the number and a zero
// word (9 bytes) or an index byte, the index-number byte and the number (6 bytes), then the end
// byte; a key with one member step takes 1+4+9+1 = 15 bytes.
std::string BuildValueRequest(uint32_t key, const std::vector<RequestStep>& steps) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U8(kRequestVariable);
  w.U32(key);
  for (const RequestStep& s : steps) {
    if (s.member) {
      w.U8(kRequestMember);
      w.U32(s.number);
      w.U32(0);
    } else {
      w.U8(kRequestIndex);
      w.U8(kRequestIndexNumber);
      w.U32(s.number);
    }
  }
  w.U8(kRequestEnd);
  return std::string(out.begin(), out.end());
}

size_t ParseValueRequest(const uint8_t* data, size_t size, uint32_t* key, std::vector<RequestStep>* steps) {
  steps->clear();
  // Six bytes is the shortest request: the variable byte, the four key bytes and the end byte.
  if (size < 6 || data[0] != kRequestVariable) return 0;
  *key = LoadLE32(data + 1);
  size_t pos = 5;
  while (pos < size) {
    const uint8_t b = data[pos];
    if (b == kRequestEnd) return pos + 1;
    if (b == kRequestMember) {
      // `pos < size` holds here, so the subtraction cannot wrap; the member's second word is
      // skipped unread.
      if (size - pos < 9) return 0;
      steps->push_back({true, LoadLE32(data + pos + 1)});
      pos += 9;
    } else if (b == kRequestIndex) {
      if (size - pos < 6 || data[pos + 1] != kRequestIndexNumber) return 0;
      steps->push_back({false, LoadLE32(data + pos + 2)});
      pos += 6;
    } else {
      return 0;
    }
  }
  return 0;  // no end byte
}

std::string EncodeDescriptors(const std::vector<VariableDescriptor>& entries) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  for (const VariableDescriptor& e : entries) {
    w.U32(e.key);
    if (!e.isArray) {
      w.U8(0);
      continue;
    }
    // At most 200 dimensions fit the count byte; a variable never has more.
    const size_t n = e.dims.empty() ? 1 : std::min<size_t>(e.dims.size(), 200);
    w.U8(uint8_t(n));
    for (size_t i = 0; i < n; ++i) w.U32(uint32_t(e.dims.empty() ? 0 : e.dims[i]));
  }
  return std::string(out.begin(), out.end());
}

bool DecodeDescriptors(const uint8_t* data, size_t size, std::vector<VariableDescriptor>* entries) {
  entries->clear();
  size_t pos = 0;
  while (pos < size) {
    if (size - pos < 5) return false;
    VariableDescriptor e;
    e.key = LoadLE32(data + pos);
    const uint8_t n = data[pos + 4];
    pos += 5;
    // A count of 0, or above 200, marks a value that is not an array (the entry ends here).
    if (n > 0 && n <= 200) {
      // Dividing the room by 4 rather than multiplying the count keeps the comparison from
      // overflowing.
      if ((size - pos) / 4 < n) return false;
      e.isArray = true;
      for (uint8_t i = 0; i < n; ++i) {
        const int32_t d = int32_t(LoadLE32(data + pos));
        // A negative dimension rejects the whole buffer; `entries` keeps the entries decoded
        // before it.
        if (d < 0) return false;
        e.dims.push_back(d);
        pos += 4;
      }
    }
    entries->push_back(std::move(e));
  }
  return true;
}

void DebugChannel::Clear() { std::memset(b_, 0, kChannelSize); }

bool DebugChannel::Lock(int timeoutMilliseconds) {
  uint32_t* word = LockWord(b_);
  // The lock is taken by swapping 0 for 1; any nonzero word means it is held, and false comes back
  // when the timeout passes first.
  return PollUntil(
      [word] {
        uint32_t expected = 0;
        return __atomic_compare_exchange_n(word, &expected, 1u, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED);
      },
      timeoutMilliseconds);
}

void DebugChannel::Unlock() {
  uint32_t* word = LockWord(b_);
  // A word that is already 0 stays 0 (an unlock without a lock must not wrap it).
  uint32_t v = __atomic_load_n(word, __ATOMIC_RELAXED);
  // A failed compare-exchange reloads `v`, so the loop retries with the current value until it
  // decrements or sees 0.
  while (v != 0 && !__atomic_compare_exchange_n(word, &v, v - 1, false, __ATOMIC_RELEASE, __ATOMIC_RELAXED)) {
  }
}

uint16_t DebugChannel::RawControlWord() const { return __atomic_load_n(Word16(b_, kControlOffset), __ATOMIC_ACQUIRE); }

Command DebugChannel::ControlWord() const {
  const uint16_t v = RawControlWord();
  // Values above kLastCommand read as kNone; RawControlWord gives the word unfiltered.
  return v <= kLastCommand ? Command(v) : Command::kNone;
}

void DebugChannel::SetControlWord(Command c) {
  __atomic_store_n(Word16(b_, kControlOffset), uint16_t(c), __ATOMIC_RELEASE);
}

bool DebugChannel::WaitForControlClear(int timeoutMilliseconds) const {
  return PollUntil([this] { return RawControlWord() == 0; }, timeoutMilliseconds);
}

StopRecord DebugChannel::Stop(int index) const {
  StopRecord r;
  if (index < 0 || index >= kStopRecordCount) return r;
  // A stop record holds the kind (2 bytes) at 0, the subprogram id at 2 and the value at 6; an
  // index out of range reads a default record.
  const uint8_t* p = b_ + kStopTableOffset + size_t(index) * kStopRecordSize;
  r.kind = int16_t(LoadLE16(p));
  r.subprogramId = LoadLE32(p + 2);
  r.value = int32_t(LoadLE32(p + 6));
  return r;
}

void DebugChannel::SetStop(int index, const StopRecord& r) {
  if (index < 0 || index >= kStopRecordCount) return;
  uint8_t* p = b_ + kStopTableOffset + size_t(index) * kStopRecordSize;
  StoreLE16(p, uint16_t(r.kind));
  StoreLE32(p + 2, r.subprogramId);
  StoreLE32(p + 6, uint32_t(r.value));
}

uint16_t DebugChannel::RawStatus() const { return __atomic_load_n(Word16(b_, kStatusOffset), __ATOMIC_ACQUIRE); }

void DebugChannel::SetStatus(Status s) { __atomic_store_n(Word16(b_, kStatusOffset), uint16_t(s), __ATOMIC_RELEASE); }

int32_t DebugChannel::StatusValue() const { return int32_t(LoadLE32(b_ + kStatusValueOffset)); }
void DebugChannel::SetStatusValue(int32_t v) { StoreLE32(b_ + kStatusValueOffset, uint32_t(v)); }
int32_t DebugChannel::StatusPosition() const { return int32_t(LoadLE32(b_ + kStatusPositionOffset)); }
void DebugChannel::SetStatusPosition(int32_t v) { StoreLE32(b_ + kStatusPositionOffset, uint32_t(v)); }

std::string DebugChannel::StatusText() const {
  const char* p = reinterpret_cast<const char*>(b_ + kStatusTextOffset);
  const void* zero = std::memchr(p, 0, kStatusTextSize);
  // Without a NUL the whole field is the text.
  return std::string(p, zero ? size_t(static_cast<const char*>(zero) - p) : kStatusTextSize);
}

void DebugChannel::SetStatusText(std::string_view text) {
  // One byte is kept back for the NUL; bytes after it are not cleared.
  const size_t n = std::min(text.size(), kStatusTextSize - 1);
  std::memcpy(b_ + kStatusTextOffset, text.data(), n);
  b_[kStatusTextOffset + n] = 0;
}

std::vector<CallFrame> DebugChannel::CallStack() const {
  std::vector<CallFrame> frames;
  for (int i = 0; i < kCallFrameCount; ++i) {
    const uint8_t* p = b_ + kCallStackOffset + size_t(i) * kCallFrameSize;
    CallFrame f{LoadLE32(p), int32_t(LoadLE32(p + 4))};
    // A frame with subprogram id 0 ends the stack, so at most kCallFrameCount frames are read.
    if (f.subprogramId == 0) break;
    frames.push_back(f);
  }
  return frames;
}

void DebugChannel::SetCallStack(const std::vector<CallFrame>& frames) {
  const size_t n = std::min<size_t>(frames.size(), kCallFrameCount);
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = b_ + kCallStackOffset + i * kCallFrameSize;
    StoreLE32(p, frames[i].subprogramId);
    StoreLE32(p + 4, uint32_t(frames[i].offset));
  }
  // Zeroing only the frame after the last written one is enough for CallStack to stop there;
  // frames beyond it are not touched.
  if (n < size_t(kCallFrameCount)) std::memset(b_ + kCallStackOffset + n * kCallFrameSize, 0, kCallFrameSize);
}

uint32_t DebugChannel::AccessU32(size_t offset) const {
  // Outside the access area reads give 0 and writes are dropped.
  return InAccessArea(offset, 4) ? LoadLE32(b_ + offset) : 0;
}

void DebugChannel::SetAccessU32(size_t offset, uint32_t v) {
  if (InAccessArea(offset, 4)) StoreLE32(b_ + offset, v);
}

bool DebugChannel::PutAccessBytes(size_t offset, const void* data, size_t size) {
  if (!InAccessArea(offset, size)) return false;
  if (size) std::memcpy(b_ + offset, data, size);
  return true;
}

std::string DebugChannel::AccessText(size_t offset) const {
  // The text is read up to its NUL but never past kStopTableOffset; an offset equal to it gives an
  // empty text.
  if (!InAccessArea(offset, 0) || offset == kStopTableOffset) return {};
  const char* p = reinterpret_cast<const char*>(b_ + offset);
  const size_t room = kStopTableOffset - offset;
  const void* zero = std::memchr(p, 0, room);
  return std::string(p, zero ? size_t(static_cast<const char*>(zero) - p) : room);
}

bool DebugChannel::PutAccessText(size_t offset, std::string_view text) {
  // The text needs room for its bytes plus the NUL, so an empty text still takes one byte.
  if (!InAccessArea(offset, text.size() + 1)) return false;
  std::memcpy(b_ + offset, text.data(), text.size());
  b_[offset + text.size()] = 0;
  return true;
}

}  // namespace lumo::debug
