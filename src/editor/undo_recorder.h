#pragma once
// The undo history of the environment: a log of typed records (undo_records.h) grouped into
// steps, one step per user action. Changes are logged as primitive operations that can be
// applied in either direction, never as copies of the program; an applier (the code and table
// edits of the editor, the designer's own) turns records back into changes of the model.
//
// Use: Begin(before-snapshot) before a modifying action, let the operations Record() their
// records, End(after-snapshot) afterwards (a step in which nothing was recorded is dropped), or
// Cancel() when the action did not apply. Undo()/Redo() apply one step through an UndoApplier
// and hand back the snapshot of the view state to restore.
#include <cstdint>
#include <span>
#include <vector>

namespace lumo {

// Applies one record to the model. `forward` is true for redo (the change as it was made),
// false for undo (its inverse). A record it cannot apply (its item no longer exists) is
// skipped by the applier itself.
class UndoApplier {
 public:
  virtual ~UndoApplier() = default;
  virtual void Apply(uint16_t kind, std::span<const uint8_t> payload, bool forward) = 0;
  // Called once after all records of a step were applied (rebuild tables, refresh views).
  virtual void Finish() {}
};

class UndoRecorder {
 public:
  // `limitKilobytes`: the memory the history may use, 0 for no limit.
  explicit UndoRecorder(uint32_t limitKilobytes = 0) : limitKilobytes_(limitKilobytes) {}

  // Changes the limit; applies it at the next step that is added.
  void SetMemoryLimit(uint32_t limitKilobytes) { limitKilobytes_ = limitKilobytes; }
  uint32_t memoryLimit() const { return limitKilobytes_; }

  // Starts recording a step (a step still being recorded is dropped first).
  void Begin(std::span<const uint8_t> beforeSnapshot);
  // Appends a record to the step being recorded; false (nothing kept) when none is.
  bool Record(uint16_t kind, std::span<const uint8_t> payload);
  // Ends the step: true when it was added to the history, false when nothing was recorded
  // since Begin (the step is dropped) or no step was being recorded.
  bool End(std::span<const uint8_t> afterSnapshot);
  // Drops the step being recorded. With an applier, the records made so far are applied
  // backwards first, so that the model is as it was at Begin.
  void Cancel(UndoApplier* rollback = nullptr);
  bool recording() const { return recording_; }
  // Whether anything was recorded since Begin.
  bool HasPendingRecords() const { return recording_ && pending_.size() > pendingStart_; }

  bool CanUndo() const { return !recording_ && position_ > 0; }
  bool CanRedo() const { return !recording_ && position_ < history_.size(); }
  // Applies the last done step backwards; `snapshot` receives its before-snapshot. False, with
  // nothing changed, when nothing can be undone.
  bool Undo(UndoApplier& applier, std::vector<uint8_t>* snapshot);
  // Applies the first undone step forwards; `snapshot` receives its after-snapshot.
  bool Redo(UndoApplier& applier, std::vector<uint8_t>* snapshot);

  // Forgets the whole history (a new or another program); the saved state becomes the present.
  void Clear();

  // ---- the state last saved
  // The present state is the saved one (after a save, or after loading a program).
  void MarkSaved();
  // Whether the present state differs from the saved one.
  bool IsModified() const;
  // The saved state can no longer be reached by undo or redo: a step was added while the
  // position lay before it, or the history that led to it was dropped.
  bool savedStateUnreachable() const { return savedUnreachable_; }
  // A token of the present state: equal tokens mean the same state of the program. Every step
  // has a token of its own; the state at the beginning of the history has one too, renewed
  // whenever that state can no longer be reached.
  uint64_t StateToken() const;

  // ---- inspection
  const std::vector<uint8_t>& history() const { return history_; }
  size_t position() const { return position_; }
  size_t stepCount() const { return steps_.size(); }
  size_t doneSteps() const { return done_; }
  // The bytes of step `index` (0 the oldest kept), from its begin record to its end record;
  // empty when there is no such step.
  std::span<const uint8_t> StepBytes(size_t index) const;

 private:
  struct Step {
    size_t offset;   // of its begin record in the history
    uint64_t token;  // the state after it
  };
  struct RecordRef {
    uint16_t kind;
    size_t payload;  // offset of the payload in the history
    uint32_t length;
  };
  static void AppendRecord(std::vector<uint8_t>& out, uint16_t kind, std::span<const uint8_t> payload);
  // The records of the step at `offset`, begin and end included. False when the step is torn.
  bool ReadStep(size_t offset, std::vector<RecordRef>* records) const;
  void ApplyLimit();

  uint32_t limitKilobytes_;
  std::vector<uint8_t> history_;
  std::vector<Step> steps_;
  size_t done_ = 0;        // steps before the position
  size_t position_ = 0;    // byte offset in the history
  std::vector<uint8_t> pending_;
  size_t pendingStart_ = 0;  // length of the pending buffer right after the begin record
  bool recording_ = false;

  uint64_t nextToken_ = 1;
  uint64_t baseToken_ = 0;   // the state before the first step of the history
  uint64_t savedToken_ = 0;
  bool savedUnreachable_ = false;
};

}  // namespace lumo
