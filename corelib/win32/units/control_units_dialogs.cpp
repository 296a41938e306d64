// The dialog that edits a unit's item list: the pages of a 选择夹, the buttons of a 工具条, the
// parts of a 状态条 and the columns of a 超级列表框. One dialog serves all four; the fields
// that a kind of item has are shown, the others hidden.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/code_page_text.h"
#include "records/core_library.h"
#include "units/item_lists.h"
#include "win32/units/control_units_common.h"
#include "win32/units/unit_support.h"

namespace lumo::units::win32 {

namespace {

using namespace corelib;

// Control identifiers of the dialog.
enum DialogControl : int {
  // kIdList is 101 and each later name counts on from it, so kIdAlign is 108. The groups restart
  // at 110 and 120 so that fields, buttons and labels never share an identifier.
  kIdList = 101, kIdCaption, kIdTip, kIdNumber, kIdStyle, kIdChecked, kIdDisabled, kIdAlign,
  kIdAdd = 110, kIdDelete, kIdUp, kIdDown,
  kIdLabelCaption = 120, kIdLabelTip, kIdLabelNumber, kIdLabelStyle, kIdLabelAlign,
};

// One item of any list kind, as the dialog edits it.
struct EditItem {
  // The constructor takes the fields in declaration order: caption, tip, number, style, align,
  // checked, disabled.
  EditItem() = default;
  EditItem(std::string c, std::string t, int32_t n, int32_t s, int32_t a, bool on, bool off)
      : caption(std::move(c)), tip(std::move(t)), number(n), style(s), align(a), checked(on), disabled(off) {}
  std::string caption;
  std::string tip;
  int32_t number = 0;  // image index of a button, width of a part or column
  int32_t style = 0;   // ToolButtonStyle
  int32_t align = 0;   // ItemAlign
  bool checked = false;
  bool disabled = false;
};

// State of one open dialog. EditItemList owns it on its stack, and the dialog procedure reaches it
// through DWLP_USER. current indexes items and is -1 when nothing is selected.
struct ListDialog {
  ItemListKind kind = ItemListKind::kTabPages;
  std::vector<EditItem> items;
  int current = -1;
  bool loading = false;  // fields being filled from an item: their changes are no edits
};

// Every other type, 选择夹 included, edits tab pages. EditItemList only calls this after
// ListPropertyOf has matched the property.
ItemListKind KindOfUnit(int32_t typeIndex) {
  switch (typeIndex) {
    case kTypeToolBar: return ItemListKind::kToolButtons;
    case kTypeStatusBar: return ItemListKind::kStatusParts;
    case kTypeListView: return ItemListKind::kColumns;
    default: return ItemListKind::kTabPages;
  }
}

// The list property of each unit type with one.
int32_t ListPropertyOf(int32_t typeIndex) {
  // Gives -1 for types without an item list.
  switch (typeIndex) {
    case kTypeTabControl: return 1;   // 子夹管理
    case kTypeToolBar: return 0;      // 按钮
    case kTypeStatusBar: return 0;    // 状态条项目
    case kTypeListView: return 1;     // 列设置
    default: return -1;
  }
}

const char* TitleOf(ItemListKind kind) {
  switch (kind) {
    case ItemListKind::kTabPages: return "子夹管理";
    case ItemListKind::kToolButtons: return "按钮";
    case ItemListKind::kStatusParts: return "状态条项目";
    case ItemListKind::kColumns: return "列设置";
  }
  return "";
}

// Decodes the byte set with the kind's decoder, passing no error output, and copies each entry
// into an EditItem. Fields the kind lacks stay empty, 0 or false. The decoders' success is not
// checked, so whatever entries they left in the list are shown.
std::vector<EditItem> ItemsOf(ItemListKind kind, const std::string& data) {
  std::vector<EditItem> items;
  switch (kind) {
    case ItemListKind::kTabPages: {
      std::vector<TabPage> list;
      DecodeTabPages(data, &list, nullptr);
      for (const TabPage& p : list) items.push_back(EditItem(p.caption, "", 0, 0, 0, false, false));
      break;
    }
    case ItemListKind::kToolButtons: {
      std::vector<ToolButton> list;
      DecodeToolButtons(data, &list, nullptr);
      for (const ToolButton& b : list)
        items.push_back(EditItem(b.caption, b.tip, b.image, int32_t(b.style), 0, b.checked, b.disabled));
      break;
    }
    case ItemListKind::kStatusParts: {
      std::vector<StatusPart> list;
      DecodeStatusParts(data, &list, nullptr);
      for (const StatusPart& p : list) items.push_back(EditItem(p.caption, "", p.width, 0, int32_t(p.align), false, false));
      break;
    }
    case ItemListKind::kColumns: {
      std::vector<ListColumn> list;
      DecodeColumns(data, &list, nullptr);
      for (const ListColumn& c : list) items.push_back(EditItem(c.caption, "", c.width, 0, int32_t(c.align), false, false));
      break;
    }
  }
  return items;
}

// Rebuilds the byte set from the edited items, the reverse of ItemsOf, and clamps the number field
// per kind. An image index or part width below -1 becomes -1, and a column width below 0 becomes
// 0. For example, -5 gives -1 for a part but 0 for a column.
std::string DataOf(ItemListKind kind, const std::vector<EditItem>& items) {
  switch (kind) {
    case ItemListKind::kTabPages: {
      std::vector<TabPage> list;
      for (const EditItem& e : items) list.push_back(TabPage{e.caption});
      return EncodeTabPages(list);
    }
    case ItemListKind::kToolButtons: {
      std::vector<ToolButton> list;
      for (const EditItem& e : items)
        list.push_back(ToolButton{e.caption, e.tip, e.number < -1 ? -1 : e.number, ToolButtonStyle(e.style), e.checked,
                                  e.disabled});
      return EncodeToolButtons(list);
    }
    case ItemListKind::kStatusParts: {
      std::vector<StatusPart> list;
      for (const EditItem& e : items) list.push_back(StatusPart{e.caption, e.number < -1 ? -1 : e.number, ItemAlign(e.align)});
      return EncodeStatusParts(list);
    }
    case ItemListKind::kColumns: {
      std::vector<ListColumn> list;
      for (const EditItem& e : items) list.push_back(ListColumn{e.caption, e.number < 0 ? 0 : e.number, ItemAlign(e.align)});
      return EncodeColumns(list);
    }
  }
  return {};
}

// count is the current item count, not the insertion position. Two items give "子夹3", and captions
// can repeat after deletions. New buttons have image -1, new parts are 100 wide and new columns 80
// wide.
EditItem NewItem(ItemListKind kind, size_t count) {
  EditItem e;
  const std::string n = std::to_string(count + 1);
  switch (kind) {
    case ItemListKind::kTabPages: e.caption = "子夹" + n; break;
    case ItemListKind::kToolButtons: e.caption = "按钮" + n; e.number = -1; break;
    case ItemListKind::kStatusParts: e.caption = "项目" + n; e.number = 100; break;
    case ItemListKind::kColumns: e.caption = "列" + n; e.number = 80; break;
  }
  return e;
}

// Creates one child of the dialog with the identifier passed as its menu handle. It then gives the
// control the default GUI font, since windows made by CreateWindowExW do not take the dialog's
// font.
HWND Make(HWND dialog, const wchar_t* cls, const std::string& gbk, DWORD style, int id, int x, int y, int w, int h,
          DWORD ex = 0) {
  HWND c = CreateWindowExW(ex, cls, WideFromGbkText(gbk).c_str(), WS_CHILD | WS_VISIBLE | style, x, y, w, h, dialog,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return c;
}

// The order of the names is the combo index. LoadFields and StoreFields use that index directly as
// the stored style or align value.
void AddChoices(HWND combo, std::initializer_list<const char*> names) {
  for (const char* n : names) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromGbkText(n).c_str()));
}

// Rebuilds the list box from items. A tool-button separator shows "(分隔条)" rather than its caption.
void ShowItems(HWND dialog, ListDialog& d) {
  HWND list = GetDlgItem(dialog, kIdList);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const EditItem& e : d.items) {
    const std::string shown = e.style == int32_t(ToolButtonStyle::kSeparator) && d.kind == ItemListKind::kToolButtons
                                  ? "(分隔条)"
                                  : e.caption;
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromGbkText(shown).c_str()));
  }
  // Clamps current to the last item, giving -1 for an empty list. LB_SETCURSEL with -1 then clears
  // the list selection.
  if (d.current >= int(d.items.size())) d.current = int(d.items.size()) - 1;
  SendMessageW(list, LB_SETCURSEL, WPARAM(d.current), 0);
}

