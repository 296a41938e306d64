// The table of names a built program carries behind its image: written and read back, found
// behind any program image, and never trusted when damaged (cut, bit-flipped or forged with a
// right hash): the reader then gives nothing, and never reads outside the data.
#include "programfile/source_names.h"

#include <gtest/gtest.h>

#include "base/le.h"

namespace lumo {
namespace {

SourceNames Sample() {
  SourceNames names;
  names.subprograms[0x04000001] = "_启动子程序";
  names.subprograms[0x04000002] = "_按钮1_被单击";
  names.statements[{0x04000001, 0}] = "输出调试文本(“你好”)";
  names.statements[{0x04000002, 0}] = "编辑框1.内容 ＝ “”";
  names.statements[{0x04000002, 57}] = "返回()";
  names.statements[{0x04000003, 12}] = "a ＝ 1";  // a subprogram without a name
  return names;
}

bool Same(const SourceNames& a, const SourceNames& b) {
  return a.subprograms == b.subprograms && a.statements == b.statements;
}

// The encoding of a table body with a footer that matches it (a hash computed as the writer does).
std::vector<uint8_t> WithFooter(std::vector<uint8_t> table) {
  uint32_t h = 2166136261u;
  for (uint8_t b : table) h = (h ^ b) * 16777619u;
  ByteWriter w(table);
  const uint32_t size = uint32_t(table.size());
  w.U32(size);
  w.U32(h);
  w.Bytes("LUMOSRCN", 8);
  return table;
}

TEST(SourceNames, ReadBackFromBehindAnyImage) {
  const SourceNames names = Sample();
  const std::vector<uint8_t> table = EncodeSourceNames(names);
  std::vector<uint8_t> data = {'i', 'm', 'a', 'g', 'e'};
  data.insert(data.end(), table.begin(), table.end());
  // Whatever precedes the table, down to nothing, leaves it readable.
  for (size_t skip = 0; skip <= 5; ++skip) {
    SourceNames read;
    ASSERT_TRUE(DecodeSourceNames(data.data() + skip, data.size() - skip, &read)) << skip;
    EXPECT_TRUE(Same(read, names));
    ASSERT_NE(read.Subprogram(0x04000002), nullptr);
    EXPECT_EQ(*read.Subprogram(0x04000002), "_按钮1_被单击");
    ASSERT_NE(read.Statement(0x04000002, 57), nullptr);
    EXPECT_EQ(*read.Statement(0x04000002, 57), "返回()");
    EXPECT_EQ(read.Statement(0x04000002, 58), nullptr);
    EXPECT_EQ(read.Subprogram(0x04000003), nullptr);
  }
  SourceNames empty;
  SourceNames read;
  EXPECT_TRUE(DecodeSourceNames(EncodeSourceNames(empty).data(), EncodeSourceNames(empty).size(), &read));
  EXPECT_TRUE(Same(read, empty));
}

TEST(SourceNames, DamagedTablesAreIgnored) {
  const std::vector<uint8_t> good = EncodeSourceNames(Sample());
  SourceNames read;
  // Cut at the end (the footer moves) or into the table from the front.
  for (size_t n = 0; n < good.size(); ++n) {
    EXPECT_FALSE(DecodeSourceNames(good.data(), n, &read)) << "first " << n;
    EXPECT_TRUE(read.subprograms.empty() && read.statements.empty());
    EXPECT_FALSE(DecodeSourceNames(good.data() + good.size() - n, n, &read)) << "last " << n;
  }
  // Every single bit flipped, table and footer.
  for (size_t i = 0; i < good.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::vector<uint8_t> bad = good;
      bad[i] ^= uint8_t(1 << bit);
      EXPECT_FALSE(DecodeSourceNames(bad.data(), bad.size(), &read)) << i << ":" << bit;
      EXPECT_TRUE(read.subprograms.empty() && read.statements.empty());
    }
  }
  // Tables with a right hash whose counts and lengths do not fit.
  struct Forged {
    const char* what;
    std::vector<uint32_t> words;
  };
  const Forged forged[] = {
      {"another version", {2, 0}},
      {"more subprograms than bytes", {1, 0x10000000}},
      {"a name longer than the table", {1, 1, 0x04000001, 0x7FFFFFF0, 0}},
      {"more statements than bytes", {1, 1, 0x04000001, 0, 0xFFFFFFFF}},
      {"a statement text longer than the table", {1, 1, 0x04000001, 0, 1, 0, 0x7FFFFFF0}},
      {"bytes behind the last entry", {1, 1, 0x04000001, 0, 0, 7}},
      {"no count", {1}},
  };
  for (const Forged& f : forged) {
    std::vector<uint8_t> table;
    ByteWriter w(table);
    for (uint32_t word : f.words) w.U32(word);
    const std::vector<uint8_t> bytes = WithFooter(table);
    EXPECT_FALSE(DecodeSourceNames(bytes.data(), bytes.size(), &read)) << f.what;
  }
  // The same writer's well-formed table is read (the forgery helper makes valid footers).
  std::vector<uint8_t> table;
  ByteWriter w(table);
  for (uint32_t word : {1u, 1u, 0x04000001u, 0u, 0u}) w.U32(word);
  const std::vector<uint8_t> bytes = WithFooter(table);
  EXPECT_TRUE(DecodeSourceNames(bytes.data(), bytes.size(), &read));
  // A footer claiming more table than there are bytes.
  std::vector<uint8_t> big = good;
  StoreLE32(big.data() + big.size() - 16, uint32_t(big.size()));
  EXPECT_FALSE(DecodeSourceNames(big.data(), big.size(), &read));
}

}  // namespace
}  // namespace lumo
