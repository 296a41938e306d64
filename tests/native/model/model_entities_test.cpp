/*
 * Checks the model's entity types and the byte records they keep. It covers a new window's own
 * unit record, round trips of the unit, constant, container and report-unit records through Build
 * and Parse, and the list helpers on subprograms and program sets. Build packs a record struct
 * into bytes, tables store those bytes, and Parse reads them back. Parse returns false on a
 * truncated record or one whose counts claim more bytes than it holds. Most tests create a
 * ProgramModel first, because entities take it as owner and draw their serials from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/array_bounds.h"
#include "model/constant_record.h"
#include "model/container_record.h"
#include "model/program_model.h"
#include "model/report_def.h"
#include "model/unit_record.h"

namespace lumo {
namespace {

TEST(ModelEntities, NewWindowHasExactlyItsOwnUnit) {
  ProgramModel m;
  // The two numbers become the unit record's width and height; linkedSet stays zero until a window
  // program set is created for this window.
  WindowDef w(&m, 640, 480);
  EXPECT_EQ(w.linkedSet.value, 0u);
  // ASSERT rather than EXPECT, because At(0) below needs the record to exist.
  ASSERT_EQ(w.units.Count(), 1);
  EXPECT_EQ(w.units.IdAt(0).kind(), uint32_t(kKindUnit));
  EXPECT_EQ(w.units.IdAt(0).tag(), 0u);
  int32_t len = 0;
  const uint8_t* rec = w.units.At(0, &len);
  UnitRecord u;
  ASSERT_TRUE(UnitRecord::Parse(rec, len, u));
  EXPECT_EQ(u.type, 0x00010001u);
  EXPECT_EQ(u.name, "");
  EXPECT_EQ(u.remark, "");
  // Left and top default to 50; only the size comes from the constructor.
  EXPECT_EQ(u.left, 50);
  EXPECT_EQ(u.top, 50);
  EXPECT_EQ(u.width, 640);
  EXPECT_EQ(u.height, 480);
  EXPECT_EQ(u.flags, 1u);
  EXPECT_EQ(u.mousePointer, std::vector<uint8_t>(4, 0));
  EXPECT_TRUE(u.children.empty());
  EXPECT_TRUE(u.events.empty());
  EXPECT_EQ(w.scratchUnits.Count(), 0);

  // With no size given, the unit record takes kDefaultWindowWidth and kDefaultWindowHeight.
  WindowDef d(&m);
  ASSERT_TRUE(UnitRecord::Parse(d.units.At(0, &len), len, u));
  EXPECT_EQ(u.width, kDefaultWindowWidth);
  EXPECT_EQ(u.height, kDefaultWindowHeight);

  uint32_t before = m.nextSerial;
  // The ForReading tag builds an empty window with no unit record, so no serial is drawn from the
  // model.
  WindowDef forReading(&m, WindowDef::ForReading{});
  EXPECT_EQ(forReading.units.Count(), 0);
  EXPECT_EQ(m.nextSerial, before) << "a window made for reading issues no serial";
}

// Every field is set to a non-default value, including the zero-named ones, so equality after
// Parse shows that each field is both written and read back.
TEST(ModelEntities, UnitRecordRoundTripsEveryField) {
  UnitRecord u;
  u.type = 0x00010005;
  u.zero2 = 7;
  u.zero3[3] = 9;
  u.name = "按钮1";
  u.remark = "说明";
  u.left = -5;
  u.top = 6;
  u.width = 70;
  u.height = 80;
  u.zero8 = 1;
  u.parent = 0x16010000;
  // The zero entry in the middle checks that Parse keeps child slots as stored instead of dropping
  // empty ones.
  u.children = {0x16010001, 0, 0x16010002};
  u.mousePointer = {1, 2, 3};
  u.tagText = "标记";
  u.zero13 = 2;
  u.flags = kUnitVisible | kUnitFocusable;
  u.tabOrder = 4;
  u.events = {{-1, 0x04010000}, {0, 0x04010001}};
  u.zero17[19] = 5;
  u.properties = {9, 8, 7};
  std::vector<uint8_t> bytes = u.Build();
  // The name is stored zero-terminated at kUnitNameOffset, so building a std::string from the raw
  // pointer stops at the terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + kUnitNameOffset)), "按钮1");
  UnitRecord back;
  ASSERT_TRUE(UnitRecord::Parse(bytes.data(), int32_t(bytes.size()), back));
  EXPECT_EQ(back, u);

  // A stored window handle is read as 0.
  u.windowHandle = 0x1234;
  bytes = u.Build();
  ASSERT_TRUE(UnitRecord::Parse(bytes.data(), int32_t(bytes.size()), back));
  EXPECT_EQ(back.windowHandle, 0u);
}

TEST(ModelEntities, UnitRecordWithLyingCountsOrCutShortFails) {
  UnitRecord u;
  u.name = "a";
  u.children = {1, 2};
  std::vector<uint8_t> good = u.Build();
  // Every truncation fails cleanly.
  for (size_t n = 0; n < good.size(); ++n) {
    UnitRecord back;
    // Streaming n labels the prefix length that Parse wrongly accepted.
    EXPECT_FALSE(UnitRecord::Parse(good.data(), int32_t(n), back)) << n;
  }
  // Child count at its position claims a huge number.
  size_t childCountAt = 24 + 2 + 1 + 4 + 16 + 4 + 4;
  std::vector<uint8_t> lying = good;
  // 0x40000000 children would need far more bytes than the record has, so Parse must fail rather
  // than read past the end.
  StoreLE32(&lying[childCountAt], 0x40000000);
  UnitRecord back;
  EXPECT_FALSE(UnitRecord::Parse(lying.data(), int32_t(lying.size()), back));
}

// 0x8000 gives 0 even when 0x10000 is also set (0x18000), so that bit takes precedence; 0x10000 or
// 0x20000 alone gives 1; no flags gives 5.
TEST(ModelEntities, NewUnitFlagsFromTypeFlags) {
  EXPECT_EQ(NewUnitFlags(0x8000), 0u);
  EXPECT_EQ(NewUnitFlags(0x18000), 0u);
  EXPECT_EQ(NewUnitFlags(0x10000), 1u);
  EXPECT_EQ(NewUnitFlags(0x20000), 1u);
  EXPECT_EQ(NewUnitFlags(0), 5u);
}

TEST(ModelEntities, NewConstantAndResourceValues) {
  ProgramModel m;
  ConstantTable& t = m.constants();
  ItemId c = AddNewConstant(t, kTagConstant, "常量1");
  ItemId p = AddNewConstant(t, kTagPicture, "图片1");
  ItemId s = AddNewConstant(t, kTagSound, "声音1");
  // kindAndTag is the top byte of the id: 0x18 is tag 1, kind 8, and pictures and sounds differ
  // only in the tag (2 and 3).
  EXPECT_EQ(c.kindAndTag(), 0x18u);
  EXPECT_EQ(p.kindAndTag(), 0x28u);
  EXPECT_EQ(s.kindAndTag(), 0x38u);
  struct Case {
    ItemId id;
    std::vector<uint8_t> value;
  } cases[] = {{c, {22}}, {p, {0, 0, 0, 0}}, {s, {0, 0, 0, 0}}};
  for (const Case& k : cases) {
    int32_t len = 0;
    const uint8_t* rec = t.Find(k.id, &len);
    ConstantRecord r;
    ASSERT_TRUE(ConstantRecord::Parse(rec, len, r));
    EXPECT_EQ(r.flags, 0);
    EXPECT_EQ(r.value, k.value);
    EXPECT_EQ(r.name, std::string(t.NameOf(rec, len)));
  }
  // Resource data is bounded by the record.
  ConstantRecord res;
  res.name = "图";
  // The value holds a 32-bit little-endian byte count (3) and then that many data bytes.
  res.value = {3, 0, 0, 0, 'a', 'b', 'c'};
  std::vector<uint8_t> b = res.Build();
  EXPECT_EQ(ResourceData(b.data(), int32_t(b.size())), (std::vector<uint8_t>{'a', 'b', 'c'}));
  // The value is the last 7 bytes of the built record, so size minus 7 is the low byte of its
  // count; 200 is far past the three data bytes.
  b[b.size() - 7] = 200;  // count beyond the record
  // An over-long count yields nothing at all, not a partial copy.
  EXPECT_TRUE(ResourceData(b.data(), int32_t(b.size())).empty());
}

TEST(ModelEntities, ContainerRecordRoundTrip) {
  ContainerRecord c;
  c.type = 0x41010000;
  c.flags = kContainerByRef | kContainerOptional;
  c.bounds = MakeArrayBounds({4, 5});
  c.name = "参数";
  c.remark = "说明";
  std::vector<uint8_t> b = c.Build();
  // 4 type bytes, 2 flag bytes, 9 bounds bytes (one count byte plus 4 per dimension, for two
  // dimensions), then the name and the remark at 5 bytes each including terminators.
  EXPECT_EQ(b.size(), 4u + 2 + 9 + 5 + 5);
  ContainerRecord back;
  ASSERT_TRUE(ContainerRecord::Parse(b.data(), int32_t(b.size()), back));
  EXPECT_EQ(back.type, c.type);
  EXPECT_EQ(back.flags, c.flags);
  EXPECT_EQ(back.bounds, c.bounds);
  EXPECT_EQ(back.name, c.name);
  EXPECT_EQ(back.remark, c.remark);
}

TEST(ModelEntities, ReportUnitRecordKeepsTheRest) {
  ReportUnitRecord r;
  r.type = 0x00020003;
  r.name = "标签";
  r.rest = {1, 2, 3};
  std::vector<uint8_t> b = r.Build();
  ProgramModel m;
  ReportDef report(&m);
  // The record goes into the report's unit table under tag 0, and the table gives the id kind
  // kKindReportUnit.
  ItemId id = report.units.Add(b.data(), int32_t(b.size()), 0);
  EXPECT_EQ(id.kind(), uint32_t(kKindReportUnit));
  EXPECT_EQ(report.units.NameAt(0), "标签");
  ReportUnitRecord back;
  ASSERT_TRUE(ReportUnitRecord::Parse(b.data(), int32_t(b.size()), back));
  EXPECT_EQ(back.rest, r.rest);
  // Six bytes cannot hold the whole record, so Parse refuses it.
  EXPECT_FALSE(ReportUnitRecord::Parse(b.data(), 6, back));
}

TEST(ModelEntities, DllCommandEntryNameDefaultsToOwnName) {
  ProgramModel m;
  DllCommand d(&m);
  d.name = "信息框";
  d.libraryFile = "user32.dll";
  // With entryName empty, the call uses the command's own name.
  EXPECT_EQ(d.EntryNameForCall(), "信息框");
  d.entryName = "MessageBoxA";
  EXPECT_EQ(d.EntryNameForCall(), "MessageBoxA");
}

TEST(ModelEntities, SubprogramBlocksAndProgramSetList) {
  ProgramModel m;
  Subprogram s(&m);
  // kBlockStatements selects code[5]; Block(n) for n from 1 to 6 maps to code[n-1].
  s.Block(kBlockStatements).AppendU8(1);
  EXPECT_EQ(s.code[5].size(), 1);
  EXPECT_EQ(&s.Block(0), &s.code[5]);  // numbers outside 1..6 never index out of the array
  EXPECT_EQ(&s.Block(1), &s.code[0]);
  s.attributes = 2;
  EXPECT_TRUE(s.IsCarrier());

  ProgramSet p(&m);
  // Inserting at 0 twice and then at -1, which appends, gives the order 0x04010002, 0x04010001,
  // 0x04010003.
  p.InsertSubprogramId(0, ItemId(0x04010001));
  p.InsertSubprogramId(0, ItemId(0x04010002));
  p.InsertSubprogramId(-1, ItemId(0x04010003));
  ASSERT_EQ(p.SubprogramCount(), 3);
  EXPECT_EQ(p.SubprogramIdAt(0), ItemId(0x04010002));
  EXPECT_EQ(p.SubprogramIdAt(2), ItemId(0x04010003));
  EXPECT_TRUE(p.RemoveSubprogramId(ItemId(0x04010001)));
  // The id is already gone, so the second remove reports false.
  EXPECT_FALSE(p.RemoveSubprogramId(ItemId(0x04010001)));
  // An index past the end gives a zero id instead of failing.
  EXPECT_EQ(p.SubprogramIdAt(5).value, 0u);
  // A stored list with a stray partial entry is read as whole entries only.
  p.subprograms.AppendU8(7);
  // The list is 4 bytes per id, so 8 bytes plus one stray byte still count as 2 entries.
  EXPECT_EQ(p.SubprogramCount(), 2);
  p.InsertSubprogramId(-1, ItemId(0x04010004));
  EXPECT_EQ(p.SubprogramCount(), 3);
  // Inserting drops the stray byte first: three whole ids make 12 bytes, not 13.
  EXPECT_EQ(p.subprograms.size(), 12);
}

}  // namespace
}  // namespace lumo
