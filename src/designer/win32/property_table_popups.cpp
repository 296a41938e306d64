// The property table's editors that open over it: the drop-down list (also the colour picker's
// list of the 32 named colours), the system font and colour dialogs, the unit type's own dialog.
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <cstring>

#include "base/le.h"
#include "designer/designer_actions.h"
#include "designer/win32/live_unit_values.h"
#include "designer/win32/property_table.h"
#include "designer/win32/window_designer.h"
#include "libraries/library_records.h"
#include "libraries/library_walk.h"
#include "model/unit_record.h"
#include "model/window_def.h"
#include "platform/files.h"
#include "shell/win32/file_dialog.h"
#include "shell/win32/wide_text.h"

namespace lumo::designer {

namespace {

constexpr int kListId = 1;
// Pixel cap on the drop window's height; a longer list scrolls inside its list box.
constexpr int kDropMaxHeight = 200;
constexpr int kSwatchWidth = 30;

// Reads the table pointer stored in GWLP_USERDATA. It is null once `CloseDrop` has cleared it, so
// every window proc checks it.
PropertyTable* Self(HWND hwnd) { return reinterpret_cast<PropertyTable*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// Turns a cursor code into the four little-endian bytes that a cursor value is applied as; code 2
// gives 02 00 00 00.
std::vector<uint8_t> CodeBytes(int32_t code) {
  std::vector<uint8_t> bytes(4);
  StoreLE32(bytes.data(), uint32_t(code));
  return bytes;
}

}  // namespace

// Opens the editor for the current row. When the call is not from the row's button, when the row
// has no button, or when an edit is showing and the kind does not keep its edit beside the button,
// only kinds that `OpensOnAnyActivation` go on. Every other kind just focuses the edit and selects
// all of its text. List kinds fill `entries` and reach `OpenList` at the end, while dialog kinds
// run their dialog and return.
void PropertyTable::Activate(bool byButton) {
  if (current_ < 0 || current_ >= int(rows_.size()) || !Editable(current_)) return;
  const PropertyRow& row = rows_[size_t(current_)];
  const int16_t k = row.kind;
  const bool edit = edit_ && IsWindowVisible(edit_);
  if (!byButton || !HasButton(current_) || (edit && !EditBesideButton(k))) {
    if (OpensOnAnyActivation(k)) {
      // fall through to the kind's list, dialog or picker below
    } else {
      if (edit) {
        SetFocus(edit_);
        SendMessageW(edit_, EM_SETSEL, 0, -1);
      }
      return;
    }
  }
  std::vector<DropEntry> entries;
  switch (k) {
    case kPropLogical:
      // The code is the integer that `ListChosen` applies: 真 gives 1 and 假 gives 0.
      entries = {{L"真", 1}, {L"假", 0}};
      break;
    // The code is the entry's position, and `ListChosen` applies that index as the value.
    case kPropChoiceIndex: {
      const std::vector<std::string> options = IndexedChoiceEntries(row.pickList);
      for (size_t i = 0; i < options.size(); ++i) entries.push_back({WideFromGbk(options[i]), int32_t(i)});
      break;
    }
    // These kinds apply the chosen entry's text, converted back to GBK, not its index.
    case kPropChoiceText:
    case kPropTextSuggest: {
      const std::vector<std::string> options = PickListEntries(row.pickList);
      for (size_t i = 0; i < options.size(); ++i) entries.push_back({WideFromGbk(options[i]), int32_t(i)});
      break;
    }
    case kPropCursor:
      for (const CursorEntry& c : Cursors()) entries.push_back({WideFromGbk(c.name), c.code});
      break;
    case kPropUnitRef18:
    case kPropUnitRef19: {
      // The window's units whose type may be referred to by this kind.
      const uint32_t flag = k == kPropUnitRef18 ? kTypeFlagReferable18 : kTypeFlagReferable19;
      const std::vector<ChooserEntry> units = UnitChooserEntries(designer_->model(), designer_->window());
      // The loop starts at 1, so the chooser's first entry is never offered. Each unit is looked
      // up by its `data` id and kept only when its type has the flag. The name is cut at the first
      // full-width "（", so a text "name（type）" gives "name".
      for (size_t i = 1; i < units.size(); ++i) {
        const std::vector<PropertyObject> unit =
            SelectedObjects(designer_->model(), designer_->window(), std::vector<uint32_t>{uint32_t(units[i].data)});
        if (unit.empty() || !(unit.front().type->flags & flag)) continue;
        std::string name = units[i].text;
        if (size_t paren = name.find("（"); paren != std::string::npos) name.resize(paren);
        entries.push_back({WideFromGbk(name), int32_t(i)});
      }
      break;
    }
    case kPropControlItem:
    case kPropControlListItem: {
      // An empty result opens nothing, since `OpenList` returns on no entries.
      const std::vector<std::string> items = ControlItems(k);
      for (size_t i = 0; i < items.size(); ++i) entries.push_back({WideFromGbk(items[i]), int32_t(i)});
      break;
    }
    case kPropControlText:
      ControlText();
      return;
    case kPropFont:
      PickFont();
      return;
    case kPropColour:
    case kPropColourOrTransparent:
    case kPropColourOrDefault:
      OpenColourPicker();
      return;
    case kPropLibraryDialog: {
      // Only a single selected object can be handed to the unit type's dialog. The argument lives
      // on the stack across the `HandleAction` call, and the row's `numbers` give the properties
      // passed. The table is rebuilt from the designer afterwards instead of applying one cell.
      if (objects_.size() != 1) return;
      SetPropertiesArgument argument;
      argument.objects = {objects_.front().id};
      argument.properties = row.numbers;
      designer_->HandleAction(action::kSetProperties, 15, reinterpret_cast<uintptr_t>(&argument));
      Rebuild();
      return;
    }
    case kPropPicture:
      ReadDataFile(DataFileKind::kPicture);
      return;
    case kPropIcon:
      ReadDataFile(DataFileKind::kIcon);
      return;
    case kPropSound:
      ReadDataFile(DataFileKind::kSound);
      return;
    case kPropFileName: {
      // The option list gives the title, the filter, the default extension, and "1" for a save
      // dialog.
      const std::vector<std::string> options = PickListEntries(row.pickList, 4);
      // Options past the end of the list read as empty. The current value seeds the dialog's path,
      // and an empty filter falls back to all files.
      auto option = [&](size_t i) { return i < options.size() ? options[i] : std::string(); };
      std::optional<PropertyCell> v = Value(current_);
      std::string path = v ? v->text() : std::string();
      const std::wstring title = WideFromGbk(option(0)), extension = WideFromGbk(option(2));
      const std::wstring filter = DialogFilter(option(1).empty() ? "所有文件 (*.*)|*.*" : option(1));
      if (!RunFileDialog(GetAncestor(table_, GA_ROOT), option(3) == "1", title.empty() ? nullptr : title.c_str(),
                         filter.c_str(), extension.empty() ? nullptr : extension.c_str(), path))
        return;
      // Applied when there is no current value or when `EditTextChanged` finds the chosen path
      // different.
      if (!v || EditTextChanged(k, v->text(), path)) Apply(PropertyCell::Text(path));
      return;
    }
    default:
      MessageBeep(MB_ICONEXCLAMATION);  // an editor this table does not offer yet
      return;
  }
  // Only list kinds reach here; every other case has returned.
  OpenList(std::move(entries));
}

// Each of the named colours is a swatch entry whose code is its COLORREF. The kind may add one
// text entry with code `kColourSpecial`, and the list always ends with the "more" entry that
// `ListChosen` sends to `ChooseMoreColours`. It expects a valid `current_`, as `Activate` has
// checked.
void PropertyTable::OpenColourPicker() {
  std::vector<DropEntry> entries;
  for (const NamedColour& c : NamedColours()) entries.push_back({WideFromGbk(c.name), int32_t(c.value), true});
  if (const char* extra = ColourExtraEntry(rows_[size_t(current_)].kind))
    entries.push_back({WideFromGbk(extra), int32_t(kColourSpecial), false});
  DropEntry more{WideFromGbk("其它颜色..."), 0, false, true};
  entries.push_back(more);
  OpenList(std::move(entries));
}

void PropertyTable::OpenList(std::vector<DropEntry> entries) {
  // Any open drop is closed first, so at most one exists at a time.
  CloseDrop();
  if (entries.empty()) return;
  drop_entries_ = std::move(entries);
  // Kept so that Escape can give focus back.
  focusBeforeDrop_ = GetFocus();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // `this` is passed as the create parameter, and `DropProc` stores it on WM_NCCREATE. The list
  // box is owner-drawn, so its WM_DRAWITEM goes to this drop window.
  drop_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"LumoPropertyDrop", L"", WS_POPUP | WS_BORDER, 0, 0, 10, 10,
                          GetAncestor(table_, GA_ROOT), nullptr, instance, this);
  if (!drop_) return;
  dropList_ = CreateWindowExW(0, L"LISTBOX", L"",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                                  LBS_NOINTEGRALHEIGHT,
                              0, 0, 10, 10, drop_, reinterpret_cast<HMENU>(UINT_PTR(kListId)), instance, nullptr);
  SendMessageW(dropList_, WM_SETFONT, WPARAM(font_), FALSE);
  // Entries as high as the letter W in the list's font, plus 1.
  HDC dc = GetDC(dropList_);
  HGDIOBJ old = SelectObject(dc, font_);
  SIZE w{};
  GetTextExtentPoint32W(dc, L"W", 1, &w);
  SelectObject(dc, old);
  ReleaseDC(dropList_, dc);
  // If "W" is 15 pixels tall, each entry is 16.
  const int itemHeight = w.cy + 1;
  SendMessageW(dropList_, LB_SETITEMHEIGHT, 0, itemHeight);
  for (const DropEntry& e : drop_entries_) SendMessageW(dropList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.text.c_str()));
  // The first entry starts selected, so Enter chooses it at once.
  SendMessageW(dropList_, LB_SETCURSEL, 0, 0);
  SetWindowLongPtrW(dropList_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // Subclassed after creation. The old proc is kept so that `DropListProc` can pass messages on to
  // it.
  dropListProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(dropList_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PropertyTable::DropListProc)));
  // From the value column to the table's right edge, just below the row (above it when it
  // would pass the bottom of the screen).
  RECT row = RowRect(current_);
  MapWindowPoints(table_, nullptr, reinterpret_cast<POINT*>(&row), 2);
  RECT table{};
  GetWindowRect(table_, &table);
  POINT left{nameWidth_, 0};
  ClientToScreen(table_, &left);
  // With 16-pixel entries, 5 entries give 83 pixels, while 40 entries would give 643 and are
  // capped at 200.
  const int height = std::min(int(drop_entries_.size()) * itemHeight + 3, kDropMaxHeight);
  int top = row.bottom - 1;
  // The drop overlaps the row's edge by one pixel. It flips above the row when its bottom would
  // pass the primary screen's height.
  if (top + height > GetSystemMetrics(SM_CYSCREEN)) top = row.top + 1 - height;
  // The width runs from the value column's left edge to the table window's right edge.
  SetWindowPos(drop_, HWND_TOPMOST, left.x, top, table.right - left.x, height, SWP_SHOWWINDOW);
  RECT client{};
  GetClientRect(drop_, &client);
  MoveWindow(dropList_, 0, 0, client.right, client.bottom, TRUE);
  SetFocus(dropList_);
}

