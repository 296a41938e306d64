// Members of records reached through variables: an array of records must be indexed before a
// member is named. Compiling `点.横` for an array 点 once read past the list of index slots.
#include <gtest/gtest.h>

#include "run_support.h"

namespace lumo::rt {
namespace {

std::string PointProgram(const std::string& declarations, const std::string& lines) {
  return "程序集：程序集1\r\n" + declarations +
         "\r\n子程序：_启动子程序  返回值类型：整数型\r\n局部容器：点  数据类型：坐标  数组：3\r\n" +
         lines + "返回(0)\r\n\r\n自定义数据类型：坐标\r\n成员：横  数据类型：整数型\r\n"
                 "成员：纵  数据类型：整数型\r\n";
}

TEST(MemberAccess, AnArrayOfRecordsIsIndexedBeforeAMemberIsNamed) {
  struct Case {
    const char* declarations;
    const char* lines;
    const char* expected;
  } cases[] = {
      {"", "点[2].横 ＝ 3\r\n输出调试文本(点[2].横, 点[1].横)\r\n", "3 | 0\n退出码：0\n"},
      {"", "点.横 ＝ 3\r\n",
       "程序不能运行：数组须先用下标取出其中一个成员，才能引用该成员的成员。\n子程序：_启动子程序\n"
       "语句：点.横 ＝ 3\n"},
      {"", "输出调试文本(点.纵)\r\n",
       "程序不能运行：数组须先用下标取出其中一个成员，才能引用该成员的成员。\n子程序：_启动子程序\n"
       "语句：输出调试文本(点.纵)\n"},
      {"程序集容器：全  数据类型：坐标  数组：2\r\n", "全.横 ＝ 1\r\n",
       "程序不能运行：数组须先用下标取出其中一个成员，才能引用该成员的成员。\n子程序：_启动子程序\n"
       "语句：全.横 ＝ 1\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RunProgramText(PointProgram(c.declarations, c.lines)), c.expected) << c.lines;
}

}  // namespace
}  // namespace lumo::rt
