// The commands that reach the world outside the program hand their arguments to the host and
// its answers back to the program; the host's defaults keep a run without a desktop sound.
#include <gtest/gtest.h>

#include <vector>

#include "run_support.h"

namespace lumo::rt {
namespace {

// Records what the program asks of the world outside it.
class RecordingHost : public CapturingHost {
 public:
  struct Started {
    std::string commandLine;
    bool wait;
    int32_t show;
    bool operator==(const Started&) const = default;
  };
  struct Played {
    std::string what;  // "music" or "mp3"
    std::string data;
    bool isFile;
    int32_t repeat;    // loop (0/1) for music, the count for MP3
    bool operator==(const Played&) const = default;
  };
  std::vector<Started> started;
  std::vector<Played> played;
  std::vector<int32_t> pausedAt;  // the statement of every pause
  int beeps = 0, events = 0, stops = 0;
  bool debugger = false;

  bool RunCommandLine(std::string_view commandLine, bool wait, int32_t show) override {
    started.push_back({std::string(commandLine), wait, show});
    return commandLine != "missing";
  }
  void DoEvents() override { ++events; }
  void Beep() override { ++beeps; }
  int32_t ScreenWidth() override { return 1280; }
  int32_t ScreenHeight() override { return 800; }
  bool PlayMusic(std::string_view data, bool isFile, bool loop) override {
    played.push_back({"music", std::string(data), isFile, loop});
    return true;
  }
  bool PlayMp3(std::string_view data, bool isFile, int32_t times) override {
    played.push_back({"mp3", std::string(data), isFile, times});
    return true;
  }
  void StopMusic() override { ++stops; }
  bool PauseInDebugger(Machine& machine) override {
    pausedAt.push_back(machine.CallStack().back().statement);
    return debugger;
  }
};

// Runs the lines as the start subprogram with this host; the error description, or "".
std::string RunWith(Host& host, const std::string& lines) {
  const std::string text = "程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n" + lines;
  ProgramModel model;
  model.libraries.push_back("tamrin\r70A140DBBDB707F522344EEE0E783221\r2\r0\r系统核心支持库");
  model.libraryStates.emplace_back();
  model.libraryStates[0].info = corelib::Library();
  ModelLibraryLookup libs(model);
  ImportError importError;
  if (!ImportProgramText(text, model, libs, &importError)) return "导入失败：" + importError.message;
  Program program;
  CompileError compileError;
  if (!CompileProgram(model, libs, &program, &compileError)) return DescribeCompileError(model, libs, compileError);
  Machine machine(program, host, 1 << 16);
  machine.Run(program.startFunction);
  return machine.failed ? DescribeRunError(model, libs, program, machine.error) : "";
}

const char* const kOutsideWorld =
    "输出调试文本(运行(“prog a”, 真, 2), 运行(“missing”, , ))\r\n"
    "鸣叫()\r\n处理事件()\r\n处理事件()\r\n"
    "输出调试文本(取屏幕宽度(), 取屏幕高度())\r\n"
    "输出调试文本(播放音乐(“a.wav”, 真), 播放音乐(到字节集(“RIFF”), ), 播放MP3(“”, 3), 播放MP3(到字节集(“ID3”), 2))\r\n"
    "停止播放()\r\n"
    "暂停()\r\n"
    "检查(1 ＞ 2)\r\n"
    "输出调试文本(“检查之后”)\r\n";

TEST(HostCommands, ArgumentsReachTheHostAndItsAnswersTheProgram) {
  RecordingHost host;
  host.debugger = true;
  std::string error = RunWith(host, kOutsideWorld);
  EXPECT_EQ(error, "");
  EXPECT_EQ(host.output, "真 | 假\n1280 | 800\n真 | 真 | 假 | 真\n检查之后\n");
  const std::vector<RecordingHost::Started> started = {{"prog a", true, 2}, {"missing", false, 1}};
  EXPECT_EQ(host.started, started);
  // An empty file name plays nothing without asking the host.
  const std::vector<RecordingHost::Played> played = {
      {"music", "a.wav", true, 1}, {"music", "RIFF", false, 0}, {"mp3", "ID3", false, 2}};
  EXPECT_EQ(host.played, played);
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(host.events, 2);
  EXPECT_EQ(host.stops, 1);
  // 暂停 and the failed 检查 both stopped in the debugger, each at its own statement.
  ASSERT_EQ(host.pausedAt.size(), 2u);
  EXPECT_LT(host.pausedAt[0], host.pausedAt[1]);
}

TEST(HostCommands, WithoutADebuggerAFailedCheckEndsTheRun) {
  RecordingHost host;
  std::string error = RunWith(host, kOutsideWorld);
  EXPECT_EQ(error, "运行时错误：“检查”的条件不成立。\n子程序：_启动子程序\n语句：检查(1 ＞ 2)\n");
  EXPECT_EQ(host.output.find("检查之后"), std::string::npos);
  EXPECT_EQ(host.pausedAt.size(), 2u);  // 暂停 went on without one
}

// The default clipboard lives in the host: what the program puts there it reads back, and
// clearing it leaves no text. Two hosts do not share it.
TEST(HostCommands, DefaultClipboardKeepsTextForTheRun) {
  CapturingHost host, other;
  EXPECT_EQ(RunWith(host,
                    "输出调试文本(剪辑板中可有文本(), 取剪辑板文本())\r\n"
                    "输出调试文本(置剪辑板文本(“甲乙”), 剪辑板中可有文本(), 取剪辑板文本())\r\n"
                    "置剪辑板文本(“”)\r\n输出调试文本(剪辑板中可有文本(), 取文本长度(取剪辑板文本()))\r\n"
                    "清除剪辑板()\r\n输出调试文本(剪辑板中可有文本())\r\n"
                    "置剪辑板文本(“留下”)\r\n"),
            "");
  EXPECT_EQ(host.output, "假 | \n真 | 真 | 甲乙\n真 | 0\n假\n");
  EXPECT_EQ(host.ClipboardText(), "留下");
  EXPECT_FALSE(other.ClipboardHasText());
  // Without a desktop there is no screen, no sound and nobody to pause for.
  EXPECT_EQ(RunWith(other, "输出调试文本(取屏幕宽度(), 取屏幕高度(), 播放音乐(“a.wav”, 假), 播放MP3(“b.mp3”, 1))\r\n暂停()\r\n"), "");
  EXPECT_EQ(other.output, "0 | 0 | 假 | 假\n");
}

}  // namespace
}  // namespace lumo::rt
