/*
 * Turns an input word into units and matches it against a name by walking a set of reached
 * positions. Prepare splits the word into letter, key-pair and literal units. Matches feeds the
 * name one GBK character at a time, and Step marks which word positions each reached position can
 * move to. The name matches when the last position is reached after its last character.
 * FirstLetters is a per-character bitmask cache that lets Step reject a letter before scanning
 * spellings.
 */
#include "pinyin/pinyin_word.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "pinyin/shuangpin.h"
#include "pinyin/syllable_spellings.h"

namespace lumo::pinyin {
namespace {

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A reading that starts with a vowel is a bare final: it has no first letter of its own.
bool IsBareFinal(std::string_view spelling) {
  return spelling[0] == 'a' || spelling[0] == 'e' || spelling[0] == 'o';
}

bool HasDoubleInitial(std::string_view spelling) {
  return spelling.size() > 2 && spelling[1] == 'h' &&
         (spelling[0] == 'z' || spelling[0] == 'c' || spelling[0] == 's');
}

// For every double-byte GBK character, the first letters of all spellings of all its readings
// (bit letter - 'a'). A letter can only start a reading of a character that has it here, so
// most names are rejected at their first character without looking at spellings.
class FirstLetters {
 public:
  // The table covers 126 leads (0x81..0xFE) by 191 trails (0x40..0xFE). Cells whose character has
  // no readings keep mask 0, so May rejects every letter for them.
  explicit FirstLetters(bool southern) : masks_(size_t(126) * 191) {
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        uint32_t mask = 0;
        for (SyllableId reading : ReadingsOf(uint8_t(lead), uint8_t(trail)))
          for (const std::string& spelling : SpellingsOf(reading, southern))
            if (IsLower(spelling[0])) mask |= 1u << (spelling[0] - 'a');
        masks_[Index(uint8_t(lead), uint8_t(trail))] = mask;
      }
    }
  }
  // True when some reading of the character may start with `letter`.
  bool May(std::string_view ch, char letter) const {
    uint8_t lead = uint8_t(ch[0]), trail = uint8_t(ch[1]);
    // Bytes outside the table answer true and leave the decision to the caller's own scan.
    if (lead < 0x81 || lead == 0xFF || trail < 0x40 || trail == 0xFF) return true;
    return (masks_[Index(lead, trail)] >> (letter - 'a')) & 1;
  }

 private:
  static size_t Index(uint8_t lead, uint8_t trail) {
    return size_t(lead - 0x81) * 191 + (trail - 0x40);
  }
  std::vector<uint32_t> masks_;
};

const FirstLetters& FirstLettersOf(bool southern) {
  // Both tables are built together on the first call, whichever setting it asks for, at about 96
  // KB of masks each.
  static const FirstLetters plain(false), withSouthern(true);
  return southern ? withSouthern : plain;
}

}  // namespace

Method MethodOfLead(int32_t lead) { return lead == ':' ? Method::kShuangpin : Method::kPinyin; }

int SplitSelection(std::string_view& word) {
  // For example, "quzh'3" gives 2 and leaves "quzh", while "ab'!" gives -1 and stays whole.
  if (word.size() < 2 || word[word.size() - 2] != '\'') return -1;
  char c = word.back();
  int selection = -1;
  if (c >= '1' && c <= '9') selection = c - '1';
  else if (IsUpper(c)) selection = 9 + (c - 'A');
  else if (IsLower(c)) selection = 9 + (c - 'a');
  if (selection >= 0) word.remove_suffix(2);
  return selection;
}

std::unique_ptr<PreparedWord> PreparedWord::Prepare(std::string_view word, Method method) {
  auto prepared = std::unique_ptr<PreparedWord>(new PreparedWord);
  prepared->method_ = method;
  prepared->text_ = std::string(word);
  bool hasPinyin = false;
  for (size_t i = 0; i < word.size();) {
    Unit unit;
    char c = word[i];
    // In shuangpin only key pairs spell. A lone last key, or a key followed by a non-key, fails
    // the whole word.
    if (method == Method::kShuangpin && IsShuangpinKey(c)) {
      if (i + 1 >= word.size() || !IsShuangpinKey(word[i + 1])) return nullptr;
      std::vector<SyllableId> spelled = ShuangpinSyllables(c, word[i + 1]);
      if (spelled.empty()) return nullptr;
      unit.kind = Unit::Kind::kKeyPair;
      // At most three of the syllables a pair spells are kept.
      unit.syllableCount = uint8_t(std::min(spelled.size(), std::size(unit.syllables)));
      std::copy_n(spelled.begin(), unit.syllableCount, unit.syllables);
      hasPinyin = true;
      i += 2;
    } else if (method == Method::kPinyin && IsLower(c)) {
      unit.kind = Unit::Kind::kLetter;
      unit.bytes[0] = c;
      // The offset lets Step read this letter and the letters after it in text_.
      unit.offset = uint16_t(i);
      hasPinyin = true;
      i += 1;
    } else if (IsUpper(c) || IsDigit(c) || c == '_') {
      unit.bytes[0] = c;
      unit.size = 1;
      i += 1;
    } else if (IsGbkLeadByte(uint8_t(c)) && i + 1 < word.size()) {
      unit.bytes[0] = c;
      unit.bytes[1] = word[i + 1];
      unit.size = 2;
      i += 2;
    } else {
      return nullptr;
    }
    // The check comes before the push, so a word needing a 97th unit gives null.
    if (prepared->units_.size() == kMaxUnits) return nullptr;
    prepared->units_.push_back(unit);
  }
  // A word made only of literal units, such as "A1", gives null.
  if (!hasPinyin) return nullptr;
  return prepared;
}

