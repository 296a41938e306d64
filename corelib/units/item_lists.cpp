/*
 * Encodes and decodes the dialog-edited item lists of the tab, tool bar, status bar and list view
 * units, and repairs damaged lists inside a unit's property values. Each encoder writes the shared
 * header through Header and then its items. Each decoder hands DecodeList a lambda that reads and
 * checks one item, while DecodeList checks the header, bounds the count and rejects leftover
 * bytes. CheckItemLists picks the decoder by unit type and uses DecodeItemList, whose layout has
 * no header, for the three list units.
 */
#include "units/item_lists.h"

#include "base/le.h"
#include "libraries/library_records.h"
#include "records/core_library.h"
#include "units/item_list.h"

namespace lumo::units {

namespace {

constexpr uint32_t kListMark = 0x494C554C;  // "LULI"
constexpr uint8_t kListVersion = 1;
// The fewest bytes an item of any kind takes (a page: its caption's byte count), which bounds
// the item count by what is left.
constexpr size_t kSmallestItem = 4;

// The header is 10 bytes: the 4-byte mark, the kind and version bytes, then the 4-byte count.
std::vector<uint8_t> Header(ItemListKind kind, size_t count) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U32(kListMark);
  w.U8(uint8_t(kind));
  w.U8(kListVersion);
  w.U32(uint32_t(count));
  return out;
}

std::string AsString(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Reads one alignment byte and rejects any value past kRight, so 3 or above is damage.
bool GetAlign(ByteReader& r, ItemAlign* align) {
  const uint8_t a = r.U8();
  if (!r.ok() || a > uint8_t(ItemAlign::kRight)) return false;
  *align = ItemAlign(a);
  return true;
}

// Reads the header and every item with `item`, which answers false for a damaged item.
template <typename T, typename ReadItem>
bool DecodeList(const std::string& data, ItemListKind kind, std::vector<T>* out,
                std::string* message, ReadItem item) {
  out->clear();
  if (data.empty()) return true;
  auto damaged = [&](const char* what) {
    out->clear();
    if (message) *message = std::string("项目列表数据") + what + "，已作为空列表处理。";
    return false;
  };
  ByteReader r(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  // The checks run in this order so that the message names the first thing wrong: a foreign mark,
  // then a list of another kind, then an unknown version.
  if (r.U32() != kListMark || !r.ok()) return damaged("不是本支持库所写的格式");
  if (r.U8() != uint8_t(kind) || !r.ok()) return damaged("不属于本单元的这个属性");
  if (r.U8() != kListVersion || !r.ok()) return damaged("的版本不受支持");
  const uint32_t count = r.U32();
  // The count is bounded by the smallest item size. With 12 bytes left after the header, at most 3
  // items can be claimed, and a larger count is damage rather than a request to reserve memory.
  if (!r.ok() || count > r.remaining() / kSmallestItem) return damaged("已损坏");
  out->reserve(count);
  for (uint32_t n = 0; n < count; ++n) {
    T value;
    if (!item(r, &value)) return damaged("已损坏");
    out->push_back(std::move(value));
  }
  // Bytes left after the last item mean the length is wrong, even when every item read cleanly.
  if (!r.AtEnd()) return damaged("的长度不对");
  return true;
}

}  // namespace

std::string EncodeTabPages(const std::vector<TabPage>& items) {
  std::vector<uint8_t> out = Header(ItemListKind::kTabPages, items.size());
  ByteWriter w(out);
  for (const TabPage& p : items) w.CountedBytes(p.caption);
  return AsString(out);
}

std::string EncodeToolButtons(const std::vector<ToolButton>& items) {
  std::vector<uint8_t> out = Header(ItemListKind::kToolButtons, items.size());
  ByteWriter w(out);
  for (const ToolButton& b : items) {
    w.CountedBytes(b.caption);
    w.CountedBytes(b.tip);
    w.I32(b.image);
    w.U8(uint8_t(b.style));
    // Both flags share one state byte, with checked as bit 1 and disabled as bit 2, so a checked,
    // disabled button stores 3.
    w.U8(uint8_t((b.checked ? 1 : 0) | (b.disabled ? 2 : 0)));
  }
  return AsString(out);
}

std::string EncodeStatusParts(const std::vector<StatusPart>& items) {
  std::vector<uint8_t> out = Header(ItemListKind::kStatusParts, items.size());
  ByteWriter w(out);
  for (const StatusPart& p : items) {
    w.CountedBytes(p.caption);
    w.I32(p.width);
    w.U8(uint8_t(p.align));
  }
  return AsString(out);
}

std::string EncodeColumns(const std::vector<ListColumn>& items) {
  std::vector<uint8_t> out = Header(ItemListKind::kColumns, items.size());
  ByteWriter w(out);
  for (const ListColumn& c : items) {
    w.CountedBytes(c.caption);
    w.I32(c.width);
    w.U8(uint8_t(c.align));
  }
  return AsString(out);
}

bool DecodeTabPages(const std::string& data, std::vector<TabPage>* out, std::string* message) {
  return DecodeList(data, ItemListKind::kTabPages, out, message,
                    [](ByteReader& r, TabPage* p) { return r.CountedBytes(&p->caption); });
}

bool DecodeToolButtons(const std::string& data, std::vector<ToolButton>* out,
                       std::string* message) {
  return DecodeList(data, ItemListKind::kToolButtons, out, message, [](ByteReader& r, ToolButton* b) {
    if (!r.CountedBytes(&b->caption) || !r.CountedBytes(&b->tip)) return false;
    b->image = r.I32();
    const uint8_t style = r.U8();
    const uint8_t state = r.U8();
    // An item is damaged when the read ran short, the style is past separator, the state has bits
    // beyond the two flags, or the image index is below -1.
    if (!r.ok() || style > uint8_t(ToolButtonStyle::kSeparator) || (state & ~3u) || b->image < -1)
      return false;
    b->style = ToolButtonStyle(style);
    b->checked = state & 1;
    b->disabled = state & 2;
    return true;
  });
}

bool DecodeStatusParts(const std::string& data, std::vector<StatusPart>* out,
                       std::string* message) {
  return DecodeList(data, ItemListKind::kStatusParts, out, message, [](ByteReader& r, StatusPart* p) {
    if (!r.CountedBytes(&p->caption)) return false;
    p->width = r.I32();
    // A status part's width may be -1, unlike a column's, which must be at least 0. The alignment
    // is read last.
    return r.ok() && p->width >= -1 && GetAlign(r, &p->align);
  });
}

bool DecodeColumns(const std::string& data, std::vector<ListColumn>* out, std::string* message) {
  return DecodeList(data, ItemListKind::kColumns, out, message, [](ByteReader& r, ListColumn* c) {
    if (!r.CountedBytes(&c->caption)) return false;
    c->width = r.I32();
    return r.ok() && c->width >= 0 && GetAlign(r, &c->align);
  });
}

bool CheckItemLists(UnitValues* values, std::string* message) {
  bool intact = true;
  // Own property p of the unit's type describes values[p]. Only library-dialog properties with
  // non-empty bytes are checked, since empty bytes already are the empty list.
  for (int32_t p = 0; p < int32_t(values->values.size()); ++p) {
    const PropertyInfo* info = OwnPropertyRecord(values->typeIndex, p);
    Value& v = values->values[size_t(p)];
    if (!info || info->kind != kPropLibraryDialog || v.bytes.empty()) continue;
    std::string why;
    bool ok = true;
    switch (values->typeIndex) {
      case corelib::kTypeComboBox:
      case corelib::kTypeListBox:
      case corelib::kTypeCheckListBox: {
        std::vector<ListItem> items;
        ok = DecodeItemList(v.bytes, &items, &why);
        break;
      }
      case corelib::kTypeTabControl: {
        std::vector<TabPage> items;
        ok = DecodeTabPages(v.bytes, &items, &why);
        break;
      }
      case corelib::kTypeToolBar: {
        std::vector<ToolButton> items;
        ok = DecodeToolButtons(v.bytes, &items, &why);
        break;
      }
      case corelib::kTypeStatusBar: {
        std::vector<StatusPart> items;
        ok = DecodeStatusParts(v.bytes, &items, &why);
        break;
      }
      case corelib::kTypeListView: {
        std::vector<ListColumn> items;
        ok = DecodeColumns(v.bytes, &items, &why);
        break;
      }
      default:
        // Other unit types have no item lists here, so their dialog properties are left as they
        // are.
        continue;
    }
    if (ok) continue;
    v.bytes.clear();  // the empty list
    // Only the first damaged property's name and reason go into the message. Every damaged list is
    // still cleared, and the result stays false.
    if (intact && message) *message = std::string("属性“") + (info->name ? info->name : "") + "”：" + why;
    intact = false;
  }
  return intact;
}

}  // namespace lumo::units
