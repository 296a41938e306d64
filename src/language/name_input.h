#pragma once
// How a typed word is matched against the names it may denote. A name may be typed with a lead
// character that chooses the input method: ";" pinyin (first letters or full pinyin), ":"
// shuangpin, "'" English (the name exactly as typed). Exact matching (letter case aside, GBK
// characters as units) is always available; the pinyin methods extend this interface.
// The parser prepares a word once and compares the prepared form with every candidate.
#include <cstdint>
#include <memory>
#include <optional>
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

// A typed word read with its input method, ready to be compared with every name of a context.
class NameMatcher {
 public:
  virtual ~NameMatcher() = default;
  // True when the word types the whole GBK `name`.
  virtual bool Matches(std::string_view name) const = 0;
};

// Reads typed words. This plain form knows no input method: every word, with any lead, is found
// by its name (letter case aside, GBK characters as units) or an item's English name, which the
// parser compares itself. PinyinNameInput (libraries layer) adds pinyin, shuangpin and the
// candidate list.
class NameInput {
 public:
  virtual ~NameInput() = default;

  // Prepares `typed` (without its lead character) once for one resolution. Null when no input
  // method reads the word: then it is looked up by name and English name alone. A word the
  // method reads but that cannot be one of its words (no pinyin at all, characters input words
  // do not have) gives null too when the method is the default one, and a matcher that matches
  // nothing when its lead chose the method: such a word is simply not found.
  // `*selection` gets the candidate number its selection suffix chooses, from 0, or -1.
  virtual std::unique_ptr<NameMatcher> Prepare(std::string_view /*typed*/, InputLead /*lead*/,
                                               int32_t* selection) const {
    *selection = -1;
    return nullptr;
  }

  // The logic literal (true for 真, false for 假) the word types through its input method.
  // Words spelled 真, 假, True or False are literals without asking.
  virtual std::optional<bool> LogicLiteral(std::string_view /*typed*/, InputLead /*lead*/) const {
    return std::nullopt;
  }

  // Asked when several names match a prepared word and no selection suffix picks one; null: the
  // first candidate is taken.
  virtual CandidateChooser* Chooser() const { return nullptr; }
};

}  // namespace lumo
