/*
 * Keeps items of one kind as packed records in a counted buffer with two parallel word arrays, ids
 * and offsets, followed by a record area of length-prefixed records in table order. Every edit
 * changes the buffer through the store, then moves the offsets of the later records by the bytes
 * gained or lost. Names and remarks are found through the variant's NameOffset and read as
 * zero-terminated texts bounded by the record length. The copy and buffer methods move items
 * between tables while keeping their ids.
 */
#include "model/record_table.h"

#include <cstring>
#include <vector>

#include "model/array_bounds.h"
#include "model/program_model.h"

namespace lumo {

void RecordTable::Clear() { store_.Clear(); }

void RecordTable::WriteTo(ByteWriter& w) const { store_.WriteTo(w); }

bool RecordTable::ReadFrom(ByteReader& r) { return store_.ReadFrom(r, &ValidLayout); }

// Checks the stored shape: count ids, then count offsets, then the record area. Each offset must
// equal the end of the previous record, and each length word must fit in the area. Example:
// records of 3 and 5 bytes need offsets 0 and 7 and a 16-byte area, 32 bytes in all.
bool RecordTable::ValidLayout(int32_t count, const uint8_t* data, int32_t size) {
  if (count < 0 || size < 0) return false;
  if (count == 0) return size == 0;
  if (int64_t(count) * 8 > size) return false;
  int64_t area = int64_t(count) * 8;
  int64_t areaSize = size - area;
  int64_t expected = 0;
  for (int32_t i = 0; i < count; ++i) {
    int64_t off = LoadLE32(data + 4 * (size_t(count) + size_t(i)));
    if (off != expected) return false;  // records lie packed in table order
    if (areaSize - off < 4) return false;
    int64_t len = int32_t(LoadLE32(data + area + off));
    if (len < 0 || len > areaSize - off - 4) return false;
    expected = off + 4 + len;
  }
  // Bytes left over after the last record make the layout invalid.
  return expected == areaSize;
}

bool RecordTable::Assign(int32_t count, ByteBuffer buffer) {
  return store_.Assign(count, std::move(buffer), &ValidLayout);
}

ItemId RecordTable::Add(const void* bytes, int32_t length, uint32_t tag) {
  if (!owner_ || length < 0 || (length > 0 && !bytes)) return ItemId();
  // Check the room first so that a failed store does not use up a serial.
  if (!store_.ReserveEntry(int64_t(4) + length)) return ItemId();
  ItemId id = ItemId::Make(tag, kind_, owner_->NextSerial());
  if (!Insert(Count(), id, bytes, length)) return ItemId();
  return id;
}

bool RecordTable::Insert(int32_t position, ItemId id, const void* bytes, int32_t length) {
  if (length < 0 || (length > 0 && !bytes)) return false;
  if (Contains(id)) return false;
  int32_t count = Count();
  if (position < 0) position = 0;
  if (position > count) position = count;
  // The new record takes the place of the one now at position, or goes to the end of the area when
  // appending.
  int32_t recordOffset = position < count ? OffsetAt(position) : store_.AreaSize();
  // The record goes in with its length word in front of it.
  uint8_t lengthWord[4];
  StoreLE32(lengthWord, uint32_t(length));
  const uint32_t words[2] = {id.value, uint32_t(recordOffset)};
  if (!store_.InsertEntry(position, words, recordOffset, {{lengthWord, 4}, {bytes, length}}))
    return false;
  // Records that were at position and beyond now sit length plus four bytes further on. Example: a
  // 5-byte record inserted where a record began at offset 7 leaves that record at offset 16.
  ShiftOffsets(position + 1, length + 4);
  return true;
}

void RecordTable::ShiftOffsets(int32_t from, int32_t delta) {
  if (delta == 0) return;
  for (int32_t j = from; j < Count(); ++j) store_.SetWord(kOffsets, j, uint32_t(OffsetAt(j) + delta));
}

int32_t RecordTable::IndexOf(ItemId id) const {
  // An invalid id is never found, even if such a word is stored.
  if (!id.valid() || Count() == 0) return -1;
  for (int32_t i = 0; i < Count(); ++i)
    if (store_.Word(kIds, i) == id.value) return i;
  return -1;
}

const uint8_t* RecordTable::Find(ItemId id, int32_t* length, int32_t* index) const {
  int32_t i = IndexOf(id);
  if (i < 0) return nullptr;
  if (index) *index = i;
  return At(i, length);
}

const uint8_t* RecordTable::At(int32_t index, int32_t* length) const {
  if (index < 0 || index >= Count()) return nullptr;
  int32_t off = OffsetAt(index);
  if (length) *length = RecordLengthAt(index);
  return store_.Area() + off + 4;
}

uint8_t* RecordTable::MutableAt(int32_t index, int32_t* length) {
  return const_cast<uint8_t*>(At(index, length));
}

ItemId RecordTable::IdAt(int32_t index) const {
  if (index < 0 || index >= Count()) return ItemId();
  return ItemId(store_.Word(kIds, index));
}

bool RecordTable::Remove(int32_t index) {
  if (index < 0 || index >= Count()) return false;
  if (Count() == 1) {
    Clear();
    return true;
  }
  int32_t off = OffsetAt(index);
  int32_t len = RecordLengthAt(index);
  if (!store_.EraseEntries(index, 1, off, len + 4)) return false;
  // The entries after the removed one now start at index, so shifting begins there.
  ShiftOffsets(index, -(len + 4));
  return true;
}

bool RecordTable::RemoveRange(int32_t first, int32_t last) {
  if (first < 0 || last >= Count() || first > last) return false;
  if (owner_) {
    RemovedNameRegistry& reg = owner_->removedNames();
    // Names are registered before erasing, while their records still exist.
    for (int32_t i = first; i <= last; ++i) reg.Register(IdAt(i), NameAt(i));
  }
  int32_t n = last - first + 1;
  if (n == Count()) {
    Clear();
    return true;
  }
  int32_t start = OffsetAt(first);
  // Because records are packed, the range is one slice from the first record's length word to the
  // end of the last record. Example: lengths 3, 5 and 2 at offsets 0, 7 and 16; removing 0..1
  // erases 16 bytes, and the third record moves to offset 0.
  int32_t end = OffsetAt(last) + 4 + RecordLengthAt(last);
  if (!store_.EraseEntries(first, n, start, end - start)) return false;
  ShiftOffsets(first, -(end - start));
  return true;
}

bool RecordTable::Move(int32_t from, int32_t to) {
  if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) return false;
  int32_t len = 0;
  const uint8_t* rec = At(from, &len);
  // The bytes are copied because Remove rewrites the buffer rec points into.
  ByteBuffer copy(rec, len);
  if (copy.size() != len) return false;
  ItemId id = IdAt(from);
  Remove(from);
  // The target index counts after the removal, so the item ends up at `to`.
  return Insert(to, id, copy.data(), len);
}

