// lumoc parse FILE SUBPROGRAM LINE [--write] [--create]: parses LINE as a new statement at the
// end of the subprogram and prints the new code in hex with its text form, or the formatted
// error list. Names may be typed as input words (qz for 取整). Missing names are refused unless
// --create is given; --write saves the program.
#include <cstdio>

#include "cli/commands.h"
#include "cli/core_libraries.h"
#include "language/code_edits.h"
#include "language/code_reader.h"
#include "language/code_writer.h"
#include "language/flow_blocks.h"
#include "language/index_rebuild.h"
#include "language/line_parser.h"
#include "language/statement_text.h"
#include "libraries/model_library_lookup.h"
#include "libraries/pinyin_name_input.h"
#include "model/program_model.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"
#include "pinyin/pinyin_exports.h"

namespace lumo::cli {

namespace {

std::string Hex(const uint8_t* p, int32_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (int32_t i = 0; i < n; ++i) {
    if (i > 0) out += ' ';
    out += kDigits[p[i] >> 4];
    out += kDigits[p[i] & 15];
  }
  return out;
}

}  // namespace

int Parse(const std::vector<std::string>& args) {
  bool write = false, create = false;
  std::vector<std::string> plain;
  for (const std::string& a : args) {
    if (a == "--write") write = true;
    else if (a == "--create") create = true;
    else plain.push_back(a);
  }
  if (plain.size() != 3 || plain[0].empty() || plain[0][0] == '-') {
    Err("用法: lumoc parse 文件 子程序名 \"语句\" [--write] [--create]\n");
    return 2;
  }
  CoreLibraries libraries;
  ProgramModel model;
  bool opened = OpenProgramFile(plain[0], model, libraries);
  if (!opened) return 1;

  ItemId subId = model.subprograms().FindIdByName(plain[1]);
  Subprogram* sub = model.subprograms().Find(subId);
  if (!sub) {
    Out("错误：没有名为“" + plain[1] + "”的子程序。\n");
    return 1;
  }
  ModelLibraryLookup lookup(model);
  ErrorList errors;
  FixedRequests requests(create ? RequestAnswer::kCreate : RequestAnswer::kRefuse);
  // Input words are read as in a new configuration: first letters and full pinyin, southern
  // pronunciations accepted; without a candidate list the first of several names is taken.
  PinyinCalls calls = CorePinyinCalls(libraries.manager());
  if (!calls.prepare || !calls.compare || !calls.toBool) calls = pinyin::InProcessPinyinCalls();
  PinyinNameInput names(calls, ';', true);
  LineParser parser(model, lookup, errors, requests, names);
  ParsedLine r = parser.ParseStatement(subId, plain[2]);
  switch (r.status) {
    case ParsedLine::Status::kError: Out(errors.Format()); return 1;
    case ParsedLine::Status::kRefused:
    case ParsedLine::Status::kDraft:
      Out("错误：语句中的名称未找到（用 --create 建立它们）。\n");
      return 1;
    case ParsedLine::Status::kEmpty: CodeWriter(r.bytes).CallHead(0, kLibNoCall).NoTarget().EndCall(); break;
    case ParsedLine::Status::kParsed: break;
  }
  if (!parser.CreateReserved(subId, r.reservations)) {
    Out(errors.Format());
    return 1;
  }

  // The new row goes at the end of the code.
  DirectCodeEdits edits(model);
  int32_t row = CodeOf(*sub).size;
  SubprogramCode sc(*sub);
  RebuildIndex(sc);  // a stored file's tables are not trusted
  if (!InsertEmptyRow(model, subId, row, edits) ||
      !ReplaceRowWithStatement(model, subId, row, r.bytes, lookup, edits)) {
    Out("错误：不能写入语句。\n");
    return 1;
  }
  CodeView code = CodeOf(*sub);
  StatementSymbols symbols;
  StatementText text(model, lookup, symbols);
  for (int32_t p = row; code.Has(p);) {
    int32_t n = UnitLength(code, p);
    if (n <= 0) break;
    std::string line = CarriesCall(code.data[p]) ? text.Line(code, p) : std::string();
    Out(Hex(code.data + p, n) + (line.empty() ? "" : "    " + line) + "\n");
    p += n;
  }
  if (!write) return 0;
  ModelSectionPayloads payloads(&libraries.manager());
  CollectingSink saveSink;
  bool saved = SaveProgram(model, plain[0], true, payloads, ProgramFileOptions{}, saveSink);
  PrintFileMessages(saveSink);
  if (!saved) return 1;
  Out("已保存“" + plain[0] + "”。\n");
  return 0;
}

}  // namespace lumo::cli
