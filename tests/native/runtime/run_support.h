#pragma once
// Running a program written as text in the tests: imported with the core library linked
// in-process, compiled and run with a host that collects everything the program prints.
#include <string>
#include <vector>

#include "libraries/model_library_lookup.h"
#include "programfile/program_import.h"
#include "records/core_library.h"
#include "runtime/rt_compiler.h"
#include "runtime/rt_machine.h"
#include "runtime/rt_messages.h"

namespace lumo::rt {

class CapturingHost : public Host {
 public:
  std::string output;
  void Output(std::string_view gbk) override { output += gbk; }
  int32_t MessageBox(std::string_view text, std::string_view, int32_t) override {
    output += "[信息框] " + std::string(text) + "\n";
    return 1;
  }
  bool ReadLine(std::string*) override { return false; }
};

// The library list entry of the core library linked in-process.
inline void AddCoreLibrary(ProgramModel& model) {
  model.libraries.push_back("tamrin\r70A140DBBDB707F522344EEE0E783221\r2\r0\r系统核心支持库");
  model.libraryStates.emplace_back();
  model.libraryStates[0].info = corelib::Library();
  model.libraryStates[0].dataTypeCount = corelib::Library()->typeCount;  // as the library manager sets it
}

// Imports a program text (GBK) into `model`, which holds its libraries already.
inline bool ImportInto(ProgramModel& model, const std::string& text, std::string* error) {
  ModelLibraryLookup libs(model);
  ImportError importError;
  if (ImportProgramText(text, model, libs, &importError)) return true;
  *error = "导入失败(" + std::to_string(importError.line) + ")：" + importError.message;
  return false;
}

// Imports a program text (GBK) into `model` with the core library as its library 0.
inline bool ImportWithCoreLibrary(const std::string& text, ProgramModel& model, std::string* error) {
  AddCoreLibrary(model);
  return ImportInto(model, text, error);
}

// Imports a program text (GBK) into `model` (which holds its libraries, library 0 the core
// library), compiles and runs it with `host` and the command-line arguments: what `host`
// collected then "退出码：N", or the error description.
inline std::string RunProgramIn(ProgramModel& model, const std::string& text, CapturingHost& host,
                                const CompileOptions& options = {},
                                const std::vector<std::string>& commandLine = {}) {
  std::string importError;
  if (!ImportInto(model, text, &importError)) return importError;
  ModelLibraryLookup libs(model);
  Program program;
  CompileError compileError;
  if (!CompileProgram(model, libs, &program, &compileError, options))
    return DescribeCompileError(model, libs, compileError);
  Machine machine(program, host, 1 << 16);
  machine.commandLine = commandLine;
  int32_t code = machine.Run(program.startFunction);
  if (machine.failed) return host.output + DescribeRunError(model, libs, program, machine.error);
  return host.output + "退出码：" + std::to_string(code) + "\n";
}

inline std::string RunProgramIn(ProgramModel& model, const std::string& text,
                                const CompileOptions& options = {}) {
  CapturingHost host;
  return RunProgramIn(model, text, host, options);
}

// With only the core library, this host and these arguments.
inline std::string RunProgramWith(const std::string& text, CapturingHost& host,
                                  const std::vector<std::string>& commandLine = {}) {
  ProgramModel model;
  AddCoreLibrary(model);
  return RunProgramIn(model, text, host, {}, commandLine);
}

// With only the core library.
inline std::string RunProgramText(const std::string& text, const CompileOptions& options = {}) {
  ProgramModel model;
  AddCoreLibrary(model);
  return RunProgramIn(model, text, options);
}

}  // namespace lumo::rt
