/*
 * Holds the table of known program-stream sections and the byte-level conversions of their names
 * and 92-byte headers. FindSectionKind and SectionKinds read that table, EncodeSectionName and
 * DecodeSectionName mask a name with the section key, and SectionHeader::Serialize and Parse place
 * the key, masked name and four counters at fixed little-endian offsets.
 */
#include "programfile/section.h"

#include <cstring>

#include "base/le.h"

namespace lumo {

namespace {

const SectionKind kKinds[] = {
    {kSectionSystemInfo, "系统信息段", 0},
    {kSectionUserInfo, "用户信息段", kSectionFlagLosable},
    {kSectionProgram, "程序段", 0},
    {kSectionResources, "程序资源段", 0},
    {kSectionInitialModules, "初始模块段", 0},
    {kSectionLosable, "可丢失程序段", kSectionFlagLosable},
    {kSectionEditInfo, "编辑信息段", kSectionFlagLosable},
};

}  // namespace

const SectionKind* FindSectionKind(uint32_t key) {
  for (const SectionKind& k : kKinds) {
    if (k.key == key) return &k;
  }
  return nullptr;
}

const SectionKind* SectionKinds(size_t* count) {
  *count = sizeof kKinds / sizeof kKinds[0];
  return kKinds;
}

std::array<uint8_t, kSectionNameBytes> EncodeSectionName(uint32_t key, std::string_view name) {
  std::array<uint8_t, kSectionNameBytes> out{};
  std::memcpy(out.data(), name.data(), name.size() < out.size() ? name.size() : out.size());
  uint8_t k[4];
  StoreLE32(k, key);
  // Byte j takes key byte (j + 1) mod 4: with key 0x02007319, stored as 19 73 00 02, bytes 0 to 3
  // are XORed with 0x73, 0x00, 0x02 and 0x19.
  for (size_t j = 0; j < out.size(); ++j) out[j] ^= k[(j + 1) % 4];
  return out;
}

std::string DecodeSectionName(uint32_t key, const uint8_t* stored) {
  uint8_t k[4];
  StoreLE32(k, key);
  std::string name;
  for (size_t j = 0; j < kSectionNameBytes; ++j) {
    uint8_t c = stored[j] ^ k[(j + 1) % 4];
    if (c == 0) break;
    name.push_back(char(c));
  }
  return name;
}

std::array<uint8_t, SectionHeader::kSize> SectionHeader::Serialize() const {
  // Bytes 34 to 35 and 52 to 91 stay zero, and Parse reads none of them.
  std::array<uint8_t, kSize> b{};
  StoreLE32(&b[0], key);
  std::memcpy(&b[4], encodedName.data(), kSectionNameBytes);
  StoreLE32(&b[36], sequence);
  StoreLE32(&b[40], flags);
  StoreLE32(&b[44], dataSum);
  StoreLE32(&b[48], dataSize);
  return b;
}

SectionHeader SectionHeader::Parse(const uint8_t* bytes) {
  SectionHeader h;
  h.key = LoadLE32(bytes);
  std::memcpy(h.encodedName.data(), bytes + 4, kSectionNameBytes);
  h.sequence = LoadLE32(bytes + 36);
  h.flags = LoadLE32(bytes + 40);
  h.dataSum = LoadLE32(bytes + 44);
  h.dataSize = LoadLE32(bytes + 48);
  return h;
}

}  // namespace lumo
