/*
 * Reads, compiles and starts a program, and splits a command line into arguments.
 * LaunchProgramImage reads an image into a model, joins the reader's messages into one text and
 * adds the table of names, then hands off to LaunchProgram. LaunchProgram compiles the program and
 * picks a start window or start subprogram. It builds a Machine and a WindowRun that point at each
 * other, runs Begin, then the start window or subprogram, then the message loop. It always closes
 * the windows and finishes the machine before it reports a failure or returns the exit code.
 */
#include "runtime/rt_launch.h"

#include "base/message_sink.h"
#include "libraries/model_library_lookup.h"
#include "model/default_names.h"
#include "model/unit_record.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"
#include "programfile/source_names.h"
#include "runtime/rt_messages.h"
#include "runtime/rt_objects.h"

namespace lumo::rt {

namespace {

// The window a program starts through: the start item when it is a window, else the window
// named _启动窗口 when the program has no start subprogram; 0 for none.
ItemId StartWindowOf(const ProgramModel& model, const Program& program) {
  const WindowTable& windows = model.windows();
  // A start item that names a window is used only while the window table still contains it;
  // otherwise the result is the empty id, and no window is then looked up by name.
  if (model.startItem.kind() == kKindWindow) return windows.Contains(model.startItem) ? model.startItem : ItemId();
  // With a start subprogram, a window called _启动窗口 is not taken as the start.
  if (program.startFunction >= 0) return ItemId();
  return windows.IdAt(windows.IndexOfName(kStartWindowItemName));
}

}  // namespace

int32_t LaunchProgram(ProgramModel& model, const LibraryLookup& libs, Host& host,
                      const std::vector<std::string>& args, const CompileOptions& options, HookMaker* hooks) {
  Program program;
  CompileError compileError;
  // Statements that cannot be compiled fail only if they run (the builder reports them).
  std::vector<CompileError> notCompiled;
  // A compile failure is reported through the host before any machine, window run or hook exists.
  if (!CompileProgram(model, libs, &program, &compileError, &notCompiled, options)) {
    host.ReportError(DescribeCompileError(model, libs, compileError));
    return kLaunchFailedExitCode;
  }
  const ItemId startWindow = StartWindowOf(model, program);
  if (!startWindow.valid() && program.startFunction < 0) {
    host.ReportError("程序不能运行：本程序既没有名为“_启动子程序”的子程序，也没有名为“_启动窗口”的窗口。\n");
    return kLaunchFailedExitCode;
  }
  Machine machine(program, host);
  machine.commandLine = args;
  // The hook is made only when a HookMaker is given and the options ask for statement hooks.
  if (hooks && options.statementHooks) machine.hook = hooks->MakeHook(program);
  WindowRun windows(model, libs, program, machine);
  // The machine reaches the window run through this pointer, so both must stay alive until Finish
  // below.
  machine.windows = &windows;
  // When Begin fails (a global array too large), nothing runs; the code after this block still
  // closes the windows and reports the failure.
  if (machine.Begin()) {
    if (startWindow.valid()) {
      const std::string name = model.windows().Find(startWindow)->name;
      WindowSystem* system = windows.System();
      if (!system) {
        host.ReportError("程序不能运行：本程序通过窗口“" + name + "”启动，窗口程序只能在 Windows 中运行。\n");
        return kLaunchFailedExitCode;
      }
      std::string error;
      // If the load fails because the machine raised a run-time error while making the window,
      // that error is reported below through ReportFailure instead of this message.
      if (!system->LoadWindow(startWindow.value, 0, false, &error) && !machine.failed) {
        host.ReportError("程序不能运行：启动窗口“" + name + "”无法建立：" + error + "\n");
        return kLaunchFailedExitCode;
      }
    } else {
      machine.Enter(program.startFunction);
    }
    // Windows the program opened stay until they are closed or the program ends.
    if (windows.Made() && !machine.failed && !machine.ended) windows.System()->RunMessageLoop();
  }
  // Reached after a failed Begin as well as after a run, so the windows are closed before the
  // machine finishes on both paths.
  windows.Close();
  machine.Finish();
  // A run-time error gives the failure code even when the program had set an exit code.
  if (machine.failed) {
    windows.ReportFailure();
    return kLaunchFailedExitCode;
  }
  return machine.exitCode;
}

int32_t LaunchProgramImage(const uint8_t* data, size_t size, const std::string& path,
                           LibraryManager& libraries, Host& host,
                           const std::vector<std::string>& args, const CompileOptions& options,
                           HookMaker* hooks) {
  ProgramModel model;
  ModelSectionPayloads payloads(&libraries, ModelSectionPayloads::LibraryFailure::Refuse);
  ProgramFileOptions fileOptions;
  CollectingSink sink;
  ReadRequest request;
  request.filePath = path;
  request.builtProgram = true;
  // The reader is told that the data is a built program; its messages are collected whether or not
  // it succeeds, but they are reported only when it fails.
  const bool read = ReadProgram(model, data, size, request, payloads, fileOptions, sink);
  std::string messages;
  for (const FileMessage& m : sink.messages) {
    // Each message loses its trailing line breaks and gets a 错误： or 警告： prefix and one newline, so
    // all of them join into a single report.
    std::string text = m.text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    messages += std::string(m.kind == MessageKind::Error ? "错误：" : "警告：") + text + "\n";
  }
  if (!read) {
    host.ReportError("程序数据无法读入。\n" + messages);
    return kLaunchFailedExitCode;
  }
  ModelLibraryLookup lookup(model);
  // A built program's table of names follows its image; without a sound one, errors name what
  // the data still has.
  SourceNames names;
  CompileOptions withNames = options;
  // names lives in this scope, so the pointer stays valid for the whole LaunchProgram call.
  if (DecodeSourceNames(data, size, &names)) withNames.sourceNames = &names;
  // Only a debug build stops at statements; a release build runs without the hooks.
  withNames.statementHooks = model.systemInfo.FileTypeValue() == kFileTypeDebug;
  return LaunchProgram(model, lookup, host, args, withNames, hooks);
}

// Examples: a\\\"b (three backslashes, then a quote) gives a\"b; "a""b" gives a"b; a bare "" gives
// an empty argument, which is still pushed.
std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> args;
  size_t i = 0;
  const size_t n = line.size();
  for (;;) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    // Inside quotes, blanks belong to the argument; outside quotes, a blank or tab ends it.
    while (i < n && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      if (line[i] == '\\') {
        size_t slashes = 0;
        while (i < n && line[i] == '\\') ++slashes, ++i;
        if (i < n && line[i] == '"') {
          arg.append(slashes / 2, '\\');
          if (slashes % 2) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(slashes, '\\');
        }
      } else if (line[i] == '"') {
        // Outside quotes, a doubled quote only toggles quoting twice and adds nothing.
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg += line[i++];
      }
    }
    args.push_back(std::move(arg));
  }
  return args;
}

}  // namespace lumo::rt
