/*
 * Wraps the core library's three pinyin exports as a NameInput. CorePinyinCalls fetches the
 * function pointers from the library manager. PinyinNameInput::Prepare turns a typed word into a
 * NameMatcher that owns the core library's prepared objects, and its Matches runs the comparison
 * on each name. LogicLiteral asks whether the word spells 真 or 假. Both choose the reading method
 * from the typed lead, or from the default lead when none is typed, and give up when that method
 * is English.
 */
#include "libraries/pinyin_name_input.h"

#include <string>

#include "libraries/library_manager.h"

namespace lumo {

namespace {

// The prepared objects of one word; the core library made them, they are deleted through their
// virtual destructor.
class PreparedPinyinWord : public NameMatcher {
 public:
  PreparedPinyinWord(ComparePYQuickStrFn compare, bool southern)
      : compare_(compare), southern_(southern) {}
  // Deletes only the first count items, which the core library filled in. Copying is deleted below
  // so that no two owners delete the same objects.
  ~PreparedPinyinWord() override {
    for (int32_t i = 0; i < list_.count; ++i) delete list_.items[i];
  }
  PreparedPinyinWord(const PreparedPinyinWord&) = delete;
  PreparedPinyinWord& operator=(const PreparedPinyinWord&) = delete;

  PinyinPreparedList* list() { return &list_; }
  bool Empty() const { return list_.count == 0; }

  bool Matches(std::string_view name) const override {
    // The comparison takes zero-terminated names; the names of the program and the libraries
    // are short, so one reused buffer serves them all.
    name_.assign(name);
    return compare_(name_.c_str(), &list_, southern_ ? 1 : 0) != 0;
  }

 private:
  ComparePYQuickStrFn compare_;
  bool southern_;
  PinyinPreparedList list_;
  mutable std::string name_;
};

// A word that its explicitly chosen method cannot read: it matches no name.
class NoName : public NameMatcher {
 public:
  bool Matches(std::string_view) const override { return false; }
};

}  // namespace

PinyinCalls CorePinyinCalls(const LibraryManager& libraries) {
  PinyinCalls calls;
  calls.prepare =
      reinterpret_cast<PrepareComparePYQuickStrFn>(libraries.CoreExport("PrepareComparePYQuickStr"));
  calls.compare =
      reinterpret_cast<ComparePYQuickStrFn>(libraries.CoreExport("ComparePYQuickStr"));
  calls.toBool = reinterpret_cast<PYToBoolFn>(libraries.CoreExport("PYToBool"));
  return calls;
}

PinyinNameInput::PinyinNameInput(const PinyinCalls& calls, char defaultLead, bool southern,
                                 CandidateChooser* chooser)
    : calls_(calls), defaultLead_(defaultLead), southern_(southern), chooser_(chooser) {}

char PinyinNameInput::MethodLead(InputLead lead) const {
  // Example: with default lead '\'' and no typed lead, c is '\'' and the result is 0, so the word
  // is read as English.
  char c = lead == InputLead::kNone ? defaultLead_ : char(lead);
  return c == ';' || c == ':' ? c : 0;
}

std::unique_ptr<NameMatcher> PinyinNameInput::Prepare(std::string_view typed, InputLead lead,
                                                      int32_t* selection) const {
  *selection = -1;
  char method = MethodLead(lead);
  // English, or a core library lacking either export, gives no matcher, and *selection stays -1.
  if (method == 0 || !calls_.prepare || !calls_.compare) return nullptr;
  auto word = std::make_unique<PreparedPinyinWord>(calls_.compare, southern_);
  std::string text(typed);
  *selection = calls_.prepare(text.c_str(), method, southern_ ? 1 : 0, word->list());
  // An empty list means the word cannot be pinyin. Without a typed lead the result is null, but an
  // explicitly typed lead gives a matcher that matches nothing.
  if (!word->Empty()) return word;
  if (lead == InputLead::kNone) return nullptr;
  return std::make_unique<NoName>();
}

std::optional<bool> PinyinNameInput::LogicLiteral(std::string_view typed, InputLead lead) const {
  char method = MethodLead(lead);
  if (method == 0 || !calls_.toBool) return std::nullopt;
  std::string text(typed);
  int32_t value = 0;
  if (!calls_.toBool(text.c_str(), method, southern_ ? 1 : 0, &value)) return std::nullopt;
  return value != 0;
}

}  // namespace lumo
