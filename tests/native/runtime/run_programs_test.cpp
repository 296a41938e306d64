// Programs run by the run time: each fixture of tests/fixtures/run/ is a program written as
// text, imported, compiled and run; what it prints and its exit code must equal the fixture's
// .expected file. Run-time and compile errors are checked on small programs below.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "records/core_library.h"
#include "libraries/model_library_lookup.h"
#include "platform/text_codec.h"
#include "programfile/program_import.h"
#include "runtime/rt_commands.h"
#include "runtime/rt_compiler.h"
#include "runtime/rt_machine.h"
#include "runtime/rt_messages.h"
#include "run_support.h"
#include "language/statement_symbols.h"
#include "language/statement_text.h"

namespace lumo::rt {
namespace {

// Binary mode keeps the \r\n line ends, which the program texts use, unchanged for the importer.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RunPrograms, FixturesPrintTheirExpectedOutput) {
  // LUMO_SOURCE_DIR is a compile-time macro for the source tree root, so the fixtures are found
  // from any working directory.
  const std::filesystem::path dir = std::filesystem::path(LUMO_SOURCE_DIR) / "tests/fixtures/run";
  int programs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // Only the .txt files are programs. Their .expected partners share the directory and are read
    // below as the result to compare against.
    if (entry.path().extension() != ".txt") continue;
    ++programs;
    std::filesystem::path expected = entry.path();
    expected.replace_extension(".expected");
    // An assertion here stops the whole test at the first program without an expected file.
    ASSERT_TRUE(std::filesystem::exists(expected)) << expected;
    // A fixture that changes the current directory and fails before changing it back must
    // not move the tests after it.
    const std::filesystem::path workingDirectory = std::filesystem::current_path();
    // Fixtures and expected files are stored as UTF-8. Both are converted to GBK, the encoding the
    // importer reads and the host collects, so the comparison is made in GBK.
    EXPECT_EQ(RunProgramText(Utf8ToGbk(ReadFile(entry.path()))), Utf8ToGbk(ReadFile(expected)))
        << entry.path().filename();
    // Restored after every fixture, whether it passed or failed.
    std::filesystem::current_path(workingDirectory);
  }
  // Keeps an empty or misplaced directory from letting the test pass without running anything.
  EXPECT_GT(programs, 0);
}

// A program of one start subprogram with these locals and lines.
std::string StartProgram(const std::string& locals, const std::string& lines) {
  // 递归 calls itself with n ＋ 1 and has no way out, so any case can exhaust the run stack. The
  // empty line before it ends the start subprogram.
  return "程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n" + locals + lines +
         "\r\n子程序：递归  返回值类型：整数型\r\n参数：n  数据类型：整数型\r\n返回(递归(n ＋ 1))\r\n";
}

// The locals are declared at the head of the start subprogram, and the lines are its statements.
struct ErrorCase {
  const char* locals;
  const char* lines;
  const char* expected;  // the whole description
};

