/*
 * Tests the parser of a single menu item record. MenuRecord writes a record field by field, and
 * the tests read it back, including a separator and every truncated prefix. A record must parse
 * once its title is complete. The handler that follows is read only when all four of its bytes are
 * present.
 */
#include "units/menu_items.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/le.h"

namespace lumo::units {
namespace {

std::vector<uint8_t> MenuRecord(const std::string& name, const std::string& title, uint32_t level, uint32_t flags,
                                uint32_t handler) {
  // The record starts with 24 zeroed bytes carrying a 32-bit value at offset 0. ByteWriter then
  // appends the name, remark, shortcut, level, flags, title and handler, followed by 16 zero
  // bytes.
  std::vector<uint8_t> r(24, 0);
  StoreLE32(r.data(), 0x00010003);
  ByteWriter w(r);
  w.Bytes(name.data(), name.size());
  w.U8(0);
  w.U8(0);  // remark
  w.U32(5);  // shortcut
  w.U32(level);
  w.U32(flags);
  w.Bytes(title.data(), title.size());
  w.U8(0);
  w.U32(handler);
  r.insert(r.end(), 16, 0);
  return r;
}

TEST(MenuItems, AMenuItemRecordIsReadFieldByField) {
  const std::vector<uint8_t> r = MenuRecord("打开", "打开(&O)...", 1, kMenuChecked | kMenuDisabled, 0x04000009);
  MenuItemDef item;
  // The item's id is taken from the third argument, not from the record.
  ASSERT_TRUE(ParseMenuItem(r.data(), int32_t(r.size()), 0x26000001, &item));
  EXPECT_EQ(item.id, 0x26000001u);
  EXPECT_EQ(item.name, "打开");
  EXPECT_EQ(item.title, "打开(&O)...");
  EXPECT_EQ(item.shortcut, 5);
  EXPECT_EQ(item.level, 1);
  EXPECT_EQ(item.flags, uint32_t(kMenuChecked | kMenuDisabled));
  EXPECT_EQ(item.handler, 0x04000009u);
  EXPECT_FALSE(item.separator());
  // An empty name with the title "-" marks a separator line.
  const std::vector<uint8_t> line = MenuRecord("", "-", 1, 0, 0);
  ASSERT_TRUE(ParseMenuItem(line.data(), int32_t(line.size()), 2, &item));
  EXPECT_TRUE(item.separator());
}

TEST(MenuItems, RecordsCutShortAreRefusedWithoutReadingPastTheirEnd) {
  const std::vector<uint8_t> r = MenuRecord("文件", "文件(&F)", 0, 0, 7);
  // Every cut before the title's end is refused; a record ending after its title has no handler.
  const size_t titleEnd = r.size() - 20;
  // The last 20 bytes are the 16 trailing zeros and the 4-byte handler. Cuts of length titleEnd to
  // titleEnd+3 parse with the handler left as 0.
  for (size_t n = 0; n < r.size(); ++n) {
    std::vector<uint8_t> cut(r.begin(), r.begin() + std::ptrdiff_t(n));  // its own allocation
    MenuItemDef item;
    const bool read = ParseMenuItem(cut.data(), int32_t(cut.size()), 1, &item);
    EXPECT_EQ(read, n >= titleEnd) << n;
    if (read && n < titleEnd + 4) EXPECT_EQ(item.handler, 0u) << n;
  }
}

}  // namespace
}  // namespace lumo::units
