/*
 * Runs a modal dialog over a copy of the menu rows: the list box shows one string per row, the
 * boxes show the selected row, and each button or edit changes the MenuRows model first and then
 * refreshes the list and boxes from it. The list box is subclassed so that plain Delete, Enter and
 * Insert act as the delete and insert buttons. OK checks the rows against the unit names and ends
 * the dialog; the caller gets rows only then.
 */
#include "designer/win32/menu_editor_dialog.h"

#include <windowsx.h>

#include "designer/win32/menu_editor_ids.h"
#include "model/unit_record.h"
#include "shell/win32/app_message_box.h"
#include "shell/win32/wide_text.h"

namespace lumo::designer {

namespace {

// Window property under which the list box keeps the editor pointer for its subclass procedure.
constexpr wchar_t kEditorProp[] = L"LumoMenuEditor";

// Dialog state: owns the edited rows and the unit names they are checked against; of the shortcut
// texts, a null-terminated array, only the pointer is kept.
class MenuEditor {
 public:
  MenuEditor(std::vector<MenuRow> rows, std::vector<std::string> unitNames, const char* const* shortcuts)
      : rows_(std::move(rows)), unitNames_(std::move(unitNames)), shortcuts_(shortcuts) {}

  static INT_PTR CALLBACK Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
  // Set only by a Confirm whose check passes; stays empty on cancel.
  std::optional<std::vector<MenuRow>> result;

 private:
  static LRESULT CALLBACK ListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam);
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  void Init();
  void FillList();
  void ShowSelected();
  void RedrawRow(int32_t index);
  void Command(int id, int code);
  bool Button(int id);
  void Confirm();
  std::string BoxText(int id) const;
  void SetBoxText(int id, const std::string& gbk);

  HWND dialog_ = nullptr;
  WNDPROC listProc_ = nullptr;
  MenuRows rows_;
  std::vector<std::string> unitNames_;
  const char* const* shortcuts_;
  // Set while the dialog itself fills the boxes: their change notices are no user edits.
  bool filling_ = false;
};

// Sizes the buffer to the length plus the terminator, trims it to the count actually copied, then
// converts to GBK.
std::string MenuEditor::BoxText(int id) const {
  HWND box = Item(id);
  std::wstring text(size_t(GetWindowTextLengthW(box)) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(box, text.data(), int(text.size()))));
  return GbkFromWide(text);
}

void MenuEditor::SetBoxText(int id, const std::string& gbk) { SetWindowTextW(Item(id), WideFromGbk(gbk).c_str()); }

void MenuEditor::Init() {
  HWND shortcut = Item(IDC_MENU_SHORTCUT);
  for (const char* const* text = shortcuts_; text && *text; ++text)
    SendMessageW(shortcut, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromGbk(*text).c_str()));
  HWND list = Item(IDC_MENU_LIST);
  // Rows two pixels taller than the list's own.
  const LRESULT height = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
  if (height > 0) SendMessageW(list, LB_SETITEMHEIGHT, 0, height + 2);
  // The property is set before the subclass so that ListProc finds the editor from its first
  // message; without it ListProc falls back to DefWindowProcW.
  SetPropW(list, kEditorProp, this);
  listProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListProc)));
  FillList();
  ShowSelected();
}

// Rebuilds every string with redraw off and repaints once; the selection is not set here, so
// callers follow with ShowSelected.
void MenuEditor::FillList() {
  HWND list = Item(IDC_MENU_LIST);
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const MenuRow& row : rows_.rows())
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromGbk(MenuRowDisplay(row)).c_str()));
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

