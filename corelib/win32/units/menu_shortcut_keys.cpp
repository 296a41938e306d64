/*
 * Gives menu items their Win32 key text and accelerators. MenuItemText adds a tab and the key's
 * text after the title. BuildMenuAccelerators walks the flat item list and, level by level, tracks
 * whether an enclosing item is blocked. It maps each key of an item that can be chosen to command
 * kMenuCommandBase plus the item's index.
 */
#include "win32/units/menu_shortcut_keys.h"

#include <algorithm>

#include "platform/win32/code_page_text.h"
#include "units/menu_shortcuts.h"
#include "win32/units/unit_messages.h"

namespace lumo::units::win32 {

// Keys go into ACCEL unchanged, so the shortcut codes must equal Win32 virtual-key codes, with F1
// to F12 in one run.
static_assert(kShortcutKeyBackspace == VK_BACK && kShortcutKeyInsert == VK_INSERT && kShortcutKeyDelete == VK_DELETE &&
              kShortcutKeyF1 == VK_F1 && kShortcutKeyF1 + 11 == VK_F12);

std::wstring MenuItemText(const MenuItemDef& item) {
  std::wstring text = WideFromGbkText(item.title);
  if (const MenuShortcut* key = MenuShortcutAt(item.shortcut)) text += L"\t" + WideFromGbkText(key->text);
  return text;
}

HACCEL BuildMenuAccelerators(const std::vector<MenuItemDef>& items) {
  std::vector<ACCEL> table;
  std::vector<bool> blockedAt;  // per level: the nearest item of that level cannot be chosen
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItemDef& item = items[i];
    // The level is clamped to the depth seen so far, so a jump from level 0 to 3 counts as level
    // 1. This keeps blockedAt[level - 1] in range.
    const size_t level = std::min(size_t(std::max(item.level, 0)), blockedAt.size());
    const bool blocked = (level > 0 && blockedAt[level - 1]) || (item.flags & (kMenuHidden | kMenuDisabled));
    blockedAt.resize(level + 1);
    blockedAt[level] = blocked;
    // Only the next item is checked: a deeper level right after this one means it opens a
    // sub-menu.
    const bool hasSubItems = i + 1 < items.size() && items[i + 1].level > item.level;
    const MenuShortcut* key = MenuShortcutAt(item.shortcut);
    if (blocked || hasSubItems || item.separator() || !key) continue;
    // For example, with index i, the command kMenuCommandBase + i must fit the WORD of ACCEL.cmd.
    if (kMenuCommandBase + int32_t(i) > 0xFFFF) break;  // beyond what a command can number
    BYTE virt = FVIRTKEY;
    if (key->modifiers & kShortcutShift) virt |= FSHIFT;
    if (key->modifiers & kShortcutCtrl) virt |= FCONTROL;
    if (key->modifiers & kShortcutAlt) virt |= FALT;
    table.push_back(ACCEL{virt, WORD(key->key), WORD(kMenuCommandBase + int32_t(i))});
  }
  return table.empty() ? nullptr : CreateAcceleratorTableW(table.data(), int(table.size()));
}

}  // namespace lumo::units::win32
