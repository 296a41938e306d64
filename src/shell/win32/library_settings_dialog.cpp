/*
 * Runs the modal library settings dialog. OnInit fills a check list from ExamineLibraryDirectory,
 * each newly selected row shows its entry's description, and OnOk copies every row's check into
 * entries_ before handing them to ApplySettings. Rows are appended in the order of entries_, so
 * row i is entries_[i].
 */
#include "shell/win32/library_settings_dialog.h"

#include <commctrl.h>

#include "shell/win32/check_list.h"
#include "shell/win32/library_settings_ids.h"
#include "shell/win32/app_message_box.h"
#include "shell/win32/main_frame.h"
#include "shell/win32/wide_text.h"

namespace lumo {

bool CLibrarySettingsDialog::DoModal(HINSTANCE instance, HWND owner) {
  return DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_LIBRARY_SETTINGS), owner,
                         &CLibrarySettingsDialog::DialogProc,
                         reinterpret_cast<LPARAM>(this)) == IDOK;
}

INT_PTR CALLBACK CLibrarySettingsDialog::DialogProc(HWND dialog, UINT msg, WPARAM wParam,
                                                    LPARAM lParam) {
  // DWLP_USER is zero until WM_INITDIALOG stores the object, so messages that arrive earlier see a
  // null self and get the default handling.
  auto* self = reinterpret_cast<CLibrarySettingsDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      self = reinterpret_cast<CLibrarySettingsDialog*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      self->dialog_ = dialog;
      self->OnInit();
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (self && header->idFrom == IDC_LIBRARY_LIST && header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // Only a row that has just become selected counts; toggling a check also sends
        // LVN_ITEMCHANGED but leaves the selected bit as it was.
        if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) &&
            !(change->uOldState & LVIS_SELECTED)) {
          self->ShowDescription(change->iItem);
        }
      }
      return FALSE;
    }
    case WM_COMMAND:
      if (!self) return FALSE;
      // OnOk runs before EndDialog, while the list still exists; the dialog ends with IDOK even
      // when the scan failed.
      if (LOWORD(wParam) == IDOK) {
        self->OnOk();
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

void CLibrarySettingsDialog::OnInit() {
  list_ = GetDlgItem(dialog_, IDC_LIBRARY_LIST);
  SetUpCheckList(list_);

  // Every library file is loaded once to read its description: that takes a moment.
  HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  entries_ = libraries_.ExamineLibraryDirectory();
  SetCursor(old);

  // A file that is no valid library has no name of its own; it is listed by its file name.
  for (const LibraryFileEntry& e : entries_)
    AddCheckListRow(list_, e.name.empty() ? e.baseName : e.name, e.checked);
  // Selecting the first row gives the description box something to show from the start.
  if (!entries_.empty()) {
    ListView_SetItemState(list_, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ShowDescription(0);
  }
}

void CLibrarySettingsDialog::ShowDescription(int index) {
  // An index outside entries_, such as -1, shows nothing.
  if (index < 0 || size_t(index) >= entries_.size()) return;
  SetDlgItemTextW(dialog_, IDC_LIBRARY_DESCRIPTION,
                  WideFromGbk(entries_[size_t(index)].description).c_str());
}

void CLibrarySettingsDialog::OnOk() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    entries_[i].checked = ListView_GetCheckState(list_, int(i)) != FALSE;
  }
  HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  const bool scanned = libraries_.ApplySettings(entries_);
  SetCursor(old);
  if (!scanned) {
    // The core library went away since start-up: say so; the excluded list is kept anyway.
    AppMessageBox(dialog_, kCannotLoadCoreMessage, MB_OK | MB_ICONERROR);
  }
}

}  // namespace lumo
