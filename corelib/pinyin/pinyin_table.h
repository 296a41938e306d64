#pragma once
// The readings of the GB2312 Chinese characters (generated into pinyin_table.inc from a pinyin
// dictionary package by corelib/tools/make_pinyin_table.py). A reading is a syllable id: an
// index into the sorted list of the toneless syllables that occur, spelled in lowercase
// letters with v for u-umlaut.
#include <cstdint>
#include <span>
#include <string_view>

namespace lumo::pinyin {

using SyllableId = uint16_t;

// The readings of the GBK character lead/trail, most common first; empty for any character
// outside GB2312's Chinese characters.
std::span<const SyllableId> ReadingsOf(uint8_t lead, uint8_t trail);

int SyllableCount();
std::string_view SyllableText(SyllableId id);
// The id of a spelled syllable, or -1 when no GB2312 character has that reading.
int FindSyllable(std::string_view text);

}  // namespace lumo::pinyin
