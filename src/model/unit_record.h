#pragma once
// UnitRecord: the packed record of a window unit or menu item (kind 6). In order:
//   1 unit type (4)            2 zero (4)            3 zero (16)
//   4 name (text, offset 24)   5 remark (text)       6 window-handle slot (4, 0 when stored)
//   7 left, top, width, height (4 x 4, signed)       8 zero (4)
//   9 parent unit id (4)      10 child count k + k child ids (0 separates pages of a tab box)
//  11 mouse-pointer data: byte count m + m bytes    12 tag text ("标记")
//  13 zero (4)                14 flags (4)          15 tab order (4)
//  16 event count e + e pairs (event number, handler subprogram id)
//  17 zero (20)               18 the unit type's own property data (rest of the record)
// The zero fields are carried unchanged.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/data_type.h"
#include "model/item_id.h"

namespace lumo {

enum UnitFlags : uint32_t {
  kUnitVisible = 0x1,    // "可视"
  kUnitDisabled = 0x2,   // "禁止"
  kUnitFocusable = 0x4,  // "可停留焦点"
};

inline constexpr DataTypeCode kWindowUnitType = 0x00010001;  // unit type 1 of the core library
inline constexpr int32_t kUnitNameOffset = 24;

struct UnitRecord {
  DataTypeCode type = 0;
  uint32_t zero2 = 0;
  std::array<uint8_t, 16> zero3{};
  std::string name;
  std::string remark;
  uint32_t windowHandle = 0;
  int32_t left = 0, top = 0, width = 0, height = 0;
  uint32_t zero8 = 0;
  uint32_t parent = 0;
  std::vector<uint32_t> children;
  std::vector<uint8_t> mousePointer = std::vector<uint8_t>(4, 0);
  std::string tagText;
  uint32_t zero13 = 0;
  uint32_t flags = 0;
  int32_t tabOrder = 0;
  std::vector<std::pair<int32_t, uint32_t>> events;
  std::array<uint8_t, 20> zero17{};
  std::vector<uint8_t> properties;

  std::vector<uint8_t> Build() const;
  // Reads a record with every count bounded by the bytes that are left; fails when it is cut
  // short. The window-handle slot of stored data is read as 0.
  static bool Parse(const uint8_t* record, int32_t length, UnitRecord& out);

  bool operator==(const UnitRecord&) const = default;
};

// Flags of a new unit from its unit type's flags: 0 with type flag 0x8000, 1 with any of
// 0x30000, otherwise visible and focusable (5).
uint32_t NewUnitFlags(uint32_t unitTypeFlags);

}  // namespace lumo
