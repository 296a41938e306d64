/*
 * Runs the property pane: a pane window on the given page holds a unit chooser, an event chooser
 * and a custom-drawn table of the properties of the objects selected in the followed designer.
 * Rebuild reads that selection, builds the rows, sizes the name column and refreshes the scroll
 * bar, both choosers and the in-place edit. Edits reach Apply from the in-place EDIT (CommitEdit),
 * a double-click, the Delete key or posted list and colour messages; Apply sends one
 * set-properties action to the designer and rebuilds. The page is subclassed so that resizing it
 * lays the pane out again. Every procedure finds its PropertyTable through the window's user data,
 * which the destructor clears.
 */
#include "designer/win32/property_table.h"

#include <windowsx.h>

#include <algorithm>

#include "designer/designer_actions.h"
#include "designer/win32/live_unit_values.h"
#include "designer/win32/window_designer.h"
#include "libraries/library_records.h"
#include "model/unit_fields.h"
#include "shell/win32/main_frame.h"
#include "shell/win32/wide_text.h"

namespace lumo::designer {

namespace {

// Rows moved by Page Up/Down, by the scroll bar's page clicks and by the edit's page keys: a fixed
// 8, whatever the number of rows the table actually shows.
constexpr int kPageRows = 8;
// Pixels between the two choosers and between the second chooser and the table; Layout counts it
// twice.
constexpr int kChooserGap = 2;
// GBK text that Paint draws across the whole table when no designer is followed.
constexpr const char* kNoDesigner = "无对应的窗口或报表";
// Posted by the pane to itself after the event chooser's list closes; it only has to differ from
// the other messages the pane's own procedure handles.
constexpr UINT kResetEventChooser = WM_APP + 1;  // pane-private

// Zero until the pointer is stored and again after the destructor clears it; each procedure checks
// for this and falls back to DefWindowProcW.
PropertyTable* Self(HWND hwnd) { return reinterpret_cast<PropertyTable*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// Indexes the config's colour array by scheme item without a range check, so the item must be a
// valid index.
COLORREF SchemeColour(const SystemConfig& config, int item) { return COLORREF(config.colours[size_t(item)]); }

}  // namespace

PropertyTable::PropertyTable(CLumoApp& app, HWND page) : app_(app), page_(page) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // The function-local static registers the three classes once per process. The && chain stops at
  // the first failure, so later classes are not registered, and the constructor then creates no
  // window at all.
  static const bool registered = [instance] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &PropertyTable::PaneProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kPaneClass;
    bool ok = RegisterClassExW(&wc) != 0;
    WNDCLASSEXW table{};
    table.cbSize = sizeof table;
    // CS_DBLCLKS is what delivers WM_LBUTTONDBLCLK to the table; OnTable uses it to toggle logical
    // rows.
    table.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    table.lpfnWndProc = &PropertyTable::TableProc;
    table.hInstance = instance;
    table.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    table.lpszClassName = kTableClass;
    ok = ok && RegisterClassExW(&table) != 0;
    WNDCLASSEXW drop{};
    drop.cbSize = sizeof drop;
    drop.lpfnWndProc = &PropertyTable::DropProc;
    drop.hInstance = instance;
    drop.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    drop.lpszClassName = L"LumoPropertyDrop";
    return ok && RegisterClassExW(&drop) != 0;
  }();
  // Without the classes or a page no window is created; Rebuild and PlaceEdit return at once while
  // table_ is null.
  if (!registered || !page_) return;
  font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // Passing this as the create parameter lets PaneProc store it at WM_NCCREATE, so pane_ is set
  // before CreateWindowExW returns.
  pane_ = CreateWindowExW(0, kPaneClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 10, 10, page_, nullptr,
                          instance, this);
  const DWORD combo = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
  // For a drop-down list combo the given height sets the size of the opened list; the closed
  // control's height comes from its font. Layout reads that closed height.
  unitChooser_ = CreateWindowExW(0, L"COMBOBOX", L"", combo, 0, 0, 10, 200, pane_,
                                 reinterpret_cast<HMENU>(UINT_PTR(kUnitChooserId)), instance, nullptr);
  eventChooser_ = CreateWindowExW(0, L"COMBOBOX", L"", combo, 0, 0, 10, 260, pane_,
                                  reinterpret_cast<HMENU>(UINT_PTR(kEventChooserId)), instance, nullptr);
  // Also created with this, so TableProc sets table_ during creation and the table's first
  // messages reach OnTable.
  table_ = CreateWindowExW(WS_EX_CLIENTEDGE, kTableClass, L"",
                           WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 0, 0, 10, 10,
                           pane_, reinterpret_cast<HMENU>(UINT_PTR(kPropertyTableId)), instance, this);
  // Only the choosers receive the font as a message; the table selects font_ itself when it
  // measures and paints.
  for (HWND w : {unitChooser_, eventChooser_}) SendMessageW(w, WM_SETFONT, WPARAM(font_), FALSE);
  // Row height: the default GUI font's text height + 5.
  HDC dc = GetDC(table_);
  HGDIOBJ old = SelectObject(dc, font_);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  // For example, a text height of 13 gives rows 18 px high; every row position and scroll step is
  // a multiple of this.
  rowHeight_ = tm.tmHeight + 5;
  SelectObject(dc, old);
  ReleaseDC(table_, dc);
  // The page is sized by the work pane; the choosers and the table follow it.
  SetWindowLongPtrW(page_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // The page's original procedure is kept, both for PageProc to forward to and for the destructor
  // to restore.
  pageProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(page_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PropertyTable::PageProc)));
  // Layout comes first because Rebuild caps the name column at half the table's client width,
  // which needs the table already sized.
  Layout();
  Rebuild();
}

