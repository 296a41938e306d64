// Texts here are GBK (the sources are compiled with a GBK execution character set).
// Commands that fill the caller's variables from outside the program: 输入框 (through the
// host, and the host's console default) and 取命令行 (the arguments the run was started with).
#include <gtest/gtest.h>

#include <deque>

#include "run_support.h"

namespace lumo::rt {
namespace {

std::string Program(const std::string& locals, const std::string& lines) {
  return "程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n" + locals + lines + "返回(0)\r\n";
}

// Console input from a list of lines; the end of the input after the last.
class ScriptedConsole : public CapturingHost {
 public:
  explicit ScriptedConsole(std::deque<std::string> lines) : lines_(std::move(lines)) {}
  bool ReadLine(std::string* line) override {
    if (lines_.empty()) return false;
    *line = lines_.front();
    lines_.pop_front();
    return true;
  }

 private:
  std::deque<std::string> lines_;
};

// The console default shows the prompt and reads a line; an empty line keeps the initial text,
// the end of the input cancels and leaves the variable alone.
TEST(VariableCommands, InputBoxAtTheConsoleReadsALine) {
  ScriptedConsole host({"你好", ""});
  const std::string text = Program(
      "局部容器：t  数据类型：文本型\r\n",
      "输出调试文本(输入框(“名字？”, “标题”, “初始”, t, ), t)\r\n"
      "输出调试文本(输入框(, , “初始”, t, ), t)\r\n"
      "t ＝ “原样”\r\n"
      "输出调试文本(输入框(“再来？”, , , t, ), t)\r\n");
  EXPECT_EQ((RunProgramWith(text, host)),
            "名字？真 | 你好\n真 | 初始\n再来？假 | 原样\n退出码：0\n");
}

// A number typed goes into a numeric variable as that variable's type holds it.
TEST(VariableCommands, InputBoxConvertsTheTextForNumericVariables) {
  struct Case {
    const char* type;
    const char* typed;
    const char* printed;
  };
  const Case cases[] = {
      {"整数型", "42.9", "42\n退出码：0\n"},
      {"字节型", "300", "44\n退出码：0\n"},
      {"短整数型", "-1", "-1\n退出码：0\n"},
      {"长整数型", "5000000000", "5000000000\n退出码：0\n"},
      {"双精度小数型", "2.5e3", "2500\n退出码：0\n"},
      {"小数型", "16777217", "16777216\n退出码：0\n"},  // rounded to single precision
      {"整数型", "abc", "0\n退出码：0\n"},
      {"整数型", "3000000000",
       "运行时错误：数值超出整数型的范围。\n子程序：_启动子程序\n语句：输入框(, , , v, 1)\n"},
  };
  for (const Case& c : cases) {
    ScriptedConsole host({c.typed});
    const std::string text =
        Program(std::string("局部容器：v  数据类型：") + c.type + "\r\n", "输入框(, , , v, )\r\n输出调试文本(v)\r\n");
    EXPECT_EQ((RunProgramWith(text, host)), c.printed) << c.type << " " << c.typed;
  }
}

// A window host gets the prompt, the title and the initial text as the program gives them.
TEST(VariableCommands, InputBoxHandsItsTextsToTheHost) {
  class Dialogs : public CapturingHost {
   public:
    bool InputBox(std::string_view prompt, std::string_view title, std::string_view initial,
                  std::string* text) override {
      seen = std::string(prompt) + "/" + std::string(title) + "/" + std::string(initial);
      *text = "已输入";
      return true;
    }
    std::string seen;
  } host;
  const std::string text = Program("局部容器：t  数据类型：文本型\r\n",
                                   "输入框(“提示”, “标题”, “初始”, t, 4)\r\n输出调试文本(t)\r\n");
  EXPECT_EQ((RunProgramWith(text, host)), "已输入\n退出码：0\n");
  EXPECT_EQ(host.seen, "提示/标题/初始");
}

// Every argument is one member; a run without arguments gives an empty array, replacing what
// the variable held.
TEST(VariableCommands, CommandLineFillsTheArrayWithTheArguments) {
  const std::string text = Program(
      "局部容器：参数  数据类型：文本型  数组：5\r\n局部容器：i  数据类型：整数型\r\n",
      "取命令行(参数)\r\n输出调试文本(取数组成员数(参数))\r\n"
      "计次循环首(取数组成员数(参数), i)\r\n    输出调试文本(参数[i])\r\n计次循环尾()\r\n");
  CapturingHost withArguments;
  EXPECT_EQ((RunProgramWith(text, withArguments, {"a", "b c", "中文"})),
            "3\na\nb c\n中文\n退出码：0\n");
  CapturingHost without;
  EXPECT_EQ((RunProgramWith(text, without)), "0\n退出码：0\n");
}

}  // namespace
}  // namespace lumo::rt
