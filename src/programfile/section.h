#pragma once
// Framing of the program stream: magic, section records, their 92-byte headers and the
// encoded section names.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

constexpr uint32_t kStreamMagic1 = 0x46534451;  // "QDSF"
constexpr uint32_t kStreamMagic2 = 0x4F4D554C;  // "LUMO"
constexpr uint32_t SectionRecordMark = 0x15117319;

// SectionKey values, in the order sections are written.
enum SectionKey : uint32_t {
  kSectionSystemInfo = 0x02007319,
  kSectionUserInfo = 0x01007319,
  kSectionProgram = 0x61784031,
  kSectionResources = 0x04007319,
  kSectionInitialModules = 0x08007319,
  kSectionLosable = 0x05007319,
  kSectionEditInfo = 0x06007319,
  kSectionEnd = 0x07007319,
};

constexpr uint32_t kSectionFlagLosable = 1;

// The known sections: key, GBK name and flags. The end record has no name.
struct SectionKind {
  uint32_t key;
  const char* name;
  uint32_t flags;
};
const SectionKind* FindSectionKind(uint32_t key);
// All written sections in stream order (end record excluded).
const SectionKind* SectionKinds(size_t* count);

constexpr size_t kSectionNameBytes = 30;

// Name bytes as stored: the GBK name padded with zeros to 30 bytes, byte j XORed with byte
// ((j + 1) mod 4) of the key in little-endian order. Names longer than 30 bytes are cut.
std::array<uint8_t, kSectionNameBytes> EncodeSectionName(uint32_t key, std::string_view name);
// Inverse of EncodeSectionName; the result stops at the first zero byte after decoding.
std::string DecodeSectionName(uint32_t key, const uint8_t* stored);

struct SectionHeader {
  static constexpr size_t kSize = 92;
  uint32_t key = 0;
  std::array<uint8_t, kSectionNameBytes> encodedName{};
  uint32_t sequence = 0;
  uint32_t flags = 0;
  uint32_t dataSum = 0;
  uint32_t dataSize = 0;

  std::array<uint8_t, kSize> Serialize() const;
  static SectionHeader Parse(const uint8_t* bytes);
  std::string Name() const { return DecodeSectionName(key, encodedName.data()); }
  bool Losable() const { return (flags & kSectionFlagLosable) != 0; }
};

// Size of a whole section record before its data: mark, header sum, header.
constexpr size_t kSectionRecordHeadSize = 4 + 4 + SectionHeader::kSize;

}  // namespace lumo
