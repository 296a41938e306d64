#pragma once
// The window designer's context menu: the fixed rows (撤消, 删除, 复制, 粘贴, the 位置及尺寸
// submenu, the z-order, 菜单编辑器, 预览) and, above them when exactly one unit is selected,
// one "设置“…”属性" entry per property of the unit's type that the type edits in a dialog of
// its own (kind 1024), in property order, followed by a separator.
#include <cstdint>
#include <string>
#include <vector>

#include "libraries/library_records.h"

namespace lumo::designer {

struct ContextMenuEntry {
  enum Kind : uint8_t { kItem, kSeparator, kSubmenu, kSubmenuEnd };
  Kind kind = kItem;
  uint32_t command = 0;  // kItem: the command the entry gives
  uint32_t action = 0;   // the designer action it stands for (0: a property entry)
  std::string caption;   // GBK; kItem and kSubmenu
};

// The whole menu. `unitType` is the type of the one selected unit, or null (the window or
// several units are selected): then no property entries are listed.
std::vector<ContextMenuEntry> DesignerContextMenu(const DataTypeDesc* unitType);

// Whether a command is in the property entries' range (330 + the property's position in the
// type's array, at most 529); its property number is PropertyOfCommand(command).
bool IsPropertyCommand(uint32_t command);

}  // namespace lumo::designer
