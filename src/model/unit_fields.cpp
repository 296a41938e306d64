/*
 * Finds where each field of a stored unit record lies by walking the record's variable-length
 * parts, then reads or changes one field through the RecordTable without rebuilding the record.
 * LocateUnitFields is the base for every accessor. Words are overwritten in place, while texts,
 * data blocks and child entries change the record's length through ReplaceBytes, InsertBytes or
 * DeleteBytes. PlaceUnit and TakeOutUnit pair adding or removing a whole record with the matching
 * entry in the parent's child list.
 */
#include "model/unit_fields.h"

#include <cstring>

#include "base/le.h"
#include "model/unit_record.h"

namespace lumo {

// Walks the fields in stored order. Each text ends one byte past its zero. Fixed words are stepped
// over. Each count is checked against the bytes left before its entries are skipped, so every
// offset placed in `out` lies inside the record. A record shorter than 24 bytes cannot hold the
// name offset and is refused.
bool LocateUnitFields(const uint8_t* record, int32_t length, UnitRecordLayout* out) {
  if (!record || length < kUnitNameOffset) return false;
  const size_t size = size_t(length);
  // A text starting at or past the end, or with no zero byte before the end, counts as a record
  // cut short.
  auto text = [&](size_t at, size_t* next) {
    if (at > size) return false;
    const void* z = std::memchr(record + at, 0, size - at);
    if (!z) return false;
    *next = size_t(static_cast<const uint8_t*>(z) - record) + 1;
    return true;
  };
  UnitRecordLayout l;
  size_t pos = 0;
  l.name = kUnitNameOffset;
  if (!text(size_t(l.name), &pos)) return false;
  l.remark = int32_t(pos);
  if (!text(pos, &pos)) return false;
  pos += 4;  // window-handle slot
  l.geometry = int32_t(pos);
  // Steps over the four geometry words and the zero word that follows them.
  pos += 16 + 4;
  l.parent = int32_t(pos);
  pos += 4;
  l.children = int32_t(pos);
  // This check also proves that the geometry words, which lie before the count word, are inside
  // the record.
  if (pos + 4 > size) return false;
  const uint32_t k = LoadLE32(record + pos);
  // Dividing the bytes left avoids overflow in k * 4. For example, 40 bytes after the count word
  // allow at most 10 ids.
  if (k > (size - pos - 4) / 4) return false;
  pos += 4 + size_t(k) * 4;
  l.mousePointer = int32_t(pos);
  if (pos + 4 > size) return false;
  const uint32_t m = LoadLE32(record + pos);
  // The mouse-pointer count is in bytes, so it is bounded by the bytes left without division.
  if (m > size - pos - 4) return false;
  pos += 4 + m;
  l.tag = int32_t(pos);
  if (!text(pos, &pos)) return false;
  pos += 4;  // zero field
  // The flags word and the tab-order word follow the zero word. Both are inside the record once
  // the event count check below passes.
  l.flags = int32_t(pos);
  l.tabOrder = int32_t(pos + 4);
  pos += 8;
  if (pos + 4 > size) return false;
  const uint32_t e = LoadLE32(record + pos);
  // Each event entry is 8 bytes: a number and a handler id.
  if (e > (size - pos - 4) / 8) return false;
  // Adds the 20-byte zero field after the events. Everything from there to `length` is the unit
  // type's property data, which may be empty.
  pos += 4 + size_t(e) * 8 + 20;
  if (pos > size) return false;
  l.properties = int32_t(pos);
  l.length = length;
  *out = l;
  return true;
}

namespace {

// The record of `unit` with its field layout.
const uint8_t* Locate(const RecordTable& units, ItemId unit, UnitRecordLayout* layout, int32_t* index) {
  int32_t length = 0;
  // A unit not in the table and a record cut short both give nullptr.
  const uint8_t* record = units.Find(unit, &length, index);
  if (!record || !LocateUnitFields(record, length, layout)) return nullptr;
  return record;
}

// Offset of the word behind a property number, -1 for other numbers.
int32_t WordOffset(const UnitRecordLayout& l, int32_t property) {
  switch (property) {
    case kUnitPropLeft: return l.geometry;
    case kUnitPropTop: return l.geometry + 4;
    case kUnitPropWidth: return l.geometry + 8;
    case kUnitPropHeight: return l.geometry + 12;
    // The visible, disabled and focusable numbers all give the same flags word, so a write through
    // any one of them replaces all three bits at once.
    case kUnitPropVisible:
    case kUnitPropDisabled:
    case kUnitPropFocusable: return l.flags;
    case kUnitPropTabOrder: return l.tabOrder;
    default: return -1;
  }
}

int32_t TextOffset(const UnitRecordLayout& l, int32_t property) {
  switch (property) {
    case kUnitPropName: return l.name;
    case kUnitPropRemark: return l.remark;
    case kUnitPropTag: return l.tag;
    default: return -1;
  }
}

}  // namespace

namespace {

// Where the word behind a property number lies in record `index` (from the record's start), -1
// when the record or the number has none.
int32_t WordAt(const RecordTable& units, int32_t index, int32_t property) {
  int32_t length = 0;
  const uint8_t* record = units.At(index, &length);
  UnitRecordLayout l;
  // Only the offset is kept. The callers fetch the record again by index to read or write the
  // word.
  return record && LocateUnitFields(record, length, &l) ? WordOffset(l, property) : -1;
}

}  // namespace

bool ReadUnitWordAt(const RecordTable& units, int32_t index, int32_t property, int32_t* value) {
  const int32_t at = WordAt(units, index, property);
  if (at < 0) return false;
  *value = int32_t(LoadLE32(units.At(index) + at));
  return true;
}

bool WriteUnitWordAt(RecordTable& units, int32_t index, int32_t property, int32_t value) {
  const int32_t at = WordAt(units, index, property);
  if (at < 0) return false;
  // The record's length does not change, so this write is made in place with no ReplaceBytes call.
  StoreLE32(units.MutableAt(index) + at, uint32_t(value));
  return true;
}

bool ReadUnitWord(const RecordTable& units, ItemId unit, int32_t property, int32_t* value) {
  return ReadUnitWordAt(units, units.IndexOf(unit), property, value);
}

bool WriteUnitWord(RecordTable& units, ItemId unit, int32_t property, int32_t value) {
  return WriteUnitWordAt(units, units.IndexOf(unit), property, value);
}

bool ReadUnitText(const RecordTable& units, ItemId unit, int32_t property, std::string* text) {
  UnitRecordLayout l;
  const uint8_t* record = Locate(units, unit, &l, nullptr);
  int32_t at = record ? TextOffset(l, property) : -1;
  if (at < 0) return false;
  text->assign(reinterpret_cast<const char*>(record + at));  // located: ends inside the record
  return true;
}

bool WriteUnitText(RecordTable& units, ItemId unit, int32_t property, std::string_view text) {
  UnitRecordLayout l;
  const uint8_t* record = Locate(units, unit, &l, nullptr);
  int32_t at = record ? TextOffset(l, property) : -1;
  if (at < 0) return false;
  // A text ends at its first zero byte: anything after it would break the record's layout.
  if (size_t zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);
  if (text.size() > size_t(ByteBuffer::kMaxSize / 2)) return false;
  // `old` covers the current text and its zero, so ReplaceBytes swaps exactly that span. For
  // example, replacing "Button1" (8 bytes) with "OK" (3 bytes) shortens the record by 5, and the
  // fields after the text move with it.
  const int32_t old = int32_t(std::strlen(reinterpret_cast<const char*>(record + at))) + 1;
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return units.ReplaceBytes(unit, at, old, bytes.data(), int32_t(bytes.size()));
}

bool ReadUnitBlock(const RecordTable& units, ItemId unit, int32_t block, std::vector<uint8_t>* bytes) {
  UnitRecordLayout l;
  const uint8_t* record = Locate(units, unit, &l, nullptr);
  if (!record) return false;
  if (block == kUnitPropMousePointer) {
    // The count and its m bytes were bounds-checked by LocateUnitFields.
    const uint32_t m = LoadLE32(record + l.mousePointer);
    bytes->assign(record + l.mousePointer + 4, record + l.mousePointer + 4 + m);
    return true;
  }
  if (block != kUnitDataBlock) return false;
  // The property data runs from its offset to the end of the record, and may be empty.
  bytes->assign(record + l.properties, record + l.length);
  return true;
}

bool WriteUnitBlock(RecordTable& units, ItemId unit, int32_t block, std::span<const uint8_t> bytes) {
  UnitRecordLayout l;
  const uint8_t* record = Locate(units, unit, &l, nullptr);
  if (!record || bytes.size() > size_t(ByteBuffer::kMaxSize / 2)) return false;
  if (block == kUnitPropMousePointer) {
    // The span to replace is the count word plus the old bytes. For example, the default 4-byte
    // block with a new 0-byte block replaces 8 bytes with 4.
    const int32_t old = 4 + int32_t(LoadLE32(record + l.mousePointer));
    std::vector<uint8_t> counted(4 + bytes.size());
    StoreLE32(counted.data(), uint32_t(bytes.size()));
    // Skipped for an empty span, whose data pointer may be null.
    if (!bytes.empty()) std::memcpy(counted.data() + 4, bytes.data(), bytes.size());
    return units.ReplaceBytes(unit, l.mousePointer, old, counted.data(), int32_t(counted.size()));
  }
  if (block != kUnitDataBlock) return false;
  // The whole tail from the property offset is replaced, so the record's length becomes
  // l.properties plus the new size.
  return units.ReplaceBytes(unit, l.properties, l.length - l.properties, bytes.data(),
                            int32_t(bytes.size()));
}

bool ReadUnitParent(const RecordTable& units, ItemId unit, ItemId* parent) {
  UnitRecordLayout l;
  const uint8_t* record = Locate(units, unit, &l, nullptr);
  if (!record) return false;
  *parent = ItemId(LoadLE32(record + l.parent));
  return true;
}

bool ReadUnitChildren(const RecordTable& units, ItemId unit, std::vector<uint32_t>* children) {
  UnitRecordLayout l;
  const uint8_t* record = Locate(units, unit, &l, nullptr);
  if (!record) return false;
  const uint32_t k = LoadLE32(record + l.children);
  children->resize(k);
  // The ids are returned as stored, including the 0 entries that separate tab-box pages.
  for (uint32_t i = 0; i < k; ++i) (*children)[i] = LoadLE32(record + l.children + 4 + 4 * i);
  return true;
}

bool InsertChildEntry(RecordTable& units, ItemId container, int32_t index, ItemId child, int32_t zeros) {
  UnitRecordLayout l;
  int32_t at = -1;
  const uint8_t* record = Locate(units, container, &l, &at);
  if (!record || zeros < 0 || zeros > 0xFFFF) return false;
  const uint32_t k = LoadLE32(record + l.children);
  // An index out of range appends. For example, with k = 3, index 7 becomes 3.
  if (index < 0 || uint32_t(index) > k) index = int32_t(k);
  // Builds `zeros` zero words followed by the child. For example, zeros = 2 gives [0, 0, child].
  std::vector<uint8_t> entries(size_t(zeros + 1) * 4, 0);
  StoreLE32(entries.data() + entries.size() - 4, child.value);
  if (!units.InsertBytes(container, l.children + 4 + index * 4, entries.data(), int32_t(entries.size())))
    return false;
  // The record is fetched again by its index. The count word keeps its offset because it lies
  // before the inserted entries.
  StoreLE32(units.MutableAt(at) + l.children, k + uint32_t(zeros) + 1);
  return true;
}

int32_t RemoveChildEntry(RecordTable& units, ItemId container, int32_t index, ItemId child, int32_t zeros) {
  std::vector<uint32_t> list;
  if (!ReadUnitChildren(units, container, &list) || zeros < 0) return -1;
  // When the given index does not hold `child`, the first entry equal to `child` is used instead.
  if (index < 0 || size_t(index) >= list.size() || list[size_t(index)] != child.value) {
    index = -1;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == child.value) {
        index = int32_t(i);
        break;
      }
    if (index < 0) return -1;
  }
  int32_t first = index;
  while (first > 0 && index - first < zeros && list[size_t(first - 1)] == 0) --first;
  UnitRecordLayout l;
  int32_t at = -1;
  Locate(units, container, &l, &at);
  const int32_t removed = index - first + 1;
  if (!units.DeleteBytes(container, l.children + 4 + first * 4, removed * 4)) return -1;
  StoreLE32(units.MutableAt(at) + l.children, uint32_t(list.size()) - uint32_t(removed));
  // Gives the child entry's own index, not the index of the first separator removed.
  return index;
}

bool PlaceUnit(RecordTable& units, int32_t position, ItemId id, std::span<const uint8_t> record,
               ItemId parent, int32_t childIndex, int32_t zeros) {
  // A duplicate id or an oversized record is refused before anything changes.
  if (units.Contains(id) || record.size() > size_t(ByteBuffer::kMaxSize / 2)) return false;
  if (!units.Insert(position, id, record.data(), int32_t(record.size()))) return false;
  // The child entry is added only after the record is in the table. A negative childIndex adds the
  // record alone.
  if (childIndex >= 0 && parent.valid() && units.Contains(parent))
    InsertChildEntry(units, parent, childIndex, id, zeros);
  return true;
}

bool TakeOutUnit(RecordTable& units, ItemId id, ItemId parent, int32_t childIndex, int32_t zeros) {
  int32_t index = units.IndexOf(id);
  if (index < 0) return false;
  // The steps run in the reverse of PlaceUnit's order: the parent's entry is removed first, then
  // the record.
  if (childIndex >= 0 && parent.valid() && units.Contains(parent))
    RemoveChildEntry(units, parent, childIndex, id, zeros);
  return units.Remove(units.IndexOf(id));
}

}  // namespace lumo