// Restores the page's own procedure and clears the user data of the pane, table and edit before
// destroying the pane. The table and edit are its descendants and die with it, and any message
// they get meanwhile goes to DefWindowProcW instead of this object.
PropertyTable::~PropertyTable() {
  CloseDrop();
  if (page_ && IsWindow(page_) && pageProc_) {
    SetWindowLongPtrW(page_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pageProc_));
    SetWindowLongPtrW(page_, GWLP_USERDATA, 0);
  }
  if (pane_ && IsWindow(pane_)) {
    SetWindowLongPtrW(pane_, GWLP_USERDATA, 0);
    if (table_ && IsWindow(table_)) SetWindowLongPtrW(table_, GWLP_USERDATA, 0);
    if (edit_ && IsWindow(edit_)) SetWindowLongPtrW(edit_, GWLP_USERDATA, 0);
    DestroyWindow(pane_);
  }
}

// ---------------------------------------------------------------- the designer followed

void PropertyTable::DesignerChanged(WindowDesigner& designer) {
  // The table follows whichever designer reports a change, replacing the one it followed before.
  designer_ = &designer;
  Rebuild();
}

void PropertyTable::DesignerClosing(WindowDesigner& designer) {
  // Only the followed designer's closing matters; any other designer closing leaves the table as
  // it is.
  if (designer_ != &designer) return;
  designer_ = nullptr;
  Rebuild();
}

void PropertyTable::FocusTable(WindowDesigner& designer) {
  designer_ = &designer;
  Rebuild();
  CWorkDialog& work = app_.frame().workDialog();
  // The pane is toggled only when it is hidden, because toggling a visible pane would hide it.
  if (!IsWindowVisible(work.hwnd())) app_.frame().ToggleWorkPane();
  work.SelectTab(CWorkDialog::kPropertyTab);
  SetFocus(table_);
}

void PropertyTable::Rebuild() {
  // rebuilding_ makes a nested Rebuild, set off by messages sent during this one, return without
  // doing anything.
  if (!table_ || rebuilding_) return;
  rebuilding_ = true;
  CloseDrop();
  // The current property is kept by name across selection changes: if it was named X and the new
  // rows have X at index 5, row 5 becomes current. Otherwise row 0 is current, or -1 when there
  // are no rows. With repeated names the last match wins.
  const std::string currentName = current_ >= 0 && current_ < int(rows_.size()) ? rows_[size_t(current_)].name : "";
  objects_.clear();
  rows_.clear();
  // With no designer, or one not yet built, objects_ stays empty and the rows are built for no
  // objects.
  if (designer_ && designer_->built())
    objects_ = SelectedObjects(designer_->model(), designer_->window(), designer_->selection().units());
  rows_ = BuildPropertyRows(objects_, app_.config().listUnavailableProperties != 0);
  current_ = rows_.empty() ? -1 : 0;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].name == currentName) current_ = int(i);
  // The name column: the widest name, never more than half the client width.
  RECT client{};
  GetClientRect(table_, &client);
  HDC dc = GetDC(table_);
  HGDIOBJ old = SelectObject(dc, font_);
  // The column is at least 40 px, and each name adds 8 px of padding to its measured width.
  int widest = 40;
  for (const PropertyRow& r : rows_) {
    const std::wstring name = WideFromGbk(r.name);
    SIZE size{};
    GetTextExtentPoint32W(dc, name.c_str(), int(name.size()), &size);
    widest = std::max<int>(widest, size.cx + 8);
  }
  SelectObject(dc, old);
  ReleaseDC(table_, dc);
  // With a client width of 300 and a widest name of 180, the column is min(180, 150) = 150. With a
  // client width of 30 the half is 15, raised to the floor of 20.
  nameWidth_ = std::min<int>(widest, std::max<int>(20, (client.right - client.left) / 2));
  // This only keeps top_ inside the rows; UpdateScrollBar then clamps it further so the last page
  // is full.
  top_ = std::clamp(top_, 0, std::max(0, int(rows_.size()) - 1));
  UpdateScrollBar();
  EnsureVisible(current_);
  FillUnitChooser();
  // false leaves the event chooser closed, showing only its prompt entry.
  FillEventChooser(false);
  PlaceEdit();
  InvalidateRect(table_, nullptr, TRUE);
  // With no rows ShowPrompt returns early, so the frame keeps its previous prompt.
  ShowPrompt();
  rebuilding_ = false;
}

