// Typed input words against names: first letters and full pinyin mixed, shuangpin, southern
// pronunciations, characters that match themselves, the selection suffix, and which words
// cannot be pinyin words at all.
#include <gtest/gtest.h>

#include <string>

#include "pinyin/pinyin_word.h"

namespace lumo::pinyin {
namespace {

struct MatchCase {
  const char* word;  // with no lead character
  const char* name;
  bool matches;
};

bool Types(const char* word, int32_t lead, const char* name, bool southern) {
  PreparedInput input = PrepareInput(word, lead);
  return InputMatches(input, name, southern);
}

void ExpectCases(const std::vector<MatchCase>& cases, int32_t lead, bool southern) {
  for (const MatchCase& c : cases)
    EXPECT_EQ(Types(c.word, lead, c.name, southern), c.matches)
        << c.word << " / " << c.name << (southern ? " (southern)" : "");
}

TEST(PinyinWord, FirstLettersAndFullPinyinMixed) {
  ExpectCases({
                  {"qz", "取整", true},
                  {"quzheng", "取整", true},
                  {"qzheng", "取整", true},
                  {"quz", "取整", true},
                  {"qzh", "取整", true},        // zh, ch and sh stand as initials
                  {"qzhe", "取整", false},      // a syllable's beginning is no spelling
                  {"q", "取整", false},         // the whole name must be typed
                  {"qzz", "取整", false},
                  {"int", "取整", false},       // found only by its English name, elsewhere
                  {"sz", "数值", true},
                  {"shuzhi", "数值", true},
                  {"sz", "数值型", false},
                  {"xc", "相乘", true},
                  {"xc", "相除", true},
                  {"xiangcheng", "相除", false},
                  {"xiangcheng", "相乘", true},
                  {"xianggcheng", "相乘", false},
                  {"xian", "西安", true},       // xi + an as well as one syllable
                  {"xian", "先", true},
              },
              ';', false);
}

TEST(PinyinWord, EveryReadingOfAPolyphonicCharacter) {
  ExpectCases({
                  {"yh", "银行", true},
                  {"yinhang", "银行", true},
                  {"yinxing", "银行", true},
                  {"xd", "行动", true},
                  {"hangdong", "行动", true},
                  {"cd", "长度", true},
                  {"zhangdu", "长度", true},
                  {"changduo", "长度", true},
                  {"lv", "效率", false},
                  {"xl", "效率", true},
                  {"xiaolv", "效率", true},
                  {"xiaoshuai", "效率", true},
              },
              ';', false);
}

// A reading that is a bare final (an, e, ou) has no first letter: it is typed whole.
TEST(PinyinWord, BareFinalsAreTypedWhole) {
  ExpectCases({
                  {"an", "按钮", false},
                  {"ann", "按钮", true},
                  {"anniu", "按钮", true},
                  {"ez", "额子", true},         // e is that whole reading
                  {"ez", "儿子", false},
                  {"erz", "儿子", true},
                  {"oz", "偶子", false},
                  {"ouz", "偶子", true},
              },
              ';', false);
}

// Uppercase letters, digits, "_" and Chinese characters match themselves at their position;
// lowercase letters are pinyin only.
TEST(PinyinWord, CharactersThatMatchThemselves) {
  ExpectCases({
                  {"j算j1", "计算机1", true},
                  {"jsj1", "计算机1", true},
                  {"jsj2", "计算机1", false},
                  {"jsj", "计算机1", false},
                  {"如果z", "如果真", true},
                  {"如果z", "如果", false},
                  {"rgz", "如果真", true},
                  {"Xzb", "x坐标", true},
                  {"Xzb", "X坐标", true},
                  {"xzb", "x坐标", false},
                  {"Yzb", "x坐标", false},
                  {"jl_1", "记录_1", true},
                  {"jl1", "记录_1", false},
                  {"j录", "记录", true},
                  {"j记", "记录", false},
              },
              ';', false);
}

TEST(PinyinWord, SouthernPronunciations) {
  struct SouthernCase {
    const char* word;
    const char* name;
    bool southern;  // matches with southern pronunciations
    bool standard;  // matches without them
  } cases[] = {
      {"zengsu", "整数", true, false},    // z = zh, s = sh
      {"zhengshu", "整数", true, true},
      {"cengxu", "程序", true, false},    // c = ch, eng
      {"zhengchu", "增加", false, false},
      {"zhengjia", "增加", true, false},  // both ways: zh = z
      {"nj", "路径", true, false},        // n = l
      {"lan", "男", true, false},
      {"fj", "汇集", true, false},        // f = h
      {"hj", "汇集", true, true},
      {"xingxi", "信息", true, false},    // in = ing
      {"xinzuan", "形状", true, false},   // ing = in, zhuang = zuan
      {"yang", "颜", true, false},        // ian = iang
      {"zsh", "整数", true, true},        // first letters need no southern help
      {"zs", "整数", true, true},
      {"cs", "测试", true, true},
      {"csi", "测试", true, false},       // si for shi
      {"ss", "测试", false, false},       // c and s stay apart
  };
  for (const SouthernCase& c : cases) {
    EXPECT_EQ(Types(c.word, ';', c.name, true), c.southern) << c.word << " / " << c.name;
    EXPECT_EQ(Types(c.word, ';', c.name, false), c.standard) << c.word << " / " << c.name;
  }
}

TEST(PinyinWord, Shuangpin) {
  ExpectCases({
                  {"quvg", "取整", true},
                  {"qu整", "取整", true},
                  {"xdig", "相乘", true},
                  {"xdig", "相除", false},
                  {"xdiu", "相除", true},
                  {"uuvi", "数值", true},
                  {"ojnq", "按钮", true},
                  {"orzi", "儿子", true},
                  {"yhxk", "银行", false},
                  {"ynhh", "银行", true},
                  {"ynx;", "银行", true},     // ";" is the key of ing
                  {"lyxk", "绿", false},
                  {"ly", "绿", true},
                  {"qz", "取整", false},      // two keys for every character
              },
              ':', false);
  // The same words read as first letters and full pinyin.
  EXPECT_FALSE(Types("quvg", ';', "取整", false));
  // Southern pronunciations apply to the syllables the keys spell.
  EXPECT_TRUE(Types("zg", ':', "整", true));   // zeng for zheng
  EXPECT_FALSE(Types("zg", ':', "整", false));
  EXPECT_TRUE(Types("lj", ':', "男", true));
}

TEST(PinyinWord, SelectionSuffix) {
  struct Case {
    const char* word;
    int selection;
  } cases[] = {
      {"xc", -1},    {"xc'1", 0},  {"xc'2", 1},  {"xc'9", 8},
      {"xc'A", 9},   {"xc'a", 9},  {"xc'Z", 34}, {"xc'z", 34},
  };
  for (const Case& c : cases) {
    PreparedInput input = PrepareInput(c.word, ';');
    EXPECT_EQ(input.selection, c.selection) << c.word;
    // The suffix is no part of the name.
    EXPECT_TRUE(InputMatches(input, "相乘", false)) << c.word;
    EXPECT_TRUE(InputMatches(input, "相除", false)) << c.word;
  }
  PreparedInput shuangpin = PrepareInput("xdig'3", ':');
  EXPECT_EQ(shuangpin.selection, 2);
  EXPECT_TRUE(InputMatches(shuangpin, "相乘", false));
}

TEST(PinyinWord, WordsThatCannotBePinyin) {
  struct Case {
    const char* word;
    int32_t lead;
  } cases[] = {
      {"", ';'},       {"123", ';'},   {"ABC", ';'},  {"取整", ';'},   {"_1", ';'},
      {"q z", ';'},    {"q-z", ';'},   {"q.z", ';'},  {"xc'", ';'},    {"xc'0", ';'},
      {"x'c'1", ';'},  {"'1", ';'},    {"quv", ':'},  {"qv", ':'},     {"aa", ':'},
      {"quvg1'", ':'}, {"\xC8", ';'},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(PrepareInput(c.word, c.lead).words.empty()) << c.word << " " << char(c.lead);
  }
  std::string longWord(PreparedWord::kMaxUnits + 1, 'a');
  EXPECT_TRUE(PrepareInput(longWord, ';').words.empty());
  EXPECT_FALSE(PrepareInput(longWord.substr(1), ';').words.empty());
}

TEST(PinyinWord, LogicLiterals) {
  struct Case {
    const char* word;
    int32_t lead;
    bool southern;
    std::optional<bool> literal;
  } cases[] = {
      {"z", ';', false, true},      {"zhen", ';', false, true},  {"j", ';', false, false},
      {"jia", ';', false, false},   {"真", ';', false, std::nullopt},  // no pinyin in it    {"zh", ';', false, true},
      {"zen", ';', false, std::nullopt}, {"zen", ';', true, true}, {"zheng", ';', true, true},
      {"vf", ':', false, true},     {"jw", ':', false, false},   {"zf", ':', true, true},
      {"zf", ':', false, std::nullopt}, {"x", ';', false, false},  // 假 reads xia too
      {"q", ';', false, std::nullopt},
      {"zz", ';', false, std::nullopt}, {"", ';', false, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LogicLiteral(c.word, c.lead, c.southern), c.literal) << c.word;
}

}  // namespace
}  // namespace lumo::pinyin
