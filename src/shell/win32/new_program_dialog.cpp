/*
 * Runs a modal dialog with four tabs (new program, wizards, samples, a feedback form) and reports
 * which one the user picked. RunNewProgramDialog keeps a DialogState on its stack and passes it
 * through DialogBoxParamW. DialogProc stores that pointer in DWLP_USER at WM_INITDIALOG, and every
 * later handler works on it. Changing tabs goes through ShowPage, which fills the wizard and
 * sample lists on first visit, hides the other pages' controls and refreshes the remark. OK or a
 * double click calls Accept to fill the caller's choice, then End writes back the startup checkbox
 * and closes the dialog.
 */
#include "shell/win32/new_program_dialog.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <vector>

#include "platform/files.h"
#include "platform/module_loader.h"
#include "shell/win32/document_resources.h"
#include "shell/win32/tab_dialog_background.h"
#include "shell/win32/wide_text.h"

namespace lumo {

namespace {

// Page values index kListIds and DialogState::filled for the first three pages only. kPageFeedback
// has no list, so any indexing by page must leave it out.
enum Page { kPageNew = 0, kPageWizards = 1, kPageSamples = 2, kPageFeedback = 3 };
// Indices into the image strip loaded in OnInit: 32-pixel images, with magenta as the transparent
// colour.
enum Image { kImageProgram = 0, kImageSample = 1, kImageModule = 2, kImageWizard = 3 };

// In Page order, so kListIds[page] is that page's list.
constexpr int kListIds[] = {IDC_NEW_LIST, IDC_WIZARD_LIST, IDC_SAMPLE_LIST};
constexpr int kFeedbackIds[] = {IDC_FEEDBACK_NAME_LABEL, IDC_FEEDBACK_NAME,
                                IDC_FEEDBACK_MAIL_LABEL, IDC_FEEDBACK_MAIL,
                                IDC_FEEDBACK_USE_LABEL,  IDC_FEEDBACK_USE,
                                IDC_FEEDBACK_TEXT_LABEL, IDC_FEEDBACK_TEXT,
                                IDC_FEEDBACK_SEND,       IDC_FEEDBACK_SAVE,
                                IDC_FEEDBACK_COPY};
// The combo box is filled in this order, and FeedbackText maps the selection back by the same
// index.
constexpr const char* kFeedbackUses[] = {"学习编程", "工作中的小工具", "数据库应用", "游戏与多媒体",
                                         "其它"};
constexpr wchar_t kFeedbackRecipient[] = L"feedback@lumo-lang.example";

// Lives on RunNewProgramDialog's stack for the whole modal loop. options and choice point at the
// caller's objects.
struct DialogState {
  const NewProgramDialogOptions* options = nullptr;
  NewProgramChoice* choice = nullptr;
  HIMAGELIST images = nullptr;
  // The new page's two rows are added in OnInit, so it counts as filled from the start. The other
  // two pages are filled on their first visit.
  bool filled[3] = {true, false, false};
  std::vector<ProgramEntry> wizards;
  // Row i of a list carries lParam i, its index into these vectors.
  std::vector<ProgramEntry> samples;
  int page = kPageNew;
};

// The buffer has one extra slot for the terminator that GetWindowTextW writes, then it is cut back
// to the length. An empty control gives an empty string.
std::wstring ItemText(HWND dlg, int id) {
  HWND h = GetDlgItem(dlg, id);
  const int n = GetWindowTextLengthW(h);
  std::wstring t(size_t(n) + 1, L'\0');
  GetWindowTextW(h, t.data(), n + 1);
  t.resize(size_t(n));
  return t;
}

// Inserts at the current count, so rows stay in insertion order.
void AddRow(HWND list, const std::string& text, int image, LPARAM data) {
  const std::wstring w = WideFromGbk(text);
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  item.iItem = ListView_GetItemCount(list);
  item.pszText = const_cast<wchar_t*>(w.c_str());
  item.iImage = image;
  item.lParam = data;
  SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// Returns -1 when nothing is selected.
int SelectedRow(HWND list) { return ListView_GetNextItem(list, -1, LVNI_SELECTED); }

// Null for the new and feedback pages, which have no entry vector.
const std::vector<ProgramEntry>* EntriesOf(DialogState& s, int page) {
  if (page == kPageWizards) return &s.wizards;
  if (page == kPageSamples) return &s.samples;
  return nullptr;
}

// Scans the install directory's wizard folder for .exe files, reading their info through
// options->readWizardInfo, or its samples folder for .lumo files. Each page is scanned once:
// filled is set before listing, so an empty or failed scan is not retried.
void FillPage(HWND dlg, DialogState& s, int page) {
  if (page < kPageWizards || page > kPageSamples || s.filled[page]) return;
  s.filled[page] = true;
  const std::string dir = JoinPath(s.options->installDirectory, page == kPageWizards ? "wizard" : "samples");
  if (page == kPageWizards) {
    s.wizards = ListProgramEntries(SystemModuleLoader(), dir, ".exe", s.options->readWizardInfo);
  } else {
    s.samples = ListProgramEntries(SystemModuleLoader(), dir, ".lumo", ReadProgramFileInfo);
  }
  HWND list = GetDlgItem(dlg, kListIds[page]);
  const auto& entries = *EntriesOf(s, page);
  for (size_t i = 0; i < entries.size(); ++i)
    AddRow(list, entries[i].name, page == kPageWizards ? kImageWizard : kImageSample, LPARAM(i));
}

// Clears the remark box when the page has no entries, nothing is selected, or the row is out of
// range.
void ShowRemark(HWND dlg, DialogState& s) {
  const auto* entries = EntriesOf(s, s.page);
  std::wstring text;
  if (entries) {
    const int row = SelectedRow(GetDlgItem(dlg, kListIds[s.page]));
    if (row >= 0 && size_t(row) < entries->size()) text = WideFromGbk((*entries)[size_t(row)].remark);
  }
  SetDlgItemTextW(dlg, IDC_NEW_REMARK, text.c_str());
}

// page must be stored first because ShowRemark reads s.page.
void ShowPage(HWND dlg, DialogState& s, int page) {
  s.page = page;
  FillPage(dlg, s, page);
  for (int i = 0; i < 3; ++i) ShowWindow(GetDlgItem(dlg, kListIds[i]), i == page ? SW_SHOW : SW_HIDE);
  for (int id : kFeedbackIds) ShowWindow(GetDlgItem(dlg, id), page == kPageFeedback ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(dlg, IDC_NEW_REMARK), page == kPageWizards || page == kPageSamples ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(dlg, IDC_SAMPLE_NOTE), page == kPageSamples ? SW_SHOW : SW_HIDE);
  ShowRemark(dlg, s);
  // The feedback page has no list, so the focus stays where it was.
  if (page < kPageFeedback) SetFocus(GetDlgItem(dlg, kListIds[page]));
}

// The answers of the feedback form as text.
std::wstring FeedbackText(HWND dlg) {
  std::wstring use;
  // CB_GETCURSEL gives -1 when nothing is chosen, which leaves the use line empty.
  const int sel = int(SendDlgItemMessageW(dlg, IDC_FEEDBACK_USE, CB_GETCURSEL, 0, 0));
  if (sel >= 0 && sel < int(std::size(kFeedbackUses))) use = WideFromGbk(kFeedbackUses[sel]);
  return L"Lumo语言用户信息反馈表\r\n称呼：" + ItemText(dlg, IDC_FEEDBACK_NAME) + L"\r\n电子信箱：" +
         ItemText(dlg, IDC_FEEDBACK_MAIL) + L"\r\n主要用途：" + use + L"\r\n意见和建议：\r\n" +
         ItemText(dlg, IDC_FEEDBACK_TEXT) + L"\r\n";
}

// Copies the form text as CF_UNICODETEXT, and the size includes the terminating null. Once
// SetClipboardData succeeds the clipboard owns the memory, so it is freed here only on failure.
void CopyFeedback(HWND dlg) {
  const std::wstring text = FeedbackText(dlg);
  if (!OpenClipboard(dlg)) return;
  EmptyClipboard();
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    memcpy(GlobalLock(mem), text.c_str(), bytes);
    GlobalUnlock(mem);
    if (!SetClipboardData(CF_UNICODETEXT, mem)) GlobalFree(mem);
  }
  CloseClipboard();
}

// Asks where to save, proposing a default name. Cancelling writes nothing. The text is converted
// to GBK before it is written.
void SaveFeedback(HWND dlg) {
  wchar_t file[MAX_PATH] = L"反馈表.txt";
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = dlg;
  ofn.lpstrFilter = L"文本文件 (*.txt)\0*.txt\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrDefExt = L"txt";
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_PATHMUSTEXIST;
  if (!GetSaveFileNameW(&ofn)) return;
  const std::string gbk = GbkFromWide(FeedbackText(dlg));
  WriteFileReplacing(GbkFromWide(file), std::vector<uint8_t>(gbk.begin(), gbk.end()));
}

// Opens the default mail handler with a mailto link that carries only the recipient and a subject.
// The form text is not placed in the message.
void MailFeedback(HWND dlg) {
  std::wstring url = std::wstring(L"mailto:") + kFeedbackRecipient + L"?subject=Lumo";
  ShellExecuteW(dlg, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// OK on the current page: true when the dialog may end with `choice` filled.
bool Accept(HWND dlg, DialogState& s) {
  // The feedback page never ends the dialog. On the new page the row number is the choice, and
  // with nothing selected it is 0, the program row. Wizards and samples need a valid selected row
  // and yield kChoiceWizard or kChoiceSample with that entry's path.
  if (s.page == kPageFeedback) return false;
  const int row = SelectedRow(GetDlgItem(dlg, kListIds[s.page]));
  if (s.page == kPageNew) {
    *s.choice = NewProgramChoice{row < 0 ? 0 : row, {}};
    return true;
  }
  const auto& entries = *EntriesOf(s, s.page);
  if (row < 0 || size_t(row) >= entries.size()) return false;
  *s.choice = NewProgramChoice{s.page == kPageWizards ? kChoiceWizard : kChoiceSample,
                               entries[size_t(row)].path};
  return true;
}

// showAtStartup is optional. When given, it gets 1 unless the no-startup-dialog box is checked,
// and it is written on every ending, Cancel included.
void End(HWND dlg, DialogState& s, INT_PTR result) {
  if (s.options->showAtStartup)
    *s.options->showAtStartup = IsDlgButtonChecked(dlg, IDC_NO_STARTUP_DIALOG) == BST_CHECKED ? 0 : 1;
  EndDialog(dlg, result);
}

// Tab labels are inserted in Page order, so the index that TCN_SELCHANGE reports is the page
// number.
BOOL OnInit(HWND dlg, DialogState& s) {
  SetWindowTextW(dlg, s.options->title.c_str());
  UseTabPageBackground(dlg);
  HWND tabs = GetDlgItem(dlg, IDC_NEW_TABS);
  const wchar_t* labels[] = {L"新建", L"向导", L"打开例程", L"填写用户信息反馈表"};
  for (int i = 0; i < 4; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(labels[i]);
    SendMessageW(tabs, TCM_INSERTITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
  }
  // If loading fails the lists have no images, and WM_DESTROY has nothing to destroy.
  s.images = ImageList_LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_NEW_PROGRAM_IMAGES),
                                  32, 0, RGB(255, 0, 255), IMAGE_BITMAP, LR_CREATEDIBSECTION);
  for (int id : kListIds) {
    HWND list = GetDlgItem(dlg, id);
    if (s.images) ListView_SetImageList(list, s.images, LVSIL_NORMAL);
  }
  HWND newList = GetDlgItem(dlg, IDC_NEW_LIST);
  AddRow(newList, "程序", kImageProgram, 0);
  AddRow(newList, "Lumo模块", kImageModule, 1);
  ListView_SetItemState(newList, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // CB_ADDSTRING copies the string, so the temporary wide text may go away after the call.
  for (const char* use : kFeedbackUses)
    SendDlgItemMessageW(dlg, IDC_FEEDBACK_USE, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(WideFromGbk(use).c_str()));
  // The checkbox shows the inverse of showAtStartup.
  if (s.options->showAtStartup) {
    CheckDlgButton(dlg, IDC_NO_STARTUP_DIALOG, *s.options->showAtStartup ? BST_UNCHECKED : BST_CHECKED);
  }
  ShowPage(dlg, s, kPageNew);
  // ShowPage already set the focus, and returning TRUE would let the dialog manager move it.
  return FALSE;  // the focus was set on the list
}

INT_PTR CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The pointer is null until WM_INITDIALOG stores it. Messages that arrive earlier fall through,
  // which is why the handlers check for null.
  auto* s = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dlg, DWLP_USER, lParam);
      return OnInit(dlg, *reinterpret_cast<DialogState*>(lParam));
    case WM_NOTIFY: {
      if (!s) break;
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      // A tab change switches the page. An item change in any list refreshes the remark. A double
      // click on a row acts as OK.
      if (hdr->idFrom == IDC_NEW_TABS && hdr->code == TCN_SELCHANGE) {
        ShowPage(dlg, *s, TabCtrl_GetCurSel(hdr->hwndFrom));
      } else if (hdr->code == LVN_ITEMCHANGED) {
        ShowRemark(dlg, *s);
      } else if (hdr->code == NM_DBLCLK) {
        const auto* act = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        if (act->iItem >= 0 && Accept(dlg, *s)) End(dlg, *s, IDOK);
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (!s) break;
      switch (LOWORD(wParam)) {
        case IDOK:
          if (Accept(dlg, *s)) End(dlg, *s, IDOK);
          return TRUE;
        case IDCANCEL: End(dlg, *s, IDCANCEL); return TRUE;
        case IDC_FEEDBACK_COPY: CopyFeedback(dlg); return TRUE;
        case IDC_FEEDBACK_SAVE: SaveFeedback(dlg); return TRUE;
        case IDC_FEEDBACK_SEND: MailFeedback(dlg); return TRUE;
      }
      break;
    case WM_DESTROY:
      // The three lists share one image list, so it is detached from each before being destroyed
      // once.
      if (s && s->images) {
        for (int id : kListIds) ListView_SetImageList(GetDlgItem(dlg, id), nullptr, LVSIL_NORMAL);
        ImageList_Destroy(s->images);
        s->images = nullptr;
      }
      break;
  }
  return FALSE;
}

}  // namespace

// Returns true only when the dialog ended with IDOK, which happens only after Accept has filled
// choice. On cancel, or if the dialog cannot be created, choice is left untouched.
bool RunNewProgramDialog(HWND owner, const NewProgramDialogOptions& options,
                         NewProgramChoice& choice) {
  DialogState state;
  state.options = &options;
  state.choice = &choice;
  const INT_PTR r = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_NEW_PROGRAM),
                                    owner, DialogProc, reinterpret_cast<LPARAM>(&state));
  return r == IDOK;
}

}  // namespace lumo