// Fills the fields from the current item (empty and disabled without one).
void LoadFields(HWND dialog, ListDialog& d) {
  // Setting the edit texts raises EN_CHANGE, which calls StoreFields. The flag keeps those
  // half-filled fields from being written back into the item.
  d.loading = true;
  const bool any = d.current >= 0 && d.current < int(d.items.size());
  const EditItem blank;
  const EditItem& e = any ? d.items[size_t(d.current)] : blank;
  SetWindowTextGbk(GetDlgItem(dialog, kIdCaption), e.caption);
  SetWindowTextGbk(GetDlgItem(dialog, kIdTip), e.tip);
  // The number is written as signed, so an image index of -1 shows as "-1".
  SetDlgItemInt(dialog, kIdNumber, UINT(e.number), TRUE);
  SendDlgItemMessageW(dialog, kIdStyle, CB_SETCURSEL, WPARAM(e.style), 0);
  SendDlgItemMessageW(dialog, kIdAlign, CB_SETCURSEL, WPARAM(e.align), 0);
  CheckDlgButton(dialog, kIdChecked, e.checked ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, kIdDisabled, e.disabled ? BST_CHECKED : BST_UNCHECKED);
  // Without a current item every field, and Delete, Up and Down, are disabled. Only Add, OK and
  // Cancel stay usable.
  for (int id : {kIdCaption, kIdTip, kIdNumber, kIdStyle, kIdAlign, kIdChecked, kIdDisabled, kIdDelete, kIdUp, kIdDown})
    EnableWindow(GetDlgItem(dialog, id), any);
  d.loading = false;
}

