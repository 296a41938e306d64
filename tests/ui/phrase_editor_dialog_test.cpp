// The phrase editor: it shows the phrase file, 自动整理 tidies the text, 确认 writes it, a file that
// cannot be written is reported and nothing is claimed written, and the prompt comes back.
#include "editor/win32/phrase_editor_dialog.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "libraries/name_phrases.h"
#include "platform/files.h"
#include "shell/win32/main_frame.h"
#include "shell/win32/wide_text.h"
#include "ui_support.h"

namespace lumo {
namespace {

std::string TempPhraseFile() {
  wchar_t dir[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, dir);
  return GbkFromWide(dir) + "lumo_phrase_editor_test.txt";
}

TEST(PhraseEditorDialog, TidyThenConfirmWritesTheFile) {
  const std::string path = TempPhraseFile();
  const std::string original = "数值 计算机\nab1 数值";
  ASSERT_TRUE(WriteFileReplacing(path, std::vector<uint8_t>(original.begin(), original.end())));
  std::string prompt = "before", promptWhileOpen;
  std::wstring shown;
  uitest::DialogScript script;
  script.Then(WideFromGbk(kPhraseEditorTitle), [&](HWND d) {
    shown = uitest::WindowText(GetDlgItem(d, kPhraseTextId));
    promptWhileOpen = prompt;
    SendMessageW(d, WM_COMMAND, MAKEWPARAM(kPhraseTidyButtonId, BN_CLICKED), 0);
    uitest::ClickButton(d, IDOK);
  });
  const bool written = EditNamePhrases(GetDesktopWindow(), path, [&] { return prompt; },
                                       [&](const std::string& p) { prompt = p; });
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_TRUE(written);
  EXPECT_EQ(shown, WideFromGbk("数值 计算机\r\nab1 数值"));
  EXPECT_EQ(promptWhileOpen, kPhraseEditorPrompt);
  EXPECT_EQ(prompt, "before");
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "数值\r\n计算机\r\n");
  RemoveFile(path);
}

TEST(PhraseEditorDialog, AFileThatCannotBeWrittenIsReported) {
  // A directory that does not exist: the write fails, a box reports it, the editor stays open.
  const std::string path = TempPhraseFile() + "_no_such_dir\\name.txt";
  std::wstring message;
  bool editorStayed = false;
  uitest::DialogScript script;
  script
      .Then(WideFromGbk(kPhraseEditorTitle),
            [&](HWND d) { PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); })
      .Then(WideFromGbk(kAppTitle),
            [&](HWND box) {
              message = uitest::MessageBoxText(box);
              uitest::ClickButton(box, IDOK);
            })
      .Then(WideFromGbk(kPhraseEditorTitle), [&](HWND d) {
        editorStayed = true;
        uitest::ClickButton(d, IDCANCEL);
      });
  EXPECT_FALSE(EditNamePhrases(GetDesktopWindow(), path, nullptr, nullptr));
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_EQ(message, WideFromGbk(kPhraseFileWriteFailed));
  EXPECT_TRUE(editorStayed);
}

}  // namespace
}  // namespace lumo