bool PreparedWord::LiteralMatches(const Unit& unit, std::string_view ch) const {
  if (unit.size != ch.size()) return false;
  if (unit.size == 2) return unit.bytes[0] == ch[0] && unit.bytes[1] == ch[1];
  // An uppercase unit matches the name's byte in either case through AsciiUpper. Digits and '_'
  // must match exactly.
  return IsUpper(unit.bytes[0]) ? AsciiUpper(uint8_t(ch[0])) == uint8_t(unit.bytes[0])
                                : unit.bytes[0] == ch[0];
}

void PreparedWord::Step(std::string_view ch, size_t p, bool southern, bool* next) const {
  const Unit& unit = units_[p];
  if (unit.kind == Unit::Kind::kLiteral) {
    if (LiteralMatches(unit, ch)) next[p + 1] = true;
    return;
  }
  // Letters and key pairs match only double-byte characters.
  if (ch.size() != 2) return;
  std::span<const SyllableId> readings = ReadingsOf(uint8_t(ch[0]), uint8_t(ch[1]));
  if (unit.kind == Unit::Kind::kKeyPair) {
    for (SyllableId reading : readings) {
      for (int k = 0; k < unit.syllableCount; ++k) {
        if (SameSyllable(unit.syllables[k], reading, southern)) {
          next[p + 1] = true;
          return;
        }
      }
    }
    return;
  }
  // The letters from this unit on, up to the end of the word: a spelling matches only lowercase
  // letters, so it never runs past the word's current run of letters.
  std::string_view rest = std::string_view(text_).substr(unit.offset);
  // rest[0] is this unit's own letter, because offset points at it.
  if (!FirstLettersOf(southern).May(ch, rest[0])) return;
  for (SyllableId reading : readings) {
    for (const std::string& spelling : SpellingsOf(reading, southern)) {
      if (rest[0] != spelling[0]) continue;
      // A letter unit moves forward three ways. The first letter alone advances one position
      // unless the spelling is a bare final. zh/ch/sh advances two when the next letter is h. The
      // whole spelling advances by its length. For example, rest "zheng" for 整 marks p+1, p+2 and
      // p+5.
      if (!IsBareFinal(spelling)) next[p + 1] = true;
      if (HasDoubleInitial(spelling) && rest.size() > 1 && rest[1] == 'h') next[p + 2] = true;
      if (rest.starts_with(spelling)) next[p + spelling.size()] = true;
    }
  }
}

bool PreparedWord::Matches(std::string_view name, bool southern) const {
  const size_t n = units_.size();
  // The positions of the word reached after each character; the two buffers trade places.
  std::array<bool, kMaxUnits + 1> first, second;
  // Only the first n+1 entries of each buffer are used, and Prepare keeps n at or below kMaxUnits.
  bool* reach = first.data();
  bool* next = second.data();
  std::fill_n(reach, n + 1, false);
  reach[0] = true;
  for (size_t i = 0; i < name.size();) {
    size_t length = GbkCharLength(name, i);
    std::string_view ch = name.substr(i, length);
    i += length;
    std::fill_n(next, n + 1, false);
    for (size_t p = 0; p < n; ++p)
      if (reach[p]) Step(ch, p, southern, next);
    // Stops as soon as no position is reached, without reading the rest of the name.
    if (std::find(next, next + n + 1, true) == next + n + 1) return false;
    std::swap(reach, next);
  }
  // An empty name never matches, since every prepared word has at least one unit.
  return reach[n];
}

PreparedInput PrepareInput(std::string_view word, int32_t lead) {
  PreparedInput input;
  input.selection = SplitSelection(word);
  // When the word cannot be prepared, `words` stays empty while `selection` still holds the
  // suffix.
  if (auto prepared = PreparedWord::Prepare(word, MethodOfLead(lead)))
    input.words.push_back(std::move(prepared));
  return input;
}

bool InputMatches(const PreparedInput& input, std::string_view name, bool southern) {
  for (const auto& word : input.words) {
    if (word->Matches(name, southern)) return true;
  }
  return false;
}

std::optional<bool> LogicLiteral(std::string_view word, int32_t lead, bool southern) {
  PreparedInput input = PrepareInput(word, lead);
  // 真 is tried first, so a word that types both 真 and 假 gives true.
  if (InputMatches(input, "真", southern)) return true;
  if (InputMatches(input, "假", southern)) return false;
  return std::nullopt;
}

}  // namespace lumo::pinyin
