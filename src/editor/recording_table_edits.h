#pragma once
// Table edits that the undo history records (record layouts in undo_records.h). Each change
// is applied to the model; while the recorder records a step, its record is appended with the
// old and new state, so that undo and redo can restore either. A change to the value an item
// already has records nothing. Names of deleted items go into the removed-name registry through
// a record of their own, so that undo takes them out again.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "language/table_edits.h"

namespace lumo {

class ProgramModel;
class UndoRecorder;

class RecordingTableEdits : public TableEdits {
 public:
  RecordingTableEdits(ProgramModel& model, UndoRecorder& recorder)
      : model_(model), direct_(model), recorder_(recorder) {}

  bool SetCellText(ItemId item, TableColumn column, std::string_view text) override;
  bool SetFlags(ItemId item, uint32_t flags) override;
  bool SetReturnType(ItemId item, uint32_t type) override;
  bool ReplaceRecord(ItemId item, const uint8_t* record, int32_t length) override;
  bool InsertRecords(ItemTable table, ItemId owner, int32_t index, const uint8_t* items,
                     int32_t size) override;
  bool DeleteRecords(ItemTable table, ItemId owner, int32_t first, int32_t count) override;
  bool InsertSubprogram(int32_t tableIndex, ItemId set, int32_t setPosition, ItemId id,
                        std::unique_ptr<Subprogram> sub) override;
  bool DeleteSubprogram(ItemId id) override;
  bool InsertDllCommand(int32_t tableIndex, ItemId id, std::unique_ptr<DllCommand> dll) override;
  bool DeleteDllCommand(ItemId id) override;
  bool InsertUserType(int32_t tableIndex, ItemId id, std::unique_ptr<UserType> type) override;
  bool DeleteUserType(ItemId id) override;
  bool InsertProgramSet(int32_t tableIndex, ItemId id, std::unique_ptr<ProgramSet> set) override;
  bool DeleteProgramSet(ItemId id) override;

 private:
  bool recording() const;
  void Emit(uint16_t kind);
  // Registers a removed item's name, recording the registry's change.
  void RegisterRemovedName(ItemId id, std::string_view name);
  ProgramModel& model_;
  DirectTableEdits direct_;
  UndoRecorder& recorder_;
  std::vector<uint8_t> payload_;
};

// Enters a removed item's name into the program's removed-name registry; while the recorder
// records a step, the change is recorded so that undo takes it out again.
void RegisterRemovedNameRecorded(ProgramModel& model, UndoRecorder& recorder, ItemId id,
                                 std::string_view name);

// Applies table records (kinds 201 to 215) to the model.
class TableRecordApplier {
 public:
  explicit TableRecordApplier(ProgramModel& model) : model_(model) {}
  // False when the record is no table record; one whose item no longer exists is skipped.
  bool Apply(uint16_t kind, std::span<const uint8_t> payload, bool forward);
  // Program items were added or removed since the last call (the work panel needs a refresh).
  bool TakeItemsChanged() {
    bool changed = itemsChanged_;
    itemsChanged_ = false;
    return changed;
  }

 private:
  void InsertSubprogram(const uint8_t* data, size_t size);
  void RemoveSubprogram(const uint8_t* data, size_t size);
  void InsertDllCommand(const uint8_t* data, size_t size);
  void RemoveDllCommand(const uint8_t* data, size_t size);
  void InsertUserType(const uint8_t* data, size_t size);
  void RemoveUserType(const uint8_t* data, size_t size);
  void InsertProgramSet(const uint8_t* data, size_t size);
  void RemoveProgramSet(const uint8_t* data, size_t size);
  ProgramModel& model_;
  bool itemsChanged_ = false;
};

}  // namespace lumo
