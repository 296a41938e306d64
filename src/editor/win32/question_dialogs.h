#pragma once
// The windows behind the environment's request service: the seven questions after erroneous
// input as resource dialogs (question_dialogs.rc), the application's message box, the candidate
// list, the exclamation beep and the prompt line. The focus is recorded when a request starts
// and given back when it ends.
//
//   EnvironmentRequestUi ui(app.frame(), candidateList);
//   ApplicationRequests requests(app.config(), ui);
#include <windows.h>

#include <string>
#include <vector>

#include "editor/application_requests.h"
#include "editor/win32/candidate_list_dialog.h"
#include "shell/win32/main_frame.h"

namespace lumo {

// Shows the dialog of request 3 to 9 over `owner` with the name or error list; false when the
// request has no dialog or it could not be created.
bool ShowQuestionDialog(HWND owner, int32_t request, const std::string& gbkText, QuestionOutcome* outcome);

class EnvironmentRequestUi : public RequestUi {
 public:
  EnvironmentRequestUi(CMainFrame& frame, CandidateListDialog& candidates)
      : frame_(frame), candidates_(candidates) {}

  void RecordFocus() override { focus_.push_back(GetFocus()); }
  void RestoreFocus() override;
  int32_t ShowMessageBox(const std::string& text, uint32_t style) override;
  bool ShowQuestion(int32_t request, const std::string& text, QuestionOutcome* outcome) override;
  CandidateChoice ChooseCandidate(const std::string& word, const std::vector<NameCandidate>& candidates,
                                  bool offerDraft) override;
  void Beep() override { MessageBeep(MB_ICONEXCLAMATION); }
  void ShowPromptText(const std::string& text) override { frame_.SetPromptText(text, true); }

 private:
  HWND Owner() const;

  CMainFrame& frame_;
  CandidateListDialog& candidates_;
  std::vector<HWND> focus_;  // one per request being served (a request may start another)
};

}  // namespace lumo
