/*
 * Turns one stored undo step into the item changes the program tree refreshes from. NoteStepChange
 * splits the step bytes with the same six-byte kind-and-length header the recorder writes and
 * checks that a begin record opens the step and an end record closes it. It then feeds the inner
 * records to NoteRecordChange, in record order for a forward step and in reverse order otherwise.
 * NoteRecordChange reads only the leading fields of kinds that add, remove or rename tree items,
 * and calls ProgramChange::Touch with the item and whether it exists after that record.
 */
#include "editor/step_change.h"

#include <vector>

#include "base/le.h"
#include "editor/undo_records.h"
#include "language/table_edits.h"

namespace lumo {

namespace {

constexpr size_t kRecordHeader = 6;  // kind (16), length (32)
constexpr int32_t kNameProperty = -1;  // a unit's or window's 名称

}  // namespace

void NoteRecordChange(uint16_t kind, std::span<const uint8_t> payload, bool forward, ProgramChange& change) {
  ByteReader r(payload.data(), payload.size());
  switch (kind) {
    case kUndoSubprogramInsert:
    case kUndoSubprogramDelete:
    case kUndoProgramSetInsert:
    case kUndoProgramSetDelete:
    case kUndoUserTypeInsert:
    case kUndoUserTypeDelete:
    case kUndoDllCommandInsert:
    case kUndoDllCommandDelete: {
      // index in its table (32), [a subprogram: index in its set's list (32)], the item's id
      const bool inserted = kind == kUndoSubprogramInsert || kind == kUndoProgramSetInsert ||
                            kind == kUndoUserTypeInsert || kind == kUndoDllCommandInsert;
      const int32_t index = r.I32();
      // Only subprogram records carry the extra list index; it is skipped so the id is read next.
      if (kind == kUndoSubprogramInsert || kind == kUndoSubprogramDelete) r.Skip(4);
      const ItemId id(r.U32());
      // inserted == forward is true when the item is present afterwards: an insert done, or a
      // delete undone (false == false). Nothing is touched when the payload was too short to read.
      if (r.ok()) change.Touch(id, inserted == forward, index);
      return;
    }
    case kUndoRecordsInsert:
    case kUndoRecordsDelete: {
      // table (16), owner (32), first index (32), count (32), buffer size (32), ids ...
      const ItemTable table = ItemTable(r.U16());
      r.Skip(4);
      const int32_t first = r.I32();
      const int32_t count = r.I32();
      r.Skip(4);
      // Only rows of the globals table are reported; other tables, a short header or a negative
      // count are ignored.
      if (r.failed() || table != ItemTable::kGlobals || count < 0) return;
      const bool exists = (kind == kUndoRecordsInsert) == forward;
      // The ids follow the buffer size directly, and each gets index first + k (first 3, count 2
      // gives 3 and 4); the loop stops when fewer than four bytes remain, so an oversized count
      // reports only the ids present.
      for (int32_t k = 0; k < count && r.remaining() >= 4; ++k)
        change.Touch(ItemId(r.U32()), exists, first + k, true);
      return;
    }
    case kUndoCellText: {
      const ItemId item(r.U32());
      // Only the name column counts, as a rename of the cell's item.
      if (r.ok() && TableColumn(r.U16()) == TableColumn::kName && r.ok()) change.Touch(item, true);
      return;
    }
    case kUndoUnitText: {
      // window (32), unit (32), property (32): a new name of the window follows in its node
      const ItemId window(r.U32());
      r.Skip(4);
      // A text record for kNameProperty is reported against the window id; the unit id is skipped.
      if (r.I32() == kNameProperty && r.ok()) change.Touch(window, true);
      return;
    }
    default:
      return;  // code, flags, types, units: nothing the tree shows
  }
}

void NoteStepChange(std::span<const uint8_t> step, bool forward, ProgramChange& change) {
  struct Ref {
    uint16_t kind;
    std::span<const uint8_t> payload;
  };
  std::vector<Ref> records;
  size_t p = 0;
  while (p + kRecordHeader <= step.size()) {
    const uint16_t kind = LoadLE16(&step[p]);
    const uint32_t length = LoadLE32(&step[p + 2]);
    if (length > step.size() - p - kRecordHeader) break;
    records.push_back({kind, step.subspan(p + kRecordHeader, length)});
    p += kRecordHeader + length;
  }
  // Leftover bytes, fewer than two records or missing begin/end framing mark the step torn, and
  // the whole tree is asked for instead.
  if (p != step.size() || records.size() < 2 || records.front().kind != kUndoBegin || records.back().kind != kUndoEnd) {
    change.whole = true;
    return;
  }
  if (forward) {
    for (size_t k = 1; k + 1 < records.size(); ++k) NoteRecordChange(records[k].kind, records[k].payload, true, change);
  } else {
    // Runs from the record before the end record down to index 1, so the last record naming an
    // item in applied order decides its state.
    for (size_t k = records.size() - 1; k-- > 1;) NoteRecordChange(records[k].kind, records[k].payload, false, change);
  }
}

}  // namespace lumo
