#pragma once
// Reads the fields of a built executable's headers that the builder patches, so tests can
// check them against the layout a PE32 image has.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/le.h"

namespace lumo::test {

struct PeFields {
  bool ok = false;
  uint32_t fileHeader = 0, optionalHeader = 0, lastSection = 0;
  uint16_t sectionCount = 0;
  std::string lastSectionName;
  uint32_t timeStamp = 0, checksum = 0, imageSize = 0, initializedData = 0;
  uint8_t linkerMajor = 0, linkerMinor = 0;
  uint16_t imageMajor = 0, imageMinor = 0;
  uint32_t resourceDirectorySize = 0;
  uint32_t rsrcVirtualSize = 0, rsrcRawSize = 0, rsrcRawOffset = 0;
  uint32_t payloadSize = 0;  // size field of resource 200's data entry
};

inline PeFields ReadPeFields(const std::vector<uint8_t>& image) {
  PeFields f;
  if (image.size() < 64) return f;
  const uint32_t pe = LoadLE32(image.data() + 60);
  if (size_t(pe) + 24 > image.size() || std::memcmp(image.data() + pe, "PE\0\0", 4) != 0) return f;
  const uint8_t* p = image.data();
  f.fileHeader = pe + 4;
  f.sectionCount = LoadLE16(p + f.fileHeader + 2);
  f.timeStamp = LoadLE32(p + f.fileHeader + 4);
  const uint16_t optionalSize = LoadLE16(p + f.fileHeader + 16);
  f.optionalHeader = f.fileHeader + 20;
  f.lastSection = f.optionalHeader + optionalSize + 40u * (f.sectionCount - 1u);
  if (f.sectionCount == 0 || size_t(f.lastSection) + 40 > image.size()) return f;
  const uint8_t* opt = p + f.optionalHeader;
  f.linkerMajor = opt[2];
  f.linkerMinor = opt[3];
  f.initializedData = LoadLE32(opt + 8);
  f.imageMajor = LoadLE16(opt + 44);
  f.imageMinor = LoadLE16(opt + 46);
  f.imageSize = LoadLE32(opt + 56);
  f.checksum = LoadLE32(opt + 64);
  f.resourceDirectorySize = LoadLE32(opt + 96 + 2 * 8 + 4);
  const uint8_t* s = p + f.lastSection;
  f.lastSectionName.assign(reinterpret_cast<const char*>(s), strnlen(reinterpret_cast<const char*>(s), 8));
  f.rsrcVirtualSize = LoadLE32(s + 8);
  f.rsrcRawSize = LoadLE32(s + 16);
  f.rsrcRawOffset = LoadLE32(s + 20);
  if (size_t(f.rsrcRawOffset) + 1368 > image.size()) return f;
  f.payloadSize = LoadLE32(p + f.rsrcRawOffset + 248 + 4);
  f.ok = true;
  return f;
}

// The payload of resource 200 as the headers describe it (empty when they do not fit).
inline std::vector<uint8_t> PayloadOf(const std::vector<uint8_t>& image) {
  const PeFields f = ReadPeFields(image);
  const size_t at = size_t(f.rsrcRawOffset) + 1368;
  if (!f.ok || at + f.payloadSize > image.size()) return {};
  return {image.begin() + ptrdiff_t(at), image.begin() + ptrdiff_t(at + f.payloadSize)};
}

}  // namespace lumo::test
