// Benchmarks of what must stay fast with large programs: writing and reading a whole program
// stream, and rebuilding a subprogram's index tables from its code.
#include <benchmark/benchmark.h>

#include <memory>

#include "language/code_tables.h"
#include "language/code_writer.h"
#include "language/index_rebuild.h"
#include "model/program_model.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"

namespace lumo {
namespace {

// Code of `lines` statements: calls with a text, a number and a nested call, in 如果 blocks.
std::vector<uint8_t> SampleCode(int lines) {
  std::vector<uint8_t> bytes;
  CodeWriter w(bytes);
  for (int i = 0; i < lines; ++i) {
    // Every tenth statement (i = 0, 10, 20, ...) is preceded by a kLineIf line carrying the number
    // i, and the block it opens is closed after i % 10 == 9. The counts passed here (100 and 5000)
    // are multiples of 10, so every block is closed.
    if (i % 10 == 0) w.Line(kLineIf, 0, 0).NoTarget().Number(i).EndCall();
    // Every third statement (i = 0, 3, 6, ...) carries the remark "注释", and the rest carry an
    // empty one. Each statement's arguments are a text, the number i and a nested call 21 taking 1
    // and 2.
    w.Line(kLineStatement, 40, 0, 0, i % 3 == 0 ? "注释" : "").NoTarget()
        .Text("一段文本").Number(i)
        .NestedCall(21, 0).NoTarget().Number(1).Number(2).EndCall()
        .EndCall();
    if (i % 10 == 9) {
      // Closes the open block with kEndThen, one empty line for its other branch, kEndElse and
      // then kLineIfEnd.
      w.Byte(kEndThen).EmptyLine().Byte(kEndElse).Byte(kLineIfEnd);
    }
  }
  w.EmptyLine();
  return bytes;
}

// Resets the model and adds the core library record and one program set. It then adds
// `subprograms` subprograms that all get the same code bytes, so the stream size grows linearly
// with the count.
void BuildProgram(ProgramModel& model, int subprograms, int lines) {
  model.Reset();
  model.libraries.push_back("tamrin\r70A140DBBDB707F522344EEE0E783221\r2\r0\r系统核心支持库");
  model.libraryStates.emplace_back();
  auto set = std::make_unique<ProgramSet>(&model);
  set->name = "程序集1";
  ItemId setId = model.programSets().Add(std::move(set));
  std::vector<uint8_t> code = SampleCode(lines);
  for (int i = 0; i < subprograms; ++i) {
    auto sub = std::make_unique<Subprogram>(&model);
    sub->name = "子程序" + std::to_string(i + 1);
    ItemId id = model.AddSubprogramToSet(setId, std::move(sub));
    Subprogram* s = model.subprograms().Find(id);
    s->Block(kBlockStatements).Assign(code.data(), int32_t(code.size()));
    SubprogramCode sc(*s);
    // Runs after the code is assigned, so each subprogram's index tables are built from its final
    // code.
    RebuildIndex(sc);
  }
}

void BM_WriteProgram(benchmark::State& state) {
  ProgramModel model;
  BuildProgram(model, int(state.range(0)), 100);
  ModelSectionPayloads payloads;
  ProgramFileOptions options;
  CollectingSink sink;
  std::vector<uint8_t> out;
  for (auto _ : state) {
    // Reuses `out` on each iteration, and its size after the last write gives the bytes counted
    // below.
    WriteProgram(model, {}, payloads, options, sink, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
BENCHMARK(BM_WriteProgram)->Arg(10)->Arg(200);

void BM_ReadProgram(benchmark::State& state) {
  ProgramModel model;
  BuildProgram(model, int(state.range(0)), 100);
  ModelSectionPayloads payloads;
  ProgramFileOptions options;
  CollectingSink sink;
  std::vector<uint8_t> stream;
  // Writes the stream once, off the clock. Each iteration then reads it into the same target
  // model.
  WriteProgram(model, {}, payloads, options, sink, stream);
  ProgramModel target;
  for (auto _ : state) {
    bool ok = ReadProgram(target, stream.data(), stream.size(), {}, payloads, options, sink);
    if (!ok) state.SkipWithError("the stream did not read back");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}
BENCHMARK(BM_ReadProgram)->Arg(10)->Arg(200);

void BM_RebuildIndex(benchmark::State& state) {
  ProgramModel model;
  Subprogram sub(&model);
  std::vector<uint8_t> code = SampleCode(int(state.range(0)));
  sub.Block(kBlockStatements).Assign(code.data(), int32_t(code.size()));
  SubprogramCode sc(sub);
  // Each pass rebuilds from the same unchanged code, so the passes do equal work.
  for (auto _ : state) RebuildIndex(sc);
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RebuildIndex)->Arg(100)->Arg(5000);

}  // namespace
}  // namespace lumo

// Supplies main() for this benchmark executable.
BENCHMARK_MAIN();
