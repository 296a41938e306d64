// Colour items, built-in schemes and colour scheme files (.clr): names, values, application of
// a scheme, writing and reading files, refusal messages, and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "base/le.h"
#include "base/message_sink.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "shell/colour_scheme.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// The scheme names are compared by index up to kColourSchemeCount, so this array must hold at
// least that many entries; it has five, one per built-in scheme.
TEST(ColourSchemes, NamesInDialogOrder) {
  const char* schemes[] = {"绿意盎然", "阳春白雪", "时尚蔚蓝", "黑白映碧", "姹紫嫣红"};
  for (int i = 0; i < kColourSchemeCount; ++i)
    EXPECT_STREQ(BuiltInColourSchemes()[size_t(i)].name, schemes[i]) << i;

  // The sampled item numbers run from 0 up to 28, the last valid item. The last two checks show
  // that kPropertyColourItemNames[0] matches item 20's name and kProgramColourItemNames[19]
  // matches item 19's name.
  struct Item {
    int item;
    const char* name;
  } items[] = {{0, "通常前景"},         {4, "关键字或标题前景"}, {13, "连接线及边框"},
               {18, "参数打开状态指示器"}, {19, "标志列"},        {20, "线条"},
               {22, "标题背景"},         {27, "被变灰属性前景"},  {28, "光标所在被变灰属性前景"}};
  for (const Item& it : items) EXPECT_STREQ(ColourItemName(it.item), it.name) << it.item;
  // -1 and 29 lie just outside the item range 0..28, so a null answer here pins the lookup's
  // bounds on both sides.
  EXPECT_EQ(ColourItemName(-1), nullptr);
  EXPECT_EQ(ColourItemName(29), nullptr);
  EXPECT_STREQ(kPropertyColourItemNames[0], "线条");
  EXPECT_STREQ(kProgramColourItemNames[19], "标志列");
}

// Cells of the scheme table, chosen so that each scheme and both item groups are covered and
// neighbouring rows or columns with other values would be noticed.
TEST(ColourSchemes, TableValues) {
  // Each cell names a scheme index, an item index within that scheme, and the expected 24-bit
  // value.
  struct Cell {
    int scheme, item;
    Colour value;
  } cells[] = {
      {0, 0, 0xC0C0C0},  {0, 1, 0x808000},  {0, 12, 0x00FF00}, {0, 16, 0xFFFFFF},
      {0, 17, 0x00FFFF}, {0, 28, 0xC0C0C0}, {1, 1, 0xFFFFFF},  {1, 2, 0x008000},
      {1, 16, 0x0000FF}, {1, 22, 0xFFFFFF}, {1, 28, 0x808080}, {2, 0, 0xECECEC},
      {2, 1, 0xC06000},  {2, 3, 0xFF8080},  {2, 4, 0xF5CE12},  {2, 9, 0xFF0090},
      {2, 12, 0xFF8800}, {2, 20, 0x808080}, {2, 23, 0x800000}, {2, 28, 0xFF8800},
      {3, 10, 0x00E080}, {3, 12, 0x00FFFF}, {3, 21, 0xECECEC}, {3, 25, 0x008000},
      {3, 26, 0x00E080}, {4, 1, 0x000080},  {4, 3, 0x8050FF},  {4, 16, 0x00FFFF},
      {4, 19, 0xC0C0C0}, {4, 20, 0x0000FF}, {4, 26, 0x0000FF}, {4, 28, 0x000000},
  };
  for (const Cell& c : cells)
    EXPECT_EQ(BuiltInColourSchemes()[size_t(c.scheme)].colours[size_t(c.item)], c.value)
        << "scheme " << c.scheme << " item " << c.item;
  // Every stored colour must keep its top byte zero, so only the low 24 bits carry a value.
  for (const ColourScheme& s : BuiltInColourSchemes())
    for (Colour c : s.colours) EXPECT_EQ(c & 0xFF000000u, 0u) << s.name;
}

