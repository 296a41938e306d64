#include "runtime/rt_launch.h"

#include "base/message_sink.h"
#include "libraries/model_library_lookup.h"
#include "model/default_names.h"
#include "model/unit_record.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"
#include "programfile/source_names.h"
#include "runtime/rt_messages.h"

namespace lumo::rt {

namespace {

// The window a program starts through: the start item when it is a window, else the window
// named _启动窗口 when the program has no start subprogram.
const WindowDef* StartWindowOf(const ProgramModel& model, const Program& program) {
  if (model.startItem.kind() == kKindWindow) return model.windows().Find(model.startItem);
  if (program.startFunction >= 0) return nullptr;
  return model.windows().FindByName(kStartWindowItemName);
}

// Position, size and title of a window from its own unit record (the first of its units).
bool DescribeStartWindow(const WindowDef& window, StartWindow* out) {
  int32_t length = 0;
  const uint8_t* record = window.units.At(0, &length);
  UnitRecord unit;
  if (!record || !UnitRecord::Parse(record, length, unit)) return false;
  out->name = window.name;
  out->title = window.name;
  out->left = unit.left;
  out->top = unit.top;
  out->width = unit.width;
  out->height = unit.height;
  return true;
}

}  // namespace

int32_t LaunchProgram(ProgramModel& model, const LibraryLookup& libs, Host& host,
                      const std::vector<std::string>& args, const CompileOptions& options) {
  Program program;
  CompileError compileError;
  // Statements that cannot be compiled fail only if they run (the builder reports them).
  std::vector<CompileError> notCompiled;
  if (!CompileProgram(model, libs, &program, &compileError, &notCompiled, options)) {
    host.ReportError(DescribeCompileError(model, libs, compileError));
    return kLaunchFailedExitCode;
  }
  if (const WindowDef* window = StartWindowOf(model, program)) {
    StartWindow start;
    if (!DescribeStartWindow(*window, &start)) {
      host.ReportError("程序不能运行：启动窗口“" + window->name + "”的数据已损坏。\n");
      return kLaunchFailedExitCode;
    }
    return host.RunStartWindow(start);
  }
  if (program.startFunction < 0) {
    host.ReportError("程序不能运行：本程序既没有名为“_启动子程序”的子程序，也没有名为“_启动窗口”的窗口。\n");
    return kLaunchFailedExitCode;
  }
  Machine machine(program, host);
  machine.commandLine = args;
  int32_t code = machine.Run(program.startFunction);
  if (machine.failed) {
    host.ReportError(DescribeRunError(model, libs, program, machine.error));
    return kLaunchFailedExitCode;
  }
  return code;
}

int32_t LaunchProgramImage(const uint8_t* data, size_t size, const std::string& path,
                           LibraryManager& libraries, Host& host,
                           const std::vector<std::string>& args, const CompileOptions& options) {
  ProgramModel model;
  ModelSectionPayloads payloads(&libraries, ModelSectionPayloads::LibraryFailure::Refuse);
  ProgramFileOptions fileOptions;
  CollectingSink sink;
  ReadRequest request;
  request.filePath = path;
  request.builtProgram = true;
  const bool read = ReadProgram(model, data, size, request, payloads, fileOptions, sink);
  std::string messages;
  for (const FileMessage& m : sink.messages) {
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
  if (DecodeSourceNames(data, size, &names)) withNames.sourceNames = &names;
  return LaunchProgram(model, lookup, host, args, withNames);
}

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> args;
  size_t i = 0;
  const size_t n = line.size();
  for (;;) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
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
