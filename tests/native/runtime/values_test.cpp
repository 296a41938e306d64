// Values as running programs meet them: 近似等于 on texts, constant sets given to arrays, the
// array members of a record that was never written, and numbers written as text.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

#include "platform/text_codec.h"
#include "run_support.h"
#include "runtime/rt_number_text.h"

namespace lumo::rt {
namespace {

// A program whose start subprogram declares `locals` and runs `lines`, beside a program-set
// array, a subprogram taking an integer array and two user data types with array members.
std::string ValuesProgram(const std::string& locals, const std::string& lines) {
  return "程序集：程序集1\r\n程序集容器：全表  数据类型：整数型  数组：0\r\n\r\n"
         "子程序：_启动子程序  返回值类型：整数型\r\n" +
         locals + lines +
         "返回(0)\r\n\r\n"
         "子程序：求和  返回值类型：整数型\r\n参数：数组  数据类型：整数型  <数组>\r\n"
         "局部容器：i  数据类型：整数型\r\n局部容器：和  数据类型：整数型\r\n"
         "计次循环首(取数组成员数(数组), i)\r\n    和 ＝ 和 ＋ 数组[i]\r\n计次循环尾()\r\n返回(和)\r\n\r\n"
         "自定义数据类型：线段\r\n成员：标签  数据类型：文本型  数组：2\r\n成员：值  数据类型：整数型  数组：3\r\n"
         "成员：起点  数据类型：坐标\r\n\r\n"
         "自定义数据类型：坐标\r\n成员：刻度  数据类型：双精度小数型  数组：2\r\n";
}

struct RunCase {
  const char* locals;
  const char* lines;
  const char* printed;  // what the run prints, then "退出码：0", or the error description
};

void ExpectRuns(const RunCase* begin, const RunCase* end) {
  for (const RunCase* c = begin; c != end; ++c)
    EXPECT_EQ(GbkToUtf8(RunProgramText(ValuesProgram(c->locals, c->lines))), GbkToUtf8(c->printed))
        << GbkToUtf8(c->lines);
}

// 近似等于 (≈) holds when the first text begins with the second, byte for byte (letters in
// their case); in an expression and as a condition alike.
TEST(Values, ApproxEqualTellsWhetherATextBeginsWithAnother) {
  struct Case {
    const char* text;
    const char* start;
    bool holds;
  };
  const Case cases[] = {
      {"abc", "ab", true},    {"abc", "abc", true},       {"ab", "abc", false},
      {"abc", "", true},      {"", "", true},             {"", "a", false},
      {"abc", "bc", false},   {"Abc", "ab", false},       {"abc", "abd", false},
      {"你好世界", "你好", true}, {"你好", "好", false}, {"你好", "你好世界", false},
  };
  for (const Case& c : cases) {
    const std::string a = std::string("“") + c.text + "”", b = std::string("“") + c.start + "”";
    const std::string lines = "输出调试文本(" + a + " ≈ " + b + ")\r\n如果真(" + a + " ≈ " + b +
                              ")\r\n    输出调试文本(“成立”)\r\n如果真结束\r\n";
    const std::string expected = c.holds ? "真\n成立\n退出码：0\n" : "假\n退出码：0\n";
    EXPECT_EQ(GbkToUtf8(RunProgramText(ValuesProgram("", lines))), GbkToUtf8(expected))
        << GbkToUtf8(c.text) << " ≈ " << GbkToUtf8(c.start);
  }
}

// A constant set is an array value of as many members as it lists, of the member type of the
// array it is given to: assigned to a variable, passed to a subprogram or a command. The
// program's constant is never changed through a variable that holds it.
TEST(Values, ConstantSetsAreArrayValues) {
  const RunCase cases[] = {
      {"局部容器：数  数据类型：整数型  数组：0\r\n", "数 ＝ {1, 2, 3}\r\n输出调试文本(取数组成员数(数), 数[1], 数[3])\r\n",
       "3 | 1 | 3\n退出码：0\n"},
      {"局部容器：名  数据类型：文本型  数组：0\r\n", "名 ＝ {“甲”, “乙”}\r\n输出调试文本(取数组成员数(名), 名[2])\r\n",
       "2 | 乙\n退出码：0\n"},
      {"局部容器：小数  数据类型：双精度小数型  数组：0\r\n", "小数 ＝ {1, 2.5, -3}\r\n输出调试文本(小数[1], 小数[2], 小数[3])\r\n",
       "1 | 2.5 | -3\n退出码：0\n"},
      {"局部容器：字节  数据类型：字节型  数组：0\r\n", "字节 ＝ {1, 255}\r\n输出调试文本(字节[2])\r\n",
       "255\n退出码：0\n"},
      {"局部容器：逻辑  数据类型：逻辑型  数组：0\r\n", "逻辑 ＝ {真, 假, 真}\r\n输出调试文本(取数组成员数(逻辑), 逻辑[2], 逻辑[3])\r\n",
       "3 | 假 | 真\n退出码：0\n"},
      {"局部容器：行  数据类型：文本型  数组：0\r\n", "行 ＝ {#换行符, “x”}\r\n输出调试文本(取文本长度(行[1]), 行[2])\r\n",
       "2 | x\n退出码：0\n"},
      // The set replaces the declared members.
      {"局部容器：数  数据类型：整数型  数组：5\r\n", "数 ＝ {7}\r\n输出调试文本(取数组成员数(数), 数[1])\r\n",
       "1 | 7\n退出码：0\n"},
      {"局部容器：数  数据类型：整数型  数组：0\r\n",
       "计次循环首(2, )\r\n    数 ＝ {1, 2}\r\n    数[1] ＝ 数[1] ＋ 10\r\n    输出调试文本(数[1], 数[2])\r\n计次循环尾()\r\n",
       "11 | 2\n11 | 2\n退出码：0\n"},
      {"", "全表 ＝ {4, 5}\r\n输出调试文本(全表[2], 求和({1, 2, 3}), 求和(全表))\r\n", "5 | 6 | 9\n退出码：0\n"},
      {"局部容器：数  数据类型：整数型  数组：0\r\n", "数 ＝ {1}\r\n加入成员(数, {4, 5})\r\n输出调试文本(取数组成员数(数), 数[3])\r\n",
       "3 | 5\n退出码：0\n"},
      {"局部容器：线  数据类型：线段\r\n", "线.标签 ＝ {“甲”, “乙”, “丙”}\r\n输出调试文本(线.标签[3])\r\n", "丙\n退出码：0\n"},
      {"局部容器：数  数据类型：整数型  数组：0\r\n局部容器：小数  数据类型：双精度小数型  数组：0\r\n",
       "连续赋值({1, 2.5}, 数, 小数)\r\n输出调试文本(数[2], 小数[2])\r\n", "2 | 2.5\n退出码：0\n"},
      {"局部容器：数  数据类型：整数型  数组：0\r\n", "数 ＝ {“a”}\r\n",
       "程序不能运行：数据类型不匹配：不能将文本型的值用作整数型。\n子程序：_启动子程序\n语句：数 ＝ { “a” }\n"},
  };
  ExpectRuns(std::begin(cases), std::end(cases));
}

// A record that was never written reads as the record of zero values, its fixed-size array
// members with their declared members; also inside an array of records, a copied record and a
// record member of a record.
TEST(Values, ArrayMembersOfARecordNeverWrittenCanBeRead) {
  const RunCase cases[] = {
      {"局部容器：线  数据类型：线段\r\n", "输出调试文本(线.值[3], 取文本长度(线.标签[2]), 线.起点.刻度[2])\r\n",
       "0 | 0 | 0\n退出码：0\n"},
      {"局部容器：线组  数据类型：线段  数组：2\r\n", "输出调试文本(线组[2].值[1], 线组[1].起点.刻度[1])\r\n",
       "0 | 0\n退出码：0\n"},
      {"局部容器：线  数据类型：线段\r\n局部容器：副本  数据类型：线段\r\n局部容器：名单  数据类型：文本型  数组：0\r\n",
       "副本 ＝ 线\r\n名单 ＝ 副本.标签\r\n名单[1] ＝ “改”\r\n输出调试文本(取数组成员数(名单), 名单[1], 取文本长度(线.标签[1]))\r\n",
       "2 | 改 | 0\n退出码：0\n"},
      // Indexes are still checked against the declared members.
      {"局部容器：线  数据类型：线段\r\n", "输出调试文本(线.值[4])\r\n",
       "运行时错误：数组下标超出范围：下标为 4，有效范围为 1 到 3。\n子程序：_启动子程序\n语句：输出调试文本(线.值[4])\n"},
  };
  ExpectRuns(std::begin(cases), std::end(cases));
}

// A number becomes text with at most 15 significant digits (a 小数型 with 7), without the
// noise of binary fractions; beyond that range of sizes in the exponent form. A whole number
// below 10^15 keeps all its digits.
TEST(Values, NumbersAsTextHaveAtMostFifteenSignificantDigits) {
  struct Case {
    double value;
    int significant;
    const char* text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {0.1 + 0.2, 15, "0.3"},
      {1.0 / 3, 15, "0.333333333333333"},
      {2.0 / 3, 15, "0.666666666666667"},
      {std::sqrt(2.0), 15, "1.4142135623731"},
      {42, 15, "42"},
      {-2.5, 15, "-2.5"},
      {-0.0, 15, "0"},
      {0, 15, "0"},
      {999999999999999, 15, "999999999999999"},
      {1e15, 15, "1e+15"},
      {-1.5e20, 15, "-1.5e+20"},
      {123456789012.345678, 15, "123456789012.346"},
      {0.0001, 15, "0.0001"},
      {0.00001, 15, "1e-05"},
      {-1.25e-7, 15, "-1.25e-07"},
      {inf, 15, "Infinity"},
      {-inf, 15, "-Infinity"},
      {std::nan(""), 15, "NaN"},
      {double(0.1f), 7, "0.1"},
      {double(float(1.0 / 3)), 7, "0.3333333"},
      {double(1234567.0f), 7, "1234567"},
      {double(16777216.0f), 7, "16777216"},  // whole: every digit is exact
      {double(1234567.5f) * 1000.5, 7, "1.235185e+09"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value, c.significant), c.text) << c.value;
}

// Every way a number becomes text in a program writes it the same way.
TEST(Values, EveryCommandWritesNumbersTheSameWay) {
  const RunCase cases[] = {
      {"局部容器：小  数据类型：小数型\r\n",
       "小 ＝ 0.1\r\n输出调试文本(0.1 ＋ 0.2, 1 ÷ 3, 小)\r\n标准输出(, 到文本(1 ÷ 3), “ ”, 0.1 ＋ 0.2, “ ”, 小, #换行符)\r\n"
       "信息框(2 ÷ 3, 0, )\r\n",
       "0.3 | 0.333333333333333 | 0.1\n0.333333333333333 0.3 0.1\r\n[信息框] 0.666666666666667\n退出码：0\n"},
  };
  ExpectRuns(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace lumo::rt
