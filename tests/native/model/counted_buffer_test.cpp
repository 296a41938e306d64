#include <gtest/gtest.h>

#include <vector>

#include "model/counted_buffer.h"

namespace lumo {
namespace {

// Accepts any buffer that holds at least the arrays.
bool ArraysFit(int32_t count, const uint8_t*, int32_t size) {
  return count >= 0 && int64_t(count) * 8 <= size;
}
bool RefuseAll(int32_t, const uint8_t*, int32_t) { return false; }

std::vector<uint32_t> Words(const ByteBuffer& b) {
  std::vector<uint32_t> w;
  for (int32_t p = 0; p + 4 <= b.size(); p += 4) w.push_back(b.ReadU32(p));
  return w;
}

TEST(CountedBuffer, EntriesGoIntoEveryArrayAndTheArea) {
  // Two arrays; area pieces are 4-byte words so that the whole buffer reads as words.
  struct Step {
    int32_t position;
    uint32_t a, b;
    int32_t areaPos;
    uint32_t area;
    std::vector<uint32_t> expected;  // the whole buffer afterwards
  };
  const Step steps[] = {
      {0, 1, 10, 0, 100, {1, 10, 100}},
      {1, 2, 20, 4, 200, {1, 2, 10, 20, 100, 200}},
      {0, 3, 30, 0, 300, {3, 1, 2, 30, 10, 20, 300, 100, 200}},
      {2, 4, 40, 8, 400, {3, 1, 4, 2, 30, 10, 40, 20, 300, 100, 400, 200}},
  };
  CountedBuffer c(2);
  for (const Step& s : steps) {
    const uint32_t words[2] = {s.a, s.b};
    uint8_t piece[4];
    StoreLE32(piece, s.area);
    ASSERT_TRUE(c.InsertEntry(s.position, words, s.areaPos, {{piece, 4}}));
    EXPECT_EQ(Words(c.buffer()), s.expected) << "insert at " << s.position;
  }
  EXPECT_EQ(c.count(), 4);
  EXPECT_EQ(c.Word(1, 2), 40u);
  EXPECT_EQ(c.AreaU32(8), 400u);

  // Erase entries 1..2 with their area words.
  ASSERT_TRUE(c.EraseEntries(1, 2, 4, 8));
  EXPECT_EQ(Words(c.buffer()), (std::vector<uint32_t>{3, 2, 30, 20, 300, 200}));
  // Entries that are not there, or an area range beyond the area, change nothing.
  EXPECT_FALSE(c.EraseEntries(1, 2, 0, 0));
  EXPECT_FALSE(c.EraseEntries(0, 1, 4, 8));
  const uint32_t words[2] = {9, 9};
  EXPECT_FALSE(c.InsertEntry(3, words, 0, {}));
  EXPECT_FALSE(c.InsertEntry(0, words, 12, {}));
  EXPECT_EQ(Words(c.buffer()), (std::vector<uint32_t>{3, 2, 30, 20, 300, 200}));
}

TEST(CountedBuffer, PiecesFromInsideTheBufferSurviveItsGrowth) {
  CountedBuffer c(1);
  std::vector<uint8_t> text(600, 'x');
  const uint32_t first = 1;
  ASSERT_TRUE(c.InsertEntry(0, &first, 0, {{text.data(), int32_t(text.size())}}));
  // The whole area again, taken from the buffer itself, which must move to grow.
  const uint32_t second = 2;
  ASSERT_TRUE(c.InsertEntry(1, &second, c.AreaSize(), {{c.Area(), c.AreaSize()}}));
  ASSERT_EQ(c.AreaSize(), 1200);
  for (int32_t i = 0; i < c.AreaSize(); ++i) ASSERT_EQ(c.Area()[i], 'x') << i;
}

TEST(CountedBuffer, MoveToFrontShiftsEveryArray) {
  CountedBuffer c(3);
  for (uint32_t i = 0; i < 4; ++i) {
    const uint32_t words[3] = {i, 10 + i, 20 + i};
    ASSERT_TRUE(c.InsertEntry(int32_t(i), words, 0, {}));
  }
  c.MoveToFront(2);
  EXPECT_EQ(Words(c.buffer()),
            (std::vector<uint32_t>{2, 0, 1, 3, 12, 10, 11, 13, 22, 20, 21, 23}));
}

TEST(CountedBuffer, StoredFormRoundTripsThroughTheOwnersCheck) {
  CountedBuffer c(2);
  const uint32_t words[2] = {7, 8};
  ASSERT_TRUE(c.InsertEntry(0, words, 0, {{"ab", 2}}));
  std::vector<uint8_t> out;
  ByteWriter w(out);
  c.WriteTo(w);
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 0, 0, 0, 10, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 'a', 'b'}));

  CountedBuffer back(2);
  ByteReader r(out);
  ASSERT_TRUE(back.ReadFrom(r, &ArraysFit));
  EXPECT_EQ(back.buffer(), c.buffer());
  EXPECT_TRUE(r.AtEnd());

  // A refused layout fails the reader and leaves nothing behind.
  ByteReader refused(out);
  EXPECT_FALSE(back.ReadFrom(refused, &RefuseAll));
  EXPECT_TRUE(refused.failed());
  EXPECT_EQ(back.count(), 0);
  EXPECT_EQ(back.buffer().size(), 0);
  // No entries: a stray area is dropped.
  ASSERT_TRUE(back.Assign(0, ByteBuffer("xyz", 3), &ArraysFit));
  EXPECT_EQ(back.buffer().size(), 0);
}

}  // namespace
}  // namespace lumo
