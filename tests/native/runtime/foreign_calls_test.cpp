// Calls out of the run time: DLL commands through a ForeignCalls object (here one that stands
// in for a DLL and reads and writes the arguments the compiler laid out), and commands of
// another support library through its run-time entry (the test library's own source, served
// in-process by the module loader the library manager uses).
#include <gtest/gtest.h>

#include "libraries/core_library_identity.h"
#include "libraries/library_manager.h"
#include "run_support.h"
#include "runtime/rt_foreign.h"
#include "wine/testlibs/command_library.cpp"

namespace lumo::rt {
namespace {

// ---- DLL commands

const char* kDllProgram =
    "程序集：程序集1\r\n\r\n"
    "子程序：_启动子程序     返回值类型：整数型\r\n"
    "局部容器：n       数据类型：整数型\r\n"
    "局部容器：t       数据类型：文本型\r\n"
    "局部容器：r       数据类型：长整数型\r\n"
    "n ＝ 20\r\n"
    "t ＝ “ab”\r\n"
    "r ＝ 加工(n, t, 2.7, 5)\r\n"
    "输出调试文本(n, t, r)\r\n"
    "加工(n, , 1, )\r\n"
    "输出调试文本(n, t)\r\n"
    "返回(0)\r\n\r\n"
    "Dll命令：加工     返回值类型：长整数型      Dll库文件名：tool.dll       在Dll库中的命令名：Process\r\n"
    "参数：数  数据类型：整数型  <传址>\r\n"
    "参数：文  数据类型：文本型  <传址>\r\n"
    "参数：小  数据类型：小数型\r\n"
    "参数：长  数据类型：长整数型\r\n";

// Stands in for tool.dll's Process: doubles the integer and appends "!" to the text it is
// handed by address, and returns the sum of the two values it gets by value (times 1000 so
// that the float's fraction shows).
void FakeProcess(Machine&, const NativeArgs& args, Slot* result) {
  ASSERT_EQ(args.Count(), 4);
  ASSERT_EQ(args.KindOf(0), Kind::kRef);
  ASSERT_EQ(args.KindOf(1), Kind::kRef);
  args[0].ref->i *= 2;
  Slot* text = args[1].ref;
  Bytes* longer = Concat(View(text->b), "!");
  Release(text->b);
  text->b = longer;
  result->l = int64_t(args[2].d * 1000) + args[3].l * 1000;
}

class StandInForeignCalls : public ForeignCalls {
 public:
  std::vector<DllSignature> bound;
  ForeignBinding BindDllCommand(const DllSignature& signature) override {
    bound.push_back(signature);
    ForeignBinding b;
    b.fn = &FakeProcess;
    return b;
  }
};

TEST(ForeignCalls, DllCommandGetsDeclaredTypesAndTheAddressesOfItsReferenceArguments) {
  StandInForeignCalls foreign;
  CompileOptions options;
  options.foreign = &foreign;
  // The 小数型 argument is rounded to single precision; the omitted 参考 text is a
  // temporary, so the variable keeps its value.
  EXPECT_EQ(RunProgramText(kDllProgram, options),
            "40 | ab! | 7700\n"
            "80 | ab!\n"
            "退出码：0\n");
  ASSERT_EQ(foreign.bound.size(), 2u);
  const DllSignature& s = foreign.bound[0];
  EXPECT_EQ(s.commandName, "加工");
  EXPECT_EQ(s.libraryFile, "tool.dll");
  EXPECT_EQ(s.entryName, "Process");
  EXPECT_EQ(s.result, Kind::kLong);
  ASSERT_EQ(s.parameters.size(), 4u);
  const std::pair<Kind, bool> expected[] = {
      {Kind::kInt, true}, {Kind::kText, true}, {Kind::kFloat, false}, {Kind::kLong, false}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(s.parameters[i].kind, expected[i].first) << i;
    EXPECT_EQ(s.parameters[i].byRef, expected[i].second) << i;
  }
}

TEST(ForeignCalls, WithoutForeignCallsADllCommandEndsTheRunOnlyWhenReached) {
  // Used as a value too: the program compiles and stops at the call.
  const std::string out = RunProgramText(kDllProgram);
  EXPECT_EQ(out,
            "运行时错误：DLL命令“加工”只能在 Windows 中调用。\n"
            "子程序：_启动子程序\n"
            "语句：r ＝ 加工(n, t, 2.7, 5)\n");
}

// ---- commands of another support library

const LibraryInfo* LUMO_STDCALL CoreGetLibInf() { return corelib::Library(); }

struct LibraryFixture {
  InProcessModuleLoader loader;
  LibraryManager manager{loader, "/lib/"};
  ProgramModel model;
  std::string error;