// A fresh LiveUnitValues is built for each read, and the value is read across all the selected
// objects. Out-of-range rows or no designer give nothing.
std::optional<PropertyCell> PropertyTable::Value(int row) {
  if (!designer_ || row < 0 || row >= int(rows_.size())) return std::nullopt;
  LiveUnitValues live(*designer_);
  return ReadRowValue(designer_->model(), designer_->window(), objects_, rows_[size_t(row)], live);
}

// A row marker, when RowMarker gives one for the first object, is shown instead of the value.
std::string PropertyTable::ShownValue(int row) {
  if (row < 0 || row >= int(rows_.size())) return "";
  const PropertyRow& r = rows_[size_t(row)];
  if (const char* marker = RowMarker(r, objects_.front())) return marker;
  std::optional<PropertyCell> v = Value(row);
  return v ? DisplayText(r.kind, *v, r.pickList) : std::string();
}

// False with no designer, a row out of range or no selected objects; otherwise the first object
// and the designer's own editability decide.
bool PropertyTable::Editable(int row) const {
  if (!designer_ || row < 0 || row >= int(rows_.size()) || objects_.empty()) return false;
  const PropertyRow& r = rows_[size_t(row)];
  // The window's name and remark belong to the window item, renamed in the program tree.
  if (objects_.front().isWindow && (r.number() == kUnitPropName || r.number() == kUnitPropRemark)) return false;
  return RowEditable(r, objects_.front(), designer_->Editable());
}

// Only the current row can show a button, and only when it is editable and its kind has one.
bool PropertyTable::HasButton(int row) const {
  if (row != current_ || !Editable(row)) return false;
  const int16_t k = rows_[size_t(row)].kind;
  return ButtonOfKind(k) != RowButton::kNone;
}

// y is measured from the first shown row, so rows above top_ get negative positions. With
// rowHeight_ 18 and top_ 2, row 5 spans y 54 to 72.
RECT PropertyTable::RowRect(int row) const {
  RECT client{};
  GetClientRect(table_, &client);
  const int y = (row - top_) * rowHeight_;
  return RECT{0, y, client.right, y + rowHeight_};
}

// The button is a square one row high at the right edge, but it never starts left of the name
// divider. With client right 200 and row height 18, it spans 182 to 200.
RECT PropertyTable::ButtonRect(int row) const {
  RECT r = RowRect(row);
  r.left = std::max<LONG>(r.right - rowHeight_, nameWidth_ + 1);
  return r;
}

// The value starts 4 px right of the divider. Only kinds whose edit sits beside the button end the
// value area at the button.
RECT PropertyTable::ValueRect(int row) const {
  RECT r = RowRect(row);
  r.left = nameWidth_ + 4;
  r.top += 1;
  if (HasButton(row) && EditBesideButton(rows_[size_t(row)].kind)) r.right = ButtonRect(row).left;
  return r;
}

// The max guards against a zero row height. Points above the rows or below the last one give -1.
int PropertyTable::RowAt(int y) const {
  if (y < 0) return -1;
  const int row = top_ + y / std::max(1, rowHeight_);
  return row < int(rows_.size()) ? row : -1;
}

// Only whole rows count, with at least 1: a client height of 100 and rows of 18 give 5.
int PropertyTable::VisibleRows() const {
  RECT client{};
  GetClientRect(table_, &client);
  return std::max(1, int(client.bottom) / std::max(1, rowHeight_));
}

void PropertyTable::UpdateScrollBar() {
  // The range is the row count; a page is the rows the table shows.
  top_ = std::clamp(top_, 0, std::max(0, int(rows_.size()) - VisibleRows()));
  // The range is 0 to rows-1 with a page of the visible rows, so the thumb's highest position
  // equals the highest top_ allowed above.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS | SIF_PAGE, 0, std::max(0, int(rows_.size()) - 1),
                UINT(VisibleRows()), top_, 0};
  SetScrollInfo(table_, SB_VERT, &si, TRUE);
}

// Scrolls by the least amount: with top_ 0, 5 visible rows and row 7, top_ becomes 3 and row 7 is
// the bottom row. Negative rows are ignored.
void PropertyTable::EnsureVisible(int row) {
  if (row < 0) return;
  const int visible = VisibleRows();
  if (row < top_) top_ = row;
  else if (row >= top_ + visible) top_ = row - visible + 1;
  UpdateScrollBar();
}

