/*
 * Reads the window's menu-item records out of the unit table into editable rows, holds the menu
 * editor's row list and selection, checks the rows on confirm, and turns them back into records.
 * Whether a row's name tracks its title is recomputed from DerivedMenuName on each selection and
 * each name edit. Rows flow from ReadMenuRows into MenuRows, then CheckMenuRows (which trims names
 * and fixes how many rows to keep), then MenuRecords, whose rename list EncodeMenuRenames turns
 * into bytes.
 */
#include "designer/menu_rows.h"

#include <algorithm>

#include "base/gbk.h"
#include "language/error_list.h"
#include "language/table_values.h"
#include "model/record_table.h"
#include "model/unit_record.h"

namespace lumo::designer {

namespace {

bool IsAsciiLetterOrDigit(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trimmed(const std::string& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

bool IsMenuItem(const RecordTable& units, int32_t index) { return units.IdAt(index).tag() == kTagMenuItem; }

}  // namespace

ItemId MenuItemAt(const RecordTable& units, int32_t position) {
  if (position < 0) return ItemId{};
  for (int32_t i = 0; i < units.Count(); ++i)
    if (IsMenuItem(units, i) && position-- == 0) return units.IdAt(i);
  return ItemId{};
}

std::string DerivedMenuName(std::string_view title) {
  std::string name;
  for (size_t i = 0; i < title.size();) {
    const uint8_t c = uint8_t(title[i]);
    if (c == '&') {
      // The access key marker and the character it marks.
      i += 1;
      // The skip uses GbkCharLength, so an access key on a double-byte character drops both of its
      // bytes.
      if (i < title.size()) i += GbkCharLength(title, i);
      continue;
    }
    // In "打开(&O)...", the two double-byte characters are kept, "(" is dropped, "&O" is skipped,
    // and ")" and the dots are dropped, giving 打开.
    if (IsGbkLeadByte(c) && i + 1 < title.size()) {
      name.append(title.substr(i, 2));
      i += 2;
      continue;
    }
    if (IsAsciiLetterOrDigit(c)) name.push_back(char(c));
    i += 1;
  }
  return name;
}

std::string MenuRowDisplay(const MenuRow& row) {
  // A negative level shows no dots; level 2 shows eight dots before the title.
  return std::string(size_t(std::max(0, row.level)) * 4, '.') + row.title;
}

MenuRun FindMenuRun(const RecordTable& units) {
  for (int32_t i = 0; i < units.Count(); ++i) {
    if (!IsMenuItem(units, i)) continue;
    int32_t end = i;
    while (end < units.Count() && IsMenuItem(units, end)) ++end;
    return MenuRun{i, end - i};
  }
  // With no menu items, an empty table gives position 0 and any other table gives position 1.
  return MenuRun{std::min<int32_t>(1, units.Count()), 0};
}

std::vector<MenuRow> ReadMenuRows(const RecordTable& units) {
  std::vector<MenuRow> rows;
  const MenuRun run = FindMenuRun(units);
  for (int32_t i = run.first; i < run.first + run.count; ++i) {
    int32_t length = 0;
    const uint8_t* bytes = units.At(i, &length);
    MenuItemRecord r;
    if (!bytes || !MenuItemRecord::Parse(bytes, length, r)) continue;
    MenuRow row;
    row.shortcut = r.shortcut;
    // Stored levels outside 0 to 8 are clamped into that range.
    row.level = std::clamp(r.level, 0, kMaxMenuLevel);
    row.flags = r.flags;
    row.name = std::move(r.name);
    row.title = std::move(r.title);
    row.id = units.IdAt(i);
    row.nameFollowsTitle = row.name == DerivedMenuName(row.title);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> UnitNamesOf(const RecordTable& units) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < units.Count(); ++i)
    if (!IsMenuItem(units, i)) names.emplace_back(units.NameAt(i));
  return names;
}

// ---------------------------------------------------------------- editing

MenuRows::MenuRows(std::vector<MenuRow> rows) : rows_(std::move(rows)) {
  // Keeps the invariant of at least one row, which row() and Select rely on.
  if (rows_.empty()) rows_.emplace_back();
  Select(size() - 1);
}

void MenuRows::Select(int32_t index) {
  // Clamping makes any index valid, and the follow flag is re-derived from the row's current name
  // and title.
  selected_ = std::clamp(index, 0, size() - 1);
  row().nameFollowsTitle = row().name == DerivedMenuName(row().title);
}

void MenuRows::SetTitle(std::string title) {
  row().title = std::move(title);
  if (row().nameFollowsTitle) row().name = DerivedMenuName(row().title);
}

void MenuRows::SetName(std::string name) {
  row().name = std::move(name);
  row().nameFollowsTitle = row().name == DerivedMenuName(row().title);
}

// Negative positions become 0, meaning no shortcut.
void MenuRows::SetShortcut(int32_t position) { row().shortcut = std::max(0, position); }

void MenuRows::SetFlag(uint32_t bit, bool set) {
  if (set) row().flags |= bit;
  else row().flags &= ~bit;
}

void MenuRows::SetChecked(bool on) { SetFlag(MenuItemRecord::kChecked, on); }
// Enabled and visible are stored as inverted bits (disabled, hidden).
void MenuRows::SetEnabled(bool on) { SetFlag(MenuItemRecord::kDisabled, !on); }
void MenuRows::SetVisible(bool on) { SetFlag(MenuItemRecord::kHidden, !on); }

bool MenuRows::MoveLeft() {
  if (row().level <= 0) return false;
  --row().level;
  return true;
}

bool MenuRows::MoveRight() {
  if (!CanMoveRight() || row().level >= kMaxMenuLevel) return false;
  ++row().level;
  return true;
}

bool MenuRows::MoveUp() {
  if (!CanMoveUp()) return false;
  std::swap(rows_[size_t(selected_)], rows_[size_t(selected_ - 1)]);
  --selected_;
  return true;
}

bool MenuRows::MoveDown() {
  if (!CanMoveDown()) return false;
  std::swap(rows_[size_t(selected_)], rows_[size_t(selected_ + 1)]);
  ++selected_;
  return true;
}

void MenuRows::InsertBefore() {
  MenuRow fresh;
  fresh.level = row().level;
  // The new row takes the selected index, so selecting that same index selects the new row.
  rows_.insert(rows_.begin() + selected_, std::move(fresh));
  Select(selected_);
}

void MenuRows::InsertAfter() {
  MenuRow fresh;
  fresh.level = row().level;
  rows_.insert(rows_.begin() + selected_ + 1, std::move(fresh));
  Select(selected_ + 1);
}

void MenuRows::Delete() {
  rows_.erase(rows_.begin() + selected_);
  if (rows_.empty()) rows_.emplace_back();
  // Deleting the last row selects the new last row through clamping, and deleting the only row
  // leaves one fresh empty row.
  Select(selected_);
}

// ---------------------------------------------------------------- confirming

MenuCheck CheckMenuRows(std::vector<MenuRow>& rows, const std::vector<std::string>& unitNames) {
  MenuCheck check;
  // Names are trimmed in the caller's vector, so MenuRecords later stores the trimmed names.
  for (MenuRow& row : rows) row.name = Trimmed(row.name);

  // Rows without a name at the end are not stored; one of them with a title is a mistake.
  int32_t kept = int32_t(rows.size());
  // Trailing nameless rows that are separators or have no title are dropped. Rows A, B, "-", ""
  // give kept = 2, while a titled nameless row at the end stops the check instead.
  while (kept > 0 && rows[size_t(kept - 1)].name.empty()) {
    const std::string& title = rows[size_t(kept - 1)].title;
    if (!title.empty() && title != kMenuSeparatorTitle) {
      check.row = kept - 1;
      check.message = kMenuNameMissingMessage;
      return check;
    }
    --kept;
  }
  check.kept = kept;

  ErrorList errors;
  // Only the first error is reported. The lambda returns `check` with ok still false, carrying the
  // row to select.
  auto fail = [&](int32_t row, int32_t code, std::string text = {}) {
    errors.Add(code, std::move(text));
    check.row = row;
    check.message = errors.Format();
    return check;
  };
  for (int32_t i = 0; i < kept; ++i) {
    const MenuRow& row = rows[size_t(i)];
    if (row.name.empty()) {
      // Inside the kept range, an empty name is allowed only for a separator row.
      if (row.title != kMenuSeparatorTitle) return fail(i, kErrEmptyMenuName);
    } else if (CheckNameCharacters(row.name) != 0) {
      return fail(i, kErrInvalidName, row.name);
    }
  }
  for (int32_t i = 0; i < kept; ++i) {
    const MenuRow& row = rows[size_t(i)];
    if (row.name.empty()) continue;
    for (int32_t j = 0; j < kept; ++j)
      if (j != i && GbkNamesEqual(rows[size_t(j)].name, row.name)) return fail(i, kErrNameUsed, row.name);
    for (const std::string& unit : unitNames)
      if (GbkNamesEqual(unit, row.name)) return fail(i, kErrMenuNameUsed, row.name);
  }
  for (int32_t i = 0; i < kept; ++i) {
    const int32_t level = rows[size_t(i)].level;
    // Levels 0,1,2,1,0,1 pass; 0,2 fails at row 1, and a first row at level 1 fails at row 0.
    if (i == 0 ? level != 0 : level > rows[size_t(i - 1)].level + 1) return fail(i, kErrBadMenuIndent);
    // A menu-bar row must be followed by a deeper row. Given the indent rule, that means a row of
    // level 1.
    if (level == 0 && (i + 1 == kept || rows[size_t(i + 1)].level == 0)) return fail(i, kErrLonelyTopMenu);
  }
  check.ok = true;
  return check;
}

MenuRecordsResult MenuRecords(const std::vector<MenuRow>& rows, int32_t kept, const RecordTable& units) {
  MenuRecordsResult out;
  // Clamping keeps a stale or oversized `kept` inside the vector.
  kept = std::clamp<int32_t>(kept, 0, int32_t(rows.size()));
  for (int32_t i = 0; i < kept; ++i) {
    const MenuRow& row = rows[size_t(i)];
    MenuItemRecord r;
    r.type = kMenuItemUnitType;
    r.name = row.name;
    r.shortcut = row.shortcut;
    r.level = row.level;
    r.flags = row.flags;
    r.title = row.title;
    ItemId id = row.id;
    if (id.valid()) {
      int32_t length = 0;
      const uint8_t* bytes = units.Find(id, &length);
      MenuItemRecord stored;
      if (bytes && MenuItemRecord::Parse(bytes, length, stored)) {
        // The rename pair uses the name stored in the table, not the name the row had when it was
        // read.
        if (stored.name != row.name) out.renames.emplace_back(stored.name, row.name);
      } else {
        id = ItemId();  // no longer in the window: stored as a new item
      }
    }
    out.items.push_back(MenuItemEntry{id, r.Build()});
  }
  return out;
}

std::vector<uint8_t> EncodeMenuRenames(const std::vector<std::pair<std::string, std::string>>& renames) {
  std::vector<uint8_t> out;
  for (const auto& [from, to] : renames) {
    out.insert(out.end(), from.begin(), from.end());
    out.push_back(0);
    out.insert(out.end(), to.begin(), to.end());
    out.push_back(0);
  }
  // The extra zero ends the list, so an empty rename list encodes as a single zero byte.
  out.push_back(0);
  return out;
}

}  // namespace lumo::designer
