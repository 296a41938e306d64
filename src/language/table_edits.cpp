/*
 * Applies table edits straight to the program model and gives recorders and views the matching
 * reads. Object items (user types, windows, reports, subprograms, program sets, DLL commands) keep
 * their name and remark as fields. Variables, parameters, members, constants and units are packed
 * records in RecordTables. So each cell getter and setter tries the object path first and then
 * falls back to the table holding the item. FindItemTable resolves a table from its kind and owner
 * for inserts and deletes, while RecordTableHolding searches by the item's own kind.
 */
#include "language/table_edits.h"

#include "base/le.h"
#include "model/container_record.h"
#include "model/program_model.h"

namespace lumo {

namespace {

// The name and remark fields of an object item, or null for kinds without objects.
ProgramItem* ObjectItem(ProgramModel& model, ItemId item) {
  // The dispatch uses the kind carried inside the id, so an id of one kind is never looked up in
  // another kind's table; any other kind yields null.
  switch (item.kind()) {
    case kKindUserType: return model.userTypes().Find(item);
    case kKindWindow: return model.windows().Find(item);
    case kKindReport: return model.reports().Find(item);
    case kKindSubprogram: return model.subprograms().Find(item);
    case kKindProgramSet: return model.programSets().Find(item);
    case kKindDllCommand: return model.dllCommands().Find(item);
    default: return nullptr;
  }
}

}  // namespace

// Globals and constants ignore `owner`. Every other table first looks up its owner and gives null
// when that owner is not found, so a stale owner id makes inserts and deletes fail instead of
// landing elsewhere.
RecordTable* FindItemTable(ProgramModel& model, ItemTable table, ItemId owner) {
  switch (table) {
    case ItemTable::kGlobals: return &model.globals();
    case ItemTable::kConstants: return &model.constants();
    case ItemTable::kSetVariables: {
      ProgramSet* set = model.programSets().Find(owner);
      return set ? &set->variables : nullptr;
    }
    case ItemTable::kLocals:
    case ItemTable::kParameters: {
      Subprogram* sub = model.subprograms().Find(owner);
      if (!sub) return nullptr;
      return table == ItemTable::kLocals ? &sub->locals : &sub->parameters;
    }
    case ItemTable::kMembers: {
      UserType* type = model.userTypes().Find(owner);
      return type ? &type->members : nullptr;
    }
    case ItemTable::kDllParameters: {
      DllCommand* dll = model.dllCommands().Find(owner);
      return dll ? &dll->parameters : nullptr;
    }
    case ItemTable::kUnits: {
      WindowDef* window = model.windows().Find(owner);
      return window ? &window->units : nullptr;
    }
  }
  // Reached only for a value outside the enum, such as ItemTable(0) cast from a number.
  return nullptr;
}

// A container id can sit in five families of tables, searched in this order: globals, each
// subprogram's locals then parameters, set variables, type members, DLL parameters. The first
// table that contains it wins. The search is linear in the number of owners. Units are looked for
// only in windows, and constants only in the one constant table.
RecordTable* RecordTableHolding(ProgramModel& model, ItemId item) {
  switch (item.kind()) {
    case kKindConstant:
      return model.constants().Contains(item) ? &model.constants() : nullptr;
    case kKindUnit:
      for (int32_t i = 0; i < model.windows().Count(); ++i)
        if (model.windows().At(i)->units.Contains(item)) return &model.windows().At(i)->units;
      return nullptr;
    case kKindContainer: {
      if (model.globals().Contains(item)) return &model.globals();
      for (int32_t i = 0; i < model.subprograms().Count(); ++i) {
        Subprogram* sub = model.subprograms().At(i);
        if (sub->locals.Contains(item)) return &sub->locals;
        if (sub->parameters.Contains(item)) return &sub->parameters;
      }
      for (int32_t i = 0; i < model.programSets().Count(); ++i)
        if (model.programSets().At(i)->variables.Contains(item)) return &model.programSets().At(i)->variables;
      for (int32_t i = 0; i < model.userTypes().Count(); ++i)
        if (model.userTypes().At(i)->members.Contains(item)) return &model.userTypes().At(i)->members;
      for (int32_t i = 0; i < model.dllCommands().Count(); ++i)
        if (model.dllCommands().At(i)->parameters.Contains(item)) return &model.dllCommands().At(i)->parameters;
      return nullptr;
    }
    default: return nullptr;
  }
}

// The DLL columns apply only to DLL command ids. Name and remark come from object fields when the
// kind has objects, otherwise from the holding record table.
bool ItemCellText(ProgramModel& model, ItemId item, TableColumn column, std::string* text) {
  if (column == TableColumn::kDllLibraryFile || column == TableColumn::kDllEntryName) {
    DllCommand* dll = item.kind() == kKindDllCommand ? model.dllCommands().Find(item) : nullptr;
    if (!dll) return false;
    *text = column == TableColumn::kDllLibraryFile ? dll->libraryFile : dll->entryName;
    return true;
  }
  if (column != TableColumn::kName && column != TableColumn::kRemark) return false;
  if (ProgramItem* object = ObjectItem(model, item)) {
    *text = column == TableColumn::kName ? object->name : object->remark;
    return true;
  }
  RecordTable* table = RecordTableHolding(model, item);
  if (!table) return false;
  // The table was chosen because it contains the item, so this index refers to that item's row.
  int32_t index = table->IndexOf(item);
  *text = std::string(column == TableColumn::kName ? table->NameAt(index) : table->RemarkAt(index));
  return true;
}

// A container's flags are decoded from its packed record bytes; the other three kinds read their
// attributes word directly.
bool ItemFlags(ProgramModel& model, ItemId item, uint32_t* flags) {
  switch (item.kind()) {
    case kKindContainer: {
      RecordTable* table = RecordTableHolding(model, item);
      int32_t length = 0;
      const uint8_t* r = table ? table->Find(item, &length) : nullptr;
      if (!r) return false;
      *flags = ContainerFlagsOf(r, length);
      return true;
    }
    case kKindSubprogram:
      // The comma expression stores the word and then returns true.
      if (Subprogram* s = model.subprograms().Find(item)) return *flags = s->attributes, true;
      return false;
    case kKindDllCommand:
      if (DllCommand* d = model.dllCommands().Find(item)) return *flags = d->attributes, true;
      return false;
    case kKindUserType:
      if (UserType* t = model.userTypes().Find(item)) return *flags = t->attributes, true;
      return false;
    default: return false;
  }
}

bool ItemReturnType(ProgramModel& model, ItemId item, uint32_t* type) {
  if (item.kind() == kKindSubprogram) {
    if (Subprogram* s = model.subprograms().Find(item)) return *type = s->returnType, true;
  } else if (item.kind() == kKindDllCommand) {
    if (DllCommand* d = model.dllCommands().Find(item)) return *type = d->returnType, true;
  }
  return false;
}

// Builds a one-item buffer in record-table form and passes it through the virtual InsertRecords,
// so a recording subclass sees it like any other insert. Layout: count 1, size of the rest, the
// id, offset 0, the record's length, then its bytes. For length 10 the size field is 22 and the
// buffer is 30 bytes.
bool TableEdits::InsertRecord(ItemTable table, ItemId owner, int32_t index, ItemId id,
                              const uint8_t* record, int32_t length) {
  // A null record is accepted only with length 0, which writes no record bytes.
  if (length < 0 || (length > 0 && !record)) return false;
  std::vector<uint8_t> form;
  ByteWriter w(form);
  w.I32(1);
  w.I32(8 + 4 + length);
  w.U32(id);
  w.U32(0);
  w.I32(length);
  w.Bytes(record, size_t(length));
  return InsertRecords(table, owner, index, form.data(), int32_t(form.size()));
}

// Mirrors ItemCellText's lookup order, so a cell that can be read can also be written.
bool DirectTableEdits::SetCellText(ItemId item, TableColumn column, std::string_view text) {
  if (column == TableColumn::kDllLibraryFile || column == TableColumn::kDllEntryName) {
    DllCommand* dll = item.kind() == kKindDllCommand ? model_.dllCommands().Find(item) : nullptr;
    if (!dll) return false;
    (column == TableColumn::kDllLibraryFile ? dll->libraryFile : dll->entryName) = std::string(text);
    return true;
  }
  if (column != TableColumn::kName && column != TableColumn::kRemark) return false;
  if (ProgramItem* object = ObjectItem(model_, item)) {
    (column == TableColumn::kName ? object->name : object->remark) = std::string(text);
    return true;
  }
  RecordTable* table = RecordTableHolding(model_, item);
  if (!table) return false;
  return column == TableColumn::kName ? table->SetName(item, text) : table->SetRemark(item, text);
}

bool DirectTableEdits::SetFlags(ItemId item, uint32_t flags) {
  switch (item.kind()) {
    case kKindContainer: {
      RecordTable* table = RecordTableHolding(model_, item);
      // Only the low 16 bits are kept for a container; for example, 0x12345 is stored as 0x2345.
      return table && SetContainerFlags(static_cast<ContainerTable&>(*table), item, uint16_t(flags));
    }
    case kKindSubprogram:
      if (Subprogram* s = model_.subprograms().Find(item)) return s->attributes = flags, true;
      return false;
    case kKindDllCommand:
      if (DllCommand* d = model_.dllCommands().Find(item)) return d->attributes = flags, true;
      return false;
    case kKindUserType:
      if (UserType* t = model_.userTypes().Find(item)) return t->attributes = flags, true;
      return false;
    default: return false;
  }
}

bool DirectTableEdits::SetReturnType(ItemId item, uint32_t type) {
  if (item.kind() == kKindSubprogram) {
    if (Subprogram* s = model_.subprograms().Find(item)) return s->returnType = type, true;
  } else if (item.kind() == kKindDllCommand) {
    if (DllCommand* d = model_.dllCommands().Find(item)) return d->returnType = type, true;
  }
  return false;
}

// Any item found by RecordTableHolding qualifies, constants and units included; the table keeps
// the id and position.
bool DirectTableEdits::ReplaceRecord(ItemId item, const uint8_t* record, int32_t length) {
  RecordTable* table = RecordTableHolding(model_, item);
  return table && table->ReplaceRecord(item, record, length);
}

// Parsing of the buffer and the meaning of `index` are left to the table's InsertFromBuffer.
bool DirectTableEdits::InsertRecords(ItemTable table, ItemId owner, int32_t index,
                                     const uint8_t* items, int32_t size) {
  RecordTable* t = FindItemTable(model_, table, owner);
  return t && t->InsertFromBuffer(index, items, size);
}

bool DirectTableEdits::DeleteRecords(ItemTable table, ItemId owner, int32_t first, int32_t count) {
  RecordTable* t = FindItemTable(model_, table, owner);
  // This requires 0 ≤ first and first + count ≤ Count, written as a subtraction so a large count
  // cannot overflow. With Count 5 and first 3, count may be 1 or 2, and RemoveRange gets the
  // inclusive last index 4.
  if (!t || first < 0 || count < 1 || count > t->Count() - first) return false;
  return t->RemoveRange(first, first + count - 1);
}

bool DirectTableEdits::InsertSubprogram(int32_t tableIndex, ItemId set, int32_t setPosition,
                                        ItemId id, std::unique_ptr<Subprogram> sub) {
  ProgramSet* s = model_.programSets().Find(set);
  // All checks run before anything changes: the set must exist and the id must be a valid
  // subprogram id.
  if (!s || !sub || !id.valid() || id.kind() != kKindSubprogram) return false;
  // The owner set is stored while `sub` is still held here, before it is moved into the table.
  sub->ownerSet = set;
  // Any negative index appends, not only -1.
  if (tableIndex < 0) tableIndex = model_.subprograms().Count();
  if (!model_.subprograms().Insert(tableIndex, id, std::move(sub))) return false;
  // The set's list is updated only after the table accepted the subprogram.
  return s->InsertSubprogramId(setPosition, id);
}

bool DirectTableEdits::DeleteSubprogram(ItemId id) { return model_.subprograms().Remove(id, true); }

bool DirectTableEdits::InsertDllCommand(int32_t tableIndex, ItemId id, std::unique_ptr<DllCommand> dll) {
  if (!dll || !id.valid() || id.kind() != kKindDllCommand) return false;
  if (tableIndex < 0) tableIndex = model_.dllCommands().Count();
  return model_.dllCommands().Insert(tableIndex, id, std::move(dll));
}

bool DirectTableEdits::DeleteDllCommand(ItemId id) { return model_.dllCommands().Remove(id, true); }

bool DirectTableEdits::InsertUserType(int32_t tableIndex, ItemId id, std::unique_ptr<UserType> type) {
  if (!type || !id.valid() || id.kind() != kKindUserType) return false;
  if (tableIndex < 0) tableIndex = model_.userTypes().Count();
  return model_.userTypes().Insert(tableIndex, id, std::move(type));
}

bool DirectTableEdits::DeleteUserType(ItemId id) { return model_.userTypes().Remove(id, true); }

// The linked item's kind selects windows or reports, so at most one back-link is written. Any
// other kind, or an item that is not found, leaves everything unchanged.
void LinkProgramSet(ProgramModel& model, ItemId setId) {
  ProgramSet* set = model.programSets().Find(setId);
  if (!set) return;
  if (WindowDef* w = set->linkedItem.kind() == kKindWindow ? model.windows().Find(set->linkedItem) : nullptr)
    w->linkedSet = setId;
  if (ReportDef* r = set->linkedItem.kind() == kKindReport ? model.reports().Find(set->linkedItem) : nullptr)
    r->linkedSet = setId;
}

bool DirectTableEdits::InsertProgramSet(int32_t tableIndex, ItemId id, std::unique_ptr<ProgramSet> set) {
  if (!set || !id.valid() || id.kind() != kKindProgramSet) return false;
  if (tableIndex < 0) tableIndex = model_.programSets().Count();
  if (!model_.programSets().Insert(tableIndex, id, std::move(set))) return false;
  // Linking runs after the insert because LinkProgramSet finds the set through the table.
  LinkProgramSet(model_, id);
  return true;
}

bool DirectTableEdits::DeleteProgramSet(ItemId id) { return model_.programSets().Remove(id, true); }

}  // namespace lumo
