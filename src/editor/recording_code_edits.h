#pragma once
// Code edits that the undo history records. Every operation is applied to the model through
// DirectCodeEdits; while the recorder records a step, the operation's record (undo_records.h)
// is appended with only the bytes that changed. An operation that changes nothing (a byte
// written with the value it has) records nothing, so an action made only of such operations
// leaves no step. Every insertion, deletion and range replacement is also noted in `shifts`
// (whether a step is recorded or not), so that offsets taken before can be followed.
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "editor/code_shifts.h"
#include "language/code_edits.h"

namespace lumo {

class ProgramModel;
class UndoRecorder;

class RecordingCodeEdits : public CodeEdits {
 public:
  RecordingCodeEdits(ProgramModel& model, UndoRecorder& recorder, CodeShifts& shifts)
      : model_(model), direct_(model), recorder_(recorder), shifts_(shifts) {}

  bool Insert(ItemId owner, int32_t pos, const uint8_t* bytes, int32_t n) override;
  bool Delete(ItemId owner, int32_t pos, int32_t n) override;
  bool ReplaceByte(ItemId owner, int32_t pos, uint8_t value) override;
  bool Replace16(ItemId owner, int32_t pos, uint16_t value) override;
  bool ReplaceRange(ItemId owner, int32_t pos, int32_t oldLength, const uint8_t* bytes,
                    int32_t n) override;

 private:
  void Emit(uint16_t kind);
  ProgramModel& model_;
  DirectCodeEdits direct_;
  UndoRecorder& recorder_;
  CodeShifts& shifts_;
  std::vector<uint8_t> payload_;
};

// Applies code records (kinds 101 to 107) to the model and remembers, per subprogram, the
// lowest code offset that changed, so that Finish rebuilds each changed subprogram's index
// tables from there. The ranges it inserts, removes and replaces are noted in `shifts`.
class CodeRecordApplier {
 public:
  CodeRecordApplier(ProgramModel& model, CodeShifts& shifts) : model_(model), direct_(model), shifts_(shifts) {}
  // False when the record is no code record; a code record whose subprogram no longer exists,
  // or whose offsets lie outside its code, is skipped (true).
  bool Apply(uint16_t kind, std::span<const uint8_t> payload, bool forward);
  // Rebuilds the tables of every subprogram changed since the last Finish.
  void Finish();
  // The subprograms changed since the last Finish, with their lowest changed offset.
  const std::map<uint32_t, int32_t>& changed() const { return changed_; }

 private:
  void Note(ItemId owner, int32_t pos);
  ProgramModel& model_;
  DirectCodeEdits direct_;
  CodeShifts& shifts_;
  std::map<uint32_t, int32_t> changed_;
};

}  // namespace lumo