bool RecordTable::ReplaceBytes(ItemId id, int32_t pos, int32_t oldLength, const void* bytes,
                               int32_t newLength) {
  int32_t index = IndexOf(id);
  if (index < 0) return false;
  int32_t len = RecordLengthAt(index);
  // The span pos..pos+oldLength must lie inside the record's content; the subtraction form keeps
  // the sum from overflowing.
  if (pos < 0 || oldLength < 0 || newLength < 0 || pos > len || oldLength > len - pos) return false;
  if (newLength > 0 && !bytes) return false;
  int32_t delta = newLength - oldLength;
  int32_t off = OffsetAt(index);
  // Content starts four bytes past the record offset, after its length word.
  if (!store_.ReplaceArea(off + 4 + pos, oldLength, bytes, newLength)) return false;
  // Example: in a 10-byte record, replacing 3 bytes at pos 2 with 5 bytes gives a length of 12,
  // and every later record's offset grows by 2.
  store_.SetAreaU32(off, uint32_t(len + delta));
  ShiftOffsets(index + 1, delta);
  return true;
}

bool RecordTable::ReplaceRecord(ItemId id, const void* bytes, int32_t length) {
  int32_t index = IndexOf(id);
  if (index < 0) return false;
  return ReplaceBytes(id, 0, RecordLengthAt(index), bytes, length);
}

