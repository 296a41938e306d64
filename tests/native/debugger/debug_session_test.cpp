// A debug run with both sides in one process: the session over a channel in memory, and the
// real run time on a thread of its own running a small program with the channel's agent as its
// statement hook. Then the session against a scripted program that answers with damaged data.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <random>
#include <thread>

#include "base/le.h"
#include "platform/clock.h"
#include "debugger/debug_session.h"
#include "language/code_bytes.h"
#include "language/code_reader.h"
#include "runtime/rt_debug_agent.h"
#include "native/runtime/run_support.h"

namespace lumo::debug {
namespace {


// What the user would see.
class RecordingView : public DebugView {
 public:
  void StateChanged(DebugState s) override { states.push_back(s); }
  void Output(std::string_view gbk) override { output.emplace_back(gbk); }
  void CallListChanged(const std::vector<std::string>& lines) override { callList = lines; }
  void Alert() override { ++alerts; }
  void GoTo(uint32_t sub, int32_t kind, int32_t value) override { gotos.push_back({sub, kind, value}); }
  void Error(std::string_view gbk) override { errors.emplace_back(gbk); }
  void Warning(std::string_view gbk) override { warnings.emplace_back(gbk); }

  struct Place {
    uint32_t sub;
    int32_t kind, value;
    bool operator==(const Place&) const = default;
  };
  std::vector<DebugState> states;
  std::vector<std::string> output, callList, errors, warnings;
  std::vector<Place> gotos;
  int alerts = 0;
};

// The debugged program: the run time on a thread, its agent reading the same channel block.
class ThreadTarget : public DebugTarget, public rt::DebugPeer {
 public:
  explicit ThreadTarget(rt::Program& program) : program_(program) {}
  ~ThreadTarget() override {
    killed_ = true;
    if (thread_.joinable()) thread_.join();
  }
  uint8_t* ChannelBlock() override { return block_.data(); }
  bool Start() override {
    thread_ = std::thread([this] {
      rt::Machine machine(program_, host_, 1 << 16);
      machine.hook = &agent_;
      agent_.Start();
      const int32_t code = machine.Run(program_.startFunction);
      exitCode_ = machine.failed ? 1 : code;
      done_ = true;
    });
    return true;
  }
  void Poll(std::vector<TargetEvent>* events) override {
    if (done_ && !reported_) {
      reported_ = true;
      thread_.join();
      events->push_back({TargetEvent::Kind::kExited, "", exitCode_});
    }
  }
  void Kill() override { killed_ = true; }
  bool Attached() override { return !killed_; }
  bool ReadMemory(uint32_t address, void* out, size_t size) override {
    const uint8_t* p = agent_.Resolve(address, size);
    if (p) std::memcpy(out, p, size);
    return p != nullptr;
  }
  bool WriteMemory(uint32_t address, const void* data, size_t size) override {
    uint8_t* p = agent_.Resolve(address, size);
    if (p) std::memcpy(p, data, size);
    return p != nullptr;
  }
  bool done() const { return done_; }
  int32_t exitCode() const { return exitCode_; }
  rt::DebugAgent& agent() { return agent_; }

