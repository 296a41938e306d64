/*
 * Looks up the generated tables. kReadingStarts holds one offset into kReadings per lead/trail
 * cell, in row-major order, plus a closing end offset. A character's readings run from its own
 * entry up to the next one.
 */
#include "pinyin/pinyin_table.h"

#include <algorithm>
#include <iterator>

namespace lumo::pinyin {
namespace {

#include "pinyin/pinyin_table.inc"

constexpr int kTrailsPerLead = kTableLastTrail - kTableFirstTrail + 1;
// One start per cell plus the final end is what lets ReadingsOf read kReadingStarts[k + 1] for the
// last cell.
static_assert(std::size(kReadingStarts) ==
              size_t((kTableLastLead - kTableFirstLead + 1) * kTrailsPerLead + 1));

}  // namespace

std::span<const SyllableId> ReadingsOf(uint8_t lead, uint8_t trail) {
  if (lead < kTableFirstLead || lead > kTableLastLead || trail < kTableFirstTrail ||
      trail > kTableLastTrail)
    return {};
  int k = (lead - kTableFirstLead) * kTrailsPerLead + (trail - kTableFirstTrail);
  return std::span<const SyllableId>(kReadings + kReadingStarts[k],
                                     kReadings + kReadingStarts[k + 1]);
}

int SyllableCount() { return int(std::size(kSyllables)); }

std::string_view SyllableText(SyllableId id) {
  return id < std::size(kSyllables) ? std::string_view(kSyllables[id]) : std::string_view();
}

int FindSyllable(std::string_view text) {
  auto begin = std::begin(kSyllables), end = std::end(kSyllables);
  // The binary search needs kSyllables sorted by byte order. It yields an index only on an exact
  // match, so a prefix such as "zh" gives -1.
  auto it = std::lower_bound(begin, end, text,
                             [](const char* s, std::string_view t) { return std::string_view(s) < t; });
  return (it != end && std::string_view(*it) == text) ? int(it - begin) : -1;
}

}  // namespace lumo::pinyin
