// lumoc build FILE OUT.exe [--standalone]: the environment's release build without dialogs.
// The output tab's lines go to standard output; every DLL the program's DLL commands use is
// stored (as if every box of the DLL selection were ticked). Exit code 1 when the build fails,
// after the lines that say why (among them every statement the run time cannot carry out).
#include "builder/executable_builder.h"
#include "cli/commands.h"
#include "cli/core_libraries.h"
#include "image/compressed_image.h"
#include "model/program_model.h"
#include "runtime/rt_check.h"

namespace lumo::cli {

namespace {

class TerminalBuildHost : public BuildHost {
 public:
  void OutputLine(const std::string& gbk) override {
    if (gbk.empty()) return;  // clearing the output tab
    Out(gbk.back() == '\n' ? gbk : gbk + "\n");
  }
  bool ChooseDlls(const std::vector<std::string>&, std::vector<bool>& ticks) override {
    ticks.assign(ticks.size(), true);
    return true;
  }
  bool AskOutputName(const std::string&, std::string&) override { return false; }
};

}  // namespace

int Build(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  bool standalone = false;
  for (const std::string& a : args) {
    if (a == "--standalone")
      standalone = true;
    else if (!a.empty() && a[0] == '-') {
      files.clear();
      break;
    } else
      files.push_back(a);
  }
  if (files.size() != 2) {
    Err("用法: lumoc build 文件 输出.exe [--standalone]\n");
    return 2;
  }
  CoreLibraries libraries;
  ProgramModel model;
  if (!OpenProgramFile(files[0], model, libraries)) return 1;
  ErrorList errors;
  TerminalBuildHost host;
  rt::RunTimeCheck check;
  ExecutableBuilder builder(libraries.manager(), ProgramFileOptions{}, errors, host, check);
  if (libraries.inProcess()) builder.SetCompressFunction(&hx1::CompressCall);
  std::string output = files[1];
  BuildSettings settings;
  settings.kind = BuildKind::kRelease;
  settings.standalone = standalone;
  return builder.CompileProgram(model, output, settings) ? 0 : 1;
}

}  // namespace lumo::cli