 private:
  alignas(8) std::array<uint8_t, kChannelSize> block_{};
  DebugChannel channel_{block_.data()};
  rt::Program& program_;
  rt::CapturingHost host_;
  rt::DebugAgent agent_{channel_, program_, *this, {1, -1, 500}};
  std::thread thread_;
  std::atomic<bool> killed_{false}, done_{false};
  bool reported_ = false;
  std::atomic<int32_t> exitCode_{0};
};

// _启动子程序 adds 甲(i) for i = 1 to 3 (甲 calls 乙): 3 + 5 + 7 = 15.
const char* const kLoopProgram =
    "程序集：程序集1\r\n\r\n"
    "子程序：_启动子程序  返回值类型：整数型\r\n"
    "局部容器：i  数据类型：整数型\r\n"
    "局部容器：总和  数据类型：整数型\r\n"
    "计次循环首(3, i)\r\n    总和 ＝ 总和 ＋ 甲(i)\r\n计次循环尾()\r\n返回(总和)\r\n\r\n"
    "子程序：甲  返回值类型：整数型\r\n参数：n  数据类型：整数型\r\n返回(乙(n) ＋ 1)\r\n\r\n"
    "子程序：乙  返回值类型：整数型\r\n参数：m  数据类型：整数型\r\n返回(m ＋ m)\r\n"
    "全局容器：名  数据类型：文本型\r\n";

class DebugRun : public ::testing::Test {
 protected:
  void Load(const char* text) {
    std::string error;
    ASSERT_TRUE(rt::ImportWithCoreLibrary(text, model_, &error)) << error;
    ModelLibraryLookup libs(model_);
    rt::CompileError compileError;
    rt::CompileOptions options;
    options.statementHooks = true;  // a debug build
    ASSERT_TRUE(rt::CompileProgram(model_, libs, &program_, &compileError, options)) << compileError.message;
  }
  uint32_t SubId(const std::string& name) const {
    const SubprogramTable& subs = model_.subprograms();
    for (int32_t i = 0; i < subs.Count(); ++i)
      if (subs.Find(subs.IdAt(i))->name == name) return subs.IdAt(i).value;
    return 0;
  }
  uint32_t VariableKey(const ContainerTable& table, int32_t index) const { return table.IdAt(index).value; }
  // The code offset of the line `row` (from 0) of a subprogram.
  int32_t LineOffset(const std::string& sub, int row) const {
    const ByteBuffer& code = model_.subprograms().Find(ItemId(SubId(sub)))->Block(kBlockStatements);
    const CodeView view{code.data(), code.size()};
    for (int32_t pos = 0, n = 0; pos < view.size; pos += UnitLength(view, pos))
      if (IsLineKind(view.At(pos)) && n++ == row) return pos;
    return -1;
  }
  void MarkBreakpoint(const std::string& sub, int row) {
    ByteBuffer& code = model_.subprograms().Find(ItemId(SubId(sub)))->Block(kBlockStatements);
    uint8_t* flags = code.data() + LineOffset(sub, row) + 7;
    StoreLE16(flags, uint16_t(LoadLE16(flags) | kCallBreakpoint));
  }
  // Services ticks until the state is `want` (bounded).
  bool PumpUntil(DebugState want, int milliseconds = 5000) {
    const int64_t deadline = MonotonicMilliseconds() + milliseconds;
    while (MonotonicMilliseconds() < deadline) {
      session_.ServiceTick();
      if (session_.state() == want) return true;
      SleepMilliseconds(1);
    }
    return false;
  }
  int32_t ReadInt(uint32_t key) {
    const ValueAnswer a = session_.ReadValue(BuildValueRequest(key, {}));
    EXPECT_TRUE(a.ok) << a.message;
    return a.ok && a.bytes.size() == 4 ? int32_t(LoadLE32(a.bytes.data())) : -99999;
  }
  std::string Innermost() const {
    return session_.frames().empty() ? "" : model_.subprograms().Find(ItemId(session_.frames()[0].subprogramId))->name;
  }