// The clamp stops keys at the first or last row. Choosing the current row again does nothing, so
// the edit is neither committed nor reloaded.
void PropertyTable::SelectRow(int row) {
  if (rows_.empty()) return;
  row = std::clamp(row, 0, int(rows_.size()) - 1);
  if (row == current_) return;
  // The edit is committed before current_ moves, so typed text goes to the row it was typed in.
  CommitEdit();
  current_ = row;
  EnsureVisible(row);
  PlaceEdit();
  InvalidateRect(table_, nullptr, TRUE);
  ShowPrompt();
}

void PropertyTable::ShowPrompt() {
  if (current_ < 0 || current_ >= int(rows_.size())) return;
  const PropertyRow& r = rows_[size_t(current_)];
  // Shows the current row's kind and description in the frame's prompt area.
  app_.frame().SetPromptText(PropertyPromptText(r.kind, r.description));
}

// ---------------------------------------------------------------- painting

void PropertyTable::Paint(HDC dc) {
  RECT client{};
  GetClientRect(table_, &client);
  const SystemConfig& config = app_.config();
  HGDIOBJ oldFont = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  // With no designer the whole client gets the value background and the message, and no rows are
  // painted.
  if (!designer_) {
    HBRUSH back = CreateSolidBrush(SchemeColour(config, kColourPropertyValueBackground));
    FillRect(dc, &client, back);
    DeleteObject(back);
    SetTextColor(dc, SchemeColour(config, kColourPropertyValueText));
    const std::wstring none = WideFromGbk(kNoDesigner);
    TextOutW(dc, 3, 3, none.c_str(), int(none.size()));
    SelectObject(dc, oldFont);
    return;
  }
  // Rows are painted from top_ until one starts below the client bottom.
  for (int row = top_; row < int(rows_.size()); ++row) {
    if ((row - top_) * rowHeight_ > client.bottom) break;
    PaintRow(dc, row, client);
  }
  // The empty area below the last row.
  RECT below = client;
  // The area below the last row is filled separately because the table suppresses background
  // erasing; the max keeps it inside the client.
  below.top = std::max<LONG>(0, (int(rows_.size()) - top_) * rowHeight_);
  if (below.top < below.bottom) {
    HBRUSH back = CreateSolidBrush(SchemeColour(config, kColourPropertyValueBackground));
    FillRect(dc, &below, back);
    DeleteObject(back);
  }
  SelectObject(dc, oldFont);
}