bool RecordTable::TextSpan(int32_t index, bool remark, int32_t& start, int32_t& length,
                           bool& terminated) const {
  int32_t len = 0;
  const uint8_t* rec = At(index, &len);
  if (!rec) return false;
  // A record too short for its variant gives -1 and fails here.
  int32_t s = NameOffset(rec, len);
  if (s < 0 || s > len) return false;
  // Without a zero, the text runs to the record's end and counts as unterminated.
  const void* z = std::memchr(rec + s, 0, size_t(len - s));
  int32_t nameEnd = z ? int32_t(static_cast<const uint8_t*>(z) - rec) : len;
  if (remark) {
    if (!z) return false;  // no remark without a terminated name
    s = nameEnd + 1;
    z = std::memchr(rec + s, 0, size_t(len - s));
    nameEnd = z ? int32_t(static_cast<const uint8_t*>(z) - rec) : len;
  }
  start = s;
  length = nameEnd - s;
  terminated = z != nullptr;
  return true;
}

bool RecordTable::ReplaceText(ItemId id, bool remark, std::string_view text) {
  int32_t index = IndexOf(id);
  if (index < 0) return false;
  int32_t start, length;
  bool terminated;
  if (!TextSpan(index, remark, start, length, terminated)) return false;
  // A text ends at its first zero byte: anything after it would break the record's layout.
  size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  if (text.size() > size_t(ByteBuffer::kMaxSize / 2)) return false;
  ByteBuffer t;
  if (!t.AppendText(text)) return false;
  // The replaced span includes the old terminator when there was one, so the old text and its zero
  // are swapped for the bytes of t.
  return ReplaceBytes(id, start, length + (terminated ? 1 : 0), t.data(), t.size());
}

bool RecordTable::SetName(ItemId id, std::string_view name) { return ReplaceText(id, false, name); }

bool RecordTable::SetRemark(ItemId id, std::string_view remark) {
  return ReplaceText(id, true, remark);
}

namespace {

std::string_view TextAt(const uint8_t* rec, int32_t len, int32_t start) {
  if (!rec || start < 0 || start >= len) return {};
  const void* z = std::memchr(rec + start, 0, size_t(len - start));
  int32_t end = z ? int32_t(static_cast<const uint8_t*>(z) - rec) : len;
  return std::string_view(reinterpret_cast<const char*>(rec + start), size_t(end - start));
}

}  // namespace

std::string_view RecordTable::NameOf(const uint8_t* record, int32_t length) const {
  if (!record || length <= 0) return {};
  return TextAt(record, length, NameOffset(record, length));
}

std::string_view RecordTable::RemarkOf(const uint8_t* record, int32_t length) const {
  if (!record || length <= 0) return {};
  int32_t s = NameOffset(record, length);
  if (s < 0 || s >= length) return {};
  const void* z = std::memchr(record + s, 0, size_t(length - s));
  // A remark exists only after a name that is terminated inside the record.
  if (!z) return {};
  return TextAt(record, length, int32_t(static_cast<const uint8_t*>(z) - record) + 1);
}

std::string_view RecordTable::NameAt(int32_t index) const {
  int32_t len = 0;
  const uint8_t* rec = At(index, &len);
  return NameOf(rec, len);
}

std::string_view RecordTable::RemarkAt(int32_t index) const {
  int32_t len = 0;
  const uint8_t* rec = At(index, &len);
  return RemarkOf(rec, len);
}

