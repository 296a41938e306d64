#pragma once
// The menu of a window as the menu editor holds it: one row per menu item, in menu order, each
// with its depth as a level (0 on the menu bar, n + 1 in the sub-menu of the nearest earlier row
// of level n). MenuRows is the editing state behind the editor's dialog (the rows, the selected
// row and every edit the dialog's boxes and buttons make); CheckMenuRows is the check made when
// the user confirms; MenuRecords turns checked rows into the menu item records of the window's
// unit table and lists the existing items whose names changed.
//
//   MenuRows rows(ReadMenuRows(window.units));
//   rows.SetTitle("打开(&O)...");          // the name follows: 打开
//   MenuCheck check = CheckMenuRows(rows.rows(), UnitNamesOf(window.units));
//   if (check.ok) edits.ReplaceMenu(windowId, MenuRecords(rows.rows(), check.kept, window.units));
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/menu_undo.h"
#include "model/data_type.h"
#include "model/item_id.h"

namespace lumo {
class RecordTable;
}

namespace lumo::designer {

// The unit type of a menu item record: the core library's 菜单 (its data type 2).
inline constexpr DataTypeCode kMenuItemUnitType = LibraryTypeCode(0, 2);
inline constexpr int32_t kMaxMenuLevel = 8;
inline constexpr const char* kMenuSeparatorTitle = "-";
// Shown when a row at the end of the list has a title but no name.
inline constexpr const char* kMenuNameMissingMessage = "菜单项目名称不能为空";

struct MenuRow {
  int32_t shortcut = 0;  // position in the core library's shortcut list, 0: none
  int32_t level = 0;
  uint32_t flags = 0;  // MenuItemRecord::Flags: hidden, disabled, checked
  std::string name;
  std::string title;
  ItemId id;  // the existing menu item's id, 0 for a row made in the editor
  // Whether typing a title also sets the name (to the title's derived name).
  bool nameFollowsTitle = true;

  bool operator==(const MenuRow&) const = default;
};

// The name a title gives: "&" and the character after it are dropped, ASCII letters and digits
// and GBK double-byte characters are kept, everything else is dropped. 打开(&O)... gives 打开.
std::string DerivedMenuName(std::string_view title);
// How the list shows a row: four dots per level, then the title.
std::string MenuRowDisplay(const MenuRow& row);

// Where the window's menu items lie in its unit table: the first item's position and the
// number of items of the unbroken run that starts there. Without menu items: position 1 (after
// the window's own record) and 0 items.
struct MenuRun {
  int32_t first = 1;
  int32_t count = 0;
};
MenuRun FindMenuRun(const RecordTable& units);
// The rows of the window's menu items (the run found by FindMenuRun); a record that cannot be
// read is left out.
std::vector<MenuRow> ReadMenuRows(const RecordTable& units);
// The menu item at `position` among the window's menu items (0 when there is none).
ItemId MenuItemAt(const RecordTable& units, int32_t position);
// The names of the window's units that are no menu items (the window's own record included).
std::vector<std::string> UnitNamesOf(const RecordTable& units);

// The editing state of the menu editor. There is always at least one row and one selected row.
class MenuRows {
 public:
  // Takes the rows (an empty list gets one empty row) and selects the last.
  explicit MenuRows(std::vector<MenuRow> rows);

  const std::vector<MenuRow>& rows() const { return rows_; }
  int32_t size() const { return int32_t(rows_.size()); }
  int32_t selected() const { return selected_; }
  const MenuRow& current() const { return rows_[size_t(selected_)]; }

  // Selects a row (clamped to the list); the row's name follows its title from now on when its
  // name is the title's derived name.
  void Select(int32_t index);

  // The boxes of the selected row. A title typed while the name follows the title sets the name
  // too; a name typed by hand follows the title only while it is the title's derived name.
  void SetTitle(std::string title);
  void SetName(std::string name);
  void SetShortcut(int32_t position);
  void SetChecked(bool on);
  void SetEnabled(bool on);
  void SetVisible(bool on);

  // The buttons (each false when it did nothing).
  bool MoveLeft();     // level - 1, down to 0
  bool MoveRight();    // level + 1 up to kMaxMenuLevel; never for the first row
  bool MoveUp();       // trades places with the row above; the selection follows
  bool MoveDown();     // ... with the row below
  void InsertBefore();  // a new empty row of the selected row's level, selected
  void InsertAfter();
  void Delete();  // the selection stays at the same position (or the last row)

  bool CanMoveRight() const { return selected_ > 0; }
  bool CanMoveUp() const { return selected_ > 0; }
  bool CanMoveDown() const { return selected_ + 1 < size(); }

 private:
  MenuRow& row() { return rows_[size_t(selected_)]; }
  void SetFlag(uint32_t bit, bool set);

  std::vector<MenuRow> rows_;
  int32_t selected_ = 0;
};

// The check made when the user confirms.
struct MenuCheck {
  bool ok = false;
  // The number of rows to store: the rows up to the last one with a name (later rows, which
  // have no name, are dropped).
  int32_t kept = 0;
  // On failure: the row to select and the message to show (the formatted error list, or
  // kMenuNameMissingMessage).
  int32_t row = -1;
  std::string message;
};

// Trims blanks from both ends of every name, then checks the rows in order: a nameless row with
// a title at the end of the list; names (empty, invalid, used twice regardless of letter case,
// used by a unit of the window: `unitNames`); the levels (the first row at level 0, no row more
// than one level deeper than the one before it, no menu-bar row without sub-items).
MenuCheck CheckMenuRows(std::vector<MenuRow>& rows, const std::vector<std::string>& unitNames);

// A menu item record and its id (0: a new item, which gets a new id when it is stored).
using MenuItemEntry = MenuRunItem;
// What storing the first `kept` rows makes: their records in order, and for every existing item
// whose name changed its old and its new name.
struct MenuRecordsResult {
  std::vector<MenuItemEntry> items;
  std::vector<std::pair<std::string, std::string>> renames;
};
MenuRecordsResult MenuRecords(const std::vector<MenuRow>& rows, int32_t kept, const RecordTable& units);

// The rename list as bytes: for every rename the old and the new name, each zero-terminated,
// then a final zero byte.
std::vector<uint8_t> EncodeMenuRenames(const std::vector<std::pair<std::string, std::string>>& renames);

}  // namespace lumo::designer
