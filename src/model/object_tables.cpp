/*
 * Implements what all object tables share (the id buffer written to files and the issuing of new
 * ids) and the removal hooks of the window, report, subprogram and program set tables. An id
 * buffer holds each id as 32 bits, followed by one 4-byte zero placeholder per id, so every item
 * takes 8 bytes. Each hook runs after its item left its table; it reaches the other tables through
 * the owning model and clears a link only while it still points at the removed id.
 */
#include "model/object_tables.h"

#include <vector>

#include "model/program_model.h"

namespace lumo {

// ------------------------------------------------------------------------- ObjectTableBase

ByteBuffer ObjectTableBase::IdBuffer() const {
  // For 3 items the buffer is 12 bytes of ids followed by 12 zero bytes, 24 in all.
  ByteBuffer b;
  int32_t n = Count();
  b.Reserve(8 * n);
  for (int32_t i = 0; i < n; ++i) b.AppendU32(IdAt(i).value);
  b.AppendZeros(4 * n);
  return b;
}

void ObjectTableBase::WriteIdBuffer(ByteWriter& w) const { IdBuffer().WriteTo(w); }

bool ObjectTableBase::ReadIdBuffer(ByteReader& r, std::vector<ItemId>& ids) {
  ids.clear();
  int32_t size = r.I32();
  if (r.failed()) return false;
  // A zero or negative size reads as an empty list, not as an error.
  if (size < 1) return true;
  // The size must be whole 8-byte pairs that fit in what remains; a size of 24 gives 3 ids.
  if (size % 8 != 0 || size_t(size) > r.remaining()) {
    r.Fail();
    return false;
  }
  int32_t n = size / 8;
  ids.reserve(size_t(n));
  for (int32_t i = 0; i < n; ++i) ids.push_back(ItemId(r.U32()));
  r.Skip(size_t(4) * size_t(n));  // placeholders
  return r.ok();
}

ItemId ObjectTableBase::NewId(uint32_t tag) {
  // A table without an owner has no serial counter, so it issues the invalid id.
  if (!owner_) return ItemId();
  return ItemId(IdBits(tag) | owner_->NextSerial());
}

RemovedNameRegistry* ObjectTableBase::Registry() const {
  return owner_ ? &owner_->removedNames() : nullptr;
}

void RegisterRemovedName(RemovedNameRegistry& reg, ItemId id, std::string_view name) {
  reg.Register(id, name);
}

// ------------------------------------------------------------------------------ cascades

void WindowTable::AfterRemove(ItemId id, WindowDef& window, bool) {
  if (!owner_) return;
  if (ProgramSet* set = owner_->programSets().Find(window.linkedSet))
    if (set->linkedItem == id) set->linkedItem = ItemId();
}

void ReportTable::AfterRemove(ItemId id, ReportDef& report, bool) {
  if (!owner_) return;
  if (ProgramSet* set = owner_->programSets().Find(report.linkedSet))
    if (set->linkedItem == id) set->linkedItem = ItemId();
}

void SubprogramTable::AfterRemove(ItemId id, Subprogram& sub, bool) {
  if (!owner_) return;
  if (ProgramSet* set = owner_->programSets().Find(sub.ownerSet)) set->RemoveSubprogramId(id);
}

void ProgramSetTable::AfterRemove(ItemId id, ProgramSet& set, bool registerNames) {
  if (!owner_) return;
  // The ids are copied first because each removal runs SubprogramTable::AfterRemove, which may
  // take ids out of this set's list while the loop walks it.
  std::vector<ItemId> subs;
  for (int32_t i = 0; i < set.SubprogramCount(); ++i) subs.push_back(set.SubprogramIdAt(i));
  for (ItemId s : subs) owner_->subprograms().Remove(s, registerNames);
  if (set.linkedItem.kind() == kKindWindow) {
    if (WindowDef* w = owner_->windows().Find(set.linkedItem))
      if (w->linkedSet == id) w->linkedSet = ItemId();
  } else if (set.linkedItem.kind() == kKindReport) {
    if (ReportDef* r = owner_->reports().Find(set.linkedItem))
      if (r->linkedSet == id) r->linkedSet = ItemId();
  }
}

}  // namespace lumo
