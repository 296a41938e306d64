#include <gtest/gtest.h>

#include "base/gbk.h"
#include "base/le.h"
#include "platform/files.h"
#include "platform/text_codec.h"

namespace lumo {
namespace {

TEST(GbkNames, CompareAsciiCaseInsensitivelyAndDoubleByteAsUnits) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"abc", "ABC", true},
      {"容器1", "容器1", true},
      {"容器a", "容器A", true},
      {"容器", "容器1", false},
      // Trail bytes in the ASCII letter range must not be case-folded: 0x8161 vs 0x8141.
      {"\x81\x61", "\x81\x41", false},
      {"", "", true},
  };
  for (const Case& c : cases) EXPECT_EQ(GbkNamesEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(GbkNames, PrefixStopsOnCharacterBoundary) {
  EXPECT_TRUE(GbkNameStartsWith("容器12", "容器"));
  EXPECT_TRUE(GbkNameStartsWith("Abc", "aB"));
  // A prefix ending with a lone lead byte does not match half of a double-byte character.
  EXPECT_FALSE(GbkNameStartsWith("容器", std::string("容器").substr(0, 3)));
}

TEST(ByteReaderTest, ReadsPastTheEndFailWithoutTouchingMemory) {
  std::vector<uint8_t> b = {1, 0, 0, 0, 3, 0, 0, 0, 'a', 'b'};
  ByteReader r(b);
  EXPECT_EQ(r.U32(), 1u);
  std::string t;
  EXPECT_FALSE(r.LengthText(t));  // claims 3 bytes, 2 remain
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(r.U32(), 0u);
}

TEST(Paths, DirectoryOfIsGbkAware) {
  EXPECT_EQ(DirectoryOf("C:\\a\\b.lumo"), "C:\\a\\");
  EXPECT_EQ(DirectoryOf("b.lumo"), "");
  // 0x815C: a double-byte character whose trail byte is '\'.
  EXPECT_EQ(DirectoryOf("C:\\x\x81\x5Cy.lumo"), "C:\\");
}

TEST(Paths, JoinPathPutsOneSeparatorOfThePathsOwnKindOrThePlatforms) {
  const std::string own(1, PathSeparator());
  struct Case {
    std::string directory, name, joined;
  } cases[] = {
      {"C:\\lumo\\lib\\", "tamrin.lmx", "C:\\lumo\\lib\\tamrin.lmx"},
      {"C:\\lumo\\lib", "tamrin.lmx", "C:\\lumo\\lib\\tamrin.lmx"},  // the path's own kind
      {"/home/u/lib", "tamrin.lmx", "/home/u/lib/tamrin.lmx"},
      {"/home/u/lib/", "tamrin.lmx", "/home/u/lib/tamrin.lmx"},
      {"lib", "tamrin.lmx", "lib" + own + "tamrin.lmx"},         // none of its own: the platform's
      {"", "tamrin.lmx", "tamrin.lmx"},                          // the current directory
      // A last character whose trail byte is '\' (0x815C) is no separator.
      {"C:\\x\x81\x5C", "a", "C:\\x\x81\x5C\\a"},
      {"\x81\x5C", "a", "\x81\x5C" + own + "a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinPath(c.directory, c.name), c.joined) << c.directory;
    EXPECT_EQ(WithTrailingSeparator(c.directory) + c.name, c.joined) << c.directory;
  }
#ifdef _WIN32
  EXPECT_EQ(PathSeparator(), '\\');
#else
  EXPECT_EQ(PathSeparator(), '/');
#endif
}

TEST(TextCodec, GbkRoundTripsThroughUtf8) {
  std::string gbk = "程序段";
  EXPECT_EQ(gbk.size(), 6u);  // narrow literals are GBK bytes
  EXPECT_EQ(GbkToUtf8(gbk), "\xE7\xA8\x8B\xE5\xBA\x8F\xE6\xAE\xB5");
  EXPECT_EQ(Utf8ToGbk(GbkToUtf8(gbk)), gbk);
}

}  // namespace
}  // namespace lumo