// Replaces one string by deleting and inserting at the same index, then sets the list's selection
// again from the model.
void MenuEditor::RedrawRow(int32_t index) {
  HWND list = Item(IDC_MENU_LIST);
  const std::wstring text = WideFromGbk(MenuRowDisplay(rows_.rows()[size_t(index)]));
  SendMessageW(list, LB_DELETESTRING, WPARAM(index), 0);
  SendMessageW(list, LB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(list, LB_SETCURSEL, WPARAM(rows_.selected()), 0);
}

// Copies the selected row into the boxes under filling_, so their change notices are not taken as
// edits, then enables right, up and down as the model allows.
void MenuEditor::ShowSelected() {
  const MenuRow& row = rows_.current();
  filling_ = true;
  SendMessageW(Item(IDC_MENU_LIST), LB_SETCURSEL, WPARAM(rows_.selected()), 0);
  SetBoxText(IDC_MENU_TITLE, row.title);
  SetBoxText(IDC_MENU_NAME, row.name);
  SendMessageW(Item(IDC_MENU_TITLE), EM_SETSEL, 0, -1);
  SendMessageW(Item(IDC_MENU_NAME), EM_SETSEL, 0, -1);
  // The row's shortcut is used directly as the combo index, in the order the texts were added in
  // Init.
  SendMessageW(Item(IDC_MENU_SHORTCUT), CB_SETCURSEL, WPARAM(row.shortcut), 0);
  Button_SetCheck(Item(IDC_MENU_VISIBLE), (row.flags & MenuItemRecord::kHidden) ? BST_UNCHECKED : BST_CHECKED);
  Button_SetCheck(Item(IDC_MENU_ENABLED), (row.flags & MenuItemRecord::kDisabled) ? BST_UNCHECKED : BST_CHECKED);
  Button_SetCheck(Item(IDC_MENU_CHECKED), (row.flags & MenuItemRecord::kChecked) ? BST_CHECKED : BST_UNCHECKED);
  filling_ = false;
  EnableWindow(Item(IDC_MENU_RIGHT), rows_.CanMoveRight());
  EnableWindow(Item(IDC_MENU_UP), rows_.CanMoveUp());
  EnableWindow(Item(IDC_MENU_DOWN), rows_.CanMoveDown());
}

// Returns false for ids that are not move, insert or delete buttons. Left and right redraw only
// the row at the old index and return before ShowSelected.
bool MenuEditor::Button(int id) {
  const int32_t before = rows_.selected();
  switch (id) {
    case IDC_MENU_LEFT:
      if (rows_.MoveLeft()) RedrawRow(before);
      return true;
    case IDC_MENU_RIGHT:
      if (rows_.MoveRight()) RedrawRow(before);
      return true;
    case IDC_MENU_UP:
      // Both the index the row left and the one it reaches are redrawn.
      if (rows_.MoveUp()) {
        RedrawRow(before);
        RedrawRow(rows_.selected());
      }
      break;
    case IDC_MENU_DOWN:
      if (rows_.MoveDown()) {
        RedrawRow(before);
        RedrawRow(rows_.selected());
      }
      break;
    case IDC_MENU_INSERT_BEFORE:
      // Inserting or deleting shifts later indexes, so the whole list is refilled.
      rows_.InsertBefore();
      FillList();
      break;
    case IDC_MENU_INSERT_AFTER:
      rows_.InsertAfter();
      FillList();
      break;
    case IDC_MENU_DELETE:
      rows_.Delete();
      FillList();
      break;
    default:
      return false;
  }
  ShowSelected();
  return true;
}

// On a failed check the reported row is selected and shown, the message given and the focus put in
// the title box, leaving the dialog open.
void MenuEditor::Confirm() {
  std::vector<MenuRow> rows = rows_.rows();
  const MenuCheck check = CheckMenuRows(rows, unitNames_);
  if (!check.ok) {
    rows_.Select(check.row);
    ShowSelected();
    AppMessageBox(dialog_, check.message, MB_ICONERROR | MB_OK);
    SetFocus(Item(IDC_MENU_TITLE));
    return;
  }
  // Only the first check.kept rows are returned: with 5 rows and kept 3, the last two are dropped.
  rows.resize(size_t(check.kept));
  result = std::move(rows);
  EndDialog(dialog_, IDOK);
}

// Notices raised while filling_ is set come from the dialog's own updates and are ignored.
void MenuEditor::Command(int id, int code) {
  if (filling_) return;
  switch (id) {
    case IDC_MENU_TITLE:
      if (code == EN_CHANGE) {
        // Setting a title may change the row's name in the model; the name box is rewritten under
        // filling_ only when it differs, so its notice is not written back.
        rows_.SetTitle(BoxText(IDC_MENU_TITLE));
        RedrawRow(rows_.selected());
        if (rows_.current().name != BoxText(IDC_MENU_NAME)) {
          filling_ = true;
          SetBoxText(IDC_MENU_NAME, rows_.current().name);
          filling_ = false;
        }
      }
      return;
    case IDC_MENU_NAME:
      if (code == EN_CHANGE) rows_.SetName(BoxText(IDC_MENU_NAME));
      return;
    case IDC_MENU_SHORTCUT:
      if (code == CBN_SELCHANGE) {
        const LRESULT chosen = SendMessageW(Item(IDC_MENU_SHORTCUT), CB_GETCURSEL, 0, 0);
        if (chosen >= 0) rows_.SetShortcut(int32_t(chosen));
      }
      return;
    case IDC_MENU_CHECKED:
      // The check boxes fall through to the focus return below, as the buttons do; unknown ids
      // return without it.
      rows_.SetChecked(Button_GetCheck(Item(id)) == BST_CHECKED);
      break;
    case IDC_MENU_ENABLED:
      rows_.SetEnabled(Button_GetCheck(Item(id)) == BST_CHECKED);
      break;
    case IDC_MENU_VISIBLE:
      rows_.SetVisible(Button_GetCheck(Item(id)) == BST_CHECKED);
      break;
    case IDC_MENU_LIST:
      if (code == LBN_SELCHANGE) {
        const LRESULT index = SendMessageW(Item(IDC_MENU_LIST), LB_GETCURSEL, 0, 0);
        if (index >= 0) {
          rows_.Select(int32_t(index));
          ShowSelected();
        }
      }
      return;
    case IDOK:
      Confirm();
      return;
    case IDCANCEL:
      EndDialog(dialog_, IDCANCEL);
      return;
    default:
      if (!Button(id)) return;
      break;
  }
  // Every button hands the focus back to the title box.
  SetFocus(Item(IDC_MENU_TITLE));
}

// Plain means no Ctrl, Shift or Alt held, since GetKeyState is negative while a key is down.
LRESULT CALLBACK MenuEditor::ListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<MenuEditor*>(GetPropW(list, kEditorProp));
  if (!self) return DefWindowProcW(list, msg, wParam, lParam);
  const bool plain = GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0;
  // Claiming all keys for plain Enter keeps the dialog from taking Enter as its OK button.
  if (msg == WM_GETDLGCODE && lParam && plain) {
    const MSG* m = reinterpret_cast<const MSG*>(lParam);
    if (m->message == WM_KEYDOWN && m->wParam == VK_RETURN) return DLGC_WANTALLKEYS;
  }
  if (msg == WM_KEYDOWN && plain) {
    // Delete, Enter and Insert act as 删除, 向后插入 and 向前插入; the focus stays in the list.
    int button = 0;
    if (wParam == VK_DELETE) button = IDC_MENU_DELETE;
    else if (wParam == VK_RETURN) button = IDC_MENU_INSERT_AFTER;
    else if (wParam == VK_INSERT) button = IDC_MENU_INSERT_BEFORE;
    if (button) {
      self->Button(button);
      return 0;
    }
  }
  // The Enter character left by that key is swallowed.
  if (msg == WM_CHAR && wParam == L'\r') return 0;
  // On destruction the property is removed and the original procedure put back before the final
  // call to it.
  if (msg == WM_NCDESTROY) {
    RemovePropW(list, kEditorProp);
    SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->listProc_));
  }
  return CallWindowProcW(self->listProc_, list, msg, wParam, lParam);
}

