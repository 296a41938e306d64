// The description texts of library records, byte for byte: real records of the core library,
// and a small fixture library for the flags and branches the core library does not use.
#include "libraries/library_descriptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "libraries/core_library_identity.h"
#include "libraries/library_walk.h"
#include "records/core_library.h"

namespace lumo {
namespace {

using namespace lumo::libtype;

// Scans the core library's commands in record order and returns the position of the first one
// whose name matches, or -1. The position, not the command's code, is what CommandDescription and
// CommandHelp take as their index.
int32_t CoreCommand(const char* name) {
  auto commands = Commands(corelib::Library());
  for (size_t i = 0; i < commands.size(); ++i)
    if (std::strcmp(SafeText(commands[i].name), name) == 0) return int32_t(i);
  return -1;
}
// Same scan over the core data types. The position found is the type index that
// DataTypeDescription and MemberDescription expect for library 0.
int32_t CoreType(const char* name) {
  auto types = DataTypes(corelib::Library());
  for (size_t i = 0; i < types.size(); ++i)
    if (std::strcmp(SafeText(types[i].name), name) == 0) return int32_t(i);
  return -1;
}
// Same scan over the core constants. ConstantTexts asserts the result is not -1 before describing
// it.
int32_t CoreConstant(const char* name) {
  auto constants = Constants(corelib::Library());
  for (size_t i = 0; i < constants.size(); ++i)
    if (std::strcmp(SafeText(constants[i].name), name) == 0) return int32_t(i);
  return -1;
}

// ---- the fixture library (library 1 beside the core library) --------------------------------

constexpr ArgInfo kFixtureArgs[] = {
    {"字节", "", 0, kByte, {200}, 0x01},
    {"短", "以句号结尾。", 0, kShort, {0xFFFF}, 0x01 | 0x02},
    {"逻辑", "", 0, kBool, {0}, 0x01},
    {"容器", "", 0, kInt, {0}, 0x06},
    {"容器数组", "", 0, kNumeric, {-3}, 0x08 | 0x01},
    {"两者", "", 0, kText, {0}, 0x10 | 0x20},
    {"任意", "", 0, kDateTime, {7}, 0x01 | 0x40},
    {"本库类型", "", 0, 0x00000001, {0}, 0},
    {"核心字体", "", 0, 0x00010004, {0}, 0},
};
// Command 0 puts the debug-only, record-filter and repeat-last-argument sentences into one text,
// and lists all nine fixture arguments. Command 1 has null English name and description, so its
// text has no 英文名称 line and no description sentence. Its return type 0x00000001 names this
// library's own type 0, which prints as 〈表格数组〉 because of the array flag.
constexpr CommandInfo kFixtureCommands[] = {
    {"调试输出", "", "", 1, kCmdFlagDebugOnly | kCmdFlagRepeatLastArg | kCmdFlagRecordFilter, 0, 0, 2, 0,
     int32_t(std::size(kFixtureArgs)), kFixtureArgs},
    {"取表", nullptr, nullptr, 9, kCmdFlagReturnsArray | kCmdFlagCompanion2, 0x00000001, 0, 3, 0, 0, nullptr},
};
// The first byte is the dimension count (2), followed by two 4-byte little-endian lengths, 2 and
// 3. The member text prints them as "数组维数定义为：2,3".
constexpr uint8_t kTwoByThree[] = {2, 2, 0, 0, 0, 3, 0, 0, 0};
// Member 1 uses 0x00010004, the core library's font type. This shows that a type code from library
// 0 is named correctly inside library 1's text.
constexpr MemberInfo kFixtureMembers[] = {
    {kText, kTwoByThree, "格子", "cells", "", 0x1, {.text = "空"}},
    {0x00010004, nullptr, "字体", "", "所用字体", 0, {0}},
};
// The choice list is a run of NUL-terminated strings ending in an empty one, printed as "0. 甲" and
// "1. 乙". Type 2 declares a count of 1, so it shows only the first entry of this array.
constexpr PropertyInfo kFixtureProps[] = {
    {"方式", "mode", "显示的方式", kPropChoiceIndex, 0, "甲\0乙\0"},
    {"句柄", "", "", kPropInteger, kPropFlagReadOnly | kPropFlagRuntimeOnly, nullptr},
    {"只读", "", "只能读出", kPropText, kPropFlagReadOnly, nullptr},
};
// The bool flag makes the first argument print as 逻辑型. The second argument, with no flag, prints
// as 整数型.
constexpr EventArgInfo kFixtureEventArgs[] = {{"是否", "为真时继续", kEventArgFlagBool}, {"序号", "", 0}};
// The hidden flag adds "本事件已经被隐藏", and the return flags pick the returned type. The second event
// has a null argument list with a count of 0.
constexpr EventInfo kFixtureEvents[] = {
    {"将改变", "改变前发送", kEventFlagHidden | kEventFlagReturnsBool, 2, kFixtureEventArgs},
    {"计数", "", kEventFlagReturnsInt, 0, nullptr},
};
// One member-command entry, which gives 面板 its "共包含 1 个成员命令" count.
constexpr int32_t kFixtureMethods[] = {1};
// The level field (1, 2, 3 here) selects 初级, 中级 or 高级 in the type texts. The flag sets choose the
// unit wording, such as 功能型报表单元 for type 2.
constexpr DataTypeDesc kFixtureTypes[] = {
    // 0: a structure, hidden and unsupported, intermediate
    {"表格", "grid", "格子的表", 0, 2, {0, 0, 0}, 0, nullptr, kTypeFlagHidden | kTypeFlagUnsupported,
     {0, 0}, 0, nullptr, 0, nullptr, nullptr, int32_t(std::size(kFixtureMembers)), kFixtureMembers},
    // 1: a container window unit that takes the focus with TAB, with a method, properties, events
    {"面板", "", "", 0, 3, {0, 0, 0}, 1, kFixtureMethods,
     kTypeFlagWindowUnit | kTypeFlagContainer | kTypeFlagTabPages, {0, 0}, 2, kFixtureEvents,
     int32_t(std::size(kFixtureProps)), kFixtureProps, nullptr, 0, nullptr},
    // 2: a functional report unit with properties only
    {"报表时钟", "", "", 0, 1, {0, 0, 0}, 0, nullptr, kTypeFlagReportUnit | kTypeFlagFunctional,
     {0, 0}, 0, nullptr, 1, kFixtureProps, nullptr, 0, nullptr},
};
// The text constant mixes control bytes with plain characters. Each byte below a space becomes
// 字符（n）, joined by +, so "a\t" reads “a字符（9）+…”. The logic constant's 0 prints as 假, and the
// number 0.1 prints as "0.1".
constexpr ConstantInfo kFixtureConstants[] = {
    {"控制", "", "", 0, kConstText, "a\t\r\n中b\x01", 0, 0.0},
    {"否", "", "描述。", 0, kConstLogic, nullptr, 0, 0.0},
    {"小数", "", "", 0, kConstNumeric, nullptr, 0, 0.1},
};
// Returns 0 for every notify code.
LibArg LUMO_STDCALL FixtureNotify(int32_t, LibArg, LibArg) { return 0; }

// Built by value so that LibrarySummaries can copy it and change single fields. Language 2 prints
// as 英文. Version 3.1 build 7 prints as "3.1#7版". Author slots 0, 2 and 7 fill the name, address
// and other-information lines, while slots left unset are skipped.
LibraryInfo FixtureLibrary() {
  LibraryInfo lib{};
  lib.formatMark = kLibraryFormatMark;
  lib.signature = "FIXTURE";
  lib.major = 3;
  lib.minor = 1;
  lib.build = 7;
  lib.needEditMajor = 1;
  lib.needEditMinor = 0;
  lib.needCoreMajor = 2;
  lib.needCoreMinor = 0;
  lib.name = "测试库";
  lib.language = 2;
  lib.description = "测试用的库";
  lib.author[0] = "张三";
  lib.author[2] = "北京";
  lib.author[7] = "无";
  lib.typeCount = int32_t(std::size(kFixtureTypes));
  lib.types = kFixtureTypes;
  lib.categoryCount = 1;
  lib.categories = "0000测试\0";
  lib.commandCount = int32_t(std::size(kFixtureCommands));
  lib.commands = kFixtureCommands;
  lib.notify = &FixtureNotify;
  lib.constantCount = int32_t(std::size(kFixtureConstants));
  lib.constants = kFixtureConstants;
  return lib;
}

// The fixture member is declared before libs, so it is built first and its address is valid when
// the list takes it. Library 0 is the core library and library 1 is the fixture.
struct DescriptionsTest : ::testing::Test {
  LibraryInfo fixture = FixtureLibrary();
  LibraryListDescriptions libs{{corelib::Library(), &fixture}};
};

// ---- commands ---------------------------------------------------------------------------------

struct CommandCase {
  int32_t library;
  const char* command;  // core command by name, or "#n" for fixture command n
  const char* expected;
};

// The expected fixture texts fix how argument flags map to wording: 0x02 brackets the name as
// optional, 0x04 means variables only, 0x08 means variable arrays only, 0x10 and 0x20 mean
// variables or arrays and arrays only, and 0x40 means arrays or single values. An 0xFFFF short
// default prints as "-1".
TEST_F(DescriptionsTest, CommandTexts) {
  const CommandCase cases[] = {
      {0, "信息框",
       "    调用格式： 〈整数型〉 信息框 （提示信息，按钮，［窗口标题］）\r\n"
       "    英文名称：MsgBox\r\n"
       "    显示信息框，返回被按下的按钮。本命令为初级命令。\r\n"
       "    参数<1>的名称为“提示信息”，类型为“通用型（all）”。\r\n"
       "    参数<2>的名称为“按钮”，类型为“整数型（int）”，初始值为“0”。#确认钮、#确认取消钮 等常量加上图标常量。\r\n"
       "    参数<3>的名称为“窗口标题”，类型为“文本型（text）”，可以被省略。省略时为程序名称。\r\n"},
      {0, "分割文本",
       "    调用格式： 〈文本型数组〉 分割文本 （待分割文本，用作分割的文本，［要返回的子文本数目］）\r\n"
       "    英文名称：split\r\n"
       "    将文本按分割文本分成若干子文本，以数组返回。本命令为初级命令。\r\n"
       "    参数<1>的名称为“待分割文本”，类型为“文本型（text）”。\r\n"
       "    参数<2>的名称为“用作分割的文本”，类型为“文本型（text）”，初始值为“,”。\r\n"
       "    参数<3>的名称为“要返回的子文本数目”，类型为“整数型（int）”，可以被省略。省略时返回全部。\r\n"},
      {0, "到文本",
       "    调用格式： 〈文本型数组/非数组〉 到文本 （待转换的数据）\r\n"
       "    英文名称：ToText\r\n"
       "    将数据转换为文本；数组时返回文本数组。本命令为初级命令。\r\n"
       "    参数<1>的名称为“待转换的数据”，类型为“通用型（all）”，提供参数数据时可以同时提供数组或非数组数据。"
       "数组时转换每一个成员。\r\n"},
      {0, "判断循环尾",
       "    调用格式： 〈无返回值〉 判断循环尾 （）\r\n"
       "    英文名称：wend\r\n"
       "    “判断循环首”的循环尾，回到循环首重新判断条件。本命令为初级命令。必须与其它命令配合使用此命令。\r\n"},
      {0, "刷新显示",
       "    调用格式： 〈无返回值〉 对象．刷新显示 （）\r\n"
       "    英文名称：refresh\r\n"
       "    立即重画本对象。本命令为初级对象成员命令。\r\n"},
      {0, "取容器地址",
       "    调用格式： 〈整数型〉 取容器地址 （容器）\r\n"
       "    英文名称：GetVarAddr\r\n"
       "    本命令已经被隐藏。\r\n"
       "    已由“取容器数据地址”取代，保留以供旧程序使用。本命令为高级命令。\r\n"
       "    参数<1>的名称为“容器”，类型为“通用型（all）”，提供参数数据时只能提供容器及容器数组。\r\n"},
      {1, "#0",
       "    调用格式： 〈无返回值〉 调试输出 （字节，［短］，逻辑，［容器］，容器数组，两者，任意，本库类型，核心字体，… ）\r\n"
       "    本命令仅在Lumo程序的调试版本中被执行，在发布版本中将被直接跳过。\r\n"
       "    本命令为中级命令。本数据库命令可以在记录筛选条件参数语句中用作过滤每一条数据库记录。"
       "命令参数表中最后一个参数可以被重复添加。\r\n"
       "    参数<1>的名称为“字节”，类型为“字节型（byte）”，初始值为“200”。\r\n"
       "    参数<2>的名称为“短”，类型为“短整数型（short）”，初始值为“-1”。以句号结尾。\r\n"
       "    参数<3>的名称为“逻辑”，类型为“逻辑型（bool）”，初始值为“假”。\r\n"
       "    参数<4>的名称为“容器”，类型为“整数型（int）”，可以被省略，提供参数数据时只能提供容器。\r\n"
       "    参数<5>的名称为“容器数组”，类型为“数值型（num）”，初始值为“-3”，提供参数数据时只能提供容器数组。\r\n"
       "    参数<6>的名称为“两者”，类型为“文本型（text）”，提供参数数据时只能提供容器及容器数组，"
       "提供参数数据时只能提供数组数据。\r\n"
       "    参数<7>的名称为“任意”，类型为“日期时间型（date）”，提供参数数据时可以同时提供数组或非数组数据。\r\n"
       "    参数<8>的名称为“本库类型”，类型为“表格（grid）”。\r\n"
       "    参数<9>的名称为“核心字体”，类型为“字体（font）”。\r\n"},
      {1, "#1",
       "    调用格式： 〈表格数组〉 取表 （）\r\n"
       "    本命令为高级命令。必须与其它命令配合使用此命令。\r\n"},
  };
  for (const CommandCase& c : cases) {
    // "#n" is read with atoi as a fixture position. Any other string is looked up by name among
    // the core commands.
    const int32_t index = c.command[0] == '#' ? std::atoi(c.command + 1) : CoreCommand(c.command);
    ASSERT_GE(index, 0) << c.command;
    EXPECT_EQ(CommandDescription(libs, c.library, index), c.expected) << c.command;
  }
  // The fixture has two commands, so position 2 is past the end. Library 5 is not in the list.
  // Both give an empty text rather than failing.
  EXPECT_EQ(CommandDescription(libs, 1, 2), "");
  EXPECT_EQ(CommandDescription(libs, 5, 0), "");
}

// HasCompanionCommand holds for a loop head, and CommandHelp then appends the next command's
// description under a 对应命令 heading.
TEST_F(DescriptionsTest, CommandHelpAddsTheCompanionAfterAHead) {
  const int32_t head = CoreCommand("判断循环首");
  ASSERT_GE(head, 0);
  EXPECT_TRUE(HasCompanionCommand(corelib::Library(), head));
  EXPECT_EQ(CommandHelp(libs, 0, head), CommandDescription(libs, 0, head) +
                                            "\r\n    对应命令：\r\n" +
                                            CommandDescription(libs, 0, head + 1));
  // A tail, an ordinary command and the last command have no companion.
  for (int32_t c : {head + 1, CoreCommand("信息框"), int32_t(corelib::Library()->commandCount - 1)}) {
    // The last command is included because it has no following command that could be its
    // companion.
    EXPECT_FALSE(HasCompanionCommand(corelib::Library(), c)) << c;
    EXPECT_EQ(CommandHelp(libs, 0, c), CommandDescription(libs, 0, c));
  }
  // Fixture command 0 is followed by one that must be used with it.
  EXPECT_TRUE(HasCompanionCommand(&fixture, 0));
}

// ---- data types ------------------------------------------------------------------------------

TEST_F(DescriptionsTest, DataTypeTexts) {
  // Core type 矩形 is a plain structure. Members with a default, such as width and height at 100,
  // get an 初始值 clause, and the others do not.
  const std::string rect =
      "    数据类型名称：矩形    英文名称：rect\r\n"
      "    本数据类型为初级数据类型，共包含 4 个成员容器。\r\n"
      "    由左边、顶边、宽度和高度描述的矩形区域。\r\n"
      "    成员<1>的中文名称为“左边”，英文名称为“left”，类型为“整数型（int）”。\r\n"
      "    成员<2>的中文名称为“顶边”，英文名称为“top”，类型为“整数型（int）”。\r\n"
      "    成员<3>的中文名称为“宽度”，英文名称为“width”，类型为“整数型（int）”，初始值为“100”。\r\n"
      "    成员<4>的中文名称为“高度”，英文名称为“height”，类型为“整数型（int）”，初始值为“100”。\r\n";
  EXPECT_EQ(DataTypeDescription(libs, 0, CoreType("矩形")), rect);
  // 时钟: a functional window unit with eight basic entries and one own property, one event.
  std::string timer =
      "    数据类型名称：时钟    英文名称：timer\r\n"
      "    本数据类型为初级数据类型，功能型窗口单元，共包含 9 个成员属性， 1 个单元事件。\r\n"
      "    按周期发送事件。\r\n";
  // Every window unit starts with these eight basic entries, so the timer's count of 9 is the
  // basics plus its own 时钟周期.
  const char* basic[][2] = {{"左边", "left"}, {"顶边", "top"},     {"宽度", "width"},
                            {"高度", "height"}, {"标记", "tag"},   {"可视", "visible"},
                            {"禁止", "disable"}, {"鼠标指针", "MousePointer"}};
  const char* basicTypes[] = {"整数型（int）", "整数型（int）", "整数型（int）", "整数型（int）",
                              "文本型（text）", "逻辑型（bool）", "逻辑型（bool）", "字节集（bin）"};
  for (int i = 0; i < 8; ++i)
    timer += "    成员属性<" + std::to_string(i + 1) + ">的中文名称为“" + basic[i][0] + "”，英文名称为“" +
             basic[i][1] + "”，类型为“" + basicTypes[i] + "”。\r\n";
  // The event list opens with an empty line. Each event gives its name, its description, and
  // whether the handler returns data.
  timer +=
      "    成员属性<9>的中文名称为“时钟周期”，英文名称为“interval”，类型为“整数型（int）”。\r\n"
      "    单位为毫秒，0 为停止。\r\n"
      "\r\n    单元事件列表：\r\n"
      "事件 1 ：\r\n"
      "    事件名称：周期事件\r\n"
      "    每经过一个时钟周期发送一次。\r\n"
      "    此事件的用户处理子程序不需要返回数据。\r\n";
  EXPECT_EQ(DataTypeDescription(libs, 0, CoreType("时钟")), timer);

  // The hidden and unsupported notes come before the level sentence. A member without an English
  // name drops that clause, and its description goes on the next line.
  EXPECT_EQ(DataTypeDescription(libs, 1, 0),
            "    数据类型名称：表格    英文名称：grid\r\n"
            "    注意：本数据类型已经被隐藏。\r\n"
            "    注意：本数据类型在其现行所在的支持库中不被支持！\r\n"
            "    本数据类型为中级数据类型，共包含 2 个成员容器。\r\n"
            "    格子的表。\r\n"
            "    成员<1>的中文名称为“格子”，英文名称为“cells”，数组维数定义为：2,3，类型为“文本型（text）”，"
            "初始值为“空”。\r\n"
            "    成员<2>的中文名称为“字体”，类型为“字体（font）”。\r\n"
            "    所用字体。\r\n");
  // The tab-pages flag is worded as the TAB-focus sentence after 包容型窗口单元. Counts are listed in the
  // order commands, properties, events, and zero counts are left out.
  EXPECT_EQ(DataTypeDescription(libs, 1, 1),
            "    数据类型名称：面板\r\n"
            "    本数据类型为高级数据类型，包容型窗口单元，用户可以使用 TAB 键将输入焦点移动到本单元上，"
            "共包含 1 个成员命令， 3 个成员属性， 2 个单元事件。\r\n"
            "    成员属性<1>的中文名称为“方式”，英文名称为“mode”，类型为“整数型（int）”。\r\n"
            "    显示的方式。\r\n"
            "        可供选择的属性值：\r\n"
            "        0. 甲\r\n"
            "        1. 乙\r\n"
            "    成员属性<2>的中文名称为“句柄”，类型为“整数型（int）”。\r\n"
            "    本属性在设计时不可用，在运行时可读可写。\r\n"
            "    成员属性<3>的中文名称为“只读”，类型为“文本型（text）”。\r\n"
            "    本属性只可读。\r\n"
            "    只能读出。\r\n"
            "\r\n    单元事件列表：\r\n"
            "事件 1 ：\r\n"
            "    事件名称：将改变\r\n"
            "    本事件已经被隐藏。\r\n"
            "    改变前发送。\r\n"
            "    此事件的用户处理子程序所需返回数据的类型为“逻辑型（bool）”。\r\n"
            "    事件参数<1>的名称为“是否”，类型为“逻辑型（bool）”。为真时继续。\r\n"
            "    事件参数<2>的名称为“序号”，类型为“整数型（int）”。\r\n"
            "事件 2 ：\r\n"
            "    事件名称：计数\r\n"
            "    此事件的用户处理子程序所需返回数据的类型为“整数型（int）”。\r\n");
  EXPECT_EQ(DataTypeDescription(libs, 1, 2),
            "    数据类型名称：报表时钟\r\n"
            "    本数据类型为初级数据类型，功能型报表单元，共包含 1 个成员属性。\r\n"
            "    成员属性<1>的中文名称为“方式”，英文名称为“mode”，类型为“整数型（int）”。\r\n"
            "    显示的方式。\r\n"
            "        可供选择的属性值：\r\n"
            "        0. 甲\r\n"
            "        1. 乙\r\n");
  // The fixture has three types, so index 3 gives an empty text.
  EXPECT_EQ(DataTypeDescription(libs, 1, 3), "");
}

TEST_F(DescriptionsTest, OneMemberOrPropertyNamesItsType) {
  // A single member or property text names the type that owns it, in place of the numbered heading
  // used in full type texts.
  EXPECT_EQ(MemberDescription(libs, 0, CoreType("字体"), 1),
            "    成员“字体大小”所在数据类型为“字体”，英文名称为“size”，类型为“整数型（int）”，"
            "初始值为“9”。\r\n"
            "    单位为点。\r\n");
  EXPECT_EQ(PropertyDescription(libs, 1, 1, 0),
            "    成员属性“方式”所在数据类型为“面板”，英文名称为“mode”，类型为“整数型（int）”。\r\n"
            "    显示的方式。\r\n"
            "        可供选择的属性值：\r\n"
            "        0. 甲\r\n"
            "        1. 乙\r\n");
  // A member index past the type's members and a negative property index both give an empty text.
  EXPECT_EQ(MemberDescription(libs, 0, CoreType("字体"), 7), "");
  EXPECT_EQ(PropertyDescription(libs, 1, 1, -1), "");
}

// ---- constants -------------------------------------------------------------------------------

TEST_F(DescriptionsTest, ConstantTexts) {
  struct Case {
    int32_t library;
    int32_t constant;
    const char* expected;
  };
  // Constant values print by kind: numbers as decimals, logic as 真 or 假, and text inside “” with
  // control bytes spelled as 字符（n）.
  const Case cases[] = {
      {0, CoreConstant("确认钮"),
       "    名称：确认钮    英文名称：MB_OK\r\n"
       "    信息框只显示“确认”按钮。\r\n"
       "    类型：数值型    值：0"},
      {0, CoreConstant("圆周率"), "    名称：圆周率    英文名称：pi\r\n    类型：数值型    值：3.14159265359"},
      {0, CoreConstant("开"),
       "    名称：开    英文名称：on\r\n    逻辑值真的别名。\r\n    类型：逻辑型    值：真"},
      {0, CoreConstant("换行符"),
       "    名称：换行符    英文名称：CRLF\r\n    回车符及换行符。\r\n"
       "    类型：文本型    值：“字符（13）+字符（10）”"},
      {0, CoreConstant("左引号"),
       "    名称：左引号    英文名称：LeftQuote\r\n    全角左双引号。\r\n    类型：文本型    值：““”"},
      {1, 0, "    名称：控制\r\n    类型：文本型    值：“a字符（9）+字符（13）+字符（10）中b字符（1）”"},
      {1, 1, "    名称：否\r\n    描述。\r\n    类型：逻辑型    值：假"},
      {1, 2, "    名称：小数\r\n    类型：数值型    值：0.1"},
  };
  for (const Case& c : cases) {
    ASSERT_GE(c.constant, 0);
    EXPECT_EQ(ConstantDescription(libs, c.library, c.constant), c.expected) << c.constant;
  }
  // The fixture has three constants, so index 3 gives an empty text.
  EXPECT_EQ(ConstantDescription(libs, 1, 3), "");
}

// ---- libraries -------------------------------------------------------------------------------

TEST_F(DescriptionsTest, LibrarySummaries) {
  // With flags 0, the library is described as 一般支持库, and its core requirement of 2.0 is named.
  // Each non-zero count adds a 提供了 clause.
  EXPECT_EQ(LibrarySummary(fixture),
            "    支持库名称及版本：测试库（3.1#7版）\r\n"
            "    所支持语言：英文\r\n"
            "    测试用的库\r\n"
            "    本库为一般支持库，需要系统核心支持库2.0版本的支持，提供了3种库定义数据类型，提供了2种命令，"
            "提供了3个库定义常量。"
            "\r\n----- 支持库的作者信息 -----\r\n"
            "作者姓名：张三\r\n"
            "通信地址：北京\r\n"
            "其它信息：无\r\n");

  // Major 0 drops the version, and language 7 prints as 未知语言. The basic-library flag swaps the
  // core requirement for the editor requirement, 2.1. With author slot 0 emptied, the expected
  // text has no author block, although slots 2 and 7 are still set.
  LibraryInfo bare = fixture;
  bare.major = 0;
  bare.language = 7;
  bare.flags = kLibFlagBasicLibrary;
  bare.needEditMajor = 2;
  bare.needEditMinor = 1;
  bare.needCoreMajor = 1;
  bare.needCoreMinor = 0;
  bare.typeCount = 0;
  bare.commandCount = 0;
  bare.constantCount = 0;
  bare.author[0] = "";
  EXPECT_EQ(LibrarySummary(bare),
            "    支持库名称及版本：测试库\r\n"
            "    所支持语言：未知语言\r\n"
            "    测试用的库\r\n"
            "    本库为Lumo语言系统的基本库之一，需要Lumo系统2.1版本的支持。");

  // The core library never names itself as a requirement.
  LibraryInfo core = *corelib::Library();
  // Raising the core's own requirement to 3 must still not make it name itself as a requirement.
  core.needCoreMajor = 3;
  EXPECT_EQ(LibrarySummary(core).find("需要系统核心支持库"), std::string::npos);
  EXPECT_NE(LibrarySummary(core).find("    所支持语言：中文\r\n"), std::string::npos);
}

// EndSentence appends 。 unless the text is empty, already ends in 。, or ends in a line break. An
// ASCII "!" does not count as an ending, so "a!" gains a 。.
TEST(DescriptionRules, SentenceEndingAndTypeNames) {
  struct Case {
    const char* text;
    const char* expected;
  };
  for (const Case& c : {Case{"", ""}, Case{"甲", "甲。"}, Case{"甲。", "甲。"}, Case{"a\r\n", "a\r\n"},
                        Case{"a!", "a!。"}}) {
    std::string s = c.text;
    EndSentence(s);
    EXPECT_EQ(s, c.expected) << c.text;
  }
  LibraryListDescriptions libs({corelib::Library()});
  EXPECT_EQ(DescribeTypeName(libs, 0x80000008, 0).WithEnglish(), "条件语句型（statment）");
  EXPECT_EQ(DescribeTypeName(libs, 0x80000007, 0).WithEnglish(), "容器参考型（VarRef）");
  EXPECT_EQ(DescribeTypeName(libs, kSubPtr, 0).WithEnglish(), "子程序指针（SubPtr）");
  EXPECT_EQ(DescribeTypeName(libs, 0x00010004, 0).WithEnglish(), "字体（font）");
  EXPECT_EQ(DescribeTypeName(libs, 0x00000004, 0).WithEnglish(), "字体（font）");
  EXPECT_EQ(DescribeTypeName(libs, 0x00020001, 0).name, "??");
  EXPECT_EQ(DescribeTypeName(libs, 0x41000001, 0).name, "??");
  EXPECT_EQ(DescribeTypeName(libs, 0, 0).name, "");
  // A negative number selects a basic entry, with -3 as the left position. The flag picks the
  // window wording or the unit wording. 0 and -13 fall outside the entries and give nullptr.
  EXPECT_STREQ(BasicPropertyDescription(-3, true), "本属性记录当前窗口在屏幕中的左边位置，单位为像素点");
  EXPECT_STREQ(BasicPropertyDescription(-3, false), "本属性记录当前对象在窗口或父单元中的左边位置，单位为像素点");
  EXPECT_EQ(BasicPropertyDescription(0, false), nullptr);
  EXPECT_EQ(BasicPropertyDescription(-13, false), nullptr);
}

}  // namespace
}  // namespace lumo
