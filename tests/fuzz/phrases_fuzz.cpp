// The phrase file name.txt: its phrases read and tidied as the editor and the phrase editor do,
// then matched against an input word through the core library's pinyin comparison.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "libraries/name_phrases.h"
#include "pinyin/pinyin_exports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lumo;
  static const PinyinCalls pinyin = pinyin::InProcessPinyinCalls();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> phrases = ReadPhrases(text);
  // Tidying is idempotent: the tidied text reads back as the same phrases.
  const std::string tidy = TidyPhrases(text);
  if (ReadPhrases(tidy) != phrases) __builtin_trap();
  int32_t selection = -1;
  for (const char* word : {"sz", ":quvg", "jisuanji'2"}) {
    const std::string w(word);
    (void)MatchingPhrases(phrases, FindPhraseWord(w, int32_t(w.size())), ';', size % 2 == 0,
                          pinyin, &selection);
  }
  return 0;
}