void PropertyTable::PaintRow(HDC dc, int row, const RECT& client) {
  const SystemConfig& config = app_.config();
  const PropertyRow& r = rows_[size_t(row)];
  const bool current = row == current_;
  const bool editable = Editable(row);
  const RECT rect = RowRect(row);
  // The row is split at nameWidth_: the name on the left, the value on the right.
  RECT name{0, rect.top, nameWidth_, rect.bottom};
  RECT value{nameWidth_, rect.top, client.right, rect.bottom};
  HBRUSH nameBack = CreateSolidBrush(
      SchemeColour(config, current ? kColourPropertyCurrentNameBackground : kColourPropertyNameBackground));
  FillRect(dc, &name, nameBack);
  DeleteObject(nameBack);
  HBRUSH valueBack = CreateSolidBrush(SchemeColour(config, kColourPropertyValueBackground));
  FillRect(dc, &value, valueBack);
  DeleteObject(valueBack);
  // The name.
  const int nameColour = editable ? (current ? kColourPropertyCurrentNameText : kColourPropertyNameText)
                                  : (current ? kColourPropertyCurrentGreyedText : kColourPropertyGreyedText);
  SetTextColor(dc, SchemeColour(config, nameColour));
  const std::wstring wname = WideFromGbk(r.name);
  RECT nameText = name;
  nameText.left += 2;
  DrawTextW(dc, wname.c_str(), int(wname.size()), &nameText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  // The value (the in-place edit covers it while it is shown).
  SetTextColor(dc, SchemeColour(config, kColourPropertyValueText));
  RECT text = ValueRect(row);
  // The text always stops at a shown button, even for kinds whose value area was not shortened for
  // it.
  if (HasButton(row)) text.right = ButtonRect(row).left;
  std::optional<PropertyCell> cell;
  // With no selected objects there is no marker and the value is read.
  const char* marker = objects_.empty() ? nullptr : RowMarker(r, objects_.front());
  if (!marker) cell = Value(row);
  // Colour kinds get a 30 px swatch from the value's low 24 bits, unless the value is
  // kColourSpecial. The text then moves right 34 px: 30 for the swatch and 4 for the gap.
  if (cell && IsColourKind(r.kind) && uint32_t(cell->integer) != kColourSpecial) {
    RECT swatch{text.left, text.top + 2, text.left + 30, text.bottom - 3};
    HBRUSH brush = CreateSolidBrush(COLORREF(uint32_t(cell->integer) & 0xFFFFFF));
    FillRect(dc, &swatch, brush);
    DeleteObject(brush);
    FrameRect(dc, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    text.left += 34;
  }
  const std::string shown = marker ? std::string(marker) : cell ? DisplayText(r.kind, *cell, r.pickList) : std::string();
  const std::wstring wvalue = WideFromGbk(shown);
  DrawTextW(dc, wvalue.c_str(), int(wvalue.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  // The button of the current editable row.
  if (HasButton(row)) {
    RECT b = ButtonRect(row);
    DrawFrameControl(dc, &b, DFC_BUTTON, DFCS_BUTTONPUSH);
    // Arrow buttons get the drop-down arrow drawn over the push button; every other kind gets an
    // ellipsis.
    if (ButtonOfKind(r.kind) == RowButton::kArrow) {
      DrawFrameControl(dc, &b, DFC_SCROLL, DFCS_SCROLLDOWN);
    } else {
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      DrawTextW(dc, L"...", 3, &b, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
  }
  // Lines: one below every row, a second one above it at the end of a group.
  HPEN pen = CreatePen(PS_SOLID, 1, SchemeColour(config, kColourPropertyLines));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  MoveToEx(dc, 0, rect.bottom - 1, nullptr);
  LineTo(dc, client.right, rect.bottom - 1);
  if (r.groupEnd) {
    MoveToEx(dc, 0, rect.bottom - 2, nullptr);
    LineTo(dc, client.right, rect.bottom - 2);
  }
  // The vertical divider between the name and value columns is drawn on every row.
  MoveToEx(dc, nameWidth_, rect.top, nullptr);
  LineTo(dc, nameWidth_, rect.bottom);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

// ---------------------------------------------------------------- window procedures

LRESULT CALLBACK PropertyTable::PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The page's own procedure runs first; after a size or position change the pane, choosers and
  // table are laid out again to match the page.
  PropertyTable* self = Self(hwnd);
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  const LRESULT result = CallWindowProcW(self->pageProc_, hwnd, msg, wParam, lParam);
  if (msg == WM_SIZE || msg == WM_WINDOWPOSCHANGED) self->Layout();
  return result;
}

LRESULT CALLBACK PropertyTable::PaneProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The pointer comes from the create parameter at WM_NCCREATE; any message before that finds no
  // pointer and goes to DefWindowProcW.
  if (msg == WM_NCCREATE)
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  PropertyTable* self = Self(hwnd);
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  // pane_ is set here because OnPane uses it during creation, before CreateWindowExW returns.
  if (msg == WM_NCCREATE) self->pane_ = hwnd;
  return self->OnPane(msg, wParam, lParam);
}

LRESULT PropertyTable::OnPane(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kUnitChooserId && code == CBN_SELCHANGE) UnitChosen();
    // The event list is filled only as it drops down, so the Shift state read then decides which
    // entries it offers.
    if (id == kEventChooserId && code == CBN_DROPDOWN) FillEventChooser(true);
    if (id == kEventChooserId && code == CBN_SELCHANGE) EventChosen();
    // The selection may be told before or after the list closes: the prompt entry comes back
    // once both are through.
    if (id == kEventChooserId && code == CBN_CLOSEUP) PostMessageW(pane_, kResetEventChooser, 0, 0);
    return 0;
  }
  if (msg == kResetEventChooser) {
    FillEventChooser(false);
    return 0;
  }
  return DefWindowProcW(pane_, msg, wParam, lParam);
}

void PropertyTable::Layout() {
  if (!page_ || !pane_) return;
  RECT page{};
  GetClientRect(page_, &page);
  MoveWindow(pane_, 0, 0, page.right, page.bottom, TRUE);
  RECT combo{};
  // The closed combo's own height, measured on screen, sets the vertical layout; both choosers
  // span the page's width.
  GetWindowRect(unitChooser_, &combo);
  const int comboHeight = combo.bottom - combo.top;
  SetWindowPos(unitChooser_, nullptr, 0, 0, page.right, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(eventChooser_, nullptr, 0, comboHeight + kChooserGap, page.right, 260, SWP_NOZORDER | SWP_NOACTIVATE);
  // The table starts below both choosers: a combo height of 21 and a gap of 2 put it at y 46.
  const int top = 2 * (comboHeight + kChooserGap);
  MoveWindow(table_, 0, top, page.right, std::max<int>(0, page.bottom - top), TRUE);
  PlaceEdit();
}

LRESULT CALLBACK PropertyTable::TableProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE)
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  PropertyTable* self = Self(hwnd);
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  // Same pattern as the pane: table_ is known before the first OnTable call.
  if (msg == WM_NCCREATE) self->table_ = hwnd;
  return self->OnTable(msg, wParam, lParam);
}

LRESULT PropertyTable::OnTable(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // Erasing is skipped because Paint covers the whole client itself, with the rows and the area
    // below them.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(table_, &ps);
      Paint(dc);
      EndPaint(table_, &ps);
      return 0;
    }
    case WM_SIZE:
      UpdateScrollBar();
      PlaceEdit();
      InvalidateRect(table_, nullptr, TRUE);
      return 0;
    // The table asks for all keys so arrows, Space and Delete reach it even inside a dialog.
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_VSCROLL: {
      // next may go out of range here; UpdateScrollBar clamps it. Thumb positions come from the
      // 16-bit HIWORD.
      int next = top_;
      switch (LOWORD(wParam)) {
        case SB_LINEUP: --next; break;
        case SB_LINEDOWN: ++next; break;
        case SB_PAGEUP: next -= kPageRows; break;
        case SB_PAGEDOWN: next += kPageRows; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: next = HIWORD(wParam); break;
        default: return 0;
      }
      top_ = next;
      UpdateScrollBar();
      PlaceEdit();
      InvalidateRect(table_, nullptr, TRUE);
      return 0;
    }
    case WM_MOUSEWHEEL:
      // Each wheel message scrolls one line in its direction, whatever the size of the delta.
      SendMessageW(table_, WM_VSCROLL, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(table_);
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const int row = RowAt(p.y);
      if (row < 0) return 0;
      // A double-click on the current editable logical row toggles it: a nonzero value becomes 0,
      // and a zero or unreadable one becomes 1. On any other row the double-click only selects.
      if (msg == WM_LBUTTONDBLCLK && row == current_ && rows_[size_t(row)].kind == kPropLogical && Editable(row)) {
        std::optional<PropertyCell> v = Value(row);
        Apply(PropertyCell::Integer(v && v->integer ? 0 : 1));
        return 0;
      }
      // A first click on a row only selects it; clicks on the row that is already current act on
      // it.
      if (row != current_) {
        SelectRow(row);
        return 0;
      }
      // Clicks in the name column or on rows that cannot be edited do nothing more.
      if (p.x < nameWidth_ || !Editable(row)) return 0;
      const RECT b = ButtonRect(row);
      // Activate is told whether the click landed on the row's button.
      Activate(HasButton(row) && PtInRect(&b, p));
      return 0;
    }
    case WM_RBUTTONDOWN: {
      SetFocus(table_);
      const int row = RowAt(GET_Y_LPARAM(lParam));
      if (row < 0) return 0;
      SelectRow(row);
      // The menu opens 5 px below and right of the click, converted to screen coordinates.
      POINT p{GET_X_LPARAM(lParam) + 5, GET_Y_LPARAM(lParam) + 5};
      ClientToScreen(table_, &p);
      ContextMenu(p);
      return 0;
    }
    case WM_KEYDOWN:
      switch (wParam) {
        // Left and Right move between rows, just as Up and Down do.
        case VK_UP: case VK_LEFT: SelectRow(current_ - 1); return 0;
        case VK_DOWN: case VK_RIGHT: SelectRow(current_ + 1); return 0;
        case VK_PRIOR: SelectRow(current_ - kPageRows); return 0;
        case VK_NEXT: SelectRow(current_ + kPageRows); return 0;
        case VK_HOME: SelectRow(0); return 0;
        case VK_END: SelectRow(int(rows_.size()) - 1); return 0;
        // Space passes true, as a click on the button does.
        case VK_SPACE: if (Editable(current_)) Activate(true); return 0;
        case VK_DELETE: DeleteContent(); return 0;
        default: break;
      }
      break;
    case table_message::kListChosen:
      ListChosen(size_t(wParam));
      return 0;
    case table_message::kColourChosen:
      // The colour arrives in wParam. It is applied only if the current row is still an editable
      // colour row.
      if (current_ >= 0 && IsColourKind(rows_[size_t(current_)].kind) && Editable(current_))
        Apply(PropertyCell::Integer(int32_t(wParam)));
      return 0;
    // Posted by the edit when it loses focus, so the commit runs after the focus change is over.
    case table_message::kEditCommitted:
      CommitEdit();
      return 0;
    case WM_COMMAND:
      // The edit is the table's child, so its notifications come here. A second commit for the
      // same text finds editStart_ already updated and applies nothing.
      if (HWND(lParam) == edit_ && HIWORD(wParam) == EN_KILLFOCUS) CommitEdit();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(table_, msg, wParam, lParam);
}

// ---------------------------------------------------------------- the in-place edit

void PropertyTable::PlaceEdit() {
  if (!table_) return;
  // The edit shows only on the current editable row of an in-place kind that is not scrolled above
  // top_.
  const bool show = current_ >= 0 && current_ < int(rows_.size()) && Editable(current_) &&
                    EditsInPlace(rows_[size_t(current_)].kind) && current_ >= top_;
  if (!show) {
    if (edit_) ShowWindow(edit_, SW_HIDE);
    // editRow_ -1 makes CommitEdit ignore the hidden edit.
    editRow_ = -1;
    return;
  }
  // The edit is created once and then reused. Its user data is set before its procedure is
  // swapped, so EditProc can find self.
  if (!edit_) {
    edit_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 10, 10, table_,
                            reinterpret_cast<HMENU>(UINT_PTR(kPropertyEditId)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(edit_, WM_SETFONT, WPARAM(font_), FALSE);
    SetWindowLongPtrW(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    editProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PropertyTable::EditProc)));
  }
  const RECT r = ValueRect(current_);
  // The edit sits 1 px inside the value area and is 3 px shorter than it.
  MoveWindow(edit_, r.left, r.top + 1, std::max<int>(0, r.right - r.left), std::max<int>(0, r.bottom - r.top - 3), TRUE);
  const PropertyRow& row = rows_[size_t(current_)];
  std::optional<PropertyCell> v = Value(current_);
  // editStart_ is the baseline for telling whether the text changed and the text that Escape
  // restores.
  editStart_ = v ? EditText(row.kind, *v) : std::string();
  editRow_ = current_;
  SetWindowTextW(edit_, WideFromGbk(editStart_).c_str());
  // SW_SHOWNA shows the edit without activating it; focus stays where it was.
  ShowWindow(edit_, SW_SHOWNA);
}

