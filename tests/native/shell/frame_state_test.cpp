// The CoolBar value of the docking panes and the window placement text.
#include <gtest/gtest.h>

#include "base/le.h"
#include "shell/frame_state.h"

namespace lumo {
namespace {

// Each record is a control ID followed by seven values. The third record holds a -1 and a nonzero
// last value.
std::vector<PaneLayoutRecord> SamplePanes() {
  return {{129, {1, 1, 200, 400, 250, 300, 0}},
          {130, {4, 0, 600, 150, 500, 200, 0}},
          {110, {2, 1, -1, 80, 90, 300, 7}}};
}

TEST(CoolBarState, WrittenLayoutAndRoundTrip) {
  const auto bytes = WriteCoolBarState(SamplePanes());
  // The value is an 8-byte header (version, then record count) followed by 32 bytes per record:
  // the ID plus seven 32-bit values.
  ASSERT_EQ(bytes.size(), 8u + 3 * 32);
  EXPECT_EQ(LoadLE32(bytes.data()), 0x50002u);
  EXPECT_EQ(LoadLE32(bytes.data() + 4), 3u);
  EXPECT_EQ(LoadLE32(bytes.data() + 8 + 32), 130u);  // second record's control ID
  // The third record starts at byte 72. Its values[2], which is -1, is stored at +12 as
  // 0xFFFFFFFF.
  EXPECT_EQ(LoadLE32(bytes.data() + 8 + 64 + 12), 0xFFFFFFFFu);
  const auto back = ReadCoolBarState(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, SamplePanes());
  const PaneLayoutRecord* unitBox = FindPaneLayout(*back, 110);
  ASSERT_NE(unitBox, nullptr);
  EXPECT_EQ(unitBox->values[6], 7);
  // Looking up an ID that is not present returns null.
  EXPECT_EQ(FindPaneLayout(*back, 132), nullptr);
}

TEST(CoolBarState, RefusedUnlessHeaderAndSizeAgree) {
  const auto good = WriteCoolBarState(SamplePanes());
  auto wrongVersion = good;
  wrongVersion[0] ^= 1;
  auto longer = good;
  longer.push_back(0);
  auto shorter = good;
  shorter.pop_back();
  auto bigCount = good;
  StoreLE32(bigCount.data() + 4, 0xFFFFFFFFu);  // would ask for an enormous allocation
  // The last input is four bytes, which is shorter than the 8-byte header.
  for (const auto& bad : {wrongVersion, longer, shorter, bigCount, std::vector<uint8_t>{},
                          std::vector<uint8_t>{2, 0, 5, 0}})
    EXPECT_FALSE(ReadCoolBarState(bad).has_value()) << bad.size();
  // An empty list writes a header with count 0, and that header is read back as an empty list
  // rather than refused.
  const auto empty = ReadCoolBarState(WriteCoolBarState({}));
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
}

TEST(WindowPlacement, FormatAndParse) {
  const WindowPlacementText w{false, 10, 20, 810, 620};
  // The fields are joined by carriage returns: the flag as 0 or 1, then four numbers.
  EXPECT_EQ(FormatWindowPlacement(w), "0\r10\r20\r810\r620");
  EXPECT_EQ(ParseWindowPlacement("0\r10\r20\r810\r620", 1280, 800), w);
  EXPECT_EQ(FormatWindowPlacement({true, 0, 0, 1, 1}), "1\r0\r0\r1\r1");
}

TEST(WindowPlacement, UnusableTextsAreIgnored) {
  // Screen 1280 × 800: left ≤ 960 and top ≤ 600 are usable.
  struct Case {
    const char* text;
    // The bounds are inclusive: 960 and 600 are accepted, while 961 and 601 are refused.
    bool usable;
  } cases[] = {
      {"0\r960\r600\r1200\r780", true},
      {"0\r961\r0\r1200\r780", false},
      {"0\r0\r601\r100\r700", false},             // top above 3/4 of the screen height
      {"0\r4294967295\r0\r100\r100", false},      // left −1 written with %u
      {"1\r0\r0\r100", false},                    // four numbers
      {"1\r0\r0\r100\r100\r5", false},            // six
      {"1\r0\rx\r100\r100", false},
      {"", false},
      {"1\n0\n0\n100\n100", false},
  };
  // Only texts with exactly five carriage-return-separated numbers inside the bounds produce a
  // value.
  for (const Case& c : cases)
    EXPECT_EQ(ParseWindowPlacement(c.text, 1280, 800).has_value(), c.usable) << c.text;
}

}  // namespace
}  // namespace lumo
