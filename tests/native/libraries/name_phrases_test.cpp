// The phrase file of name input: reading and tidying it (under mutation too), finding the input
// word before the caret, and the phrases a word matches through the pinyin comparison.
#include "libraries/name_phrases.h"

#include <gtest/gtest.h>

#include <random>

#include "pinyin/pinyin_exports.h"

namespace lumo {
namespace {

// The core library's comparison, called as the environment calls its exports.
const PinyinCalls kPinyin = pinyin::InProcessPinyinCalls();

TEST(NamePhrases, OnlyWhollyChineseGb2312PhrasesEachOnce) {
  // The literals of the native tests are GBK already.
  const std::string file = "数值 计算机\r\nab1\t数值　长度\n数a值\x1A" "之后";
  EXPECT_EQ(ReadPhrases(file), (std::vector<std::string>{"数值", "计算机", "长度"}));
  EXPECT_EQ(TidyPhrases(file), "数值\r\n计算机\r\n长度\r\n");
  EXPECT_TRUE(ReadPhrases("").empty());
  // A GBK character outside GB2312 (lead byte 0x81) makes the phrase invalid.
  EXPECT_TRUE(ReadPhrases("\x81\x40\xCA\xFD").empty());
}

TEST(NamePhrases, ReadingNeverFailsOnDamagedText) {
  std::mt19937 random(7);
  const std::string base = "数值 计算机\r\nab1\t长度　宽度\n";
  for (int i = 0; i < 2000; ++i) {
    std::string text = base;
    const int changes = 1 + int(random() % 4);
    for (int c = 0; c < changes; ++c) text[random() % text.size()] = char(random() % 256);
    if (random() % 3 == 0) text.resize(random() % text.size());
    for (const std::string& p : ReadPhrases(text)) {
      ASSERT_FALSE(p.empty());
      ASSERT_EQ(p.size() % 2, 0u);
      for (size_t k = 0; k < p.size(); k += 2) ASSERT_GE(uint8_t(p[k]), 0xB0);
    }
  }
}

TEST(NamePhrases, TheWordBeforeTheCaret) {
  struct Case {
    const char* text;
    int32_t caret;
    const char* word;
    char lead;
    bool selectOnly;
    int32_t start;
  } cases[] = {
      {"sz", 2, "sz", 0, false, 0},
      {"a_sz", 4, "sz", 0, false, 2},
      {"x;jsj", 5, "jsj", ';', false, 1},
      {":uuvi", 5, "uuvi", ':', false, 0},
      {"xc'2", 4, "xc'2", 0, false, 0},
      {"'int", 4, "int", 0, true, 0},
      {"sz", 1, "s", 0, false, 0},
      {"数sz", 4, "sz", 0, false, 2},
  };
  for (const Case& c : cases) {
    const PhraseWord w = FindPhraseWord(c.text, c.caret);
    EXPECT_EQ(w.word, c.word) << c.text;
    EXPECT_EQ(w.lead, c.lead) << c.text;
    EXPECT_EQ(w.selectOnly, c.selectOnly) << c.text;
    EXPECT_EQ(w.start, c.start) << c.text;
    EXPECT_EQ(w.end, c.caret) << c.text;
  }
  EXPECT_TRUE(FindPhraseWord("12 ", 3).empty());
  EXPECT_TRUE(FindPhraseWord("SZ", 2).empty()) << "only lowercase letters are pinyin";
}

TEST(NamePhrases, MatchingPhrasesThroughThePinyinComparison) {
  const std::vector<std::string> phrases = ReadPhrases("数值 计算机 相乘 相除 长度");
  int32_t selection = 0;
  EXPECT_EQ(MatchingPhrases(phrases, FindPhraseWord("sz", 2), ';', true, kPinyin, &selection),
            (std::vector<std::string>{"数值"}));
  EXPECT_EQ(selection, -1);
  EXPECT_EQ(MatchingPhrases(phrases, FindPhraseWord("xc", 2), ';', true, kPinyin, &selection),
            (std::vector<std::string>{"相乘", "相除"}));
  EXPECT_EQ(MatchingPhrases(phrases, FindPhraseWord("xc'2", 4), ';', true, kPinyin, &selection).size(), 2u);
  EXPECT_EQ(selection, 1);
  EXPECT_EQ(MatchingPhrases(phrases, FindPhraseWord("jisuanji", 8), ';', true, kPinyin, &selection),
            (std::vector<std::string>{"计算机"}));
  EXPECT_TRUE(MatchingPhrases(phrases, FindPhraseWord("'sz", 3), ';', true, kPinyin, &selection).empty());
  EXPECT_TRUE(MatchingPhrases(phrases, FindPhraseWord("sz", 2), ';', true, PinyinCalls{}, &selection).empty())
      << "without the core library's comparison nothing matches";
}

}  // namespace
}  // namespace lumo
