// Checks over the real core library records: what the parser, the block editor, the window
// designer, the builder and the library manager rely on, and that the catalogue in
// docs/corelib.md describes exactly these records.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "libraries/library_walk.h"
#include "platform/text_codec.h"
#include "records/core_library.h"

namespace lumo {
namespace {

const LibraryInfo* Core() { return corelib::Library(); }

int g_callbackCalls = 0;
LibArg LUMO_STDCALL TestCallback(int32_t code, LibArg, LibArg) {
  ++g_callbackCalls;
  return code;
}

TEST(CoreLibraryRecords, AreValidAndConsistent) {
  const LibraryInfo* lib = Core();
  ASSERT_EQ(CheckLibraryValidity(lib), LibraryValidity::kValid);
  std::vector<std::string> problems = ReviewLibrary(lib, nullptr);
  std::string all;
  for (const std::string& p : problems) all += p + "\n";
  EXPECT_TRUE(problems.empty()) << all;
}

TEST(CoreLibraryRecords, IdentityAndNotify) {
  const LibraryInfo* lib = Core();
  ASSERT_EQ(std::strlen(lib->signature), 32u);
  for (const char* p = lib->signature; *p; ++p) EXPECT_TRUE(std::isxdigit(uint8_t(*p))) << lib->signature;
  EXPECT_STREQ(lib->signature, corelib::kSignature);
  EXPECT_EQ(lib->major, 2);
  EXPECT_EQ(lib->minor, 0);
  EXPECT_STREQ(lib->name, "系统核心支持库");
  EXPECT_EQ(lib->language, kLibLanguageChinese);
  EXPECT_TRUE(lib->flags & kLibFlagBasicLibrary);
  EXPECT_FALSE(lib->flags & kLibFlagRuntimeOnly);  // the environment would refuse it
  // Not above 2.5, which the library manager refuses.
  EXPECT_LE(lib->needEditMajor * 100 + lib->needEditMinor, 205);
  EXPECT_EQ(Core(), lib);  // one record for the whole run

  // Notify code 1 hands over the environment callback, which the library keeps.
  EnvironmentCallbackFn callback = &TestCallback;
  EXPECT_EQ(lib->notify(kNotifyEnvironmentCallback, reinterpret_cast<LibArg>(callback), 0), 1);
  ASSERT_EQ(corelib::EnvironmentCallback(), callback);
  EXPECT_EQ(corelib::EnvironmentCallback()(kCallbackMainFrame, 0, 0), kCallbackMainFrame);
  EXPECT_EQ(g_callbackCalls, 1);
  EXPECT_EQ(lib->notify(kNotifyPreviewMessage, 0, 0), 0);  // consumes no preview message
  EXPECT_EQ(lib->notify(77, 0, 0), 0);
  EXPECT_EQ(corelib::EnvironmentCallback(), callback);  // other codes leave it alone
}

TEST(CoreLibraryCommands, FlowControlCodesOneToElevenInBlockOrder) {
  const char* names[] = {"如果", "如果真", "判断", "判断循环首", "判断循环尾", "循环判断首",
                         "循环判断尾", "容器循环首", "容器循环尾", "计次循环首", "计次循环尾"};
  const LibraryInfo* lib = Core();
  for (int32_t code = kCodeIf; code <= kCodeCountTail; ++code) {
    int32_t index = FindCommandByCode(lib, code);
    ASSERT_EQ(index, code - 1) << "code " << code;
    EXPECT_STREQ(lib->commands[index].name, names[code - 1]);
    EXPECT_EQ(lib->commands[index].category, corelib::kCatFlow);
  }
  // A loop's tail is the command right after its head.
  for (int32_t head : {kCodeWhileHead, kCodeDoHead, kCodeForEachHead, kCodeCountHead}) {
    ASSERT_TRUE(IsLoopHeadCode(head));
    const CommandInfo* tail = CommandAt(lib, FindCommandByCode(lib, head) + 1);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->code, head + 1);
  }
  // Conditions where the block kinds need them.
  for (int32_t code : {kCodeIf, kCodeIfTrue, kCodeSwitch, kCodeWhileHead, kCodeDoTail}) {
    const CommandInfo& c = lib->commands[FindCommandByCode(lib, code)];
    ASSERT_EQ(c.argCount, 1) << c.name;
    EXPECT_EQ(c.args[0].type, libtype::kBool) << c.name;
  }
}

TEST(CoreLibraryCommands, OperatorCodesSixteenToThirtyTwoInCodeOrder) {
  struct Op {
    int32_t code;
    const char* name;
    int32_t args;
    bool repeats;
  } ops[] = {
      {16, "负", 1, false},      {17, "相乘", 2, true},      {18, "相除", 2, true},
      {19, "整除", 2, true},     {20, "求余数", 2, true},    {21, "相加", 2, true},
      {22, "相减", 2, true},     {23, "等于", 2, false},     {24, "不等于", 2, false},
      {25, "小于", 2, false},    {26, "大于", 2, false},     {27, "小于或等于", 2, false},
      {28, "大于或等于", 2, false}, {29, "近似等于", 2, false}, {30, "并且", 2, true},
      {31, "或者", 2, true},     {32, "赋值", 2, false},
  };
  const LibraryInfo* lib = Core();
  int32_t previous = -1;
  for (const Op& op : ops) {
    int32_t index = FindCommandByCode(lib, op.code);
    ASSERT_GE(index, 0) << op.code;
    EXPECT_GT(index, previous) << "operators out of code order at " << op.code;
    previous = index;
    const CommandInfo& c = lib->commands[index];
    EXPECT_STREQ(c.name, op.name);
    EXPECT_EQ(c.argCount, op.args) << op.name;
    EXPECT_EQ((c.flags & kCmdFlagRepeatLastArg) != 0, op.repeats) << op.name;
  }
  // The assignment target must be a variable.
  const CommandInfo& assign = lib->commands[FindCommandByCode(lib, kCodeAssign)];
  EXPECT_TRUE(assign.args[0].flags & (kArgFlagVariableOnly | kArgFlagVariableOrArray));
}

TEST(CoreLibraryCommands, CodesAreUniqueAndOnlyWhereTheyBelong) {
  const LibraryInfo* lib = Core();
  std::set<int32_t> seen;
  int mp3 = 0;
  for (const CommandInfo& c : Commands(lib)) {
    if (IsFlowControlCode(c.code) || IsOperatorCode(c.code)) {
      EXPECT_TRUE(seen.insert(c.code).second) << "code " << c.code << " used twice (" << c.name << ")";
    } else if (c.code == kCodeNeedsMp3Runtime) {
      ++mp3;
    } else {
      EXPECT_EQ(c.code, 0) << c.name;
    }
  }
  EXPECT_EQ(seen.size(), 11u + 17u);
  EXPECT_EQ(mp3, 1);
}

TEST(CoreLibraryCommands, BroadStandardSetWithEveryFlagPathPresent) {
  const LibraryInfo* lib = Core();
  auto cmds = Commands(lib);
  EXPECT_GE(cmds.size(), 80u);
  int hidden = 0, unsupported = 0, members = 0, repeats = 0, debugOnly = 0, filter = 0, array = 0;
  int listedPerCategory[corelib::kCategoryCount] = {};
  for (const CommandInfo& c : cmds) {
    EXPECT_FALSE(IsEmptyText(c.name));
    EXPECT_FALSE(IsEmptyText(c.englishName)) << c.name;
    EXPECT_FALSE(IsEmptyText(c.description)) << c.name;
    EXPECT_TRUE(c.level >= kLevelBasic && c.level <= kLevelAdvanced) << c.name;
    hidden += (c.flags & kCmdFlagHidden) != 0;
    unsupported += (c.flags & kCmdFlagUnsupported) != 0;
    repeats += (c.flags & kCmdFlagRepeatLastArg) != 0;
    debugOnly += (c.flags & kCmdFlagDebugOnly) != 0;
    filter += (c.flags & kCmdFlagRecordFilter) != 0;
    array += (c.flags & (kCmdFlagReturnsArray | kCmdFlagReturnsAnyArray)) != 0;
    if (IsMemberCommand(c)) {
      ++members;
      EXPECT_FALSE(IsListedInCategories(c));
    } else {
      ASSERT_GE(c.category, 1) << c.name;
      ASSERT_LE(c.category, lib->categoryCount) << c.name;
      if (IsListedInCategories(c)) ++listedPerCategory[c.category - 1];
    }
    if (c.flags & (kCmdFlagHidden | kCmdFlagUnsupported)) { EXPECT_FALSE(IsListedInCategories(c)) << c.name; }
  }
  EXPECT_GE(hidden, 1);
  EXPECT_GE(unsupported, 1);
  EXPECT_GE(members, 1);
  EXPECT_GE(repeats, 1);
  EXPECT_GE(debugOnly, 1);
  EXPECT_GE(filter, 1);
  EXPECT_GE(array, 1);
  // Member commands are one block; commands added later follow it, ordinary and member
  // commands alike (programs address commands by position).
  for (size_t i = 0; i < cmds.size(); ++i) {
    if (int32_t(i) < corelib::kFirstMemberCommand)
      EXPECT_FALSE(IsMemberCommand(cmds[i])) << cmds[i].name;
    else if (int32_t(i) < corelib::kFirstCommandAfterMembers)
      EXPECT_TRUE(IsMemberCommand(cmds[i])) << cmds[i].name;
  }
  for (int32_t i : {corelib::kCmdStdOut, corelib::kCmdStdIn}) EXPECT_FALSE(IsMemberCommand(cmds[i]));
  for (int32_t i = corelib::kMcGetData; i <= corelib::kMcClosePort; ++i)
    EXPECT_TRUE(IsMemberCommand(cmds[i])) << cmds[i].name;

  auto cats = Categories(lib);
  ASSERT_EQ(cats.size(), size_t(corelib::kCategoryCount));
  for (size_t i = 0; i < cats.size(); ++i) {
    EXPECT_FALSE(cats[i].name.empty());
    EXPECT_GT(listedPerCategory[i], 0) << "empty category " << i + 1;
  }

  // The commands users look for, by name, in the expected categories.
  struct Expect {
    const char* name;
    int16_t category;
  } expected[] = {
      {"返回", corelib::kCatFlow},         {"结束", corelib::kCatFlow},
      {"延时", corelib::kCatEnvironment},  {"取绝对值", corelib::kCatArithmetic},
      {"求平方根", corelib::kCatArithmetic}, {"取文本长度", corelib::kCatText},
      {"子文本替换", corelib::kCatText},   {"到数值", corelib::kCatConversion},
      {"到文本", corelib::kCatConversion}, {"取现行时间", corelib::kCatTime},
      {"重定义数组", corelib::kCatArrays}, {"加入成员", corelib::kCatArrays},
      {"读入文件", corelib::kCatFiles},    {"写到文件", corelib::kCatFiles},
      {"删除文件", corelib::kCatDisk},     {"信息框", corelib::kCatSystem},
      {"输入框", corelib::kCatSystem},     {"取字节集长度", corelib::kCatBytes},
  };
  for (const Expect& e : expected) {
    const CommandInfo* found = nullptr;
    for (const CommandInfo& c : cmds)
      if (!IsMemberCommand(c) && std::strcmp(c.name, e.name) == 0) found = &c;
    ASSERT_NE(found, nullptr) << e.name;
    EXPECT_EQ(found->category, e.category) << e.name;
  }
}

TEST(CoreLibraryCommands, DefaultsAreReadableForTheirTypes) {
  for (const CommandInfo& c : Commands(Core())) {
    for (const ArgInfo& a : Args(c)) {
      if (!(a.flags & kArgFlagHasDefault)) continue;
      // A default only where it can be written into statement code: number, logic or text.
      EXPECT_TRUE(a.type == libtype::kInt || a.type == libtype::kBool || a.type == libtype::kText ||
                  a.type == libtype::kDouble || a.type == libtype::kNumeric)
          << c.name << " / " << a.name;
      if (a.type == libtype::kBool) { EXPECT_TRUE(a.defaultValue.number == 0 || a.defaultValue.number == 1); }
      if (a.type == libtype::kText) { EXPECT_NE(a.defaultValue.text, nullptr); }
    }
  }
}

// The default unit sizes the window designer uses for the core library's types, by position.
struct DesignerSize {
  int32_t position, width, height;
};
const DesignerSize kDesignerSizes[] = {
    {4, 80, 20},    {5, 120, 100},  {6, 120, 100},  {7, 120, 100},  {8, 120, 100},  {20, 120, 100},
    {21, 120, 100}, {23, 120, 100}, {9, 80, 24},    {11, 80, 24},   {12, 80, 24},   {22, 80, 24},
    {27, 80, 24},   {28, 80, 24},   {10, 80, 32},   {44, 80, 32},   {13, 100, 120}, {14, 100, 120},
    {15, 100, 120}, {24, 100, 120}, {25, 100, 120}, {26, 100, 120}, {16, 120, 24},  {18, 120, 24},
    {17, 24, 120},  {19, 120, 40},  {29, 20, 20},   {40, 240, 200},
};

TEST(CoreLibraryTypes, DesignerSizeTableFitsVisibleUnits) {
  const LibraryInfo* lib = Core();
  ASSERT_GE(lib->typeCount, 47);
  for (const DesignerSize& s : kDesignerSizes) {
    const DataTypeDesc* t = DataTypeAt(lib, s.position);
    ASSERT_NE(t, nullptr);
    // A sized position must be a visible window unit; a functional unit would get 26 x 26.
    EXPECT_TRUE(IsWindowUnitType(*t)) << s.position << " " << t->name;
    EXPECT_FALSE(t->flags & kTypeFlagFunctional) << s.position << " " << t->name;
  }
  // Shapes that only fit their size: the vertical scroll bar is the one tall type, the
  // horizontal one and the progress bar are flat, the list view is the large one.
  EXPECT_STREQ(lib->types[corelib::kTypeLabel].name, "标签");
  EXPECT_STREQ(lib->types[corelib::kTypeButton].name, "按钮");
  EXPECT_STREQ(lib->types[17].name, "纵向滚动条");
  EXPECT_STREQ(lib->types[16].name, "横向滚动条");
  EXPECT_STREQ(lib->types[40].name, "超级列表框");
  // Every other window unit position (30 to 43 outside the table) is a window unit too.
  for (int32_t i = 4; i <= 46; ++i) EXPECT_TRUE(IsWindowUnitType(lib->types[i])) << i;
}

TEST(CoreLibraryTypes, SpecialCodesNameWhatTheOtherPartsExpect) {
  const LibraryInfo* lib = Core();
  auto byCode = [&](uint32_t code) { return OwnDataType(lib, code, 0); };
  // 0x00010001: the window itself, array position 0, flag 0x10.
  const DataTypeDesc* window = byCode(0x00010001);
  ASSERT_EQ(window, &lib->types[0]);
  EXPECT_TRUE(IsWindowItselfType(*window));
  EXPECT_EQ(window->flags & 0x10, 0x10u);
  for (size_t i = 1; i < size_t(lib->typeCount); ++i) EXPECT_FALSE(IsWindowItselfType(lib->types[i])) << i;
  // 0x00010003: the menu item type of the menu records.
  EXPECT_STREQ(byCode(0x00010003)->name, "菜单");
  // 0x00010004: the type that font properties (kind 1013) are read and written as.
  ASSERT_EQ(PropertyKindDataType(kPropFont), 0x00010004u);
  const DataTypeDesc* font = byCode(PropertyKindDataType(kPropFont));
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->name, "字体");
  EXPECT_GT(font->memberCount, 0);
  // 0x0001002E and 0x0001002F: the two units that need the ODBC run time.
  for (uint32_t code : {0x0001002Eu, 0x0001002Fu}) {
    const DataTypeDesc* t = byCode(code);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(IsWindowUnitType(*t)) << t->name;
    EXPECT_NE(std::string(t->description).find("ODBC"), std::string::npos) << t->name;
  }
  EXPECT_STREQ(byCode(0x0001002E)->name, "外部数据库");
  EXPECT_STREQ(byCode(0x0001002F)->name, "外部记录集");
  // The record filter flag and the condition type live on the recordset's methods.
  bool conditionArg = false;
  for (int32_t ix : MemberCommandIndexes(*byCode(0x0001002F)))
    for (const ArgInfo& a : Args(lib->commands[ix])) conditionArg |= a.type == libtype::kCondition;
  EXPECT_TRUE(conditionArg);
}

