#pragma once
// Shuangpin (double pinyin) with the key scheme of the Windows shuangpin input method: every
// syllable is two keys, its initial's key and its final's key. The initials are their own
// letters except zh = v, ch = i, sh = u, and o stands for a syllable without initial (an = oj,
// er = or). The finals: a a, ai l, an j, ang h, ao k, e e, ei z, en f, eng g, er r, i i,
// ia/ua w, ian m, iang/uang d, iao c, ie x, in n, ing ";", iong/ong s, iu q, o/uo o, ou b,
// u u, uai/v y, uan r, ue/ve t, ui v, un p.
#include <vector>

#include "pinyin/pinyin_table.h"

namespace lumo::pinyin {

// The syllables the two keys spell (at most a few, since some final keys carry two finals);
// empty when they spell no syllable of a GB2312 character.
std::vector<SyllableId> ShuangpinSyllables(char initialKey, char finalKey);

// True for a key that may stand in a shuangpin word: a lowercase letter or ";".
inline bool IsShuangpinKey(char c) { return (c >= 'a' && c <= 'z') || c == ';'; }

}  // namespace lumo::pinyin