INT_PTR CALLBACK MenuEditor::Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    auto* self = reinterpret_cast<MenuEditor*>(lParam);
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    self->dialog_ = dialog;
    self->Init();
    SetFocus(self->Item(IDC_MENU_TITLE));
    // Returning FALSE keeps the dialog manager from moving the focus set above.
    return FALSE;  // the focus is set
  }
  // Messages before WM_INITDIALOG find no pointer and get the default handling.
  auto* self = reinterpret_cast<MenuEditor*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (!self) return FALSE;
  if (msg == WM_COMMAND) {
    self->Command(LOWORD(wParam), HIWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

// The editor lives on this stack frame for the modal loop; only an IDOK end returns the checked
// rows, any other end gives nothing.
std::optional<std::vector<MenuRow>> RunMenuEditor(HWND owner, std::vector<MenuRow> rows,
                                                  std::vector<std::string> unitNames,
                                                  const char* const* shortcutTexts) {
  MenuEditor editor(std::move(rows), std::move(unitNames), shortcutTexts);
  const INT_PTR ended = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_MENU_EDITOR), owner,
                                        &MenuEditor::Proc, reinterpret_cast<LPARAM>(&editor));
  if (ended != IDOK) return std::nullopt;
  return std::move(editor.result);
}

}  // namespace lumo::designer
