/*
 * Dispatches environment requests by number to the RequestUi, recording the focus before each one
 * and restoring it afterwards. The seven questions share one table that gives each its prompt-line
 * prefix and the answers its remember boxes stand for. Asking reads and updates the
 * configuration's switch and remembered slots. The candidate list travels as a request block:
 * RequestCandidateChooser packs the word, the count, count name/owner pairs and the draft flag, in
 * the order Candidates reads them.
 */
#include "editor/application_requests.h"

namespace lumo {

namespace {

// A question of requests 3 to 9: its first line on the prompt line, and the answers its
// remember boxes stand for (1 to 3).
struct Question {
  int32_t request;
  const char* statusLine;
  int32_t remembered[3];
};

// A zero in `remembered` means that box stands for no answer, so RememberedAnswer yields 0 for it.
constexpr Question kQuestions[] = {
    {kRequestCompileError, "编译错误：", {kAnswerStoreAsDraft, kAnswerReturnToEditing, 0}},
    {kRequestVariableMissing, "找不到指定的容器名称：", {kAnswerAddGlobal, kAnswerAddSetVariable, kAnswerAddLocal}},
    {kRequestSubprogramMissing, "找不到指定的子程序名称：", {kAnswerAddSubprogram, 0, 0}},
    {kRequestDllCommandMissing, "找不到指定的 Dll 命令名称：", {kAnswerAddDllCommand, 0, 0}},
    {kRequestSetVariableMissing, "找不到指定的程序集容器名称：", {kAnswerAddSetVariable, 0, 0}},
    {kRequestGlobalMissing, "找不到指定的全局容器名称：", {kAnswerAddGlobal, 0, 0}},
    {kRequestConstantMissing, "找不到指定的常量名称：", {kAnswerAddConstant, 0, 0}},
};

const Question* QuestionOf(int32_t request) {
  for (const Question& q : kQuestions)
    if (q.request == request) return &q;
  return nullptr;
}

// The remembered answer of a request in the system configuration (requests 3 to 9 in order).
int32_t& RememberedSlot(SystemConfig& config, int32_t request) {
  // Ask reaches this only after QuestionOf found the request, so the index stays within the seven
  // slots.
  return config.questionAnswers[size_t(request - kRequestCompileError)];
}

}  // namespace

std::string QuestionStatusText(int32_t request, std::string_view text) {
  const Question* q = QuestionOf(request);
  return q ? q->statusLine + std::string(text) : std::string();
}

int32_t RememberedAnswer(int32_t request, int32_t remembered) {
  const Question* q = QuestionOf(request);
  // For example, the subprogram question with remembered 2 hits the table's 0, so it answers
  // nothing and the dialog is shown.
  if (!q || remembered < 1 || remembered > 3) return 0;
  return q->remembered[remembered - 1];
}

int32_t ApplicationRequests::Request(int32_t number, RequestBlock& args, RequestBlock& result) {
  args.Rewind();
  result.Clear();
  ui_.RecordFocus();
  // Numbers other than the message box, the questions and the candidate list answer this without
  // showing anything.
  int32_t answer = kAnswerNotAvailable;
  if (number == kRequestMessageBox) {
    std::string text;
    int32_t style = 0;
    args.ReadText(&text);
    args.ReadInt(&style);
    answer = ui_.ShowMessageBox(text, uint32_t(style));
  } else if (QuestionOf(number)) {
    std::string text;
    args.ReadText(&text);
    answer = Ask(number, text);
  } else if (number == kRequestCandidateList) {
    answer = Candidates(args, result);
  }
  ui_.RestoreFocus();
  return answer;
}

int32_t ApplicationRequests::Ask(int32_t request, const std::string& text) {
  if (!config_.askAfterErroneousStatement) {
    ui_.Beep();
    ui_.ShowPromptText(QuestionStatusText(request, text));
    return kAnswerReturnToEditing;
  }
  int32_t& remembered = RememberedSlot(config_, request);
  // A stored value counts only when it maps to a nonzero answer; a stale or out-of-range one falls
  // through to the dialog.
  if (int32_t answer = RememberedAnswer(request, remembered)) return answer;
  QuestionOutcome outcome;
  if (!ui_.ShowQuestion(request, text, &outcome) || !outcome.byButton) return kAnswerReturnToEditing;
  // A ticked box that stands for no answer is stored as 0, so it never decides a later question.
  remembered = RememberedAnswer(request, outcome.remembered) ? outcome.remembered : 0;
  if (outcome.dontAskAgain) config_.askAfterErroneousStatement = 0;
  return outcome.answer;
}

int32_t ApplicationRequests::Candidates(RequestBlock& args, RequestBlock& result) {
  std::string word;
  int32_t count = 0, offerDraft = 0;
  // A missing word or count, or a count of zero or less, cancels before anything is shown.
  if (!args.ReadText(&word) || !args.ReadInt(&count) || count <= 0) return kCandidateCancelled;
  std::vector<NameCandidate> candidates;
  for (int32_t i = 0; i < count; ++i) {
    NameCandidate c;
    if (!args.ReadText(&c.name) || !args.ReadText(&c.owner)) return kCandidateCancelled;
    candidates.push_back(std::move(c));
  }
  // The draft flag is optional: when the block ends here it stays 0 and no draft is offered.
  args.ReadInt(&offerDraft);
  const CandidateChoice choice = ui_.ChooseCandidate(word, candidates, offerDraft != 0);
  switch (choice.kind) {
    case CandidateChoice::Kind::kChosen:
      if (choice.index < 0 || choice.index >= count) return kCandidateCancelled;
      result.PutInt(choice.index);
      return kCandidateChosen;
    case CandidateChoice::Kind::kDraft:
      return offerDraft ? kAnswerStoreAsDraft : kCandidateCancelled;
    case CandidateChoice::Kind::kCancelled:
      break;
  }
  return kCandidateCancelled;
}

CandidateChoice RequestCandidateChooser::Choose(std::string_view word, std::span<const NameCandidate> candidates,
                                                bool offerDraft) {
  RequestBlock args, result;
  args.PutText(word);
  args.PutInt(int32_t(candidates.size()));
  for (const NameCandidate& c : candidates) {
    args.PutText(c.name);
    args.PutText(c.owner);
  }
  args.PutInt(offerDraft ? 1 : 0);
  const int32_t answer = requests_.Request(kRequestCandidateList, args, result);
  int32_t index = 0;
  // The index is checked again against the candidates passed in, so a service that answers out of
  // range cancels.
  if (answer == kCandidateChosen && result.ReadInt(&index) && index >= 0 && size_t(index) < candidates.size())
    return {CandidateChoice::Kind::kChosen, index};
  if (answer == kAnswerStoreAsDraft && offerDraft) return {CandidateChoice::Kind::kDraft, 0};
  return {CandidateChoice::Kind::kCancelled, 0};
}

}  // namespace lumo
