// lumoc text FILE: the whole program as text, every page in the copy-as-text form.

#include "cli/commands.h"
#include "cli/core_libraries.h"
#include "cli/output.h"
#include "language/statement_symbols.h"
#include "libraries/model_library_lookup.h"
#include "model/program_model.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"
#include "programfile/program_text.h"

namespace lumo::cli {

int Text(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
    Err("用法: lumoc text 文件\n");
    return 2;
  }
  CoreLibraries libraries;
  ProgramModel model;
  // A library that cannot be loaded does not stop the listing: its names show as "??".
  bool ok = OpenProgramFile(args[0], model, libraries, ModelSectionPayloads::LibraryFailure::KeepLine);
  if (!ok) return 1;

  ModelLibraryLookup lookup(model);
  StatementSymbols symbols;
  std::string text = ProgramText(model, lookup, symbols);
  // Lines end with CR LF in the text; the C library adds the CR where the platform wants one.
  std::string lines;
  lines.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lines += text[i];
  }
  Out(lines);
  return 0;
}

}  // namespace lumo::cli
