#pragma once
// The name phrases of name input: the phrase file "name.txt" beside the environment, whose
// wholly Chinese phrases replace an input word typed into a name cell when Space is pressed
// (sz → 数值). Reading and tidying the file, finding the input word before the caret, and
// choosing the phrases the word matches through the core library's pinyin comparison.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libraries/pinyin_calls.h"

namespace lumo {

inline constexpr const char kPhraseFileName[] = "name.txt";
inline constexpr const char kPhraseFileWriteFailed[] = "写出名称词组文件失败!";

// The phrases of a phrase file's text: split at spaces, tabs, line breaks and the ideographic
// space, ended by a 0x1A; a phrase with any character that is not a GB2312 Chinese character is
// skipped whole; a phrase met again is kept once, at its first place.
std::vector<std::string> ReadPhrases(std::string_view text);
// The text the phrase editor's 自动整理 makes: the valid phrases, one per line ("\r\n").
std::string TidyPhrases(std::string_view text);

// The input word before the caret of a name cell's edit text (GBK byte offsets).
struct PhraseWord {
  int32_t start = 0, end = 0;  // the bytes the phrase would replace: the word with its lead
  std::string word;            // the letters with the selection suffix, without the lead
  char lead = 0;               // ';' or ':' typed in front of the letters, else 0
  bool selectOnly = false;     // an "'" stands in front: the word is only selected
  bool empty() const { return end <= start; }
};
PhraseWord FindPhraseWord(std::string_view text, int32_t caret);

// The phrases `word` matches with the method `lead` (the default method's lead when the word
// has none), in the file's order; `*selection` receives the selection suffix's number or -1.
// Without the core library's comparison (a null function) nothing matches.
std::vector<std::string> MatchingPhrases(const std::vector<std::string>& phrases, const PhraseWord& word,
                                         char defaultLead, bool southern, const PinyinCalls& pinyin,
                                         int32_t* selection);

}  // namespace lumo
