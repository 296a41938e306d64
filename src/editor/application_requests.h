#pragma once
// The environment's request service: the questions after erroneous input (requests 3 to 9),
// the application's message box (1) and the candidate list of name input (10), answered through
// the windows behind a RequestUi. Before a request its argument block is read from the start
// and its result block emptied; afterwards the focus goes back to the window that held it.
//
// Asking (requests 3 to 9), with the switch 输入错误语句后进行询问 and the seven remembered
// answers of the system configuration:
//   - switch off: the exclamation beep, the question's first line and the text on the prompt
//     line (the 提示 tab brought to the front), answer 2;
//   - a remembered answer: its code, without showing anything;
//   - otherwise the dialog. A button stores the ticked remember box (0 when none) and, with
//     以后不再询问 ticked, turns the switch off; Esc or the close box answers 2 and stores nothing.
//     A dialog that cannot be shown answers 2.
//
//   ApplicationRequests requests(app.config(), ui);
//   EditorCommands commands(model, libs, page, view, edits, tables, requests);
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "language/name_input.h"
#include "language/request_service.h"
#include "shell/system_config.h"

namespace lumo {

// The prompt-line text of a question when asking is switched off: its first line (request 3:
// "编译错误：", request 6 with spaces around Dll) and the name or error text. Empty for other
// requests.
std::string QuestionStatusText(int32_t request, std::string_view text);

// The answer a remembered value (1 to 3) of request 3 to 9 stands for, or 0 when it stands for
// none.
int32_t RememberedAnswer(int32_t request, int32_t remembered);

// What the user did in a question dialog.
struct QuestionOutcome {
  bool byButton = false;  // false: Esc or the close box
  int32_t answer = kAnswerReturnToEditing;  // the button's answer (确认: 2)
  int32_t remembered = 0;                   // the ticked remember box (1 to 3), 0 for none
  bool dontAskAgain = false;                // 以后不再询问 was ticked
};

// The windows behind the requests.
class RequestUi {
 public:
  virtual ~RequestUi() = default;
  virtual void RecordFocus() = 0;
  virtual void RestoreFocus() = 0;
  // Request 1: returns the button pressed.
  virtual int32_t ShowMessageBox(const std::string& text, uint32_t style) = 0;
  // The dialog of request 3 to 9 with the name or error text; false when it cannot be shown.
  virtual bool ShowQuestion(int32_t request, const std::string& text, QuestionOutcome* outcome) = 0;
  // Request 10.
  virtual CandidateChoice ChooseCandidate(const std::string& word, const std::vector<NameCandidate>& candidates,
                                          bool offerDraft) = 0;
  virtual void Beep() = 0;  // the exclamation beep
  // Shows a text on the prompt line, turning a visible status pane to its 提示 tab.
  virtual void ShowPromptText(const std::string& text) = 0;
};

class ApplicationRequests : public RequestService {
 public:
  ApplicationRequests(SystemConfig& config, RequestUi& ui) : config_(config), ui_(ui) {}
  int32_t Request(int32_t number, RequestBlock& args, RequestBlock& result) override;

 private:
  int32_t Ask(int32_t request, const std::string& text);
  int32_t Candidates(RequestBlock& args, RequestBlock& result);

  SystemConfig& config_;
  RequestUi& ui_;
};

// The candidate list of name input asked through request 10 of a request service.
class RequestCandidateChooser : public CandidateChooser {
 public:
  explicit RequestCandidateChooser(RequestService& requests) : requests_(requests) {}
  CandidateChoice Choose(std::string_view word, std::span<const NameCandidate> candidates,
                         bool offerDraft) override;

 private:
  RequestService& requests_;
};

}  // namespace lumo
