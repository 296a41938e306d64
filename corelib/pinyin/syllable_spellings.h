#pragma once
// How a syllable may be typed. Without southern pronunciations a syllable is typed only as
// itself. With them, speakers who do not tell these sounds apart may type either of each pair:
// the initials z/zh, c/ch, s/sh, n/l and f/h, and the finals -an/-ang, -en/-eng and -in/-ing
// (which covers -ian/-iang and -uan/-uang). So zhang may also be typed zang, zhan or zan.
#include <span>
#include <string>

#include "pinyin/pinyin_table.h"

namespace lumo::pinyin {

// The spellings that type the syllable, the syllable's own spelling first.
std::span<const std::string> SpellingsOf(SyllableId id, bool southern);

// True when the syllable `typed` (spelled out whole, as shuangpin does) stands for `reading`.
bool SameSyllable(SyllableId typed, SyllableId reading, bool southern);

}  // namespace lumo::pinyin
