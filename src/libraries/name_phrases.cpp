/*
 * Collects phrase lists from free text and offers them for completion by pinyin. ReadPhrases keeps
 * each distinct whitespace-separated piece made wholly of GB2312 double-byte characters, and
 * TidyPhrases writes those out one per CRLF line. FindPhraseWord takes the lowercase word ending
 * at the caret. MatchingPhrases filters the list against that word through the caller's prepare
 * and compare callbacks.
 */
#include "libraries/name_phrases.h"

#include <algorithm>

namespace lumo {

namespace {

// Lead B0 to F7 and trail A1 to FE cover the GB2312 character rows and leave out the symbol rows
// below B0.
bool IsGb2312Chinese(uint8_t lead, uint8_t trail) {
  return lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE;
}

// Splits at the separators and hands each non-empty piece to `take`.
template <class F>
void ForEachPiece(std::string_view text, F take) {
  size_t i = 0, start = 0;
  auto flush = [&](size_t end) {
    if (end > start) take(text.substr(start, end - start));
  };
  while (i < text.size()) {
    const uint8_t b = uint8_t(text[i]);
    if (b == 0x1A) break;  // the end of the text
    if (b == ' ' || b == '\t' || b == '\r' || b == '\n') {
      flush(i);
      start = ++i;
    } else if (b >= 0x81 && i + 1 < text.size()) {
      // The ideographic space (A1 A1) separates too; other double bytes are characters.
      if (b == 0xA1 && uint8_t(text[i + 1]) == 0xA1) {
        flush(i);
        start = i += 2;
      } else {
        // A lead byte takes its trail byte with it, so the trail is never tested as a separator; a
        // lead byte in the last position falls to the single-byte step.
        i += 2;
      }
    } else {
      ++i;
    }
  }
  flush(std::min(i, text.size()));
}

bool WhollyChinese(std::string_view phrase) {
  if (phrase.size() % 2 != 0) return false;
  for (size_t i = 0; i < phrase.size(); i += 2)
    if (!IsGb2312Chinese(uint8_t(phrase[i]), uint8_t(phrase[i + 1]))) return false;
  return true;
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsSuffixChar(char c) { return (c >= '1' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::vector<std::string> ReadPhrases(std::string_view text) {
  std::vector<std::string> phrases;
  ForEachPiece(text, [&](std::string_view piece) {
    if (!WhollyChinese(piece)) return;
    // Duplicates are dropped by a linear search, so each phrase keeps its first position.
    if (std::find(phrases.begin(), phrases.end(), piece) == phrases.end()) phrases.emplace_back(piece);
  });
  return phrases;
}

std::string TidyPhrases(std::string_view text) {
  std::string out;
  for (const std::string& p : ReadPhrases(text)) out += p + "\r\n";
  return out;
}

PhraseWord FindPhraseWord(std::string_view text, int32_t caret) {
  PhraseWord w;
  int32_t end = std::clamp<int32_t>(caret, 0, int32_t(text.size()));
  // A selection suffix ("'" and a label character) stays part of the word.
  int32_t letters = end;
  // Example: in "ab;nihao'2" with the caret at 10, the suffix "'2" is set aside and the scan finds
  // "nihao" from 3. The word is then "nihao'2", with lead ';' and start 2; '0' is not a suffix
  // character.
  if (letters >= 2 && text[size_t(letters) - 2] == '\'' && IsSuffixChar(text[size_t(letters) - 1])) letters -= 2;
  int32_t start = letters;
  while (start > 0 && IsLower(text[size_t(start) - 1])) --start;
  if (start == letters) return w;  // no letters before the caret
  w.start = start;
  w.end = end;
  w.word = std::string(text.substr(size_t(start), size_t(end - start)));
  if (start > 0) {
    const char before = text[size_t(start) - 1];
    if (before == ';' || before == ':') {
      w.lead = before;
      w.start = start - 1;
    } else if (before == '\'') {
      w.selectOnly = true;  // an English word: selected, never replaced
      w.start = start - 1;
    }
  }
  return w;
}

std::vector<std::string> MatchingPhrases(const std::vector<std::string>& phrases, const PhraseWord& word,
                                         char defaultLead, bool southern, const PinyinCalls& pinyin,
                                         int32_t* selection) {
  *selection = -1;
  std::vector<std::string> found;
  // The selection is already -1, so it stays -1 on these early returns.
  if (word.empty() || word.selectOnly || !pinyin.prepare || !pinyin.compare) return found;
  char lead = word.lead ? word.lead : defaultLead;
  if (lead != ':') lead = ';';  // phrases are pinyin: the English method compares as pinyin
  PinyinPreparedList list;
  *selection = pinyin.prepare(word.word.c_str(), lead, southern ? 1 : 0, &list);
  for (const std::string& p : phrases)
    if (list.count > 0 && pinyin.compare(p.c_str(), &list, southern ? 1 : 0)) found.push_back(p);
  // The prepared items are released with delete, so prepare must allocate each of them with new.
  for (int32_t i = 0; i < list.count; ++i) delete list.items[i];
  return found;
}

}  // namespace lumo
