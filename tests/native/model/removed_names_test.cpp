#include <gtest/gtest.h>

#include <string>

#include "model/removed_names.h"

namespace lumo {
namespace {

ItemId Id(uint32_t n) { return ItemId::Make(0, 4, 0x10000 + n); }

TEST(RemovedNames, HashFieldsFoldAsciiCase) {
  // "ab": length 3, sum 'A'+'B' = 131, first byte 'a'.
  EXPECT_EQ(RemovedNameRegistry::Hash("ab"), (3u << 24) | (131u << 8) | 'a');
  EXPECT_EQ(RemovedNameRegistry::Hash(""), 1u << 24);
  // The sum keeps 16 bits and the length 8 bits.
  std::string longName(300, 'z');
  EXPECT_EQ(RemovedNameRegistry::Hash(longName),
            ((301u & 0xFF) << 24) | (((300u * 'Z') & 0xFFFF) << 8) | 'z');
  // Bytes above 0x7F are summed unfolded.
  EXPECT_EQ(RemovedNameRegistry::Hash("\xC8\xDD") & 0x00FFFF00u, (0xC8u + 0xDDu) << 8);
}

TEST(RemovedNames, RegisterAppendsOrReplaces) {
  RemovedNameRegistry r;
  r.Register(Id(1), "one");
  r.Register(Id(2), "two");
  r.Register(Id(3), "three");
  r.Register(Id(1), "a-longer-one");  // replaces in place; later names shift
  r.Register(Id(3), "3");
  ASSERT_EQ(r.Count(), 3);
  EXPECT_EQ(r.NameAt(0), "a-longer-one");
  EXPECT_EQ(r.NameAt(1), "two");
  EXPECT_EQ(r.NameAt(2), "3");
  EXPECT_EQ(r.HashAt(2), RemovedNameRegistry::Hash("3"));
  EXPECT_TRUE(RemovedNameRegistry::ValidLayout(r.Count(), r.buffer().data(), r.buffer().size()));
  EXPECT_EQ(r.FindIdByName("TWO"), Id(2));
  EXPECT_EQ(r.FindIdByName("tw"), ItemId());
  std::string name;
  EXPECT_FALSE(r.Lookup(Id(9), &name));
}

TEST(RemovedNames, LookupMovesEntriesAbovePositionTenToTheFront) {
  RemovedNameRegistry r;
  for (uint32_t i = 0; i < 14; ++i) r.Register(Id(i), "n" + std::to_string(i));
  std::string name;
  // Position 10: stays.
  ASSERT_TRUE(r.Lookup(Id(10), &name));
  EXPECT_EQ(name, "n10");
  EXPECT_EQ(r.IdAt(10), Id(10));
  // Position 11: moves to 0, the ones before shift up by one.
  ASSERT_TRUE(r.Lookup(Id(11), &name));
  EXPECT_EQ(name, "n11");
  EXPECT_EQ(r.IdAt(0), Id(11));
  EXPECT_EQ(r.IdAt(1), Id(0));
  EXPECT_EQ(r.IdAt(11), Id(10));
  EXPECT_EQ(r.IdAt(12), Id(12));
  // Ids, hashes and names moved together.
  for (int32_t i = 0; i < r.Count(); ++i) {
    std::string expect = "n" + std::to_string(r.IdAt(i).serial() - 0x10000);
    EXPECT_EQ(r.NameAt(i), expect);
    EXPECT_EQ(r.HashAt(i), RemovedNameRegistry::Hash(expect));
  }
  // Replacing a name after reordering keeps every other entry's name.
  r.Register(Id(5), "five-five-five");
  for (int32_t i = 0; i < r.Count(); ++i) {
    uint32_t n = r.IdAt(i).serial() - 0x10000;
    EXPECT_EQ(r.NameAt(i), n == 5 ? "five-five-five" : "n" + std::to_string(n));
  }
}

TEST(RemovedNames, StoredFormRoundTripsAndBadLayoutsAreRefused) {
  RemovedNameRegistry r;
  r.Register(Id(1), "甲");
  r.Register(Id(2), "乙");
  std::vector<uint8_t> out;
  ByteWriter w(out);
  r.WriteTo(w);
  RemovedNameRegistry back;
  ByteReader rd(out);
  ASSERT_TRUE(back.ReadFrom(rd));
  EXPECT_EQ(back.NameAt(1), "乙");

  ByteBuffer b = r.buffer();
  b.WriteU32(4 * 4, 1000);  // offset of entry 0 beyond the name area
  RemovedNameRegistry bad;
  EXPECT_FALSE(bad.Assign(2, b));
  ByteBuffer unterminated = r.buffer();
  unterminated.Resize(unterminated.size() - 1);
  EXPECT_FALSE(bad.Assign(2, unterminated));
  EXPECT_FALSE(bad.Assign(3, r.buffer()));
  EXPECT_EQ(bad.Count(), 0);
}

TEST(RemovedNames, EntriesSharingANameStayIntactWhenOneIsRenamed) {
  // A stored registry may point two entries at the same name.
  ByteBuffer b;
  b.AppendU32(Id(1).value);
  b.AppendU32(Id(2).value);
  b.AppendU32(RemovedNameRegistry::Hash("x"));
  b.AppendU32(RemovedNameRegistry::Hash("x"));
  b.AppendU32(0);
  b.AppendU32(0);
  b.AppendText("x");
  RemovedNameRegistry r;
  ASSERT_TRUE(r.Assign(2, b));
  r.Register(Id(1), "renamed");
  EXPECT_EQ(r.NameAt(0), "renamed");
  EXPECT_EQ(r.NameAt(1), "x");
}

}  // namespace
}  // namespace lumo
