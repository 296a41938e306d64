// The questions after erroneous input in lumo.exe as a whole (application, environment and
// program editor connected): typing a line that uses a name that does not exist yet asks
// whether to add it and adds it; a line that does not parse offers the draft; a remembered
// answer adds without asking; with asking switched off the prompt line says what is missing.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "editor/win32/editor_page_views.h"
#include "editor/win32/editor_view.h"
#include "editor/win32/question_dialog_ids.h"
#include "libraries/library_manager.h"
#include "libraries/model_library_lookup.h"
#include "platform/files.h"
#include "platform/module_loader.h"
#include "platform/text_codec.h"
#include "programfile/model_payloads.h"
#include "programfile/new_program.h"
#include "programfile/program_file.h"
#include "programfile/program_text.h"
#include "shell/win32/environment.h"
#include "shell/win32/lumo_app.h"
#include "shell/win32/wide_text.h"
#include "frame_fixture.h"
#include "saved_program_fixture.h"
#include "ui_support.h"

namespace lumo {
namespace {

using uitest::ClickButton;
using uitest::DialogScript;
using uitest::PumpMessages;

constexpr const char* kTestRoot = "Software\\Tervala\\LumoQuestionTest";
const std::wstring kQuestionTitle = L"编译错误：";

std::wstring ItemText(HWND dialog, int id) { return uitest::WindowText(GetDlgItem(dialog, id)); }

class CompileErrorPromptsTest : public uitest::SavedProgramTest {
 protected:
  CompileErrorPromptsTest() : SavedProgramTest(kTestRoot, "lumo questions ") {}

  void TypeChars(const std::wstring& text) {
    for (wchar_t c : text) {
      PostMessageW(GetFocus(), WM_CHAR, c, 1);
      PumpMessages(15);
    }
  }
  // Enter on the cursor's row: a new row after it, the cursor on it.
  void Press(EditorView* view, UINT vk) { uitest::PressKey(view->hwnd(), vk, false, false, false); }
  std::string RowText(EditorView* view) { return view->page().CodeText(view->state().cursorRow()).text; }
  std::string Code(ProgramModel& model, EditorView* view) {
    const Subprogram* sub = model.subprograms().Find(view->page().SubprogramId(0));
    return SubprogramCodeText(model, ModelLibraryLookup(model), view->page().options().symbols, *sub);
  }

};

TEST_F(CompileErrorPromptsTest, TypingANewNameAsksAndAddsIt) {
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ProgramEditor editor(app, environment);
  ASSERT_TRUE(app.Start());
  PumpMessages(300);
  ProgramModel& model = environment.model();
  auto* view = dynamic_cast<EditorView*>(app.frame().ActiveContent());
  ASSERT_NE(view, nullptr);
  const ItemId subId = view->page().SubprogramId(0);
  const Subprogram* sub = model.subprograms().Find(subId);
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->locals.Count(), 0);
  // Ctrl+End: the last row of the page, the subprogram's one empty line.
  SetFocus(view->hwnd());
  uitest::PressKey(view->hwnd(), VK_END, true, false, false);
  const int32_t row = view->state().cursorRow();
  ASSERT_EQ(row, view->page().SubprogramFirstCodeRow(0));
  EXPECT_EQ(app.config().askAfterErroneousStatement, 1);