LRESULT CALLBACK PropertyTable::EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PropertyTable* self = Self(hwnd);
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  return self->OnEdit(msg, wParam, lParam);
}

LRESULT PropertyTable::OnEdit(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE:
      // Enter, Escape and the arrows must reach the edit in a dialog, so all keys are added to the
      // original code.
      return DLGC_WANTALLKEYS | CallWindowProcW(editProc_, edit_, msg, wParam, lParam);
    case WM_CHAR:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) return 0;  // no beep: the key was taken
      // Control characters below 0x20, such as Backspace, always pass. Printable ones are checked
      // against the row's kind, and a rejected one beeps and is dropped.
      if (wParam >= 0x20 && editRow_ >= 0 && editRow_ < int(rows_.size()) &&
          !AcceptsCharacter(rows_[size_t(editRow_)].kind, uint32_t(wParam))) {
        MessageBeep(MB_OK);
        return 0;
      }
      break;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_RETURN:
          CommitEdit();
          SetFocus(table_);
          return 0;
        case VK_ESCAPE:
          // Escape only restores the text. The focus change that follows posts kEditCommitted, and
          // CommitEdit then finds no change.
          SetWindowTextW(edit_, WideFromGbk(editStart_).c_str());
          SetFocus(table_);
          return 0;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT: {
          CommitEdit();
          // The step matches the table's keys: Up -1, Down +1, Page Up -8, Page Down +8.
          const int step = wParam == VK_UP ? -1 : wParam == VK_DOWN ? 1 : wParam == VK_PRIOR ? -kPageRows : kPageRows;
          SetFocus(table_);
          SelectRow(current_ + step);
          return 0;
        }
        default:
          break;
      }
      break;
    case WM_KILLFOCUS: {
      // The original procedure finishes losing focus before the commit is posted.
      const LRESULT result = CallWindowProcW(editProc_, edit_, msg, wParam, lParam);
      PostMessageW(table_, table_message::kEditCommitted, 0, 0);
      return result;
    }
    default:
      break;
  }
  return CallWindowProcW(editProc_, edit_, msg, wParam, lParam);
}