// Stores the fields into the current item.
void StoreFields(HWND dialog, ListDialog& d) {
  // Ignores changes made while loading, and changes with no current item.
  if (d.loading || d.current < 0 || d.current >= int(d.items.size())) return;
  EditItem& e = d.items[size_t(d.current)];
  e.caption = WindowTextGbk(GetDlgItem(dialog, kIdCaption));
  e.tip = WindowTextGbk(GetDlgItem(dialog, kIdTip));
  BOOL ok = FALSE;
  // If the edit text is not a number, for example empty or a lone "-" while typing, the old number
  // is kept rather than replaced with 0.
  const int number = int(GetDlgItemInt(dialog, kIdNumber, &ok, TRUE));
  if (ok) e.number = number;
  // CB_GETCURSEL gives CB_ERR (negative) when no line is chosen or the combo does not exist, and
  // then the stored value stays.
  const LRESULT style = SendDlgItemMessageW(dialog, kIdStyle, CB_GETCURSEL, 0, 0);
  if (style >= 0) e.style = int32_t(style);
  const LRESULT align = SendDlgItemMessageW(dialog, kIdAlign, CB_GETCURSEL, 0, 0);
  if (align >= 0) e.align = int32_t(align);
  e.checked = IsDlgButtonChecked(dialog, kIdChecked) == BST_CHECKED;
  e.disabled = IsDlgButtonChecked(dialog, kIdDisabled) == BST_CHECKED;
  // The list line follows the caption.
  d.loading = true;
  ShowItems(dialog, d);
  d.loading = false;
}

