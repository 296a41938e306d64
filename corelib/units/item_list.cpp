#include "units/item_list.h"

#include "base/le.h"

namespace lumo::units {

namespace {

void PutU32(std::string& out, uint32_t v) {
  uint8_t b[4];
  StoreLE32(b, v);
  out.append(reinterpret_cast<const char*>(b), 4);
}

}  // namespace

std::string EncodeItemList(const std::vector<ListItem>& items) {
  std::string out;
  PutU32(out, uint32_t(items.size()));
  for (const ListItem& item : items) {
    PutU32(out, uint32_t(item.text.size()));
    out += item.text;
    PutU32(out, uint32_t(item.value));
  }
  return out;
}

bool DecodeItemList(std::string_view bytes, std::vector<ListItem>* items, std::string* message) {
  items->clear();
  if (bytes.empty()) return true;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t size = bytes.size();
  auto damaged = [&]() {
    items->clear();
    if (message) *message = "列表项目的数据已损坏，已清空列表。";
    return false;
  };
  if (size < 4) return damaged();
  const uint32_t count = LoadLE32(p);
  size_t at = 4;
  // Every item takes at least 8 bytes: a count beyond what is left is damage, not a reason
  // to reserve memory.
  if (count > (size - at) / 8) return damaged();
  items->reserve(count);
  for (uint32_t n = 0; n < count; ++n) {
    if (size - at < 4) return damaged();
    const uint32_t length = LoadLE32(p + at);
    at += 4;
    if (length > size - at || size - at - length < 4) return damaged();
    ListItem item;
    item.text.assign(bytes.data() + at, length);
    at += length;
    item.value = int32_t(LoadLE32(p + at));
    at += 4;
    items->push_back(std::move(item));
  }
  if (at != size) return damaged();
  return true;
}

}  // namespace lumo::units
