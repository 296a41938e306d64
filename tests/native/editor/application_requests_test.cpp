// The environment's request service over a scripted user interface: when the questions after
// erroneous input are shown, what a remembered answer or the switched-off asking does instead,
// what the dialog's remember boxes store, and the message box and candidate list requests.
#include "editor/application_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumo::test {
namespace {

// Plays the user: every dialog ends with the scripted outcome; records what was shown.
class ScriptedUi : public RequestUi {
 public:
  // When false, ShowQuestion refuses without recording a dialog, and the question then answers
  // kAnswerReturnToEditing with no prompt.
  bool canShow = true;
  QuestionOutcome outcome;
  int32_t messageButton = 0;
  CandidateChoice candidateChoice;

  // One entry per dialog actually shown, in order; the cases compare its size with 0 or 1.
  std::vector<int32_t> questions;  // the requests whose dialog was shown
  std::string questionText;
  std::string message;
  uint32_t messageStyle = 0;
  std::string candidateWord;
  std::vector<NameCandidate> candidates;
  bool candidateDraftOffered = false;
  int beeps = 0;
  std::vector<std::string> prompts;
  // Counts of RecordFocus and RestoreFocus calls; the tests expect them to pair up for every
  // request.
  int recorded = 0, restored = 0;

  void RecordFocus() override { ++recorded; }
  void RestoreFocus() override { ++restored; }
  int32_t ShowMessageBox(const std::string& text, uint32_t style) override {
    message = text;
    messageStyle = style;
    return messageButton;
  }
  bool ShowQuestion(int32_t request, const std::string& text, QuestionOutcome* out) override {
    if (!canShow) return false;
    questions.push_back(request);
    questionText = text;
    *out = outcome;
    return true;
  }
  CandidateChoice ChooseCandidate(const std::string& word, const std::vector<NameCandidate>& list,
                                  bool offerDraft) override {
    candidateWord = word;
    candidates = list;
    candidateDraftOffered = offerDraft;
    return candidateChoice;
  }
  void Beep() override { ++beeps; }
  void ShowPromptText(const std::string& text) override { prompts.push_back(text); }
};

// A dialog closed with a button: the answer it stands for, the remember box ticked (0 for none)
// and whether 以后不再询问 was ticked.
QuestionOutcome Button(int32_t answer, int32_t remembered = 0, bool dontAskAgain = false) {
  return {true, answer, remembered, dontAskAgain};
}
// A dialog left with Esc or the close box; its answer field holds kAnswerStoreAsDraft, which the
// cases show is never returned.
QuestionOutcome Escape(int32_t remembered = 0, bool dontAskAgain = false) {
  return {false, kAnswerStoreAsDraft, remembered, dontAskAgain};
}

// Each row sets the asking switch and the stored answer for one request, scripts the dialog, and
// checks the answer, whether the dialog came up, the prompt and beep, and both settings
// afterwards. With the switch off the answer is 2 and the prompt names the request's text; a
// remembered value answers without a dialog; Esc returns 2 and stores nothing, even ticks made
// before it.
TEST(ApplicationRequests, QuestionsAfterErroneousInput) {
  struct Case {
    const char* name;
    int32_t request;
    const char* text;
    bool askSwitch;
    int32_t rememberedBefore;
    bool canShow;
    QuestionOutcome outcome;
    int32_t answer;
    bool dialog;             // the dialog was shown
    const char* prompt;      // shown on the prompt line with a beep ("" none)
    int32_t rememberedAfter;
    bool switchAfter;
  } cases[] = {
      {"switch off, variable", kRequestVariableMissing, "x", false, 0, true, Button(kAnswerAddLocal), 2, false,
       "找不到指定的容器名称：x", 0, false},
      {"switch off, DLL command", kRequestDllCommandMissing, "取值", false, 1, true, Button(kAnswerAddDllCommand), 2,
       false, "找不到指定的 Dll 命令名称：取值", 1, false},
      {"switch off, compile error", kRequestCompileError, "错误(9): 括号符不匹配。\r\n", false, 0, true,
       Button(kAnswerStoreAsDraft), 2, false, "编译错误：错误(9): 括号符不匹配。\r\n", 0, false},
      {"switch off, constant", kRequestConstantMissing, "最多", false, 0, true, Button(0), 2, false,
       "找不到指定的常量名称：最多", 0, false},
      {"remembered local", kRequestVariableMissing, "x", true, 3, true, Button(2), kAnswerAddLocal, false, "", 3, true},
      {"remembered global", kRequestVariableMissing, "x", true, 1, true, Button(2), kAnswerAddGlobal, false, "", 1,
       true},
      {"remembered draft", kRequestCompileError, "e", true, 1, true, Button(2), kAnswerStoreAsDraft, false, "", 1, true},
      {"remembered editing", kRequestCompileError, "e", true, 2, true, Button(kAnswerStoreAsDraft), 2, false, "", 2,
       true},
      {"remembered subprogram", kRequestSubprogramMissing, "算", true, 1, true, Button(2), kAnswerAddSubprogram, false,
       "", 1, true},
      {"remembered set variable", kRequestSetVariableMissing, "y", true, 1, true, Button(2), kAnswerAddSetVariable,
       false, "", 1, true},
      {"remembered global #", kRequestGlobalMissing, "y", true, 1, true, Button(2), kAnswerAddGlobal, false, "", 1,
       true},
      {"remembered constant", kRequestConstantMissing, "y", true, 1, true, Button(2), kAnswerAddConstant, false, "", 1,
       true},
      {"a stored value no box has", kRequestSubprogramMissing, "算", true, 2, true, Button(kAnswerStoreAsDraft),
       kAnswerStoreAsDraft, true, "", 0, true},
      {"button, nothing ticked", kRequestVariableMissing, "x", true, 0, true, Button(kAnswerAddSetVariable),
       kAnswerAddSetVariable, true, "", 0, true},
      {"确认 with a box ticked", kRequestVariableMissing, "x", true, 0, true, Button(2, 3), 2, true, "", 3, true},
      {"button with a box ticked", kRequestCompileError, "e", true, 0, true, Button(kAnswerStoreAsDraft, 1),
       kAnswerStoreAsDraft, true, "", 1, true},
      {"以后不再询问", kRequestDllCommandMissing, "取值", true, 0, true, Button(kAnswerAddDllCommand, 0, true),
       kAnswerAddDllCommand, true, "", 0, false},
      {"Esc after ticking", kRequestCompileError, "e", true, 0, true, Escape(1, true), 2, true, "", 0, true},
      {"close box keeps the old value", kRequestVariableMissing, "x", true, 0, true, Escape(2), 2, true, "", 0, true},
      {"dialog cannot be shown", kRequestGlobalMissing, "y", true, 0, false, Button(kAnswerAddGlobal),
       kAnswerReturnToEditing, false, "", 0, true},
  };
  // Each row gets a fresh config and UI, so nothing stored by one row reaches the next.
  for (const Case& c : cases) {
    SystemConfig config;
    config.askAfterErroneousStatement = c.askSwitch ? 1 : 0;
    // Remembered answers are indexed from the compile-error request on: the compile error itself
    // uses slot 0, every other request its distance from it.
    const size_t slot = size_t(c.request - kRequestCompileError);
    config.questionAnswers[slot] = c.rememberedBefore;
    ScriptedUi ui;
    ui.canShow = c.canShow;
    ui.outcome = c.outcome;
    ApplicationRequests requests(config, ui);
    // Compile errors go through AskCompileError with the message; every missing-name request goes
    // through AskMissingName with its number and the name.
    const int32_t answer = c.request == kRequestCompileError ? AskCompileError(requests, c.text)
                                                             : AskMissingName(requests, c.request, c.text);
    EXPECT_EQ(answer, c.answer) << c.name;
    EXPECT_EQ(ui.questions.size(), c.dialog ? 1u : 0u) << c.name;
    if (c.dialog) {
      EXPECT_EQ(ui.questions[0], c.request) << c.name;
      EXPECT_EQ(ui.questionText, c.text) << c.name;
    }
    // *c.prompt is true for a non-empty prompt, so exactly one beep goes with each prompt and none
    // without.
    EXPECT_EQ(ui.beeps, *c.prompt ? 1 : 0) << c.name;
    EXPECT_EQ(ui.prompts, *c.prompt ? std::vector<std::string>{c.prompt} : std::vector<std::string>{}) << c.name;
    // After a button the stored value becomes the ticked box, 0 if none: the subprogram row starts
    // with 2, which answers nothing there, gets its dialog and ends with 0.
    EXPECT_EQ(config.questionAnswers[slot], c.rememberedAfter) << c.name;
    EXPECT_EQ(config.askAfterErroneousStatement != 0, c.switchAfter) << c.name;
    // The other questions' remembered answers are left alone.
    for (size_t i = 0; i < config.questionAnswers.size(); ++i)
      if (i != slot) EXPECT_EQ(config.questionAnswers[i], 0) << c.name;
    // Focus is recorded and restored once per question, whether a dialog, a remembered answer or
    // the switched-off prompt decided it.
    EXPECT_EQ(ui.recorded, 1) << c.name;
    EXPECT_EQ(ui.restored, 1) << c.name;
  }
}

// A remembered answer takes effect from the next question on; the button decides this one.
TEST(ApplicationRequests, ARememberedAnswerAnswersTheNextQuestion) {
  SystemConfig config;
  ScriptedUi ui;
  ApplicationRequests requests(config, ui);
  // The button decides this question; the ticked box 3 is only stored, and answers the next
  // question as kAnswerAddLocal without a dialog.
  ui.outcome = Button(kAnswerReturnToEditing, 3);  // 直接增加为局部容器。 ticked, then 确认
  EXPECT_EQ(AskMissingName(requests, kRequestVariableMissing, "甲"), kAnswerReturnToEditing);
  EXPECT_EQ(AskMissingName(requests, kRequestVariableMissing, "乙"), kAnswerAddLocal);
  EXPECT_EQ(ui.questions.size(), 1u);
  // 以后不再询问 in a missing-name dialog turns the compile-error question off as well.
  ui.outcome = Button(kAnswerAddSubprogram, 0, true);
  EXPECT_EQ(AskMissingName(requests, kRequestSubprogramMissing, "算"), kAnswerAddSubprogram);
  EXPECT_EQ(AskCompileError(requests, "错误(9): 括号符不匹配。\r\n"), kAnswerReturnToEditing);
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(ui.beeps, 1);
}

TEST(ApplicationRequests, BlocksMessageBoxCandidatesAndUnservedRequests) {
  SystemConfig config;
  ScriptedUi ui;
  ApplicationRequests requests(config, ui);

  // The argument block is read from its start although it was read before; the result block
  // is emptied.
  RequestBlock args, result;
  // The argument block holds the message text then its style; the text is read once before the
  // request, to show that Request reads from the block's start.
  args.PutText("程序已保存。");
  args.PutInt(0x40);
  std::string read;
  ASSERT_TRUE(args.ReadText(&read));
  // A value left in the result block; after the message box request the block must be empty.
  result.PutInt(99);
  ui.messageButton = 1;
  // The request answers with the button the box returned, here 1, and passes text and style
  // through unchanged.
  EXPECT_EQ(requests.Request(kRequestMessageBox, args, result), 1);
  EXPECT_EQ(ui.message, "程序已保存。");
  EXPECT_EQ(ui.messageStyle, 0x40u);
  EXPECT_TRUE(result.bytes().empty());

  // Request 10 through the chooser name input uses.
  RequestCandidateChooser chooser(requests);
  const std::vector<NameCandidate> list = {{"取整", "核心支持库"}, {"取值", ""}};
  // The UI's choice is passed on except where it cannot stand: a draft when none was offered, or
  // an index past the two-entry list such as 7, both come back as cancelled.
  struct Case {
    CandidateChoice shown;
    bool offerDraft;
    CandidateChoice::Kind kind;
    int32_t index;
  } cases[] = {
      {{CandidateChoice::Kind::kChosen, 1}, true, CandidateChoice::Kind::kChosen, 1},
      {{CandidateChoice::Kind::kDraft, 0}, true, CandidateChoice::Kind::kDraft, 0},
      {{CandidateChoice::Kind::kDraft, 0}, false, CandidateChoice::Kind::kCancelled, 0},
      {{CandidateChoice::Kind::kCancelled, 0}, true, CandidateChoice::Kind::kCancelled, 0},
      {{CandidateChoice::Kind::kChosen, 7}, true, CandidateChoice::Kind::kCancelled, 0},
  };
  // The same chooser and UI serve all rows; each row checks that the word, the list and the draft
  // offer reached the UI as given.
  for (const Case& c : cases) {
    ui.candidateChoice = c.shown;
    const CandidateChoice got = chooser.Choose("qz", list, c.offerDraft);
    EXPECT_EQ(got.kind, c.kind);
    if (c.kind == CandidateChoice::Kind::kChosen) EXPECT_EQ(got.index, c.index);
    EXPECT_EQ(ui.candidateWord, "qz");
    ASSERT_EQ(ui.candidates.size(), 2u);
    EXPECT_EQ(ui.candidates[0].name, "取整");
    EXPECT_EQ(ui.candidates[0].owner, "核心支持库");
    EXPECT_EQ(ui.candidates[1].owner, "");
    EXPECT_EQ(ui.candidateDraftOffered, c.offerDraft);
  }

  // Requests of windows that do not exist yet, and unknown numbers, are not available.
  for (int32_t number : {2, 11, 19, kRequestLastNumber, 0, -1, 1000}) {
    RequestBlock a, r;
    EXPECT_EQ(requests.Request(number, a, r), kAnswerNotAvailable) << number;
  }
  // Even unserved requests leave focus recording and restoring paired.
  EXPECT_EQ(ui.recorded, ui.restored);
}

// Values come back in the order they were put, each read advancing a position; reading past the
// last value fails for integers and texts alike.
TEST(RequestBlock, IntegersAndTextsReadBackInOrder) {
  RequestBlock b;
  b.PutInt(-2);
  // Five bytes with a zero inside; only the part before the zero reads back.
  b.PutText(std::string("甲\0乙", 5));  // up to the embedded zero
  b.PutText("");
  b.PutInt(1038);
  int32_t v = 0;
  // t starts as x so that reading the empty text is seen to overwrite it.
  std::string t = "x";
  ASSERT_TRUE(b.ReadInt(&v));
  EXPECT_EQ(v, -2);
  ASSERT_TRUE(b.ReadText(&t));
  EXPECT_EQ(t, "甲");
  ASSERT_TRUE(b.ReadText(&t));
  EXPECT_EQ(t, "");
  ASSERT_TRUE(b.ReadInt(&v));
  EXPECT_EQ(v, 1038);
  EXPECT_FALSE(b.ReadInt(&v));
  EXPECT_FALSE(b.ReadText(&t));
  // An integer cut short is not read, and leaves the position where it was.
  RequestBlock partial;
  partial.PutText("ab");
  // A block holding only the text ab is too short for an integer; the failed read keeps the
  // position, so the text still reads whole.
  EXPECT_FALSE(partial.ReadInt(&v));
  ASSERT_TRUE(partial.ReadText(&t));
  EXPECT_EQ(t, "ab");
  // Rewind moves the read position back to the start without dropping bytes; Clear drops them, so
  // nothing reads after it.
  b.Rewind();
  ASSERT_TRUE(b.ReadInt(&v));
  EXPECT_EQ(v, -2);
  b.Clear();
  EXPECT_FALSE(b.ReadInt(&v));
  EXPECT_TRUE(b.bytes().empty());
}

}  // namespace
}  // namespace lumo::test
