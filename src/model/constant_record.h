#pragma once
// ConstantRecord: the packed record of a constant, picture resource or sound resource (kind 8,
// tags 1, 2, 3), all in one table in insertion order:
//   0 flags (2, carried unchanged), 2 name, remark (zero-terminated), then the value.
// A constant's value is one expression element of statement code; a resource's value is a 32-bit
// byte count followed by the file data.
#include <cstdint>
#include <string>
#include <vector>

#include "model/record_table.h"

namespace lumo {

inline constexpr uint8_t kEmptyElement = 22;  // expression element "nothing"

// Value of a new constant: the empty element.
inline std::vector<uint8_t> NewConstantValue() { return {kEmptyElement}; }
// Value of a new picture or sound resource: a zero byte count.
inline std::vector<uint8_t> NewResourceValue() { return {0, 0, 0, 0}; }

struct ConstantRecord {
  uint16_t flags = 0;
  std::string name;
  std::string remark;
  std::vector<uint8_t> value;

  std::vector<uint8_t> Build() const;
  // Fails when the flags, the name or the remark are cut short.
  static bool Parse(const uint8_t* record, int32_t length, ConstantRecord& out);

  // A new item of the tag (kTagConstant, kTagPicture or kTagSound) with its empty value.
  static ConstantRecord New(uint32_t tag, std::string name);
};

// Position of the value inside a record, or -1 when the name or remark are not terminated.
int32_t ConstantValueOffset(const uint8_t* record, int32_t length);

// Adds a new constant or resource with an empty value; returns its id.
ItemId AddNewConstant(ConstantTable& table, uint32_t tag, const std::string& name);

// The file data of a resource record (count bounded by the record), empty when malformed.
std::vector<uint8_t> ResourceData(const uint8_t* record, int32_t length);

}  // namespace lumo
