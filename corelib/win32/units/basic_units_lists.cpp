// 组合框, 列表框 and 选择列表框, with the dialog that edits their 列表项目.
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "platform/win32/code_page_text.h"
#include "platform/win32/dialog_template.h"
#include "records/core_library.h"
#include "units/item_list.h"
#include "win32/units/basic_units_internal.h"
#include "win32/units/unit_framework.h"
#include "win32/units/unit_messages.h"
#include "win32/units/unit_support.h"

namespace lumo::units::win32 {

namespace {

// The Win32 messages of one kind of list control.
struct ListMessages {
  // Each field is the message code for one list operation, so the same helper can send an
  // operation to either kind of control by picking a table.
  UINT add, insert, remove, reset, count, getText, getTextLength, setData, getData, setCurrent, getCurrent;
};
// The combo box messages, in the same order as the fields they fill.
constexpr ListMessages kComboMessages{CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,
                                      CB_GETCOUNT, CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_SETITEMDATA,
                                      CB_GETITEMDATA, CB_SETCURSEL, CB_GETCURSEL};
// The list box messages; MessagesOf also gives these to 选择列表框, which is a list box underneath.
constexpr ListMessages kListMessages{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,
                                     LB_GETCOUNT, LB_GETTEXT, LB_GETTEXTLEN, LB_SETITEMDATA,
                                     LB_GETITEMDATA, LB_SETCURSEL, LB_GETCURSEL};

// Per-unit state kept in unit.extra. State creates it on first use and DestroyList frees it.
struct ListState {
  HBRUSH brush = nullptr;
  // The control stores no check marks, so this vector runs parallel to the control's items.
  // Insert, Fill and every removal must keep its size and order in step with the control.
  std::vector<char> checked;  // 选择列表框: the check state of each item
};

// Any caller gets a ListState, even for a combo box; it is allocated here if none exists yet.
ListState& State(LiveUnit& unit) {
  if (!unit.extra) unit.extra = new ListState;
  return *static_cast<ListState*>(unit.extra);
}

// Frees the kept background brush and the state, then clears unit.extra so a later State call
// starts fresh.
void DestroyList(LiveUnit& unit) {
  auto* s = static_cast<ListState*>(unit.extra);
  if (!s) return;
  if (s->brush) DeleteObject(s->brush);
  delete s;
  unit.extra = nullptr;
}

// A combo box uses the CB_ messages; the other two classes use LB_.
const ListMessages& MessagesOf(const LiveUnit& unit) {
  return unit.cls->typeIndex == corelib::kTypeComboBox ? kComboMessages : kListMessages;
}

bool CheckList(const LiveUnit& unit) { return unit.cls->typeIndex == corelib::kTypeCheckListBox; }

// Events fire only while running (not in the designer) and when an event sink exists; the
// handler's result is discarded.
void Fire(LiveUnit& unit, int32_t event, std::vector<int32_t> args = {}) {
  int32_t ignored = 0;
  if (unit.events && !unit.designMode) unit.events->FireEvent(unit, event, args, &ignored);
}

int32_t Count(const LiveUnit& unit) {
  return int32_t(SendMessageW(unit.hwnd, MessagesOf(unit).count, 0, 0));
}

// Asks for the length first and allocates one more character for the terminator, then trims it
// off. A negative length, which an out-of-range index gives, yields empty text.
std::string ItemText(const LiveUnit& unit, int32_t index) {
  const ListMessages& m = MessagesOf(unit);
  const LRESULT length = SendMessageW(unit.hwnd, m.getTextLength, WPARAM(index), 0);
  if (length < 0) return {};
  std::wstring text(size_t(length) + 1, L'\0');
  SendMessageW(unit.hwnd, m.getText, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(size_t(length));
  return GbkTextFromWide(text);
}

// Inserts an item (index -1: at the end, or where a sorted list puts it); its index or -1.
int32_t Insert(LiveUnit& unit, int32_t index, const std::string& text, int32_t value, bool checked = false) {
  const ListMessages& m = MessagesOf(unit);
  const std::wstring w = WideFromGbkText(text);
  // With index -1 the add message is used, so a sorted list places the item itself. The position
  // the control reports is the one used from here on.
  const LRESULT at = SendMessageW(unit.hwnd, index < 0 ? m.add : m.insert, WPARAM(index), reinterpret_cast<LPARAM>(w.c_str()));
  if (at < 0) return -1;
  // The item's integer value travels as the control's item data.
  SendMessageW(unit.hwnd, m.setData, WPARAM(at), LPARAM(value));
  if (CheckList(unit)) {
    auto& c = State(unit).checked;
    // The check goes in at the position the control chose, not the one asked for. For example,
    // adding "a" to a sorted list holding "b","c" returns 0, so the check is inserted at the
    // front. The clamp keeps the insert inside the vector.
    c.insert(c.begin() + std::min<size_t>(size_t(at), c.size()), checked ? 1 : 0);
  }
  return int32_t(at);
}

void Fill(LiveUnit& unit, const std::vector<ListItem>& items) {
  // Redraw is switched off while the list is reset and refilled, then one full repaint follows.
  SendMessageW(unit.hwnd, WM_SETREDRAW, FALSE, 0);
  SendMessageW(unit.hwnd, MessagesOf(unit).reset, 0, 0);
  // The reset drops every item, so the parallel check vector is emptied too.
  if (CheckList(unit)) State(unit).checked.clear();
  // Every item is appended, so a sorted list reorders them; each check follows the position its
  // item landed at.
  for (const ListItem& item : items) Insert(unit, -1, item.text, item.value, item.checked);
  SendMessageW(unit.hwnd, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(unit.hwnd, nullptr, TRUE);
}

// The items as the control now holds them (a check list's with their check states).
std::vector<ListItem> Items(LiveUnit& unit) {
  std::vector<ListItem> items;
  // Only a check list has check states to report; other lists report every item unchecked.
  const std::vector<char>* checked = CheckList(unit) ? &State(unit).checked : nullptr;
  for (int32_t i = 0, n = Count(unit); i < n; ++i)
    items.push_back({ItemText(unit, i), int32_t(SendMessageW(unit.hwnd, MessagesOf(unit).getData, WPARAM(i), 0)),
                     checked && size_t(i) < checked->size() && (*checked)[size_t(i)]});
  return items;
}

// Fills the control from the item list value of property `p`; damaged bytes give an empty
// list (and the value becomes the empty list's bytes).
void FillFromProperty(LiveUnit& unit, int32_t p) {
  std::vector<ListItem> items;
  std::string message;
  // When decoding fails, the stored bytes become an encoded empty list so later reads see a valid
  // value. The control is still filled from whatever `items` holds.
  if (!DecodeItemList(unit.values.values[size_t(p)].bytes, &items, &message))
    unit.values.values[size_t(p)].bytes = EncodeItemList({});
  Fill(unit, items);
}

bool Current(LiveUnit& unit, int32_t index, std::string* error) {
  // -1 is allowed and means no current item; anything below it, or at or past the count, is
  // refused.
  if (index < -1 || index >= Count(unit)) {
    if (error) *error = "项目索引超出范围。";
    return false;
  }
  HWND w = unit.hwnd;
  // A list box with extended selection is handled separately from the single-selection message.
  if (unit.cls->typeIndex == corelib::kTypeListBox && (GetWindowLongPtrW(w, GWL_STYLE) & LBS_EXTENDEDSEL)) {
    // Clears every selection (index -1), selects only the wanted item, and moves the caret there.
    // The caret goes to item 0 when the index is -1.
    SendMessageW(w, LB_SETSEL, FALSE, -1);
    if (index >= 0) SendMessageW(w, LB_SETSEL, TRUE, index);
    SendMessageW(w, LB_SETCARETINDEX, WPARAM(std::max(index, 0)), FALSE);
    return true;
  }
  // For single-selection lists, -1 clears the selection.
  SendMessageW(w, MessagesOf(unit).setCurrent, WPARAM(index), 0);
  return true;
}

int32_t CurrentIndex(const LiveUnit& unit) {
  HWND w = unit.hwnd;
  if (unit.cls->typeIndex == corelib::kTypeListBox && (GetWindowLongPtrW(w, GWL_STYLE) & LBS_EXTENDEDSEL)) {
    // In a multiple-selection list the current item is the caret item, but only if it is selected.
    // A caret on unselected item 3 gives -1.
    const int32_t caret = int32_t(SendMessageW(w, LB_GETCARETINDEX, 0, 0));
    return caret >= 0 && SendMessageW(w, LB_GETSEL, WPARAM(caret), 0) > 0 ? caret : -1;
  }
  return int32_t(SendMessageW(w, MessagesOf(unit).getCurrent, 0, 0));
}

// The methods of the three list units (加入项目 ... 置项目文本).
bool ListMethod(LiveUnit& unit, int32_t command, const std::vector<Value>& args, Value* result, std::string* error) {
  // False when the argument is missing or cannot be converted to the kind asked for.
  auto arg = [&](size_t n, ValueKind kind, Value* out) { return n < args.size() && ConvertValue(args[n], kind, out); };
  auto fail = [&](const char* text) {
    if (error) *error = text;
    return false;
  };
  Value a, b, c;
  // The count is taken once before the switch; validIndex and the insert range check both use it.
  const int32_t count = Count(unit);
  auto validIndex = [&](int32_t i) { return i >= 0 && i < count; };
  switch (command) {
    case corelib::kMcAddItem:
      if (!arg(0, ValueKind::kText, &a)) return fail("欲加入的项目文本应为文本。");
      // The item's value is optional and defaults to 0.
      if (!arg(1, ValueKind::kInt, &b)) b = Value::Int(0);
      *result = Value::Int(Insert(unit, -1, a.bytes, b.i));
      return true;
    case corelib::kMcInsertItem:
      if (!arg(0, ValueKind::kInt, &a) || !arg(1, ValueKind::kText, &b)) return fail("插入项目的参数不对。");
      // A position equal to the count is allowed and means append; it is then sent as -1 so the
      // add message is used.
      if (a.i < 0 || a.i > count) return fail("插入位置超出范围。");
      if (!arg(2, ValueKind::kInt, &c)) c = Value::Int(0);
      *result = Value::Int(Insert(unit, a.i == count ? -1 : a.i, b.bytes, c.i));
      return true;
    case corelib::kMcDeleteItem:
      if (!arg(0, ValueKind::kInt, &a)) return fail("项目索引应为整数。");
      *result = Value::Bool(validIndex(a.i));
      if (validIndex(a.i)) {
        SendMessageW(unit.hwnd, MessagesOf(unit).remove, WPARAM(a.i), 0);
        // Keeps the check vector in step with the removed item.
        if (CheckList(unit)) State(unit).checked.erase(State(unit).checked.begin() + a.i);
      }
      return true;
    case corelib::kMcClearItems:
      Fill(unit, {});
      return true;
    case corelib::kMcItemCount:
      *result = Value::Int(count);
      return true;
    case corelib::kMcGetItemText:
      if (!arg(0, ValueKind::kInt, &a)) return fail("项目索引应为整数。");
      *result = Value::Text(validIndex(a.i) ? ItemText(unit, a.i) : std::string());
      return true;
    // Lists have no message to change an item's text, so the item is removed and inserted again.
    // Its value, its check and whether it was current are saved first and restored afterwards.
    case corelib::kMcSetItemText: {
      if (!arg(0, ValueKind::kInt, &a) || !arg(1, ValueKind::kText, &b)) return fail("置项目文本的参数不对。");
      if (!validIndex(a.i)) return fail("项目索引超出范围。");
      const int32_t value = int32_t(SendMessageW(unit.hwnd, MessagesOf(unit).getData, WPARAM(a.i), 0));
      const bool checked = CheckList(unit) && State(unit).checked[size_t(a.i)];
      const bool current = CurrentIndex(unit) == a.i;
      SendMessageW(unit.hwnd, MessagesOf(unit).remove, WPARAM(a.i), 0);
      if (CheckList(unit)) State(unit).checked.erase(State(unit).checked.begin() + a.i);
      const int32_t at = Insert(unit, a.i, b.bytes, value, checked);
      if (current) Current(unit, at, nullptr);
      return true;
    }
    case corelib::kMcGetChecked:
      // For the other two list classes these commands break out of the switch and end in the "no
      // such method" failure.
      if (!CheckList(unit)) break;
      if (!arg(0, ValueKind::kInt, &a)) return fail("项目索引应为整数。");
      *result = Value::Bool(validIndex(a.i) && State(unit).checked[size_t(a.i)]);
      return true;
    case corelib::kMcSetChecked:
      if (!CheckList(unit)) break;
      if (!arg(0, ValueKind::kInt, &a) || !arg(1, ValueKind::kBool, &b)) return fail("置选中状态的参数不对。");
      if (!validIndex(a.i)) return fail("项目索引超出范围。");
      // Changing a check from a method fires no event, unlike Toggle.
      State(unit).checked[size_t(a.i)] = b.i ? 1 : 0;
      // Checks are drawn only by DrawCheckItem, so the control must repaint to show the change.
      InvalidateRect(unit.hwnd, nullptr, FALSE);
      return true;
  }
  // Reached by unknown commands and by the check commands on a non-check list.
  return fail("本对象没有这个方法。");
}

// ---- the 列表项目 dialog: one item per line; values stay with their lines' positions. A
// 选择列表框's dialog also has the numbers of the checked lines (from 1, separated by commas).
constexpr WORD kItemsEdit = 100;
// Only a 选择列表框's dialog has this edit box; DialogText returns empty when it is absent.
constexpr WORD kCheckedEdit = 101;

// Carries the dialog's texts in through WM_INITDIALOG and back out on OK.
struct ItemsDialog {
  std::wstring text;
  std::wstring checked;  // 选择列表框 only
};

std::wstring DialogText(HWND dialog, WORD id) {
  HWND edit = GetDlgItem(dialog, id);
  if (!edit) return {};
  std::wstring text(size_t(GetWindowTextLengthW(edit)) + 1, L'\0');
  // Trims the string to the count actually copied, dropping the terminator slot.
  text.resize(size_t(GetWindowTextW(edit, text.data(), int(text.size()))));
  return text;
}

// The line numbers (from 1) in a text: runs of digits, anything else separates them.
std::vector<size_t> LineNumbers(std::wstring_view text) {
  std::vector<size_t> numbers;
  size_t n = 0;
  bool inNumber = false;
  for (wchar_t c : text) {
    if (c >= L'0' && c <= L'9') {
      // Long digit runs are capped so they cannot overflow; a capped number lies past every line
      // and is later ignored. For example, "2, 5x7" gives 2, 5, 7.
      n = std::min<size_t>(n * 10 + size_t(c - L'0'), 1000000000);
      inNumber = true;
    } else if (inNumber) {
      numbers.push_back(n);
      n = 0;
      inNumber = false;
    }
  }
  if (inNumber) numbers.push_back(n);
  return numbers;
}

INT_PTR CALLBACK ItemsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<ItemsDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      // The state pointer arrives as the dialog's init parameter and is kept in DWLP_USER for
      // later messages.
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      SetWindowTextW(dialog, WideFromGbkText("列表项目").c_str());
      SetDlgItemTextW(dialog, kItemsEdit, reinterpret_cast<ItemsDialog*>(lParam)->text.c_str());
      SetDlgItemTextW(dialog, kCheckedEdit, reinterpret_cast<ItemsDialog*>(lParam)->checked.c_str());
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        // Both texts are copied back before EndDialog, because the edit boxes go away with the
        // dialog.
        state->text = DialogText(dialog, kItemsEdit);
        state->checked = DialogText(dialog, kCheckedEdit);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
  }
  // FALSE leaves every other message to the default dialog handling.
  return FALSE;
}

// The index of 列表项目 among each class's own properties, matching kCbItems, kLbItems and kClItems.
int32_t ItemsProperty(const LiveUnit& unit) {
  switch (unit.cls->typeIndex) {
    case corelib::kTypeComboBox: return 4;
    case corelib::kTypeListBox: return 5;
    default: return 3;
  }
}

bool EditItems(LiveUnit& unit, int32_t property, HWND owner) {
  // Only the 列表项目 property is edited here. The function returns true only when the items actually
  // changed.
  if (property != ItemsProperty(unit)) return false;
  std::vector<ListItem> items;
  std::string message;
  DecodeItemList(unit.values.values[size_t(property)].bytes, &items, &message);
  const bool checkList = CheckList(unit);
  ItemsDialog state;
  for (size_t i = 0; i < items.size(); ++i) {
    // Items become lines joined by CR LF, and checked items become 1-based numbers. For example,
    // a(checked), b, c(checked) give "a\r\nb\r\nc" and "1,3".
    state.text += (i ? L"\r\n" : L"") + WideFromGbkText(items[i].text);
    if (items[i].checked) state.checked += (state.checked.empty() ? L"" : L",") + std::to_wstring(i + 1);
  }
  // The last argument is the control count: 5 with the checked-lines row, 3 without.
  DialogTemplate t(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 200, 170,
                   checkList ? 5 : 3);
  // Class ordinals 0x0080, 0x0081 and 0x0082 are the standard dialog-template button, edit and
  // static classes.
  t.Control(kItemsEdit, 0x0081, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
            7, 7, 186, checkList ? 112 : 136, L"");
  if (checkList) {
    t.Control(0xFFFF, 0x0082, SS_LEFT, 7, 127, 60, 10, WideFromGbkText("选中的行：").c_str());
    t.Control(kCheckedEdit, 0x0081, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 68, 125, 125, 14, L"");
  }
  t.Control(IDOK, 0x0080, BS_DEFPUSHBUTTON | WS_TABSTOP, 86, 149, 50, 14, WideFromGbkText("确定").c_str());
  t.Control(IDCANCEL, 0x0080, BS_PUSHBUTTON | WS_TABSTOP, 143, 149, 50, 14, WideFromGbkText("取消").c_str());
  // Cancel or a failed dialog leaves the property untouched.
  if (DialogBoxIndirectParamW(CodeModule(), t.get(), owner, ItemsDialogProc, reinterpret_cast<LPARAM>(&state)) != IDOK)
    return false;
  std::vector<ListItem> edited;
  std::wstring_view rest = state.text;
  // Each line becomes one item, and line k keeps the value of old item k; extra lines get 0.
  // Because of the loop condition, a trailing CR LF adds no empty last item, and empty text gives
  // an empty list.
  while (!rest.empty()) {
    const size_t end = rest.find(L"\r\n");
    const std::wstring_view line = rest.substr(0, end);
    const ListItem* old = edited.size() < items.size() ? &items[edited.size()] : nullptr;
    ListItem item{GbkTextFromWide(line), old ? old->value : 0};
    edited.push_back(std::move(item));
    rest = end == std::wstring_view::npos ? std::wstring_view() : rest.substr(end + 2);
  }
  if (checkList)
    for (size_t n : LineNumbers(state.checked))
      if (n >= 1 && n <= edited.size()) edited[n - 1].checked = true;
  // Nothing is stored when the edit left the items as they were.
  if (edited == items) return false;
  unit.values.values[size_t(property)] = Value::Bytes(EncodeItemList(edited));
  // In the designer the property can be edited before any control exists; the control is refilled
  // only if it does.
  if (unit.hwnd) FillFromProperty(unit, property);
  return true;
}

// ---- 组合框: 类型, 内容, 最大允许长度, 现行选中项, 列表项目, 字体
enum ComboProperty : int32_t { kCbKind, kCbContent, kCbMaxLength, kCbCurrent, kCbItems, kCbFont };

HWND CreateCombo(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  // 类型 0 is a simple combo box, 2 a drop-down list, and any other value a drop-down.
  const int32_t kind = PropertyOf(unit, kCbKind).i;
  const DWORD style = (kind == 0 ? CBS_SIMPLE : kind == 2 ? CBS_DROPDOWNLIST : CBS_DROPDOWN) | CBS_AUTOHSCROLL |
                      WS_VSCROLL | WS_TABSTOP | CBS_NOINTEGRALHEIGHT;
  HWND w = CreateChild(unit, L"COMBOBOX", style, 0, parent, id, rect);
  if (!w) return nullptr;
  ApplyFont(unit, PropertyOf(unit, kCbFont).font);
  FillFromProperty(unit, kCbItems);
  // A negative maximum length is sent as 0.
  SendMessageW(w, CB_LIMITTEXT, WPARAM(std::max(0, PropertyOf(unit, kCbMaxLength).i)), 0);
  // A stored current item the list cannot take is replaced by -1.
  if (!Current(unit, PropertyOf(unit, kCbCurrent).i, nullptr)) unit.values.values[kCbCurrent] = Value::Int(-1);
  // The content text is shown only for editable kinds with nothing selected, so it cannot
  // overwrite a selected item's text.
  if (kind != 2 && PropertyOf(unit, kCbCurrent).i < 0) SetWindowTextGbk(w, PropertyOf(unit, kCbContent).bytes);
  // Typing goes to the combo box's own edit box.
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  // Only when the combo box has a separate edit window is that window handed to ForwardInput.
  if (GetComboBoxInfo(w, &info) && info.hwndItem && info.hwndItem != w) ForwardInput(info.hwndItem);
  return w;
}

bool ApplyCombo(LiveUnit& unit, int32_t p, std::string* error) {
  HWND w = unit.hwnd;
  switch (p) {
    // The kind is a creation style, so the control is made again; the other properties are read
    // back first so user changes survive.
    case kCbKind: return RecreateKeeping(unit, p);
    case kCbContent:
      // A drop-down list has no free text. The content selects the exactly matching item instead,
      // and no match (-1) clears the selection.
      if (PropertyOf(unit, kCbKind).i == 2) {
        const LRESULT found = SendMessageW(w, CB_FINDSTRINGEXACT, WPARAM(-1),
                                           reinterpret_cast<LPARAM>(WideFromGbkText(PropertyOf(unit, p).bytes).c_str()));
        SendMessageW(w, CB_SETCURSEL, WPARAM(found), 0);
      } else {
        SetWindowTextGbk(w, PropertyOf(unit, p).bytes);
      }
      return true;
    case kCbMaxLength: SendMessageW(w, CB_LIMITTEXT, WPARAM(std::max(0, PropertyOf(unit, p).i)), 0); return true;
    case kCbCurrent: return Current(unit, PropertyOf(unit, p).i, error);
    case kCbItems: FillFromProperty(unit, p); return true;
    case kCbFont: ApplyFont(unit, PropertyOf(unit, p).font); return true;
  }
  // Any other property index is accepted without effect.
  return true;
}

// Only these three properties change inside the control itself; the rest keep their stored values.
void ReadCombo(LiveUnit& unit, int32_t p) {
  auto& v = unit.values.values;
  if (p == kCbContent) v[kCbContent] = Value::Text(WindowTextGbk(unit.hwnd));
  if (p == kCbCurrent) v[kCbCurrent] = Value::Int(CurrentIndex(unit));
  if (p == kCbItems) v[kCbItems] = Value::Bytes(EncodeItemList(Items(unit)));
}

bool NotifyCombo(LiveUnit& unit, UINT m, WPARAM wParam, LPARAM, LRESULT* result) {
  if (m != WM_COMMAND) return false;
  switch (HIWORD(wParam)) {
    case CBN_SELCHANGE: Fire(unit, kEvComboSelected); break;
    case CBN_EDITCHANGE: Fire(unit, kEvComboEdited); break;
    case CBN_DROPDOWN: Fire(unit, kEvComboDropDown); break;
    default: return false;
  }
  *result = 0;
  return true;
}

// ---- 列表框: 边框, 文本颜色, 背景颜色, 字体, 现行选中项, 列表项目, 允许多项选择, 自动排序
enum ListProperty : int32_t { kLbBorder, kLbText, kLbBack, kLbFont, kLbCurrent, kLbItems, kLbMulti, kLbSorted };

// Multiple selection and sorting are fixed at creation, which is why ApplyListBox makes the
// control again for them.
HWND CreateListBox(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  DWORD border, ex;
  BorderStyles(PropertyOf(unit, kLbBorder).i, &border, &ex);
  DWORD style = border | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;
  if (PropertyOf(unit, kLbMulti).i) style |= LBS_EXTENDEDSEL;
  if (PropertyOf(unit, kLbSorted).i) style |= LBS_SORT;
  HWND w = CreateChild(unit, L"LISTBOX", style, ex, parent, id, rect);
  if (!w) return nullptr;
  ApplyFont(unit, PropertyOf(unit, kLbFont).font);
  FillFromProperty(unit, kLbItems);
  if (!Current(unit, PropertyOf(unit, kLbCurrent).i, nullptr)) unit.values.values[kLbCurrent] = Value::Int(-1);
  return w;
}

bool ApplyListBox(LiveUnit& unit, int32_t p, std::string* error) {
  switch (p) {
    case kLbBorder: ApplyBorder(unit.hwnd, PropertyOf(unit, p).i); return true;
    // The colours are applied while painting through WM_CTLCOLORLISTBOX, so a repaint is enough.
    case kLbText: case kLbBack: InvalidateRect(unit.hwnd, nullptr, TRUE); return true;
    case kLbFont: ApplyFont(unit, PropertyOf(unit, p).font); return true;
    case kLbCurrent: return Current(unit, PropertyOf(unit, p).i, error);
    case kLbItems: FillFromProperty(unit, p); return true;
    default: return RecreateKeeping(unit, p);
  }
}

void ReadListBox(LiveUnit& unit, int32_t p) {
  auto& v = unit.values.values;
  if (p == kLbCurrent) v[kLbCurrent] = Value::Int(CurrentIndex(unit));
  if (p == kLbItems) v[kLbItems] = Value::Bytes(EncodeItemList(Items(unit)));
}

bool NotifyListBox(LiveUnit& unit, UINT m, WPARAM wParam, LPARAM, LRESULT* result) {
  // Sets the text and background colours, falling back to system colours for the default, and
  // returns the unit's kept brush for the background.
  if (m == WM_CTLCOLORLISTBOX) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, ColourOf(PropertyOf(unit, kLbText).i, GetSysColor(COLOR_WINDOWTEXT)));
    SetBkColor(dc, ColourOf(PropertyOf(unit, kLbBack).i, GetSysColor(COLOR_WINDOW)));
    *result = reinterpret_cast<LRESULT>(BackgroundBrush(unit, &State(unit).brush, PropertyOf(unit, kLbBack).i));
    return true;
  }
  if (m != WM_COMMAND) return false;
  if (HIWORD(wParam) == LBN_SELCHANGE) Fire(unit, kEvListSelected);
  else if (HIWORD(wParam) == LBN_DBLCLK) Fire(unit, kEvListDoubleClicked);
  else return false;
  *result = 0;
  return true;
}

