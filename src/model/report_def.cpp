/*
 * Converts report-unit records to and from their fields: a 32-bit type, the zero-terminated name
 * and remark, then remaining bytes carried unchanged. Build cuts each text at its first zero
 * through c_str(), so an embedded zero cannot shift the layout. Parse fails unless both texts end
 * with a zero inside the record.
 */
#include "model/report_def.h"

#include <cstring>

#include "base/le.h"

namespace lumo {

std::vector<uint8_t> ReportUnitRecord::Build() const {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U32(type);
  std::string_view n(name.c_str()), r(remark.c_str());
  w.Bytes(n.data(), n.size());
  w.U8(0);
  w.Bytes(r.data(), r.size());
  w.U8(0);
  w.Bytes(rest);
  return out;
}

bool ReportUnitRecord::Parse(const uint8_t* record, int32_t length, ReportUnitRecord& out) {
  if (!record || length < 4) return false;
  int32_t pos = 4;
  std::string texts[2];
  for (std::string& t : texts) {
    if (pos >= length) return false;
    const void* z = std::memchr(record + pos, 0, size_t(length - pos));
    if (!z) return false;
    int32_t end = int32_t(static_cast<const uint8_t*>(z) - record);
    t.assign(reinterpret_cast<const char*>(record + pos), size_t(end - pos));
    pos = end + 1;
  }
  out.type = LoadLE32(record);
  out.name = std::move(texts[0]);
  out.remark = std::move(texts[1]);
  out.rest.assign(record + pos, record + length);
  return true;
}

}  // namespace lumo
