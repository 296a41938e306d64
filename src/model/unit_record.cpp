/*
 * Converts a UnitRecord to and from its packed bytes, with the fields in the order the header
 * lists them. Build writes each count from its vector's size. Parse checks each count against the
 * bytes left before sizing a vector, and takes whatever follows the last zero field as property
 * data. For texts without zero bytes, Parse of Build's output gives back the same record, except
 * the window-handle slot, which Parse sets to 0.
 */
#include "model/unit_record.h"

#include <cstring>

#include "base/le.h"

namespace lumo {

namespace {

// Writes the text and one terminating zero. For example, "OK" takes 3 bytes.
void Text(ByteWriter& w, const std::string& s) {
  std::string_view v(s.c_str());  // a text ends at its first zero
  w.Bytes(v.data(), v.size());
  w.U8(0);
}

bool ReadText(ByteReader& r, std::string& out) {
  const uint8_t* p = r.data() + r.pos();
  size_t left = r.remaining();
  const void* z = std::memchr(p, 0, left);
  if (!z) {
    // Marks the reader failed so the callers' later failed() checks see the cut.
    r.Fail();
    return false;
  }
  size_t n = size_t(static_cast<const uint8_t*>(z) - p);
  out.assign(reinterpret_cast<const char*>(p), n);
  // Moves past the text and its zero byte.
  return r.Skip(n + 1);
}

}  // namespace

std::vector<uint8_t> UnitRecord::Build() const {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U32(type);
  w.U32(zero2);
  w.Bytes(zero3.data(), zero3.size());
  Text(w, name);
  Text(w, remark);
  w.U32(windowHandle);
  w.I32(left);
  w.I32(top);
  w.I32(width);
  w.I32(height);
  w.U32(zero8);
  w.U32(parent);
  w.U32(uint32_t(children.size()));
  for (uint32_t c : children) w.U32(c);
  w.U32(uint32_t(mousePointer.size()));
  w.Bytes(mousePointer);
  Text(w, tagText);
  w.U32(zero13);
  w.U32(flags);
  w.I32(tabOrder);
  w.U32(uint32_t(events.size()));
  for (const auto& e : events) {
    w.I32(e.first);
    w.U32(e.second);
  }
  w.Bytes(zero17.data(), zero17.size());
  w.Bytes(properties);
  return out;
}

bool UnitRecord::Parse(const uint8_t* record, int32_t length, UnitRecord& out) {
  if (!record || length < 0) return false;
  ByteReader r(record, size_t(length));
  UnitRecord u;
  u.type = r.U32();
  u.zero2 = r.U32();
  r.Bytes(u.zero3.data(), u.zero3.size());
  if (r.failed() || !ReadText(r, u.name) || !ReadText(r, u.remark)) return false;
  r.U32();  // window-handle slot: meaningless outside the designer session that set it
  u.windowHandle = 0;
  u.left = r.I32();
  u.top = r.I32();
  u.width = r.I32();
  u.height = r.I32();
  u.zero8 = r.U32();
  u.parent = r.U32();
  uint32_t k = r.U32();
  // Bounding k by the bytes left keeps resize from growing beyond what the record could hold. For
  // example, 12 bytes left allow at most 3 ids.
  if (r.failed() || k > r.remaining() / 4) return false;
  u.children.resize(k);
  for (uint32_t& c : u.children) c = r.U32();
  uint32_t m = r.U32();
  if (r.failed() || m > r.remaining()) return false;
  u.mousePointer.resize(m);
  r.Bytes(u.mousePointer.data(), m);
  if (r.failed() || !ReadText(r, u.tagText)) return false;
  u.zero13 = r.U32();
  u.flags = r.U32();
  u.tabOrder = r.I32();
  uint32_t e = r.U32();
  // Each event pair takes 8 bytes, hence the division.
  if (r.failed() || e > r.remaining() / 8) return false;
  u.events.resize(e);
  for (auto& ev : u.events) {
    ev.first = r.I32();
    ev.second = r.U32();
  }
  r.Bytes(u.zero17.data(), u.zero17.size());
  if (r.failed()) return false;
  // Takes all bytes after the 20-byte zero field, possibly none, as the property data.
  u.properties.assign(record + r.pos(), record + length);
  out = std::move(u);
  return true;
}

uint32_t NewUnitFlags(uint32_t unitTypeFlags) {
  // The 0x8000 bit is tested first, so it wins. For example, 0x18000 gives 0.
  if (unitTypeFlags & 0x8000u) return 0;
  if (unitTypeFlags & 0x30000u) return kUnitVisible;
  return kUnitVisible | kUnitFocusable;
}

}  // namespace lumo
