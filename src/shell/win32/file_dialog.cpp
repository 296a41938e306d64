/*
 * Shows the common open and save dialogs and builds their filters. RunFileDialog turns the GBK
 * path into a wide buffer that the dialog edits in place, then turns the choice back into GBK.
 * DialogFilter turns a "|"-separated filter into the zero-separated form the dialog reads, ending
 * in two zeros.
 */
#include "shell/win32/file_dialog.h"

#include <commdlg.h>

#include "shell/win32/wide_text.h"

namespace lumo {

bool RunFileDialog(HWND owner, bool save, const wchar_t* title, const wchar_t* filter,
                   const wchar_t* defaultExtension, std::string& path) {
  std::wstring buffer = WideFromGbk(path);
  // The dialog writes its result into this buffer, so it is padded with zeros to 32768 characters
  // and nMaxFile reports that size.
  buffer.resize(32768, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrTitle = title;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = DWORD(buffer.size());
  ofn.lpstrDefExt = defaultExtension;
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
              (save ? OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN : OFN_FILEMUSTEXIST);
  const BOOL ok = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!ok) return false;
  path = GbkFromWide(buffer.c_str());
  return !path.empty();
}

std::wstring DialogFilter(const std::string& gbk) {
  std::wstring filter = WideFromGbk(gbk);
  for (wchar_t& c : filter)
    if (c == L'|') c = L'\0';
  filter.push_back(L'\0');  // the list ends with an empty pair
  return filter;
}

}  // namespace lumo
