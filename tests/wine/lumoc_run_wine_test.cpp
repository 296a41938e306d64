// lumoc run on Windows: lumoc.exe (beside the test, with the real core library in lib\) runs a
// program on the core library's Win32 host, so a window program shows its start window, while
// what a program prints and the error that ends it go to the console (UTF-8), never to a
// message box.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/text_codec.h"
#include "platform/win32/code_page_text.h"
#include "child_process.h"
#include "program_image.h"
#include "test_directory.h"

namespace lumo {
namespace {

TEST(LumocRun, RunsWindowProgramsOnTheWin32HostAndReportsErrorsOnTheConsole) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring dir = std::wstring(temp) + L"lumo_lumoc_run_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
  ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  struct Case {
    const wchar_t* file;
    const char* program;
    bool window;          // closed as soon as it shows
    DWORD exitCode;
    // What it prints on standard output and on standard error (GBK; lumoc prints UTF-8). Both
    // reach the same pipe, in an order the buffering of standard output decides.
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {L"window.lumo", "窗口：_启动窗口   左边：60    顶边：70    宽度：320   高度：240\r\n", true, 0, "", ""},
      {L"failing.lumo",
       "程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n标准输出(, “前”)\r\n返回(计算(0))\r\n\r\n"
       "子程序：计算  返回值类型：整数型\r\n参数：n  数据类型：整数型\r\n返回(10 ＼ n)\r\n",
       false, 1, "前", "运行时错误：除数为零。\n子程序：计算\n语句：返回(10 ＼ n)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(GbkToUtf8(GbkTextFromWide(c.file)));
    const std::wstring file = dir + c.file;
    ASSERT_TRUE(WriteFileReplacing(GbkTextFromWide(file), test::ProgramImage(c.program)));
    test::ChildOptions options;
    options.directory = dir;
    options.windowClass = L"LumoWindow";
    std::wstring title;
    options.onWindow = [&](HWND window) {
      wchar_t text[256] = {};
      GetWindowTextW(window, text, 256);
      title = text;
      PostMessageW(window, WM_CLOSE, 0, 0);
    };
    const test::ChildResult run =
        test::RunChild(test::TestExeDirectory() + L"lumoc.exe", L"run \"" + file + L"\"", options);
    DeleteFileW(file.c_str());
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(GbkTextFromWide(title), c.window ? "_启动窗口" : "");
    std::string output;
    for (char ch : run.output)
      if (ch != '\r') output += ch;
    const std::string out = GbkToUtf8(c.out), err = GbkToUtf8(c.err);
    EXPECT_EQ(output.size(), out.size() + err.size()) << output;
    EXPECT_NE(output.find(out), std::string::npos) << output;
    EXPECT_NE(output.find(err), std::string::npos) << output;
  }
  RemoveDirectoryW(dir.c_str());
}

}  // namespace
}  // namespace lumo
