#pragma once
// Storing the menu editor's result: the window's menu items are replaced as one change, written
// as one undo record (kUndoMenuReplace) that holds the old run, the new run and the renames.
#include <string>
#include <utility>
#include <vector>

#include "designer/menu_rows.h"
#include "model/item_id.h"

namespace lumo {
class ProgramModel;
class UndoRecorder;
}  // namespace lumo

namespace lumo::designer {

// Replaces the window's run of menu items (or, without one, inserts at position 1) by `items`;
// items without an id get a new id with tag 2. The record goes to `recorder` while it records a
// step. False when the window does not exist, and when the new run equals the old one (nothing
// is changed or recorded then).
bool ReplaceWindowMenu(ProgramModel& model, UndoRecorder& recorder, ItemId window, std::vector<MenuItemEntry> items,
                       const std::vector<std::pair<std::string, std::string>>& renames);

}  // namespace lumo::designer