TEST(CoreLibraryTypes, UnitsCarryBasicEntriesPropertiesEventsAndMethods) {
  const char* basics[kBasicPropertyEntries] = {"左边", "顶边", "宽度", "高度", "标记", "可视", "禁止", "鼠标指针"};
  const LibraryInfo* lib = Core();
  std::set<int32_t> kinds;
  int events = 0, eventArgs = 0, hiddenEvents = 0, withMethods = 0, containers = 0, tabPages = 0;
  for (int32_t i = 0; i < lib->typeCount; ++i) {
    const DataTypeDesc& t = lib->types[i];
    bool unit = IsWindowUnitType(t) || IsWindowItselfType(t);
    EXPECT_EQ(unit, t.unitInterface != nullptr) << t.name;
    if (unit) {
      ASSERT_GE(t.propertyCount, kBasicPropertyEntries) << t.name;
      for (int32_t k = 0; k < kBasicPropertyEntries; ++k) EXPECT_STREQ(t.properties[k].name, basics[k]) << t.name;
      // Until the host layer installs its functions every query answers null.
      EXPECT_EQ(t.unitInterface(kUnitCreate), nullptr);
    }
    for (const PropertyInfo& p : Properties(t)) kinds.insert(p.kind);
    for (const EventInfo& e : Events(t)) {
      ++events;
      eventArgs += e.argCount;
      hiddenEvents += (e.flags & kEventFlagHidden) != 0;
    }
    withMethods += t.memberCommandCount > 0;
    containers += (t.flags & kTypeFlagContainer) != 0;
    tabPages += (t.flags & kTypeFlagTabPages) != 0;
    // The bit that the designer reads as "tab pages" is only set on a container.
    if (t.flags & kTypeFlagTabPages) { EXPECT_TRUE(t.flags & kTypeFlagContainer) << t.name; }
  }
  EXPECT_EQ(tabPages, 1);
  EXPECT_GE(containers, 3);
  EXPECT_GT(events, 20);
  EXPECT_GT(eventArgs, 0);
  EXPECT_GE(hiddenEvents, 1);
  EXPECT_GT(withMethods, 10);
  for (int32_t kind : {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014,
                       1015, 1016, 1017, 1018, 1019, 1023, 1024})
    EXPECT_TRUE(kinds.count(kind)) << "no property of kind " << kind;

  // The unit interface query goes to the installed provider with the type's own position.
  static int32_t askedType = -1, askedNumber = -1;
  corelib::SetUnitInterfaceProvider([](int32_t type, int32_t number) -> UnitInterfaceFn {
    askedType = type;
    askedNumber = number;
    return nullptr;
  });
  lib->types[corelib::kTypeListView].unitInterface(kUnitGetProperty);
  corelib::SetUnitInterfaceProvider(nullptr);
  EXPECT_EQ(askedType, corelib::kTypeListView);
  EXPECT_EQ(askedNumber, kUnitGetProperty);
}

