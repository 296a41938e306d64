#pragma once
// The item list of a 组合框, 列表框 or 选择列表框: the byte-set value of their property 列表项目
// (property kind 1024, edited in the unit's own dialog). Layout, little-endian:
//
//   uint32 item count n, then n items, each: uint32 text byte count m, m bytes of GBK text
//   (no terminator), int32 item value
//   only when an item is checked (选择列表框): the check states, appended as
//   uint32 mark 0x4B43554C ("LUCK"), uint8 layout version (1), then n bytes, 1 for a
//   checked item and 0 for one that is not
//
// A list without checked items has no check-state block, so it is the same bytes as before
// check states were kept; data without the block reads with nothing checked. An empty byte
// set is an empty list. The reader never trusts the bytes: a count larger than the bytes can
// hold, a text running past the end, a wrong mark, version or state byte, or bytes left over
// give an empty list, false and a message.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::units {

struct ListItem {
  std::string text;  // GBK
  int32_t value = 0;
  bool checked = false;  // 选择列表框 only; the other lists ignore it
  bool operator==(const ListItem&) const = default;
};

inline constexpr uint32_t kCheckStatesMark = 0x4B43554C;  // "LUCK"
inline constexpr uint8_t kCheckStatesVersion = 1;

std::string EncodeItemList(const std::vector<ListItem>& items);
bool DecodeItemList(std::string_view bytes, std::vector<ListItem>* items, std::string* message);

}  // namespace lumo::units
