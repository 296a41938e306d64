// The conversions behind 到全角/到半角, 数值到大写, 数值到金额, 数值到格式文本 and 到时间, on the
// edge values where a rule could slip: zeros inside and between groups of four digits, the
// leading 壹拾, rounding that carries, negative zero, and dates that do not exist.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "language/date_time_value.h"
#include "platform/text_codec.h"
#include "runtime/rt_more_commands.h"

namespace lumo::rt {
namespace {

TEST(TextConversions, FullAndHalfWidthConvertEveryPrintableCharacterBothWays) {
  std::string ascii;
  for (char c = ' '; c <= '~'; ++c) ascii += c;
  const std::string full = FullWidthText(ascii);
  EXPECT_EQ(GbkToUtf8(full.substr(0, 8)), GbkToUtf8("　！＂＃"));
  EXPECT_EQ(GbkToUtf8(FullWidthText("$~Az09")), GbkToUtf8("＄～Ａｚ０９"));
  EXPECT_EQ(full.size(), ascii.size() * 2);
  EXPECT_EQ(HalfWidthText(full), ascii);

  // Two-byte characters stay whole, also those whose second byte looks like a letter or
  // whose bytes, read from the wrong start, would look like full-width forms.
  const std::string mixed = std::string("丂埃Ａ￥￣中") + "\r\n";  // 丂 is 0x81 0x40: "@" as its second byte
  EXPECT_EQ(GbkToUtf8(FullWidthText(mixed)), GbkToUtf8(mixed));
  EXPECT_EQ(GbkToUtf8(HalfWidthText(mixed)), GbkToUtf8("丂埃A￥￣中\r\n"));
  // A lead byte at the very end is kept as it is.
  EXPECT_EQ(FullWidthText("a\xB0"), std::string("ａ") + "\xB0");
}

struct NumberCase {
  double value;
  const char* simplified;   // 是否转换为简体 真: the financial capitals in simplified characters
  const char* traditional;  // 假: the same capitals in traditional characters
};

void ExpectWords(bool (*convert)(double, bool, std::string*), const NumberCase* begin, const NumberCase* end) {
  for (const NumberCase* c = begin; c != end; ++c) {
    std::string simplified, traditional;
    ASSERT_TRUE(convert(c->value, true, &simplified));
    ASSERT_TRUE(convert(c->value, false, &traditional));
    EXPECT_EQ(GbkToUtf8(simplified), GbkToUtf8(c->simplified)) << c->value;
    EXPECT_EQ(GbkToUtf8(traditional), GbkToUtf8(c->traditional)) << c->value;
  }
}

// 大写 is written in the financial capitals, as cheques and invoices write numbers: the 壹 of
// 壹拾 is never dropped, zeros between digits are read as one 零, zeros at the end of the number
// or of a group of four digits not at all.
TEST(TextConversions, NumbersInFinancialCapitals) {
  const NumberCase cases[] = {
      {0, "零", "零"},
      {10, "壹拾", "壹拾"},
      {15, "壹拾伍", "壹拾伍"},
      {20, "贰拾", "貳拾"},
      {110, "壹佰壹拾", "壹佰壹拾"},
      {1001, "壹仟零壹", "壹仟零壹"},
      {1010, "壹仟零壹拾", "壹仟零壹拾"},
      {1234, "壹仟贰佰叁拾肆", "壹仟貳佰參拾肆"},
      {6789, "陆仟柒佰捌拾玖", "陸仟柒佰捌拾玖"},
      {10001, "壹万零壹", "壹萬零壹"},
      {100010, "壹拾万零壹拾", "壹拾萬零壹拾"},
      {110000, "壹拾壹万", "壹拾壹萬"},
      {10000000, "壹仟万", "壹仟萬"},
      {100000001, "壹亿零壹", "壹億零壹"},
      {101000000, "壹亿零壹佰万", "壹億零壹佰萬"},
      {100010000, "壹亿零壹万", "壹億零壹萬"},
      {1e12, "壹万亿", "壹萬億"},
      {1e16, "壹亿亿", "壹億億"},
      {100.05, "壹佰点零伍", "壹佰點零伍"},
      {0.1 + 0.2, "零点叁", "零點參"},
      {-12.5, "负壹拾贰点伍", "負壹拾貳點伍"},
      {-0.0, "零", "零"},
  };
  ExpectWords(&ChineseNumberText, std::begin(cases), std::end(cases));
  std::string out;
  EXPECT_FALSE(ChineseNumberText(std::nan(""), true, &out));
  EXPECT_FALSE(ChineseNumberText(INFINITY, false, &out));
}

// Amounts as a cheque writes them: 元 closes the whole part, 整 ends an amount without 分, a
// missing 角 before 分 is 零.
TEST(TextConversions, AmountsInFinancialCapitals) {
  const NumberCase cases[] = {
      {0, "零元整", "零元整"},
      {10, "壹拾元整", "壹拾元整"},
      {1234, "壹仟贰佰叁拾肆元整", "壹仟貳佰參拾肆元整"},
      {1234.56, "壹仟贰佰叁拾肆元伍角陆分", "壹仟貳佰參拾肆元伍角陸分"},
      {-1234.56, "负壹仟贰佰叁拾肆元伍角陆分", "負壹仟貳佰參拾肆元伍角陸分"},
      {100.05, "壹佰元零伍分", "壹佰元零伍分"},
      {100000001, "壹亿零壹元整", "壹億零壹元整"},
      {1.5, "壹元伍角整", "壹元伍角整"},
      {1.55, "壹元伍角伍分", "壹元伍角伍分"},
      {0.05, "伍分", "伍分"},
      {-0.5, "负伍角整", "負伍角整"},
      {1.005, "壹元零壹分", "壹元零壹分"},      // 1.005 is meant, not the double just below it
      {9.999, "壹拾元整", "壹拾元整"},           // rounding carries into the 元
      {107000.53, "壹拾万零柒仟元伍角叁分", "壹拾萬零柒仟元伍角參分"},
      {-0.004, "零元整", "零元整"},              // rounds to nothing: no 负
  };
  ExpectWords(&ChineseAmountText, std::begin(cases), std::end(cases));
  std::string out;
  EXPECT_FALSE(ChineseAmountText(-INFINITY, true, &out));
}

TEST(TextConversions, FormattedNumbers) {
  struct Case {
    double value;
    int32_t places;
    bool thousands;
    const char* text;
  };
  const Case cases[] = {
      {1234567.891, 2, true, "1,234,567.89"},
      {1234567.891, -1, false, "1234567.891"},
      {0.1 + 0.2, -1, false, "0.3"},
      {5, 3, false, "5.000"},
      {2.5, 0, false, "3"},
      {-2.5, 0, false, "-3"},
      {999.995, 2, true, "1,000.00"},
      {-0.001, 2, false, "0.00"},
      {123, -1, true, "123"},
      {-1234, 1, true, "-1,234.0"},
      {1e20, 0, true, "100,000,000,000,000,000,000"},
      {0.000012345, -1, false, "0.000012345"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormattedNumberText(c.value, c.places, c.thousands), c.text) << c.value << " " << c.places;
  EXPECT_EQ(FormattedNumberText(std::nan(""), 2, true), "NaN");
}

TEST(TextConversions, TimeTextsAsUsersWriteThem) {
  struct Case {
    const char* text;
    DateTimeFields fields;
  };
  const Case valid[] = {
      {"2024年2月29日", {2024, 2, 29, 0, 0, 0}},
      {"2024-02-29 13:05:09", {2024, 2, 29, 13, 5, 9}},
      {"2024/2/29", {2024, 2, 29, 0, 0, 0}},
      {"  2024/2/29  ", {2024, 2, 29, 0, 0, 0}},
      {"2024-02-29T13:05", {2024, 2, 29, 13, 5, 0}},
      {"2024年2月29日 13时5分9秒", {2024, 2, 29, 13, 5, 9}},
      {"２０２４年１２月３１日　２３：５９：５９", {2024, 12, 31, 23, 59, 59}},
      {"1899-12-30", {1899, 12, 30, 0, 0, 0}},
  };
  for (const Case& c : valid) {
    double v = -1;
    ASSERT_TRUE(ParseTimeText(c.text, &v)) << GbkToUtf8(c.text);
    // Compared field by field: the 32-bit build may keep a bit more precision in one of two
    // equal computations.
    DateTimeFields f;
    ASSERT_TRUE(SplitDateTime(v, &f)) << GbkToUtf8(c.text);
    EXPECT_EQ(std::vector<int32_t>({f.year, f.month, f.day, f.hour, f.minute, f.second}),
              std::vector<int32_t>({c.fields.year, c.fields.month, c.fields.day, c.fields.hour,
                                    c.fields.minute, c.fields.second}))
        << GbkToUtf8(c.text);
  }
  const char* invalid[] = {"", "   ", "abc", "2023-02-29", "2024-13-01", "2024-02-29 24:00",
                           "2024-02-29 1 2", "2024年2月", "13:05:09", "2024-02-29x"};
  for (const char* text : invalid) {
    double v = 0;
    EXPECT_FALSE(ParseTimeText(text, &v)) << GbkToUtf8(text);
  }
}

}  // namespace
}  // namespace lumo::rt