  ProgramModel model_;
  rt::Program program_;
  RecordingView view_;
  ThreadTarget target_{program_};
  DebugSession session_{model_, target_, view_};
};

TEST_F(DebugRun, BreakpointInALoopStopsEveryRoundUntilTheProgramEnds) {
  Load(kLoopProgram);
  MarkBreakpoint("_启动子程序", 1);
  const Subprogram* start = model_.subprograms().Find(ItemId(SubId("_启动子程序")));
  const uint32_t i = VariableKey(start->locals, 0);
  session_.Run();
  EXPECT_EQ(view_.output.front(), "开始运行被调试Lumo程序");
  for (int round = 1; round <= 3; ++round) {
    ASSERT_TRUE(PumpUntil(DebugState::kPaused)) << round;
    EXPECT_STREQ(TitleSuffix(session_.state()), " [运行暂停]");
    ASSERT_EQ(session_.frames().size(), 1u);
    EXPECT_EQ(session_.frames()[0], (CallFrame{SubId("_启动子程序"), LineOffset("_启动子程序", 1)}));
    EXPECT_EQ(view_.callList, std::vector<std::string>{"_启动子程序 （程序集1）"});
    EXPECT_EQ(view_.gotos.back(), (RecordingView::Place{SubId("_启动子程序"), 3, 1}));
    EXPECT_EQ(ReadInt(i), round);
    session_.Run();  // F5 continues
    EXPECT_EQ(session_.state(), DebugState::kRunning);
    EXPECT_TRUE(view_.callList.empty());
  }
  ASSERT_TRUE(PumpUntil(DebugState::kIdle));
  EXPECT_EQ(target_.exitCode(), 15);
  EXPECT_EQ(view_.output.back(), "被调试Lumo程序运行完毕");
  EXPECT_STREQ(TitleSuffix(session_.state()), "");
}

// Steps from the breakpoint: each row is an action and where the program then stands.
TEST_F(DebugRun, StepsIntoOverAndOutFollowTheCalls) {
  Load(kLoopProgram);
  MarkBreakpoint("_启动子程序", 1);
  struct Step {
    std::function<void(DebugSession&)> action;
    const char* innermost;
    size_t depth;
    std::vector<std::string> callList;
  };
  const std::vector<Step> steps = {
      {[](DebugSession& s) { s.Run(); }, "_启动子程序", 1, {"_启动子程序 （程序集1）"}},
      {[](DebugSession& s) { s.StepInto(); }, "甲", 2, {"甲 （程序集1）", "_启动子程序 （程序集1）"}},
      {[](DebugSession& s) { s.StepInto(); }, "乙", 3,
       {"乙 （程序集1）", "甲 （程序集1）", "_启动子程序 （程序集1）"}},
      // The rest of 甲's line runs without a statement of its own: out of 乙 lands in the loop.
      {[](DebugSession& s) { s.StepOut(); }, "_启动子程序", 1, {"_启动子程序 （程序集1）"}},
      {[](DebugSession& s) { s.StepOver(); }, "_启动子程序", 1, {"_启动子程序 （程序集1）"}},
  };
  for (size_t k = 0; k < steps.size(); ++k) {
    steps[k].action(session_);
    ASSERT_TRUE(PumpUntil(DebugState::kPaused)) << k;
    EXPECT_EQ(Innermost(), steps[k].innermost) << k;
    EXPECT_EQ(session_.frames().size(), steps[k].depth) << k;
    EXPECT_EQ(view_.callList, steps[k].callList) << k;
  }
  // Out of 乙 stood at the loop's tail; over it is the body of the next round.
  EXPECT_EQ(session_.frames()[0].offset, LineOffset("_启动子程序", 1));
  EXPECT_EQ(DebugChannel(target_.ChannelBlock()).Stop(0), StopRecord{});  // the request is used up
  session_.Stop();
  EXPECT_EQ(session_.state(), DebugState::kIdle);
}

TEST_F(DebugRun, StepWithoutARunStartsAndStopsAtTheFirstStatement) {
  Load(kLoopProgram);
  session_.StepOver();
  ASSERT_TRUE(PumpUntil(DebugState::kPaused));
  EXPECT_EQ(session_.frames()[0], (CallFrame{SubId("_启动子程序"), LineOffset("_启动子程序", 0)}));
  // Run to cursor: the second line of 乙.
  session_.RunToCursor(SubId("乙"), LineOffset("乙", 0));
  ASSERT_TRUE(PumpUntil(DebugState::kPaused));
  EXPECT_EQ(Innermost(), "乙");
  session_.Stop();
}

TEST_F(DebugRun, VariablesAreDescribedReadAndWritten) {
  Load(kLoopProgram);
  MarkBreakpoint("_启动子程序", 1);
  const Subprogram* start = model_.subprograms().Find(ItemId(SubId("_启动子程序")));
  const uint32_t i = VariableKey(start->locals, 0), sum = VariableKey(start->locals, 1);
  const uint32_t name = VariableKey(model_.globals(), 0);
  session_.Run();
  ASSERT_TRUE(PumpUntil(DebugState::kPaused));

  std::vector<VariableDescriptor> entries;
  ASSERT_TRUE(session_.Describe(&entries));
  std::vector<uint32_t> keys;
  for (const VariableDescriptor& e : entries) keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<uint32_t>{i, sum, name}));

