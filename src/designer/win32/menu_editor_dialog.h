#pragma once
// The menu editor (dialog 272): the window's whole menu as an indented list, the selected row's
// title, name, shortcut and states in the boxes above it. The dialog edits a copy (MenuRows);
// on 确定 the rows are checked (CheckMenuRows) and a failure is shown with the failing row
// selected, the dialog staying open. Nothing of the program changes here: the caller stores
// the confirmed rows.
//
//   std::optional<std::vector<MenuRow>> rows = RunMenuEditor(owner, ReadMenuRows(units),
//                                                            UnitNamesOf(units), shortcutTexts);
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "designer/menu_rows.h"

namespace lumo::designer {

// `shortcutTexts`: the core library's shortcut list (GetAllQuickKeyStr: GBK texts ended by a
// null entry; null when the library has none: the list then offers nothing). Returns the rows
// to store (the dropped rows at the end left out) when the user confirmed, nothing otherwise.
std::optional<std::vector<MenuRow>> RunMenuEditor(HWND owner, std::vector<MenuRow> rows,
                                                  std::vector<std::string> unitNames,
                                                  const char* const* shortcutTexts);

}  // namespace lumo::designer
