#pragma once
// The document's modified state read from the undo history: the document compares the token
// handed out at its last save with the present one. Tokens name states of the program, so
// undoing back to the saved state makes the program unmodified again, while a state that can no
// longer be reached (the saved step was discarded by a new change, or dropped by the memory
// limit) never comes back. Hand an instance to ProgramDocument::SetUndoPosition.
#include "editor/undo_recorder.h"
#include "shell/undo_position.h"

namespace lumo {

class UndoHistoryPosition : public UndoPosition {
 public:
  explicit UndoHistoryPosition(UndoRecorder& recorder) : recorder_(recorder) {}
  uint64_t Position() const override { return recorder_.StateToken(); }
  // A new or another program: the history of the last one is dropped.
  void Clear() override { recorder_.Clear(); }

 private:
  UndoRecorder& recorder_;
};

}  // namespace lumo
