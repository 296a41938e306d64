/*
 * Writes and reads the 列表项目 byte set: the count, then each item's counted text and value, then a
 * check-state block. The block is written only when some item is checked, so the reader treats its
 * absence as nothing checked.
 */
#include "units/item_list.h"

#include <algorithm>

#include "base/le.h"

namespace lumo::units {

std::string EncodeItemList(const std::vector<ListItem>& items) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U32(uint32_t(items.size()));
  for (const ListItem& item : items) {
    w.CountedBytes(item.text);
    w.I32(item.value);
  }
  if (std::any_of(items.begin(), items.end(), [](const ListItem& i) { return i.checked; })) {
    w.U32(kCheckStatesMark);
    w.U8(kCheckStatesVersion);
    for (const ListItem& item : items) w.U8(item.checked ? 1 : 0);
  }
  return std::string(out.begin(), out.end());
}

bool DecodeItemList(std::string_view bytes, std::vector<ListItem>* items, std::string* message) {
  items->clear();
  if (bytes.empty()) return true;
  auto damaged = [&]() {
    items->clear();
    if (message) *message = "列表项目的数据已损坏，已清空列表。";
    return false;
  };
  ByteReader r(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const uint32_t count = r.U32();
  // Every item takes at least 8 bytes: a count beyond what is left is damage, not a reason
  // to reserve memory.
  if (!r.ok() || count > r.remaining() / 8) return damaged();
  items->reserve(count);
  for (uint32_t n = 0; n < count; ++n) {
    ListItem item;
    if (!r.CountedBytes(&item.text)) return damaged();
    item.value = r.I32();
    if (!r.ok()) return damaged();
    items->push_back(std::move(item));
  }
  // Ending right after the items is the layout without check states.
  if (r.AtEnd()) return true;
  // The check states of a 选择列表框.
  if (r.U32() != kCheckStatesMark || r.U8() != kCheckStatesVersion || !r.ok() || r.remaining() != count)
    return damaged();
  for (ListItem& item : *items) {
    const uint8_t state = r.U8();
    // Only 0 and 1 are states; any other byte clears the list.
    if (state > 1) return damaged();
    item.checked = state == 1;
  }
  return r.ok() && r.AtEnd() ? true : damaged();
}

}  // namespace lumo::units
