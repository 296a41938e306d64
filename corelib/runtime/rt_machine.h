#pragma once
// The machine that runs a compiled program: a stack of frames over one array of slots, and
// the loop that carries out the instructions. Subprogram calls do not recurse on the C++
// stack, so deep recursion of a program ends in a run-time error, never in a crash.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/rt_program.h"
#include "runtime/rt_windows.h"

namespace lumo::rt {

struct Machine;
class WindowRun;

// What a running program asks of the world around it. Everything a program prints goes
// through Output; message boxes, input lines and the clock are the host's too.
class Host {
 public:
  virtual ~Host() = default;
  virtual void Output(std::string_view gbk) = 0;
  // The standard error output (标准输出 with direction 2); the standard output unless a host
  // keeps them apart.
  virtual void ErrorOutput(std::string_view gbk) { Output(gbk); }
  // Reports what stopped a program from starting or ended it with a run-time error (the
  // whole description, GBK); the standard error output unless the host shows it otherwise.
  virtual void ReportError(std::string_view gbk) { ErrorOutput(gbk); }
  // The live windows of a run of `model` whose events go to `events` (both outlive it); null
  // when the host has no windows (a console, the default): a program that opens a window
  // then ends with a run-time error that says so.
  virtual std::unique_ptr<WindowSystem> MakeWindowSystem(const ProgramModel& model, EventSink& events) {
    (void)model, (void)events;
    return nullptr;
  }
  // Shows a message box; returns the number of the button pressed (the message box results of
  // the core library's constants).
  virtual int32_t MessageBox(std::string_view text, std::string_view title, int32_t buttons) = 0;
  // Reads one line of console input without its line break; false at the end of the input.
  virtual bool ReadLine(std::string* line) = 0;
  // The local time now as a date-time value, and a pause of the program.
  virtual double Now();
  virtual void Sleep(int32_t milliseconds);
  // An input box (输入框): shows the prompt and the initial text and puts what the user typed
  // into *text; false when the user cancels. The default (rt_variable_commands.cpp) asks at
  // the console: it prints the prompt and reads a line; an empty line keeps the initial text.
  virtual bool InputBox(std::string_view prompt, std::string_view title, std::string_view initial,
                        std::string* text);

  // ---- The world outside the program: screen, clipboard, sound, other programs, the
  // debugger. The defaults suit a run without a desktop (a console, the tests); the Windows
  // host overrides what it has.

  // 运行: starts a command line (GBK); with `wait`, returns only when the started program has
  // ended. `show` is how its window appears (1 normal and active, 2 hidden, 3 minimized, 4
  // maximized; platform/process.h). False when it could not be started. The default starts
  // it through the platform layer (CreateProcess on Windows), which the Windows host may keep;
  // a host with windows of its own may rather keep them responsive while it waits.
  virtual bool RunCommandLine(std::string_view commandLine, bool wait, int32_t show);
  // 处理事件: handles the messages waiting for the program's windows. The default has none.
  // Windows: a PeekMessage/TranslateMessage/DispatchMessage loop over everything pending.
  virtual void DoEvents() {}
  // 鸣叫: the system's alert sound. The default is silent. Windows: MessageBeep(MB_OK).
  virtual void Beep() {}
  // 取屏幕宽度 / 取屏幕高度 in pixels. The default has no screen (0). Windows: the primary
  // screen's size (GetSystemMetrics with SM_CXSCREEN / SM_CYSCREEN).
  virtual int32_t ScreenWidth() { return 0; }
  virtual int32_t ScreenHeight() { return 0; }
  // The clipboard's text (GBK). The default keeps a clipboard inside the process, so that what
  // a program puts there it can read back. Windows: the system clipboard's CF_UNICODETEXT,
  // converted from and to code page 936; ClipboardHasText answers whether that format is
  // available, ClearClipboard empties the clipboard of every format, SetClipboardText
  // replaces its contents and answers false when the clipboard could not be opened.
  virtual std::string ClipboardText();
  virtual bool SetClipboardText(std::string_view gbk);
  virtual bool ClipboardHasText();
  virtual void ClearClipboard();
  // 播放音乐 / 播放MP3: `data` is a file name (isFile) or the bytes of the music itself (WAV or
  // MIDI for PlayMusic, MP3 for PlayMp3). `loop` plays it again and again; `times` is how
  // often the MP3 is played (0 or less: until stopped). Playing replaces what is playing.
  // True when the playing began. The default has no sound device and plays nothing (false).
  // Windows: PlaySound for WAV (SND_MEMORY for bytes, SND_LOOP for `loop`), MCI for MIDI and
  // MP3 (music given as bytes written to a temporary file first, deleted when it stops);
  // StopMusic ends whatever is playing.
  virtual bool PlayMusic(std::string_view data, bool isFile, bool loop);
  virtual bool PlayMp3(std::string_view data, bool isFile, int32_t times);
  virtual void StopMusic() {}
  // 暂停 / 检查: stops the program in the debugger at the statement it is running (the machine
  // tells which) and returns when the user goes on; false when no debugger is attached (the
  // default). Windows: the debug channel's stop, when the program runs under the debugger.
  virtual bool PauseInDebugger(Machine& machine);

