#include "pinyin/syllable_spellings.h"

#include <map>
#include <string_view>
#include <vector>

namespace lumo::pinyin {
namespace {

// The initial of a spelling whose southern partner differs, with that partner; the initial is
// empty when the spelling has none of them.
struct InitialPair {
  std::string_view initial;
  std::string_view partner;
};

InitialPair SouthernInitial(std::string_view s) {
  static constexpr InitialPair kPairs[] = {{"zh", "z"}, {"ch", "c"}, {"sh", "s"}, {"z", "zh"},
                                           {"c", "ch"}, {"s", "sh"}, {"n", "l"},  {"l", "n"},
                                           {"f", "h"},  {"h", "f"}};
  for (const InitialPair& p : kPairs) {
    if (s.starts_with(p.initial)) return p;
  }
  return {};
}

// The final's southern partner: -ang for -an and back, likewise -eng/-en and -ing/-in.
std::string SouthernFinal(std::string_view s) {
  for (std::string_view nasal : {"an", "en", "in"}) {
    if (s.ends_with(nasal)) return std::string(s) + "g";
    std::string withG = std::string(nasal) + "g";
    if (s.ends_with(withG)) return std::string(s.substr(0, s.size() - 1));
  }
  return {};
}

// Syllables without a vowel (m, n, ng, hm, hng) have no southern partners.
bool HasVowel(std::string_view s) { return s.find_first_of("aeiouv") != std::string_view::npos; }

std::vector<std::string> SouthernSpellings(std::string_view s) {
  if (!HasVowel(s)) return {std::string(s)};
  std::vector<std::string> finals = {std::string(s)};
  if (std::string other = SouthernFinal(s); !other.empty()) finals.push_back(other);
  std::vector<std::string> out = finals;
  InitialPair initial = SouthernInitial(s);
  if (!initial.initial.empty()) {
    for (const std::string& f : finals)
      out.push_back(std::string(initial.partner) + f.substr(initial.initial.size()));
  }
  return out;
}

// The form two syllables share when they sound alike with southern pronunciations: the
// partner pairs folded to one of each.
std::string SouthernKey(std::string_view s) {
  std::string key(s);
  if (!HasVowel(s)) return key;
  if (key.starts_with("zh") || key.starts_with("ch") || key.starts_with("sh")) key.erase(1, 1);
  else if (key[0] == 'l') key[0] = 'n';
  else if (key[0] == 'h') key[0] = 'f';
  for (std::string_view withG : {"ang", "eng", "ing"}) {
    if (key.ends_with(withG)) {
      key.pop_back();
      break;
    }
  }
  return key;
}

struct SpellingTable {
  std::vector<std::vector<std::string>> southern;  // per syllable: its southern spellings
  std::vector<int> southernKey;                    // per syllable: number of its southern key
  SpellingTable() {
    std::map<std::string, int> keys;
    for (int id = 0; id < SyllableCount(); ++id) {
      std::string_view s = SyllableText(SyllableId(id));
      southern.push_back(SouthernSpellings(s));
      auto [it, added] = keys.emplace(SouthernKey(s), int(keys.size()));
      southernKey.push_back(it->second);
    }
  }
};

const SpellingTable& Table() {
  static const SpellingTable table;
  return table;
}

}  // namespace

std::span<const std::string> SpellingsOf(SyllableId id, bool southern) {
  const std::vector<std::string>& all = Table().southern.at(id);
  return southern ? std::span<const std::string>(all) : std::span<const std::string>(all.data(), 1);
}

bool SameSyllable(SyllableId typed, SyllableId reading, bool southern) {
  if (typed == reading) return true;
  return southern && Table().southernKey.at(typed) == Table().southernKey.at(reading);
}

}  // namespace lumo::pinyin
