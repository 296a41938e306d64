/*
 * Sets up a one-column check-box list view and appends GBK-labelled rows to it through the wide
 * list-view messages.
 */
#include "shell/win32/check_list.h"

#include <commctrl.h>

#include "shell/win32/wide_text.h"

namespace lumo {

void SetUpCheckList(HWND list) {
  ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  RECT client{};
  GetClientRect(list, &client);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  // Subtracting a vertical scroll bar's width keeps a long list from also needing a horizontal
  // bar.
  column.cx = client.right - GetSystemMetrics(SM_CXVSCROLL);
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
}

void AddCheckListRow(HWND list, const std::string& label, bool ticked) {
  std::wstring text = WideFromGbk(label);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = ListView_GetItemCount(list);
  item.pszText = text.data();
  const int at = int(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  ListView_SetCheckState(list, at, ticked);
}

}  // namespace lumo