// 程序不能运行 marks statements rejected by the compile and 运行时错误 marks failures while running; both go
// on to name the subprogram and the statement. The statement is printed from the compiled code,
// not copied from the source. So an omitted argument shows its default (删除成员(数, 0, ) becomes
// 删除成员(数, 0, 1)), 9223372036854775808.0 shows as 9.223372036855e+18, and p!(“x”) shows as p(“x”).
// Anything printed before the error, such as 前, comes first. 结束() gives exit code 0, and the 返回(5)
// after it is never reached.
TEST(RunPrograms, ErrorsNameTheSubprogramAndTheStatement) {
  const ErrorCase cases[] = {
      {"局部容器：a  数据类型：整数型\r\n", "输出调试文本(“前”)\r\na ＝ 1 ＼ a\r\n",
       "前\n运行时错误：除数为零。\n子程序：_启动子程序\n语句：a ＝ 1 ＼ a\n"},
      {"局部容器：d  数据类型：双精度小数型\r\n", "d ＝ 1 ÷ d\r\n",
       "运行时错误：除数为零。\n子程序：_启动子程序\n语句：d ＝ 1 ÷ d\n"},
      {"局部容器：a  数据类型：整数型\r\n", "a ＝ 到整数(“3000000000”)\r\n",
       "运行时错误：数值超出整数型的范围。\n子程序：_启动子程序\n语句：a ＝ 到整数(“3000000000”)\n"},
      {"", "返回(递归(0))\r\n",
       "运行时错误：子程序调用层次过深，运行栈已用尽。\n子程序：递归\n语句：返回(递归(n ＋ 1))\n"},
      {"局部容器：t  数据类型：文本型\r\n", "t ＝ 1\r\n",
       "程序不能运行：数据类型不匹配：不能将整数型的值用作文本型。\n子程序：_启动子程序\n语句：t ＝ 1\n"},
      {"局部容器：t  数据类型：文本型  数组：3\r\n", "t ＝ “a”\r\n",
       "程序不能运行：数据类型不匹配：不能将文本型的值用作数组。\n子程序：_启动子程序\n语句：t ＝ “a”\n"},
      {"局部容器：t  数据类型：文本型  数组：3\r\n局部容器：i  数据类型：整数型\r\n", "i ＝ 4\r\nt[i] ＝ “a”\r\n",
       "运行时错误：数组下标超出范围：下标为 4，有效范围为 1 到 3。\n子程序：_启动子程序\n语句：t[i] ＝ “a”\n"},
      {"局部容器：t  数据类型：整数型  数组：2,3\r\n", "t[3][1] ＝ 1\r\n",
       "运行时错误：数组第 1 维的下标超出范围：下标为 3，有效范围为 1 到 2。\n子程序：_启动子程序\n语句：t[3][1] ＝ 1\n"},
      {"局部容器：t  数据类型：整数型  数组：0\r\n", "输出调试文本(t[1])\r\n",
       "运行时错误：数组中没有成员，不能引用其中的成员。\n子程序：_启动子程序\n语句：输出调试文本(t[1])\n"},
      {"", "输出调试文本(到字节(“300”))\r\n",
       "运行时错误：数值超出字节型的范围。\n子程序：_启动子程序\n语句：输出调试文本(到字节(“300”))\n"},
      {"", "输出调试文本(到长整数(9223372036854775808.0))\r\n",
       "运行时错误：数值超出长整数型的范围。\n子程序：_启动子程序\n语句：输出调试文本(到长整数(9.223372036855e+18))\n"},
      {"", "输出调试文本(指定时间(2023, 2, 29, , , ))\r\n",
       "运行时错误：指定的日期时间无效。\n子程序：_启动子程序\n语句：输出调试文本(指定时间(2023, 2, 29, 0, 0, 0))\n"},
      {"局部容器：p  数据类型：子程序指针\r\n", "p ＝ &递归\r\np!(“x”)\r\n",
       "运行时错误：子程序指针所指向的子程序“递归”的参数与本次调用不符。\n子程序：_启动子程序\n语句：p(“x”)\n"},
      {"", "到循环尾()\r\n",
       "程序不能运行：“到循环尾”只能用在循环中。\n子程序：_启动子程序\n语句：到循环尾()\n"},
      {"局部容器：a  数据类型：整数型\r\n", "a ＝ 1\r\n结束()\r\n返回(5)\r\n", "退出码：0\n"},
      // Commands on the caller's variables: what must be a variable, and their run-time errors.
      {"局部容器：i  数据类型：整数型\r\n", "重定义数组(i, 假, 3)\r\n",
       "程序不能运行：“重定义数组”的第一个参数必须是数组变量。\n子程序：_启动子程序\n语句：重定义数组(i, 假, 3)\n"},
      {"局部容器：数  数据类型：整数型  数组：3\r\n", "加入成员(数[1], 3)\r\n",
       "程序不能运行：“加入成员”的第一个参数必须是数组变量。\n子程序：_启动子程序\n语句：加入成员(数[1], 3)\n"},
      {"局部容器：数  数据类型：整数型  数组：3\r\n", "取命令行(数)\r\n",
       "程序不能运行：“取命令行”的第一个参数必须是文本型数组变量。\n子程序：_启动子程序\n语句：取命令行(数)\n"},
      {"局部容器：t  数据类型：文本型\r\n局部容器：i  数据类型：整数型\r\n", "交换容器(t, i)\r\n",
       "程序不能运行：“交换容器”的第二个参数必须是与第一个参数数据类型相同的变量。\n子程序：_启动子程序\n语句：交换容器(t, i)\n"},
      {"局部容器：i  数据类型：整数型\r\n", "连续赋值(1, i, 2)\r\n",
       "程序不能运行：“连续赋值”的第三个参数必须是变量。\n子程序：_启动子程序\n语句：连续赋值(1, i, 2)\n"},
      {"局部容器：b  数据类型：逻辑型\r\n", "输入框(, , , b, )\r\n",
       "程序不能运行：“输入框”的第四个参数必须是文本型或数值型的变量。\n子程序：_启动子程序\n语句：输入框(, , , b, 1)\n"},
      {"局部容器：数  数据类型：整数型  数组：3\r\n", "加入成员(数, “4”)\r\n",
       "程序不能运行：数据类型不匹配：不能将文本型的值用作整数型。\n子程序：_启动子程序\n语句：加入成员(数, “4”)\n"},
      {"局部容器：数  数据类型：整数型  数组：3\r\n局部容器：名  数据类型：文本型  数组：3\r\n", "复制数组(数, 名)\r\n",
       "程序不能运行：数据类型不匹配：两个数组的成员类型不同。\n子程序：_启动子程序\n语句：复制数组(数, 名)\n"},
      {"局部容器：数  数据类型：整数型  数组：3\r\n", "重定义数组(数, 真, 2, -1)\r\n",
       "运行时错误：重定义数组时第 2 维的上限值无效：-1，不能为负数。\n子程序：_启动子程序\n语句：重定义数组(数, 真, 2, -1)\n"},
      {"局部容器：数  数据类型：整数型  数组：3\r\n", "插入成员(数, 5, 1)\r\n",
       "运行时错误：插入成员的位置超出范围：位置为 5，有效范围为 1 到 4。\n子程序：_启动子程序\n语句：插入成员(数, 5, 1)\n"},
      {"局部容器：数  数据类型：整数型  数组：3\r\n", "删除成员(数, 2, 3)\r\n",
       "运行时错误：欲删除的成员数目无效：从第 2 个成员起删除 3 个，而数组只有 3 个成员。\n子程序：_启动子程序\n语句：删除成员(数, 2, 3)\n"},
      {"局部容器：数  数据类型：整数型  数组：3\r\n", "删除成员(数, 0, )\r\n",
       "运行时错误：删除成员的位置超出范围：位置为 0，有效范围为 1 到 3。\n子程序：_启动子程序\n语句：删除成员(数, 0, 1)\n"},
      {"局部容器：数  数据类型：整数型  数组：0\r\n", "删除成员(数, 1, )\r\n",
       "运行时错误：数组中没有成员，不能删除成员。\n子程序：_启动子程序\n语句：删除成员(数, 1, 1)\n"},
      {"局部容器：名  数据类型：文本型  数组：3\r\n", "数组排序(名, )\r\n",
       "运行时错误：“数组排序”只能用于成员为数值的数组。\n子程序：_启动子程序\n语句：数组排序(名, 真)\n"},
      {"局部容器：名  数据类型：逻辑型  数组：3\r\n", "数组清零(名)\r\n",
       "运行时错误：“数组清零”只能用于成员为数值的数组。\n子程序：_启动子程序\n语句：数组清零(名)\n"},
      {"局部容器：数  数据类型：整数型  数组：2,3\r\n", "输出调试文本(取数组下标(数, 2))\r\n输出调试文本(取数组下标(数, 3))\r\n",
       "3\n运行时错误：数组只有 2 维，取不到第 3 维的下标。\n子程序：_启动子程序\n语句：输出调试文本(取数组下标(数, 3))\n"},
      {"局部容器：i  数据类型：整数型\r\n", "i ＝ 取容器数据地址(i)\r\n",
       "运行时错误：“取容器数据地址”取得的地址只能交给DLL命令使用，本运行环境不能调用DLL命令。\n子程序：_启动子程序\n语句：i ＝ 取容器数据地址(i)\n"},
      {"", "输出调试文本(读入一行(3))\r\n",
       "运行时错误：文件号 3 无效：没有以此文件号打开过文件。\n子程序：_启动子程序\n语句：输出调试文本(读入一行(3))\n"},
      {"", "输出调试文本(打开文件(“lumo_rt_files_mode.tmp”, 9, ))\r\n",
       "运行时错误：打开文件的打开方式 9 无效。\n子程序：_启动子程序\n语句：输出调试文本(打开文件(“lumo_rt_files_mode.tmp”, 9, 1))\n"},
      {"", "输出调试文本(打开文件(“lumo_rt_files_share.tmp”, #读入, 7))\r\n",
       "运行时错误：打开文件的共享方式 7 无效。\n子程序：_启动子程序\n语句：输出调试文本(打开文件(“lumo_rt_files_share.tmp”, #读入, 7))\n"},
      // A closed file's number stays valid for the other checks; the file is gone before the error.
      {"局部容器：号  数据类型：整数型\r\n",
       "号 ＝ 打开文件(“lumo_rt_files_seek.tmp”, #重写, )\r\n关闭文件(号)\r\n删除文件(“lumo_rt_files_seek.tmp”)\r\n"
       "移动读写位置(号, 0, 5)\r\n",
       "运行时错误：移动读写位置的起始移动位置 0 无效。\n子程序：_启动子程序\n语句：移动读写位置(号, 0, 5)\n"},
      {"", "暂停()\r\n检查(真)\r\n检查(1 ＞ 2)\r\n输出调试文本(“后”)\r\n",
       "运行时错误：“检查”的条件不成立。\n子程序：_启动子程序\n语句：检查(1 ＞ 2)\n"},
      {"局部容器：a  数据类型：整数型\r\n", "a ＝ 取硬盘特征字()\r\n",
       "运行时错误：本系统不提供“取硬盘特征字”命令：程序不能读取硬盘的特征数字。\n子程序：_启动子程序\n"
       "语句：a ＝ 取硬盘特征字()\n"},
      {"", "输出调试文本(取字节集数据(取空白字节集(6), #整数型, 4))\r\n",
       "运行时错误：“取字节集数据”的起始索引位置超出字节集的范围：位置为 4，字节集的长度为 6。\n"
       "子程序：_启动子程序\n语句：输出调试文本(取字节集数据(取空白字节集(6), #整数型, 4))\n"},
      {"", "输出调试文本(取字节集数据(取空白字节集(6), #整数型, 0))\r\n",
       "运行时错误：“取字节集数据”的起始索引位置超出字节集的范围：位置为 0，字节集的长度为 6。\n"
       "子程序：_启动子程序\n语句：输出调试文本(取字节集数据(取空白字节集(6), #整数型, 0))\n"},
      {"局部容器：a  数据类型：整数型\r\n", "a ＝ 3\r\n输出调试文本(取字节集数据(取空白字节集(6), a, 1))\r\n",
       "程序不能运行：命令“取字节集数据”的数据类型必须是 #字节型、#整数型 等类型常量。\n子程序：_启动子程序\n"
       "语句：输出调试文本(取字节集数据(取空白字节集(6), a, 1))\n"},
      {"", "输出调试文本(播放音乐(12, 假))\r\n",
       "运行时错误：“播放音乐”的参数必须是音乐的文件名（文本）或音乐数据（字节集）。\n子程序：_启动子程序\n"
       "语句：输出调试文本(播放音乐(12, 假))\n"},
      {"", "输出调试文本(数值到大写(求次方(10, 400), 真))\r\n",
       "运行时错误：“数值到大写”不能转换无效的数值。\n子程序：_启动子程序\n"
       "语句：输出调试文本(数值到大写(求次方(10, 400), 真))\n"},
  };
  // Each case gets its own model through RunProgramText, so no state carries from one case to the
  // next; c.lines names the failing case.
  for (const ErrorCase& c : cases)
    EXPECT_EQ(RunProgramText(StartProgram(c.locals, c.lines)), c.expected) << c.lines;
}

}  // namespace
}  // namespace lumo::rt

