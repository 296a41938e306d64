// The shuangpin key scheme: known spellings, pairs that spell nothing, and every syllable with
// a vowel reachable by some key pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "pinyin/shuangpin.h"

namespace lumo::pinyin {
namespace {

std::vector<std::string> Spelled(const char* keys) {
  std::vector<std::string> out;
  for (SyllableId id : ShuangpinSyllables(keys[0], keys[1])) out.emplace_back(SyllableText(id));
  return out;
}

TEST(Shuangpin, KnownSpellings) {
  struct Case {
    const char* keys;
    const char* syllable;
  } cases[] = {
      {"vg", "zheng"}, {"ig", "cheng"}, {"uu", "shu"},  {"qu", "qu"},    {"xd", "xiang"},
      {"gd", "guang"}, {"oa", "a"},     {"ol", "ai"},   {"oj", "an"},    {"oh", "ang"},
      {"ok", "ao"},    {"oe", "e"},     {"oz", "ei"},   {"of", "en"},    {"dg", "deng"},
      {"or", "er"},    {"oo", "o"},     {"ob", "ou"},   {"ly", "lv"},    {"lt", "lve"},
      {"nv", "nve"},   {"jr", "juan"},  {"lr", "luan"}, {"jp", "jun"},   {"ju", "ju"},
      {"xs", "xiong"}, {"ks", "kong"},  {"gw", "gua"},  {"jw", "jia"},   {"gy", "guai"},
      {"dv", "dui"},   {"dx", "die"},   {"dc", "diao"}, {"dm", "dian"},  {"bn", "bin"},
      {"b;", "bing"},  {"dq", "diu"},   {"lo", "luo"},  {"lo", "lo"},    {"yb", "you"},
      {"yt", "yue"},   {"wz", "wei"},   {"ys", "yong"}, {"yi", "yi"},    {"wu", "wu"},
      {"ij", "chan"},  {"vh", "zhang"}, {"uf", "shen"}, {"ia", "cha"},   {"vl", "zhai"},
      {"ip", "chun"},  {"ur", "shuan"}, {"vk", "zhao"}, {"ib", "chou"},  {"ui", "shi"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> spelled = Spelled(c.keys);
    EXPECT_NE(std::find(spelled.begin(), spelled.end(), c.syllable), spelled.end())
        << c.keys << " -> " << c.syllable;
  }
}

TEST(Shuangpin, PairsThatSpellNothing) {
  for (const char* keys : {"ae", "ea", "qv", "bt", "ox", "ou", "oi", "fq", ";a", "a;", "z1"})
    EXPECT_TRUE(Spelled(keys).empty()) << keys;
}

// Every syllable with a vowel that some GB2312 character reads can be typed; those without
// (m, n, ng, hm, hng) have no key pair in the scheme.
TEST(Shuangpin, EverySyllableWithAVowelHasAKeyPair) {
  std::set<std::string> reached;
  const std::string keys = "abcdefghijklmnopqrstuvwxyz;";
  for (char a : keys)
    for (char b : keys)
      for (SyllableId id : ShuangpinSyllables(a, b)) reached.emplace(SyllableText(id));
  for (int id = 0; id < SyllableCount(); ++id) {
    std::string s(SyllableText(SyllableId(id)));
    bool hasVowel = s.find_first_of("aeiouv") != std::string::npos;
    EXPECT_EQ(reached.count(s) == 1, hasVowel) << s;
  }
}

}  // namespace
}  // namespace lumo::pinyin
