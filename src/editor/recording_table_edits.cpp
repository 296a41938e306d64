/*
 * Records table edits for undo and replays them. Whole items (subprograms, DLL commands, user
 * types, program sets) are serialized by matching Write and Read helper pairs, prefixed by the
 * table index (and, for subprograms, the position in the owning set), so that a deletion can be
 * undone into the same place. RecordingTableEdits reads the old state, performs the change through
 * DirectTableEdits or the item's table, and then emits a record holding old and new state from the
 * reused payload_ buffer. Deleted items' names go into the removed-name registry with records of
 * their own. TableRecordApplier decodes each record, applies its new or old state depending on
 * forward, and sets a flag when items were added or removed.
 */
#include "editor/recording_table_edits.h"

#include <algorithm>

#include "base/le.h"
#include "editor/undo_recorder.h"
#include "editor/undo_records.h"
#include "model/program_model.h"

namespace lumo {

namespace {

// Field order here must match ReadSubprogram exactly; the id comes first, which lets the applier's
// removal read it right after the leading indices.
void WriteSubprogram(ByteWriter& w, ItemId id, const Subprogram& sub) {
  w.U32(id);
  w.U32(sub.ownerSet);
  w.U32(sub.attributes);
  w.U32(sub.returnType);
  w.LengthText(sub.name);
  w.LengthText(sub.remark);
  sub.locals.WriteTo(w);
  sub.parameters.WriteTo(w);
  for (const ByteBuffer& block : sub.code) block.WriteTo(w);
}

// Returns null if any field or block fails to read; *id is set even then.
std::unique_ptr<Subprogram> ReadSubprogram(ByteReader& r, ProgramModel& model, ItemId* id) {
  auto sub = std::make_unique<Subprogram>(&model);
  *id = r.U32();
  sub->ownerSet = r.U32();
  sub->attributes = r.U32();
  sub->returnType = r.U32();
  bool ok = r.LengthText(sub->name) && r.LengthText(sub->remark) && sub->locals.ReadFrom(r) &&
            sub->parameters.ReadFrom(r);
  // Once one block fails, the remaining blocks are not read.
  for (ByteBuffer& block : sub->code) ok = ok && block.ReadFrom(r);
  return ok && r.ok() ? std::move(sub) : nullptr;
}

void WriteDllCommand(ByteWriter& w, ItemId id, const DllCommand& dll) {
  w.U32(id);
  w.U32(dll.attributes);
  w.U32(dll.returnType);
  w.LengthText(dll.name);
  w.LengthText(dll.remark);
  w.LengthText(dll.libraryFile);
  w.LengthText(dll.entryName);
  dll.parameters.WriteTo(w);
}

std::unique_ptr<DllCommand> ReadDllCommand(ByteReader& r, ProgramModel& model, ItemId* id) {
  auto dll = std::make_unique<DllCommand>(&model);
  *id = r.U32();
  dll->attributes = r.U32();
  dll->returnType = r.U32();
  bool ok = r.LengthText(dll->name) && r.LengthText(dll->remark) &&
            r.LengthText(dll->libraryFile) && r.LengthText(dll->entryName) &&
            dll->parameters.ReadFrom(r);
  return ok && r.ok() ? std::move(dll) : nullptr;
}

void WriteUserType(ByteWriter& w, ItemId id, const UserType& type) {
  w.U32(id);
  w.U32(type.attributes);
  w.LengthText(type.name);
  w.LengthText(type.remark);
  type.members.WriteTo(w);
}

std::unique_ptr<UserType> ReadUserType(ByteReader& r, ProgramModel& model, ItemId* id) {
  auto type = std::make_unique<UserType>(&model);
  *id = r.U32();
  type->attributes = r.U32();
  bool ok = r.LengthText(type->name) && r.LengthText(type->remark) && type->members.ReadFrom(r);
  return ok && r.ok() ? std::move(type) : nullptr;
}

void WriteProgramSet(ByteWriter& w, ItemId id, const ProgramSet& set) {
  w.U32(id);
  w.LengthText(set.name);
  w.LengthText(set.remark);
  set.variables.WriteTo(w);
  set.subprograms.WriteTo(w);
  w.U32(set.linkedItem);
  w.U32(set.reserved);
}

std::unique_ptr<ProgramSet> ReadProgramSet(ByteReader& r, ProgramModel& model, ItemId* id) {
  auto set = std::make_unique<ProgramSet>(&model);
  *id = r.U32();
  bool ok = r.LengthText(set->name) && r.LengthText(set->remark) && set->variables.ReadFrom(r) &&
            set->subprograms.ReadFrom(r);
  set->linkedItem = r.U32();
  set->reserved = r.U32();
  return ok && r.ok() ? std::move(set) : nullptr;
}

// Clears the link of the window or report that names the set.
void UnlinkProgramSet(ProgramModel& model, ItemId setId, ItemId linked) {
  // The link's kind picks which table to search, and a link is cleared only when it still names
  // this set.
  if (WindowDef* w = linked.kind() == kKindWindow ? model.windows().Find(linked) : nullptr)
    if (w->linkedSet == setId) w->linkedSet = ItemId();
  if (ReportDef* r = linked.kind() == kKindReport ? model.reports().Find(linked) : nullptr)
    if (r->linkedSet == setId) r->linkedSet = ItemId();
}

// A copy, since the table's bytes change once the record is replaced; an item without a record
// yields an empty vector.
std::vector<uint8_t> RecordBytes(const RecordTable& table, ItemId item) {
  int32_t length = 0;
  const uint8_t* r = table.Find(item, &length);
  return r ? std::vector<uint8_t>(r, r + length) : std::vector<uint8_t>();
}

}  // namespace

// ---- recording

bool RecordingTableEdits::recording() const { return recorder_.recording(); }

void RecordingTableEdits::Emit(uint16_t kind) { recorder_.Record(kind, payload_); }

bool RecordingTableEdits::SetCellText(ItemId item, TableColumn column, std::string_view text) {
  std::string old;
  // Fails without changing anything when the item has no such cell.
  if (!ItemCellText(model_, item, column, &old)) return false;
  if (!direct_.SetCellText(item, column, text)) return false;
  if (!recording() || old == text) return true;
  payload_.clear();
  ByteWriter w(payload_);
  w.U32(item);
  w.U16(uint16_t(column));
  w.LengthText(old);
  w.LengthText(text);
  Emit(kUndoCellText);
  return true;
}

bool RecordingTableEdits::SetFlags(ItemId item, uint32_t flags) {
  uint32_t old = 0;
  if (!ItemFlags(model_, item, &old) || !direct_.SetFlags(item, flags)) return false;
  uint32_t now = 0;
  ItemFlags(model_, item, &now);  // a 16-bit flag word keeps only its low half
  // The record holds the value read back, not the one requested: with a 16-bit word, requesting
  // 0x10005 over 0x0005 stores 0x0005, so nothing is recorded.
  if (!recording() || old == now) return true;
  payload_.clear();
  ByteWriter w(payload_);
  w.U32(item);
  w.U32(old);
  w.U32(now);
  Emit(kUndoFlags);
  return true;
}

bool RecordingTableEdits::SetReturnType(ItemId item, uint32_t type) {
  uint32_t old = 0;
  if (!ItemReturnType(model_, item, &old) || !direct_.SetReturnType(item, type)) return false;
  if (!recording() || old == type) return true;
  payload_.clear();
  ByteWriter w(payload_);
  w.U32(item);
  w.U32(old);
  w.U32(type);
  Emit(kUndoReturnType);
  return true;
}

bool RecordingTableEdits::ReplaceRecord(ItemId item, const uint8_t* record, int32_t length) {
  RecordTable* table = RecordTableHolding(model_, item);
  if (!table || length < 0) return false;
  std::vector<uint8_t> old = RecordBytes(*table, item);
  if (!table->ReplaceRecord(item, record, length)) return false;
  // An unchanged record records nothing; the length test keeps std::equal away from a null record
  // of length 0.
  if (!recording() || (int32_t(old.size()) == length &&
                       (length == 0 || std::equal(old.begin(), old.end(), record))))
    return true;
  payload_.clear();
  ByteWriter w(payload_);
  w.U32(item);
  // Layout: item, old length, old bytes, new length, new bytes, which the applier reads in the
  // same order.
  w.I32(int32_t(old.size()));
  w.Bytes(old);
  w.I32(length);
  w.Bytes(record, size_t(length));
  Emit(kUndoRecordReplace);
  return true;
}

bool RecordingTableEdits::InsertRecords(ItemTable table, ItemId owner, int32_t index,
                                        const uint8_t* items, int32_t size) {
  RecordTable* t = FindItemTable(model_, table, owner);
  if (!t) return false;
  int32_t before = t->Count();
  // An out-of-range index means append, and the clamped index is what the record stores.
  if (index < 0 || index > before) index = before;
  if (!t->InsertFromBuffer(index, items, size)) return false;
  // Input that adds no items records nothing.
  if (!recording() || t->Count() == before) return true;
  // The items as they stand in the table now (their stored form, exactly what undo removes).
  ByteBuffer form;
  // The inclusive range covers just the added items: 3 items before and 5 after, inserted at index
  // 1, copies items 1 to 2.
  if (!t->CopyRangeToBuffer(index, index + t->Count() - before - 1, form)) return true;
  payload_.clear();
  ByteWriter w(payload_);
  w.U16(uint16_t(table));
  w.U32(owner);
  w.I32(index);
  w.Bytes(form.data(), size_t(form.size()));
  Emit(kUndoRecordsInsert);
  return true;
}

void RegisterRemovedNameRecorded(ProgramModel& model, UndoRecorder& recorder, ItemId id,
                                 std::string_view name) {
  RemovedNameRegistry& registry = model.removedNames();
  // The previous entry is captured before registering, since Register may overwrite it.
  int32_t index = registry.IndexOf(id);
  std::string old = index >= 0 ? std::string(registry.NameAt(index)) : std::string();
  if (!registry.Register(id, name) || !recorder.recording()) return;
  // Re-registering an id under its current name records nothing, and neither does a failed
  // registration or an idle recorder.
  if (index >= 0 && old == name) return;
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.U32(id);
  w.U8(index >= 0 ? 1 : 0);
  w.LengthText(old);
  w.LengthText(name);
  recorder.Record(kUndoRemovedName, payload);
}

void RecordingTableEdits::RegisterRemovedName(ItemId id, std::string_view name) {
  RegisterRemovedNameRecorded(model_, recorder_, id, name);
}

bool RecordingTableEdits::DeleteRecords(ItemTable table, ItemId owner, int32_t first, int32_t count) {
  RecordTable* t = FindItemTable(model_, table, owner);
  // The whole range must lie inside the table and hold at least one item.
  if (!t || first < 0 || count < 1 || count > t->Count() - first) return false;
  ByteBuffer form;
  // The stored form is copied before removal; a failed copy while recording returns false with
  // nothing removed.
  if (recording() && !t->CopyRangeToBuffer(first, first + count - 1, form)) return false;
  // Names are registered while the ids and names are still in the table, so their records come
  // before the delete record.
  for (int32_t i = first; i < first + count; ++i) RegisterRemovedName(t->IdAt(i), t->NameAt(i));
  // Removing at first repeatedly works because each removal moves the next item into that slot.
  for (int32_t k = 0; k < count; ++k) t->Remove(first);
  if (!recording()) return true;
  payload_.clear();
  ByteWriter w(payload_);
  w.U16(uint16_t(table));
  w.U32(owner);
  w.I32(first);
  w.Bytes(form.data(), size_t(form.size()));
  Emit(kUndoRecordsDelete);
  return true;
}

bool RecordingTableEdits::InsertSubprogram(int32_t tableIndex, ItemId set, int32_t setPosition,
                                           ItemId id, std::unique_ptr<Subprogram> sub) {
  ProgramSet* s = model_.programSets().Find(set);
  if (!s) return false;
  int32_t count = model_.subprograms().Count();
  // Indices are clamped first, so the record stores the positions actually used.
  if (tableIndex < 0 || tableIndex > count) tableIndex = count;
  if (setPosition < 0 || setPosition > s->SubprogramCount()) setPosition = s->SubprogramCount();
  if (!direct_.InsertSubprogram(tableIndex, set, setPosition, id, std::move(sub))) return false;
  if (!recording()) return true;
  payload_.clear();
  ByteWriter w(payload_);
  w.I32(tableIndex);
  w.I32(setPosition);
  // The subprogram is read back from the table, since sub was moved into it.
  WriteSubprogram(w, id, *model_.subprograms().Find(id));
  Emit(kUndoSubprogramInsert);
  return true;
}

bool RecordingTableEdits::DeleteSubprogram(ItemId id) {
  int32_t tableIndex = -1;
  Subprogram* sub = model_.subprograms().Find(id, &tableIndex);
  if (!sub) return false;
  ProgramSet* set = model_.programSets().Find(sub->ownerSet);
  int32_t setPosition = set ? set->IndexOfSubprogram(id) : -1;
  if (recording()) {
    payload_.clear();
    ByteWriter w(payload_);
    w.I32(tableIndex);
    w.I32(setPosition);
    WriteSubprogram(w, id, *sub);
  }
  // The record is kept aside while the name is registered and put back into payload_ for emitting,
  // so the delete record is emitted after the removed-name record.
  std::vector<uint8_t> record = payload_;
  RegisterRemovedName(id, sub->name);
  // gone keeps the detached subprogram alive until the function returns, after its id has left the
  // set's list.
  std::unique_ptr<Subprogram> gone = model_.subprograms().Detach(id);
  if (set) set->RemoveSubprogramId(id);
  if (recording()) {
    payload_ = std::move(record);
    Emit(kUndoSubprogramDelete);
  }
  return true;
}

bool RecordingTableEdits::InsertDllCommand(int32_t tableIndex, ItemId id, std::unique_ptr<DllCommand> dll) {
  int32_t count = model_.dllCommands().Count();
  if (tableIndex < 0 || tableIndex > count) tableIndex = count;
  if (!direct_.InsertDllCommand(tableIndex, id, std::move(dll))) return false;
  if (!recording()) return true;
  payload_.clear();
  ByteWriter w(payload_);
  w.I32(tableIndex);
  WriteDllCommand(w, id, *model_.dllCommands().Find(id));
  Emit(kUndoDllCommandInsert);
  return true;
}

bool RecordingTableEdits::DeleteDllCommand(ItemId id) {
  int32_t tableIndex = -1;
  DllCommand* dll = model_.dllCommands().Find(id, &tableIndex);
  if (!dll) return false;
  std::vector<uint8_t> record;
  // Serialized before detaching, into a local buffer that replaces payload_ only when emitted.
  if (recording()) {
    ByteWriter w(record);
    w.I32(tableIndex);
    WriteDllCommand(w, id, *dll);
  }
  RegisterRemovedName(id, dll->name);
  model_.dllCommands().Detach(id);
  if (recording()) {
    payload_ = std::move(record);
    Emit(kUndoDllCommandDelete);
  }
  return true;
}

bool RecordingTableEdits::InsertUserType(int32_t tableIndex, ItemId id, std::unique_ptr<UserType> type) {
  int32_t count = model_.userTypes().Count();
  if (tableIndex < 0 || tableIndex > count) tableIndex = count;
  if (!direct_.InsertUserType(tableIndex, id, std::move(type))) return false;
  if (!recording()) return true;
  payload_.clear();
  ByteWriter w(payload_);
  w.I32(tableIndex);
  WriteUserType(w, id, *model_.userTypes().Find(id));
  Emit(kUndoUserTypeInsert);
  return true;
}

bool RecordingTableEdits::DeleteUserType(ItemId id) {
  int32_t tableIndex = -1;
  UserType* type = model_.userTypes().Find(id, &tableIndex);
  if (!type) return false;
  std::vector<uint8_t> record;
  if (recording()) {
    ByteWriter w(record);
    w.I32(tableIndex);
    WriteUserType(w, id, *type);
  }
  RegisterRemovedName(id, type->name);
  // Each member's name is registered too, alongside the type's own.
  for (int32_t i = 0; i < type->members.Count(); ++i)
    RegisterRemovedName(type->members.IdAt(i), type->members.NameAt(i));
  model_.userTypes().Detach(id);
  if (recording()) {
    payload_ = std::move(record);
    Emit(kUndoUserTypeDelete);
  }
  return true;
}

bool RecordingTableEdits::InsertProgramSet(int32_t tableIndex, ItemId id, std::unique_ptr<ProgramSet> set) {
  int32_t count = model_.programSets().Count();
  if (tableIndex < 0 || tableIndex > count) tableIndex = count;
  if (!direct_.InsertProgramSet(tableIndex, id, std::move(set))) return false;
  if (!recording()) return true;
  payload_.clear();
  ByteWriter w(payload_);
  w.I32(tableIndex);
  WriteProgramSet(w, id, *model_.programSets().Find(id));
  Emit(kUndoProgramSetInsert);
  return true;
}

bool RecordingTableEdits::DeleteProgramSet(ItemId id) {
  ProgramSet* set = model_.programSets().Find(id);
  if (!set) return false;
  // Its subprograms go first, each recorded on its own; the set's list is empty afterwards.
  while (set->SubprogramCount() > 0) {
    ItemId sub = set->SubprogramIdAt(0);
    // If a subprogram can neither be deleted nor dropped from the list, the loop stops instead of
    // retrying the same id.
    if (!DeleteSubprogram(sub) && !set->RemoveSubprogramId(sub)) break;
  }
  // Looked up after the subprogram deletions; the set's record then carries its emptied subprogram
  // list, and its subprograms return through their own records, whose reinsertion needs the set to
  // exist.
  int32_t tableIndex = model_.programSets().IndexOf(id);
  std::vector<uint8_t> record;
  if (recording()) {
    ByteWriter w(record);
    w.I32(tableIndex);
    WriteProgramSet(w, id, *set);
  }
  RegisterRemovedName(id, set->name);
  std::unique_ptr<ProgramSet> gone = model_.programSets().Detach(id);
  // Any window or report still linked to the set loses that link.
  UnlinkProgramSet(model_, id, gone->linkedItem);
  if (recording()) {
    payload_ = std::move(record);
    Emit(kUndoProgramSetDelete);
  }
  return true;
}

// ---- applying

void TableRecordApplier::InsertUserType(const uint8_t* data, size_t size) {
  // A record that fails to read, or whose id is already present, is skipped.
  ByteReader r(data, size);
  int32_t tableIndex = r.I32();
  ItemId id;
  std::unique_ptr<UserType> type = ReadUserType(r, model_, &id);
  if (!type || model_.userTypes().Contains(id)) return;
  model_.userTypes().Insert(tableIndex, id, std::move(type));
  itemsChanged_ = true;
}

void TableRecordApplier::RemoveUserType(const uint8_t* data, size_t size) {
  ByteReader r(data, size);
  // Skips the table index to reach the item's id, the first field the Write helper puts after it.
  r.Skip(4);
  if (model_.userTypes().Detach(r.U32())) itemsChanged_ = true;
}

void TableRecordApplier::InsertProgramSet(const uint8_t* data, size_t size) {
  ByteReader r(data, size);
  int32_t tableIndex = r.I32();
  ItemId id;
  std::unique_ptr<ProgramSet> set = ReadProgramSet(r, model_, &id);
  if (!set || model_.programSets().Contains(id)) return;
  // The link to the window or report is restored only when the set was actually inserted.
  if (model_.programSets().Insert(tableIndex, id, std::move(set))) LinkProgramSet(model_, id);
  itemsChanged_ = true;
}

void TableRecordApplier::RemoveProgramSet(const uint8_t* data, size_t size) {
  ByteReader r(data, size);
  r.Skip(4);
  ItemId id = r.U32();
  std::unique_ptr<ProgramSet> set = model_.programSets().Detach(id);
  if (!set) return;
  UnlinkProgramSet(model_, id, set->linkedItem);
  itemsChanged_ = true;
}

void TableRecordApplier::InsertSubprogram(const uint8_t* data, size_t size) {
  ByteReader r(data, size);
  int32_t tableIndex = r.I32(), setPosition = r.I32();
  ItemId id;
  std::unique_ptr<Subprogram> sub = ReadSubprogram(r, model_, &id);
  if (!sub) return;
  // A subprogram is put back only when its owning set exists; its id is then inserted into the
  // set's list at the recorded position.
  ProgramSet* set = model_.programSets().Find(sub->ownerSet);
  if (!set || model_.subprograms().Contains(id)) return;
  if (model_.subprograms().Insert(tableIndex, id, std::move(sub))) set->InsertSubprogramId(setPosition, id);
  itemsChanged_ = true;
}

void TableRecordApplier::RemoveSubprogram(const uint8_t* data, size_t size) {
  ByteReader r(data, size);
  // Skips the table index and the set position.
  r.Skip(8);
  ItemId id = r.U32();
  std::unique_ptr<Subprogram> sub = model_.subprograms().Detach(id);
  if (!sub) return;
  if (ProgramSet* set = model_.programSets().Find(sub->ownerSet)) set->RemoveSubprogramId(id);
  itemsChanged_ = true;
}

void TableRecordApplier::InsertDllCommand(const uint8_t* data, size_t size) {
  ByteReader r(data, size);
  int32_t tableIndex = r.I32();
  ItemId id;
  std::unique_ptr<DllCommand> dll = ReadDllCommand(r, model_, &id);
  if (!dll || model_.dllCommands().Contains(id)) return;
  model_.dllCommands().Insert(tableIndex, id, std::move(dll));
  itemsChanged_ = true;
}

void TableRecordApplier::RemoveDllCommand(const uint8_t* data, size_t size) {
  ByteReader r(data, size);
  r.Skip(4);
  if (model_.dllCommands().Detach(r.U32())) itemsChanged_ = true;
}

bool TableRecordApplier::Apply(uint16_t kind, std::span<const uint8_t> payload, bool forward) {
  ByteReader r(payload.data(), payload.size());
  switch (kind) {
    case kUndoCellText: {
      ItemId item = r.U32();
      TableColumn column = TableColumn(r.U16());
      std::string oldText, newText;
      // Written through a fresh DirectTableEdits, so replaying records nothing new; an unreadable
      // payload is ignored but still counts as handled.
      if (r.LengthText(oldText) && r.LengthText(newText))
        DirectTableEdits(model_).SetCellText(item, column, forward ? newText : oldText);
      return true;
    }
    case kUndoFlags: {
      ItemId item = r.U32();
      uint32_t oldValue = r.U32(), newValue = r.U32();
      if (r.ok()) DirectTableEdits(model_).SetFlags(item, forward ? newValue : oldValue);
      return true;
    }
    case kUndoReturnType: {
      ItemId item = r.U32();
      uint32_t oldValue = r.U32(), newValue = r.U32();
      if (r.ok()) DirectTableEdits(model_).SetReturnType(item, forward ? newValue : oldValue);
      return true;
    }
    case kUndoRecordReplace: {
      ItemId item = r.U32();
      int32_t oldLength = r.I32();
      const uint8_t* oldBytes = oldLength >= 0 ? r.Take(size_t(oldLength)) : nullptr;
      int32_t newLength = r.I32();
      const uint8_t* newBytes = newLength >= 0 ? r.Take(size_t(newLength)) : nullptr;
      if (r.ok()) {
        // An item that no longer has a record table is skipped.
        if (RecordTable* table = RecordTableHolding(model_, item))
          forward ? table->ReplaceRecord(item, newBytes, newLength)
                  : table->ReplaceRecord(item, oldBytes, oldLength);
      }
      return true;
    }
    case kUndoRecordsInsert:
    case kUndoRecordsDelete: {
      ItemTable which = ItemTable(r.U16());
      ItemId owner = r.U32();
      int32_t index = r.I32();
      if (r.failed()) return true;
      RecordTable* table = FindItemTable(model_, which, owner);
      if (!table) return true;
      // What follows the header is the items' stored form, as copied when recording.
      const uint8_t* form = payload.data() + r.pos();
      int32_t size = int32_t(r.remaining());
      // Redoing an insert or undoing a delete reinserts the stored form at the recorded index; the
      // other two cases remove items.
      if ((kind == kUndoRecordsInsert) == forward) {
        table->InsertFromBuffer(index, form, size);
      } else {
        // Removal reads a count, skips four bytes of the stored form, then reads that many ids and
        // removes each one still found in the table, wherever it now stands.
        int32_t count = r.I32();
        r.Skip(4);
        for (int32_t k = 0; k < count && r.ok(); ++k) {
          int32_t at = table->IndexOf(ItemId(r.U32()));
          if (at >= 0) table->Remove(at);
        }
      }
      itemsChanged_ = true;
      return true;
    }
    case kUndoSubprogramInsert:
    case kUndoSubprogramDelete:
      // Each insert and delete pair shares one payload layout, so the direction alone picks
      // insertion or removal.
      if ((kind == kUndoSubprogramInsert) == forward) InsertSubprogram(payload.data(), payload.size());
      else RemoveSubprogram(payload.data(), payload.size());
      return true;
    case kUndoDllCommandInsert:
    case kUndoDllCommandDelete:
      if ((kind == kUndoDllCommandInsert) == forward) InsertDllCommand(payload.data(), payload.size());
      else RemoveDllCommand(payload.data(), payload.size());
      return true;
    case kUndoUserTypeInsert:
    case kUndoUserTypeDelete:
      if ((kind == kUndoUserTypeInsert) == forward) InsertUserType(payload.data(), payload.size());
      else RemoveUserType(payload.data(), payload.size());
      return true;
    case kUndoProgramSetInsert:
    case kUndoProgramSetDelete:
      if ((kind == kUndoProgramSetInsert) == forward) InsertProgramSet(payload.data(), payload.size());
      else RemoveProgramSet(payload.data(), payload.size());
      return true;
    case kUndoRemovedName: {
      ItemId id = r.U32();
      // Whether the id already had a name before it was registered.
      bool present = r.U8() != 0;
      std::string oldName, newName;
      if (!r.LengthText(oldName) || !r.LengthText(newName)) return true;
      RemovedNameRegistry& registry = model_.removedNames();
      // Redo registers the new name; undo restores the old name or, when there was none, takes the
      // id out of the registry.
      if (forward) registry.Register(id, newName);
      else if (present) registry.Register(id, oldName);
      else registry.Unregister(id);
      return true;
    }
    default: return false;
  }
}

}  // namespace lumo