bool RecordTable::CopyRangeTo(int32_t first, int32_t last, RecordTable& dest,
                              int32_t position) const {
  if (first < 0 || last >= Count() || first > last) return false;
  if (&dest == this) {
    // Copying into itself always meets its own ids.
    return false;
  }
  // All ids are checked before any insert, so a clash leaves dest unchanged.
  for (int32_t i = first; i <= last; ++i)
    if (dest.Contains(IdAt(i))) return false;
  int32_t at = position < 0 || position > dest.Count() ? dest.Count() : position;
  for (int32_t i = first; i <= last; ++i) {
    int32_t len = 0;
    const uint8_t* rec = At(i, &len);
    if (!dest.Insert(at++, IdAt(i), rec, len)) return false;
  }
  return true;
}

bool RecordTable::CopyRangeToBuffer(int32_t first, int32_t last, ByteBuffer& out) const {
  if (first < 0 || last >= Count() || first > last) return false;
  int32_t n = last - first + 1;
  int32_t start = OffsetAt(first);
  int32_t end = OffsetAt(last) + 4 + RecordLengthAt(last);
  out.Clear();
  out.AppendI32(n);
  // The second word is the byte size of the buffer that follows: 8 bytes per item for id and
  // offset, plus the record slice.
  out.AppendI32(8 * n + (end - start));
  for (int32_t i = first; i <= last; ++i) out.AppendU32(IdAt(i).value);
  // Offsets are rebased to the slice. Example: items at offsets 7 and 16 with lengths 5 and 2 give
  // offsets 0 and 9, a 15-byte slice and a size of 31.
  for (int32_t i = first; i <= last; ++i) out.AppendU32(uint32_t(OffsetAt(i) - start));
  return out.Append(store_.Area() + start, end - start);
}

bool RecordTable::InsertFromBuffer(int32_t position, const uint8_t* data, int32_t size) {
  if (size < 0 || (size > 0 && !data)) return false;
  ByteReader r(data, size_t(size));
  CountedBuffer from(2);
  // ValidLayout runs before anything is inserted, so the offsets and lengths read below lie inside
  // the source area.
  if (!from.ReadFrom(r, &ValidLayout)) return false;
  int32_t n = from.count();
  // Ids must be new to this table and distinct among themselves.
  std::vector<uint32_t> ids;
  for (int32_t i = 0; i < n; ++i) {
    uint32_t id = from.Word(kIds, i);
    if (Contains(ItemId(id))) return false;
    for (uint32_t seen : ids)
      if (seen == id && ItemId(id).valid()) return false;
    ids.push_back(id);
  }
  RecordTable* self = this;
  int32_t at = position < 0 || position > Count() ? Count() : position;
  for (int32_t i = 0; i < n; ++i) {
    int32_t off = int32_t(from.Word(kOffsets, i));
    int32_t len = int32_t(from.AreaU32(off));
    if (!self->Insert(at++, ItemId(ids[size_t(i)]), from.Area() + off + 4, len)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------

int32_t UnitTable::NameOffset(const uint8_t*, int32_t length) const {
  // Each fixed-offset variant returns -1 for a record shorter than its offset, which makes NameOf
  // and RemarkOf return empty views.
  return length >= 24 ? 24 : -1;
}

int32_t ReportUnitTable::NameOffset(const uint8_t*, int32_t length) const {
  return length >= 4 ? 4 : -1;
}

int32_t ConstantTable::NameOffset(const uint8_t*, int32_t length) const {
  return length >= 2 ? 2 : -1;
}

int32_t ContainerTable::NameOffset(const uint8_t* record, int32_t length) const {
  if (length < 7) return -1;
  int32_t field = ArrayBoundsFieldLength(record + 6, length - 6);
  if (field < 0) return -1;
  // The name follows the variable-length bounds field; for a 4-byte field it starts at offset 10.
  return 6 + field;
}

}  // namespace lumo
