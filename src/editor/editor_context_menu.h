#pragma once
// The program editor's context menu as data: what a right click on the cursor cell offers. The
// Win32 view turns the items into a popup menu; an item with an editor action is executed by
// EditorCommands, one without by the frame through its menu command (undo, clipboard, blocks).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_commands.h"
#include "editor/page_model.h"

namespace lumo {

struct ContextMenuItem {
  std::string label;     // GBK, "\t" before the key shown on the right; empty for a separator
  uint32_t action = 0;   // the editor action (editor_actions.h), 0 when the frame carries it out
  uint32_t command = 0;  // the frame's menu command of the same item, 0 when it has none
  bool enabled = false;
  std::vector<ContextMenuItem> submenu;

  bool separator() const { return label.empty(); }
};

// The caption of 新现行单元 on a page of this kind: "&N.新子程序\tCtrl+N" and so on.
std::string NewItemLabel(PageKind kind);

// The menu for the cursor of `commands` on a page of `kind`. Items with an action are enabled
// as the commands answer; the others as `commandEnabled` answers for their frame command
// (disabled without one).
std::vector<ContextMenuItem> EditorContextMenu(
    const EditorCommands& commands, PageKind kind,
    const std::function<bool(uint32_t command)>& commandEnabled = {});

}  // namespace lumo
