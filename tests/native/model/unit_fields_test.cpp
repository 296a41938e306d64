// Fields of unit records changed in place: they agree with the parsed record, other bytes stay,
// and damaged records are refused without reading or writing outside them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/program_model.h"
#include "model/unit_fields.h"
#include "model/unit_record.h"

namespace lumo {
namespace {

UnitRecord Sample() {
  UnitRecord u;
  u.type = 0x0001000B;
  u.name = "按钮1";
  u.remark = "说明";
  u.left = -5;
  u.top = 7;
  u.width = 80;
  u.height = 24;
  u.parent = 0x16010001;
  u.children = {0x16010002, 0, 0x16010003};
  u.mousePointer = {0xFF, 0xFF, 0xFF, 0xFF, 9, 9};
  u.tagText = "标记";
  u.flags = 5;
  u.tabOrder = 4;
  u.events = {{0, 0x04010001}};
  u.properties = {1, 2, 3};
  return u;
}

// One model with one unit table per test; Put stores raw record bytes under kTagUnit and returns
// the new id, and Parsed reads them back through UnitRecord::Parse, failing the test if they no
// longer parse.
struct UnitFieldsTest : ::testing::Test {
  ProgramModel model;
  UnitTable units{&model};
  ItemId Put(const std::vector<uint8_t>& bytes) { return units.Add(bytes.data(), int32_t(bytes.size()), kTagUnit); }
  UnitRecord Parsed(ItemId id) {
    int32_t length = 0;
    const uint8_t* bytes = units.Find(id, &length);
    UnitRecord u;
    EXPECT_TRUE(UnitRecord::Parse(bytes, length, u));
    return u;
  }
};

TEST_F(UnitFieldsTest, FieldsAgreeWithTheParsedRecord) {
  const UnitRecord sample = Sample();
  const ItemId id = Put(sample.Build());
  int32_t v = 0;
  // Word-sized properties paired with the sample's values; kUnitPropVisible reads the flags word
  // (5) and kUnitPropTabOrder the tab order (4).
  const std::vector<std::pair<int32_t, int32_t>> words = {
      {kUnitPropLeft, -5}, {kUnitPropTop, 7}, {kUnitPropWidth, 80}, {kUnitPropHeight, 24},
      {kUnitPropVisible, 5}, {kUnitPropTabOrder, 4}};
  for (auto [property, want] : words) {
    ASSERT_TRUE(ReadUnitWord(units, id, property, &v)) << property;
    EXPECT_EQ(v, want) << property;
  }
  std::string text;
  ASSERT_TRUE(ReadUnitText(units, id, kUnitPropTag, &text));
  EXPECT_EQ(text, "标记");
  std::vector<uint8_t> block;
  ASSERT_TRUE(ReadUnitBlock(units, id, kUnitPropMousePointer, &block));
  EXPECT_EQ(block, sample.mousePointer);
  std::vector<uint32_t> children;
  ASSERT_TRUE(ReadUnitChildren(units, id, &children));
  EXPECT_EQ(children, sample.children);

  // Writes change only their field.
  UnitRecord want = sample;
  // Each write below is mirrored in want, so the final comparison of the whole parsed record also
  // proves that no other field changed.
  ASSERT_TRUE(WriteUnitWord(units, id, kUnitPropHeight, 31));
  want.height = 31;
  ASSERT_TRUE(WriteUnitText(units, id, kUnitPropRemark, "长一些的说明"));
  want.remark = "长一些的说明";
  // The explicit length keeps the zero byte inside the string; the stored name ends at it, so only
  // the part before the zero remains.
  ASSERT_TRUE(WriteUnitText(units, id, kUnitPropName, std::string("甲\0乙", 5)));  // ends at the zero
  want.name = "甲";
  const std::vector<uint8_t> pointer{1, 0, 0, 0};
  ASSERT_TRUE(WriteUnitBlock(units, id, kUnitPropMousePointer, pointer));
  want.mousePointer = pointer;
  ASSERT_TRUE(WriteUnitBlock(units, id, kUnitDataBlock, std::vector<uint8_t>{7, 7, 7, 7, 7}));
  want.properties = {7, 7, 7, 7, 7};
  // Inserting at index 1 with a separator count of 2 puts two zero words next to the new entry, as
  // the expected list shows.
  ASSERT_TRUE(InsertChildEntry(units, id, 1, 0x16010009, 2));
  want.children = {0x16010002, 0, 0, 0x16010009, 0, 0x16010003};
  EXPECT_EQ(Parsed(id), want);
  // Taken out again with its separators, also when the index given is stale.
  EXPECT_EQ(RemoveChildEntry(units, id, 0, 0x16010009, 2), 3);
  want.children = sample.children;
  EXPECT_EQ(Parsed(id), want);
  // The entry is already gone, so a second removal reports -1.
  EXPECT_EQ(RemoveChildEntry(units, id, 0, 0x16010009), -1);
  // Numbers that name no such field.
  EXPECT_FALSE(ReadUnitWord(units, id, kUnitPropName, &v));
  EXPECT_FALSE(ReadUnitText(units, id, kUnitPropLeft, &text));
  EXPECT_FALSE(ReadUnitBlock(units, id, 5, &block));
}

TEST_F(UnitFieldsTest, DamagedRecordsAreRefusedWithinTheirBytes) {
  const std::vector<uint8_t> good = Sample().Build();
  // Every reader and writer runs on each damaged record; their results are ignored, since the test
  // only requires that none of them touches bytes outside the record.
  auto exercise = [&](const std::vector<uint8_t>& bytes) {
    units.Clear();
    const ItemId id = Put(bytes);
    int32_t length = 0;
    const uint8_t* record = units.Find(id, &length);
    UnitRecordLayout l;
    // Whenever a layout is found, its offsets must stay inside the record and the tag must come
    // before the flags.
    if (LocateUnitFields(record, length, &l)) {
      EXPECT_LE(l.properties, length);
      EXPECT_LT(l.tag, l.flags);
    }
    int32_t v = 0;
    std::string text;
    std::vector<uint8_t> block;
    std::vector<uint32_t> children;
    ItemId parent;
    ReadUnitWord(units, id, kUnitPropTabOrder, &v);
    ReadUnitText(units, id, kUnitPropTag, &text);
    ReadUnitBlock(units, id, kUnitDataBlock, &block);
    ReadUnitChildren(units, id, &children);
    ReadUnitParent(units, id, &parent);
    WriteUnitWord(units, id, kUnitPropFocusable, 1);
    WriteUnitText(units, id, kUnitPropRemark, "x");
    WriteUnitBlock(units, id, kUnitPropMousePointer, std::vector<uint8_t>{1});
    InsertChildEntry(units, id, 0, 0x16000009, 1);
    RemoveChildEntry(units, id, 0, 0x16000009, 1);
  };
  for (size_t cut = 0; cut < good.size(); ++cut) {
    std::vector<uint8_t> bytes(good.begin(), good.begin() + std::ptrdiff_t(cut));
    UnitRecordLayout l;
    // Only the own property data at the end may be cut without the record failing.
    const size_t propertyBytes = Sample().properties.size();
    EXPECT_EQ(LocateUnitFields(bytes.data(), int32_t(bytes.size()), &l), cut >= good.size() - propertyBytes) << cut;
    exercise(bytes);
  }
  for (size_t at = 0; at < good.size(); ++at)
    for (int bit = 0; bit < 8; ++bit) {
      std::vector<uint8_t> bytes = good;
      bytes[at] ^= uint8_t(1 << bit);
      exercise(bytes);
    }
}

}  // namespace
}  // namespace lumo
