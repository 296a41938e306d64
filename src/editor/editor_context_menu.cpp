/*
 * Builds the editor's right-click menu as a list of ContextMenuItem values, top to bottom, with
 * default-constructed items as separators because their label is empty. A local MenuBuilder holds
 * the editor commands and the frame's predicate for the one call. Each entry is either an editor
 * action, enabled as EditorCommands::IsEnabled answers, or a main-menu command under its main-menu
 * caption, enabled as the predicate answers. Submenus are copied from the main menu table by
 * caption and are enabled when any of their items is.
 */
#include "editor/editor_context_menu.h"

#include <string_view>

#include "editor/editor_actions.h"
#include "shell/frame_commands.h"
#include "shell/menu_table.h"

namespace lumo {

namespace {

class MenuBuilder {
 public:
  // Both are kept by reference, so the builder must not outlive the objects passed to
  // EditorContextMenu.
  MenuBuilder(const EditorCommands& commands, const std::function<bool(uint32_t)>& commandEnabled)
      : commands_(commands), commandEnabled_(commandEnabled) {}

  // `command` is stored too, so the frame can match the item to its own menu command while the
  // editor executes the action.
  ContextMenuItem Action(std::string label, uint32_t action, uint32_t command = 0) const {
    ContextMenuItem item;
    item.label = std::move(label);
    item.action = action;
    item.command = command;
    item.enabled = commands_.IsEnabled(action);
    return item;
  }
  // An item of the main menu, under the same caption.
  ContextMenuItem MainMenuItem(uint32_t command, uint32_t action = 0) const {
    // Without a table row or caption the label stays empty, which separator() then reports as a
    // separator.
    const MenuRow* row = FindMenuRow(command);
    std::string label = row && row->caption ? row->caption : std::string();
    // With an action, enabling follows the editor's IsEnabled, not the frame's predicate.
    if (action != 0) return Action(std::move(label), action, command);
    ContextMenuItem item;
    item.label = std::move(label);
    item.command = command;
    // An empty std::function is tested first, so a menu built without a predicate shows these
    // items disabled instead of calling it.
    item.enabled = commandEnabled_ && commandEnabled_(command);
    return item;
  }
  // A submenu of the main menu (by its caption), with its items.
  ContextMenuItem MainMenuSubmenu(std::string_view caption) const {
    ContextMenuItem sub;
    sub.label = std::string(caption);
    std::span<const MenuRow> rows = MainMenuRows();
    for (size_t i = 0; i < rows.size(); ++i) {
      // The submenu is the level-1 row with no command whose caption equals `caption` exactly,
      // including its "&K." style prefix.
      if (rows[i].level != 1 || rows[i].command != 0 || !rows[i].caption ||
          caption != rows[i].caption)
        continue;
      // Its items are the level-2 rows right after it, up to the first row of another level; a
      // caption-less row becomes a separator.
      for (size_t j = i + 1; j < rows.size() && rows[j].level == 2; ++j)
        sub.submenu.push_back(rows[j].caption ? MainMenuItem(rows[j].command) : ContextMenuItem{});
      break;
    }
    // With no matching row the submenu stays empty and therefore disabled.
    for (const ContextMenuItem& item : sub.submenu) sub.enabled |= item.enabled;
    return sub;
  }

 private:
  const EditorCommands& commands_;
  const std::function<bool(uint32_t)>& commandEnabled_;
};

}  // namespace

std::string NewItemLabel(PageKind kind) {
  const char* name = "新子程序";
  // Kinds not listed keep the 新子程序 default; kConstants, for example, gives "&N.新常量\tCtrl+N".
  switch (kind) {
    case PageKind::kProgramSet: name = "新子程序"; break;
    case PageKind::kDataTypes: name = "新数据类型"; break;
    case PageKind::kGlobals: name = "新全局容器"; break;
    case PageKind::kDllCommands: name = "新Dll命令"; break;
    case PageKind::kConstants: name = "新常量"; break;
    case PageKind::kPictures: name = "新图片或图片组资源"; break;
    case PageKind::kSounds: name = "新声音资源"; break;
  }
  return std::string("&N.") + name + "\tCtrl+N";
}

std::vector<ContextMenuItem> EditorContextMenu(const EditorCommands& commands, PageKind kind,
                                               const std::function<bool(uint32_t)>& commandEnabled) {
  MenuBuilder m(commands, commandEnabled);
  std::vector<ContextMenuItem> menu;
  menu.push_back(m.Action(NewItemLabel(kind), kActionNewItem));
  menu.emplace_back();
  menu.push_back(m.MainMenuItem(cmd::kUndo));
  menu.emplace_back();
  menu.push_back(m.MainMenuItem(cmd::kDelete, kActionDelete));
  menu.push_back(m.MainMenuItem(cmd::kCut));
  menu.push_back(m.MainMenuItem(cmd::kCopy));
  menu.push_back(m.MainMenuItem(cmd::kPaste));
  menu.emplace_back();
  menu.push_back(m.MainMenuItem(cmd::kEditRemark, kActionEditComment));
  menu.push_back(m.MainMenuItem(cmd::kMakeDraft, kActionMakeDraft));
  menu.emplace_back();
  menu.push_back(m.MainMenuItem(cmd::kNewRowAfter, kActionNewRowAfter));
  menu.push_back(m.MainMenuItem(cmd::kNewRow, kActionNewRowBefore));
  menu.emplace_back();
  menu.push_back(m.MainMenuSubmenu("&K.加到当前块首尾"));
  menu.push_back(m.MainMenuSubmenu("&Z.转换为 ->"));
  menu.push_back(m.MainMenuItem(cmd::kInsertBranch));
  menu.emplace_back();

  ContextMenuItem moves;
  moves.label = "&R.相对光标移动";
  moves.submenu = {m.Action("到上相关位置\tCtrl+Shift+↑", kActionRelatedUp),
                   m.Action("到下相关位置\tCtrl+Shift+↓", kActionRelatedDown),
                   m.Action("到上一单元\tCtrl+Alt+↑", kActionPreviousItem),
                   m.Action("到下一单元\tCtrl+Alt+↓", kActionNextItem)};
  for (const ContextMenuItem& item : moves.submenu) moves.enabled |= item.enabled;
  menu.push_back(std::move(moves));

  // Where the jump leads is named when the cursor row calls a subprogram or DLL command.
  ContextMenuItem definition = m.MainMenuItem(cmd::kGoToDefinition, kActionGoToDefinition);
  EditorCommands::DefinitionTarget target;
  // Only the label changes, to the name FindDefinition reports (GBK); enabling still follows
  // kActionGoToDefinition.
  if (commands.FindDefinition(&target)) definition.label = "&S.跳到“" + target.name + "”";
  menu.push_back(std::move(definition));
  menu.push_back(m.MainMenuItem(cmd::kCopyProgramText));
  return menu;
}

}  // namespace lumo