TEST(ColourSchemes, ApplyCopiesTheSchemeAndRefusesOtherNumbers) {
  for (int i = 0; i < kColourSchemeCount; ++i) {
    // Starting from an all-zero set means a partial copy would leave zeros that the comparison
    // catches.
    ColourSet colours{};
    ASSERT_TRUE(ApplyColourScheme(i, colours));
    EXPECT_EQ(colours, BuiltInColourSchemes()[size_t(i)].colours);
  }
  ColourSet colours{};
  // The whole set is filled with one known value so that, after a refused call, any write at all
  // shows up in the comparison with before.
  colours.fill(0x123456);
  const ColourSet before = colours;
  // -1 and 5 are the nearest numbers outside the valid scheme range 0..4.
  EXPECT_FALSE(ApplyColourScheme(-1, colours));
  EXPECT_FALSE(ApplyColourScheme(5, colours));
  EXPECT_EQ(colours, before);
  // DefaultColours(8) must equal scheme 1 and DefaultColours(9) must equal scheme 2.
  EXPECT_EQ(DefaultColours(8), BuiltInColourSchemes()[1].colours);
  EXPECT_EQ(DefaultColours(9), BuiltInColourSchemes()[2].colours);
}

// Item i gets 0x010203 * (i + 1), so item 0 is 0x010203, item 1 is 0x020406 and item 28 is
// 0x1D3A57. For these 29 items the mask never changes a value, and no two items are equal, so a
// swapped or shifted word is detected.
ColourSet Distinct() {
  ColourSet c{};
  for (size_t i = 0; i < c.size(); ++i) c[i] = Colour(0x010203 * (i + 1)) & 0xFFFFFF;
  return c;
}

TEST(ColourFile, LayoutIsMagicThenTwentyNineColours) {
  const ColourSet colours = Distinct();
  std::vector<uint8_t> b = SerializeColourFile(colours);
  // 120 bytes is 4 magic bytes followed by 29 colours of 4 bytes each.
  ASSERT_EQ(b.size(), 120u);
  EXPECT_EQ(b[0], 0xAB);
  EXPECT_EQ(b[1], 0x54);
  EXPECT_EQ(b[2], 0x94);
  EXPECT_EQ(b[3], 0x02);
  // Colour i is a little-endian 32-bit word at offset 4 + 4i, so item 28 occupies bytes 116 to
  // 119.
  for (size_t i = 0; i < 29; ++i) EXPECT_EQ(LoadLE32(b.data() + 4 + 4 * i), colours[i]) << i;
  ColourSet back{};
  ASSERT_TRUE(ParseColourFile(b.data(), b.size(), back));
  EXPECT_EQ(back, colours);
}

// Each test gets a fresh directory under the temporary path with a random numeric suffix. The
// directory is emptied before the test starts and removed afterwards.
class ColourFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lumo_clr_" + std::to_string(std::random_device()()));
    // Clearing first keeps leftovers from an earlier directory with the same name from affecting
    // the test.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The UTF-8 form of the joined path is converted to GBK, and that narrow GBK string is what the
  // file functions receive.
  std::string Path(const char8_t* name) const {
    std::u8string u = (dir_ / fs::path(name)).u8string();
    return Utf8ToGbk(std::string(u.begin(), u.end()));
  }
  fs::path dir_;
};

TEST_F(ColourFileOnDisk, WriteThenReadBack) {
  // A Chinese file name exercises the GBK conversion on a real file.
  const std::string path = Path(u8"我的配色.clr");
  CollectingSink sink;
  ASSERT_TRUE(WriteColourSchemeFile(path, Distinct(), sink));
  EXPECT_TRUE(sink.messages.empty());
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, SerializeColourFile(Distinct()));

  // The colours start at scheme 0, so the read must overwrite every item to reach Distinct().
  ColourSet colours = BuiltInColourSchemes()[0].colours;
  ASSERT_TRUE(ReadColourSchemeFile(path, colours, sink));
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(colours, Distinct());

  // Writing again replaces the file.
  ASSERT_TRUE(WriteColourSchemeFile(path, BuiltInColourSchemes()[4].colours, sink));
  ASSERT_TRUE(ReadColourSchemeFile(path, colours, sink));
  EXPECT_EQ(colours, BuiltInColourSchemes()[4].colours);
}

