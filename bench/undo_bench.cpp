// What the undo history costs while typing: statements typed into new rows through the parser
// and the recording code edits, each row's creation and its typing one step. Reports the
// history bytes one typed statement adds (the typing step with its begin and end records and
// empty snapshots) and one new row adds, and the steps per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/undo_applier.h"
#include "core_program.h"
#include "language/code_reader.h"
#include "language/flow_blocks.h"
#include "language/line_parser.h"
#include "libraries/model_library_lookup.h"
#include "model/container_record.h"
#include "model/program_model.h"

namespace lumo {
namespace {

struct TypingProgram {
  ProgramModel model;
  ModelLibraryLookup libs{model};
  ErrorList errors;
  FixedRequests requests{RequestAnswer::kRefuse};
  NameInput names;
  LineParser parser{model, libs, errors, requests, names};
  ProgramUndo undo{model};
  ItemId sub;

  TypingProgram() {
    ItemId setId = AddCoreLibraryAndProgramSet(model);
    auto s = std::make_unique<Subprogram>(&model);
    s->name = "处理";
    for (auto [name, type] : {std::pair{"甲", kTypeInt}, {"乙", kTypeInt}, {"文本", kTypeText}}) {
      ContainerRecord c;
      c.name = name;
      c.type = type;
      AddContainer(s->locals, c, kTagLocalVariable);
    }
    sub = model.AddSubprogramToSet(setId, std::move(s));
    InsertEmptyRow(model, sub, 0, undo.codeEdits());
  }
  int32_t CodeSize() { return CodeOf(*model.subprograms().Find(sub)).size; }
};

void BM_UndoHistoryOfTypedStatements(benchmark::State& state) {
  const char* lines[] = {"甲 ＝ 甲 ＋ 1", "文本 ＝ 文本 ＋ “行”", "信息框 (“完成”, 0, “提示”)",
                         "乙 ＝ 取文本长度 (文本) － 甲"};
  auto program = std::make_unique<TypingProgram>();
  size_t typedBytes = 0, rowBytes = 0, typed = 0, rows = 0;
  const std::vector<uint8_t> noSnapshot;
  for (auto _ : state) {
    TypingProgram& p = *program;
    // Enter: a new empty row behind the last one.
    int32_t at = p.CodeSize();
    size_t before = p.undo.recorder().history().size();
    p.undo.Begin(noSnapshot);
    InsertEmptyRow(p.model, p.sub, at, p.undo.codeEdits());
    p.undo.End(noSnapshot);
    size_t middle = p.undo.recorder().history().size();
    // The statement typed into it.
    CallRecord previous;
    ReadCallRecord(CodeOf(*p.model.subprograms().Find(p.sub)), at + 1, &previous);
    ParsedLine r = p.parser.ParseStatement(p.sub, lines[typed % std::size(lines)], &previous);
    p.undo.Begin(noSnapshot);
    ReplaceRowWithStatement(p.model, p.sub, at, r.bytes, p.libs, p.undo.codeEdits());
    p.undo.End(noSnapshot);
    size_t after = p.undo.recorder().history().size();
    rowBytes += middle - before;
    typedBytes += after - middle;
    ++rows;
    ++typed;
    if (p.CodeSize() > 20000) {  // keep the subprogram at the size of a long one
      state.PauseTiming();
      program = std::make_unique<TypingProgram>();
      state.ResumeTiming();
    }
  }
  state.counters["history_bytes_per_statement"] = double(typedBytes) / double(typed ? typed : 1);
  state.counters["history_bytes_per_new_row"] = double(rowBytes) / double(rows ? rows : 1);
  state.counters["statements_per_second"] =
      benchmark::Counter(double(typed), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UndoHistoryOfTypedStatements);

}  // namespace
}  // namespace lumo
