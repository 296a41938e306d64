// Texts of the main frame: title with run state, the prompt's full stop and one-line form,
// tool menu captions of library add-ins, external tool command lines and messages.
#include <gtest/gtest.h>

#include "shell/frame_text.h"

namespace lumo {
namespace {

// A bracketed run-state text follows the fixed name only for states 1, 2 and 3. State 7 gets none,
// like 0. " - document" is appended only when the document text is non-empty.
TEST(FrameTitle, RunStateSuffixThenDocument) {
  struct Case {
    int state;
    const char* document;
    const char* title;
  } cases[] = {
      {0, "", "全中文全可视Lumo语言"},
      {0, "无标题.lumo", "全中文全可视Lumo语言 - 无标题.lumo"},
      {1, "a.lumo", "全中文全可视Lumo语言 [正在运行] - a.lumo"},
      {2, "a.lumo", "全中文全可视Lumo语言 [运行暂停] - a.lumo"},
      {3, "", "全中文全可视Lumo语言 [出错暂停]"},
      {7, "b", "全中文全可视Lumo语言 - b"},
  };
  for (const Case& c : cases) EXPECT_EQ(FrameTitle(c.state, c.document), c.title) << c.state;
}

// A full stop is added to non-empty text unless it already ends in "。", a line break or a tab.
// Other punctuation such as "！" still gets one, and empty text stays empty.
TEST(Prompt, FullStopAppendedOnlyWhereNeeded) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"就绪", "就绪。"},
      {"就绪。", "就绪。"},
      {"abc", "abc。"},
      {"行尾换行\r\n", "行尾换行\r\n"},
      {"制表\t", "制表\t"},
      {"结束！", "结束！。"},
  };
  for (const Case& c : cases) EXPECT_EQ(PromptWithFullStop(c.in), c.out) << c.in;
}

// Lines are joined with " ｜ ", and severalLines is true only when more than one non-blank line
// remains. A trailing break or a blank line adds no line. Control characters such as \a and \x01
// are dropped. The space and tab cases fix the whitespace folding exactly, including "a \tb" left
// unchanged.
TEST(Prompt, OneLineForm) {
  struct Case {
    const char* in;
    const char* line;
    bool several;
  } cases[] = {
      {"一行。", "一行。", false},
      {"第一行\r\n第二行", "第一行 ｜ 第二行", true},
      {"第一行\n第二行\n", "第一行 ｜ 第二行", true},
      {"末尾\r\n", "末尾", false},
      {"空行\r\n\r\n之后", "空行 ｜ 之后", true},
      {"a  b", "a b", false},
      {"a\t b", "a b", false},
      {"a \tb", "a \tb", false},
      {"x\ay\x01z", "xyz", false},
      {"提示  文本\r\n  下一行", "提示 文本 ｜  下一行", true},
  };
  for (const Case& c : cases) {
    const PromptLine p = OneLinePrompt(c.in);
    EXPECT_EQ(p.text, c.line) << c.in;
    EXPECT_EQ(p.severalLines, c.several) << c.in;
  }
}

// Indexes 0 to 8 take keys 1 to 9, index 9 takes 0, and 10 to 35 take A to Z, which makes 36 keys.
// 36 and -1 fall outside and give an empty caption.
TEST(ToolAddIns, CaptionKeysRunThroughDigitsThenLetters) {
  struct Case {
    int n;
    const char* caption;
  } cases[] = {{0, "&1.数据"}, {8, "&9.数据"}, {9, "&0.数据"}, {10, "&A.数据"},
               {35, "&Z.数据"}};
  for (const Case& c : cases) EXPECT_EQ(ToolAddInCaption(c.n, "数据"), c.caption) << c.n;
  EXPECT_EQ(ToolAddInCaption(36, "x"), "");
  EXPECT_EQ(ToolAddInCaption(-1, "x"), "");
}

TEST(ExternalTools, CommandLinesAndMessages) {
  // The program's path is quoted, so that an installation directory with blanks in its name
  // does not split it into a program and arguments.
  struct Case {
    uint32_t action;
    const char* directory;
    const char* line;
  } cases[] = {
      {0x4020019, "C:\\Lumo\\", "\"C:\\Lumo\\tools\\dbwarden.exe\" /结构管理器"},
      {0x402001A, "C:\\Lumo\\", "\"C:\\Lumo\\tools\\dbwarden.exe\" /记录管理器"},
      {0x402001C, "C:\\Lumo\\", "\"C:\\Lumo\\tools\\dbshift.exe\""},
      {0x402001D, "C:\\Program Files\\Lumo 5\\", "\"C:\\Program Files\\Lumo 5\\tools\\lumogrid.exe\""},
      {0x4020021, "D:\\我的 工具\\", "\"D:\\我的 工具\\tools\\lumolib.exe\""},
  };
  // The directory is joined as given, so it must end in a backslash. The path is directory +
  // "tools\" + program, quoted, then followed by a space and the argument when the tool has one.
  for (const Case& c : cases) {
    const ExternalTool* tool = ExternalToolForAction(c.action);
    ASSERT_NE(tool, nullptr) << std::hex << c.action;
    EXPECT_EQ(ExternalToolCommandLine(c.directory, *tool), c.line);
  }
  // An action with no external tool gives nullptr, so callers must check before dereferencing.
  EXPECT_EQ(ExternalToolForAction(0x4020010), nullptr);
  EXPECT_EQ(ExternalToolPath("D:\\x\\", *ExternalToolForAction(0x4020019)),
            "D:\\x\\tools\\dbwarden.exe");
  EXPECT_EQ(ToolMissingMessage("dbshift.exe"), "找不到系统 tools 目录下的工具软件 dbshift.exe 。");
  EXPECT_EQ(ToolStartFailedMessage("lumolib.exe"), "执行“lumolib.exe”失败!");
}

}  // namespace
}  // namespace lumo
