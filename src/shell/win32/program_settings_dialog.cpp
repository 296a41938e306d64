/*
 * Runs the modal program-settings dialog on a copy of the model's ProgramSettings kept in a
 * DialogState. RunProgramSettingsDialog passes that state through DialogBoxParamW, and DialogProc
 * keeps it in DWLP_USER. OnInit fills the controls from the settings through the kInfoFields
 * member-pointer table, and the two tabs work by showing or hiding two groups of controls. The
 * icon preview is drawn from icons rebuilt whenever the settings' icon data changes. Only OK
 * copies the fields back with Collect, after which the settings are applied to the model, the
 * document is marked modified, and iconChanged runs when the icon was replaced.
 */
#include "shell/win32/program_settings_dialog.h"

#include <commctrl.h>
#include <commdlg.h>

#include <string>

#include "shell/program_document.h"
#include "shell/program_settings.h"
#include "shell/win32/document_resources.h"
#include "shell/win32/tab_dialog_background.h"
#include "shell/win32/app_message_box.h"
#include "shell/win32/main_frame.h"
#include "shell/win32/wide_text.h"

namespace lumo {

namespace {

// The controls of each tab; the first field of a tab gets the focus when it is shown.
constexpr int kGeneralIds[] = {IDC_PROGRAM_NAME_LABEL, IDC_PROGRAM_NAME, IDC_PROGRAM_REMARK_LABEL,
                               IDC_PROGRAM_REMARK,     IDC_DEBUG_LINE_LABEL, IDC_DEBUG_LINE,
                               IDC_SET_ICON,           IDC_CLEAR_ICON,   IDC_ICON_PREVIEW};
// The controls of the second tab, 作者信息. ShowTab shows them only when tab 1 is selected.
constexpr int kAuthorIds[] = {IDC_AUTHOR_LABEL,    IDC_AUTHOR,      IDC_POSTAL_CODE_LABEL,
                              IDC_POSTAL_CODE,     IDC_ADDRESS_LABEL, IDC_ADDRESS,
                              IDC_TELEPHONE_LABEL, IDC_TELEPHONE,   IDC_FAX_LABEL,
                              IDC_FAX,             IDC_EMAIL_LABEL, IDC_EMAIL,
                              IDC_HOME_PAGE_LABEL, IDC_HOME_PAGE,   IDC_OTHER_INFO_LABEL,
                              IDC_OTHER_INFO};

// Binds a control id to a UserInfo string member. The table is used both to load and to store, so
// a new text field needs only one entry.
struct TextField {
  int id;
  std::string UserInfo::*field;
};
constexpr TextField kInfoFields[] = {
    {IDC_PROGRAM_NAME, &UserInfo::programName}, {IDC_PROGRAM_REMARK, &UserInfo::remark},
    {IDC_AUTHOR, &UserInfo::author},            {IDC_POSTAL_CODE, &UserInfo::postalCode},
    {IDC_ADDRESS, &UserInfo::address},          {IDC_TELEPHONE, &UserInfo::telephone},
    {IDC_FAX, &UserInfo::fax},                  {IDC_EMAIL, &UserInfo::email},
    {IDC_HOME_PAGE, &UserInfo::homePage},       {IDC_OTHER_INFO, &UserInfo::otherInfo},
};

// The icons are owned here. They are destroyed when the dialog is destroyed and whenever they are
// rebuilt.
struct DialogState {
  ProgramSettings settings;
  HICON large = nullptr;
  HICON small = nullptr;
};

// Multi-line fields show CR LF line ends; the model keeps what the user typed.
std::string FieldText(HWND dlg, int id) {
  // The buffer has room for the terminator, and the string is then trimmed back to the n
  // characters of text.
  HWND h = GetDlgItem(dlg, id);
  const int n = GetWindowTextLengthW(h);
  std::wstring t(size_t(n) + 1, L'\0');
  GetWindowTextW(h, t.data(), n + 1);
  t.resize(size_t(n));
  return GbkFromWide(t);
}

void SetFieldText(HWND dlg, int id, const std::string& gbk) {
  SetDlgItemTextW(dlg, id, WideFromGbk(gbk).c_str());
}

void DestroyIcons(DialogState& s) {
  if (s.large) DestroyIcon(s.large);
  if (s.small) DestroyIcon(s.small);
  s.large = s.small = nullptr;
}

HICON IconFromImage(const std::vector<uint8_t>& file, int index, int size) {
  // Reads a 16-byte ICO directory entry that follows the 6-byte header. The image's byte count is
  // at offset 8 and its file offset at offset 12, each little-endian; for example, index 1 puts
  // the entry at byte 22.
  const size_t e = 6 + size_t(index) * 16;
  const uint32_t bytes = uint32_t(file[e + 8] | file[e + 9] << 8 | file[e + 10] << 16 | uint32_t(file[e + 11]) << 24);
  const uint32_t offset = uint32_t(file[e + 12] | file[e + 13] << 8 | file[e + 14] << 16 | uint32_t(file[e + 15]) << 24);
  return CreateIconFromResourceEx(const_cast<uint8_t*>(file.data()) + offset, bytes, TRUE, 0x00030000,
                                  size, size, LR_DEFAULTCOLOR);
}

// Makes the preview's icons from the settings' icon data (none when there is no icon).
void MakeIcons(HWND dlg, DialogState& s) {
  DestroyIcons(s);
  ProgramIconImages images;
  // The icons are built only when the icon data passes CheckIconFile. Otherwise both stay null and
  // the preview shows only white.
  if (!s.settings.icon.empty() && CheckIconFile(s.settings.icon, &images) == IconFileCheck::kOk) {
    s.large = IconFromImage(s.settings.icon, images.large, 32);
    s.small = IconFromImage(s.settings.icon, images.small, 16);
  }
  InvalidateRect(GetDlgItem(dlg, IDC_ICON_PREVIEW), nullptr, TRUE);
}

void DrawPreview(const DRAWITEMSTRUCT& di, const DialogState& s) {
  FillRect(di.hDC, &di.rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const int x = di.rcItem.left, y = di.rcItem.top;
  if (s.large) DrawIconEx(di.hDC, x, y, s.large, 32, 32, 0, nullptr, DI_NORMAL);
  // The small icon is drawn 36 pixels to the right and 16 pixels down (16 + 16 = 32), so its
  // bottom edge lines up with the bottom of the 32-pixel icon.
  if (s.small) DrawIconEx(di.hDC, x + 36, y + 16, s.small, 16, 16, 0, nullptr, DI_NORMAL);
}

void ShowTab(HWND dlg, int tab) {
  for (int id : kGeneralIds) ShowWindow(GetDlgItem(dlg, id), tab == 0 ? SW_SHOW : SW_HIDE);
  for (int id : kAuthorIds) ShowWindow(GetDlgItem(dlg, id), tab == 1 ? SW_SHOW : SW_HIDE);
  // Gives the focus to the first text field of the tab that is shown.
  SetFocus(GetDlgItem(dlg, tab == 0 ? IDC_PROGRAM_NAME : IDC_AUTHOR));
}

void Message(HWND dlg, const std::string& text) {
  AppMessageBox(dlg, text, MB_OK | MB_ICONWARNING);
}

void ChooseIcon(HWND dlg, DialogState& s) {
  wchar_t file[MAX_PATH] = L"";
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = dlg;
  ofn.lpstrTitle = L"请输入图标文件名：";
  ofn.lpstrFilter = L"图标文件(*.ICO)\0*.ICO\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrDefExt = L"ico";
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
  // Cancelling the file dialog leaves the settings and the preview as they were.
  if (!GetOpenFileNameW(&ofn)) return;
  std::string message;
  // When the file is refused, the reason that SetIconFromFile wrote is shown and the preview is
  // not rebuilt.
  if (!SetIconFromFile(GbkFromWide(file), s.settings, message)) {
    Message(dlg, message);
    return;
  }
  MakeIcons(dlg, s);
}

void Collect(HWND dlg, DialogState& s) {
  for (const TextField& f : kInfoFields) s.settings.info.*f.field = FieldText(dlg, f.id);
  // The debug command line is not part of UserInfo, so it is copied separately.
  s.settings.debugCommandLine = FieldText(dlg, IDC_DEBUG_LINE);
}

BOOL OnInit(HWND dlg, DialogState& s) {
  HWND tabs = GetDlgItem(dlg, IDC_SETTINGS_TABS);
  UseTabPageBackground(dlg);
  const wchar_t* labels[] = {L"通常", L"作者信息"};
  for (int i = 0; i < 2; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(labels[i]);
    SendMessageW(tabs, TCM_INSERTITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
  }
  for (const TextField& f : kInfoFields) SetFieldText(dlg, f.id, s.settings.info.*f.field);
  SetFieldText(dlg, IDC_DEBUG_LINE, s.settings.debugCommandLine);
  MakeIcons(dlg, s);
  ShowTab(dlg, 0);
  // Returning FALSE keeps the focus that ShowTab set and stops the dialog manager from moving it.
  return FALSE;  // the focus is in the program name
}

INT_PTR CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  // s is null for messages that arrive before WM_INITDIALOG, which is why the handlers below check
  // it.
  auto* s = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dlg, DWLP_USER, lParam);
      return OnInit(dlg, *reinterpret_cast<DialogState*>(lParam));
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (hdr->idFrom == IDC_SETTINGS_TABS && hdr->code == TCN_SELCHANGE)
        ShowTab(dlg, TabCtrl_GetCurSel(hdr->hwndFrom));
      return TRUE;
    }
    case WM_DRAWITEM:
      if (s && wParam == IDC_ICON_PREVIEW) {
        DrawPreview(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), *s);
        return TRUE;
      }
      break;
    case WM_COMMAND:
      if (!s) break;
      switch (LOWORD(wParam)) {
        case IDC_SET_ICON: ChooseIcon(dlg, *s); return TRUE;
        case IDC_CLEAR_ICON:
          ClearIcon(s->settings);
          MakeIcons(dlg, *s);
          return TRUE;
        case IDOK:
          Collect(dlg, *s);
          // The fields are collected only on OK. Cancel ends the dialog without reading them, so
          // the model stays untouched.
          EndDialog(dlg, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
      }
      break;
    case WM_DESTROY:
      if (s) DestroyIcons(*s);
      break;
  }
  return FALSE;
}

}  // namespace

bool RunProgramSettingsDialog(HWND owner, ProgramModel& model, ProgramDocument& document,
                              const std::function<void()>& iconChanged) {
  DialogState state;
  state.settings = ProgramSettingsOf(model);
  const INT_PTR r = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PROGRAM_SETTINGS),
                                    owner, DialogProc, reinterpret_cast<LPARAM>(&state));
  // Any result other than IDOK, including a failure to create the dialog, leaves the model as it
  // was.
  if (r != IDOK) return false;
  const bool iconReplaced = ApplyProgramSettings(state.settings, model);
  // The document is marked modified after every OK, even when nothing was changed.
  document.MarkModified();
  if (iconReplaced && iconChanged) iconChanged();
  return true;
}

}  // namespace lumo
