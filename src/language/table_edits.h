#pragma once
// The one way the editor changes the program's tables: the texts of name and remark cells, flag
// words, whole records of variables and constants, and the insertion and deletion of items.
// Like the code edits (code_edits.h), the undo history records every change behind this
// interface; DirectTableEdits applies them to the model without recording.
//
// Items are addressed by ItemId. The record tables that hold variables, parameters, members,
// constants and window units are named by an ItemTable and the item that holds the table (its
// owner: 0 for the program's own tables). Items of record tables travel in record-table form
// (RecordTable::CopyRangeToBuffer): count (32), buffer size (32), ids, offsets, records.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/item_id.h"

namespace lumo {

class DllCommand;
class ProgramModel;
class ProgramSet;
class RecordTable;
class Subprogram;
class UserType;

// The columns whose cells hold texts.
enum class TableColumn : uint16_t {
  kName = 1,
  kRemark = 2,
  kDllLibraryFile = 3,  // a DLL command's library file name
  kDllEntryName = 4,    // a DLL command's entry name in the library
};

// The record tables of a program.
enum class ItemTable : uint16_t {
  kGlobals = 1,        // owner 0
  kSetVariables = 2,   // owner: program set
  kLocals = 3,         // owner: subprogram
  kParameters = 4,     // owner: subprogram
  kMembers = 5,        // owner: user type
  kDllParameters = 6,  // owner: DLL command
  kConstants = 7,      // owner 0 (constants, pictures and sounds)
  kUnits = 8,          // owner: window (window units and menu items)
};

class TableEdits {
 public:
  virtual ~TableEdits() = default;
  // The text of a cell of an item: names and remarks of every kind of item, the library file
  // and entry name of a DLL command. False when the item or the column does not exist.
  virtual bool SetCellText(ItemId item, TableColumn column, std::string_view text) = 0;
  // The flag word of an item: a variable's, parameter's or member's flags (16 bits), the
  // attributes of a subprogram, DLL command or user type.
  virtual bool SetFlags(ItemId item, uint32_t flags) = 0;
  // The return type of a subprogram or DLL command (0: none).
  virtual bool SetReturnType(ItemId item, uint32_t type) = 0;
  // Replaces the packed record of an item of a record table (its data type, array bounds, a
  // constant's value); the item keeps its id and place.
  virtual bool ReplaceRecord(ItemId item, const uint8_t* record, int32_t length) = 0;
  // Inserts items in record-table form before `index` (-1 appends), with their ids.
  virtual bool InsertRecords(ItemTable table, ItemId owner, int32_t index, const uint8_t* items,
                             int32_t size) = 0;
  // Deletes `count` items from `first`; their names go into the removed-name registry.
  virtual bool DeleteRecords(ItemTable table, ItemId owner, int32_t first, int32_t count) = 0;
  // Inserts a subprogram under `id` at `tableIndex` of the subprogram table (-1 appends) and at
  // `setPosition` of program set `set`'s list (-1 appends); its owner set becomes `set`.
  virtual bool InsertSubprogram(int32_t tableIndex, ItemId set, int32_t setPosition, ItemId id,
                                std::unique_ptr<Subprogram> sub) = 0;
  // Deletes a subprogram (its name goes into the removed-name registry).
  virtual bool DeleteSubprogram(ItemId id) = 0;
  virtual bool InsertDllCommand(int32_t tableIndex, ItemId id, std::unique_ptr<DllCommand> dll) = 0;
  virtual bool DeleteDllCommand(ItemId id) = 0;
  // A user data type with its members; deleting registers the names of the type and members.
  virtual bool InsertUserType(int32_t tableIndex, ItemId id, std::unique_ptr<UserType> type) = 0;
  virtual bool DeleteUserType(ItemId id) = 0;
  // A program set. Inserting links the window or report it names back to it; deleting deletes
  // every subprogram it lists and unlinks its window or report.
  virtual bool InsertProgramSet(int32_t tableIndex, ItemId id, std::unique_ptr<ProgramSet> set) = 0;
  virtual bool DeleteProgramSet(ItemId id) = 0;

  // One record under `id` (InsertRecords with a table of one).
  bool InsertRecord(ItemTable table, ItemId owner, int32_t index, ItemId id, const uint8_t* record,
                    int32_t length);
};

class DirectTableEdits : public TableEdits {
 public:
  explicit DirectTableEdits(ProgramModel& model) : model_(model) {}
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
  ProgramModel& model_;
};

// Links the window or report a program set names back to it (after the set was inserted).
void LinkProgramSet(ProgramModel& model, ItemId setId);

// ---- reading what the edits change (for recorders and views)
// The record table `table` of `owner`, or null.
RecordTable* FindItemTable(ProgramModel& model, ItemTable table, ItemId owner);
// The record table that holds `item` (a variable, parameter, member, constant or unit), or null.
RecordTable* RecordTableHolding(ProgramModel& model, ItemId item);
bool ItemCellText(ProgramModel& model, ItemId item, TableColumn column, std::string* text);
bool ItemFlags(ProgramModel& model, ItemId item, uint32_t* flags);
bool ItemReturnType(ProgramModel& model, ItemId item, uint32_t* type);

}  // namespace lumo