namespace lumo::rt {
namespace {

// Programs call commands by position: every implementation must sit at its command's position.
TEST(RunPrograms, CommandImplementationsSitAtTheirCommandsPositions) {
  // corelib::Library() is the same library that AddCoreLibrary links in for the run tests.
  const LibraryInfo* core = corelib::Library();
  // Each entry pairs an implementation with the command index it is stored under. The library's
  // command table must hold the same name at that index.
  for (const CoreCommandEntry& e : CoreCommands()) {
    // The assertion stops the loop before it could index past the end of the command table.
    ASSERT_LT(e.index, core->commandCount) << e.name;
    EXPECT_STREQ(core->commands[e.index].name, e.name) << e.index;
  }
}

}  // namespace
}  // namespace lumo::rt

namespace lumo::rt {
namespace {

// Records the text of every statement the machine enters; ends the run at the tenth.
class RecordingHook : public StatementHook {
 public:
  // The hook only keeps references, so the model, the lookup and the program must outlive it, as
  // they do inside the test.
  RecordingHook(ProgramModel& model, const LibraryLookup& libs, const Program& program)
      : model_(model), libs_(libs), program_(program) {}
  // function indexes program_.functions, which maps it to the subprogram id. The statement is then
  // printed again from that subprogram's code block, in the same form the error descriptions use.
  void OnStatement(Machine& machine, int32_t function, int32_t statement) override {
    const Subprogram* sub = model_.subprograms().Find(ItemId(program_.functions[size_t(function)].subprogramId));
    const ByteBuffer& code = sub->Block(kCodeBlockCount);
    StatementSymbols symbols;
    StatementText text(model_, libs_, symbols);
    seen.push_back(sub->name + "：" + text.Line(CodeView{code.data(), code.size()}, statement));
    // Ending the run from the hook stops the 100-round loop after its first statement. The tenth
    // statement is still recorded before the run ends.
    if (seen.size() == 10) machine.ended = true;
  }
  std::vector<std::string> seen;