  LibraryFixture() {
    loader.AddDirectory("/lib/");
    loader.Register(std::string("/lib/") + kCoreLibraryBaseName + ".lmx",
                    {{"GetLibInf", reinterpret_cast<void*>(&CoreGetLibInf)}});
    loader.Register("/lib/cmdlib.lmx", {{"GetLibInf", reinterpret_cast<void*>(&command_library::GetLibInf)},
                                        {"GetLibSock", reinterpret_cast<void*>(&command_library::GetLibSock)}});
    // The same records without a run-time entry.
    loader.Register("/lib/norun.lmx", {{"GetLibInf", reinterpret_cast<void*>(&command_library::GetLibInf)}});
    const std::string core = std::string(kCoreLibraryBaseName) + "\r" + kCoreLibrarySignature + "\r2\r0\r系统核心支持库";
    EXPECT_EQ(manager.LoadForProgram(model, core, 0, 0, 0, "", error), 0) << error;
  }
  void Load(const char* base) {
    const std::string line = std::string(base) + "\r5E571B0000000000000000000000" "0009\r1\r0\r命令测试库";
    EXPECT_EQ(manager.LoadForProgram(model, line, 0, 0, 0, "", error), 1) << error;
  }
};

std::string ProgramUsing(const std::string& body) {
  return "程序集：程序集1\r\n\r\n子程序：_启动子程序     返回值类型：整数型\r\n"
         "局部容器：t       数据类型：文本型\r\n" + body + "返回(0)\r\n";
}

TEST(ForeignCalls, CommandsOfAnotherLibraryRunThroughItsRunTimeEntry) {
  LibraryFixture f;
  f.Load("cmdlib");
  EXPECT_EQ(RunProgramIn(f.model, ProgramUsing("t ＝ 连接文本(“甲”, “乙”, 2)\r\n"
                                          "输出调试文本(t, 连接文本(t, “”, ), 求平方(1.5))\r\n"
                                          "报告错误(“坏了”)\r\n"
                                          "输出调试文本(“不会到这里”)\r\n")),
            "甲乙乙 | 甲乙乙 | 2.25\n"
            "运行时错误：测试库：坏了\n"
            "子程序：_启动子程序\n"
            "语句：报告错误(“坏了”)\n");
}

TEST(ForeignCalls, LibraryCommandsWithoutARunTimeFunctionAreRefusedWhenCompiled) {
  struct Case {
    const char* library;
    const char* body;
    const char* message;
  };
  const Case cases[] = {
      {"cmdlib", "没有实现()\r\n", "程序不能运行：支持库“命令测试库”的命令“没有实现”没有运行时的实现。\n"},
      {"norun", "t ＝ 连接文本(“甲”, “乙”, )\r\n",
       "程序不能运行：支持库“命令测试库”没有运行时入口，其命令不能在运行时使用。\n"},
  };
  for (const Case& c : cases) {
    LibraryFixture f;
    f.Load(c.library);
    const std::string out = RunProgramIn(f.model, ProgramUsing(c.body));
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), c.message) << c.library;
  }
}

}  // namespace
}  // namespace lumo::rt
