/*
 * Edits the phrase file in a modal dialog built in memory from a dialog template. EditNamePhrases
 * reads the file into a PhraseDialogState, turns bare LF line ends into CRLF, builds the template,
 * swaps in the phrase prompt, runs the dialog and then restores the earlier prompt.
 * PhraseDialogProc keeps a pointer to that state in DWLP_USER from WM_INITDIALOG on. 自动整理 replaces
 * the box text with the TidyPhrases result, and 确认 writes the box text to the file and sets
 * `written` for the caller.
 */
#include "editor/win32/phrase_editor_dialog.h"

#include <vector>

#include "libraries/name_phrases.h"
#include "platform/files.h"
#include "platform/win32/dialog_template.h"
#include "shell/win32/app_message_box.h"
#include "shell/win32/main_frame.h"
#include "shell/win32/wide_text.h"

namespace lumo {

namespace {

// The predefined window class atoms a dialog template uses for Button and Edit controls.
constexpr WORD kButtonClass = 0x0080, kEditClass = 0x0081;

// Shared between EditNamePhrases and the dialog procedure through the WM_INITDIALOG lParam;
// `written` is the only result the caller reads.
struct PhraseDialogState {
  std::string path;
  std::string text;  // GBK
  bool written = false;
};

// The buffer has room for the terminator, then is cut to the count GetWindowTextW actually copied
// before the text is converted to GBK.
std::string EditText(HWND dialog) {
  HWND edit = GetDlgItem(dialog, kPhraseTextId);
  const int length = GetWindowTextLengthW(edit);
  std::wstring wide(size_t(length) + 1, L'\0');
  wide.resize(size_t(GetWindowTextW(edit, wide.data(), length + 1)));
  return GbkFromWide(wide);
}

INT_PTR CALLBACK PhraseDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Before WM_INITDIALOG the slot is still zero, so `s` is null; messages that come first reach
  // the default branch and never touch it.
  auto* s = reinterpret_cast<PhraseDialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      s = reinterpret_cast<PhraseDialogState*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      SetWindowTextW(dialog, WideFromGbk(kPhraseEditorTitle).c_str());
      SetDlgItemTextW(dialog, kPhraseTidyButtonId, WideFromGbk("自动整理").c_str());
      SetDlgItemTextW(dialog, IDOK, WideFromGbk("确认").c_str());
      SetDlgItemTextW(dialog, IDCANCEL, WideFromGbk("取消").c_str());
      SetDlgItemTextW(dialog, kPhraseTextId, WideFromGbk(s->text).c_str());
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kPhraseTidyButtonId:
          // Tidying only changes the box; nothing is written until 确认.
          SetDlgItemTextW(dialog, kPhraseTextId, WideFromGbk(TidyPhrases(EditText(dialog))).c_str());
          return TRUE;
        case IDOK: {
          const std::string text = EditText(dialog);
          // The text is written exactly as the box holds it, with CRLF line ends.
          if (!WriteFileReplacing(s->path, std::vector<uint8_t>(text.begin(), text.end()))) {
            AppMessageBox(dialog, kPhraseFileWriteFailed, MB_ICONERROR | MB_OK);
            return TRUE;  // the text stays for another try
          }
          s->written = true;
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

bool EditNamePhrases(HWND owner, const std::string& phraseFilePath, const std::function<std::string()>& prompt,
                     const std::function<void(const std::string&)>& setPrompt) {
  PhraseDialogState state{phraseFilePath, {}, false};
  std::vector<uint8_t> bytes;
  // A file that cannot be read leaves the box empty.
  if (ReadWholeFile(phraseFilePath, bytes)) state.text.assign(bytes.begin(), bytes.end());
  // The box shows lines as Windows ends them.
  std::string crlf;
  // "a\nb" becomes "a\r\nb", while an existing "\r\n" is copied unchanged, so no doubled CR
  // appears.
  for (size_t i = 0; i < state.text.size(); ++i) {
    if (state.text[i] == '\n' && (i == 0 || state.text[i - 1] != '\r')) crlf += '\r';
    crlf += state.text[i];
  }
  state.text = crlf;
  DialogTemplate t(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 240, 200, 4);
  t.Control(kPhraseTextId, kEditClass,
            WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 7, 7, 226, 164, L"");
  t.Control(kPhraseTidyButtonId, kButtonClass, BS_PUSHBUTTON | WS_TABSTOP, 7, 179, 60, 14, L"");
  t.Control(IDOK, kButtonClass, BS_DEFPUSHBUTTON | WS_TABSTOP, 119, 179, 50, 14, L"");
  t.Control(IDCANCEL, kButtonClass, BS_PUSHBUTTON | WS_TABSTOP, 183, 179, 50, 14, L"");
  // The current prompt is read before it is replaced, so it can be put back after the modal loop
  // ends.
  const std::string before = prompt ? prompt() : std::string();
  if (setPrompt) setPrompt(kPhraseEditorPrompt);
  // The dialog's return value is not used; `state.written` carries the outcome.
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.get(), owner, PhraseDialogProc, reinterpret_cast<LPARAM>(&state));
  if (setPrompt) setPrompt(before);
  return state.written;
}

}  // namespace lumo
