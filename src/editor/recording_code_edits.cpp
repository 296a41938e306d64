/*
 * Applies code edits to a subprogram's bytes and, while the undo recorder records, turns each edit
 * into a compact record; CodeRecordApplier replays those records forward or backward.
 * RecordingCodeEdits checks bounds and reads any bytes about to be lost before the edit, performs
 * the edit through DirectCodeEdits, notes the changed range in the shared CodeShifts, and only
 * then emits the record from the reused payload_ buffer. The applier reverses inserts and deletes
 * by swapping them and keeps the lowest changed offset per subprogram. Finish must follow a batch
 * of Apply calls so that index tables are rebuilt from those offsets.
 */
#include "editor/recording_code_edits.h"

#include <algorithm>

#include "base/le.h"
#include "editor/undo_recorder.h"
#include "editor/undo_records.h"
#include "language/code_tables.h"
#include "language/index_rebuild.h"
#include "model/program_model.h"

namespace lumo {

namespace {

// The code of a subprogram, or an empty view when it does not exist.
CodeView Code(ProgramModel& model, ItemId owner) {
  const Subprogram* sub = model.subprograms().Find(owner);
  return sub ? CodeOf(*sub) : CodeView{};
}

// A count of zero or less appends nothing, so a null pointer with no bytes is accepted.
void PutBytes(std::vector<uint8_t>& out, const uint8_t* p, int32_t n) {
  if (n > 0) out.insert(out.end(), p, p + n);
}

}  // namespace

void RecordingCodeEdits::Emit(uint16_t kind) { recorder_.Record(kind, payload_); }

bool RecordingCodeEdits::Insert(ItemId owner, int32_t pos, const uint8_t* bytes, int32_t n) {
  // Decided before the edit, while the size is still the old one; an append record carries no
  // position, because the applier derives it from the code's size at replay time.
  bool append = pos == Code(model_, owner).size;
  if (!direct_.Insert(owner, pos, bytes, n)) return false;
  shifts_.Note(owner, pos, 0, n);
  // An empty insertion is still noted in shifts but leaves no record.
  if (!recorder_.recording() || n == 0) return true;
  payload_.clear();
  ByteWriter w(payload_);
  w.U32(owner);
  if (!append) w.I32(pos);
  w.I32(n);
  PutBytes(payload_, bytes, n);
  Emit(append ? kUndoCodeAppend : kUndoCodeInsert);
  return true;
}

bool RecordingCodeEdits::Delete(ItemId owner, int32_t pos, int32_t n) {
  CodeView code = Code(model_, owner);
  if (!code.Has(pos, n)) return false;
  // The deleted bytes are copied into the payload before the deletion, since the view points into
  // code that the deletion changes.
  if (recorder_.recording() && n > 0) {
    payload_.clear();
    ByteWriter w(payload_);
    w.U32(owner);
    w.I32(pos);
    w.I32(n);
    PutBytes(payload_, code.data + pos, n);
  }
  // If the deletion fails, the prepared payload stays unused; the record is emitted only after
  // success.
  if (!direct_.Delete(owner, pos, n)) return false;
  shifts_.Note(owner, pos, n, 0);
  if (recorder_.recording() && n > 0) Emit(kUndoCodeDelete);
  return true;
}

bool RecordingCodeEdits::ReplaceByte(ItemId owner, int32_t pos, uint8_t value) {
  CodeView code = Code(model_, owner);
  if (!code.Has(pos, 1)) return false;
  // The old value is read before the write for the same reason; writing the value a byte already
  // has records nothing.
  uint8_t old = code.data[pos];
  if (!direct_.ReplaceByte(owner, pos, value)) return false;
  if (!recorder_.recording() || old == value) return true;
  payload_.clear();
  ByteWriter w(payload_);
  w.U32(owner);
  w.I32(pos);
  w.U8(old);
  w.U8(value);
  Emit(kUndoCodeByte);
  return true;
}

bool RecordingCodeEdits::Replace16(ItemId owner, int32_t pos, uint16_t value) {
  CodeView code = Code(model_, owner);
  if (!code.Has(pos, 2)) return false;
  uint16_t old = LoadLE16(code.data + pos);
  if (!direct_.Replace16(owner, pos, value)) return false;
  if (!recorder_.recording() || old == value) return true;
  payload_.clear();
  ByteWriter w(payload_);
  w.U32(owner);
  w.I32(pos);
  w.U16(old);
  w.U16(value);
  Emit(kUndoCode16);
  return true;
}

bool RecordingCodeEdits::ReplaceRange(ItemId owner, int32_t pos, int32_t oldLength,
                                      const uint8_t* bytes, int32_t n) {
  CodeView code = Code(model_, owner);
  // A negative new length, or a missing buffer for a non-empty one, is rejected before anything
  // changes.
  if (!code.Has(pos, oldLength) || n < 0 || (n > 0 && !bytes)) return false;
  // Only the bytes that differ are recorded (and noted as replaced): the common beginning and
  // end are left out.
  std::vector<uint8_t> old;
  int32_t head = 0, tail = 0;
  // head counts matching leading bytes and tail matching trailing bytes, never reaching into the
  // head. Replacing ABCD at pos 10 with ABXD gives head 2 and tail 1, so one byte at 12 is
  // recorded as replaced by one byte.
  const uint8_t* o = code.data + pos;
  while (head < oldLength && head < n && o[head] == bytes[head]) ++head;
  while (tail < oldLength - head && tail < n - head && o[oldLength - 1 - tail] == bytes[n - 1 - tail])
    ++tail;
  // The old middle is copied before the edit overwrites it; it is needed only while recording.
  if (recorder_.recording()) old.assign(o + head, o + oldLength - tail);
  if (!direct_.ReplaceRange(owner, pos, oldLength, bytes, n)) return false;
  int32_t oldMiddle = oldLength - head - tail, newMiddle = n - head - tail;
  shifts_.Note(owner, pos + head, oldMiddle, newMiddle);
  if (!recorder_.recording()) return true;
  // Identical old and new bytes record nothing, though the empty shift was already noted.
  if (oldMiddle == 0 && newMiddle == 0) return true;
  payload_.clear();
  ByteWriter w(payload_);
  w.U32(owner);
  w.I32(pos + head);
  // A change that only adds or only removes bytes is stored as a plain insert or delete record,
  // which is smaller than a replace record.
  if (oldMiddle == 0) {  // a pure insertion
    w.I32(newMiddle);
    PutBytes(payload_, bytes + head, newMiddle);
    Emit(kUndoCodeInsert);
  } else if (newMiddle == 0) {  // a pure deletion
    w.I32(oldMiddle);
    PutBytes(payload_, old.data(), oldMiddle);
    Emit(kUndoCodeDelete);
  } else {
    w.I32(oldMiddle);
    w.I32(newMiddle);
    PutBytes(payload_, old.data(), oldMiddle);
    PutBytes(payload_, bytes + head, newMiddle);
    Emit(kUndoCodeReplaceRange);
  }
  return true;
}

// ---- applying

void CodeRecordApplier::Note(ItemId owner, int32_t pos) {
  // Keeps the smallest offset seen per subprogram: noting 40 and then 12 leaves 12.
  auto [it, inserted] = changed_.try_emplace(owner.value, pos);
  if (!inserted) it->second = std::min(it->second, pos);
}

bool CodeRecordApplier::Apply(uint16_t kind, std::span<const uint8_t> payload, bool forward) {
  // Any kind outside this range is reported as not a code record.
  if (kind < kUndoCodeInsert || kind > kUndoCodeDelete) return false;
  ByteReader r(payload.data(), payload.size());
  ItemId owner = r.U32();
  Subprogram* sub = model_.subprograms().Find(owner);
  // A missing subprogram or truncated payload is skipped but still reported as handled.
  if (!sub || r.failed()) return true;
  int32_t size = CodeOf(*sub).size;
  // Append records store no position.
  int32_t pos = kind == kUndoCodeAppend ? 0 : r.I32();
  bool done = false;
  switch (kind) {
    case kUndoCodeInsert:
    case kUndoCodeAppend:
    case kUndoCodeDelete: {
      int32_t n = r.I32();
      const uint8_t* bytes = n >= 0 ? r.Take(size_t(n)) : nullptr;
      if (!bytes || r.failed()) return true;
      // Redo appends at the current end; undo removes the last n bytes, e.g. size 30 and n 4 gives
      // position 26.
      if (kind == kUndoCodeAppend) pos = forward ? size : size - n;
      // Redoing an insert or undoing a delete inserts; the other two combinations delete.
      bool insert = (kind == kUndoCodeDelete) != forward;
      done = insert ? direct_.Insert(owner, pos, bytes, n) : direct_.Delete(owner, pos, n);
      if (done) shifts_.Note(owner, pos, insert ? 0 : n, insert ? n : 0);
      break;
    }
    case kUndoCodeReplaceRange: {
      int32_t oldLength = r.I32(), newLength = r.I32();
      const uint8_t* oldBytes = oldLength >= 0 ? r.Take(size_t(oldLength)) : nullptr;
      const uint8_t* newBytes = newLength >= 0 ? r.Take(size_t(newLength)) : nullptr;
      if (r.failed()) return true;
      // Undo swaps the roles: the new bytes at pos are replaced with the old ones.
      done = forward ? direct_.ReplaceRange(owner, pos, oldLength, newBytes, newLength)
                     : direct_.ReplaceRange(owner, pos, newLength, oldBytes, oldLength);
      if (done) shifts_.Note(owner, pos, forward ? oldLength : newLength, forward ? newLength : oldLength);
      break;
    }
    case kUndoCodeByte: {
      uint8_t oldValue = r.U8(), newValue = r.U8();
      if (r.failed()) return true;
      done = direct_.ReplaceByte(owner, pos, forward ? newValue : oldValue);
      break;
    }
    case kUndoCode16: {
      uint16_t oldValue = r.U16(), newValue = r.U16();
      if (r.failed()) return true;
      done = direct_.Replace16(owner, pos, forward ? newValue : oldValue);
      break;
    }
    case kUndoCode32: {
      uint32_t oldValue = r.U32(), newValue = r.U32();
      if (r.failed()) return true;
      uint32_t v = forward ? newValue : oldValue;
      // The 32-bit value is written as two 16-bit halves, the low half at pos and the high half at
      // pos + 2.
      done = direct_.Replace16(owner, pos, uint16_t(v)) &&
             direct_.Replace16(owner, pos + 2, uint16_t(v >> 16));
      break;
    }
    default: return false;
  }
  // Only a successful edit marks the subprogram for rebuilding.
  if (done) Note(owner, pos);
  return true;
}

void CodeRecordApplier::Finish() {
  // Each changed subprogram that still exists gets its index tables rebuilt from its lowest
  // changed offset; the map is then emptied for the next batch.
  for (const auto& [owner, from] : changed_) {
    if (Subprogram* sub = model_.subprograms().Find(ItemId(owner))) {
      SubprogramCode sc(*sub);
      RebuildIndex(sc, from);
    }
  }
  changed_.clear();
}

}  // namespace lumo
