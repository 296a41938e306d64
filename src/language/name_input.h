#pragma once
// How a typed word is matched against the names it may denote. A name may be typed with a lead
// character that chooses the input method: ";" pinyin (first letters or full pinyin), ":"
// shuangpin, "'" English (the name exactly as typed). Exact matching (letter case aside, GBK
// characters as units) is always available; the pinyin methods extend this interface.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/gbk.h"

namespace lumo {

enum class InputLead : char { kNone = 0, kPinyin = ';', kShuangpin = ':', kEnglish = '\'' };

// One entry of the candidate list: the name and, for display, its owner (a subprogram's program
// set, a library item's library, another user item's kind label). GBK.
struct NameCandidate {
  std::string name;
  std::string owner;
};

// What the user did with the candidate list.
struct CandidateChoice {
  enum class Kind : uint8_t {
    kChosen,     // `index` is the chosen entry
    kCancelled,  // the list was closed: back to editing
    kDraft,      // 存为草稿后退出编辑: the row is stored as a draft
  };
  Kind kind = Kind::kChosen;
  int32_t index = 0;
};

// Shows the candidate list ("请选择：") for an input word that several names match. The
// environment implements it with its dialog; without one the first candidate is taken.
class CandidateChooser {
 public:
  virtual ~CandidateChooser() = default;
  // `offerDraft`: whether the list offers to store the row as a draft (not in phrase lookup).
  virtual CandidateChoice Choose(std::string_view word, std::span<const NameCandidate> candidates,
                                 bool offerDraft) = 0;
};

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
