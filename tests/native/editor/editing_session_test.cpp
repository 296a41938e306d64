// One program's editing session: actions of an editor window become undo steps with the
// window's edit state as snapshots, refused actions leave nothing behind, undo and redo give the
// exact program bytes and the cursor back, and every window of the program hears of changes.
#include "editor/editing_session.h"

#include <gtest/gtest.h>

#include "editor/editor_actions.h"
#include "native/editor/undo_program_support.h"
#include "programfile/program_text.h"
#include "native/language/recording_requests.h"

namespace lumo::test {
namespace {

constexpr const char* kProgram =
    "程序集：程序集1\n"
    "子程序：子程序1\n"
    "局部容器：a  数据类型：整数型\n"
    "局部容器：b  数据类型：整数型\n"
    "a ＝ 1\n"
    "b ＝ 2\n";

struct CountingWindow : EditingSession::Window {
  void ProgramChanged() override { ++changes; }
  int changes = 0;
};

struct SessionFixture {
  SessionFixture() {
    std::string error;
    imported = program.Import(GbkToUtf8(kProgram), &error);  // the literal is GBK
    EXPECT_TRUE(imported) << error;
    page = std::make_unique<Page>(program.model, program.libs, PageKind::kProgramSet,
                                  program.model.programSets().IdAt(0));
    view = std::make_unique<PageViewState>(*page);
    commands = std::make_unique<EditorCommands>(program.model, program.libs, *page, *view,
                                                session.codeEdits(), session.tableEdits(), requests);
    session.AddWindow(&window);
  }
  std::string Code() {
    const Subprogram* sub = program.model.subprograms().Find(page->SubprogramId(0));
    return SubprogramCodeText(program.model, program.libs, page->options().symbols, *sub);
  }
  bool Run(uint32_t action, uintptr_t argument = 0) {
    return session.Execute(*commands, *view, action, argument);
  }
  bool Type(const char* gbk) {
    if (!Run(kActionBeginEdit)) return false;
    commands->SetEditText(gbk);
    return Run(kActionCommitEdit);
  }

  UndoProgram program;
  bool imported = false;
  EditingSession session{program.model, 0};
  CountingWindow window;
  RecordingRequests requests;
  std::unique_ptr<Page> page;
  std::unique_ptr<PageViewState> view;
  std::unique_ptr<EditorCommands> commands;
};

TEST(EditingSession, EachActionIsOneStepThatUndoAndRedoTakeExactly) {
  SessionFixture f;
  ASSERT_TRUE(f.imported);
  const std::vector<uint8_t> original = f.program.FileBytes();
  const uint64_t savedToken = f.session.position().Position();
  const int32_t firstRow = f.page->SubprogramFirstCodeRow(0);
  f.view->SetCursor(firstRow, 0);

  ASSERT_TRUE(f.Type("如果 (a > 1)")) << f.commands->status();
  ASSERT_TRUE(f.Run(kActionNewRowAfter));
  ASSERT_TRUE(f.Type("b = a + 1")) << f.commands->status();
  EXPECT_EQ(f.Code(), "如果(a ＞ 1)\r\n    b ＝ a ＋ 1\r\n否则\r\n如果结束\r\nb ＝ 2\r\n");
  EXPECT_EQ(f.session.undo().recorder().doneSteps(), 3u) << "one step per modifying action";
  EXPECT_EQ(f.window.changes, 3);
  EXPECT_NE(f.session.position().Position(), savedToken);
  const std::vector<uint8_t> final = f.program.FileBytes();
  const int32_t finalRow = f.view->cursorRow();

  // Undo: the cursor goes back to where each step began.
  f.view->SetCursor(0, 0);
  ASSERT_TRUE(f.session.Undo(f.view.get()));
  EXPECT_EQ(f.view->cursorRow(), firstRow + 1) << "the row the statement was typed into";
  ASSERT_TRUE(f.session.Undo(f.view.get()));
  ASSERT_TRUE(f.session.Undo(f.view.get()));
  EXPECT_FALSE(f.session.Undo(f.view.get()));
  EXPECT_EQ(f.view->cursorRow(), firstRow);
  EXPECT_EQ(f.program.FileBytes(), original);
  EXPECT_EQ(f.session.position().Position(), savedToken) << "back at the saved state";
  EXPECT_EQ(f.Code(), "a ＝ 1\r\nb ＝ 2\r\n") << "the page is built again from the undone program";

  for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.session.Redo(f.view.get()));
  EXPECT_FALSE(f.session.CanRedo());
  EXPECT_EQ(f.program.FileBytes(), final);
  EXPECT_EQ(f.view->cursorRow(), finalRow);
  EXPECT_EQ(f.window.changes, 9);
}

TEST(EditingSession, RefusedOrEmptyActionsLeaveNoStep) {
  SessionFixture f;
  ASSERT_TRUE(f.imported);
  const std::vector<uint8_t> original = f.program.FileBytes();
  f.view->SetCursor(f.page->SubprogramFirstCodeRow(0), 0);

  // A line that does not parse: the edit stays open, nothing is recorded.
  ASSERT_TRUE(f.Run(kActionBeginEdit));
  f.commands->SetEditText("a = (");
  EXPECT_FALSE(f.Run(kActionCommitEdit));
  EXPECT_TRUE(f.commands->editing());
  f.Run(kActionCancelEdit);

  // Committing the row's own text again changes no byte: no step either.
  ASSERT_TRUE(f.Type("a = 1")) << f.commands->status();

  // Making a draft of a draft does not apply.
  ASSERT_TRUE(f.Run(kActionMakeDraft));
  const size_t steps = f.session.undo().recorder().doneSteps();
  EXPECT_FALSE(f.Run(kActionMakeDraft));
  EXPECT_EQ(f.session.undo().recorder().doneSteps(), steps);
  EXPECT_EQ(steps, 1u);

  ASSERT_TRUE(f.session.Undo(f.view.get()));
  EXPECT_EQ(f.program.FileBytes(), original);
  EXPECT_FALSE(f.session.CanUndo());
}

TEST(EditingSession, AReadOnlyProgramRefusesEditingButNotMoving) {
  SessionFixture f;
  ASSERT_TRUE(f.imported);
  bool readOnly = true;
  f.session.SetReadOnlyQuery([&] { return readOnly; });
  const std::vector<uint8_t> original = f.program.FileBytes();
  f.view->SetCursor(f.page->SubprogramFirstCodeRow(0), 0);

  EXPECT_FALSE(f.Run(kActionBeginEdit));
  EXPECT_FALSE(f.Run(kActionNewRowAfter));
  EXPECT_FALSE(f.Run(kActionDelete));
  EXPECT_TRUE(f.Run(kActionCursorDown));
  EXPECT_EQ(f.program.FileBytes(), original);
  EXPECT_FALSE(f.session.CanUndo());
  EXPECT_EQ(f.window.changes, 0);

  readOnly = false;
  EXPECT_TRUE(f.Run(kActionNewRowAfter));
  EXPECT_TRUE(f.session.CanUndo());
}

}  // namespace
}  // namespace lumo::test
