// Calls out of running programs under Wine: DLL commands calling real Windows functions
// (both calling conventions, every way of passing and returning a value), the run-time errors
// of a missing DLL or function, and the commands of a real support library DLL.
#include <gtest/gtest.h>
#include <windows.h>

#include "win32/dll_calls.h"
#include "libraries/core_library_identity.h"
#include "libraries/library_manager.h"
#include "native/runtime/run_support.h"
#include "platform/files.h"

namespace lumo::rt {
namespace {

// Runs the program text with DLL commands carried out through the system's real foreign calls. The
// result is the run's debug output, one line per 输出调试文本 with values joined by " | ", ending with
// the exit code line or with the run-time error.
std::string RunWithDlls(const std::string& text) {
  CompileOptions options;
  options.foreign = &SystemForeignCalls();
  return RunProgramText(text, options);
}

// Declarations appended after the startup subprogram. Together they cover text, 32-bit, 64-bit,
// double, byte and structure parameters, reference and array passing, and a cdecl function
// (wsprintfA) beside stdcall ones. Two further commands name a function or a DLL that does not
// exist. 系统时间 declares eight short integers in the order of the Windows SYSTEMTIME structure, so
// GetSystemTime can fill it in place.
const char* kDeclarations =
    "Dll命令：文本长度  返回值类型：整数型  Dll库文件名：kernel32.dll  在Dll库中的命令名：lstrlenA\r\n"
    "参数：文本  数据类型：文本型\r\n"
    "Dll命令：乘除  返回值类型：整数型  Dll库文件名：kernel32.dll  在Dll库中的命令名：MulDiv\r\n"
    "参数：数  数据类型：整数型\r\n参数：乘数  数据类型：整数型\r\n参数：除数  数据类型：整数型\r\n"
    "Dll命令：启动以来  返回值类型：整数型  Dll库文件名：kernel32.dll  在Dll库中的命令名：GetTickCount\r\n"
    "Dll命令：格式化  返回值类型：整数型  Dll库文件名：user32.dll  在Dll库中的命令名：wsprintfA\r\n"
    "参数：缓冲  数据类型：文本型  <传址>\r\n参数：格式  数据类型：文本型\r\n"
    "参数：甲  数据类型：整数型\r\n参数：乙  数据类型：整数型\r\n"
    "Dll命令：计算机名  返回值类型：逻辑型  Dll库文件名：kernel32.dll  在Dll库中的命令名：GetComputerName\r\n"
    "参数：名称  数据类型：文本型  <传址>\r\n参数：长度  数据类型：整数型  <传址>\r\n"
    "Dll命令：复制文本  返回值类型：整数型  Dll库文件名：kernel32.dll  在Dll库中的命令名：lstrcpyA\r\n"
    "参数：目标  数据类型：文本型  <传址>\r\n参数：来源  数据类型：文本型\r\n"
    "Dll命令：到长整数  返回值类型：长整数型  Dll库文件名：msvcrt.dll  在Dll库中的命令名：_atoi64\r\n"
    "参数：文本  数据类型：文本型\r\n"
    "Dll命令：求幂  返回值类型：双精度小数型  Dll库文件名：msvcrt.dll  在Dll库中的命令名：pow\r\n"
    "参数：底  数据类型：双精度小数型\r\n参数：指数  数据类型：双精度小数型\r\n"
    "Dll命令：取系统时间  Dll库文件名：kernel32.dll  在Dll库中的命令名：GetSystemTime\r\n"
    "参数：时间  数据类型：系统时间  <传址>\r\n"
    "Dll命令：填充内存  Dll库文件名：kernel32.dll  在Dll库中的命令名：RtlFillMemory\r\n"
    "参数：目标  数据类型：整数型  <传址>  <数组>\r\n参数：长度  数据类型：整数型\r\n参数：值  数据类型：字节型\r\n"
    "Dll命令：没有的命令  Dll库文件名：kernel32.dll  在Dll库中的命令名：NoSuchFunction\r\n"
    "Dll命令：没有的库  Dll库文件名：no_such_library.dll  在Dll库中的命令名：Anything\r\n\r\n"
    "自定义数据类型：系统时间\r\n"
    "成员：年  数据类型：短整数型\r\n成员：月  数据类型：短整数型\r\n成员：星期  数据类型：短整数型\r\n"
    "成员：日  数据类型：短整数型\r\n成员：时  数据类型：短整数型\r\n成员：分  数据类型：短整数型\r\n"
    "成员：秒  数据类型：短整数型\r\n成员：毫秒  数据类型：短整数型\r\n";

// The startup subprogram always ends by returning 0, so a run that finishes normally ends with
// "退出码：0". The declarations follow after a blank line, outside the subprogram.
std::string WithDeclarations(const std::string& locals, const std::string& body) {
  return "程序集：程序集1\r\n\r\n子程序：_启动子程序     返回值类型：整数型\r\n" + locals + body +
         "返回(0)\r\n\r\n" + kDeclarations;
}

// lstrlenA counts bytes: "你好abc" is 2 GBK characters of 2 bytes plus 3, giving 7. MulDiv(7, 6, 4)
// is 42 / 4 = 10.5, rounded to 11, and a zero divisor gives -1. _atoi64 shows a value beyond 32
// bits coming back whole. pow(2.5, 2) shows doubles going both ways.
TEST(ForeignCallsWine, DllCommandsPassAndReturnValuesByTheirDeclaredTypes) {
  EXPECT_EQ(RunWithDlls(WithDeclarations("",
                                "输出调试文本(文本长度(“你好abc”), 文本长度(“”))\r\n"
                                "输出调试文本(乘除(7, 6, 4), 乘除(－7, 6, 4), 乘除(1, 1, 0))\r\n"
                                "输出调试文本(启动以来() ≠ 0)\r\n"
                                "输出调试文本(到长整数(“12345678901234”), 到长整数(“-5”))\r\n"
                                "输出调试文本(求幂(2, 10), 求幂(2.5, 2))\r\n")),
            "7 | 0\n11 | -11 | -1\n真\n12345678901234 | -5\n1024 | 6.25\n退出码：0\n");
}

// RtlFillMemory sets 8 bytes to 1, which is the first two 4-byte elements, each 0x01010101 =
// 16843009; a[3] keeps its 9. lstrcpyA writes "你好" into the 10-byte buffer, and the text read back
// after the call is 4 bytes long. The 长 written back by GetComputerName must match the name's
// length.
TEST(ForeignCallsWine, ReferenceArgumentsAreWrittenBackAfterTheCall) {
  EXPECT_EQ(RunWithDlls(WithDeclarations("局部容器：名  数据类型：文本型\r\n局部容器：长  数据类型：整数型\r\n"
                                "局部容器：t  数据类型：系统时间\r\n局部容器：a  数据类型：整数型  数组：3\r\n",
                                "名 ＝ 取空白文本(64)\r\n长 ＝ 65\r\n"
                                // The "A" form of GetComputerName is found by the fallback.
                                "输出调试文本(计算机名(名, 长), 长 ＞ 0, 取文本长度(名) ＝ 长)\r\n"
                                "名 ＝ 取空白文本(10)\r\n复制文本(名, “你好”)\r\n输出调试文本(名, 取文本长度(名))\r\n"
                                "取系统时间(t)\r\n输出调试文本(t.年 ≥ 2020, t.月 ≥ 1, t.月 ≤ 12, t.日 ≥ 1)\r\n"
                                "a[3] ＝ 9\r\n填充内存(a, 8, 1)\r\n输出调试文本(a[1], a[2], a[3])\r\n")),
            "真 | 真 | 真\n你好 | 4\n真 | 真 | 真 | 真\n16843009 | 16843009 | 9\n退出码：0\n");
}

// The sum traces wsprintfA's returned lengths: "i-34" has 4 characters for i 1–9 (36), 5 for 10–99
// (450), 6 for 100–999 (5400) and 7 for 1000–5000 (28007), so 33893. Arguments the caller did not
// remove would pile up over 5000 calls and disturb the locals.
TEST(ForeignCallsWine, CdeclFunctionsLeaveTheStackSound) {
  // wsprintfA removes nothing from the stack; many calls in a loop with locals around them.
  EXPECT_EQ(RunWithDlls(WithDeclarations("局部容器：缓冲  数据类型：文本型\r\n局部容器：i  数据类型：整数型\r\n"
                                "局部容器：和  数据类型：整数型\r\n",
                                "计次循环首(5000, i)\r\n"
                                "    缓冲 ＝ 取空白文本(32)\r\n"
                                "    和 ＝ 和 ＋ 格式化(缓冲, “%d-%d”, i, 34)\r\n"
                                "计次循环尾()\r\n"
                                "输出调试文本(缓冲, 和, i)\r\n")),
            "5000-34 | 33893 | 5000\n退出码：0\n");
}

// The text printed before the call shows the run gets that far, so a missing function or DLL fails
// at the call itself. No exit code line follows the error.
TEST(ForeignCallsWine, AMissingDllOrFunctionEndsTheRunNamingBoth) {
  struct Case {
    const char* call;
    const char* error;
  };
  const Case cases[] = {
      {"没有的命令()", "DLL命令“没有的命令”调用失败：在DLL库文件“kernel32.dll”中找不到命令“NoSuchFunction”。"},
      {"没有的库()", "DLL命令“没有的库”调用失败：不能载入DLL库文件“no_such_library.dll”。"},
  };
  // Each case expects the error to name the command, the DLL and, for a missing function, the
  // exported name, followed by the subprogram and the statement.
  for (const Case& c : cases) {
    EXPECT_EQ(RunWithDlls(WithDeclarations("", "输出调试文本(“之前”)\r\n" + std::string(c.call) + "\r\n")),
              "之前\n运行时错误：" + std::string(c.error) + "\n子程序：_启动子程序\n语句：" + c.call + "\n");
  }
}

// ---- a support library DLL with a run-time entry

std::string TestDir(const char* sub) { return ExecutableDirectory() + LUMO_TESTLIB_DIR "\\" + sub + "\\"; }

// The manager loads the core library, then a real support library from the test library directory,
// into a model of its own. The program runs against that model instead of going through DLL
// commands.
TEST(ForeignCallsWine, CommandsOfASupportLibraryDllRun) {
  LibraryManager manager(SystemModuleLoader(), TestDir("lib"));
  ProgramModel model;
  std::string error;
  // The core library's description is its base name and signature followed by further fields, all
  // joined with carriage returns.
  const std::string core = std::string(kCoreLibraryBaseName) + "\r" + kCoreLibrarySignature + "\r2\r0\r系统核心支持库";
  ASSERT_EQ(manager.LoadForProgram(model, core, 0, 0, 0, "", error), 0) << error;
  // LoadForProgram returns the index the library takes in the program: the core library 0, this
  // one 1.
  ASSERT_EQ(manager.LoadForProgram(model, "cmdlib\r5E571B0000000000000000000000" "0009\r1\r0\r命令测试库", 0, 0, 0,
                                   TestDir("commands"), error),
            1)
      << error;
  // 连接文本 repeats its second text 3 times after the first. 报告错误 ends the run with the library's own
  // message prefixed by "测试库：", so no exit code line follows.
  EXPECT_EQ(RunProgramIn(model,
                         "程序集：程序集1\r\n\r\n子程序：_启动子程序     返回值类型：整数型\r\n"
                         "局部容器：t       数据类型：文本型\r\n"
                         "t ＝ 连接文本(“甲”, “乙”, 3)\r\n"
                         "输出调试文本(t, 求平方(－3))\r\n"
                         "报告错误(“出错了”)\r\n"
                         "返回(0)\r\n"),
            "甲乙乙乙 | 9\n运行时错误：测试库：出错了\n子程序：_启动子程序\n语句：报告错误(“出错了”)\n");
}

}  // namespace
}  // namespace lumo::rt
