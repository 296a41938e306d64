// lumoc run FILE [ARGS...]: runs a program with the run time, on the host of run_host.h. What
// the program prints goes to standard output, console input is read from standard input; the
// exit code is the program's. Errors go to standard error, exit code 1 (the run time's launch
// failure code).
#include "cli/commands.h"
#include "cli/core_libraries.h"
#include "cli/run_host.h"
#include "libraries/model_library_lookup.h"
#include "model/program_model.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"
#include "runtime/rt_launch.h"

namespace lumo::cli {

namespace {

// The file name of a path without its directory and extension (the program's name).
std::string ProgramNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

int Run(const std::vector<std::string>& args) {
  if (args.empty() || args[0].empty() || args[0][0] == '-') {
    Err("用法: lumoc run 文件 [参数...]\n");
    return 2;
  }
  CoreLibraries libraries;
  ProgramModel model;
  if (!OpenProgramFile(args[0], model, libraries)) return 1;
  ModelLibraryLookup lookup(model);
  std::unique_ptr<rt::Host> host = MakeRunHost(ProgramNameOf(args[0]));
  return rt::LaunchProgram(model, lookup, *host, {args.begin() + 1, args.end()});
}

}  // namespace lumo::cli
