// lumoc import TEXT FILE: reads the whole-program text that `lumoc text` prints (UTF-8) and
// writes the program to FILE. Code lines are typed through the line parser and the block
// operations; the first line that cannot be read stops the import with its number and the
// reason, and nothing is written.
#include <cstdio>

#include "cli/commands.h"
#include "cli/core_libraries.h"
#include "libraries/model_library_lookup.h"
#include "model/program_model.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "programfile/model_payloads.h"
#include "programfile/new_program.h"
#include "programfile/program_file.h"
#include "programfile/program_import.h"

namespace lumo::cli {

int Import(const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0].empty() || args[0][0] == '-' || args[1].empty() ||
      args[1][0] == '-') {
    Err("用法: lumoc import 文本文件 程序文件\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(args[0], bytes)) {
    Out("错误：不能读入文件“" + args[0] + "”。\n");
    return 1;
  }
  std::string utf8(bytes.begin(), bytes.end());
  if (utf8.size() >= 3 && utf8.compare(0, 3, "\xEF\xBB\xBF") == 0) utf8.erase(0, 3);
  std::string text = Utf8ToGbk(utf8);

  CoreLibraries libraries;
  ProgramModel model;
  std::string error;
  if (!EnsureCoreLibrary(model, libraries.manager(), error)) {
    Out("错误：" + error + "\n");
    return 1;
  }
  ModelLibraryLookup lookup(model);
  ImportError importError;
  if (!ImportProgramText(text, model, lookup, &importError)) {
    std::string message = importError.message;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    Out("错误：第 " + std::to_string(importError.line) + " 行：" + message + "\n");
    return 1;
  }
  model.state |= ProgramModel::kStateComplete;
  model.KeepGuid();
  ModelSectionPayloads payloads(&libraries.manager());
  ProgramFileOptions options;
  options.startThroughWindow = model.windows().Count() > 0 && model.subprograms().Count() == 0;
  CollectingSink sink;
  bool ok = SaveProgram(model, args[1], true, payloads, options, sink);
  for (const FileMessage& m : sink.messages)
    Out(std::string(m.kind == MessageKind::Error ? "错误：" : "警告：") + m.text + "\n");
  if (!ok) return 1;
  Out("已写入程序“" + args[1] + "”。\n");
  return 0;
}

}  // namespace lumo::cli
