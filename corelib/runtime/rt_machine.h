#pragma once
// The machine that runs a compiled program: a stack of frames over one array of slots, and
// the loop that carries out the instructions. Subprogram calls do not recurse on the C++
// stack, so deep recursion of a program ends in a run-time error, never in a crash.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/rt_program.h"

namespace lumo::rt {

// What a running program asks of the world around it. Everything a program prints goes
// through Output; message boxes, input lines and the clock are the host's too.
class Host {
 public:
  virtual ~Host() = default;
  virtual void Output(std::string_view gbk) = 0;
  // The standard error output (标准输出 with direction 2); the standard output unless a host
  // keeps them apart.
  virtual void ErrorOutput(std::string_view gbk) { Output(gbk); }
  // Shows a message box; returns the number of the button pressed (the message box results of
  // the core library's constants).
  virtual int32_t MessageBox(std::string_view text, std::string_view title, int32_t buttons) = 0;
  // Reads one line of console input without its line break; false at the end of the input.
  virtual bool ReadLine(std::string* line) = 0;
  // The local time now as a date-time value, and a pause of the program.
  virtual double Now();
  virtual void Sleep(int32_t milliseconds);
};

struct Machine;

// Told of every statement line the machine enters, in code compiled with statement hooks (the
// debugger stops and steps here). It may end the run with Machine::Raise or ask it to end by
// setting Machine::ended.
class StatementHook {
 public:
  virtual ~StatementHook() = default;
  virtual void OnStatement(Machine& machine, int32_t function, int32_t statement) = 0;
};

struct Frame {
  int32_t function;
  int32_t base;         // first slot of the frame
  int32_t pc;           // next instruction
  int32_t resultSlot;   // caller's slot for the result (-1 none)
};

struct RunError {
  std::string message;     // GBK
  int32_t function = -1;   // where it happened
  int32_t statement = 0;   // code offset of the statement
};

// One entry of the call stack as the debugger and error messages read it.
struct StackEntry {
  uint32_t subprogramId;
  int32_t statement;
};

struct Machine {
  Machine(Program& program, Host& host, int32_t stackSlots = 1 << 20);
  ~Machine();

  // Runs `function` (which takes no arguments) to its end, a 结束 command or an error.
  // Returns the exit code: the integer the function returned, else 0. On an error `failed`
  // is set and `error` says what and where.
  int32_t Run(int32_t function);

  // For library commands: ends the run with a run-time error.
  void Raise(std::string message);
  // The call stack, innermost last (valid while running and after an error).
  std::vector<StackEntry> CallStack() const;

  Program& program;
  Host& host;
  std::vector<Slot> stack;
  std::vector<Frame> frames;
  bool failed = false;
  bool ended = false;  // 结束 was called
  int32_t exitCode = 0;
  RunError error;
  std::vector<std::string> commandLine;  // arguments the program was started with
  StatementHook* hook = nullptr;         // for code compiled with statement hooks

 private:
  void Execute();
  void ReleaseFrame(const Frame& f);
  void Fail(std::string message, const Frame& f, int32_t pc);
};

// The arguments of a library command as its implementation reads them.
struct NativeArgs {
  Machine& machine;
  const Slot* frame;
  const std::vector<CallArg>& list;
  int32_t resultSpec = -1;  // the array spec of an array result
  const void* context = nullptr;  // the call site's context (CallSite::context)

  int32_t Count() const { return int32_t(list.size()); }
  Kind KindOf(int32_t i) const { return list[size_t(i)].kind; }
  const Slot& operator[](int32_t i) const { return frame[list[size_t(i)].slot]; }
  bool Omitted(int32_t i) const { return i >= Count() || KindOf(i) == Kind::kVoid; }
  int32_t Int(int32_t i) const;      // an integral, logic or number argument as 32 bits
  double Number(int32_t i) const;    // any numeric argument as a double
  std::string_view Text(int32_t i) const;
};

// The text form of any value (到文本 and 输出调试文本 write values this way).
std::string ValueText(Kind kind, const Slot& value);

}  // namespace lumo::rt
