/*
 * Builds the designer's context menu as a flat list: the property entries for the given unit type
 * come first, then copies of kFixedRows. A submenu is marked by kSubmenu and kSubmenuEnd entries
 * in the list rather than by nesting, so whoever builds the real menu must pair the markers in
 * order.
 */
#include "designer/designer_context_menu.h"

#include "designer/designer_actions.h"
#include "shell/frame_commands.h"
#include "shell/menu_table.h"

namespace lumo::designer {

namespace {

struct FixedRow {
  ContextMenuEntry::Kind kind;
  uint32_t command;
  uint32_t action;
  const char* caption;
};

using K = ContextMenuEntry::Kind;

// The rows between the kSubmenu and kSubmenuEnd markers form the submenu. Separators and markers
// carry command and action 0.
constexpr FixedRow kFixedRows[] = {
    {K::kItem, cmd::kUndo, action::kUndo, "撤消"},
    {K::kSeparator, 0, 0, nullptr},
    {K::kItem, cmd::kDelete, action::kDelete, "删除"},
    {K::kItem, cmd::kCopy, action::kCopy, "复制"},
    {K::kItem, cmd::kPaste, action::kPaste, "粘贴"},
    {K::kSeparator, 0, 0, nullptr},
    {K::kSubmenu, 0, 0, "位置及尺寸"},
    {K::kItem, cmd::kCentreGroupHorizontally, action::kCentreGroupHorizontally, "横向居中"},
    {K::kItem, cmd::kCentreGroupVertically, action::kCentreGroupVertically, "纵向居中"},
    {K::kSeparator, 0, 0, nullptr},
    {K::kItem, cmd::kNudgeUp, action::kNudgeUp, "向上微调位置"},
    {K::kItem, cmd::kNudgeDown, action::kNudgeDown, "向下微调位置"},
    {K::kItem, cmd::kNudgeLeft, action::kNudgeLeft, "向左微调位置"},
    {K::kItem, cmd::kNudgeRight, action::kNudgeRight, "向右微调位置"},
    {K::kItem, cmd::kShrinkHeight, action::kShrinkHeight, "微调减少高度"},
    {K::kItem, cmd::kGrowHeight, action::kGrowHeight, "微调增加高度"},
    {K::kItem, cmd::kShrinkWidth, action::kShrinkWidth, "微调减少宽度"},
    {K::kItem, cmd::kGrowWidth, action::kGrowWidth, "微调增加宽度"},
    {K::kSubmenuEnd, 0, 0, nullptr},
    {K::kItem, cmd::kToTop, action::kToTop, "到最顶层"},
    {K::kItem, cmd::kToBottom, action::kToBottom, "到最底层"},
    {K::kSeparator, 0, 0, nullptr},
    {K::kItem, cmd::kMenuEditor, action::kMenuEditor, "菜单编辑器"},
    {K::kItem, cmd::kPreview, action::kPreview, "预览"},
};

}  // namespace

// Commands follow a property's position in the array rather than the count of listed entries, so
// skipped properties leave gaps: if only property 3 is edited in a dialog, its entry gives command
// 333.
std::vector<ContextMenuEntry> DesignerContextMenu(const DataTypeDesc* unitType) {
  std::vector<ContextMenuEntry> menu;
  if (unitType && unitType->properties) {
    for (int32_t p = 0; p < unitType->propertyCount; ++p) {
      const PropertyInfo& info = unitType->properties[p];
      const uint32_t command = kFirstPropertyCommand + uint32_t(p);
      // Position 200 and later would pass kLastPropertyCommand (330 + 200 = 530 > 529), so those
      // properties are not listed.
      if (info.kind != kPropLibraryDialog || command > kLastPropertyCommand) continue;
      const std::string name = info.name ? info.name : "";
      menu.push_back({K::kItem, command, 0, "设置“" + name + "”属性"});
    }
    // The separator is added only when at least one property entry was listed; otherwise the fixed
    // rows stand alone.
    if (!menu.empty()) menu.push_back({K::kSeparator, 0, 0, {}});
  }
  // Null captions in the table become empty strings.
  for (const FixedRow& row : kFixedRows) menu.push_back({row.kind, row.command, row.action, row.caption ? row.caption : ""});
  return menu;
}

bool IsPropertyCommand(uint32_t command) {
  return command >= kFirstPropertyCommand && command <= kLastPropertyCommand;
}

}  // namespace lumo::designer
