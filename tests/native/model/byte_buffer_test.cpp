/*
 * Tests a byte buffer whose first small allocation takes a fixed-size block from a shared pool,
 * while larger or later allocations go to the heap with 128 bytes of slack. The fixture records
 * how many pool blocks are already in use and checks that the count is back to that figure after
 * each test, which catches leaked blocks. Other tests cover little-endian appends, bounded edits
 * and reads, copy and move semantics, and a serialized form of a 32-bit size followed by the
 * bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "model/byte_buffer.h"

namespace lumo {
namespace {

// Every test starts and ends with the pool switched on and no blocks of its own in use.
class ByteBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pool is switched back on first in case an earlier test left it off.
    ByteBufferPool::SetEnabled(true);
    baseline_ = ByteBufferPool::BlocksInUse();
  }
  void TearDown() override {
    ByteBufferPool::SetEnabled(true);
    EXPECT_EQ(ByteBufferPool::BlocksInUse(), baseline_) << "pool blocks leaked";
  }
  int baseline_ = 0;
};

// Copies the contents so they can be compared as a vector.
std::vector<uint8_t> Bytes(const ByteBuffer& b) {
  return std::vector<uint8_t>(b.data(), b.data() + b.size());
}

TEST_F(ByteBufferTest, AppendsAreLittleEndianAndTextsCarryTheirZero) {
  ByteBuffer b;
  b.AppendU8(0x11);
  b.AppendU16(0x2233);
  b.AppendU32(0x44556677);
  b.AppendText("ab");
  b.AppendText("");
  b.AppendText(static_cast<const char*>(nullptr));
  // Multi-byte values are stored low byte first, and the "ab", empty and null texts each end with
  // a zero byte.
  std::vector<uint8_t> want = {0x11, 0x33, 0x22, 0x77, 0x66, 0x55, 0x44, 'a', 'b', 0, 0, 0};
  EXPECT_EQ(Bytes(b), want);
}

TEST_F(ByteBufferTest, FirstSmallAllocationComesFromThePoolAndMovesToHeapWhenGrowing) {
  ByteBuffer b;
  b.AppendU32(1);
  EXPECT_TRUE(b.pooled());
  // The capacity is the whole pool block, even though only 4 bytes are used.
  EXPECT_EQ(b.capacity(), ByteBufferPool::kBlockSize);
  EXPECT_EQ(ByteBufferPool::BlocksInUse(), baseline_ + 1);
  // The total of 604 bytes no longer fits the pool block, so the buffer moves to the heap with 604
  // bytes plus slack, returns its block to the pool and keeps its contents.
  ASSERT_TRUE(b.AppendZeros(600));
  EXPECT_FALSE(b.pooled());
  EXPECT_EQ(b.capacity(), 604 + ByteBuffer::kGrowSlack);
  EXPECT_EQ(ByteBufferPool::BlocksInUse(), baseline_);  // the block went back
  EXPECT_EQ(b.ReadU32(0), 1u);                          // contents moved with it
}

TEST_F(ByteBufferTest, LargeFirstAllocationGoesToTheHeapWithSlack) {
  ByteBuffer b;
  ASSERT_TRUE(b.Resize(513));
  EXPECT_FALSE(b.pooled());
  EXPECT_EQ(b.capacity(), 513 + 128);
  // Growing within capacity does not reallocate.
  const uint8_t* before = b.data();
  ASSERT_TRUE(b.AppendZeros(128));
  EXPECT_EQ(b.data(), before);
  // Adding 128 to 513 exactly fills the 641-byte capacity, so the data pointer stays the same.
  EXPECT_EQ(b.capacity(), 641);
  // Growing past it reallocates to exactly requested + 128.
  ASSERT_TRUE(b.AppendU8(7));
  EXPECT_EQ(b.capacity(), 642 + 128);
}

TEST_F(ByteBufferTest, ShrinkReallocatesOnlyWhenMoreThan256BytesStayUnused) {
  ByteBuffer b;
  ASSERT_TRUE(b.Resize(1000));  // capacity 1128
  ASSERT_TRUE(b.Resize(872));   // 256 unused: kept
  EXPECT_EQ(b.capacity(), 1128);
  ASSERT_TRUE(b.Resize(871));  // 257 unused: shrinks to 871 + 128
  EXPECT_EQ(b.capacity(), 999);
  // After the erase, 928 of the 999 bytes are unused, which is more than 256, so the buffer
  // shrinks to 71 + 128.
  ASSERT_TRUE(b.Erase(0, 800));
  EXPECT_EQ(b.size(), 71);
  EXPECT_EQ(b.capacity(), 71 + 128);
}

TEST_F(ByteBufferTest, PoolOffOrExhaustedServesFromHeap) {
  {
    // The guard switches the pool off for this scope; a nested guard restores the state it found,
    // which here is still off.
    ScopedBufferPoolOff off;
    EXPECT_FALSE(ByteBufferPool::Enabled());
    ByteBuffer b;
    b.AppendU8(1);
    EXPECT_FALSE(b.pooled());
    // With the pool off, even a 1-byte buffer goes to the heap with slack.
    EXPECT_EQ(b.capacity(), 1 + 128);
    {
      ScopedBufferPoolOff nested;
    }
    EXPECT_FALSE(ByteBufferPool::Enabled());  // nested guard restores "off"
  }
  EXPECT_TRUE(ByteBufferPool::Enabled());

  std::vector<std::unique_ptr<ByteBuffer>> held;
  // Each buffer takes a block until the pool runs out; the last 5 are served from the heap, and
  // every buffer keeps its own value.
  for (int i = 0; i < ByteBufferPool::kBlockCount + 5; ++i) {
    held.push_back(std::make_unique<ByteBuffer>());
    held.back()->AppendU32(uint32_t(i));
  }
  EXPECT_EQ(ByteBufferPool::BlocksInUse(), ByteBufferPool::kBlockCount);
  EXPECT_FALSE(held.back()->pooled());
  for (int i = 0; i < int(held.size()); ++i) EXPECT_EQ(held[size_t(i)]->ReadU32(0), uint32_t(i));
}

TEST_F(ByteBufferTest, CopyAndMoveKeepBuffersIndependent) {
  ByteBuffer a;
  a.AppendText("hello");
  ByteBuffer b(a);
  EXPECT_EQ(a, b);
  EXPECT_NE(a.data(), b.data());
  b.AppendU8('!');
  // The original still holds 6 bytes, "hello" plus its zero byte, so the copy has its own storage.
  EXPECT_EQ(a.size(), 6);

  ByteBuffer c;
  c.Resize(2000);
  c = a;  // copy into a larger buffer
  EXPECT_EQ(c, a);
  ByteBuffer& alias = c;
  c = alias;  // self-assignment keeps the contents
  EXPECT_EQ(c, a);

  // Moving leaves the source empty but still usable.
  ByteBuffer d(std::move(c));
  EXPECT_EQ(d, a);
  EXPECT_EQ(c.size(), 0);  // NOLINT: moved-from buffer is empty and usable
  c.AppendU8(1);
  EXPECT_EQ(c.size(), 1);

  d = std::move(b);
  EXPECT_EQ(d.size(), 7);
  // Move assignment leaves the source with no storage.
  EXPECT_EQ(b.data(), nullptr);  // NOLINT
}

TEST_F(ByteBufferTest, EditsInPlaceAndRejectOutOfRange) {
  ByteBuffer b("abcdef", 6);
  // Replacing 2 bytes at offset 1 turns "abcdef" into "aXYZdef".
  ASSERT_TRUE(b.Replace(1, 2, "XYZ", 3));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), size_t(b.size())), "aXYZdef");
  // Inserting at offset 7, the current size, appends; offset 8 is rejected below.
  ASSERT_TRUE(b.Insert(7, "!", 1));
  ASSERT_TRUE(b.Erase(0, 1));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), size_t(b.size())), "XYZdef!");
  EXPECT_FALSE(b.Erase(5, 3));
  EXPECT_FALSE(b.Insert(-1, "x", 1));
  EXPECT_FALSE(b.Insert(8, "x", 1));
  EXPECT_FALSE(b.Replace(0, -1, "x", 1));
  // None of the rejected edits changed the size.
  EXPECT_EQ(b.size(), 7);
  // A source inside the buffer itself survives the growth it causes.
  ByteBuffer big;
  big.Resize(500);
  std::memset(big.data(), 'q', 500);
  // The source points into the buffer's own storage, which has to grow during the insert, yet all
  // 1000 bytes still read 'q'.
  ASSERT_TRUE(big.Insert(0, big.data(), 500));
  EXPECT_EQ(big.size(), 1000);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(big.data()[i], 'q');
  // Bounded reads and writes.
  EXPECT_EQ(b.ReadU32(4), 0u);
  EXPECT_FALSE(b.WriteU32(4, 1));
  EXPECT_TRUE(b.WriteU32(3, 0x01020304));
}

TEST_F(ByteBufferTest, SerializedFormIsSizeThenBytes) {
  ByteBuffer b("xyz", 3);
  std::vector<uint8_t> out;
  ByteWriter w(out);
  b.WriteTo(w);
  // An empty buffer writes only its zero size.
  ByteBuffer().WriteTo(w);
  EXPECT_EQ(out, (std::vector<uint8_t>{3, 0, 0, 0, 'x', 'y', 'z', 0, 0, 0, 0}));

  ByteReader r(out);
  ByteBuffer c, d;
  ASSERT_TRUE(c.ReadFrom(r));
  ASSERT_TRUE(d.ReadFrom(r));
  EXPECT_EQ(c, b);
  EXPECT_TRUE(d.empty());
  // Both buffers read back, and every byte of the stream is consumed.
  EXPECT_TRUE(r.AtEnd());
}

TEST_F(ByteBufferTest, ReadingAnOversizedOrNegativeSizeIsBounded) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool ok;
    int32_t size;
  } cases[] = {
      {{0xFF, 0xFF, 0xFF, 0x7F, 1, 2}, false, 0},  // claims 2 GB, has 2 bytes
      {{5, 0, 0, 0, 1, 2}, false, 0},              // claims 5, has 2
      {{0xFF, 0xFF, 0xFF, 0xFF}, true, 0},         // -1: empty
      {{1, 0}, false, 0},                          // size itself cut short
  };
  for (const Case& c : cases) {
    ByteReader r(c.bytes);
    ByteBuffer b;
    // A claimed size larger than the remaining bytes, or a size prefix cut short, fails and leaves
    // the buffer empty; a size of -1 reads as empty and succeeds.
    EXPECT_EQ(b.ReadFrom(r), c.ok);
    EXPECT_EQ(b.size(), c.size);
  }
}

}  // namespace
}  // namespace lumo
