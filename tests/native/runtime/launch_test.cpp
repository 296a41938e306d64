// Starting programs: the command line a built program receives, and what happens when a
// program cannot start.
#include <gtest/gtest.h>

#include "run_support.h"
#include "runtime/rt_launch.h"

namespace lumo::rt {
namespace {

// The cases cover empty and blank lines, tabs as separators, quotes that join text and may start
// mid-word, a doubled quote inside quotes giving one literal quote, backslashes kept as they are
// before anything but a quote, two backslashes before a closing quote giving one, a
// backslash-escaped quote, an unclosed quote running to the end, and two-byte characters.
TEST(Launch, SplitsCommandLinesAsWindowsProgramsDo) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  \"two words\"  x", {"two words", "x"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\"", {""}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"C:\\dir\\file.txt", {"C:\\dir\\file.txt"}},
      {"\"C:\\dir name\\\\\" next", {"C:\\dir name\\", "next"}},
      {"a\\\"b", {"a\"b"}},
      {"\"unclosed words", {"unclosed words"}},
      {"甲 \"乙 丙\"", {"甲", "乙 丙"}},
  };
  // Streaming c.line names the failing case in the report.
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

// A host that records what is reported instead of printing it.
class ReportingHost : public CapturingHost {
 public:
  // Reports are appended, so a second ReportError call would also show up in the comparison.
  std::string reported;
  void ReportError(std::string_view text) override { reported += text; }
};

// The first program has neither a start subprogram nor a start window; the second starts through a
// window. Each must fail with kLaunchFailedExitCode and the reported text.
TEST(Launch, ProgramsThatCannotStartSayWhy) {
  struct Case {
    const char* text;
    const char* reported;
  } cases[] = {
      {"程序集：程序集1\r\n\r\n子程序：子程序1\r\n",
       "程序不能运行：本程序既没有名为“_启动子程序”的子程序，也没有名为“_启动窗口”的窗口。\n"},
      {"窗口：_启动窗口  左边：10  顶边：20  宽度：300  高度：200\r\n",
       "程序不能运行：本程序通过窗口“_启动窗口”启动，窗口程序只能在 Windows 中运行。\n"},
  };
  for (const Case& c : cases) {
    ProgramModel model;
    std::string error;
    ASSERT_TRUE(ImportWithCoreLibrary(c.text, model, &error)) << error;
    ModelLibraryLookup libs(model);
    ReportingHost host;
    // The empty braces pass no command-line arguments.
    EXPECT_EQ(LaunchProgram(model, libs, host, {}), kLaunchFailedExitCode);
    EXPECT_EQ(host.reported, c.reported);
  }
}

}  // namespace
}  // namespace lumo::rt
