// The undo recorder on its own: steps framed by snapshots, undo and redo applying one step's
// records in the right order and direction, discarding undone steps, the memory limit, the
// saved state, and cancelling a step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/undo_history_position.h"
#include "editor/undo_recorder.h"

namespace lumo {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A model that is a text: each record appends (forward) or removes (backward) its payload.
// Applying the wrong record, order or direction leaves a text that differs.
struct TextModel : UndoApplier {
  std::string text;
  int finished = 0;
  void Apply(uint16_t kind, std::span<const uint8_t> payload, bool forward) override {
    EXPECT_EQ(kind, 300);
    std::string piece(payload.begin(), payload.end());
    if (forward) {
      text += piece;
    } else {
      ASSERT_GE(text.size(), piece.size());
      EXPECT_EQ(text.substr(text.size() - piece.size()), piece) << "records undone out of order";
      text.resize(text.size() - piece.size());
    }
  }
  void Finish() override { ++finished; }
};

// One action: appends each piece to the model and records it.
bool Act(UndoRecorder& u, TextModel& m, const std::vector<std::string>& pieces,
         const std::string& before = "b", const std::string& after = "a") {
  u.Begin(Bytes(before));
  for (const std::string& p : pieces) {
    m.text += p;
    u.Record(300, Bytes(p));
  }
  return u.End(Bytes(after));
}

TEST(UndoRecorder, UndoAndRedoApplyOneStepBackwardsAndForwardsWithItsSnapshots) {
  UndoRecorder u;
  TextModel m;
  EXPECT_FALSE(u.CanUndo());
  ASSERT_TRUE(Act(u, m, {"ab", "c"}, "before1", "after1"));
  ASSERT_TRUE(Act(u, m, {"d", "ef", "g"}, "before2", "after2"));
  EXPECT_EQ(m.text, "abcdefg");

  std::vector<uint8_t> snapshot;
  ASSERT_TRUE(u.Undo(m, &snapshot));
  EXPECT_EQ(m.text, "abc");
  EXPECT_EQ(snapshot, Bytes("before2"));
  EXPECT_TRUE(u.CanRedo());
  ASSERT_TRUE(u.Undo(m, &snapshot));
  EXPECT_EQ(m.text, "");
  EXPECT_EQ(snapshot, Bytes("before1"));
  EXPECT_FALSE(u.CanUndo());
  EXPECT_FALSE(u.Undo(m, &snapshot));  // nothing to do: nothing changes
  EXPECT_EQ(m.finished, 2);

  ASSERT_TRUE(u.Redo(m, &snapshot));
  EXPECT_EQ(m.text, "abc");
  EXPECT_EQ(snapshot, Bytes("after1"));
  ASSERT_TRUE(u.Redo(m, &snapshot));
  EXPECT_EQ(m.text, "abcdefg");
  EXPECT_EQ(snapshot, Bytes("after2"));
  EXPECT_FALSE(u.CanRedo());
  EXPECT_FALSE(u.Redo(m, &snapshot));
  EXPECT_EQ(u.position(), u.history().size());
}

TEST(UndoRecorder, AnActionThatRecordsNothingLeavesNoStep) {
  UndoRecorder u;
  TextModel m;
  ASSERT_TRUE(Act(u, m, {"x"}));
  size_t length = u.history().size();
  EXPECT_FALSE(Act(u, m, {}));
  EXPECT_EQ(u.history().size(), length);
  EXPECT_EQ(u.stepCount(), 1u);
  // Nor does an undone step get discarded by an action that recorded nothing.
  ASSERT_TRUE(u.Undo(m, nullptr));
  EXPECT_FALSE(Act(u, m, {}));
  EXPECT_TRUE(u.CanRedo());
}

TEST(UndoRecorder, ANewStepAfterTwoUndosDiscardsBoth) {
  UndoRecorder u;
  TextModel m;
  for (const char* p : {"a", "b", "c"}) ASSERT_TRUE(Act(u, m, {p}));
  ASSERT_TRUE(u.Undo(m, nullptr));
  ASSERT_TRUE(u.Undo(m, nullptr));
  ASSERT_TRUE(Act(u, m, {"X"}));
  EXPECT_EQ(m.text, "aX");
  EXPECT_FALSE(u.CanRedo());
  EXPECT_EQ(u.stepCount(), 2u);
  ASSERT_TRUE(u.Undo(m, nullptr));
  ASSERT_TRUE(u.Undo(m, nullptr));
  EXPECT_EQ(m.text, "");
  ASSERT_TRUE(u.Redo(m, nullptr));
  ASSERT_TRUE(u.Redo(m, nullptr));
  EXPECT_EQ(m.text, "aX");
}

TEST(UndoRecorder, TheMemoryLimitDropsOldestStepsButKeepsTheLatest) {
  struct Case {
    size_t pieceSize;
    size_t steps;
  } cases[] = {{100, 50}, {700, 5}, {3000, 4}};  // small steps; steps over the limit each
  for (const Case& c : cases) {
    UndoRecorder u(1);
    TextModel m;
    for (size_t k = 0; k < c.steps; ++k)
      ASSERT_TRUE(Act(u, m, {std::string(c.pieceSize, char('a' + k % 26))}));
    if (c.pieceSize * 2 < 1024) {
      EXPECT_LE(u.history().size(), 1024u) << c.pieceSize;
    }
    EXPECT_GE(u.stepCount(), 1u);
    // Every kept step undoes, the latest first, and the text loses exactly their pieces.
    size_t kept = u.stepCount();
    std::string full = m.text;
    while (u.CanUndo()) ASSERT_TRUE(u.Undo(m, nullptr));
    EXPECT_EQ(m.text.size(), full.size() - kept * c.pieceSize) << c.pieceSize;
    EXPECT_EQ(m.text, full.substr(0, m.text.size()));
    while (u.CanRedo()) ASSERT_TRUE(u.Redo(m, nullptr));
    EXPECT_EQ(m.text, full);
  }
}

TEST(UndoRecorder, TheSavedStateIsFoundAgainByUndoAndLostWhenItsStepIsDiscarded) {
  UndoRecorder u;
  TextModel m;
  u.MarkSaved();
  EXPECT_FALSE(u.IsModified());
  ASSERT_TRUE(Act(u, m, {"a"}));
  EXPECT_TRUE(u.IsModified());
  ASSERT_TRUE(u.Undo(m, nullptr));
  EXPECT_FALSE(u.IsModified());  // back at the saved state
  ASSERT_TRUE(u.Redo(m, nullptr));
  u.MarkSaved();  // saved with "a" done
  ASSERT_TRUE(u.Undo(m, nullptr));
  EXPECT_TRUE(u.IsModified());
  ASSERT_TRUE(Act(u, m, {"b"}));  // discards the saved step
  EXPECT_TRUE(u.savedStateUnreachable());
  EXPECT_TRUE(u.IsModified());
  ASSERT_TRUE(u.Undo(m, nullptr));
  EXPECT_TRUE(u.IsModified());  // the empty text is not what was saved
}

TEST(UndoRecorder, DroppingTheSavedStateByTheLimitMakesItUnreachable) {
  UndoRecorder u(1);
  TextModel m;
  u.MarkSaved();
  for (int k = 0; k < 5; ++k) ASSERT_TRUE(Act(u, m, {std::string(600, 'x')}));
  EXPECT_TRUE(u.savedStateUnreachable());
  while (u.CanUndo()) ASSERT_TRUE(u.Undo(m, nullptr));
  EXPECT_TRUE(u.IsModified());
}

TEST(UndoRecorder, CancelDropsTheStepAndCanTakeItsChangesBack) {
  UndoRecorder u;
  TextModel m;
  ASSERT_TRUE(Act(u, m, {"a"}));
  u.Begin(Bytes("s"));
  m.text += "bc";
  u.Record(300, Bytes("b"));
  u.Record(300, Bytes("c"));
  EXPECT_FALSE(u.CanUndo());  // no undo while a step is recorded
  u.Cancel(&m);
  EXPECT_EQ(m.text, "a");
  EXPECT_FALSE(u.recording());
  EXPECT_EQ(u.stepCount(), 1u);
  EXPECT_FALSE(u.Record(300, Bytes("z")));  // nothing is recorded outside a step
  ASSERT_TRUE(u.Undo(m, nullptr));
  EXPECT_EQ(m.text, "");
}

TEST(UndoRecorder, ClearForgetsTheHistoryAndTheStateTokensOfTheOldProgram) {
  UndoRecorder u;
  TextModel m;
  uint64_t empty = u.StateToken();
  ASSERT_TRUE(Act(u, m, {"a"}));
  u.Clear();
  EXPECT_FALSE(u.CanUndo());
  EXPECT_FALSE(u.IsModified());
  EXPECT_NE(u.StateToken(), empty);
}

// The document keeps the position of its last save and calls the program modified while the
// present position differs.
TEST(UndoHistoryPosition, TheDocumentIsUnmodifiedExactlyAtTheSavedState) {
  UndoRecorder u;
  UndoHistoryPosition position(u);
  TextModel m;
  uint64_t saved = position.Position();
  ASSERT_TRUE(Act(u, m, {"a"}));
  ASSERT_TRUE(Act(u, m, {"b"}));
  EXPECT_NE(position.Position(), saved);
  saved = position.Position();  // saved after "b"
  ASSERT_TRUE(u.Undo(m, nullptr));
  EXPECT_NE(position.Position(), saved);
  ASSERT_TRUE(u.Redo(m, nullptr));
  EXPECT_EQ(position.Position(), saved);
  // The same text typed again after an undo is a new state, not the saved one.
  ASSERT_TRUE(u.Undo(m, nullptr));
  ASSERT_TRUE(Act(u, m, {"b"}));
  EXPECT_EQ(m.text, "ab");
  EXPECT_NE(position.Position(), saved);
  uint64_t before = position.Position();
  position.Clear();
  EXPECT_NE(position.Position(), before);
  EXPECT_NE(position.Position(), saved);
  EXPECT_FALSE(u.CanUndo());
}

}  // namespace
}  // namespace lumo
