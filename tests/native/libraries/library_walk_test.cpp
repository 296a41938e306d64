// Validity check, safe walking and type-code resolution over hand-made library records.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "libraries/library_walk.h"

namespace lumo {
namespace {

// A non-null notify function is one of the validity checks; this one answers 0 to everything.
LibArg LUMO_STDCALL TestNotify(int32_t, LibArg, LibArg) { return 0; }

// A small consistent library: two types (a window unit and a structure), three commands (one a
// member command of the unit), one constant.
struct MiniLibrary {
  // args is shared: command 0 takes both entries, command 1 only the first.
  ArgInfo args[2] = {
      {"数值", "", 0, libtype::kInt, {0}, 0},
      {"单元", "", 0, 0x00000001, {0}, kArgFlagOptional},  // own type 1, high word 0
  };
  // Command 1 repeats its last argument, so it needs at least one, and returns own type 2, the
  // structure; command 2 is in the member category and is reached only through the unit's member
  // list.
  CommandInfo commands[3] = {
      {"甲", "a", "", 1, 0, libtype::kInt, 0, 1, 0, 2, args},
      {"乙", "b", "", 2, kCmdFlagRepeatLastArg, 0x00000002, 0, 1, 0, 1, args},
      {"方法", "m", "", kMemberCommandCategory, 0, 0, 0, 1, 0, 0, nullptr},
  };
  // Indexes into commands; review refuses 3 as out of range and 0 because command 0 is not marked
  // as a member.
  int32_t memberCommands[1] = {2};
  // The first eight entries are the basic properties review expects of a window unit; unit
  // property 0 is props[8], and its choice kind needs the two-item pick list.
  PropertyInfo props[9] = {
      {"左边", "", "", kPropInteger, 0, nullptr}, {"顶边", "", "", kPropInteger, 0, nullptr},
      {"宽度", "", "", kPropInteger, 0, nullptr}, {"高度", "", "", kPropInteger, 0, nullptr},
      {"标记", "", "", kPropText, 0, nullptr},    {"可视", "", "", kPropLogical, 0, nullptr},
      {"禁止", "", "", kPropLogical, 0, nullptr}, {"鼠标指针", "", "", kPropCursor, 0, nullptr},
      {"样式", "", "", kPropChoiceIndex, 0, "一\0二\0"},
  };
  EventArgInfo eventArgs[1] = {{"参数", "", kEventArgFlagBool}};
  // Returns an integer and takes one logical argument, matching the event flag checks in review.
  EventInfo events[1] = {{"事件", "", kEventFlagReturnsInt, 1, eventArgs}};
  MemberInfo members[1] = {{libtype::kText, nullptr, "名", "", "", kMemberFlagHasDefault, {.text = "x"}}};
  // Only non-null matters: review refuses a window unit without an interface query.
  static UnitInterfaceFn LUMO_STDCALL Query(int32_t) { return nullptr; }
  // Type 1 is the window unit with one member command, one event and nine properties; type 2 is a
  // structure with one text member.
  DataTypeDesc types[2] = {
      {"单元", "", "", 0, 1, {0, 0, 0}, 1, memberCommands, kTypeFlagWindowUnit, {0, 0}, 1, events, 9, props,
       &Query, 0, nullptr},
      {"结构", "", "", 0, 1, {0, 0, 0}, 0, nullptr, 0, {0, 0}, 0, nullptr, 0, nullptr, nullptr, 1, members},
  };
  // A text constant must carry text; review reports it when the pointer is null.
  ConstantInfo constants[1] = {{"常", "", "", 0, kConstText, "t", 0, 0.0}};
  LibraryInfo info{};

