// The byte layouts of the units' item lists (tab pages, tool bar buttons, status bar parts,
// list view columns): round trips, the checks of the readers, and damaged data.
#include "units/item_lists.h"

#include "libraries/library_records.h"
#include "records/core_library.h"
#include "units/item_list.h"

#include <gtest/gtest.h>

#include <random>

namespace lumo::units {
namespace {

// The empty caption and the empty status part check that zero-length texts survive the round trip.
const std::vector<TabPage> kPages = {{"常规"}, {""}, {"高级设置"}};
// The second entry is a separator with -1 in its integer field. The third has both flags set, so
// both bool positions are checked in each state.
const std::vector<ToolButton> kButtons = {
    {"打开", "打开文件", 0, ToolButtonStyle::kButton, false, false},
    {"", "", -1, ToolButtonStyle::kSeparator, false, false},
    {"粗体", "", 3, ToolButtonStyle::kCheck, true, true},
};
const std::vector<StatusPart> kParts = {{"就绪", 120, ItemAlign::kLeft}, {"行 1", 60, ItemAlign::kRight},
                                        {"", -1, ItemAlign::kCentre}};
const std::vector<ListColumn> kColumns = {{"名称", 160, ItemAlign::kLeft}, {"大小", 0, ItemAlign::kRight}};

TEST(ItemLists, EveryKindRoundTripsAndAnEmptyByteSetIsTheEmptyList) {
  std::vector<TabPage> pages;
  std::vector<ToolButton> buttons;
  std::vector<StatusPart> parts;
  std::vector<ListColumn> columns;
  ASSERT_TRUE(DecodeTabPages(EncodeTabPages(kPages), &pages, nullptr));
  ASSERT_TRUE(DecodeToolButtons(EncodeToolButtons(kButtons), &buttons, nullptr));
  ASSERT_TRUE(DecodeStatusParts(EncodeStatusParts(kParts), &parts, nullptr));
  ASSERT_TRUE(DecodeColumns(EncodeColumns(kColumns), &columns, nullptr));
  EXPECT_EQ(pages, kPages);
  EXPECT_EQ(buttons, kButtons);
  EXPECT_EQ(parts, kParts);
  EXPECT_EQ(columns, kColumns);

  // The output starts filled, so an empty result proves that the reader clears it rather than
  // appending. An empty byte string and an encoded empty list must both give the empty list.
  pages = kPages;
  EXPECT_TRUE(DecodeTabPages("", &pages, nullptr));
  EXPECT_TRUE(pages.empty());
  EXPECT_TRUE(DecodeColumns(EncodeColumns({}), &columns, nullptr));
  EXPECT_TRUE(columns.empty());
}

// The 21 bytes are the 4-byte mark, one kind byte, one version byte, a little-endian 32-bit count,
// and then for each item a 32-bit text length, the text, a 32-bit width and one alignment byte:
// 4+1+1+4+4+2+4+1.
TEST(ItemLists, TheLayoutIsTheDocumentedOne) {
  // mark "LULI", kind 3, version 1, one part: caption "ab", width 7, alignment right.
  const std::string expected("LULI\x03\x01\x01\x00\x00\x00\x02\x00\x00\x00" "ab\x07\x00\x00\x00\x02", 21);
  EXPECT_EQ(EncodeStatusParts({{"ab", 7, ItemAlign::kRight}}), expected);
}

TEST(ItemLists, ForeignOrInvalidDataGivesTheEmptyListAndAMessage) {
  const std::string parts = EncodeStatusParts(kParts);
  std::string wrongVersion = parts;
  // Byte 5 is the version byte.
  wrongVersion[5] = 2;
  std::string badAlign = EncodeColumns({{"x", 10, ItemAlign::kLeft}});
  // The alignment is the record's final byte. Right is stored as 2, and 3 must be refused.
  badAlign.back() = 3;
  std::string negativeWidth = EncodeColumns({{"x", 10, ItemAlign::kLeft}});
  // The alignment byte is last, so the width's most significant little-endian byte is second from
  // the end. Setting it to 0x80 makes the width negative.
  negativeWidth[negativeWidth.size() - 2] = char(0x80);  // the width's top byte
  std::string longer = parts + "x";
  std::string hugeCount = parts;
  // Bytes 6 to 9 are the item count, here set to 0x7FFFFFFF, far more items than the few remaining
  // bytes can hold.
  hugeCount[6] = char(0xFF), hugeCount[7] = char(0xFF), hugeCount[8] = char(0xFF), hugeCount[9] = char(0x7F);
  struct Case {
    const char* name;
    std::string data;
    bool asColumns;
  };
  // The tab-page bytes are fed to the status-part reader, so only the kind byte differs from valid
  // input. Every case starts from a filled list that must come back empty.
  const Case cases[] = {
      {"not a list", "hello, world", false},
      {"a list of another kind", EncodeTabPages(kPages), false},
      {"a later version", wrongVersion, false},
      {"bytes after the last item", longer, false},
      {"an item count past the data", hugeCount, false},
      {"an unknown alignment", badAlign, true},
      {"a negative column width", negativeWidth, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message;
    if (c.asColumns) {
      std::vector<ListColumn> out = kColumns;
      EXPECT_FALSE(DecodeColumns(c.data, &out, &message));
      EXPECT_TRUE(out.empty());
    } else {
      std::vector<StatusPart> out = kParts;
      EXPECT_FALSE(DecodeStatusParts(c.data, &out, &message));
      EXPECT_TRUE(out.empty());
    }
    EXPECT_FALSE(message.empty());
  }
}

TEST(ItemLists, TruncatedAndBitFlippedDataNeverCrashesAndAlwaysAnswers) {
  const std::string seeds[] = {EncodeTabPages(kPages), EncodeToolButtons(kButtons), EncodeStatusParts(kParts),
                               EncodeColumns(kColumns)};
  // Each round takes the next of the four kinds in turn, flips up to five random bits, and cuts
  // half of the results to a random length, down to zero.
  std::mt19937 random(20261213);
  for (int round = 0; round < 8000; ++round) {
    std::string bytes = seeds[round % 4];
    const int flips = int(random() % 6);
    for (int f = 0; f < flips; ++f) bytes[random() % bytes.size()] ^= char(1u << (random() % 8));
    if (random() % 2) bytes.resize(random() % (bytes.size() + 1));
    // An exactly sized heap copy, so the sanitizers see any read past the end.
    const std::string exact(bytes.begin(), bytes.end());
    std::string message;
    std::vector<TabPage> pages;
    std::vector<ToolButton> buttons;
    std::vector<StatusPart> parts;
    std::vector<ListColumn> columns;
    // Each reader either takes the data or refuses it with a message and an empty list.
    if (!DecodeTabPages(exact, &pages, &message)) ASSERT_TRUE(pages.empty() && !message.empty());
    // The message is cleared between readers so that each refusal must set its own message instead
    // of passing because of an earlier one.
    message.clear();
    if (!DecodeToolButtons(exact, &buttons, &message)) ASSERT_TRUE(buttons.empty() && !message.empty());
    message.clear();
    if (!DecodeStatusParts(exact, &parts, &message)) ASSERT_TRUE(parts.empty() && !message.empty());
    message.clear();
    if (!DecodeColumns(exact, &columns, &message)) ASSERT_TRUE(columns.empty() && !message.empty());
    // What a reader takes writes back to the same bytes.
    if (exact.size() > 4 && exact[4] == 4 && DecodeColumns(exact, &columns, nullptr)) ASSERT_EQ(EncodeColumns(columns), exact);
  }
}

}  // namespace
}  // namespace lumo::units

namespace lumo::units {
namespace {

// The lists inside a unit's values are checked when the unit is made: a damaged one becomes the
// empty list with a message naming the property; intact ones stay as they are.
TEST(ItemLists, DamagedListsInsideAUnitsValuesBecomeEmptyWithAMessage) {
  struct Case {
    int32_t type;
    std::string good;
  } cases[] = {
      {corelib::kTypeListBox, EncodeItemList({{"甲", 1}, {"乙", 2}})},
      {corelib::kTypeCheckListBox, EncodeItemList({{"甲", 1, true}})},
      {corelib::kTypeTabControl, EncodeTabPages({{"页1"}, {"页2"}})},
      {corelib::kTypeToolBar, EncodeToolButtons({{"新建", "", 0, ToolButtonStyle::kButton, false, false}})},
      {corelib::kTypeStatusBar, EncodeStatusParts({{"就绪", 100, ItemAlign::kLeft}})},
      {corelib::kTypeListView, EncodeColumns({{"名称", 120, ItemAlign::kLeft}})},
  };
  // For each unit type that holds a list, the test finds the property whose record has the
  // library-dialog kind. If there are several, the loop keeps the last one. The test stores valid
  // list bytes there, then stores the same bytes minus the last byte.
  for (const Case& c : cases) {
    UnitValues values = DefaultValues(c.type);
    int32_t listProperty = -1;
    for (int32_t p = 0; p < int32_t(values.values.size()); ++p)
      if (OwnPropertyRecord(c.type, p)->kind == kPropLibraryDialog) listProperty = p;
    ASSERT_GE(listProperty, 0) << c.type;
    values.values[size_t(listProperty)] = Value::Bytes(c.good);
    std::string message;
    UnitValues intact = values;
    // The check works on a copy so that the comparison on the next line can prove that valid lists
    // are left unchanged.
    EXPECT_TRUE(CheckItemLists(&intact, &message)) << c.type;
    EXPECT_EQ(intact, values);
    EXPECT_TRUE(message.empty());

    std::string cut = c.good;
    cut.resize(cut.size() - 1);
    values.values[size_t(listProperty)] = Value::Bytes(cut);
    EXPECT_FALSE(CheckItemLists(&values, &message)) << c.type;
    // After a refusal, only this property's bytes are emptied, not the whole unit.
    EXPECT_TRUE(values.values[size_t(listProperty)].bytes.empty()) << c.type;
    // rfind with position 0 only matches at the start, so this checks that the message begins with
    // the shown prefix.
    EXPECT_EQ(message.rfind("属性“", 0), 0u) << message;
  }
  UnitValues button = DefaultValues(corelib::kTypeButton);
  std::string message;
  // A button has no list property, so the check passes with nothing to do.
  EXPECT_TRUE(CheckItemLists(&button, &message));  // a unit without lists
}

}  // namespace
}  // namespace lumo::units