void PropertyTable::CommitEdit() {
  // committing_ stops re-entry while Apply rebuilds the table; a hidden edit, or one with no valid
  // row, is never committed.
  if (!edit_ || editRow_ < 0 || editRow_ >= int(rows_.size()) || committing_ || !IsWindowVisible(edit_)) return;
  const int length = GetWindowTextLengthW(edit_);
  // The buffer leaves room for the terminator GetWindowTextW writes, then is trimmed to the text.
  std::wstring wide(size_t(length) + 1, L'\0');
  GetWindowTextW(edit_, wide.data(), length + 1);
  wide.resize(size_t(length));
  const std::string text = GbkFromWide(wide);
  const PropertyRow& row = rows_[size_t(editRow_)];
  // Unchanged text applies nothing, so leaving the edit without typing does not make an undo step.
  if (!EditTextChanged(row.kind, editStart_, text)) return;
  std::optional<PropertyCell> value = ValueOfEditText(row.kind, text);
  committing_ = true;
  if (!value) {
    // No valid value (a date-time that is none): the old one stays.
    MessageBeep(MB_ICONEXCLAMATION);
    SetWindowTextW(edit_, WideFromGbk(editStart_).c_str());
  } else {
    editStart_ = text;  // committed once, even when the focus moves on
    // The value is applied only while the edit's row is still the current one.
    if (editRow_ == current_) Apply(*value);
  }
  committing_ = false;
}

