#pragma once
// How a typed word is matched against the names it may denote. A name may be typed with a lead
// character that chooses the input method: ";" pinyin (first letters or full pinyin), ":"
// shuangpin, "'" English (the name exactly as typed). Exact matching (letter case aside, GBK
// characters as units) is always available; the pinyin methods extend this interface.
#include <string_view>

#include "base/gbk.h"

namespace lumo {

enum class InputLead : char { kNone = 0, kPinyin = ';', kShuangpin = ':', kEnglish = '\'' };

class NameInput {
 public:
  virtual ~NameInput() = default;
  // True when `typed` (without its lead character) denotes `candidate` through the input
  // method chosen by `lead` (or the default method when there is no lead).
  virtual bool Matches(std::string_view typed, InputLead lead, std::string_view candidate) const {
    return GbkNamesEqual(typed, candidate);
  }
};

}  // namespace lumo
