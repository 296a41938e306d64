/*
 * Shows name candidates in a modal dialog that is built in memory, and reports whether the user
 * picked an entry, asked for a draft, or cancelled. Choose sizes the template from the candidate
 * count and swaps the prompt area's text for the list's tip while the dialog runs. It hands a
 * DialogState to the dialog procedure through the init parameter, and the procedure keeps that
 * pointer in the dialog's user slot. Finish writes the outcome into that state, so Choose reads
 * the answer from its own stack object once the modal loop returns.
 */
#include "editor/win32/candidate_list_dialog.h"

#include <algorithm>

#include "editor/candidate_list.h"
#include "platform/win32/dialog_template.h"
#include "shell/win32/wide_text.h"

namespace lumo {

namespace {

constexpr WORD kHeadingId = 1001, kListId = 1002;
constexpr WORD kButtonClass = 0x0080, kStaticClass = 0x0082, kListBoxClass = 0x0083;

// Lives on Choose's stack for the whole modal run. choice starts as a cancel and changes only
// through Finish.
struct DialogState {
  std::string word;
  std::span<const NameCandidate> candidates;
  bool offerDraft = false;
  CandidateChoice choice{CandidateChoice::Kind::kCancelled, 0};
};

// The outcome is stored before the dialog ends. Choose ignores the dialog's own result code and
// reads s->choice instead.
void Finish(HWND dialog, DialogState* s, CandidateChoice::Kind kind, int32_t index) {
  s->choice = {kind, index};
  EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK CandidateDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Messages that come before WM_INITDIALOG find no pointer in the slot yet, which is why the init
  // case takes s from lParam.
  auto* s = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      s = reinterpret_cast<DialogState*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      SetWindowTextW(dialog, WideFromGbk(kCandidateListTitle).c_str());
      SetDlgItemTextW(dialog, kHeadingId, WideFromGbk(CandidateListHeading(s->word)).c_str());
      SetDlgItemTextW(dialog, IDOK, WideFromGbk(kCandidateChooseButton).c_str());
      SetDlgItemTextW(dialog, kCandidateDraftButtonId, WideFromGbk(kCandidateDraftButton).c_str());
      if (!s->offerDraft) ShowWindow(GetDlgItem(dialog, kCandidateDraftButtonId), SW_HIDE);
      HWND list = GetDlgItem(dialog, kListId);
      // The item height is the font's and two pixels.
      HDC dc = GetDC(list);
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
      TEXTMETRICW tm{};
      GetTextMetricsW(dc, &tm);
      SelectObject(dc, old);
      ReleaseDC(list, dc);
      SendMessageW(list, LB_SETITEMHEIGHT, 0, tm.tmHeight + 2);
      // Candidates beyond kCandidateLabelCount are not listed, because only that many have a label
      // that can be typed.
      const int32_t count = std::min<int32_t>(int32_t(s->candidates.size()), kCandidateLabelCount);
      for (int32_t i = 0; i < count; ++i)
        SendMessageW(list, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(WideFromGbk(CandidateListLine(i, s->candidates[size_t(i)])).c_str()));
      // The first entry is selected so that OK or Enter picks it without any navigation.
      SendMessageW(list, LB_SETCURSEL, 0, 0);
      SetFocus(list);
      return FALSE;  // the focus was set
    }
    case WM_VKEYTOITEM: {
      // A typed label chooses its entry at once (the list reports keys to the dialog).
      const WORD key = LOWORD(wParam);
      // Only the digits 1 to 9 and the letters count as labels. The virtual-key code of a letter
      // key is its upper-case character, so a typed 'a' arrives here as 'A'.
      const char c = key >= '1' && key <= '9' ? char(key) : key >= 'A' && key <= 'Z' ? char(key) : 0;
      const int32_t index = c ? CandidateIndexOfLabel(c) : -1;
      // A label can name an entry beyond the ones listed, so the index is also checked against the
      // list's item count.
      const int32_t count = int32_t(SendMessageW(reinterpret_cast<HWND>(lParam), LB_GETCOUNT, 0, 0));
      if (index >= 0 && index < count) {
        Finish(dialog, s, CandidateChoice::Kind::kChosen, index);
        // -2 tells the list box that the key is fully handled. -1 lets it do its default work,
        // such as moving the selection.
        return -2;
      }
      return -1;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kListId:
          // Only a double-click in the list chooses an entry. Other list notifications, such as
          // selection changes, are left unhandled.
          if (HIWORD(wParam) != LBN_DBLCLK) return FALSE;
          [[fallthrough]];
        case IDOK: {
          const LRESULT i = SendDlgItemMessageW(dialog, kListId, LB_GETCURSEL, 0, 0);
          // With no selection, LB_GETCURSEL gives a negative value, so OK does nothing and the
          // dialog stays open.
          if (i >= 0) Finish(dialog, s, CandidateChoice::Kind::kChosen, int32_t(i));
          return TRUE;
        }
        case kCandidateDraftButtonId:
          // When the draft is not offered, its button is hidden and this command finishes nothing.
          if (s->offerDraft) Finish(dialog, s, CandidateChoice::Kind::kDraft, 0);
          return TRUE;
        case IDCANCEL:
          Finish(dialog, s, CandidateChoice::Kind::kCancelled, 0);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

CandidateChoice CandidateListDialog::Choose(std::string_view word, std::span<const NameCandidate> candidates,
                                            bool offerDraft) {
  // With no candidates no dialog is shown, and the result is a cancel.
  if (candidates.empty()) return {CandidateChoice::Kind::kCancelled, 0};
  DialogState state{std::string(word), candidates, offerDraft};
  // The list gets between 4 and 12 rows of 10 dialog units, plus 4 units: 2 candidates give 4 rows
  // and a height of 44, and 30 candidates give 12 rows and 124. The dialog is 50 units taller than
  // the list, to hold the heading above it and the buttons below.
  const short rows = short(std::clamp<size_t>(candidates.size(), 4, 12));
  const short listHeight = short(rows * 10 + 4);
  DialogTemplate t(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 260,
                   short(listHeight + 50), 4);
  t.Control(kHeadingId, kStaticClass, SS_LEFT, 7, 7, 246, 18, L"");
  t.Control(kListId, kListBoxClass,
            WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT, 7,
            27, 246, listHeight, L"");
  t.Control(IDOK, kButtonClass, BS_DEFPUSHBUTTON | WS_TABSTOP, 7, short(listHeight + 31), 70, 14, L"");
  t.Control(kCandidateDraftButtonId, kButtonClass, BS_PUSHBUTTON | WS_TABSTOP, 153, short(listHeight + 31), 100,
            14, L"");
  // The current prompt is read before the tip replaces it, and it is put back after the modal loop
  // whatever the outcome.
  const std::string before = prompt_ ? prompt_() : std::string();
  if (setPrompt_) setPrompt_(kCandidateListTip);
  // Without an owner function, the active window owns the dialog.
  HWND owner = owner_ ? owner_() : GetActiveWindow();
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.get(), owner, CandidateDialogProc,
                          reinterpret_cast<LPARAM>(&state));
  if (setPrompt_) setPrompt_(before);
  return state.choice;
}

}  // namespace lumo
