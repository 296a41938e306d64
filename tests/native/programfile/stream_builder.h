/*
 * Builds program streams byte by byte. The constructor writes the two stream magic words, then
 * each Section call appends a record mark, a checksum of the serialised header, the header and the
 * data. Options let a test change the sequence or the declared data size, or break either
 * checksum. This gives reader tests streams with inconsistent or broken sections. Sequence numbers
 * follow on from the last section written, and End closes the stream with an end-key section.
 */
#pragma once
// Builds program streams section by section, including broken ones, for reader tests.
#include <cstdint>
#include <string>
#include <vector>

#include "base/le.h"
#include "programfile/section.h"
#include "programfile/xor4sum.h"

namespace lumo::testing {

class StreamBuilder {
 public:
  StreamBuilder() {
    ByteWriter w(bytes);
    w.U32(kStreamMagic1);
    w.U32(kStreamMagic2);
  }

  struct Options {
    // A given sequence also moves the counter: sequence 5 makes the next default section 6.
    int sequence = -1;             // -1: the next number
    int dataSize = -1;             // -1: the real size
    bool breakHeaderSum = false;
    bool breakDataSum = false;
  };

  StreamBuilder& Section(uint32_t key, const std::string& name, uint32_t flags,
                         const std::vector<uint8_t>& data, Options o) {
    SectionHeader h;
    h.key = key;
    // An empty name leaves encodedName at its default.
    if (!name.empty()) h.encodedName = EncodeSectionName(key, name);
    h.sequence = o.sequence >= 0 ? uint32_t(o.sequence) : next_;
    next_ = h.sequence + 1;
    h.flags = flags;
    // Breaking the data sum flips its lowest bit.
    h.dataSum = Xor4Sum(data.data(), data.size()) ^ (o.breakDataSum ? 1u : 0u);
    // Only the header's declared size changes, and the data is still appended in full.
    h.dataSize = o.dataSize >= 0 ? uint32_t(o.dataSize) : uint32_t(data.size());
    auto raw = h.Serialize();
    ByteWriter w(bytes);
    w.U32(SectionRecordMark);
    // Breaking the header sum flips bit 8, leaving the header bytes themselves intact.
    w.U32(Xor4Sum(raw.data(), raw.size()) ^ (o.breakHeaderSum ? 0x100u : 0u));
    w.Bytes(raw.data(), raw.size());
    w.Bytes(data);
    return *this;
  }
  StreamBuilder& Section(uint32_t key, const std::string& name, uint32_t flags,
                         const std::vector<uint8_t>& data) {
    return Section(key, name, flags, data, Options{});
  }
  StreamBuilder& End() { return Section(kSectionEnd, "", 0, {}); }

  std::vector<uint8_t> bytes;

 private:
  uint32_t next_ = 1;
};

inline std::vector<uint8_t> SystemInfoBytes(uint32_t fileType, uint32_t format = 1,
                                            uint32_t writer = 0x00050002) {
  // A 60-byte body with five words at offsets 0 to 16 and zeros after them.
  std::vector<uint8_t> b(60, 0);
  StoreLE32(&b[0], writer);
  StoreLE32(&b[4], 1);
  StoreLE32(&b[8], 1);
  StoreLE32(&b[12], format);
  StoreLE32(&b[16], fileType);
  return b;
}

}  // namespace lumo::testing
