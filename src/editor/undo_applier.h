#pragma once
// Applies the records of the program editor (code and table records) and of the window designer
// to a program model when a step is undone or redone, and tells what the views must refresh
// afterwards.
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "editor/designer_undo.h"
#include "editor/recording_code_edits.h"
#include "editor/recording_table_edits.h"
#include "editor/undo_recorder.h"

namespace lumo {

class ProgramModel;

// The status-line texts after an undo and a redo.
inline constexpr const char kUndoCompletedText[] = "撤消操作完毕";
inline constexpr const char kRedoCompletedText[] = "重复操作完毕";

class ProgramUndoApplier : public UndoApplier {
 public:
  // The code ranges it replaces are noted in `shifts`.
  ProgramUndoApplier(ProgramModel& model, CodeShifts& shifts)
      : code_(model, shifts), tables_(model), designer_(model) {}
  // Records of other kinds are handed to `other` when set, otherwise skipped.
  void SetOtherApplier(UndoApplier* other) { other_ = other; }

  void Apply(uint16_t kind, std::span<const uint8_t> payload, bool forward) override;
  // Rebuilds the index tables of every subprogram whose code changed from its lowest changed
  // offset.
  void Finish() override;

  // What the last step changed (valid until the next step): the subprograms whose code changed
  // and whether program items were added or removed (the work panel must be refreshed, pages of
  // program sets that no longer exist closed).
  const std::map<uint32_t, int32_t>& changedSubprograms() const { return lastChanged_; }
  bool itemsChanged() const { return itemsChanged_; }
  // The windows whose units the last step changed (their designers and property tables follow).
  const std::vector<ItemId>& changedWindows() const { return changedWindows_; }

 private:
  CodeRecordApplier code_;
  TableRecordApplier tables_;
  DesignerRecordApplier designer_;
  UndoApplier* other_ = nullptr;
  std::vector<ItemId> changedWindows_;
  std::map<uint32_t, int32_t> lastChanged_;
  bool itemsChanged_ = false;
};

// The undo machinery of one program, assembled (the limit comes from the configuration:
// SystemConfig::UndoMemoryKilobytes(), set again with recorder().SetMemoryLimit when it changes): the recorder, the edits every change goes
// through (hand `codeEdits()` to the statement operations and `tableEdits()` to the table
// editing and the parser's CreateReserved), the applier and the document's position.
//   Begin(before) ... changes through the edits ... End(after)   one step per action
//   Undo(&snapshot) / Redo(&snapshot)                             restore `snapshot` afterwards
class ProgramUndo {
 public:
  explicit ProgramUndo(ProgramModel& model, uint32_t limitKilobytes = 0)
      : recorder_(limitKilobytes), code_(model, recorder_, shifts_), tables_(model, recorder_),
        applier_(model, shifts_) {}

  UndoRecorder& recorder() { return recorder_; }
  const UndoRecorder& recorder() const { return recorder_; }
  CodeEdits& codeEdits() { return code_; }
  TableEdits& tableEdits() { return tables_; }
  ProgramUndoApplier& applier() { return applier_; }
  // The code ranges replaced through the edits and by undo and redo since the last Clear.
  CodeShifts& shifts() { return shifts_; }

  void Begin(std::span<const uint8_t> before) { recorder_.Begin(before); }
  bool End(std::span<const uint8_t> after) { return recorder_.End(after); }
  // An action that did not apply: whatever it changed already is taken back.
  void Cancel() { recorder_.Cancel(&applier_); }
  bool Undo(std::vector<uint8_t>* snapshot) { return recorder_.Undo(applier_, snapshot); }
  bool Redo(std::vector<uint8_t>* snapshot) { return recorder_.Redo(applier_, snapshot); }

 private:
  UndoRecorder recorder_;
  CodeShifts shifts_;
  RecordingCodeEdits code_;
  RecordingTableEdits tables_;
  ProgramUndoApplier applier_;
};

}  // namespace lumo