 private:
  ProgramModel& model_;
  const LibraryLookup& libs_;
  const Program& program_;
};

// With statement hooks the machine reports every statement line it enters, in the order it
// runs them, across calls; the hook can end the run.
TEST(RunPrograms, StatementHookSeesEveryStatementInOrder) {
  // The expected trace follows this program. The first loop runs two rounds, each calling 加一. 如果真
  // is followed directly by the second loop's head, so its condition was false. The tenth entry is
  // the first statement of the second loop.
  const std::string text =
      "程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n"
      "局部容器：i  数据类型：整数型\r\n"
      "计次循环首(2, i)\r\n    加一(i)\r\n计次循环尾()\r\n如果真(i ＞ 5)\r\n    返回(1)\r\n如果真结束\r\n"
      "计次循环首(100, )\r\n    i ＝ i ＋ 1\r\n计次循环尾()\r\n返回(0)\r\n\r\n"
      "子程序：加一\r\n参数：n  数据类型：整数型\r\nn ＝ n ＋ 1\r\n";
  ProgramModel model;
  // The core library is set up by hand, because the helpers in run_support.h give no access to the
  // Machine, and the hook must be attached to it.
  model.libraries.push_back("tamrin\r70A140DBBDB707F522344EEE0E783221\r2\r0\r系统核心支持库");
  model.libraryStates.emplace_back();
  model.libraryStates[0].info = corelib::Library();
  ModelLibraryLookup libs(model);
  ImportError importError;
  ASSERT_TRUE(ImportProgramText(text, model, libs, &importError)) << importError.message;
  Program program;
  CompileError compileError;
  CompileOptions options;
  // The compiler is asked for statement hooks, which this test needs for OnStatement to be called.
  options.statementHooks = true;
  ASSERT_TRUE(CompileProgram(model, libs, &program, &compileError, options)) << compileError.message;
  CapturingHost host;
  Machine machine(program, host, 1 << 16);
  RecordingHook hook(model, libs, program);
  // The machine holds only a pointer, so the hook must be attached before Run and must live until
  // Run returns.
  machine.hook = &hook;
  machine.Run(program.startFunction);
  // Ending the run through machine.ended does not count as a failure.
  EXPECT_FALSE(machine.failed);
  // The tail of a loop is entered at the end of every round.
  const std::vector<std::string> expected = {
      "_启动子程序：计次循环首(2, i)", "_启动子程序：加一(i)", "加一：n ＝ n ＋ 1",
      "_启动子程序：计次循环尾()",     "_启动子程序：加一(i)", "加一：n ＝ n ＋ 1",
      "_启动子程序：计次循环尾()",     "_启动子程序：如果真(i ＞ 5)",
      "_启动子程序：计次循环首(100, )", "_启动子程序：i ＝ i ＋ 1"};
  EXPECT_EQ(hook.seen, expected);
}

}  // namespace
}  // namespace lumo::rt
