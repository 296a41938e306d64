// lumoc new [--module] [--start-subprogram] FILE: writes the template of a new program (or a
// new module) to FILE as a source program file.

#include "cli/commands.h"
#include "cli/core_libraries.h"
#include "cli/output.h"
#include "model/program_model.h"
#include "programfile/model_payloads.h"
#include "programfile/new_program.h"
#include "programfile/program_file.h"
#include "shell/system_config.h"

namespace lumo::cli {

int New(const std::vector<std::string>& args) {
  bool module = false;
  bool startSubprogram = false;
  std::string path;
  for (const std::string& a : args) {
    if (a == "--module") {
      module = true;
    } else if (a == "--start-subprogram") {
      startSubprogram = true;
    } else if (a.empty() || a[0] == '-' || !path.empty()) {
      path.clear();
      break;
    } else {
      path = a;
    }
  }
  if (path.empty()) {
    Err("用法: lumoc new [--module] [--start-subprogram] 文件\n");
    return 2;
  }

  CoreLibraries libraries;
  ProgramModel model;
  std::string error;
  int32_t startMode = startSubprogram ? kNewProgramStartThroughSubprogram
                                      : kNewProgramStartThroughWindow;
  // The start window has the new-window size of a default system configuration.
  const SystemConfig config = SystemConfig::Defaults();
  const NewWindowSize windowSize(config.newWindowWidth, config.newWindowHeight);
  if (!NewProgram(model, libraries.manager(), module, startMode, windowSize, error)) {
    Out("错误：" + error + "\n");
    return 1;
  }
  ModelSectionPayloads payloads(&libraries.manager());
  ProgramFileOptions options;
  options.startThroughWindow = startMode == kNewProgramStartThroughWindow;
  CollectingSink sink;
  bool ok = SaveProgram(model, path, true, payloads, options, sink);
  for (const FileMessage& m : sink.messages)
    Out(std::string(m.kind == MessageKind::Error ? "错误：" : "警告：") + m.text + "\n");
  if (!ok) return 1;
  Out(std::string("已建立") + (module ? "新模块" : "新程序") + "“" + path + "”。\n");
  return 0;
}

}  // namespace lumo::cli
