// lumoc run FILE [ARGS...]: runs a program with the portable run time. What the program prints
// goes to standard output, message boxes are printed there too, console input is read from
// standard input; the exit code is the program's. Errors go to standard error, exit code 1
// (the run time's launch failure code).
#include <cstdio>
#include <iostream>

#include "cli/commands.h"
#include "cli/core_libraries.h"
#include "libraries/model_library_lookup.h"
#include "model/program_model.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"
#include "runtime/rt_launch.h"

namespace lumo::cli {

namespace {

class ConsoleHost : public rt::Host {
 public:
  void Output(std::string_view gbk) override { Out(gbk); }
  int32_t MessageBox(std::string_view text, std::string_view title, int32_t) override {
    Out(std::string("[信息框") + (title.empty() ? "" : "：") + std::string(title) + "] " +
        std::string(text) + "\n");
    return 1;  // the OK button
  }
  bool ReadLine(std::string* line) override { return bool(std::getline(std::cin, *line)); }
};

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
  ConsoleHost host;
  return rt::LaunchProgram(model, lookup, host, {args.begin() + 1, args.end()});
}

}  // namespace lumo::cli