// ---------------------------------------------------------------- applying

void PropertyTable::Apply(const PropertyCell& value) {
  // Apply does nothing with no designer, no valid current row, or a current row that cannot be
  // edited.
  if (!designer_ || current_ < 0 || current_ >= int(rows_.size()) || !Editable(current_)) return;
  SetPropertiesArgument argument;
  // Every selected object and each property number of the row receive the value. The argument
  // points at value, which is valid only during this call.
  for (const PropertyObject& o : objects_) argument.objects.push_back(o.id);
  argument.properties = rows_[size_t(current_)].numbers;
  argument.value = &value;
  // One user action (flags 15: its own undo step); the designer tells the table to follow.
  designer_->HandleAction(action::kSetProperties, 15, reinterpret_cast<uintptr_t>(&argument));
  // Rebuilding reloads the rows and the edit's text from the changed program.
  Rebuild();
}

void PropertyTable::DeleteContent() {
  // Only editable data-block rows can be emptied; any other row beeps.
  if (current_ < 0 || current_ >= int(rows_.size()) || !Editable(current_) ||
      !IsDataBlockKind(rows_[size_t(current_)].kind)) {
    MessageBeep(MB_ICONEXCLAMATION);
    return;
  }
  // An emptied font is the system's default font (a font value always has its fields).
  const bool font = rows_[size_t(current_)].kind == kPropFont;
  Apply(PropertyCell::Bytes(font ? EncodeFontBlock(FontFacts{}) : std::vector<uint8_t>()));
}

// ---------------------------------------------------------------- the choosers

void PropertyTable::FillUnitChooser() {
  SendMessageW(unitChooser_, CB_RESETCONTENT, 0, 0);
  if (!designer_ || !designer_->built()) return;
  const std::vector<ChooserEntry> entries = UnitChooserEntries(designer_->model(), designer_->window());
  // The entry whose data matches the single selected object's id is selected.
  const uint32_t chosen = objects_.size() == 1 ? objects_.front().id.value : 0;
  for (const ChooserEntry& e : entries) {
    const LRESULT at = SendMessageW(unitChooser_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromGbk(e.text).c_str()));
    SendMessageW(unitChooser_, CB_SETITEMDATA, WPARAM(at), LPARAM(e.data));
    if (uint32_t(e.data) == chosen) SendMessageW(unitChooser_, CB_SETCURSEL, WPARAM(at), 0);
  }
}

void PropertyTable::FillEventChooser(bool open) {
  SendMessageW(eventChooser_, CB_RESETCONTENT, 0, 0);
  events_.clear();
  const bool one = objects_.size() == 1;
  // When opening with exactly one object, events_ gets that type's entries in list order;
  // EventChosen depends on the indexes matching.
  if (open && one) {
    events_ = EventChooserEntries(*objects_.front().type, GetKeyState(VK_SHIFT) < 0);
    for (const ChooserEntry& e : events_)
      SendMessageW(eventChooser_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromGbk(e.text).c_str()));
    return;
  }
  // Otherwise the list holds only a selected prompt entry, and events_ stays empty, so choosing
  // the prompt does nothing.
  const std::wstring prompt = WideFromGbk(one ? kChooseEventEntry : kNoEventEntry);
  SendMessageW(eventChooser_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(prompt.c_str()));
  SendMessageW(eventChooser_, CB_SETCURSEL, 0, 0);
}

void PropertyTable::UnitChosen() {
  const LRESULT at = SendMessageW(unitChooser_, CB_GETCURSEL, 0, 0);
  if (!designer_ || at < 0) return;
  // Each entry's item data holds a unit id; the designer then notifies the table, which rebuilds.
  const uint32_t id = uint32_t(SendMessageW(unitChooser_, CB_GETITEMDATA, WPARAM(at), 0));
  designer_->SelectOnly(ItemId(id));  // the designer tells the table to follow
}

void PropertyTable::EventChosen() {
  const LRESULT at = SendMessageW(eventChooser_, CB_GETCURSEL, 0, 0);
  // Indexes outside events_, which include the prompt entry, and any selection other than exactly
  // one object are ignored.
  if (!designer_ || at < 0 || size_t(at) >= events_.size() || objects_.size() != 1) return;
  // The argument lives on the stack and is passed by pointer for the length of the call.
  EventHandlerArgument argument{objects_.front().id, events_[size_t(at)].data};
  // The designer goes to (or creates) the handler through event binding.
  designer_->HandleAction(action::kGoToEventHandler, 15, reinterpret_cast<uintptr_t>(&argument));
}

}  // namespace lumo::designer
