// Statements the run time cannot compile: each becomes a failure raised only when the statement
// runs, the rest of the program runs, and the compile lists each with its subprogram and its
// statement. Damage that leaves the program unusable still fails the compile.
#include <gtest/gtest.h>

#include "language/index_rebuild.h"
#include "libraries/model_library_lookup.h"
#include "run_support.h"
#include "runtime/rt_check.h"

namespace lumo::rt {
namespace {

struct Outcome {
  bool compiled = false;
  std::string run;                    // what the program printed, then its exit or its error
  std::vector<std::string> notCompiled;  // DescribeNotCompiled of each listed statement
  std::string error;                  // DescribeCompileError when the compile failed
};

Outcome CompileAndRun(ProgramModel& model) {
  Outcome o;
  ModelLibraryLookup libs(model);
  Program program;
  CompileError error;
  std::vector<CompileError> listed;
  o.compiled = CompileProgram(model, libs, &program, &error, &listed);
  for (const CompileError& d : listed) o.notCompiled.push_back(DescribeNotCompiled(model, libs, d));
  if (!o.compiled) {
    o.error = DescribeCompileError(model, libs, error);
    return o;
  }
  CapturingHost host;
  Machine machine(program, host, 1 << 16);
  const int32_t code = machine.Run(program.startFunction);
  o.run = host.output + (machine.failed ? DescribeRunError(model, libs, program, machine.error)
                                        : "退出码：" + std::to_string(code) + "\n");
  return o;
}

constexpr const char* kMismatch = "数据类型不匹配：不能将整数型的值用作文本型。";

// A start subprogram that calls 分支 with `go`; 分支 holds statements that cannot be compiled
// at the heads and tails of blocks, and inside a loop whose head cannot be compiled.
std::string BranchProgram(const char* go) {
  return std::string("程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n") +
         "输出调试文本(“前”)\r\n输出调试文本(分支(" + go + "))\r\n返回(0)\r\n\r\n" +
         "子程序：分支  返回值类型：整数型\r\n参数：走  数据类型：逻辑型\r\n"
         "局部容器：t  数据类型：文本型\r\n局部容器：i  数据类型：整数型\r\n"
         "如果真(走)\r\n"
         "    如果(t ＝ 1)\r\n        i ＝ 1\r\n    否则\r\n        i ＝ 2\r\n    如果结束\r\n"
         "    判断循环首(t ＝ 2)\r\n        跳出循环()\r\n    判断循环尾()\r\n"
         "    循环判断首()\r\n        跳出循环()\r\n    循环判断尾(t ＝ 3)\r\n"
         "如果真结束\r\n"
         "计次循环首(3, i)\r\n    如果真(i ＝ 2)\r\n        跳出循环()\r\n    如果真结束\r\n计次循环尾()\r\n"
         "返回(i)\r\n";
}

TEST(NotCompiled, StatementsThatCannotCompileFailOnlyWhenTheyRun) {
  struct Case {
    const char* what;
    std::string program;
    std::string run;
    std::vector<std::string> listed;
  };
  const std::string handlerListed =
      std::string("子程序“_按钮1_被单击”中的语句“t ＝ 1”不能编译：") + kMismatch;
  const std::vector<std::string> branchListed = {
      "子程序“分支”中的语句“如果(t ＝ 1)”不能编译：不能比较文本型与整数型的值。",
      "子程序“分支”中的语句“判断循环首(t ＝ 2)”不能编译：不能比较文本型与整数型的值。",
      "子程序“分支”中的语句“循环判断尾(t ＝ 3)”不能编译：不能比较文本型与整数型的值。",
  };
  const Case cases[] = {
      {"a handler that never runs",
       "程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n输出调试文本(“开始”)\r\n返回(3)\r\n\r\n"
       "子程序：_按钮1_被单击\r\n局部容器：t  数据类型：文本型\r\nt ＝ 1\r\n输出调试文本(t)\r\n",
       "开始\n退出码：3\n",
       {handlerListed}},
      {"the statement runs after the ones before it",
       "程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n局部容器：t  数据类型：文本型\r\n"
       "输出调试文本(“前”)\r\nt ＝ 1\r\n输出调试文本(“后”)\r\n返回(3)\r\n",
       std::string("前\n运行时错误：") + kMismatch + "\n子程序：_启动子程序\n语句：t ＝ 1\n",
       {std::string("子程序“_启动子程序”中的语句“t ＝ 1”不能编译：") + kMismatch}},
      {"blocks around failed heads and tails keep their shape", BranchProgram("假"), "前\n2\n退出码：0\n",
       branchListed},
      {"a failed block head fails when it runs", BranchProgram("真"),
       "前\n运行时错误：不能比较文本型与整数型的值。\n子程序：分支\n语句：如果(t ＝ 1)\n", branchListed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramModel model;
    std::string importError;
    ASSERT_TRUE(ImportWithCoreLibrary(c.program, model, &importError)) << importError;
    const Outcome o = CompileAndRun(model);
    ASSERT_TRUE(o.compiled) << o.error;
    EXPECT_EQ(o.run, c.run);
    EXPECT_EQ(o.notCompiled, c.listed);
    // The builder's check lists the same statements.
    RunTimeCheck check;
    EXPECT_EQ(check.Check(model), c.listed);
  }
}

TEST(NotCompiled, DamageStillFailsTheCompile) {
  const std::string text =
      "程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n输出调试文本(“开始”)\r\n返回(3)\r\n";
  ProgramModel model;
  std::string importError;
  ASSERT_TRUE(ImportWithCoreLibrary(text, model, &importError)) << importError;
  Subprogram* start = model.subprograms().FindByName("_启动子程序");
  ASSERT_NE(start, nullptr);
  const ByteBuffer& block = start->Block(kCodeBlockCount);
  // The last line cut short: the code cannot be walked to its end.
  std::vector<uint8_t> cut(block.data(), block.data() + block.size() - 1);
  start->Block(kCodeBlockCount).Assign(cut.data(), int32_t(cut.size()));
  const Outcome o = CompileAndRun(model);
  EXPECT_FALSE(o.compiled);
  EXPECT_TRUE(o.error.starts_with("程序不能运行：子程序的代码已损坏，无法运行。\n子程序：_启动子程序\n")) << o.error;
  RunTimeCheck check;
  const std::vector<std::string> listed = check.Check(model);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_TRUE(listed[0].starts_with("程序不能运行：子程序的代码已损坏，无法运行。")) << listed[0];
}

}  // namespace
}  // namespace lumo::rt
