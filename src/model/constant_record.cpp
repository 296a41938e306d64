/*
 * Packs and unpacks the records of constants and resources. ConstantValueOffset skips the two
 * zero-terminated texts after the flags, and Parse and ResourceData check it first, so their later
 * reads stay inside the record.
 */
#include "model/constant_record.h"

#include <cstring>

#include "base/le.h"
#include "model/item_id.h"

namespace lumo {

std::vector<uint8_t> ConstantRecord::Build() const {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U16(flags);
  // The views end at the first zero, so a text with an embedded zero is stored cut short.
  std::string_view n(name.c_str()), r(remark.c_str());
  w.Bytes(n.data(), n.size());
  w.U8(0);
  w.Bytes(r.data(), r.size());
  w.U8(0);
  w.Bytes(value);
  return out;
}

int32_t ConstantValueOffset(const uint8_t* record, int32_t length) {
  if (!record || length < 2) return -1;
  int32_t pos = 2;
  for (int text = 0; text < 2; ++text) {
    if (pos >= length) return -1;
    const void* z = std::memchr(record + pos, 0, size_t(length - pos));
    if (!z) return -1;
    // For the bytes 01 00 41 00 00 the scan gives 4, then 5, so the value starts at 5.
    pos = int32_t(static_cast<const uint8_t*>(z) - record) + 1;
  }
  return pos;
}

bool ConstantRecord::Parse(const uint8_t* record, int32_t length, ConstantRecord& out) {
  int32_t valueAt = ConstantValueOffset(record, length);
  if (valueAt < 0) return false;
  out.flags = LoadLE16(record);
  const char* p = reinterpret_cast<const char*>(record + 2);
  out.name.assign(p);
  out.remark.assign(p + out.name.size() + 1);
  out.value.assign(record + valueAt, record + length);
  return true;
}

ConstantRecord ConstantRecord::New(uint32_t tag, std::string name) {
  ConstantRecord c;
  c.name = std::move(name);
  // Any tag other than kTagConstant gets the resource value.
  c.value = tag == kTagConstant ? NewConstantValue() : NewResourceValue();
  return c;
}

ItemId AddNewConstant(ConstantTable& table, uint32_t tag, const std::string& name) {
  std::vector<uint8_t> bytes = ConstantRecord::New(tag, name).Build();
  return table.Add(bytes.data(), int32_t(bytes.size()), tag);
}

std::vector<uint8_t> ResourceData(const uint8_t* record, int32_t length) {
  int32_t at = ConstantValueOffset(record, length);
  if (at < 0 || length - at < 4) return {};
  uint32_t n = LoadLE32(record + at);
  // The count may not exceed the bytes after it. For example, with the value at 5 and a length of
  // 12, at most 3 bytes are allowed.
  if (n > uint32_t(length - at - 4)) return {};
  return std::vector<uint8_t>(record + at + 4, record + at + 4 + n);
}

}  // namespace lumo
