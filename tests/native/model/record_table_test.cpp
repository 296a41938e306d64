/*
 * Tests RecordTable, mostly through ConstantTable. A table keeps one byte buffer: Count ids, then
 * Count offsets into the record area, then the records, each after a 32-bit length word. Adding,
 * inserting, removing, moving, editing bytes inside a record, copying and pasting must all leave
 * that layout intact, so the fixture runs ValidLayout after changes. Names and remarks are
 * zero-terminated strings at an offset that depends on the record kind. Damaged layouts are
 * refused whole, and records whose fields claim more bytes than they hold read as empty names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/container_record.h"
#include "model/program_model.h"
#include "model/record_table.h"

namespace lumo {
namespace {

// A constant table (name at offset 2) with records "ab" "cd" "ef", each: flags, name, remark,
// value byte.
class RecordTableTest : public ::testing::Test {
 protected:
  // Two zero flag bytes, the name and its terminator, the remark and its terminator, then the
  // value; "ab" with "ra" gives 2 + 3 + 3 + 1 = 9 bytes.
  ItemId AddConstant(ConstantTable& t, const std::string& name, const std::string& remark = "",
                     std::vector<uint8_t> value = {22}) {
    std::vector<uint8_t> r = {0, 0};
    r.insert(r.end(), name.begin(), name.end());
    r.push_back(0);
    r.insert(r.end(), remark.begin(), remark.end());
    r.push_back(0);
    r.insert(r.end(), value.begin(), value.end());
    return t.Add(r.data(), int32_t(r.size()), kTagConstant);
  }
  // Checks the documented layout directly in the buffer: ids, packed offsets, length words.
  static void ExpectConsistent(const RecordTable& t) {
    const ByteBuffer& b = t.buffer();
    EXPECT_TRUE(RecordTable::ValidLayout(t.Count(), b.data(), b.size()));
    if (t.Count() == 0) {
      // An empty table must have no buffer at all, not an empty header.
      EXPECT_EQ(b.size(), 0);
    }
  }
  std::vector<std::string> Names(const RecordTable& t) {
    std::vector<std::string> n;
    for (int32_t i = 0; i < t.Count(); ++i) n.emplace_back(t.NameAt(i));
    return n;
  }
  void SetUp() override {
    a = AddConstant(table, "ab", "ra");
    c = AddConstant(table, "cd", "rc");
    e = AddConstant(table, "ef", "re");
  }
  ProgramModel model;
  // The model is declared first so that it is built before the table that takes its address.
  ConstantTable table{&model};
  ItemId a, c, e;
};

TEST_F(RecordTableTest, AddLaysOutIdsOffsetsAndRecords) {
  EXPECT_EQ(table.Count(), 3);
  EXPECT_EQ(a.kindAndTag(), 0x18u);
  // Adds draw consecutive serials from the model.
  EXPECT_EQ(c.serial(), a.serial() + 1);
  const ByteBuffer& b = table.buffer();
  EXPECT_EQ(b.ReadU32(0), a.value);
  EXPECT_EQ(b.ReadU32(8), e.value);
  // Offsets relative to the record area, each record 4 + 9 bytes.
  EXPECT_EQ(b.ReadU32(12), 0u);
  EXPECT_EQ(b.ReadU32(16), 13u);
  EXPECT_EQ(b.ReadU32(20), 26u);
  EXPECT_EQ(b.ReadU32(24 + 13), 9u);
  EXPECT_EQ(b.size(), 24 + 39);
  ExpectConsistent(table);
  EXPECT_EQ(Names(table), (std::vector<std::string>{"ab", "cd", "ef"}));
  EXPECT_EQ(table.RemarkAt(1), "rc");
}

TEST_F(RecordTableTest, FindAnswersNothingForInvalidIdsEvenWhenStored) {
  int32_t len = 0, index = -1;
  const uint8_t* rec = table.Find(c, &len, &index);
  ASSERT_NE(rec, nullptr);
  // The length counts only the record, not its length word.
  EXPECT_EQ(len, 9);
  EXPECT_EQ(index, 1);
  // Store records under the invalid ids 0 and 0x00012345 (kind 0): Find must not see them.
  ASSERT_TRUE(table.Insert(0, ItemId(0), "\0\0x\0\0", 5));
  ASSERT_TRUE(table.Insert(0, ItemId(0x00012345), "\0\0y\0\0", 5));
  EXPECT_EQ(table.Find(ItemId(0)), nullptr);
  EXPECT_EQ(table.Find(ItemId(0x00012345)), nullptr);
  EXPECT_FALSE(table.Contains(ItemId(0)));
  // A valid kind and tag with a serial the table does not hold.
  EXPECT_EQ(table.Find(ItemId::Make(1, 8, 0x999999)), nullptr);
  ConstantTable empty(&model);
  EXPECT_EQ(empty.Find(a), nullptr);
  EXPECT_EQ(table.At(-1), nullptr);
  EXPECT_EQ(table.At(table.Count()), nullptr);
  EXPECT_EQ(table.IdAt(99).value, 0u);
}

TEST_F(RecordTableTest, InsertClampsPositionAndShiftsLaterOffsets) {
  ItemId x = ItemId::Make(1, 8, 0x200000), y = ItemId::Make(1, 8, 0x200001),
         z = ItemId::Make(1, 8, 0x200002);
  // Insert at 1 puts x after ab. Insert at -7 clamps to 0, so y comes first. Insert at 100 appends
  // z, which leaves e at index 4.
  ASSERT_TRUE(table.Insert(1, x, "\0\0x\0\0", 5));
  ASSERT_TRUE(table.Insert(-7, y, "\0\0y\0\0", 5));
  ASSERT_TRUE(table.Insert(100, z, "\0\0z\0\0", 5));
  EXPECT_EQ(Names(table), (std::vector<std::string>{"y", "ab", "x", "cd", "ef", "z"}));
  ExpectConsistent(table);
  EXPECT_FALSE(table.Insert(0, x, "\0\0x\0\0", 5)) << "a duplicate id must be refused";
  int32_t index = -1;
  ASSERT_NE(table.Find(e, nullptr, &index), nullptr);
  EXPECT_EQ(index, 4);
}

TEST_F(RecordTableTest, RemoveAndRemoveRange) {
  ASSERT_TRUE(table.Remove(1));
  EXPECT_EQ(Names(table), (std::vector<std::string>{"ab", "ef"}));
  ExpectConsistent(table);
  // Only two records remain, so index 2 is out of range.
  EXPECT_FALSE(table.Remove(2));
  ASSERT_TRUE(table.RemoveRange(0, 1));
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(table.buffer().size(), 0);
  // Both removed items were registered by RemoveRange; Remove does not register.
  EXPECT_EQ(model.removedNames().Count(), 2);
  std::string name;
  EXPECT_TRUE(model.removedNames().Lookup(e, &name));
  EXPECT_EQ(name, "ef");
  EXPECT_FALSE(model.removedNames().Lookup(c, &name));
}

TEST_F(RecordTableTest, RemovingTheOnlyRecordLeavesEmptyBufferAndCountZero) {
  ConstantTable one(&model);
  AddConstant(one, "only");
  // Removing the last record must clear the whole buffer; RemoveRange(0, 0) removes one record in
  // the same way.
  ASSERT_TRUE(one.Remove(0));
  EXPECT_EQ(one.Count(), 0);
  EXPECT_EQ(one.buffer().size(), 0);
  AddConstant(one, "again");
  ASSERT_TRUE(one.RemoveRange(0, 0));
  EXPECT_EQ(one.Count(), 0);
  EXPECT_EQ(one.buffer().size(), 0);
}

TEST_F(RecordTableTest, MiddleRangeRemovalKeepsOuterRecords) {
  ItemId g = AddConstant(table, "gh");
  // RemoveRange(1, 2) removes cd and ef from ab, cd, ef, gh.
  ASSERT_TRUE(table.RemoveRange(1, 2));
  EXPECT_EQ(Names(table), (std::vector<std::string>{"ab", "gh"}));
  ExpectConsistent(table);
  EXPECT_NE(table.Find(g), nullptr);
  // A last index before the first is refused, and so is a last index past the end (2 in a
  // two-record table).
  EXPECT_FALSE(table.RemoveRange(1, 0));
  EXPECT_FALSE(table.RemoveRange(0, 2));
}

TEST_F(RecordTableTest, MoveKeepsIdsAndIgnoresBadPositions) {
  struct Case {
    int32_t from, to;
    bool ok;
    std::vector<std::string> names;
  } cases[] = {
      {0, 2, true, {"cd", "ef", "ab"}},
      {2, 0, true, {"ab", "cd", "ef"}},
      {1, 1, false, {"ab", "cd", "ef"}},
      {0, 3, false, {"ab", "cd", "ef"}},
      {-1, 0, false, {"ab", "cd", "ef"}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(table.Move(k.from, k.to), k.ok) << k.from << "->" << k.to;
    EXPECT_EQ(Names(table), k.names);
    ExpectConsistent(table);
  }
  // Ids and remarks travel with their records.
  EXPECT_EQ(table.IdAt(0), a);
  EXPECT_EQ(table.RemarkAt(0), "ra");
}

TEST_F(RecordTableTest, InRecordEditsFixLaterOffsets) {
  // The longer name grows the first record and shifts every later offset.
  ASSERT_TRUE(table.SetName(a, "a-much-longer-name"));
  ASSERT_TRUE(table.SetRemark(c, ""));
  // Offset 9 is the end of e's 9-byte record, so the three bytes are appended: the length becomes
  // 12, the value 22 stays at byte 8, and byte 11 is 3.
  ASSERT_TRUE(table.InsertBytes(e, 9, "\1\2\3", 3));
  ExpectConsistent(table);
  EXPECT_EQ(Names(table), (std::vector<std::string>{"a-much-longer-name", "cd", "ef"}));
  EXPECT_EQ(table.RemarkAt(0), "ra");  // remark follows the new name
  EXPECT_EQ(table.RemarkAt(1), "");
  EXPECT_EQ(table.RemarkAt(2), "re");
  int32_t len = 0;
  const uint8_t* rec = table.Find(e, &len);
  ASSERT_EQ(len, 12);
  EXPECT_EQ(rec[8], 22);
  EXPECT_EQ(rec[11], 3);
  // Deleting bytes 8 to 11 removes the value and the three inserted bytes, leaving "ef", "re" and
  // their terminators in 8 bytes.
  ASSERT_TRUE(table.DeleteBytes(e, 8, 4));
  // The two flag bytes are replaced by two bytes, so the record size does not change.
  ASSERT_TRUE(table.ReplaceBytes(c, 0, 2, "\7\0", 2));
  EXPECT_EQ(table.Find(e, &len)[len - 1], 0);  // remark terminator is now the last byte
  // Edits outside the record are refused and leave the table as it was.
  ByteBuffer before = table.buffer();
  // c's record is now 7 bytes, so a range from 5 to 15, a negative offset and a 100-byte delete
  // all fall outside it.
  EXPECT_FALSE(table.ReplaceBytes(c, 5, 10, "x", 1));
  EXPECT_FALSE(table.InsertBytes(c, -1, "x", 1));
  EXPECT_FALSE(table.DeleteBytes(c, 0, 100));
  EXPECT_FALSE(table.SetName(ItemId::Make(1, 8, 0x777777), "x"));
  EXPECT_EQ(table.buffer(), before);
  // ReplaceRecord swaps in a whole 10-byte record.
  ASSERT_TRUE(table.ReplaceRecord(c, "\0\0new\0rem\0", 10));
  EXPECT_EQ(table.NameAt(1), "new");
  ExpectConsistent(table);
}

TEST_F(RecordTableTest, NameWithEmbeddedZeroIsCutAtTheZero) {
  ASSERT_TRUE(table.SetName(c, std::string_view("x\0y", 3)));
  // Only the part before the zero is stored; otherwise the remark would read as "y".
  EXPECT_EQ(table.NameAt(1), "x");
  EXPECT_EQ(table.RemarkAt(1), "rc");
}

// Name matching ignores ASCII case ("AB" finds "ab", "容器a" finds "容器A"), matches whole names only,
// and never matches an empty name.
TEST_F(RecordTableTest, FindByNameComparesLikeTheLanguage) {
  AddConstant(table, "容器A");
  EXPECT_EQ(table.FindIdByName("AB"), a);
  EXPECT_TRUE(table.NameExists("容器a"));
  EXPECT_FALSE(table.NameExists(""));
  EXPECT_FALSE(table.NameExists("容器"));
  EXPECT_EQ(table.IndexOfName("ef"), 2);
}

TEST_F(RecordTableTest, CopyRangeToAnotherTableAndThroughABuffer) {
  ConstantTable other(&model);
  AddConstant(other, "zz");
  // CopyRangeTo copies records 1 to 2 inclusive with their ids to position 0 of the other table.
  ASSERT_TRUE(table.CopyRangeTo(1, 2, other, 0));
  EXPECT_EQ(Names(other), (std::vector<std::string>{"cd", "ef", "zz"}));
  EXPECT_EQ(other.IdAt(0), c);
  ExpectConsistent(other);
  EXPECT_FALSE(table.CopyRangeTo(1, 1, other)) << "ids already present";

  ByteBuffer clip;
  // The buffer form is the record count, the byte size, then the table bytes, the same form the
  // malformed-layout test builds by hand.
  ASSERT_TRUE(table.CopyRangeToBuffer(1, 2, clip));
  ConstantTable pasted(&model);
  // Position -1 in the empty table puts the records at the start.
  ASSERT_TRUE(pasted.InsertFromBuffer(-1, clip.data(), clip.size()));
  EXPECT_EQ(Names(pasted), (std::vector<std::string>{"cd", "ef"}));
  EXPECT_EQ(pasted.IdAt(1), e);
  ExpectConsistent(pasted);
  EXPECT_FALSE(pasted.InsertFromBuffer(0, clip.data(), clip.size())) << "same ids again";

  // The whole-table form round-trips through a reader.
  std::vector<uint8_t> out;
  ByteWriter w(out);
  // WriteTo and ReadFrom round-trip the buffer unchanged.
  table.WriteTo(w);
  ConstantTable read(&model);
  ByteReader r(out);
  ASSERT_TRUE(read.ReadFrom(r));
  EXPECT_EQ(read.buffer(), table.buffer());
  EXPECT_EQ(read.Count(), 3);
}

TEST_F(RecordTableTest, MalformedLayoutsAreRefused) {
  // Start from a good buffer and damage one field at a time.
  const ByteBuffer good = table.buffer();
  struct Case {
    const char* what;
    int32_t count;
    int32_t pos;  // byte to overwrite with value, or -1
    uint32_t value;
    int32_t truncate;
  } cases[] = {
      {"count too large", 9, -1, 0, 0},
      {"negative count", -1, -1, 0, 0},
      {"offset out of order", 3, 16, 14, 0},
      {"offset beyond area", 3, 20, 0x7FFFFFF0, 0},
      {"length beyond area", 3, 24 + 26, 1000, 0},
      {"negative length", 3, 24, 0xFFFFFFFF, 0},
      {"trailing garbage", 3, -1, 0, -1},
      {"cut short", 3, -1, 0, 5},
  };
  for (const Case& k : cases) {
    ByteBuffer b = good;
    if (k.pos >= 0) b.WriteU32(k.pos, k.value);
    if (k.truncate > 0) b.Resize(b.size() - k.truncate);
    if (k.truncate < 0) b.AppendU8(0);
    ConstantTable t(&model);
    // A failed Assign leaves the table empty rather than half-filled.
    EXPECT_FALSE(t.Assign(k.count, b)) << k.what;
    EXPECT_EQ(t.Count(), 0) << k.what;
    ByteBuffer form;
    form.AppendI32(k.count);
    form.AppendI32(b.size());
    form.Append(b.data(), b.size());
    // The same damaged data is also refused when it comes in buffer form.
    EXPECT_FALSE(t.InsertFromBuffer(0, form.data(), form.size())) << k.what;
    EXPECT_EQ(t.Count(), 0) << k.what;
  }
  ConstantTable t(&model);
  // The undamaged buffer is accepted, so each refusal above comes from the damage alone.
  EXPECT_TRUE(t.Assign(3, good));
}

TEST(RecordTableVariants, NamePositionsPerKind) {
  ProgramModel m;
  // Units: name at 24.
  UnitTable units(&m);
  std::vector<uint8_t> u(24, 0);
  // The explicit length of 10 keeps the embedded zero, so both the name and the remark go into the
  // record.
  for (char ch : std::string("按钮1\0备注", 10)) u.push_back(uint8_t(ch));
  u.push_back(0);
  ItemId uid = units.Add(u.data(), int32_t(u.size()), kTagUnit);
  // Top byte 0x16 is tag 1, kind 6.
  EXPECT_EQ(uid.kindAndTag(), 0x16u);
  EXPECT_EQ(units.NameAt(0), "按钮1");
  EXPECT_EQ(units.RemarkAt(0), "备注");
  // Report units: name at 4.
  ReportUnitTable reportUnits(&m);
  // A 4-byte type, then the name and the remark.
  reportUnits.Add("\1\0\0\0rn\0rr\0", 10, 0);
  EXPECT_EQ(reportUnits.NameAt(0), "rn");
  EXPECT_EQ(reportUnits.RemarkAt(0), "rr");
  // Containers: name after a bounds field of 1 + 4n bytes, or 5 for a count above 200.
  ContainerTable vars(&m);
  ContainerRecord cr;
  cr.type = kTypeInt;
  cr.name = "数组";
  cr.remark = "r";
  cr.bounds = {2, 10, 0, 0, 0, 3, 0, 0, 0};
  ItemId v = AddContainer(vars, cr, kTagGlobalVariable);
  EXPECT_EQ(vars.NameAt(0), "数组");
  EXPECT_EQ(vars.RemarkAt(0), "r");
  // A count of 201 is above 200, so the bounds field takes 5 bytes and the name is still found
  // after it.
  cr.bounds = {201, 1, 2, 3, 4};
  AddContainer(vars, cr, kTagGlobalVariable);
  EXPECT_EQ(vars.NameAt(1), "数组");
  // Setting the bounds moves the name, which is still found afterwards.
  ASSERT_TRUE(SetContainerBounds(vars, v, {0}));
  EXPECT_EQ(vars.NameAt(0), "数组");
  ASSERT_TRUE(SetContainerType(vars, v, kTypeText));
  ASSERT_TRUE(SetContainerFlags(vars, v, kContainerStatic));
  int32_t len = 0;
  const uint8_t* rec = vars.Find(v, &len);
  EXPECT_EQ(ContainerTypeOf(rec, len), kTypeText);
  EXPECT_EQ(ContainerFlagsOf(rec, len), kContainerStatic);
  EXPECT_EQ(len, 4 + 2 + 1 + 5 + 2);  // type, flags, no bounds, name, remark
}

TEST(RecordTableVariants, RecordsWithLyingFieldsReadAsEmptyNames) {
  ProgramModel m;
  ContainerTable vars(&m);
  // Bounds count 200 claims 801 bytes; the record is 10 bytes long.
  const uint8_t lying[] = {1, 0, 0, 0x80, 0, 0, 200, 'a', 0, 0};
  ItemId id = vars.Add(lying, sizeof(lying), 0);
  EXPECT_EQ(vars.NameAt(0), "");
  EXPECT_EQ(vars.RemarkAt(0), "");
  // The name position lies outside the record, so SetName refuses it.
  EXPECT_FALSE(vars.SetName(id, "x"));
  // A name without terminator ends at the record's end; a unit record shorter than 24 bytes
  // has no name at all.
  ConstantTable consts(&m);
  consts.Add("\0\0abc", 5, kTagConstant);
  EXPECT_EQ(consts.NameAt(0), "abc");
  EXPECT_EQ(consts.RemarkAt(0), "");
  UnitTable units(&m);
  units.Add("short", 5, 1);
  EXPECT_EQ(units.NameAt(0), "");
  // The record is shorter than the 24 bytes that come before a unit's name, so it has no remark
  // position to write to.
  EXPECT_FALSE(units.SetRemark(units.IdAt(0), "r"));
  ContainerRecord parsed;
  EXPECT_FALSE(ContainerRecord::Parse(lying, sizeof(lying), parsed));
}

TEST(RecordTableVariants, AddWithoutOwnerIssuesNothing) {
  // Without an owner the table has no serial source: Add returns a zero id and stores nothing.
  ConstantTable orphan(nullptr);
  EXPECT_EQ(orphan.Add("\0\0a\0\0", 5, 1).value, 0u);
  EXPECT_EQ(orphan.Count(), 0);
}

}  // namespace
}  // namespace lumo