// ---- 选择列表框: 边框, 字体, 现行选中项, 列表项目, 选中项目数
enum CheckListProperty : int32_t { kClBorder, kClFont, kClCurrent, kClItems, kClCheckedCount };
// The subclass id, used both to install CheckListProc and to remove it.
constexpr UINT_PTR kCheckListId = 0x4C434C;

int ItemHeight(LiveUnit& unit) {
  HDC dc = GetDC(unit.hwnd);
  HGDIOBJ old = SelectObject(dc, unit.font ? unit.font : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(unit.hwnd, dc);
  // The font's height plus 4, but never below 16 pixels. A height of 12 gives 16; 15 gives 19.
  return std::max<int>(16, tm.tmHeight + 4);
}

void Toggle(LiveUnit& unit, int32_t index) {
  auto& c = State(unit).checked;
  // Ignores an index outside the checks, such as the -1 caret of an empty list.
  if (index < 0 || size_t(index) >= c.size()) return;
  c[size_t(index)] = !c[size_t(index)];
  RECT r;
  // Repaints only the toggled item's rectangle, then reports its index with the event.
  SendMessageW(unit.hwnd, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
  InvalidateRect(unit.hwnd, &r, TRUE);
  Fire(unit, kEvCheckListChecked, {index});
}

// Clicks on an item's box and the space key toggle the item's check.
LRESULT CALLBACK CheckListProc(HWND w, UINT m, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  UnitSlot* slot = SlotOf(w);
  if (slot && !slot->unit.designMode) {
    if (m == WM_LBUTTONDOWN) {
      // A nonzero high word means the point is not on an item; the low word is the item index.
      const LRESULT hit = SendMessageW(w, LB_ITEMFROMPOINT, 0, lParam);
      // The check box is square with the item's height, as DrawCheckItem draws it, so a click left
      // of that width hits the box.
      const int box = int(SendMessageW(w, LB_GETITEMHEIGHT, 0, 0));
      // Default handling runs first so selection and focus move, and then the check toggles.
      const LRESULT r = DefSubclassProc(w, m, wParam, lParam);
      if (!HIWORD(hit) && GET_X_LPARAM(lParam) < box) Toggle(slot->unit, LOWORD(hit));
      return r;
    }
    if (m == WM_CHAR && wParam == L' ') {
      Toggle(slot->unit, int32_t(SendMessageW(w, LB_GETCARETINDEX, 0, 0)));
      // The space key is consumed so the list box does not also act on it.
      return 0;
    }
  }
  // The subclass is removed when the window is finally destroyed.
  if (m == WM_NCDESTROY) RemoveWindowSubclass(w, CheckListProc, kCheckListId);
  return DefSubclassProc(w, m, wParam, lParam);
}

HWND CreateCheckList(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  DWORD border, ex;
  BorderStyles(PropertyOf(unit, kClBorder).i, &border, &ex);
  // Owner-drawn fixed-height items that still keep their strings, so ItemText works and the check
  // box can be drawn.
  HWND w = CreateChild(unit, L"LISTBOX",
                       border | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL |
                           WS_TABSTOP,
                       ex, parent, id, rect);
  if (!w) return nullptr;
  ApplyFont(unit, PropertyOf(unit, kClFont).font);
  // The item height is set before filling, so every item gets it.
  SendMessageW(w, LB_SETITEMHEIGHT, 0, ItemHeight(unit));
  FillFromProperty(unit, kClItems);
  if (!Current(unit, PropertyOf(unit, kClCurrent).i, nullptr)) unit.values.values[kClCurrent] = Value::Int(-1);
  SetWindowSubclass(w, CheckListProc, kCheckListId, 0);
  return w;
}

bool ApplyCheckList(LiveUnit& unit, int32_t p, std::string* error) {
  switch (p) {
    case kClBorder: ApplyBorder(unit.hwnd, PropertyOf(unit, p).i); return true;
    case kClFont:
      ApplyFont(unit, PropertyOf(unit, p).font);
      // A new font changes the text height, so the item height is recomputed and everything is
      // repainted.
      SendMessageW(unit.hwnd, LB_SETITEMHEIGHT, 0, ItemHeight(unit));
      InvalidateRect(unit.hwnd, nullptr, TRUE);
      return true;
    case kClCurrent: return Current(unit, PropertyOf(unit, p).i, error);
    case kClItems: FillFromProperty(unit, p); return true;
  }
  return true;
}

void ReadCheckList(LiveUnit& unit, int32_t p) {
  auto& v = unit.values.values;
  if (p == kClCurrent) v[kClCurrent] = Value::Int(CurrentIndex(unit));
  if (p == kClItems) v[kClItems] = Value::Bytes(EncodeItemList(Items(unit)));
  if (p == kClCheckedCount) {
    const auto& c = State(unit).checked;
    // Counts entries equal to 1; the check vector only ever holds 0 or 1.
    v[kClCheckedCount] = Value::Int(int32_t(std::count(c.begin(), c.end(), 1)));
  }
}

void DrawCheckItem(LiveUnit& unit, const DRAWITEMSTRUCT& item) {
  // An item id of -1 comes with an empty list; there is nothing to draw.
  if (item.itemID == UINT(-1)) return;
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  const bool selected = item.itemState & ODS_SELECTED;
  FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const int box = r.bottom - r.top;
  // A square box the height of the item, inset 2 pixels, at the item's left edge; the text starts
  // just right of it.
  RECT check{r.left + 2, r.top + 2, r.left + box - 2, r.bottom - 2};
  const auto& c = State(unit).checked;
  const bool on = item.itemID < c.size() && c[item.itemID];
  DrawFrameControl(dc, &check, DFC_BUTTON, DFCS_BUTTONCHECK | (on ? DFCS_CHECKED : 0));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  HGDIOBJ old = SelectObject(dc, unit.font ? unit.font : GetStockObject(DEFAULT_GUI_FONT));
  RECT text = r;
  text.left += box + 2;
  const std::wstring w = WideFromGbkText(ItemText(unit, int32_t(item.itemID)));
  DrawTextW(dc, w.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(dc, old);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &r);
}

bool NotifyCheckList(LiveUnit& unit, UINT m, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (m == WM_DRAWITEM) {
    DrawCheckItem(unit, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    *result = TRUE;
    return true;
  }
  if (m == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
    Fire(unit, kEvCheckListSelected);
    *result = 0;
    return true;
  }
  return false;
}

// All three classes share ListMethod, EditItems and DestroyList, which tell them apart by
// typeIndex.
const UnitClass kCombo{corelib::kTypeComboBox, CreateCombo, ApplyCombo, ReadCombo, NotifyCombo, ListMethod, EditItems, DestroyList};
const UnitClass kList{corelib::kTypeListBox, CreateListBox, ApplyListBox, ReadListBox, NotifyListBox, ListMethod, EditItems, DestroyList};
const UnitClass kCheckList{corelib::kTypeCheckListBox, CreateCheckList, ApplyCheckList, ReadCheckList, NotifyCheckList,
                           ListMethod, EditItems, DestroyList};

}  // namespace

// Addresses of the static class tables, valid for the whole run.
const UnitClass* ComboUnitClass() { return &kCombo; }
const UnitClass* ListUnitClass() { return &kList; }
const UnitClass* CheckListUnitClass() { return &kCheckList; }

}  // namespace lumo::units::win32