// Clears the members first and then the drop's USERDATA, so `DropProc` sees no table while the
// window is destroyed. The list box goes with its parent. A second call returns at once.
void PropertyTable::CloseDrop() {
  if (!drop_) return;
  HWND drop = drop_;
  drop_ = nullptr;
  dropList_ = nullptr;
  SetWindowLongPtrW(drop, GWLP_USERDATA, 0);
  DestroyWindow(drop);
}

LRESULT CALLBACK PropertyTable::DropProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE)
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  PropertyTable* self = Self(hwnd);
  if (self && msg == WM_DRAWITEM) {
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    // An item id outside the entries draws nothing; an unsigned -1 falls in this case.
    if (d->itemID >= self->drop_entries_.size()) return TRUE;
    const DropEntry& e = self->drop_entries_[d->itemID];
    const bool selected = (d->itemState & ODS_SELECTED) != 0;
    FillRect(d->hDC, &d->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    RECT text = d->rcItem;
    text.left += 2;
    // The colour box is `kSwatchWidth` wide and framed in black. The text starts 4 pixels after
    // it.
    if (e.swatch) {
      RECT swatch{text.left, text.top + 1, text.left + kSwatchWidth, text.bottom - 1};
      HBRUSH brush = CreateSolidBrush(COLORREF(uint32_t(e.code)));
      FillRect(d->hDC, &swatch, brush);
      DeleteObject(brush);
      FrameRect(d->hDC, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      text.left += kSwatchWidth + 4;
    }
    SetBkMode(d->hDC, TRANSPARENT);
    SetTextColor(d->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(d->hDC, e.text.c_str(), int(e.text.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    return TRUE;
  }
  // WM_CLOSE goes through `CloseDrop`, so `drop_` and `dropList_` are cleared before the window is
  // destroyed.
  if (self && msg == WM_CLOSE) {
    self->CloseDrop();
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Subclass proc of the drop's list box. Without a table or a saved base proc, it only does default
// handling.
LRESULT CALLBACK PropertyTable::DropListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PropertyTable* self = Self(hwnd);
  if (!self || !self->dropListProc_) return DefWindowProcW(hwnd, msg, wParam, lParam);
  const WNDPROC base = self->dropListProc_;
  // The selection is read before the close. The close is posted, not done here, so the list
  // outlives its own message handling. The choice arrives at the table as a posted `kListChosen`.
  // With no selection (LB_ERR), nothing is posted.
  auto choose = [&] {
    const LRESULT index = SendMessageW(hwnd, LB_GETCURSEL, 0, 0);
    HWND table = self->table_;
    PostMessageW(GetParent(hwnd), WM_CLOSE, 0, 0);
    SetFocus(table);
    if (index >= 0) PostMessageW(table, table_message::kListChosen, WPARAM(index), 0);
  };
  switch (msg) {
    case WM_MOUSEMOVE: {
      // The entry under the pointer becomes the selected one.
      const LRESULT hit = SendMessageW(hwnd, LB_ITEMFROMPOINT, 0, lParam);
      // LB_ITEMFROMPOINT sets the high word when the point is outside the client area. Only hits
      // inside, on a different entry, move the selection.
      if (HIWORD(hit) == 0 && SendMessageW(hwnd, LB_GETCURSEL, 0, 0) != LOWORD(hit))
        SendMessageW(hwnd, LB_SETCURSEL, LOWORD(hit), 0);
      break;
    }
    case WM_LBUTTONUP: {
      // The base proc runs first so that the click has selected the entry under the pointer. The
      // coordinates are read as signed, since they can be negative while the mouse is captured.
      const LRESULT result = CallWindowProcW(base, hwnd, msg, wParam, lParam);
      RECT client{};
      GetClientRect(hwnd, &client);
      const POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
      // Releasing outside the list's client area chooses nothing.
      if (PtInRect(&client, p)) choose();
      return result;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        choose();
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        // Closes without choosing and returns focus to whatever had it before the drop opened, if
        // that window still exists.
        HWND back = self->focusBeforeDrop_;
        PostMessageW(GetParent(hwnd), WM_CLOSE, 0, 0);
        if (back && IsWindow(back)) SetFocus(back);
        return 0;
      }
      break;
    case WM_GETDLGCODE:
      // Asks for every key, so Enter and Escape reach this proc even inside a dialog page.
      return DLGC_WANTALLKEYS;
    case WM_KILLFOCUS:
      // Losing focus, for example by clicking elsewhere, closes the drop; the message still goes
      // on to the base proc.
      PostMessageW(GetParent(hwnd), WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
  return CallWindowProcW(base, hwnd, msg, wParam, lParam);
}

void PropertyTable::ListChosen(size_t index) {
  // Rechecked because this runs from a posted message after the drop has closed, and the rows may
  // have changed meanwhile.
  if (index >= drop_entries_.size() || current_ < 0 || current_ >= int(rows_.size()) || !Editable(current_)) return;
  // A copy, so the value does not depend on `drop_entries_` staying unchanged while it is applied.
  const DropEntry entry = drop_entries_[index];
  const int16_t k = rows_[size_t(current_)].kind;
  switch (k) {
    case kPropLogical:
      Apply(PropertyCell::Integer(entry.code));
      return;
    case kPropChoiceIndex:
      // The position equals the code that `Activate` gave the entry.
      Apply(PropertyCell::Integer(int32_t(index)));
      return;
    case kPropChoiceText:
    case kPropTextSuggest:
    case kPropUnitRef18:
    case kPropUnitRef19:
    case kPropControlItem:
    case kPropControlListItem:
      Apply(PropertyCell::Text(GbkFromWide(entry.text)));
      return;
    case kPropCursor:
      // Code -1 means a custom cursor read from a file; every other code is stored as its four
      // bytes.
      if (entry.code == -1) {
        ReadDataFile(DataFileKind::kCursor);
        return;
      }
      Apply(PropertyCell::Bytes(CodeBytes(entry.code)));
      return;
    default:
      // The "more" entry opens the system dialog. Every other colour entry posts `kColourChosen`,
      // the same message the system dialog's result uses, so both go through the table's one
      // handler.
      if (IsColourKind(k)) {
        if (entry.more) ChooseMoreColours();
        else PostMessageW(table_, table_message::kColourChosen, WPARAM(uint32_t(entry.code)), 0);
      }
      return;
  }
}

// Title, filter and failure texts come from the kind's dialog facts. An open dialog is shown, and
// cancelling changes nothing. A failed read and rejected content each show their own message.
void PropertyTable::ReadDataFile(DataFileKind kind) {
  const DataFileDialog& d = DataFileDialogOf(kind);
  HWND owner = GetAncestor(table_, GA_ROOT);
  std::string path;
  const std::wstring title = WideFromGbk(d.title);
  if (!RunFileDialog(owner, false, title.c_str(), DialogFilter(d.filter).c_str(), nullptr, path)) return;
  std::vector<uint8_t> bytes;
  const char* failure = nullptr;
  if (!ReadWholeFile(path, bytes)) failure = d.readFailure;
  else if (!DataFileAccepted(kind, bytes)) failure = d.notAccepted;
  if (failure) {
    // The old value stays.
    MessageBoxW(owner, WideFromGbk(failure).c_str(), L"", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Cursor bytes are turned into a value by `CustomCursorValue`; other kinds apply the file bytes
  // as read.
  Apply(PropertyCell::Bytes(kind == DataFileKind::kCursor ? CustomCursorValue(bytes) : std::move(bytes)));
}

std::vector<std::string> PropertyTable::ControlItems(int16_t kind) {
  std::vector<std::string> items;
  LiveUnitValues live(*designer_);
  // Only a single selected object with a live control offers items. Otherwise the list is empty,
  // and `Activate` opens nothing.
  HWND control = objects_.size() == 1 ? live.ControlOf(objects_.front()) : nullptr;
  if (!control) return items;
  // One byte more than the control may fill, and forced to zero, so the text always ends even when
  // all 1000 bytes are written.
  std::vector<char> buffer(control_message::kBufferBytes + 1, '\0');
  if (kind == kPropControlListItem) {
    SendMessageW(control, control_message::kListTexts, reinterpret_cast<WPARAM>(buffer.data()), 0);
    buffer.back() = '\0';
    buffer[buffer.size() - 2] = '\0';  // the list ends with an empty text even when cut short
    return PickListEntries(buffer.data());
  }
  HWND list = reinterpret_cast<HWND>(SendMessageW(control, control_message::kItemListWindow, 0, 0));
  if (!list) return items;
  // A control reporting 50000 items gives 10000 entries; a negative count gives none.
  const LRESULT count = std::min<LRESULT>(SendMessageW(list, control_message::kItemCount, 0, 0), 10000);
  for (LRESULT i = 0; i < count; ++i) {
    // Cleared before each item, so an item the control does not fill reads as empty instead of the
    // previous text.
    std::fill(buffer.begin(), buffer.end(), '\0');
    SendMessageW(list, control_message::kItemText, WPARAM(i), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.back() = '\0';
    items.emplace_back(buffer.data());
  }
  return items;
}

// The live control writes the new text into the buffer; an empty text leaves the value alone.
void PropertyTable::ControlText() {
  LiveUnitValues live(*designer_);
  HWND control = objects_.size() == 1 ? live.ControlOf(objects_.front()) : nullptr;
  if (!control) return;
  std::vector<char> buffer(control_message::kBufferBytes + 1, '\0');
  SendMessageW(control, control_message::kNewText, reinterpret_cast<WPARAM>(buffer.data()), 0);
  buffer.back() = '\0';
  const std::string text = buffer.data();
  std::optional<PropertyCell> v = Value(current_);
  // Applied when not empty and different, letter case aside, from the current value.
  if (!text.empty() && (!v || EditTextChanged(kPropFileName, v->text(), text))) Apply(PropertyCell::Text(text));
}

void PropertyTable::ContextMenu(POINT screen) {
  if (current_ < 0 || current_ >= int(rows_.size())) return;
  std::optional<PropertyCell> v = Value(current_);
  // Both items stay greyed unless the row is a data block kind with non-empty bytes. Deleting also
  // needs the row to be editable.
  const bool data = IsDataBlockKind(rows_[size_t(current_)].kind) && v && !v->bytes.empty();
  HMENU menu = CreatePopupMenu();
  constexpr UINT kDelete = 1, kWrite = 2;
  AppendMenuW(menu, MF_STRING | (data && Editable(current_) ? 0 : MF_GRAYED), kDelete, WideFromGbk("删除内容").c_str());
  AppendMenuW(menu, MF_STRING | (data ? 0 : MF_GRAYED), kWrite, WideFromGbk("写到文件").c_str());
  // TPM_RETURNCMD returns the chosen id instead of sending WM_COMMAND. A dismissed menu gives 0,
  // which matches neither item.
  const UINT chosen = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, screen.x, screen.y, 0, table_, nullptr));
  DestroyMenu(menu);
  if (chosen == kDelete) DeleteContent();
  if (chosen == kWrite) WriteToFile();
}

// Writes the current value's bytes to a file chosen in a save dialog, replacing that file, and
// reports success or failure in a message box.
void PropertyTable::WriteToFile() {
  std::optional<PropertyCell> v = Value(current_);
  if (!v || v->bytes.empty()) return;
  HWND owner = GetAncestor(table_, GA_ROOT);
  std::string path;
  const std::wstring title = WideFromGbk("请输入属性数据欲写出到的文件名：");
  if (!RunFileDialog(owner, true, title.c_str(), DialogFilter("所有文件 (*.*)|*.*").c_str(), nullptr, path)) return;
  const bool written = WriteFileReplacing(path, v->bytes);
  MessageBoxW(owner, WideFromGbk(written ? "写出属性数据到文件成功!" : "写出属性数据到文件失败!").c_str(), L"",
              MB_OK | (written ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
}

void PropertyTable::ChooseMoreColours() {
  // Static, so the dialog's 16 custom colours persist between openings for the life of the
  // process.
  static COLORREF custom[16] = {};
  std::optional<PropertyCell> v = Value(current_);
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = GetAncestor(table_, GA_ROOT);
  // Starts from the current colour's low 24 bits. Black is used when there is no value or the
  // value is `kColourSpecial`.
  cc.rgbResult = v && uint32_t(v->integer) != kColourSpecial ? COLORREF(uint32_t(v->integer) & 0xFFFFFF) : 0;
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (ChooseColorW(&cc)) PostMessageW(table_, table_message::kColourChosen, WPARAM(cc.rgbResult), 0);
}

void PropertyTable::PickFont() {
  std::optional<PropertyCell> v = Value(current_);
  std::optional<FontFacts> facts = v ? DecodeFontBlock(v->bytes) : std::nullopt;
  LOGFONTW lf{};
  // Starts from the default GUI font; a current value with a face name overrides it.
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  if (facts && !facts->face.empty()) {
    const std::wstring face = WideFromGbk(facts->face);
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    // Points become a negative logical height: 9 points at 96 dpi gives -12.
    lf.lfHeight = -MulDiv(facts->points, dpi, 72);
    // Style bits: 1 bold, 2 italic, 4 underline, 8 strikeout.
    lf.lfWeight = (facts->style & 1) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (facts->style & 2) ? 1 : 0;
    lf.lfUnderline = (facts->style & 4) ? 1 : 0;
    lf.lfStrikeOut = (facts->style & 8) ? 1 : 0;
    lf.lfEscapement = lf.lfOrientation = facts->angle;
  }
  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = GetAncestor(table_, GA_ROOT);
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
  if (!ChooseFontW(&cf)) return;
  FontFacts chosen;
  chosen.face = GbkFromWide(lf.lfFaceName);
  // `iPointSize` is in tenths, and the division truncates: 105 gives 10.
  chosen.points = cf.iPointSize / 10;
  // Bold only from FW_BOLD (700) up, so a 600 weight is stored as not bold.
  chosen.style = uint8_t((lf.lfWeight >= FW_BOLD ? 1 : 0) | (lf.lfItalic ? 2 : 0) | (lf.lfUnderline ? 4 : 0) |
                         (lf.lfStrikeOut ? 8 : 0));
  chosen.angle = lf.lfEscapement;
  std::vector<uint8_t> bytes = EncodeFontBlock(chosen);
  if (v && v->bytes == bytes) return;  // applied only when it differs
  Apply(PropertyCell::Bytes(std::move(bytes)));
}

}  // namespace lumo::designer
