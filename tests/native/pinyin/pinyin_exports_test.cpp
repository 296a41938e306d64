// The core library's pinyin exports as the environment calls them: the prepared list it owns
// and deletes, the comparison of zero-terminated GBK names, and the logic literals.
#include <gtest/gtest.h>

#include "pinyin/pinyin_exports.h"

namespace lumo::pinyin {
namespace {

// Owns what the library put in the list, as the environment does.
struct OwnedList {
  PinyinPreparedList list;
  ~OwnedList() {
    for (int32_t i = 0; i < list.count; ++i) delete list.items[i];
  }
};

TEST(PinyinExports, PrepareCompareAndDelete) {
  struct Case {
    const char* word;
    int32_t lead;
    int32_t selection;
    bool prepared;
    const char* matching;
    const char* other;
  } cases[] = {
      {"qz", ';', -1, true, "取整", "取文本长度"},
      {"quzheng'2", ';', 1, true, "取整", "取整数"},
      {"quvg", ':', -1, true, "取整", "相乘"},
      {"xdig'B", ':', 10, true, "相乘", "相除"},
      {"123", ';', -1, false, nullptr, "取整"},
      {"q z'3", ';', 2, false, nullptr, "取整"},
  };
  for (const Case& c : cases) {
    OwnedList owned;
    EXPECT_EQ(PrepareIntoList(c.word, c.lead, 1, &owned.list), c.selection) << c.word;
    EXPECT_EQ(owned.list.count, c.prepared ? 1 : 0) << c.word;
    if (c.matching) {
      EXPECT_EQ(CompareWithList(c.matching, &owned.list, 1), 1) << c.word;
    }
    EXPECT_EQ(CompareWithList(c.other, &owned.list, 1), 0) << c.word;
  }
}

TEST(PinyinExports, SouthernOptionReachesTheComparison) {
  OwnedList owned;
  PrepareIntoList("zengsu", ';', 0, &owned.list);
  EXPECT_EQ(CompareWithList("整数", &owned.list, 1), 1);
  EXPECT_EQ(CompareWithList("整数", &owned.list, 0), 0);
}

TEST(PinyinExports, NullArgumentsAndAFullList) {
  EXPECT_EQ(PrepareIntoList(nullptr, ';', 1, nullptr), -1);
  EXPECT_EQ(PrepareIntoList("xc'4", ';', 1, nullptr), 3);  // nothing to fill, nothing leaks
  EXPECT_EQ(CompareWithList(nullptr, nullptr, 1), 0);
  OwnedList owned;
  for (int32_t i = 0; i < PinyinPreparedList::kCapacity + 2; ++i)
    PrepareIntoList("qz", ';', 1, &owned.list);
  EXPECT_EQ(owned.list.count, PinyinPreparedList::kCapacity);
  EXPECT_EQ(CompareWithList("取整", &owned.list, 1), 1);
  EXPECT_EQ(CompareWithList(nullptr, &owned.list, 1), 0);
}

TEST(PinyinExports, LogicLiterals) {
  int32_t value = -1;
  EXPECT_EQ(LogicLiteralOf("zhen", ';', 1, &value), 1);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(LogicLiteralOf("jia", ';', 1, &value), 1);
  EXPECT_EQ(value, 0);
  value = -1;
  EXPECT_EQ(LogicLiteralOf("vf", ':', 1, &value), 1);
  EXPECT_EQ(value, 1);
  value = -1;
  EXPECT_EQ(LogicLiteralOf("qz", ';', 1, &value), 0);
  EXPECT_EQ(value, -1);  // left alone when the word is no literal
  EXPECT_EQ(LogicLiteralOf(nullptr, ';', 1, &value), 0);
  EXPECT_EQ(LogicLiteralOf("z", ';', 1, nullptr), 1);
}

}  // namespace
}  // namespace lumo::pinyin
