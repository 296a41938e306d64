#pragma once
// The shortcut keys a menu item may have. A menu item record stores the position of its key in
// this list (0: no key); the list's texts are what the menu editor offers (the core library
// exports them as GetAllQuickKeyStr) and what a running window shows after an item's title.
//
// The list, in order: position 0 "(无)", then Ctrl+A ... Ctrl+Z, F1 ... F12, Ctrl+F1 ... Ctrl+F12,
// Shift+F1 ... Shift+F12, Ctrl+Shift+A ... Ctrl+Shift+Z, Alt+F1 ... Alt+F12, Ins, Del, Shift+Ins,
// Shift+Del, Ctrl+Ins, Alt+Backspace. Stored positions name these entries for good: new keys
// are only ever added at the end.
#include <cstdint>

namespace lumo::units {

// Modifier keys of a shortcut.
enum ShortcutModifiers : uint8_t { kShortcutShift = 1, kShortcutCtrl = 2, kShortcutAlt = 4 };

// Key numbers of the keys in the list (the system's virtual-key numbers: letters are their
// upper-case characters).
inline constexpr uint16_t kShortcutKeyBackspace = 0x08;
inline constexpr uint16_t kShortcutKeyInsert = 0x2D;
inline constexpr uint16_t kShortcutKeyDelete = 0x2E;
inline constexpr uint16_t kShortcutKeyF1 = 0x70;  // F2 ... F12 follow

struct MenuShortcut {
  const char* text;  // GBK
  uint16_t key;
  uint8_t modifiers;
};

// The number of positions, the "no key" position 0 included.
int32_t MenuShortcutCount();
// The key at a stored position; null for 0 (no key) and for positions outside the list.
const MenuShortcut* MenuShortcutAt(int32_t position);
// The position of a key with its modifiers; 0 when the list does not have it.
int32_t MenuShortcutPosition(uint16_t key, uint8_t modifiers);
// The texts of all positions in order, ended by a null entry (position 0's text first).
const char* const* MenuShortcutTexts();

}  // namespace lumo::units