// Sizes the window so its client area is 400 by 280 pixels, because every control below is placed
// in pixels.
void BuildDialog(HWND dialog, ListDialog& d) {
  SetWindowTextGbk(dialog, TitleOf(d.kind));
  RECT frame{0, 0, 400, 280};
  AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                     DWORD(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
  SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
  Make(dialog, L"LISTBOX", "", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, kIdList, 10, 10, 150, 220,
       WS_EX_CLIENTEDGE);
  Make(dialog, L"BUTTON", "加入", WS_TABSTOP, kIdAdd, 10, 240, 34, 24);
  Make(dialog, L"BUTTON", "删除", WS_TABSTOP, kIdDelete, 48, 240, 34, 24);
  Make(dialog, L"BUTTON", "上移", WS_TABSTOP, kIdUp, 86, 240, 34, 24);
  Make(dialog, L"BUTTON", "下移", WS_TABSTOP, kIdDown, 124, 240, 36, 24);
  const bool buttons = d.kind == ItemListKind::kToolButtons;
  const bool sized = d.kind == ItemListKind::kStatusParts || d.kind == ItemListKind::kColumns;
  int y = 10;
  // Creates a label and field only for rows the kind shows, and y advances only for those. For
  // columns the rows are caption at 10, width at 40 and align at 70. The height given to combo
  // boxes is their dropped-list height.
  auto row = [&](int labelId, const char* label, int id, const wchar_t* cls, DWORD style, bool shown, int height = 22) {
    if (!shown) return;
    Make(dialog, L"STATIC", label, 0, labelId, 175, y + 3, 70, 18);
    Make(dialog, cls, "", WS_TABSTOP | style, id, 250, y, 140, height, std::wcscmp(cls, L"EDIT") == 0 ? WS_EX_CLIENTEDGE : 0);
    y += 30;
  };
  row(kIdLabelCaption, "标题：", kIdCaption, L"EDIT", ES_AUTOHSCROLL, true);
  row(kIdLabelTip, "提示文本：", kIdTip, L"EDIT", ES_AUTOHSCROLL, buttons);
  // The number field means the image index for buttons and the width for parts and columns.
  row(kIdLabelNumber, buttons ? "图片索引：" : "宽度：", kIdNumber, L"EDIT", ES_AUTOHSCROLL, buttons || sized);
  row(kIdLabelStyle, "样式：", kIdStyle, L"COMBOBOX", CBS_DROPDOWNLIST, buttons, 120);
  row(kIdLabelAlign, "对齐方式：", kIdAlign, L"COMBOBOX", CBS_DROPDOWNLIST, sized, 120);
  if (buttons) {
    Make(dialog, L"BUTTON", "选中", WS_TABSTOP | BS_AUTOCHECKBOX, kIdChecked, 250, y, 60, 20);
    Make(dialog, L"BUTTON", "禁止", WS_TABSTOP | BS_AUTOCHECKBOX, kIdDisabled, 320, y, 60, 20);
    AddChoices(GetDlgItem(dialog, kIdStyle), {"按钮", "复选按钮", "分隔条"});
  }
  if (sized) AddChoices(GetDlgItem(dialog, kIdAlign), {"左对齐", "居中", "右对齐"});
  Make(dialog, L"BUTTON", "确定", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, 230, 240, 75, 24);
  Make(dialog, L"BUTTON", "取消", WS_TABSTOP, IDCANCEL, 315, 240, 75, 24);
  // Starts on the first item, or on none when the list is empty.
  d.current = d.items.empty() ? -1 : 0;
  ShowItems(dialog, d);
  LoadFields(dialog, d);
}

// d is null until WM_INITDIALOG stores the ListDialog pointer passed as lp, so earlier messages
// fall through with FALSE.
INT_PTR CALLBACK ListDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = reinterpret_cast<ListDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lp);
    BuildDialog(dialog, *reinterpret_cast<ListDialog*>(lp));
    return TRUE;
  }
  if (!d || msg != WM_COMMAND) return FALSE;
  const int id = LOWORD(wp), code = HIWORD(wp);
  switch (id) {
    case kIdList:
      if (code == LBN_SELCHANGE) {
        // The new selection must be read before StoreFields. StoreFields rebuilds the list and
        // reselects the old current item.
        const int chosen = int(SendDlgItemMessageW(dialog, kIdList, LB_GETCURSEL, 0, 0));
        StoreFields(dialog, *d);
        d->current = chosen;
        ShowItems(dialog, *d);
        LoadFields(dialog, *d);
      }
      return TRUE;
    case kIdCaption:
    case kIdTip:
    case kIdNumber:
      if (code == EN_CHANGE) StoreFields(dialog, *d);
      return TRUE;
    case kIdStyle:
    case kIdAlign:
      if (code == CBN_SELCHANGE) StoreFields(dialog, *d);
      return TRUE;
    // Check boxes store on any notification.
    case kIdChecked:
    case kIdDisabled:
      StoreFields(dialog, *d);
      return TRUE;
    // Inserts after the current item and selects it. In an empty list current is -1, so the item
    // goes in at 0 and current becomes 0.
    case kIdAdd:
      StoreFields(dialog, *d);
      d->items.insert(d->items.begin() + (d->current + 1), NewItem(d->kind, d->items.size()));
      ++d->current;
      break;
    // Delete does not store the fields first, because the item is discarded. Removing the last
    // item of three leaves current at 1, and removing the only item leaves -1.
    case kIdDelete:
      if (d->current >= 0) d->items.erase(d->items.begin() + d->current);
      if (d->current >= int(d->items.size())) d->current = int(d->items.size()) - 1;
      break;
    // Up and Down store pending edits first, so the swapped item carries what was typed.
    case kIdUp:
      StoreFields(dialog, *d);
      if (d->current > 0) {
        std::swap(d->items[size_t(d->current)], d->items[size_t(d->current - 1)]);
        --d->current;
      }
      break;
    case kIdDown:
      StoreFields(dialog, *d);
      if (d->current >= 0 && d->current + 1 < int(d->items.size())) {
        std::swap(d->items[size_t(d->current)], d->items[size_t(d->current + 1)]);
        ++d->current;
      }
      break;
    // Only OK stores the fields. EndDialog's id becomes the return value of
    // DialogBoxIndirectParamW.
    case IDOK:
    case IDCANCEL:
      if (id == IDOK) StoreFields(dialog, *d);
      EndDialog(dialog, id);
      return TRUE;
    default: return FALSE;
  }
  // Add, Delete, Up and Down end here, refreshing the list and the fields from the new current
  // item.
  ShowItems(dialog, *d);
  LoadFields(dialog, *d);
  return TRUE;
}

}  // namespace

