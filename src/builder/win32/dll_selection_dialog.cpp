/*
 * Shows a modal list with a checked row per DLL name. DoModal passes the object's address through
 * DialogBoxParamW, and DialogProc stores it in the dialog's user data so later messages reach the
 * same object. OnInit fills the caller's ticks with true, and only OK overwrites them with the
 * boxes' states, so Cancel leaves them all true.
 */
#include "builder/win32/dll_selection_dialog.h"

#include <commctrl.h>

#include "builder/win32/dll_selection_ids.h"
#include "shell/win32/check_list.h"

namespace lumo {

bool CDllSelectionDialog::DoModal(HINSTANCE instance, HWND owner) {
  return DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_DLL_SELECTION), owner,
                         &CDllSelectionDialog::DialogProc, reinterpret_cast<LPARAM>(this)) == IDOK;
}

INT_PTR CALLBACK CDllSelectionDialog::DialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Messages before WM_INITDIALOG find no pointer yet, which is why WM_COMMAND tests for null.
  auto* self = reinterpret_cast<CDllSelectionDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      self = reinterpret_cast<CDllSelectionDialog*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      self->dialog_ = dialog;
      self->OnInit();
      return TRUE;
    case WM_COMMAND:
      if (!self) return FALSE;
      switch (LOWORD(wParam)) {
        case IDC_DLL_ALL:
          self->TickAll(true);
          return TRUE;
        case IDC_DLL_NONE:
          self->TickAll(false);
          return TRUE;
        case IDOK:
          // Rows were added in the order of names_, so row i is read back into ticks_[i].
          for (size_t i = 0; i < self->names_.size(); ++i)
            self->ticks_[i] = ListView_GetCheckState(self->list_, int(i)) != FALSE;
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

void CDllSelectionDialog::OnInit() {
  list_ = GetDlgItem(dialog_, IDC_DLL_LIST);
  SetUpCheckList(list_);
  // Sizing ticks_ to names_ here is what lets the OK loop index it by row.
  ticks_.assign(names_.size(), true);
  for (const std::string& name : names_) AddCheckListRow(list_, name, true);
}

// Only the boxes change; ticks_ follows them when the dialog closes with OK.
void CDllSelectionDialog::TickAll(bool tick) {
  for (size_t i = 0; i < names_.size(); ++i) ListView_SetCheckState(list_, int(i), tick);
}

}  // namespace lumo
