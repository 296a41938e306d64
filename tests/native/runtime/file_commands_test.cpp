// The open files of a run: closed when the run ends, also when it ends in an error, with what
// was written kept; the next run of the same machine numbers its files from 1 again.
#include <gtest/gtest.h>

#include <filesystem>

#include "libraries/model_library_lookup.h"
#include "platform/files.h"
#include "programfile/program_import.h"
#include "records/core_library.h"
#include "runtime/rt_compiler.h"
#include "runtime/rt_machine.h"
#include "run_support.h"

namespace lumo::rt {
namespace {

#ifdef __linux__
size_t OpenDescriptors() {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)e;
    ++n;
  }
  return n;
}
#endif

TEST(RunFileCommands, FilesLeftOpenAreClosedWhenTheRunEndsEvenInAnError) {
  const std::string path = "lumo_rt_files_left_open.tmp";
  const std::string text =
      "程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n"
      "局部容器：号  数据类型：整数型\r\n"
      "号 ＝ 打开文件(“" + path + "”, #重写, #禁止读写)\r\n"
      "输出调试文本(号, 写出文本(号, “kept”))\r\n"
      "输出调试文本(读入一行(号 ＋ 1))\r\n";
  ProgramModel model;
  model.libraries.push_back("tamrin\r70A140DBBDB707F522344EEE0E783221\r2\r0\r系统核心支持库");
  model.libraryStates.emplace_back();
  model.libraryStates[0].info = corelib::Library();
  ModelLibraryLookup libs(model);
  ImportError importError;
  ASSERT_TRUE(ImportProgramText(text, model, libs, &importError)) << importError.message;
  Program program;
  CompileError compileError;
  ASSERT_TRUE(CompileProgram(model, libs, &program, &compileError)) << compileError.message;
  CapturingHost host;
  Machine machine(program, host, 1 << 16);
#ifdef __linux__
  const size_t before = OpenDescriptors();
#endif
  // Where the system enforces the sharing mode, the second run could not open the file again
  // if the first had left it open.
  for (int run = 0; run < 2; ++run) {
    host.output.clear();
    machine.Run(program.startFunction);
    EXPECT_TRUE(machine.failed);
    EXPECT_EQ(host.output, "1 | 真\n") << "run " << run;
    EXPECT_EQ(machine.files, nullptr);
#ifdef __linux__
    EXPECT_EQ(OpenDescriptors(), before);
#endif
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "kept");
  }
  EXPECT_TRUE(RemoveFile(path));
}

}  // namespace
}  // namespace lumo::rt