TEST(CoreLibraryConstants, AllThreeKinds) {
  int kinds[4] = {};
  for (const ConstantInfo& c : Constants(Core())) {
    ASSERT_TRUE(c.kind >= kConstNumeric && c.kind <= kConstText) << c.name;
    ++kinds[c.kind];
  }
  EXPECT_GT(kinds[kConstNumeric], 0);
  EXPECT_GT(kinds[kConstLogic], 0);
  EXPECT_GT(kinds[kConstText], 0);
}

// ---------------------------------------------------------------------------------------------
// The catalogue.

std::vector<std::string> SplitRow(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  for (size_t i = 1; i < line.size(); ++i) {  // skip the leading bar
    if (line[i] == '\\' && i + 1 < line.size()) {
      cell += line[i];
      cell += line[++i];
    } else if (line[i] == '|') {
      size_t b = cell.find_first_not_of(' '), e = cell.find_last_not_of(' ');
      cells.push_back(b == std::string::npos ? "" : cell.substr(b, e - b + 1));
      cell.clear();
    } else {
      cell += line[i];
    }
  }
  return cells;
}

// Rows of the table under "## <heading>" (header and separator skipped).
std::vector<std::vector<std::string>> TableRows(const std::string& doc, const std::string& heading) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(doc);
  std::string line;
  bool inSection = false;
  int tableLine = 0;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) {
      inSection = line == "## " + heading;
      tableLine = 0;
      continue;
    }
    if (!inSection || line.empty() || line[0] != '|') continue;
    if (++tableLine > 2) rows.push_back(SplitRow(line));
  }
  return rows;
}

