#pragma once
// Where the document reads the undo history's current position from, to tell whether the
// program differs from what was last saved. Until the undo history exists, ChangeCounter stands
// behind it: every change moves the position forward.
#include <cstdint>

namespace lumo {

class UndoPosition {
 public:
  virtual ~UndoPosition() = default;
  // An opaque token: equal tokens mean the same program state.
  virtual uint64_t Position() const = 0;
  // Drops the history; the position after it equals no position handed out before.
  virtual void Clear() = 0;
};

class ChangeCounter : public UndoPosition {
 public:
  void NoteChange() { ++position_; }
  uint64_t Position() const override { return position_; }
  void Clear() override { ++position_; }

 private:
  uint64_t position_ = 0;
};

}  // namespace lumo