  // An integer through the channel; a text too long for it through the program's memory.
  std::string message;
  ASSERT_TRUE(session_.WriteValue(BuildValueRequest(sum, {}), kTypeInt, {100, 0, 0, 0}, &message)) << message;
  EXPECT_EQ(ReadInt(sum), 100);
  const std::string longText(3000, 'a');
  ASSERT_TRUE(session_.WriteValue(BuildValueRequest(name, {}), kTypeText,
                                  std::vector<uint8_t>(longText.begin(), longText.end()), &message))
      << message;
  const ValueAnswer text = session_.ReadValue(BuildValueRequest(name, {}));
  ASSERT_TRUE(text.ok) << text.message;
  EXPECT_EQ(std::string(text.bytes.begin(), text.bytes.end()), longText);

  // The program's own refusals come back as its messages.
  const ValueAnswer missing = session_.ReadValue(BuildValueRequest(0x05FFFFFFu, {}));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.message, "找不到所请求的容器。");
  EXPECT_FALSE(session_.WriteValue(BuildValueRequest(sum, {}), kTypeInt, {1, 0}, &message));
  EXPECT_EQ(message, "所写入数据的长度与容器的数据类型不符。");
  const ValueAnswer element = session_.ReadValue(BuildValueRequest(i, {{false, 1}}));
  EXPECT_EQ(element.message, "该容器不是数组。");

  session_.Run();
  ASSERT_TRUE(PumpUntil(DebugState::kPaused));
  session_.ClearAllBreakpoints();
  session_.Run();
  ASSERT_TRUE(PumpUntil(DebugState::kIdle));
  EXPECT_EQ(target_.exitCode(), 115);  // the written 100 and the three rounds
}

TEST_F(DebugRun, ARunTimeErrorPausesWithItsMessageAndEndsOnContinue) {
  Load("程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n"
       "局部容器：a  数据类型：整数型\r\n输出调试文本(“前”)\r\na ＝ 1 ＼ a\r\n返回(0)\r\n");
  session_.Run();
  ASSERT_TRUE(PumpUntil(DebugState::kPausedOnError));
  EXPECT_STREQ(TitleSuffix(session_.state()), " [出错暂停]");
  EXPECT_EQ(view_.alerts, 1);
  EXPECT_NE(std::find(view_.output.begin(), view_.output.end(), "除数为零。"), view_.output.end());
  EXPECT_EQ(session_.frames()[0], (CallFrame{SubId("_启动子程序"), LineOffset("_启动子程序", 1)}));
  EXPECT_EQ(view_.gotos.back(), (RecordingView::Place{SubId("_启动子程序"), 3, 1}));
  session_.Run();  // F5 does nothing here
  EXPECT_EQ(session_.state(), DebugState::kPausedOnError);
  session_.Continue();  // ends the program
  EXPECT_EQ(session_.state(), DebugState::kIdle);
}

TEST_F(DebugRun, StopEndsARunningLoopWithinASecond) {
  Load("程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n"
       "局部容器：a  数据类型：整数型\r\n判断循环首(真)\r\n    a ＝ a ＋ 1\r\n判断循环尾()\r\n返回(0)\r\n");
  session_.Run();
  SleepMilliseconds(20);
  const int64_t begun = MonotonicMilliseconds();
  session_.Stop();
  EXPECT_EQ(session_.state(), DebugState::kIdle);
  EXPECT_LT(MonotonicMilliseconds() - begun, 1000);
  EXPECT_TRUE(target_.done());
}