// Only the type's own list property is edited. Any other property, or one past the stored values,
// returns false without a dialog.
bool EditItemList(LiveUnit& unit, int32_t property, HWND owner) {
  const int32_t listProperty = ListPropertyOf(unit.values.typeIndex);
  if (property != listProperty || property >= int32_t(unit.values.values.size())) return false;
  ListDialog d;
  d.kind = KindOfUnit(unit.values.typeIndex);
  const std::string before = BytesOf(unit, property);
  d.items = ItemsOf(d.kind, before);

  // An empty dialog template: the dialog makes its controls itself when it starts.
  struct alignas(4) Template {
    // The template has no controls: cdit stays 0, and the three zero words mean no menu, the
    // default dialog class and an empty title. alignas(4) keeps it on the DWORD boundary the
    // template needs. Its size in dialog units is replaced by BuildDialog.
    DLGTEMPLATE dialog;
    WORD menu, cls, title;
  } tpl{};
  tpl.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  tpl.dialog.cx = 200;
  tpl.dialog.cy = 140;
  const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &tpl.dialog, owner, ListDialogProc,
                                                 reinterpret_cast<LPARAM>(&d));
  // Cancel, closing, or a dialog that could not be made all give a result other than IDOK.
  if (answer != IDOK) return false;
  const std::string after = DataOf(d.kind, d.items);
  // OK with an unchanged list also returns false and stores nothing.
  if (after == before) return false;
  SetText(unit, property, after);
  // Applies the new list only when the control exists. Any refusal is dropped, because no error
  // string is passed.
  if (unit.hwnd) unit.cls->apply(unit, property, nullptr);
  return true;
}

}  // namespace lumo::units::win32
