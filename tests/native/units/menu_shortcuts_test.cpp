/*
 * Tests the table of menu shortcuts. It is a null-terminated list of texts in which position 0 has
 * no shortcut, and MenuShortcutAt and MenuShortcutPosition map positions to key-and-modifier pairs
 * and back. Stored positions must keep their meaning, so fixed entries are checked at known
 * places. Positions out of range and unknown combinations give null or 0.
 */
#include "units/menu_shortcuts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lumo::units {
namespace {

TEST(MenuShortcuts, TextsAreUniqueAndEndWithANullEntry) {
  const char* const* texts = MenuShortcutTexts();
  std::set<std::string> seen;
  int32_t n = 0;
  // The count includes entry 0, whose text is checked only for uniqueness and non-emptiness,
  // because MenuShortcutAt(0) is null.
  for (; texts[n]; ++n) {
    EXPECT_NE(std::string(texts[n]), "") << n;
    EXPECT_TRUE(seen.insert(texts[n]).second) << "twice: " << texts[n];
    if (n > 0) {
      ASSERT_NE(MenuShortcutAt(n), nullptr) << n;
      EXPECT_STREQ(MenuShortcutAt(n)->text, texts[n]);
    }
  }
  EXPECT_EQ(n, MenuShortcutCount());
}

TEST(MenuShortcuts, PositionsAndKeysRoundTrip) {
  // Every real position, 1 to count-1, must map to a nonzero key whose lookup returns the same
  // position, so no two entries share a key and modifiers.
  for (int32_t position = 1; position < MenuShortcutCount(); ++position) {
    const MenuShortcut* key = MenuShortcutAt(position);
    ASSERT_NE(key, nullptr);
    EXPECT_NE(key->key, 0) << key->text;
    EXPECT_EQ(MenuShortcutPosition(key->key, key->modifiers), position) << key->text;
  }
  // Stored positions keep their keys: a few fixed points of the list.
  struct Case {
    const char* text;
    uint16_t key;
    uint8_t modifiers;
  };
  const Case cases[] = {
      {"Ctrl+A", 'A', kShortcutCtrl},
      {"Ctrl+Z", 'Z', kShortcutCtrl},
      {"F1", kShortcutKeyF1, 0},
      {"F12", kShortcutKeyF1 + 11, 0},
      {"Ctrl+F5", kShortcutKeyF1 + 4, kShortcutCtrl},
      {"Shift+F3", kShortcutKeyF1 + 2, kShortcutShift},
      {"Ctrl+Shift+S", 'S', kShortcutCtrl | kShortcutShift},
      {"Alt+F4", kShortcutKeyF1 + 3, kShortcutAlt},
      {"Del", kShortcutKeyDelete, 0},
      {"Shift+Ins", kShortcutKeyInsert, kShortcutShift},
      {"Alt+Backspace", kShortcutKeyBackspace, kShortcutAlt},
  };
  for (const Case& c : cases) {
    const int32_t position = MenuShortcutPosition(c.key, c.modifiers);
    ASSERT_GT(position, 0) << c.text;
    EXPECT_STREQ(MenuShortcutAt(position)->text, c.text);
  }
  // These pin exact positions: Ctrl+A is the first entry and F1 is the 27th. Inserting an entry
  // earlier in the list would change the meaning of stored menus.
  EXPECT_EQ(MenuShortcutPosition('A', kShortcutCtrl), 1);
  EXPECT_EQ(MenuShortcutPosition(kShortcutKeyF1, 0), 27);
}

TEST(MenuShortcuts, PositionsOutsideTheListAndUnknownKeysHaveNone) {
  for (int32_t position : {0, -1, MenuShortcutCount(), MenuShortcutCount() + 1, INT32_MIN, INT32_MAX})
    EXPECT_EQ(MenuShortcutAt(position), nullptr) << position;
  EXPECT_EQ(MenuShortcutPosition('A', 0), 0);  // a plain letter is no shortcut
  EXPECT_EQ(MenuShortcutPosition('1', kShortcutCtrl), 0);
  // A result of 0 means there is no shortcut. Even key 0 with no modifiers does not map back to
  // position 0.
  EXPECT_EQ(MenuShortcutPosition(0, 0), 0);  // position 0's "key" is not found
}

}  // namespace
}  // namespace lumo::units
