// The candidate list dialog of name input: its lines, a typed label choosing at once, the choose
// and draft buttons, closing it, and the prompt area's tip while it is open.
#include "editor/win32/candidate_list_dialog.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "editor/candidate_list.h"
#include "shell/win32/wide_text.h"
#include "ui_support.h"

namespace lumo {
namespace {

// Three candidates. The third comes from 程序集1, and each line shows its source in brackets after
// the name.
const std::vector<NameCandidate> kCandidates = {
    {"相乘", "系统核心支持库"}, {"相除", "系统核心支持库"}, {"相差", "程序集1"}};

// Collects what the dialog showed while it was open, together with the choice that Choose
// returned.
struct ListRun {
  CandidateChoice choice;
  std::vector<std::wstring> lines;
  std::wstring heading;
  bool draftVisible = false;
  std::string promptWhileOpen;
};

// Opens the list and lets `act` answer it once the lines were read.
ListRun ChooseWith(bool offerDraft, const std::function<void(HWND dialog, HWND list)>& act) {
  // The prompt starts as "before". The dialog reads and writes it through the two lambdas, so the
  // test can see the tip set while open and check afterwards that it was restored.
  ListRun run;
  std::string prompt = "before";
  CandidateListDialog dialog([] { return GetDesktopWindow(); }, [&] { return prompt; },
                             [&](const std::string& p) { prompt = p; });
  uitest::DialogScript script;
  // Runs while Choose has the dialog open. It reads the lines of control 1002, the heading of 1001
  // and the draft button's visibility, then calls act to answer. Choose returns only after that.
  script.Then(WideFromGbk(kCandidateListTitle), [&](HWND d) {
    HWND list = GetDlgItem(d, 1002);
    const int n = int(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      // Each line is read into a 200-character buffer, so a longer line would not fit.
      wchar_t text[200] = {};
      SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      run.lines.push_back(text);
    }
    run.heading = uitest::WindowText(GetDlgItem(d, 1001));
    run.draftVisible = IsWindowVisible(GetDlgItem(d, kCandidateDraftButtonId)) != 0;
    run.promptWhileOpen = prompt;
    act(d, list);
  });
  run.choice = dialog.Choose("xc", kCandidates, offerDraft);
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_EQ(prompt, "before") << "the prompt shown before comes back";
  return run;
}

TEST(CandidateListDialog, ShowsTheCandidatesAndATypedLabelChoosesAtOnce) {
  // Lines are labelled from 1 ("1、相乘"), so the typed '2' picks zero-based index 1 without any
  // button press.
  const ListRun run = ChooseWith(true, [](HWND, HWND list) { PostMessageW(list, WM_KEYDOWN, '2', 1); });
  ASSERT_EQ(run.lines.size(), 3u);
  EXPECT_EQ(run.lines[0], WideFromGbk("1、相乘 （系统核心支持库）"));
  EXPECT_EQ(run.lines[2], WideFromGbk("3、相差 （程序集1）"));
  EXPECT_EQ(run.heading, WideFromGbk(CandidateListHeading("xc")));
  EXPECT_TRUE(run.draftVisible);
  EXPECT_EQ(run.promptWhileOpen, kCandidateListTip);
  EXPECT_EQ(run.choice.kind, CandidateChoice::Kind::kChosen);
  EXPECT_EQ(run.choice.index, 1);
}

// OK returns the preselected first entry, index 0. Draft and cancel also report index 0. The draft
// button is visible only when offerDraft is true.
TEST(CandidateListDialog, ButtonsAndClosing) {
  struct Case {
    bool offerDraft;
    int button;
    CandidateChoice::Kind kind;
  } cases[] = {
      {true, IDOK, CandidateChoice::Kind::kChosen},  // the first entry is selected
      {true, kCandidateDraftButtonId, CandidateChoice::Kind::kDraft},
      {false, IDCANCEL, CandidateChoice::Kind::kCancelled},
  };
  for (const Case& c : cases) {
    const ListRun run = ChooseWith(c.offerDraft, [&](HWND d, HWND) { uitest::ClickButton(d, c.button); });
    EXPECT_EQ(run.choice.kind, c.kind) << c.button;
    EXPECT_EQ(run.choice.index, 0);
    EXPECT_EQ(run.draftVisible, c.offerDraft);
  }
}

}  // namespace
}  // namespace lumo
