#include "units/item_list.h"

#include <gtest/gtest.h>

#include <random>

namespace lumo::units {
namespace {

TEST(ItemList, ListsRoundTripThroughTheirBytes) {
  const std::vector<std::vector<ListItem>> cases = {
      {},
      {{"", 0}},
      {{"苹果", 1}, {"香蕉", -2}, {"a longer item text", 0x7FFFFFFF}},
      {{"甲", 1, true}, {"乙", 2, false}, {"丙", 3, true}},  // a check list's states
      {{"only", 0, true}},
  };
  for (const auto& items : cases) {
    std::vector<ListItem> back;
    std::string message;
    EXPECT_TRUE(DecodeItemList(EncodeItemList(items), &back, &message));
    EXPECT_EQ(back, items);
    EXPECT_TRUE(message.empty());
  }
  // The layout: count, then per item the text's byte count, its bytes and the value.
  EXPECT_EQ(EncodeItemList({{"ab", 3}}), std::string("\1\0\0\0\2\0\0\0ab\3\0\0\0", 14));
  std::vector<ListItem> none{{"x", 1}};
  EXPECT_TRUE(DecodeItemList("", &none, nullptr));
  EXPECT_TRUE(none.empty());
}

TEST(ItemList, CheckStatesFollowTheItemsOnlyWhenAnItemIsChecked) {
  // Nothing checked: the bytes of a list without check states, as older data has them.
  EXPECT_EQ(EncodeItemList({{"ab", 3, false}}), EncodeItemList({{"ab", 3}}));
  // Checked: the mark, the version and one state byte per item follow the items.
  EXPECT_EQ(EncodeItemList({{"ab", 3}, {"c", 4, true}}),
            std::string("\2\0\0\0\2\0\0\0ab\3\0\0\0\1\0\0\0c\4\0\0\0LUCK\1\0\1", 30));
  // Older data (no state block) reads with nothing checked.
  std::vector<ListItem> items;
  ASSERT_TRUE(DecodeItemList(std::string("\1\0\0\0\2\0\0\0ab\3\0\0\0", 14), &items, nullptr));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FALSE(items[0].checked);
}

TEST(ItemList, DamagedBytesGiveAnEmptyListAndAMessage) {
  const std::string good = EncodeItemList({{"苹果", 1}, {"香蕉", 2}});
  std::vector<std::string> damaged = {
      good.substr(0, 3),                        // shorter than the count
      good.substr(0, good.size() - 1),          // the last value cut short
      good + "x",                               // bytes left over
      std::string("\xFF\xFF\xFF\x7F", 4),       // a count the bytes cannot hold
      std::string("\1\0\0\0\xF0\xFF\xFF\xFF", 8) + std::string(8, 'a'),  // a text past the end
  };
  const std::string checked = EncodeItemList({{"苹果", 1, true}, {"香蕉", 2}});
  const size_t states = checked.size() - 2;  // where the state bytes begin
  const std::vector<std::string> damagedStates = {
      checked.substr(0, checked.size() - 1),                                  // a state missing
      checked + std::string(1, '\0'),                                         // a state too many
      checked.substr(0, states - 5) + "LUCX" + checked.substr(states - 1),    // a wrong mark
      checked.substr(0, states - 1) + "\2" + checked.substr(states),          // a later version
      checked.substr(0, states) + "\2" + checked.substr(states + 1),          // a state neither 0 nor 1
  };
  damaged.insert(damaged.end(), damagedStates.begin(), damagedStates.end());
  for (const std::string& bytes : damaged) {
    std::vector<ListItem> items{{"left over", 9}};
    std::string message;
    EXPECT_FALSE(DecodeItemList(bytes, &items, &message)) << bytes.size();
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(message.empty());
  }
}

TEST(ItemList, TruncatedAndFlippedBytesNeverCrash) {
  const std::string good = EncodeItemList({{"一", 1, true}, {"二二", 2}, {"", 3, true}});
  std::mt19937 random(20);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes = good.substr(0, random() % (good.size() + 1));
    if (!bytes.empty() && round % 2) bytes[random() % bytes.size()] ^= char(1u << (random() % 8));
    std::vector<ListItem> items;
    std::string message;
    if (DecodeItemList(bytes, &items, &message)) {
      EXPECT_EQ(DecodeItemList(EncodeItemList(items), &items, &message), true);
    } else {
      EXPECT_TRUE(items.empty());
    }
  }
}

}  // namespace
}  // namespace lumo::units
