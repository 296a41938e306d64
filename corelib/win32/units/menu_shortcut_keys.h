#pragma once
// The shortcut keys of a running window's menu items as Win32 sees them: the text after an
// item's title and the accelerator table that turns the keys into the items' menu commands.
#include <windows.h>

#include <string>
#include <vector>

#include "units/menu_items.h"

namespace lumo::units::win32 {

// The text a menu shows for an item: its title, then a tab and its key's text when it has one.
std::wstring MenuItemText(const MenuItemDef& item);

// The accelerator table of a window's menu items (command kMenuCommandBase + index), holding
// only the keys of items that can be chosen: not hidden, not disabled, no sub-menu, no
// separator, and inside no hidden or disabled sub-menu. Null when no such item has a key.
HACCEL BuildMenuAccelerators(const std::vector<MenuItemDef>& items);

}  // namespace lumo::units::win32