// A lock left held (a peer that died holding it) makes both sides give up in time: the
// environment reports it, the program goes on without the stop it could not confirm.
TEST_F(DebugRun, ALockLeftHeldTimesOutOnBothSides) {
  Load(kLoopProgram);
  MarkBreakpoint("_启动子程序", 1);
  session_.Run();
  ASSERT_TRUE(PumpUntil(DebugState::kPaused));
  DebugChannel channel(target_.ChannelBlock());
  ASSERT_TRUE(channel.Lock(0));  // never unlocked
  const int64_t begun = MonotonicMilliseconds();
  session_.BreakpointToggled(SubId("乙"), LineOffset("乙", 0));
  EXPECT_LT(MonotonicMilliseconds() - begun, 4000);
  EXPECT_EQ(view_.errors, std::vector<std::string>{DebugSession::kNoAnswer});
  // The program cannot confirm the breakpoint of the next rounds: it runs to its end.
  session_.Run();
  ASSERT_TRUE(PumpUntil(DebugState::kIdle, 10000));
  EXPECT_GT(target_.agent().lockFailures(), 0);
  EXPECT_EQ(target_.exitCode(), 15);
}

TEST_F(DebugRun, APausedProgramWhoseEnvironmentWentAwayEnds) {
  Load(kLoopProgram);
  MarkBreakpoint("_启动子程序", 1);
  session_.Run();
  ASSERT_TRUE(PumpUntil(DebugState::kPaused));
  target_.Kill();
  const int64_t deadline = MonotonicMilliseconds() + 5000;
  while (!target_.done() && MonotonicMilliseconds() < deadline) SleepMilliseconds(1);
  EXPECT_TRUE(target_.done());
  EXPECT_TRUE(target_.agent().lostPeer());
}

// ---- the session against a scripted program

// Answers every command at once with what the test put into the block beforehand.
class ScriptedTarget : public DebugTarget {
 public:
  ScriptedTarget() {
    responder_ = std::thread([this] {
      DebugChannel c(block.data());
      while (!quit_) {
        const uint16_t w = c.RawControlWord();
        if (w == uint16_t(Command::kStop)) exited = true;
        if (w != 0) {
          if (w == uint16_t(Command::kRead) || w == uint16_t(Command::kDescribe)) answer(c);
          c.SetControlWord(Command::kNone);
        }
        std::this_thread::yield();
      }
    });
  }
  ~ScriptedTarget() override {
    quit_ = true;
    responder_.join();
  }
  uint8_t* ChannelBlock() override { return block.data(); }
  bool Start() override { return true; }
  void Poll(std::vector<TargetEvent>* events) override {
    if (exited.exchange(false)) events->push_back({TargetEvent::Kind::kExited, "", 0});
  }
  void Kill() override { exited = true; }
  bool ReadMemory(uint32_t, void*, size_t) override { return false; }
  bool WriteMemory(uint32_t, const void*, size_t) override { return false; }

  alignas(8) std::array<uint8_t, kChannelSize> block{};
  std::function<void(DebugChannel&)> answer = [](DebugChannel&) {};
  std::atomic<bool> exited{false};

 private:
  std::atomic<bool> quit_{false};
  std::thread responder_;
};

class ScriptedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::AddCoreLibrary(model_);
    session_.Run();
    ASSERT_EQ(session_.state(), DebugState::kRunning);
  }
  void Report(Status status, int32_t value, const std::vector<CallFrame>& frames) {
    channel_.SetCallStack(frames);
    channel_.SetStatusValue(value);
    channel_.SetStatus(status);
    session_.ServiceTick();
  }
  ProgramModel model_;
  RecordingView view_;
  ScriptedTarget target_;
  DebugChannel channel_{target_.block.data()};
  DebugSession session_{model_, target_, view_, {200, 200}};
};

