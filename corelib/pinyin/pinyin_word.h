#pragma once
// Matching a typed input word against names by pinyin. An input word (GBK, without its lead
// character) is made of:
//  - lowercase letters: the pinyin. With first letters and full pinyin, each Chinese character
//    of the name is typed as the first letter of one of its readings, as its initial zh, ch or
//    sh, or as the whole reading, freely mixed (qz, quzheng, qzheng for 取整); a reading that
//    starts with a vowel (an, e, ou) has no first letter and is typed whole. With shuangpin each
//    character is typed as the two keys of a reading (quvg for 取整), ";" being a key too.
//  - uppercase letters and digits, which match the same letter in either case and the same
//    digit in the name; "_"; and Chinese characters, which match themselves (j算j1 for 计算机1).
//  - at its end, optionally, a selection suffix: "'" and 1..9 or a letter (A..Z or a..z for
//    10..35), which picks an entry of the candidate list.
// Every reading of a character with several readings is accepted, and with southern
// pronunciations the pairs of syllable_spellings.h are too. A word matches a name when it
// types the whole name.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libraries/pinyin_calls.h"
#include "pinyin/pinyin_table.h"

namespace lumo::pinyin {

enum class Method { kPinyin, kShuangpin };

// ':' chooses shuangpin; any other lead character first letters and full pinyin.
Method MethodOfLead(int32_t lead);

// Removes a selection suffix from the end of `word` and returns the candidate number it
// chooses, counted from 0; -1 (and `word` unchanged) when there is none.
int SplitSelection(std::string_view& word);

class PreparedWord : public PinyinPrepared {
 public:
  // The word (without selection suffix) ready for comparison, or null when it cannot be a
  // pinyin word of the method: it has a character that input words do not have, no pinyin at
  // all, a shuangpin key pair that spells no syllable, or more units than kMaxUnits.
  static std::unique_ptr<PreparedWord> Prepare(std::string_view word, Method method);

  // True when the word types the whole GBK `name`.
  bool Matches(std::string_view name, bool southern) const;

  static constexpr size_t kMaxUnits = 96;

 private:
  // One position of the word: a pinyin letter, a shuangpin key pair, or a character that
  // matches itself.
  struct Unit {
    enum class Kind : uint8_t { kLetter, kKeyPair, kLiteral };
    Kind kind = Kind::kLiteral;
    uint8_t size = 0;            // kLiteral: bytes in `bytes`
    uint8_t syllableCount = 0;   // kKeyPair: syllables the keys spell
    char bytes[2] = {};          // kLetter: the letter; kLiteral: the character
    uint16_t offset = 0;         // kLetter: its offset in text_
    SyllableId syllables[3] = {};
  };

  // Marks in `next` the positions the unit at `p` and those after it reach by typing the GBK
  // character `ch`.
  void Step(std::string_view ch, size_t p, bool southern, bool* next) const;
  bool LiteralMatches(const Unit& unit, std::string_view ch) const;

  Method method_ = Method::kPinyin;
  std::vector<Unit> units_;
  std::string text_;  // the word; a kLetter unit's letter is text_[offset], the letters after it follow
};

// A whole input word prepared: its prepared forms (empty when it cannot be a pinyin word) and
// the candidate number its selection suffix chooses (-1 when none).
struct PreparedInput {
  std::vector<std::unique_ptr<PreparedWord>> words;
  int selection = -1;
};

PreparedInput PrepareInput(std::string_view word, int32_t lead);

// True when any prepared form of the input matches `name`.
bool InputMatches(const PreparedInput& input, std::string_view name, bool southern);

// The logic literal the word types (true for 真, false for 假), if any.
std::optional<bool> LogicLiteral(std::string_view word, int32_t lead, bool southern);

}  // namespace lumo::pinyin
