// The library manager with real DLL files under Wine: a lib directory holding the real core
// library and test libraries built for the purpose, and a program directory of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include "libraries/core_library_identity.h"
#include "libraries/library_manager.h"
#include "libraries/library_walk.h"
#include "model/program_model.h"
#include "platform/files.h"

namespace lumo {
namespace {

std::string TestDir(const char* sub) {
  return ExecutableDirectory() + LUMO_TESTLIB_DIR "\\" + sub + "\\";
}

std::string CoreLine() {
  return std::string(kCoreLibraryBaseName) + "\r" + kCoreLibrarySignature + "\r2\r0\r系统核心支持库";
}
std::string TestLine(const char* base, const char* tail) {
  return std::string(base) + "\r5E571B0000000000000000000000" + tail + "\r1\r0\r测试";
}

TEST(LibraryManagerWine, ScanLoadsRealFilesAndRecordsWhyOthersFailed) {
  LibraryManager m(SystemModuleLoader(), TestDir("lib"));
  ASSERT_TRUE(m.ScanInstalled());
  std::vector<std::string> names;
  for (const InstalledLibrary& lib : m.installed()) names.push_back(SafeText(lib.info->name));
  EXPECT_EQ(names, (std::vector<std::string>{"系统核心支持库", "双扩展库", "好测试库", "小库"}));
  // both.lml (minor 2) is preferred over both.lmx (minor 1).
  EXPECT_EQ(m.installed()[1].info->minor, 2);
  EXPECT_EQ(m.installed()[0].line, CoreLine());

  const std::map<std::string, std::string> expected = {
      {"badmark", "无效的支持库"},
      {"runtime", "支持库仅为运行库，无编辑信息支持。"},
      {"newcore", "支持库需要版本为 9.0 或以上的系统核心支持库的支持"},
  };
  EXPECT_EQ(m.failures(), expected);
}

TEST(LibraryManagerWine, ProgramLibrariesComeFromLibOrTheProgramsDirectory) {
  LibraryManager m(SystemModuleLoader(), TestDir("lib"));
  ASSERT_TRUE(m.ScanInstalled());
  ProgramModel model;
  std::string error;
  ASSERT_EQ(m.LoadForProgram(model, CoreLine(), 0, 0, 0, TestDir("program"), error), 0) << error;

  // Only in the program's own directory.
  EXPECT_EQ(m.LoadForProgram(model, TestLine("progonly", "0007"), 0, 0, 0, "", error), -1);
  EXPECT_NE(error.find("progonly.lmx"), std::string::npos);
  EXPECT_EQ(m.LoadForProgram(model, TestLine("progonly", "0007"), 0, 0, 0, TestDir("program"), error), 1);
  EXPECT_EQ(error, "");

  // A program that needs more commands than the installed version offers.
  EXPECT_EQ(m.LoadForProgram(model, TestLine("small", "0006"), 30, 0, 0, "", error), -1);
  const std::string tail = "\r\n支持库版本太低";
  ASSERT_GE(error.size(), tail.size());
  EXPECT_EQ(error.substr(error.size() - tail.size()), tail);
  EXPECT_EQ(m.LoadForProgram(model, TestLine("small", "0006"), 2, 0, 1, "", error), 2);

  // Resetting the program frees its modules: only the installed list keeps small.lmx loaded.
  model.Reset();
  EXPECT_EQ(GetModuleHandleW(L"progonly.lmx"), nullptr);
  EXPECT_NE(GetModuleHandleW(L"small.lmx"), nullptr);
}

TEST(LibraryManagerWine, ModulesAreFreedWithTheManager) {
  {
    LibraryManager m(SystemModuleLoader(), TestDir("lib"));
    ASSERT_TRUE(m.ScanInstalled());
    EXPECT_NE(GetModuleHandleW(L"good.lmx"), nullptr);
  }
  EXPECT_EQ(GetModuleHandleW(L"good.lmx"), nullptr);
}

TEST(LibraryManagerWine, ScanFailsWithoutTheCoreLibrary) {
  LibraryManager m(SystemModuleLoader(), TestDir("program"));
  EXPECT_FALSE(m.ScanInstalled());
  EXPECT_TRUE(m.installed().empty());
}

}  // namespace
}  // namespace lumo
