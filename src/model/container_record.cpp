/*
 * Builds and parses variable, parameter and member records, and edits their fixed fields or bounds
 * field in place through the table's ReplaceBytes. ArrayBoundsFieldLength decides where the bounds
 * field ends, and the name and remark are read after that point.
 */
#include "model/container_record.h"

#include <cstring>

#include "model/array_bounds.h"

namespace lumo {

std::vector<uint8_t> ContainerRecord::Build() const {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U32(type);
  w.U16(flags);
  // A field counts as well-formed only when its measured length equals its whole size.
  if (ArrayBoundsFieldLength(bounds.data(), int32_t(bounds.size())) == int32_t(bounds.size()))
    w.Bytes(bounds);
  else
    w.U8(0);  // a malformed field is not stored
  std::string_view n(name.c_str()), r(remark.c_str());  // texts end at their first zero
  w.Bytes(n.data(), n.size());
  w.U8(0);
  w.Bytes(r.data(), r.size());
  w.U8(0);
  return out;
}

namespace {

// Text at `pos` up to its zero (or the end); advances pos past the zero. False when pos is at or
// beyond the end.
bool ReadText(const uint8_t* rec, int32_t len, int32_t& pos, std::string& out) {
  if (pos >= len) return false;
  const void* z = std::memchr(rec + pos, 0, size_t(len - pos));
  // Without a zero, the text runs to the end of the record and pos stops at len.
  int32_t end = z ? int32_t(static_cast<const uint8_t*>(z) - rec) : len;
  out.assign(reinterpret_cast<const char*>(rec + pos), size_t(end - pos));
  pos = z ? end + 1 : len;
  return true;
}

}  // namespace

bool ContainerRecord::Parse(const uint8_t* record, int32_t length, ContainerRecord& out) {
  // Seven bytes are the fixed six plus at least one byte of the bounds field.
  if (!record || length < 7) return false;
  int32_t field = ArrayBoundsFieldLength(record + 6, length - 6);
  if (field < 0) return false;
  out.type = LoadLE32(record);
  out.flags = LoadLE16(record + 4);
  out.bounds.assign(record + 6, record + 6 + field);
  int32_t pos = 6 + field;
  out.name.clear();
  out.remark.clear();
  // A record that ends right after the bounds field parses with an empty name and remark. A
  // missing remark is not an error.
  if (!ReadText(record, length, pos, out.name)) return pos == length;  // name missing entirely
  ReadText(record, length, pos, out.remark);
  return true;
}

ItemId AddContainer(ContainerTable& table, const ContainerRecord& record, uint32_t tag) {
  std::vector<uint8_t> bytes = record.Build();
  return table.Add(bytes.data(), int32_t(bytes.size()), tag);
}

DataTypeCode ContainerTypeOf(const uint8_t* record, int32_t length) {
  // A record that is too short yields 0, the code of no type.
  return record && length >= 4 ? LoadLE32(record) : 0;
}

uint16_t ContainerFlagsOf(const uint8_t* record, int32_t length) {
  return record && length >= 6 ? LoadLE16(record + 4) : 0;
}

bool SetContainerType(ContainerTable& table, ItemId id, DataTypeCode type) {
  int32_t len = 0;
  if (!table.Find(id, &len) || len < 4) return false;
  uint8_t b[4];
  StoreLE32(b, type);
  // The type and the flags are overwritten with bytes of the same length, so nothing after them
  // moves.
  return table.ReplaceBytes(id, 0, 4, b, 4);
}

bool SetContainerFlags(ContainerTable& table, ItemId id, uint16_t flags) {
  int32_t len = 0;
  if (!table.Find(id, &len) || len < 6) return false;
  uint8_t b[2];
  StoreLE16(b, flags);
  return table.ReplaceBytes(id, 4, 2, b, 2);
}

bool SetContainerBounds(ContainerTable& table, ItemId id, const std::vector<uint8_t>& field) {
  if (ArrayBoundsFieldLength(field.data(), int32_t(field.size())) != int32_t(field.size()))
    return false;
  int32_t len = 0;
  const uint8_t* rec = table.Find(id, &len);
  if (!rec || len < 7) return false;
  int32_t old = ArrayBoundsFieldLength(rec + 6, len - 6);
  if (old < 0) return false;
  // The old field is replaced by one of a different length, which shifts the name and remark. For
  // example, replacing a 1-byte field with 5 bytes moves the name from offset 7 to 11.
  return table.ReplaceBytes(id, 6, old, field.data(), int32_t(field.size()));
}

}  // namespace lumo