TEST(CoreLibraryCatalogue, ListsTheSameCommandsTypesAndConstantsAsTheRecords) {
  std::ifstream f(LUMO_CORELIB_CATALOGUE);
  ASSERT_TRUE(f) << LUMO_CORELIB_CATALOGUE;
  std::stringstream ss;
  ss << f.rdbuf();
  std::string doc = ss.str();
  const LibraryInfo* lib = Core();

  auto cmdRows = TableRows(doc, "Commands");
  auto cmds = Commands(lib);
  ASSERT_EQ(cmdRows.size(), cmds.size()) << "catalogue and records list a different number of commands";
  for (size_t i = 0; i < cmds.size(); ++i) {
    const auto& r = cmdRows[i];
    ASSERT_GE(r.size(), 5u);
    EXPECT_EQ(r[0], std::to_string(i));
    EXPECT_EQ(r[1], GbkToUtf8(cmds[i].name)) << "command " << i;
    EXPECT_EQ(r[2], GbkToUtf8(cmds[i].englishName)) << "command " << i;
    EXPECT_EQ(r[3], std::to_string(cmds[i].code)) << "command " << i;
  }

  auto typeRows = TableRows(doc, "Data types");
  ASSERT_EQ(typeRows.size(), size_t(lib->typeCount));
  for (size_t i = 0; i < typeRows.size(); ++i) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", 0x00010000u + uint32_t(i + 1));
    EXPECT_EQ(typeRows[i][1], code);
    EXPECT_EQ(typeRows[i][2], GbkToUtf8(lib->types[i].name)) << "type " << i;
  }

  auto constRows = TableRows(doc, "Constants");
  ASSERT_EQ(constRows.size(), Constants(lib).size());
  for (size_t i = 0; i < constRows.size(); ++i)
    EXPECT_EQ(constRows[i][1], GbkToUtf8(lib->constants[i].name)) << "constant " << i;
}

}  // namespace
}  // namespace lumo
