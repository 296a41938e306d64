#include "builder/executable_image.h"

#include <algorithm>
#include <cstring>

#include "base/le.h"
#include "template/stub_template.h"

namespace lumo {

namespace {

// Offsets inside the .rsrc raw data of the template.
constexpr uint32_t kIcon1Offset = 288, kIcon1Size = 296;
constexpr uint32_t kIcon2Offset = 584, kIcon2Size = 744;
constexpr uint32_t kPayloadEntryOffset = 248;  // data entry of resource 200: RVA, size, ...
constexpr uint32_t kFileAlignment = 4096;

// Optional-header fields (PE32).
constexpr uint32_t kOptLinkerMajor = 2, kOptLinkerMinor = 3, kOptInitializedData = 8;
constexpr uint32_t kOptImageMajor = 44, kOptImageMinor = 46, kOptImageSize = 56, kOptChecksum = 64;
// Section header fields.
constexpr uint32_t kSectionVirtualSize = 8, kSectionRawSize = 16;

uint32_t RoundUp(uint64_t value, uint32_t alignment) {
  return uint32_t((value + alignment - 1) / alignment * alignment);
}

// The padding behind a payload is shorter than the file alignment.
constexpr uint8_t kZeroPadding[kFileAlignment] = {};

}  // namespace

IconPlacement PlaceIcons(std::vector<uint8_t>& image, const StubLayout& layout, const uint8_t* icon,
                         size_t size) {
  IconPlacement placed;
  if (!icon || size <= 22) return placed;
  if (LoadLE16(icon) != 0 || LoadLE16(icon + 2) != 1) return placed;
  const size_t count = LoadLE16(icon + 4);
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = 6 + 16 * i;
    if (entry + 16 > size) break;
    const uint8_t* e = icon + entry;
    if (e[2] != 16) continue;  // colour count
    const uint32_t bytes = LoadLE32(e + 8), offset = LoadLE32(e + 12);
    if (offset > size || bytes > size - offset) continue;  // the image lies outside the file
    if (e[0] == 16 && e[1] == 16 && bytes == kIcon1Size) {
      std::memcpy(image.data() + layout.rsrcRawOffset + kIcon1Offset, icon + offset, kIcon1Size);
      placed.small = true;
    } else if (e[0] == 32 && e[1] == 32 && bytes == kIcon2Size) {
      std::memcpy(image.data() + layout.rsrcRawOffset + kIcon2Offset, icon + offset, kIcon2Size);
      placed.large = true;
    }
  }
  return placed;
}

std::vector<ByteRun> ExecutableImage::Pieces() const {
  std::vector<ByteRun> pieces;
  pieces.reserve(payload.size() + 2);
  pieces.push_back({head.data(), head.size()});
  pieces.insert(pieces.end(), payload.begin(), payload.end());
  if (padding) pieces.push_back({kZeroPadding, padding});
  return pieces;
}

std::vector<uint8_t> ExecutableImage::Bytes() const {
  std::vector<uint8_t> bytes;
  for (const ByteRun& piece : Pieces()) bytes.insert(bytes.end(), piece.data, piece.data + piece.size);
  return bytes;
}

bool AssembleExecutable(const StubTemplate& stub, const ExecutableParts& parts,
                        ExecutableImage& out, IconPlacement* icons) {
  out = {};
  if (icons) *icons = {};
  uint64_t payloadSize = 0;
  for (const ByteRun& piece : parts.payload) payloadSize += piece.size;
  if (payloadSize == 0) return false;
  std::vector<uint8_t> image;
  StubLayout layout;
  if (!RestoreStubTemplate(stub, image) || !CheckStubTemplate(image, &layout)) return false;
  // The resource section is the last bytes of the file: it grows at the end.
  if (size_t(layout.rsrcRawOffset) + kStubRsrcRawSize != image.size()) return false;

  // Header patches.
  uint8_t* const base = image.data();
  uint8_t* const opt = base + layout.optionalHeader;
  StoreLE32(base + layout.fileHeader + 4, kExecutableTimeStamp);
  opt[kOptLinkerMajor] = kExecutableLinkerMajor;
  opt[kOptLinkerMinor] = kExecutableLinkerMinor;
  StoreLE16(opt + kOptImageMajor, parts.majorVersion);
  StoreLE16(opt + kOptImageMinor, parts.minorVersion);
  StoreLE32(opt + kOptChecksum, 0);

  const IconPlacement placed = PlaceIcons(image, layout, parts.icon, parts.iconSize);
  if (icons) *icons = placed;

  // Sizes: resource 200 grows in place at the end of the last section.
  const uint64_t virtualSize = (uint64_t(kStubPayloadOffset) + payloadSize + 7) / 8 * 8;
  if (virtualSize > 0x7FFFF000u) return false;
  const uint32_t rawSize = RoundUp(virtualSize, kFileAlignment);
  const uint32_t growth = rawSize - kStubRsrcRawSize;
  uint8_t* const section = base + layout.rsrcSectionHeader;
  StoreLE32(section + kSectionVirtualSize, uint32_t(virtualSize));
  StoreLE32(section + kSectionRawSize, rawSize);
  StoreLE32(base + layout.resourceDirectory + 4, uint32_t(virtualSize));
  StoreLE32(base + layout.rsrcRawOffset + kPayloadEntryOffset + 4, uint32_t(payloadSize));
  StoreLE32(opt + kOptInitializedData, LoadLE32(opt + kOptInitializedData) + growth);
  StoreLE32(opt + kOptImageSize, LoadLE32(opt + kOptImageSize) + growth);

  // The file is the image up to the payload, the payload, and zeros to the end of the section.
  image.resize(size_t(layout.rsrcRawOffset) + kStubPayloadOffset);
  out.padding = size_t(rawSize - kStubPayloadOffset - payloadSize);
  out.head.swap(image);
  out.payload = parts.payload;
  return true;
}

}  // namespace lumo