TEST_F(ColourFileOnDisk, RefusedFilesReportAndLeaveTheColours) {
  std::vector<uint8_t> valid = SerializeColourFile(Distinct());
  std::vector<uint8_t> badMagic = valid;
  badMagic[0] ^= 1;
  // shortFile is one byte short of 120 bytes; longFile is one byte over.
  std::vector<uint8_t> shortFile(valid.begin(), valid.end() - 1);
  std::vector<uint8_t> longFile = valid;
  longFile.push_back(0);
  struct Case {
    const char8_t* name;
    const std::vector<uint8_t>* content;  // null: the file does not exist
    const char* message;
  } cases[] = {
      {u8"无.clr", nullptr, "不能读入指定的配色文件。"},
      {u8"magic.clr", &badMagic, "指定文件不是配色文件。"},
      {u8"short.clr", &shortFile, "指定文件不是配色文件。"},
      {u8"long.clr", &longFile, "指定文件不是配色文件。"},
      {u8"empty.clr", nullptr, "指定文件不是配色文件。"},
  };
  std::vector<uint8_t> empty;
  // Case 4's file is written with zero bytes. Case 0, by contrast, is never written, which is how
  // missing and empty files get different messages.
  cases[4].content = &empty;
  for (const Case& c : cases) {
    const std::string path = Path(c.name);
    // Null content means no file is written, so the read cannot open it.
    if (c.content) {
      ASSERT_TRUE(WriteFileReplacing(path, *c.content));
    }
    // Scheme 3 is the known starting value that a refused read must leave untouched.
    ColourSet colours = BuiltInColourSchemes()[3].colours;
    CollectingSink sink;
    EXPECT_FALSE(ReadColourSchemeFile(path, colours, sink));
    // Each refused read reports exactly one error message.
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(sink.messages[0].text, c.message);
    EXPECT_EQ(colours, BuiltInColourSchemes()[3].colours);
  }
}

TEST_F(ColourFileOnDisk, FailedWriteReportsAndLeavesNothing) {
  CollectingSink sink;
  // Writing fails both into a directory that does not exist and to an empty path, and each failure
  // adds one message.
  EXPECT_FALSE(WriteColourSchemeFile(Path(u8"无目录/a.clr"), Distinct(), sink));
  EXPECT_FALSE(WriteColourSchemeFile("", Distinct(), sink));
  ASSERT_EQ(sink.messages.size(), 2u);
  for (const FileMessage& m : sink.messages) {
    EXPECT_EQ(m.kind, MessageKind::Error);
    EXPECT_EQ(m.text, "写出文件失败!");
  }
  // Zero entries in the directory shows that neither failed write left a file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 0);
}

// Every truncation and thousands of random bit flips: a file is accepted exactly when it is
// still 120 bytes with the magic intact, and then its colours are the words it holds.
TEST(ColourFileMutation, TruncatedAndFlippedFilesAreReadCleanly) {
  const std::vector<uint8_t> valid = SerializeColourFile(Distinct());
  // Every length from 0 to 119 must be refused, and the colours must stay unchanged.
  for (size_t len = 0; len < valid.size(); ++len) {
    std::vector<uint8_t> cut(valid.begin(), valid.begin() + len);
    ColourSet colours = BuiltInColourSchemes()[1].colours;
    EXPECT_FALSE(ParseColourFile(cut.data(), cut.size(), colours)) << len;
    EXPECT_EQ(colours, BuiltInColourSchemes()[1].colours);
  }
  // A fixed seed keeps the 5000 rounds reproducible.
  std::mt19937 rng(120);
  int accepted = 0;
  for (int round = 0; round < 5000; ++round) {
    std::vector<uint8_t> bad = valid;
    // Each round flips 1 to 3 single bits, each in a random byte.
    int flips = 1 + int(rng() % 3);
    for (int f = 0; f < flips; ++f) bad[rng() % bad.size()] ^= uint8_t(1u << (rng() % 8));
    // Every seventh round also resizes the data to between 0 and 239 bytes, which produces both
    // short and long files. A resize that lands on exactly 120 keeps the size.
    if (round % 7 == 0) bad.resize(rng() % 240);
    ColourSet colours = BuiltInColourSchemes()[1].colours;
    bool ok = ParseColourFile(bad.data(), bad.size(), colours);
    // Acceptance depends only on the size and the first word. Flipped colour words never cause a
    // refusal.
    bool expected = bad.size() == 120 && LoadLE32(bad.data()) == kColourFileMagic;
    ASSERT_EQ(ok, expected) << round;
    if (ok) {
      ++accepted;
      // An accepted file yields the stored words exactly, including any bits flipped into a top
      // byte.
      for (size_t i = 0; i < 29; ++i) EXPECT_EQ(colours[i], LoadLE32(bad.data() + 4 + 4 * i));
    } else {
      EXPECT_EQ(colours, BuiltInColourSchemes()[1].colours);
    }
  }
  // At least one accepted round guarantees that the acceptance branch was exercised.
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace lumo
