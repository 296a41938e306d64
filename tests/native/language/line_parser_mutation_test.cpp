// The parser reads what users type: cut, bit-flipped and random lines must never crash, hang or
// read outside the text, and every answer is an error with its reason or well-formed code, with
// names read as they are and through the pinyin input (where one-letter words type 真 and 假).
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "code_fixture.h"
#include "fake_library.h"
#include "language/code_walker.h"
#include "language/line_parser.h"
#include "libraries/pinyin_name_input.h"
#include "pinyin/pinyin_exports.h"

namespace lumo::test {
namespace {

class ParserMutation : public ::testing::Test {
 protected:
  // Parses `text` (in a heap block of exactly its size) both as a statement and as a
  // parameter row, by both parsers, and checks the answer.
  void Exercise(const std::string& text) {
    Exercise(text, parser);
    Exercise(text, pinyinParser);
  }
  void Exercise(const std::string& text, LineParser& parser) {
    std::unique_ptr<char[]> exact(new char[text.size() + 1]);
    std::copy(text.begin(), text.end(), exact.get());
    std::string_view view(exact.get(), text.size());
    for (bool statement : {true, false}) {
      uint32_t serial = f.model.nextSerial;
      ParsedLine r = statement ? parser.ParseStatement(f.sub, view) : parser.ParseParameter(f.sub, view);
      CodeView code{r.bytes.data(), int32_t(r.bytes.size())};
      CodeWalker walker(code);
      switch (r.status) {
        case ParsedLine::Status::kParsed:
          if (statement) ASSERT_EQ(walker.CallRecordEnd(0), code.size) << text;
          else ASSERT_EQ(walker.ElementEnd(0), code.size) << text;
          ASSERT_TRUE(errors.empty());
          break;
        case ParsedLine::Status::kError:
          ASSERT_EQ(errors.entries().size(), 1u) << text;
          ASSERT_NE(ErrorMessageFormat(ErrorTable::kError, errors.entries()[0].code), nullptr) << text;
          ASSERT_NE(ErrorMessage(ErrorTable::kError, errors.entries()[0].code), "") << text;
          ASSERT_TRUE(r.bytes.empty());
          ASSERT_EQ(f.model.nextSerial, serial);
          break;
        case ParsedLine::Status::kEmpty: break;
        default: FAIL() << "the requests refuse, nothing else may come: " << text;
      }
      f.model.nextSerial = serial;  // created items are not kept by this test
    }
  }

  CodeFixture f;
  FakeLibraries libs;
  ErrorList errors;
  FixedRequests requests{RequestAnswer::kCreate};
  NameInput names;
  LineParser parser{f.model, libs, errors, requests, names};
  PinyinNameInput pinyinNames{pinyin::InProcessPinyinCalls(), ';', true};
  LineParser pinyinParser{f.model, libs, errors, requests, pinyinNames};
};

const char* const kValidLines[] = {
    "信息框(\"你好\", 0, \"标题\")",
    "甲 = (甲 + 1) * -次数[甲 + 1] ÷ 2 ≥ 3 且 真 OR 参数三",
    "输出调试文本({1, -2, \"a\"}, [2024年2月29日12时], #最大值, &计算, 点.横坐标, 窗口1.按钮1)",
    "计算#(取文本长度(“文本”), ??, , 1.5E-3)",
    "如果真(全局甲# ≠ 集变量@)",
};

TEST_F(ParserMutation, TruncatedAtEveryByte) {
  for (const char* line : kValidLines) {
    std::string s = line;
    for (size_t cut = 0; cut <= s.size(); ++cut) Exercise(s.substr(0, cut));
  }
}

TEST_F(ParserMutation, BitFlipsAndSubstitutions) {
  std::mt19937 rng(31337);
  const char interesting[] = "()[]{},.\"=-+*/\\%<>!?&|#@;:' \x01\xA1\xA3\xB0\xFE\x80";
  for (int round = 0; round < 4000; ++round) {
    std::string s = kValidLines[rng() % std::size(kValidLines)];
    int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits && !s.empty(); ++e) {
      size_t at = rng() % s.size();
      if (rng() & 1) s[at] = char(uint8_t(s[at]) ^ (1u << (rng() % 8)));
      else s[at] = interesting[rng() % (sizeof interesting - 1)];
    }
    Exercise(s);
  }
}

TEST_F(ParserMutation, RandomTokenSoup) {
  std::mt19937 rng(4242);
  const char* pieces[] = {"甲", "次数", "点", ".", "横坐标", "(", ")", "[", "]", "{", "}", ",",
                          "=", "+", "-", "*", "÷", "1", "2.5", "\"t\"", "[2024年1月1日]", "#最大值",
                          "&计算", "真", "??", "信息框", "计算", "窗口1", "按钮1", " OR ", "新名",
                          "；", "“", "”", "@", "#", "!", ";", "'"};
  for (int round = 0; round < 3000; ++round) {
    std::string s;
    int n = int(rng() % 14);
    for (int i = 0; i < n; ++i) s += pieces[rng() % std::size(pieces)];
    Exercise(s);
  }
}

}  // namespace
}  // namespace lumo::test
