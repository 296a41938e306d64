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

// The page windows as the session sees them: what it asked to show or run.
struct RecordingPages : EditingSession::PageWindows {
  bool ShowEditState(const std::vector<uint8_t>& editState) override {
    shown.push_back(editState);
    return true;
  }
  bool RunOnPage(PageKind kind, ItemId, uint32_t action) override {
    runs.push_back({kind, action});
    return true;
  }
  std::vector<std::vector<uint8_t>> shown;
  std::vector<std::pair<PageKind, uint32_t>> runs;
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
  RecordingPages pages;
  EditingSession session{program.model, 0, pages};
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

// A window of the program as the editor view is one: its page is built again after every
// change, and an open edit follows its row.
struct EditorWindow : EditingSession::Window {
  // Declared before the commands, which keep a reference: every question returns to editing.
  FixedRequests requests{RequestAnswer::kRefuse};
  EditorWindow(SessionFixture& f, PageKind kind)
      : session(f.session),
        page(f.program.model, f.program.libs, kind, f.program.model.programSets().IdAt(0)),
        view(page),
        commands(f.program.model, f.program.libs, page, view, f.session.codeEdits(), f.session.tableEdits(),
                 requests) {
    session.AddWindow(this);
  }
  ~EditorWindow() override { session.RemoveWindow(this); }
  void ProgramChanged() override {
    page.Rebuild();
    view.AfterRebuild();
    if (commands.editing()) followed = commands.FollowEdit(session.lastCodeShifts());
  }
  bool Run(uint32_t action) { return session.Execute(commands, view, action); }
  void CursorOn(const char* gbk) {
    int32_t row = -1;
    for (int32_t r = page.SubprogramFirstCodeRow(0); r < page.RowCount() && row < 0; ++r)
      if (page.Cell(r, 0).text == gbk) row = r;
    ASSERT_GE(row, 0) << GbkToUtf8(gbk);
    view.SetCursor(row, 0);
  }
  EditingSession& session;
  Page page;
  PageViewState view;
  EditorCommands commands;
  bool followed = false;
};

TEST(EditingSession, AnOpenEditFollowsItsRowThroughOtherWindowsChangesAndUndo) {
  SessionFixture f;
  ASSERT_TRUE(f.imported);
  EditorWindow a(f, PageKind::kProgramSet), b(f, PageKind::kProgramSet);
  // Window a edits the row of b ＝ 2.
  a.CursorOn("b ＝ 2");
  ASSERT_TRUE(a.Run(kActionBeginEdit));
  a.commands.SetEditText("b = 7");
  const int32_t editRow = a.commands.EditRow();

  // Window b inserts a row above it (插入新行): the edit moves down with its row.
  b.CursorOn("a ＝ 1");
  ASSERT_TRUE(b.Run(kActionNewRowBefore));
  EXPECT_TRUE(a.followed);
  EXPECT_EQ(a.commands.EditRow(), editRow + 1);
  EXPECT_EQ(a.view.cursorRow(), editRow + 1);
  // Undone in window b: the row above goes again, and the edit with its row.
  ASSERT_TRUE(f.session.Undo(&b.view));
  EXPECT_TRUE(a.followed);
  EXPECT_EQ(a.commands.EditRow(), editRow);
  ASSERT_TRUE(f.session.Redo(&b.view));
  // Enter stores the text into its own row, not into the row now at its old place.
  ASSERT_TRUE(a.Run(kActionCommitEdit)) << a.commands.status();
  EXPECT_EQ(f.Code(), "\r\na ＝ 1\r\nb ＝ 7\r\n");

  // Window b deletes the row window a edits: the edit is given up, nothing is written.
  a.CursorOn("a ＝ 1");
  ASSERT_TRUE(a.Run(kActionBeginEdit));
  a.commands.SetEditText("a = 9");
  b.CursorOn("a ＝ 1");
  ASSERT_TRUE(b.Run(kActionDelete));
  EXPECT_FALSE(a.followed);
  EXPECT_FALSE(a.commands.editing());
  EXPECT_EQ(f.Code(), "\r\nb ＝ 7\r\n");
}

TEST(EditingSession, UndoInAWindowOfAnotherPageShowsThePageOfTheStep) {
  SessionFixture f;
  ASSERT_TRUE(f.imported);
  EditorWindow constants(f, PageKind::kConstants);
  f.view->SetCursor(f.page->SubprogramFirstCodeRow(0) + 1, 0);
  ASSERT_TRUE(f.Type("b = 3")) << f.commands->status();
  ASSERT_TRUE(f.session.Undo(&constants.view));
  ASSERT_EQ(f.pages.shown.size(), 1u);
  PageKind kind{};
  ItemId set;
  ASSERT_TRUE(ReadEditStateTarget(f.pages.shown[0].data(), f.pages.shown[0].size(), &kind, &set));
  EXPECT_EQ(kind, PageKind::kProgramSet);
  EXPECT_EQ(set, f.program.model.programSets().IdAt(0));
  // In the window of the step's own page the snapshot is restored there.
  ASSERT_TRUE(f.session.Redo(f.view.get()));
  EXPECT_EQ(f.pages.shown.size(), 1u);
  EXPECT_EQ(f.view->cursorRow(), f.page->SubprogramFirstCodeRow(0) + 1);
}

}  // namespace
}  // namespace lumo::test