  MiniLibrary() {
    info.formatMark = kLibraryFormatMark;
    info.signature = "0123456789ABCDEF0123456789ABCDEF";
    info.major = 1;
    info.name = "测试库";
    info.typeCount = 2;
    info.types = types;
    info.categoryCount = 2;
    // Leading digits of a category give its image number, 3 here; the second entry has none.
    info.categories = "0003第一类\0第二类\0";
    info.commandCount = 3;
    info.commands = commands;
    info.notify = &TestNotify;
    // Three texts, so the second tool caption has no prompt.
    info.toolMenu = "工具一\0提示一\0工具二\0";
    info.constantCount = 1;
    info.constants = constants;
  }
};

// Each case damages one field of an intact record and expects the reason for that field.
TEST(LibraryValidity, BrokenRecordsAreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    std::function<void(LibraryInfo&)> damage;
    LibraryValidity expected;
  } cases[] = {
      {"intact", [](LibraryInfo&) {}, LibraryValidity::kValid},
      {"wrong mark", [](LibraryInfo& i) { i.formatMark = 20000102; }, LibraryValidity::kWrongFormatMark},
      {"zero mark", [](LibraryInfo& i) { i.formatMark = 0; }, LibraryValidity::kWrongFormatMark},
      {"null notify", [](LibraryInfo& i) { i.notify = nullptr; }, LibraryValidity::kNoNotifyFunction},
      {"major 0", [](LibraryInfo& i) { i.major = 0; }, LibraryValidity::kBadMajorVersion},
      {"major negative", [](LibraryInfo& i) { i.major = -3; }, LibraryValidity::kBadMajorVersion},
      {"null signature", [](LibraryInfo& i) { i.signature = nullptr; }, LibraryValidity::kEmptySignature},
      {"empty signature", [](LibraryInfo& i) { i.signature = ""; }, LibraryValidity::kEmptySignature},
      {"null name", [](LibraryInfo& i) { i.name = nullptr; }, LibraryValidity::kEmptyName},
      {"empty name", [](LibraryInfo& i) { i.name = ""; }, LibraryValidity::kEmptyName},
      // The mark is checked first: a record that is wrong in every way reports the mark.
      {"all wrong",
       [](LibraryInfo& i) {
         i.formatMark = 1;
         i.notify = nullptr;
         i.major = 0;
         i.name = nullptr;
       },
       LibraryValidity::kWrongFormatMark},
  };
  // A fresh library for each case, so damage never carries over.
  for (const Case& c : cases) {
    MiniLibrary lib;
    c.damage(lib.info);
    EXPECT_EQ(CheckLibraryValidity(&lib.info), c.expected) << c.what;
    // IsValidLibrary is true exactly when the check returns kValid.
    EXPECT_EQ(IsValidLibrary(&lib.info), c.expected == LibraryValidity::kValid) << c.what;
  }
  EXPECT_EQ(CheckLibraryValidity(nullptr), LibraryValidity::kNullRecord);
  EXPECT_STREQ(LibraryValidityReason(LibraryValidity::kEmptyName), "empty name");
}

// Positive counts with null arrays must walk as empty rather than read through null.
TEST(LibraryWalking, NullArraysAndNegativeCountsWalkAsEmpty) {
  LibraryInfo info{};
  info.commandCount = 5;  // counted but missing
  info.typeCount = 3;
  info.constantCount = 2;
  info.categoryCount = 4;
  EXPECT_TRUE(Commands(&info).empty());
  EXPECT_TRUE(DataTypes(&info).empty());
  EXPECT_TRUE(Constants(&info).empty());
  EXPECT_TRUE(Categories(&info).empty());
  EXPECT_EQ(CommandAt(&info, 0), nullptr);
  EXPECT_EQ(DataTypeAt(&info, 2), nullptr);
  EXPECT_EQ(FindCommandByCode(&info, kCodeIf), -1);

  MiniLibrary lib;
  // Negative counts, INT32_MIN included, are also treated as empty.
  lib.info.commandCount = -1;
  lib.info.typeCount = -7;
  lib.info.constantCount = INT32_MIN;
  EXPECT_TRUE(Commands(&lib.info).empty());
  EXPECT_TRUE(DataTypes(&lib.info).empty());
  EXPECT_TRUE(Constants(&lib.info).empty());
  EXPECT_EQ(CommandAt(&lib.info, 0), nullptr);

  // Inner arrays: counts without arrays, negative counts.
  CommandInfo c{};
  c.argCount = 3;
  EXPECT_TRUE(Args(c).empty());
  c.args = lib.args;
  c.argCount = -2;
  EXPECT_TRUE(Args(c).empty());
  DataTypeDesc t{};
  t.eventCount = 2;
  t.propertyCount = 9;
  t.memberCount = 1;
  t.memberCommandCount = 4;
  EXPECT_TRUE(Events(t).empty());
  EXPECT_TRUE(Properties(t).empty());
  EXPECT_TRUE(Members(t).empty());
  EXPECT_TRUE(MemberCommandIndexes(t).empty());
  EXPECT_EQ(UnitProperty(t, 0), nullptr);
  // Unit properties are counted after the eight basic entries; with no array there are none.
  EXPECT_EQ(UnitPropertyCount(t), 0);
  EventInfo e{};
  e.argCount = 1;
  EXPECT_TRUE(EventArgs(e).empty());

  // Null records and texts.
  EXPECT_TRUE(Commands(nullptr).empty());
  EXPECT_EQ(CommandAt(nullptr, 0), nullptr);
  EXPECT_TRUE(ToolMenuItems(nullptr).empty());
  EXPECT_TRUE(TextList(nullptr).empty());
  EXPECT_STREQ(SafeText(nullptr), "");
  EXPECT_TRUE(IsEmptyText(nullptr));
  EXPECT_TRUE(IsEmptyText(""));
  EXPECT_TRUE(TextView(nullptr).empty());
}

TEST(LibraryWalking, IndexesOutOfRangeGiveNull) {
  MiniLibrary lib;
  EXPECT_NE(CommandAt(&lib.info, 2), nullptr);
  // Every index outside 0..2 gives null, the extreme int32 values included.
  for (int32_t i : {-1, 3, 1000, INT32_MAX, INT32_MIN}) EXPECT_EQ(CommandAt(&lib.info, i), nullptr) << i;
  EXPECT_EQ(DataTypeAt(&lib.info, 2), nullptr);
  EXPECT_EQ(ConstantAt(&lib.info, 1), nullptr);
  EXPECT_EQ(ConstantAt(&lib.info, 0), &lib.constants[0]);
}

TEST(LibraryWalking, CategoriesToolMenuAndPickLists) {
  MiniLibrary lib;
  auto cats = Categories(&lib.info);
  ASSERT_EQ(cats.size(), 2u);
  EXPECT_EQ(cats[0].image, 3);
  EXPECT_EQ(cats[0].name, "第一类");
  // No leading digits: the whole text is the name.
  EXPECT_EQ(cats[1].image, 0);
  EXPECT_EQ(cats[1].name, "第二类");

  // Categories are numbered from 1 and the result from 0; 0, 3 and -5 fall back to 0, and the
  // member category gives -1.
  struct CategoryCase {
    int16_t category;
    int32_t expected;
  } categoryCases[] = {{1, 0}, {2, 1}, {0, 0}, {3, 0}, {-5, 0}, {kMemberCommandCategory, -1}};
  for (const CategoryCase& c : categoryCases) {
    CommandInfo cmd{};
    cmd.category = c.category;
    EXPECT_EQ(CategoryIndexOf(cmd, 2), c.expected) << c.category;
  }
  CommandInfo listed{};
  listed.category = 1;
  EXPECT_TRUE(IsListedInCategories(listed));
  // Hidden or unsupported commands are left out of the category lists, and so is a member command.
  for (uint16_t f : {kCmdFlagHidden, kCmdFlagUnsupported}) {
    listed.flags = f;
    EXPECT_FALSE(IsListedInCategories(listed)) << f;
  }
  EXPECT_FALSE(IsListedInCategories(lib.commands[2]));

  // Pairs; the last caption lacks its prompt.
  auto tools = ToolMenuItems(&lib.info);
  ASSERT_EQ(tools.size(), 2u);
  EXPECT_EQ(tools[0].caption, "工具一");
  EXPECT_EQ(tools[0].prompt, "提示一");
  EXPECT_EQ(tools[1].caption, "工具二");
  EXPECT_TRUE(tools[1].prompt.empty());

  // A pick list is split at its NUL separators.
  auto picks = TextList(lib.props[8].pickList);
  ASSERT_EQ(picks.size(), 2u);
  EXPECT_EQ(picks[1], "二");
  // The second argument caps how many texts are read.
  EXPECT_EQ(TextList("a\0b\0c\0", 2).size(), 2u);  // capped
  EXPECT_TRUE(TextList("").empty());
}

// High word 0 means the record's own library, which becomes library number plus one: own 2 turns
// 0x4 into 0x00030004.
TEST(LibraryTypeCodes, SameLibraryCodesResolveToTheHoldingLibrary) {
  struct Case {
    uint32_t code;
    int32_t own;
    uint32_t expected;
  } cases[] = {
      {0x00000004, 0, 0x00010004},  // high word 0: this library
      {0x00000004, 2, 0x00030004},
      {0x00010004, 2, 0x00010004},  // already a program code: unchanged
      {libtype::kInt, 2, libtype::kInt},
      {libtype::kAll, 2, libtype::kAll},
      {0, 2, 0},                    // no type stays no type
      {0x00000001, -1, 0x00000001},  // no library number to give
  };
  // Codes with a nonzero high word, 0, and any code with a negative own number come back
  // unchanged.
  for (const Case& c : cases)
    EXPECT_EQ(ResolveRecordTypeCode(c.code, c.own), c.expected) << std::hex << c.code << " in " << c.own;

  MiniLibrary lib;
  // With own number 4, both the record code 0x00000002 and the program code 0x00050002 reach the
  // second type.
  EXPECT_EQ(OwnDataType(&lib.info, 0x00000001, 4), &lib.types[0]);
  EXPECT_EQ(OwnDataType(&lib.info, 0x00000002, 4), &lib.types[1]);
  EXPECT_EQ(OwnDataType(&lib.info, 0x00050002, 4), &lib.types[1]);  // its own program code
  EXPECT_EQ(OwnDataType(&lib.info, 0x00010002, 4), nullptr);        // another library's type
  EXPECT_EQ(OwnDataType(&lib.info, 0x00000003, 4), nullptr);        // index out of range
  EXPECT_EQ(OwnDataType(&lib.info, 0x00000000, 4), nullptr);
  EXPECT_EQ(OwnDataType(&lib.info, libtype::kText, 4), nullptr);
  EXPECT_EQ(OwnDataType(&lib.info, 0x40000005, 4), nullptr);  // a program's user type
}

// Kinds 1000, 1025 and -1 map to 0, no type; kind 1013 maps to core type code 0x00010004.
TEST(LibraryTypeCodes, PropertyKindsAndEventsReadAsTheirDataTypes) {
  struct Case {
    int32_t kind;
    uint32_t type;
  } cases[] = {
      {1001, libtype::kInt},  {1006, libtype::kInt},      {1014, libtype::kInt},  {1015, libtype::kInt},
      {1017, libtype::kInt},  {1002, libtype::kDouble},   {1003, libtype::kBool}, {1004, libtype::kDateTime},
      {1005, libtype::kText}, {1007, libtype::kText},     {1008, libtype::kText}, {1016, libtype::kText},
      {1018, libtype::kText}, {1022, libtype::kText},     {1009, libtype::kBin},  {1012, libtype::kBin},
      {1023, libtype::kBin},  {1024, libtype::kBin},      {1013, 0x00010004},     {1000, 0},
      {1025, 0},              {-1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PropertyKindDataType(c.kind), c.type) << c.kind;

  EventInfo e{};
  // With no return flag the event returns nothing; a hidden flag does not change the type.
  EXPECT_EQ(EventReturnType(e), 0u);
  e.flags = kEventFlagReturnsInt;
  EXPECT_EQ(EventReturnType(e), libtype::kInt);
  e.flags = kEventFlagReturnsBool | kEventFlagHidden;
  EXPECT_EQ(EventReturnType(e), libtype::kBool);
  // Event arguments are integers unless flagged logical.
  EXPECT_EQ(EventArgType(EventArgInfo{"a", "", 0}), libtype::kInt);
  EXPECT_EQ(EventArgType(EventArgInfo{"a", "", kEventArgFlagBool}), libtype::kBool);

  MiniLibrary lib;
  EXPECT_EQ(UnitProperty(lib.types[0], 0), &lib.props[8]);
  EXPECT_EQ(UnitProperty(lib.types[0], 1), nullptr);
  EXPECT_EQ(UnitProperty(lib.types[0], -1), nullptr);
  // Nine properties minus the eight basic entries leaves one unit property.
  EXPECT_EQ(UnitPropertyCount(lib.types[0]), 1);
  EXPECT_TRUE(IsWindowUnitType(lib.types[0]));
  EXPECT_FALSE(IsWindowUnitType(lib.types[1]));
  DataTypeDesc window{};
  window.flags = kTypeFlagWindowItself | kTypeFlagWindowUnit;
  EXPECT_FALSE(IsWindowUnitType(window));  // (flags & 0x50) = 0x40 excludes the window itself
  EXPECT_TRUE(IsWindowItselfType(window));
  DataTypeDesc report{};
  report.flags = kTypeFlagReportUnit;
  EXPECT_TRUE(IsReportUnitType(report));
  // One more bit set beside the report flag makes the check false.
  report.flags |= 0x8;
  EXPECT_FALSE(IsReportUnitType(report));
}

TEST(LibraryReview, ConsistentRecordsHaveNoProblemsAndEachFaultIsReported) {
  {
    MiniLibrary lib;
    // An intact record must give no problems at all; the message shows the first if it does.
    auto problems = ReviewLibrary(&lib.info, nullptr);
    EXPECT_TRUE(problems.empty()) << problems.front();
  }
  struct Case {
    const char* what;
    std::function<void(MiniLibrary&)> damage;
    const char* expectedPart;
  } cases[] = {
      {"invalid record", [](MiniLibrary& l) { l.info.major = 0; }, "major version"},
      {"argument type of another library", [](MiniLibrary& l) { l.args[0].type = 0x00030001; }, "argument 1 type"},
      {"argument type beyond the types", [](MiniLibrary& l) { l.args[1].type = 0x00000009; }, "argument 2 type"},
      {"argument type 0", [](MiniLibrary& l) { l.args[0].type = 0; }, "argument 1 type"},
      {"return type unknown system code", [](MiniLibrary& l) { l.commands[0].returnType = 0x80000009; }, "return type"},
      {"arguments counted but missing", [](MiniLibrary& l) { l.commands[0].args = nullptr; }, "arguments counted but missing"},
      {"negative argument count", [](MiniLibrary& l) { l.commands[1].argCount = -1; }, "negative count of arguments"},
      {"repeat without arguments", [](MiniLibrary& l) { l.commands[1].argCount = 0; }, "repeats its last argument"},
      {"member command index out of range", [](MiniLibrary& l) { l.memberCommands[0] = 3; }, "out of range"},
      {"member list names an ordinary command", [](MiniLibrary& l) { l.memberCommands[0] = 0; }, "not marked as a member"},
      {"choice without pick list", [](MiniLibrary& l) { l.props[8].pickList = nullptr; }, "without a pick list"},
      {"unknown property kind", [](MiniLibrary& l) { l.props[8].kind = 999; }, "unknown kind 999"},
      {"unit without basic entries", [](MiniLibrary& l) { l.types[0].propertyCount = 5; }, "basic property entries"},
      {"unit without interface query", [](MiniLibrary& l) { l.types[0].unitInterface = nullptr; }, "unit interface query"},
      {"event returning two types", [](MiniLibrary& l) { l.events[0].flags |= kEventFlagReturnsBool; }, "returns both"},
      {"event arguments missing", [](MiniLibrary& l) { l.events[0].args = nullptr; }, "event arguments counted but missing"},
      {"member of extra type", [](MiniLibrary& l) { l.members[0].type = libtype::kAll; }, "member 0"},
      {"text default without text", [](MiniLibrary& l) { l.members[0].defaultValue.text = nullptr; }, "text default"},
      {"text constant without text", [](MiniLibrary& l) { l.constants[0].text = nullptr; }, "without text"},
      {"constant kind 4", [](MiniLibrary& l) { l.constants[0].kind = 4; }, "unknown kind 4"},
      {"command without name", [](MiniLibrary& l) { l.commands[0].name = ""; }, "empty name"},
      {"negative type count", [](MiniLibrary& l) { l.info.typeCount = -1; }, "negative count of data types"},
  };
  // Each case passes if any reported problem contains the expected fragment.
  for (const Case& c : cases) {
    MiniLibrary lib;
    c.damage(lib);
    auto problems = ReviewLibrary(&lib.info, nullptr);
    bool found = false;
    for (const std::string& p : problems) found = found || p.find(c.expectedPart) != std::string::npos;
    EXPECT_TRUE(found) << c.what << ": got " << (problems.empty() ? "no problems" : problems.front());
  }
}

TEST(LibraryReview, CoreTypeCodesResolveAgainstTheGivenCore) {
  MiniLibrary core;
  MiniLibrary other;
  // High word 1 names the core given to ReviewLibrary; low word 2 is its second type.
  other.args[0].type = 0x00010002;  // the core's second type
  EXPECT_TRUE(ReviewLibrary(&other.info, &core.info).empty());
  // The given core has only two types, so a fifth is reported.
  other.args[0].type = 0x00010005;  // the core has no fifth type
  EXPECT_FALSE(ReviewLibrary(&other.info, &core.info).empty());
}

TEST(CommonUnitEvents, ElevenEventsNumberedFromMinusOne) {
  const char* names[] = {"鼠标左键被按下", "鼠标左键被放开", "被双击", "鼠标右键被按下", "鼠标右键被放开",
                         "鼠标位置被移动", "获得焦点", "失去焦点", "按下某键", "放开某键", "字符输入"};
  // The common events are numbered -1 to -11, in the order of names.
  for (int32_t i = 0; i < kCommonUnitEventCount; ++i) {
    const EventInfo* e = CommonUnitEvent(-(i + 1));
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->name, names[i]);
  }
  // 0, -12 and any positive number lie outside that range.
  EXPECT_EQ(CommonUnitEvent(0), nullptr);
  EXPECT_EQ(CommonUnitEvent(-12), nullptr);
  EXPECT_EQ(CommonUnitEvent(1), nullptr);
  // Mouse events: three integer parameters, cancelable with a logic value.
  for (int32_t n = -1; n >= -6; --n) {
    const EventInfo& e = *CommonUnitEvent(n);
    ASSERT_EQ(EventArgs(e).size(), 3u);
    EXPECT_STREQ(e.args[0].name, "横向位置");
    EXPECT_STREQ(e.args[2].name, "功能键状态");
    EXPECT_EQ(EventArgType(e.args[0]), libtype::kInt);
    EXPECT_EQ(EventReturnType(e), libtype::kBool);
  }
  EXPECT_EQ(EventReturnType(*CommonUnitEvent(-7)), 0u);
  EXPECT_TRUE(EventArgs(*CommonUnitEvent(-8)).empty());
  EXPECT_STREQ(CommonUnitEvent(-9)->args[0].name, "键代码");
  EXPECT_EQ(EventReturnType(*CommonUnitEvent(-10)), libtype::kBool);
  EXPECT_STREQ(CommonUnitEvent(-11)->args[0].name, "字符代码");
  EXPECT_EQ(EventReturnType(*CommonUnitEvent(-11)), libtype::kInt);

  // Finds only the extra argument types; an ordinary type such as int gives null.
  ASSERT_NE(FindExtraArgType(libtype::kCondition), nullptr);
  EXPECT_STREQ(FindExtraArgType(libtype::kCondition)->englishName, "statment");
  EXPECT_STREQ(FindExtraArgType(libtype::kVarRef)->name, "容器参考型");
  EXPECT_EQ(FindExtraArgType(libtype::kInt), nullptr);
}

}  // namespace
}  // namespace lumo
