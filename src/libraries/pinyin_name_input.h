#pragma once
// Name input through the core library's pinyin comparison: input words typed by first letters,
// full pinyin or shuangpin find the Chinese names they spell. The three comparison functions
// are the core library's exports (the environment looks them up in library 0; natively they
// are thin wrappers of the same portable code).
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "language/name_input.h"
#include "libraries/pinyin_calls.h"

namespace lumo {

class LibraryManager;

// The comparison functions the loaded core library exports; members stay null where the core
// library is not loaded or lacks the export.
PinyinCalls CorePinyinCalls(const LibraryManager& libraries);

class PinyinNameInput : public NameInput {
 public:
  // `defaultLead`: the method of words typed without a lead character: ';' first letters and
  // full pinyin, ':' shuangpin, '\'' English. `southern`: southern pronunciations are accepted.
  // `chooser` (may be null) shows the candidate list.
  PinyinNameInput(const PinyinCalls& calls, char defaultLead, bool southern,
                  CandidateChooser* chooser = nullptr);

  std::unique_ptr<NameMatcher> Prepare(std::string_view typed, InputLead lead,
                                       int32_t* selection) const override;
  std::optional<bool> LogicLiteral(std::string_view typed, InputLead lead) const override;
  CandidateChooser* Chooser() const override { return chooser_; }

  void SetDefaultLead(char lead) { defaultLead_ = lead; }
  void SetSouthern(bool southern) { southern_ = southern; }
  void SetChooser(CandidateChooser* chooser) { chooser_ = chooser; }

 private:
  // The lead of the method that reads a word typed with `lead`, or 0 for English.
  char MethodLead(InputLead lead) const;

  PinyinCalls calls_;
  char defaultLead_ = ';';
  bool southern_ = true;
  CandidateChooser* chooser_ = nullptr;
};

}  // namespace lumo