  // 计数 = 计数 + 1 in the new subprogram: the variable question. 直接增加为全局容器。 is ticked,
  // then 直接增加为程序集容器。 (which clears the first), then 新增为局部容器 is pressed.
  std::wstring firstLine, name, localButton;
  UINT firstBoxAfterSecond = BST_CHECKED, secondBox = BST_UNCHECKED;
  DialogScript script;
  script.Then(kQuestionTitle, [&](HWND d) {
    firstLine = ItemText(d, IDC_QUESTION_FIRST_LINE);
    name = ItemText(d, IDC_QUESTION_TEXT);
    localButton = ItemText(d, IDC_ANSWER_ADD_LOCAL);
    SendMessageW(GetDlgItem(d, IDC_QUESTION_REMEMBER_1), BM_CLICK, 0, 0);
    SendMessageW(GetDlgItem(d, IDC_QUESTION_REMEMBER_2), BM_CLICK, 0, 0);
    firstBoxAfterSecond = IsDlgButtonChecked(d, IDC_QUESTION_REMEMBER_1);
    secondBox = IsDlgButtonChecked(d, IDC_QUESTION_REMEMBER_2);
    PumpMessages(100);  // the boxes repaint
    uitest::SaveScreenshot(L"question_variable_missing");
    ClickButton(d, IDC_ANSWER_ADD_LOCAL);
  });
  TypeChars(L"计数 = 计数 + 1");
  Press(view, VK_RETURN);
  PumpMessages(200);
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_EQ(script.handled().size(), 1u) << "asked once for the name used twice";
  EXPECT_EQ(firstLine, L"找不到指定的容器名称：");
  EXPECT_EQ(name, L"计数");
  EXPECT_EQ(localButton, L"新增为局部容器(&L)");
  EXPECT_EQ(firstBoxAfterSecond, UINT(BST_UNCHECKED));
  EXPECT_EQ(secondBox, UINT(BST_CHECKED));
  // The button decides this question; the ticked box answers the next ones.
  EXPECT_EQ(app.config().questionAnswers[kRequestVariableMissing - kRequestCompileError], 2);
  // Created once, as a local; the row shows the statement, the cursor stays on it below the
  // local table's title row and its new row.
  EXPECT_EQ(view->editBox(), nullptr);
  ASSERT_EQ(sub->locals.Count(), 1);
  EXPECT_EQ(std::string(sub->locals.NameAt(0)), "计数");
  EXPECT_EQ(view->state().cursorRow(), row + 2);
  EXPECT_EQ(RowText(view), "计数 ＝ 计数 ＋ 1");
  EXPECT_EQ(Code(model, view), "计数 ＝ 计数 ＋ 1\r\n");
  EXPECT_TRUE(uitest::SaveScreenshot(std::wstring(L"question_variable_created")));

  // A line that does not parse: the compile-error question with the error list; its draft
  // button keeps the text as a draft.
  Press(view, VK_RETURN);  // a new row after the statement
  std::wstring errorText;
  DialogScript draft;
  draft.Then(kQuestionTitle, [&](HWND d) {
    errorText = ItemText(d, IDC_QUESTION_TEXT);
    uitest::SaveScreenshot(L"question_compile_error");
    ClickButton(d, IDC_ANSWER_DRAFT);
  });
  TypeChars(L"计数 = (");
  Press(view, VK_RETURN);
  PumpMessages(200);
  EXPECT_EQ(draft.pending(), 0u);
  EXPECT_EQ(errorText.rfind(L"错误(9)", 0), 0u) << errorText;
  EXPECT_EQ(view->editBox(), nullptr);
  EXPECT_EQ(Code(model, view), "计数 ＝ 计数 ＋ 1\r\n※草稿：计数 = (\r\n");

  // The remembered answer (直接增加为程序集容器。) adds the next new variable without a dialog.
  // (A question that came up anyway would be answered 确认 and show here.)
  auto unexpected = std::make_unique<DialogScript>();
  unexpected->Then(kQuestionTitle, [](HWND d) { ClickButton(d, IDOK); });
  Press(view, VK_RETURN);
  TypeChars(L"总数 = 1");
  Press(view, VK_RETURN);
  PumpMessages(100);
  EXPECT_EQ(unexpected->pending(), 1u);
  EXPECT_EQ(view->editBox(), nullptr);
  const ProgramSet* set = model.programSets().Find(view->page().programSet());
  ASSERT_NE(set, nullptr);
  EXPECT_TRUE(set->variables.FindIdByName("总数").valid());
  EXPECT_EQ(RowText(view), "总数 ＝ 1");

  // Asking switched off: no dialog, the prompt line names the missing variable, the row stays
  // in editing.
  app.config().askAfterErroneousStatement = 0;
  app.config().questionAnswers = {};
  Press(view, VK_RETURN);
  TypeChars(L"乙 = 1");
  Press(view, VK_RETURN);
  PumpMessages(100);
  EXPECT_EQ(unexpected->pending(), 1u);
  unexpected.reset();
  ASSERT_NE(view->editBox(), nullptr);
  EXPECT_EQ(uitest::WindowText(view->editBox()), L"乙 = 1");
  EXPECT_EQ(app.frame().PromptText().rfind("找不到指定的容器名称：乙", 0), 0u) << GbkToUtf8(app.frame().PromptText());
  EXPECT_FALSE(sub->locals.FindIdByName("乙").valid());
  EXPECT_TRUE(uitest::SaveScreenshot(std::wstring(L"question_switched_off")));
  Press(view, VK_ESCAPE);

  // The changed program is not saved when the frame closes.
  DialogScript close;
  close.Then(L"全中文全可视Lumo语言", [](HWND box) { ClickButton(box, IDNO); });
  SendMessageW(app.frame().hwnd(), WM_CLOSE, 0, 0);
  PumpMessages(300);
  EXPECT_EQ(close.pending(), 0u);
  app.Exit(false);
}

}  // namespace
}  // namespace lumo
