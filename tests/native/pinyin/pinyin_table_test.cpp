// The generated reading table: complete over GB2312, well-formed, and every reading of every
// character types that character, both spelled out and by its first letter.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pinyin/pinyin_table.h"
#include "pinyin/pinyin_word.h"

namespace lumo::pinyin {
namespace {

std::string Gbk(int lead, int trail) { return std::string{char(lead), char(trail)}; }

std::vector<std::string> ReadingTexts(std::string_view ch) {
  std::vector<std::string> out;
  for (SyllableId id : ReadingsOf(uint8_t(ch[0]), uint8_t(ch[1])))
    out.emplace_back(SyllableText(id));
  return out;
}

TEST(PinyinTable, PolyphonicCharactersCarryEveryReading) {
  struct Case {
    const char* ch;
    std::vector<std::string> readings;
  } cases[] = {
      {"行", {"xing", "hang"}}, {"长", {"zhang", "chang"}}, {"数", {"shu", "shuo"}},
      {"重", {"zhong", "chong"}}, {"率", {"lv", "shuai"}}, {"取", {"qu"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got = ReadingTexts(c.ch);
    for (const std::string& r : c.readings)
      EXPECT_NE(std::find(got.begin(), got.end(), r), got.end()) << r;
  }
}

TEST(PinyinTable, CoversExactlyTheGb2312ChineseCharacters) {
  int assigned = 0;
  for (int lead = 0xB0; lead <= 0xF7; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      bool unassigned = lead == 0xD7 && trail >= 0xFA;  // the end of row 0xD7 is empty
      EXPECT_EQ(ReadingsOf(uint8_t(lead), uint8_t(trail)).empty(), unassigned)
          << std::hex << lead << ' ' << trail;
      assigned += !unassigned;
    }
  }
  EXPECT_EQ(assigned, 6763);
  // Symbols of GB2312, GBK-only characters and single bytes have no readings.
  for (auto [lead, trail] : {std::pair{0xA1, 0xA1}, {0x81, 0x40}, {0xF8, 0xA1}, {0xB0, 0x40}, {'a', 'b'}})
    EXPECT_TRUE(ReadingsOf(uint8_t(lead), uint8_t(trail)).empty());
}

TEST(PinyinTable, SyllablesAreSortedLowercaseAndFoundAgain) {
  ASSERT_GT(SyllableCount(), 400);
  for (int id = 0; id < SyllableCount(); ++id) {
    std::string_view s = SyllableText(SyllableId(id));
    ASSERT_FALSE(s.empty());
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << s;
    if (id > 0) {
      EXPECT_LT(SyllableText(SyllableId(id - 1)), s);
    }
    EXPECT_EQ(FindSyllable(s), id);
  }
  EXPECT_EQ(FindSyllable("zhx"), -1);
  EXPECT_EQ(FindSyllable(""), -1);
  EXPECT_TRUE(SyllableText(SyllableId(SyllableCount())).empty());
}

// Every reading of every character, spelled in full and (unless it is a bare final) by its
// first letter, types the character.
TEST(PinyinTable, EveryReadingTypesItsCharacter) {
  for (int lead = 0xB0; lead <= 0xF7; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      std::string ch = Gbk(lead, trail);
      std::vector<std::string> readings = ReadingTexts(ch);
      for (const std::string& reading : readings) {
        auto full = PreparedWord::Prepare(reading, Method::kPinyin);
        ASSERT_TRUE(full) << reading;
        EXPECT_TRUE(full->Matches(ch, false)) << reading << " " << std::hex << lead << trail;
        // A bare final (an, e, ou) is typed whole; a letter typed alone then types the
        // character only through a reading that is that letter or starts with an initial.
        std::string letter = reading.substr(0, 1);
        bool typable = std::any_of(readings.begin(), readings.end(), [&](const std::string& r) {
          return r[0] == letter[0] && (r.size() == 1 || !(r[0] == 'a' || r[0] == 'e' || r[0] == 'o'));
        });
        auto first = PreparedWord::Prepare(letter, Method::kPinyin);
        EXPECT_EQ(first->Matches(ch, false), typable)
            << reading << " " << std::hex << lead << trail;
      }
    }
  }
}

}  // namespace
}  // namespace lumo::pinyin
