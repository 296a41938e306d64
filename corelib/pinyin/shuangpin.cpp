/*
 * Turns a two-key shuangpin chord into the pinyin syllables it can spell. InitialOfKey maps the
 * first key to an initial and FinalsOfKey maps the second key to one or more candidate finals.
 * ShuangpinSyllables then joins the initial to each candidate in listed order and keeps only the
 * ids that FindSyllable accepts.
 */
#include "pinyin/shuangpin.h"

#include <string>
#include <string_view>

namespace lumo::pinyin {
namespace {

// The initial a key stands for; null for a key that is no initial (a, e).
const char* InitialOfKey(char key) {
  switch (key) {
    case 'v': return "zh";
    case 'i': return "ch";
    case 'u': return "sh";
    // 'o' gives the empty initial, which is kept distinct from null: it means a syllable with no
    // initial, not a key that starts nothing.
    case 'o': return "";
    case 'a':
    case 'e': return nullptr;
    default: break;
  }
  static const char* const kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                         "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                         "s", "t", "u", "v", "w", "x", "y", "z"};
  // Any other lowercase key is its own initial, picked by key - 'a' (so 'b' gives "b"). Keys
  // outside a to z, such as ';', give null.
  return (key >= 'a' && key <= 'z') ? kLetters[key - 'a'] : nullptr;
}

// The finals a key stands for, separated by spaces.
std::string_view FinalsOfKey(char key) {
  switch (key) {
    case 'a': return "a";
    case 'b': return "ou";
    case 'c': return "iao";
    case 'd': return "iang uang";
    case 'e': return "e";
    case 'f': return "en";
    case 'g': return "eng";
    case 'h': return "ang";
    case 'i': return "i";
    case 'j': return "an";
    case 'k': return "ao";
    case 'l': return "ai";
    case 'm': return "ian";
    case 'n': return "in";
    case 'o': return "o uo";
    case 'p': return "un";
    case 'q': return "iu";
    case 'r': return "uan er";
    case 's': return "ong iong";
    case 't': return "ue ve";
    case 'u': return "u";
    case 'v': return "ui ve";
    case 'w': return "ia ua";
    case 'x': return "ie";
    case 'y': return "uai v";
    case 'z': return "ei";
    case ';': return "ing";
    default: return "";
  }
}

}  // namespace

std::vector<SyllableId> ShuangpinSyllables(char initialKey, char finalKey) {
  std::vector<SyllableId> out;
  const char* initial = InitialOfKey(initialKey);
  // A null initial means the first key cannot begin a chord, so the result is empty.
  if (!initial) return out;
  std::string_view finals = FinalsOfKey(finalKey);
  while (!finals.empty()) {
    size_t space = finals.find(' ');
    std::string_view final = finals.substr(0, space);
    // Consumes one final per pass; when no space is left, the rest is the last final and finals
    // becomes empty. For example, "iang uang" yields "iang" and then "uang".
    finals = space == std::string_view::npos ? std::string_view() : finals.substr(space + 1);
    // er is typed "or" only: with an initial, r is uan.
    if (final == "er" && *initial) continue;
    int id = FindSyllable(std::string(initial) + std::string(final));
    // Combinations that FindSyllable rejects with a negative id are dropped, so a chord may yield
    // none, one or two syllables.
    if (id >= 0) out.push_back(SyllableId(id));
  }
  return out;
}

}  // namespace lumo::pinyin
