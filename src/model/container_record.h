#pragma once
// ContainerRecord: the packed record of a variable, parameter or member (kind 5):
//   0 data type (4), 4 flags (2), 6 array-bounds field (1 + 4n, or 5), name, remark (zero-terminated).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/data_type.h"
#include "model/record_table.h"

namespace lumo {

enum ContainerFlags : uint16_t {
  kContainerStatic = 0x0001,    // "静态": a local keeps its value between calls
  kContainerByRef = 0x0002,     // "参考" (DLL command parameters: "传址")
  kContainerOptional = 0x0004,  // "可空": a parameter may be omitted
  kContainerArray = 0x0008,     // "数组": parameter is an array whose bounds are not given
};

struct ContainerRecord {
  DataTypeCode type = 0;
  uint16_t flags = 0;
  std::vector<uint8_t> bounds{0};  // the array-bounds field
  std::string name;
  std::string remark;

  std::vector<uint8_t> Build() const;
  // Reads a record; fails when the fixed part, the bounds field or the name is cut short.
  static bool Parse(const uint8_t* record, int32_t length, ContainerRecord& out);
};

// Adds a container record to a table under a new id with the given tag (Add of the table).
ItemId AddContainer(ContainerTable& table, const ContainerRecord& record, uint32_t tag);

// Fields read in place (0 for a record too short).
DataTypeCode ContainerTypeOf(const uint8_t* record, int32_t length);
uint16_t ContainerFlagsOf(const uint8_t* record, int32_t length);

// In-place edits keeping the other fields.
bool SetContainerType(ContainerTable& table, ItemId id, DataTypeCode type);
bool SetContainerFlags(ContainerTable& table, ItemId id, uint16_t flags);
bool SetContainerBounds(ContainerTable& table, ItemId id, const std::vector<uint8_t>& field);

}  // namespace lumo