 private:
  // The default clipboard.
  std::string clipboard_;
  bool clipboardHasText_ = false;
};

// The files a run has open and its directory search (rt_file_commands.cpp).
struct RunFiles;

// Told of every statement line the machine enters, in code compiled with statement hooks (the
// debugger stops and steps here). It may end the run with Machine::Raise or ask it to end by
// setting Machine::ended.
class StatementHook {
 public:
  virtual ~StatementHook() = default;
  virtual void OnStatement(Machine& machine, int32_t function, int32_t statement) = 0;
  // A run-time error ended the run; the frames where it happened are still there. Told once
  // per run.
  virtual void OnError(Machine& machine) { (void)machine; }
  // 暂停 or 检查 asks to stop here; false when the hook does not stop programs (the host is
  // asked then).
  virtual bool OnPauseRequest(Machine& machine) {
    (void)machine;
    return false;
  }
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

  // The pieces of Run for a run that goes on after its start subprogram (a window program):
  // Begin resets the run and makes the global arrays (false with `error` set when it cannot);
  // Enter runs a function that takes no arguments like Run, keeping what the run has open;
  // Finish closes the files the program left open.
  bool Begin();
  int32_t Enter(int32_t function);
  void Finish() { files.reset(); }

  // Runs `function` (an event handler) to its end on top of whatever runs now: inside a
  // library command that waits (a modal window's message loop) or with no subprogram running
  // at all. Integral and logic parameters receive `args` in order (missing ones are zero).
  // *result receives an integral or logic return value. False when the run has ended or
  // failed (before or inside the call).
  bool CallNested(int32_t function, const std::vector<int32_t>& args, int32_t* result);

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
  bool errorReported = false;  // the hook has been told of the error
  int32_t exitCode = 0;
  RunError error;
  std::vector<std::string> commandLine;  // arguments the program was started with
  StatementHook* hook = nullptr;         // for code compiled with statement hooks
  // Made by the first file command of a run; dropped when the run ends (also on an error),
  // which closes every file the program left open.
  std::shared_ptr<RunFiles> files;
  // The windows of the run (null: the run has none, so a window is an error where needed).
  WindowRun* windows = nullptr;

 private:
  void Execute();
  // Tells the statement hook of a run-time error while its frames are still there.
  void ReportErrorToHook();
  void ReleaseFrame(const Frame& f);
  void Fail(std::string message, const Frame& f, int32_t pc);
  // Execute returns when the frame count falls back to this (0 for the outermost run);
  // the value the last frame returned is kept in returned_.
  size_t floor_ = 0;
  int32_t nesting_ = 0;  // nested calls running (their results are no exit code)
  Slot returned_{};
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

// The text form of any value: 到文本, 输出调试文本, 标准输出 and 信息框 write values this way,
// numbers through NumberText (rt_number_text.h).
std::string ValueText(Kind kind, const Slot& value);

}  // namespace lumo::rt