// Reports naming no usable stop are ignored: the program is let go and the session runs on.
TEST_F(ScriptedRun, DamagedStopReportsLetTheProgramGoOn) {
  const struct {
    Status status;
    int32_t value;
    std::vector<CallFrame> frames;
  } cases[] = {
      {Status::kAtStopRecord, 500, {{0x04000001u, 0}}},
      {Status::kAtStopRecord, -1, {{0x04000001u, 0}}},
      {Status::kAtStopRecord, 7, {{0x04000001u, 0}}},  // a free record
      {Status::kAfterStep, 0, {}},                      // no call stack
  };
  for (const auto& c : cases) {
    Report(c.status, c.value, c.frames);
    EXPECT_EQ(session_.state(), DebugState::kRunning);
    EXPECT_EQ(channel_.RawControlWord(), 0);  // the continue command was taken
    channel_.SetStatus(Status::kNone);
  }
  // A frame of a subprogram not in the program is listed as another module's.
  Report(Status::kAfterStep, 0, {{0x04FFFFFFu, 0}});
  EXPECT_EQ(session_.state(), DebugState::kPaused);
  EXPECT_EQ(view_.callList, std::vector<std::string>{"其它模块中的未知子程序"});
}

TEST_F(ScriptedRun, ReadAnswersOutsideTheChannelAreRefused) {
  Report(Status::kAfterStep, 0, {{0x04FFFFFFu, 0}});
  ASSERT_EQ(session_.state(), DebugState::kPaused);
  const struct {
    uint32_t where, size, inChannel;
    bool ok;
  } cases[] = {
      {18, 4, 1, true},        {5000, 4, 1, false},  {1100, 8, 1, false}, {2, 4, 1, false},
      {18, 0x7FFFFFFF, 1, false}, {0x1000, 16, 0, false}, {0x1000, 0x7FFFFFFF, 0, false},
  };
  for (const auto& c : cases) {
    target_.answer = [c](DebugChannel& ch) {
      ch.SetAccessU32(kAccessWord0, c.where);
      ch.SetAccessU32(kAccessWord1, c.size);
      ch.SetAccessU32(kAccessWord2, c.inChannel);
    };
    const ValueAnswer a = session_.ReadValue(BuildValueRequest(1, {}));
    EXPECT_EQ(a.ok, c.ok) << c.where << " " << c.size;
    if (!a.ok) EXPECT_EQ(a.message, std::string("* ") + DebugSession::kNoAnswer);
  }
  // A failure message without its zero is cut at the end of the area.
  target_.answer = [](DebugChannel& ch) {
    ch.SetAccessU32(kAccessWord1, 0xFFFFFFFFu);
    std::memset(ch.data() + kAccessTail, 'x', kStopTableOffset - kAccessTail);
  };
  EXPECT_EQ(session_.ReadValue(BuildValueRequest(1, {})).message, std::string(kStopTableOffset - kAccessTail, 'x'));
  // A descriptor block that cannot be read is a failure.
  target_.answer = [](DebugChannel& ch) { ch.SetAccessU32(kAccessWord1, 12); };
  std::vector<VariableDescriptor> entries;
  EXPECT_FALSE(session_.Describe(&entries));
}

// Random bytes in every field the program writes, between ticks: the session never crashes
// and always ends in a state of the table.
TEST_F(ScriptedRun, RandomChannelContentsNeverBreakTheSession) {
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    uint8_t* b = target_.block.data();
    for (size_t k = kStatusOffset; k < kChannelSize; ++k)
      if (random() % 8 == 0) b[k] = uint8_t(random());
    channel_.SetStatus(Status(random() % 5));
    session_.ServiceTick();
    const auto s = session_.state();
    EXPECT_TRUE(s == DebugState::kRunning || s == DebugState::kPaused || s == DebugState::kPausedOnError);
    EXPECT_LE(session_.frames().size(), size_t(kCallFrameCount));
    session_.GoToFrame(int(random() % 120) - 10);
    if (s != DebugState::kRunning) session_.Continue();
    if (session_.state() == DebugState::kIdle) session_.Run();
  }
}

}  // namespace
}  // namespace lumo::debug
