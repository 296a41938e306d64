/*
 * Builds the fixed shortcut table once, on first use, and answers lookups on it in three ways: by
 * stored position, by key and modifiers, or as a null-ended array of texts for the menu editor.
 */
#include "units/menu_shortcuts.h"

#include <string>
#include <vector>

namespace lumo::units {

namespace {

struct ShortcutList {
  std::vector<std::string> texts;  // own the bytes the entries point at
  std::vector<MenuShortcut> entries;
  std::vector<const char*> pointers;  // the texts ended by a null entry

  // Entries start with a null text because growing `texts` may move the strings' characters; they
  // get their pointers only after the last Add.
  void Add(std::string text, uint16_t key, uint8_t modifiers) {
    texts.push_back(std::move(text));
    entries.push_back({nullptr, key, modifiers});
  }
  void AddLetters(const std::string& prefix, uint8_t modifiers) {
    for (char c = 'A'; c <= 'Z'; ++c) Add(prefix + c, uint16_t(c), modifiers);
  }
  void AddFunctionKeys(const std::string& prefix, uint8_t modifiers) {
    // The key is the F1 key number plus n - 1, so F12 gets 0x7B.
    for (int n = 1; n <= 12; ++n) Add(prefix + "F" + std::to_string(n), uint16_t(kShortcutKeyF1 + n - 1), modifiers);
  }

  // Positions follow the call order: 0 is no key and Ctrl+A is 1, so Ctrl+C is 3 and F1 is 27,
  // giving 107 entries in all.
  ShortcutList() {
    Add("(无)", 0, 0);
    AddLetters("Ctrl+", kShortcutCtrl);
    AddFunctionKeys("", 0);
    AddFunctionKeys("Ctrl+", kShortcutCtrl);
    AddFunctionKeys("Shift+", kShortcutShift);
    AddLetters("Ctrl+Shift+", kShortcutCtrl | kShortcutShift);
    AddFunctionKeys("Alt+", kShortcutAlt);
    Add("Ins", kShortcutKeyInsert, 0);
    Add("Del", kShortcutKeyDelete, 0);
    Add("Shift+Ins", kShortcutKeyInsert, kShortcutShift);
    Add("Shift+Del", kShortcutKeyDelete, kShortcutShift);
    Add("Ctrl+Ins", kShortcutKeyInsert, kShortcutCtrl);
    Add("Alt+Backspace", kShortcutKeyBackspace, kShortcutAlt);
    // The strings do not move any more: point the entries at them.
    for (size_t i = 0; i < texts.size(); ++i) {
      entries[i].text = texts[i].c_str();
      pointers.push_back(texts[i].c_str());
    }
    pointers.push_back(nullptr);
  }
};

const ShortcutList& List() {
  // Built once on the first call; the static keeps every entry and text pointer valid for the rest
  // of the program.
  static const ShortcutList list;
  return list;
}

}  // namespace

int32_t MenuShortcutCount() { return int32_t(List().entries.size()); }

const MenuShortcut* MenuShortcutAt(int32_t position) {
  if (position <= 0 || position >= MenuShortcutCount()) return nullptr;
  return &List().entries[size_t(position)];
}

int32_t MenuShortcutPosition(uint16_t key, uint8_t modifiers) {
  const auto& entries = List().entries;
  // Position 0 is skipped, so a key that is not in the list also yields 0; the first match wins.
  for (size_t i = 1; i < entries.size(); ++i)
    if (entries[i].key == key && entries[i].modifiers == modifiers) return int32_t(i);
  return 0;
}

const char* const* MenuShortcutTexts() { return List().pointers.data(); }

}  // namespace lumo::units
