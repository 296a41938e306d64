/*
 * Checks how ItemId packs its fields and how ids and data-type codes are classified, plus the
 * system type table and serial allocation. An id holds the tag in its top 4 bits, the kind in the
 * next 4 and a 24-bit serial below them. Each object table joins its fixed kind and tag bits with
 * a serial from ProgramModel::NextSerial. A valid id needs both a nonzero kind and a nonzero
 * serial.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/data_type.h"
#include "model/item_id.h"
#include "model/program_model.h"

namespace lumo {
namespace {

TEST(ModelIds, FieldsAndValidity) {
  ItemId id = ItemId::Make(5, 2, 0x123456);
  // Tag 5 and kind 2 fill the top byte 0x52; serial 0x123456 fills the low 24 bits.
  EXPECT_EQ(id.value, 0x52123456u);
  EXPECT_EQ(id.kind(), 2u);
  EXPECT_EQ(id.tag(), 5u);
  EXPECT_EQ(id.serial(), 0x123456u);
  EXPECT_TRUE(id.valid());
  EXPECT_FALSE(ItemId(0x00123456).valid());  // kind 0
  EXPECT_FALSE(ItemId(0x41000000).valid());  // serial 0
  EXPECT_FALSE(IsValidId(ItemId()));
  // Out-of-range parts are masked, never spill into neighbouring fields.
  EXPECT_EQ(ItemId::Make(0x1F, 0x1A, 0x1FFFFFF).value, 0xFAFFFFFFu);
}

TEST(ModelIds, LabelsPerKindAndTag) {
  struct Case {
    uint32_t kind, tag;
    std::string label;
  } cases[] = {
      {1, 4, "自定义数据类型"}, {2, 5, "窗口"},       {3, 6, "报表"},
      {4, 0, "子程序"},         {5, 0, "全局容器"},   {5, 1, "程序集容器"},
      {5, 2, "局部容器"},       {5, 3, "成员容器"},   {5, 4, "DLL命令参数"},
      {6, 0, "窗口单元"},       {7, 0, "报表单元"},   {8, 1, "常量"},
      {8, 2, "图片资源"},       {8, 3, "声音资源"},   {9, 0, "程序集"},
      {9, 1, "程序集"},         {10, 0, "Dll命令"},   {5, 9, ""},
      {0, 0, ""},
  };
  // Serial 1 is used only to give each id a nonzero serial. The label depends on both kind and
  // tag: kind 9 gives the same label for tags 0 and 1, and unknown pairs give an empty string.
  for (const Case& c : cases)
    EXPECT_EQ(ItemKindLabel(ItemId::Make(c.tag, c.kind, 1)), c.label) << c.kind << "/" << c.tag;
}

TEST(ModelDataTypes, ClassifiedByTopBits) {
  struct Case {
    DataTypeCode code;
    TypeClass cls;
  } cases[] = {
      {0, TypeClass::None},
      {kTypeInt, TypeClass::System},
      {0xBFFFFFFF, TypeClass::System},
      {0x41000010, TypeClass::Program},
      {0x7FFFFFFF, TypeClass::Program},
      {0x00010001, TypeClass::Library},
      {0xC0010001, TypeClass::Library},
  };
  // The class comes from the top two bits. Binary 10 means system (up to 0xBFFFFFFF) and 01 means
  // program (0x41000010 to 0x7FFFFFFF). Both 00 and 11 mean library, and the code 0 alone means
  // none.
  for (const Case& c : cases) EXPECT_EQ(ClassifyType(c.code), c.cls) << std::hex << c.code;
  EXPECT_TRUE(IsUserTypeCode(0x41000010));
  // Window and report type codes use the same top bytes as window and report ids (0x52 and 0x63),
  // and user types use 0x41.
  EXPECT_TRUE(IsWindowTypeCode(0x52000010));
  EXPECT_TRUE(IsReportTypeCode(0x63000010));
  // Library number and type index are stored one-based: LibraryTypeCode(0, 0) is 0x00010001, and
  // 0x00030007 decodes to library 2, type 6.
  EXPECT_EQ(LibraryTypeCode(0, 0), 0x00010001u);
  EXPECT_EQ(LibraryNumberOf(0x00030007), 2);
  EXPECT_EQ(LibraryTypeIndexOf(0x00030007), 6);
}

TEST(ModelDataTypes, SystemTypeTable) {
  ASSERT_EQ(kSystemTypeCount, 11);
  const SystemTypeInfo* t = FindSystemType(0x80000301);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->name, "整数型");
  EXPECT_STREQ(t->inputName, "int");
  EXPECT_EQ(FindSystemTypeByName("TEXT")->code, kTypeText);
  EXPECT_EQ(FindSystemTypeByName("子程序指针")->code, kTypeSubPtr);
  // A code outside the table and an empty name both give nullptr.
  EXPECT_EQ(FindSystemType(0x80000007), nullptr);
  EXPECT_EQ(FindSystemTypeByName(""), nullptr);
  // Codes are distinct and all of the system class.
  for (int i = 0; i < kSystemTypeCount; ++i) {
    // The nested loop compares each pair once, so any duplicate code in the table fails.
    EXPECT_TRUE(IsSystemType(kSystemTypes[i].code));
    for (int j = i + 1; j < kSystemTypeCount; ++j) EXPECT_NE(kSystemTypes[i].code, kSystemTypes[j].code);
  }
}

TEST(ModelSerials, StartAt0x10000AndWrapAfterLast) {
  ProgramModel m;
  // The counter starts one below 0x10000, and NextSerial increments before returning, so the first
  // serial issued is 0x10000.
  EXPECT_EQ(m.nextSerial, 0xFFFFu);
  EXPECT_EQ(m.NextSerial(), 0x10000u);
  EXPECT_EQ(m.NextSerial(), 0x10001u);
  m.nextSerial = 0xFFFFFE;
  EXPECT_EQ(m.NextSerial(), 0xFFFFFFu);
  // After the last 24-bit serial 0xFFFFFF, allocation wraps to 0x10000, never to 0, so no issued
  // id has a zero serial.
  EXPECT_EQ(m.NextSerial(), 0x10000u);
  // A damaged counter beyond 24 bits must not produce serials that spill into the kind bits.
  m.nextSerial = 0x12345678;
  EXPECT_EQ(m.NextSerial(), 0x10000u);
}

TEST(ModelSerials, TablesCombineTheirBitsWithTheSerial) {
  ProgramModel m;
  struct Case {
    ItemId id;
    uint32_t top;
  };
  Case cases[] = {
      {m.userTypes().Add(std::make_unique<UserType>(&m)), 0x41},
      {m.windows().Add(std::make_unique<WindowDef>(&m)), 0x52},
      {m.reports().Add(std::make_unique<ReportDef>(&m)), 0x63},
      {m.subprograms().Add(std::make_unique<Subprogram>(&m)), 0x04},
      {m.dllCommands().Add(std::make_unique<DllCommand>(&m)), 0x0A},
      {m.programSets().Add(std::make_unique<ProgramSet>(&m)), 0x09},
      {m.programSets().Add(std::make_unique<ProgramSet>(&m), kTagWindowProgramSet), 0x19},
  };
  for (const Case& c : cases) {
    // Expected top bytes: user types 0x41, windows 0x52, reports 0x63, subprograms 0x04, DLL
    // commands 0x0A, program sets 0x09, and window program sets 0x19 (tag 1).
    EXPECT_EQ(c.id.kindAndTag(), c.top) << std::hex << c.id.value;
    EXPECT_GE(c.id.serial(), 0x10000u);
  }
}

}  // namespace
}  // namespace lumo
