#pragma once
// The environment's side of a debug run: the run state and its title suffix, the stop table
// (breakpoints and the one-shot request of steps and run-to-cursor), the pause handler that
// reads a stop report, the call list, and the variable commands, all over the debug channel.
// The debugged process itself is a DebugTarget (the Win32 debugging interface in the IDE and
// lumoc; a thread running the run time in the tests); what the user sees goes to a DebugView.
//
// Every wait for the program is bounded: a program that stops answering ends with a message
// and, where needed, is ended by force.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "language/debug_channel.h"
#include "model/program_model.h"

namespace lumo::debug {

enum class DebugState : int32_t { kIdle = 0, kRunning = 1, kPaused = 2, kPausedOnError = 3 };

// The main frame's title suffix of a state ("" when idle).
const char* TitleSuffix(DebugState state);

// What happened to the debugged process since the last look.
struct TargetEvent {
  enum class Kind { kOutput, kException, kExited } kind = Kind::kOutput;
  std::string text;       // kOutput: the debug string; kException: the description
  int32_t exitCode = 0;   // kExited
};

// The debugged process as the session needs it.
class DebugTarget {
 public:
  virtual ~DebugTarget() = default;
  // The channel block of kChannelSize bytes (aligned to 4), or null when it is not mapped.
  virtual uint8_t* ChannelBlock() = 0;
  // Builds the debug executable and starts it against the channel (which the session has
  // prepared); false when it could not, with the reason reported by the target.
  virtual bool Start() = 0;
  // Appends what happened since the last call.
  virtual void Poll(std::vector<TargetEvent>* events) = 0;
  // Ends the process at once (a program that no longer answers); its exit follows in Poll.
  virtual void Kill() = 0;
  // The program's memory at an address it handed out; false when it cannot be read/written.
  virtual bool ReadMemory(uint32_t address, void* out, size_t size) = 0;
  virtual bool WriteMemory(uint32_t address, const void* data, size_t size) = 0;
};

// What the user sees of the session.
class DebugView {
 public:
  virtual ~DebugView() = default;
  // The title suffix and the enabled states of the run commands follow the state.
  virtual void StateChanged(DebugState state) = 0;
  // A line of the output tab.
  virtual void Output(std::string_view gbk) = 0;
  // The call list (调用表): one line per frame, innermost first; empty when not paused.
  virtual void CallListChanged(const std::vector<std::string>& lines) = 0;
  // A stop: shows the status pane's output tab and sounds the exclamation beep.
  virtual void Alert() = 0;
  // Moves an editor to a place (kind 0 the subprogram's row, 1 a parameter, 2 a local, 3 a
  // statement by its index), after the current tick.
  virtual void GoTo(uint32_t subprogramId, int32_t kind, int32_t value) = 0;
  // An error box and a warning box.
  virtual void Error(std::string_view gbk) = 0;
  virtual void Warning(std::string_view gbk) = 0;
};

// Bounds of the waits for the program.
struct SessionTimeouts {
  int answerMilliseconds = 2000;  // a command word to be taken
  int stopMilliseconds = 1000;    // a stopped program to end before it is ended by force
};

// The answer to a read of a value: its bytes, or the program's message.
struct ValueAnswer {
  bool ok = false;
  std::vector<uint8_t> bytes;
  std::string message;  // GBK
};

class DebugSession {
 public:
  DebugSession(ProgramModel& model, DebugTarget& target, DebugView& view, SessionTimeouts timeouts = {});

  DebugState state() const { return state_; }

  // 运行 (F5): starts a run, or continues a paused one; with a value other than -1, a
  // one-shot request {-1, subprogramId, value} is placed first.
  void Run(uint32_t subprogramId = 0, int32_t value = -1);
  void Continue();
  // 终止: ends the program (asks it, then ends it by force when it does not answer in time).
  void Stop();
  // 重新运行.
  void RunAgain();
  // One tick of the monitor: the pause handler, then the target's events.
  void ServiceTick();

  // Steps (F8, Shift+F8, Ctrl+Shift+F8) and run to cursor (Ctrl+F8).
  void StepInto();
  void StepOver();
  void StepOut();
  void RunToCursor(uint32_t subprogramId, int32_t offset);

  // The breakpoint of a statement was set or cleared in the code (the editor flips the mark):
  // during a run, the stop table follows under the lock.
  void BreakpointToggled(uint32_t subprogramId, int32_t offset);
  // Clears every mark of the program and, during a run, the stop table.
  void ClearAllBreakpoints();

  // The call stack of the last stop, innermost first, and the call list's lines.
  const std::vector<CallFrame>& frames() const { return frames_; }
  const std::vector<std::string>& callList() const { return callList_; }
  // 到现行执行位置 (index 0) and a double click in the call list.
  void GoToFrame(int index);

  // The variable commands while paused. Describe fills the descriptor entries; false (with
  // the message shown by the caller) when the program does not answer or the block is damaged.
  bool Describe(std::vector<VariableDescriptor>* entries);
  ValueAnswer ReadValue(const std::string& request);
  // Writes a value: the record header is made here from the data type code. False with the
  // message (the program's or the session's).
  bool WriteValue(const std::string& request, uint32_t typeCode, const std::vector<uint8_t>& value,
                  std::string* message);

  // The text shown when the program does not answer.
  static constexpr const char* kNoAnswer = "与被调试Lumo程序通讯失败";

 private:
  DebugChannel* Channel();
  void FillBreakpointTable();
  void PauseHandler();
  // Lets a program go on whose stop report is ignored (still running).
  void Resume();
  void SetState(DebugState s);
  void ClearCallList();
  void Ended(int32_t exitCode);
  // Issues a command and waits (bounded) until the program has taken it.
  bool Issue(Command c);
  void LockFailed();

  ProgramModel& model_;
  DebugTarget& target_;
  DebugView& view_;
  SessionTimeouts timeouts_;
  DebugState state_ = DebugState::kIdle;
  DebugChannel channel_{nullptr};
  bool inTick_ = false;
  std::vector<CallFrame> frames_;
  std::vector<std::string> callList_;
};

}  // namespace lumo::debug
