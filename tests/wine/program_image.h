#pragma once
// The program file image of a program written as text (GBK), with the core library linked in
// as library 0: the program data the Wine tests place in executables.
#include <gtest/gtest.h>

#include <vector>

#include "libraries/model_library_lookup.h"
#include "platform/text_codec.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"
#include "programfile/program_import.h"
#include "native/runtime/run_support.h"

namespace lumo::test {

inline std::vector<uint8_t> ProgramImage(const char* text) {
  ProgramModel model;
  rt::AddCoreLibrary(model);
  ModelLibraryLookup libs(model);
  ImportError importError;
  EXPECT_TRUE(ImportProgramText(text, model, libs, &importError))
      << importError.line << ": " << GbkToUtf8(importError.message);
  ModelSectionPayloads payloads;
  CollectingSink sink;
  std::vector<uint8_t> image;
  EXPECT_TRUE(WriteProgram(model, WriteRequest{}, payloads, ProgramFileOptions{}, sink, image));
  return image;
}

// Counts to 55, prints "和是55" and a line end, and returns 42.
inline constexpr char kCountingProgram[] =
    "程序集：程序集1\r\n\r\n"
    "子程序：_启动子程序     返回值类型：整数型\r\n"
    "局部容器：i       数据类型：整数型\r\n"
    "局部容器：和      数据类型：整数型\r\n"
    "计次循环首(10, i)\r\n"
    "    和 ＝ 和 ＋ i\r\n"
    "计次循环尾()\r\n"
    "标准输出(, “和是”, 和, #换行符)\r\n"
    "返回(和 － 13)\r\n";

// Prints its arguments in brackets and returns how many there are plus 40 (so that no count
// looks like a loader's or run time's failure code).
inline constexpr char kArgumentsProgram[] =
    "程序集：程序集1\r\n\r\n"
    "子程序：_启动子程序     返回值类型：整数型\r\n"
    "局部容器：参数    数据类型：文本型  数组：0\r\n"
    "局部容器：i       数据类型：整数型\r\n"
    "取命令行(参数)\r\n"
    "计次循环首(取数组成员数(参数), i)\r\n"
    "    标准输出(, “[”, 参数[i], “]”)\r\n"
    "计次循环尾()\r\n"
    "返回(取数组成员数(参数) ＋ 40)\r\n";

}  // namespace lumo::test
