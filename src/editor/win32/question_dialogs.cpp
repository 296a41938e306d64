/*
 * Puts the environment's request service on screen. ShowQuestionDialog maps a request number to a
 * dialog resource and runs it modally. QuestionProc writes the answer, remembered box and
 * don't-ask flag into the caller's QuestionOutcome through the QuestionState kept in DWLP_USER.
 * EnvironmentRequestUi passes questions, message boxes and candidate lists on to the frame and
 * candidate dialog. Its focus stack gives each RestoreFocus the window its matching RecordFocus
 * saw, even when requests nest.
 */
#include "editor/win32/question_dialogs.h"

#include "editor/win32/question_dialog_ids.h"
#include "language/request_service.h"
#include "shell/win32/wide_text.h"

namespace lumo {

// Lets QuestionProc report a clicked button's ID as the answer itself; a renumbered button or
// answer code fails the build instead of giving a wrong answer.
static_assert(IDC_ANSWER_DRAFT == kAnswerStoreAsDraft && IDC_ANSWER_ADD_GLOBAL == kAnswerAddGlobal &&
              IDC_ANSWER_ADD_SUBPROGRAM == kAnswerAddSubprogram &&
              IDC_ANSWER_ADD_SET_VARIABLE == kAnswerAddSetVariable && IDC_ANSWER_ADD_LOCAL == kAnswerAddLocal &&
              IDC_ANSWER_ADD_DLL_COMMAND == kAnswerAddDllCommand && IDC_ANSWER_ADD_CONSTANT == kAnswerAddConstant,
              "the answer buttons' IDs are the answers they give");

namespace {

constexpr int kRememberBoxes[] = {IDC_QUESTION_REMEMBER_1, IDC_QUESTION_REMEMBER_2, IDC_QUESTION_REMEMBER_3};

int DialogOf(int32_t request) {
  switch (request) {
    case kRequestCompileError: return IDD_QUESTION_COMPILE_ERROR;
    case kRequestVariableMissing: return IDD_QUESTION_VARIABLE;
    case kRequestSubprogramMissing: return IDD_QUESTION_SUBPROGRAM;
    case kRequestDllCommandMissing: return IDD_QUESTION_DLL_COMMAND;
    case kRequestSetVariableMissing: return IDD_QUESTION_SET_VARIABLE;
    case kRequestGlobalMissing: return IDD_QUESTION_GLOBAL;
    case kRequestConstantMissing: return IDD_QUESTION_CONSTANT;
    default: return 0;
  }
}

struct QuestionState {
  std::wstring text;
  QuestionOutcome* outcome;
};

bool IsAnswerButton(int id) {
  return id == IDC_ANSWER_DRAFT || id == IDC_ANSWER_ADD_GLOBAL || id == IDC_ANSWER_ADD_SET_VARIABLE ||
         id == IDC_ANSWER_ADD_LOCAL || id == IDC_ANSWER_ADD_DLL_COMMAND || id == IDC_ANSWER_ADD_CONSTANT;
}

INT_PTR CALLBACK QuestionProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Null for messages that come before WM_INITDIALOG stores the state; only WM_COMMAND reads it.
  auto* s = reinterpret_cast<QuestionState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      s = reinterpret_cast<QuestionState*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      SetDlgItemTextW(dialog, IDC_QUESTION_TEXT, s->text.c_str());
      // The text is shown with nothing selected; 确认 has the focus.
      SendDlgItemMessageW(dialog, IDC_QUESTION_TEXT, EM_SETSEL, 0, 0);
      SetFocus(GetDlgItem(dialog, IDOK));
      // FALSE because the focus was set by hand; TRUE would let the system give the focus to a
      // control of its own choosing.
      return FALSE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      // A click on a remember box only unchecks the others and keeps the dialog open. GetDlgItem
      // is checked because a dialog need not have all three boxes.
      for (int box : kRememberBoxes) {
        if (id != box) continue;
        // The remember boxes exclude each other.
        if (IsDlgButtonChecked(dialog, id) == BST_CHECKED)
          for (int other : kRememberBoxes)
            if (other != id && GetDlgItem(dialog, other)) CheckDlgButton(dialog, other, BST_UNCHECKED);
        return TRUE;
      }
      if (id == IDCANCEL) {
        // Esc or the close box: back to editing, nothing remembered.
        *s->outcome = QuestionOutcome{};
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      if (id != IDOK && !IsAnswerButton(id)) return FALSE;
      QuestionOutcome& out = *s->outcome;
      out.byButton = true;
      // 确认 means back to editing; every other answer button's ID is its answer code, as the
      // static_assert requires.
      out.answer = id == IDOK ? kAnswerReturnToEditing : id;
      out.remembered = 0;
      // Index plus one of the checked box, so box 2 checked gives 2; none checked leaves 0.
      for (int i = 0; i < 3; ++i)
        if (GetDlgItem(dialog, kRememberBoxes[i]) && IsDlgButtonChecked(dialog, kRememberBoxes[i]) == BST_CHECKED)
          out.remembered = i + 1;
      out.dontAskAgain = GetDlgItem(dialog, IDC_QUESTION_DONT_ASK) &&
                         IsDlgButtonChecked(dialog, IDC_QUESTION_DONT_ASK) == BST_CHECKED;
      EndDialog(dialog, id);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

bool ShowQuestionDialog(HWND owner, int32_t request, const std::string& gbkText, QuestionOutcome* outcome) {
  const int dialog = DialogOf(request);
  if (!dialog) return false;
  *outcome = QuestionOutcome{};
  QuestionState state{WideFromGbk(gbkText), outcome};
  const INT_PTR ended = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(dialog), owner, QuestionProc,
                                        reinterpret_cast<LPARAM>(&state));
  // DialogBoxParamW gives -1 when the dialog cannot be created, and every button ends it with a
  // positive ID, so Esc (IDCANCEL) still returns true, with an empty outcome.
  return ended > 0;
}

HWND EnvironmentRequestUi::Owner() const {
  HWND frame = frame_.hwnd();
  // The main frame while its window exists, otherwise whatever window is active.
  return frame && IsWindow(frame) ? frame : GetActiveWindow();
}

void EnvironmentRequestUi::RestoreFocus() {
  if (focus_.empty()) return;
  HWND focus = focus_.back();
  focus_.pop_back();
  // The record is popped even when its window is gone, so the stack stays matched to nested
  // requests.
  if (focus && IsWindow(focus)) SetFocus(focus);
}

int32_t EnvironmentRequestUi::ShowMessageBox(const std::string& text, uint32_t style) {
  return frame_.MessageBoxGbk(text, UINT(style));
}

bool EnvironmentRequestUi::ShowQuestion(int32_t request, const std::string& text, QuestionOutcome* outcome) {
  return ShowQuestionDialog(Owner(), request, text, outcome);
}

CandidateChoice EnvironmentRequestUi::ChooseCandidate(const std::string& word,
                                                      const std::vector<NameCandidate>& candidates,
                                                      bool offerDraft) {
  return candidates_.Choose(word, candidates, offerDraft);
}

}  // namespace lumo
