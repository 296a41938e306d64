#include "units/item_list.h"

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
  if (!r.AtEnd()) return damaged();
  return true;
}

}  // namespace lumo::units
