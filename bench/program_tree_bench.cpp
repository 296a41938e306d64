// The work pane's program tree: building it for a whole program, and refreshing it after one
// edit (a subprogram renamed, read from the undo step's records as the environment does), at
// two program sizes: 2 500 subprograms with 50 000 rows and 5 000 subprograms with 100 000
// rows, in 50 program sets, with as many globals as subprograms. The build grows with the
// program; the refresh after one edit must not.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core_program.h"
#include "editor/step_change.h"
#include "editor/undo_applier.h"
#include "language/code_tables.h"
#include "language/code_writer.h"
#include "language/index_rebuild.h"
#include "model/container_record.h"
#include "model/program_model.h"
#include "shell/program_tree_model.h"

namespace lumo {
namespace {

constexpr int32_t kSets = 50;
constexpr int32_t kRowsPerSubprogram = 20;

struct TreeProgram {
  ProgramModel model;
  ProgramUndo undo{model};
  ItemId renamed;
  std::vector<uint8_t> renameStep;  // the records of the rename, as the history keeps them

  explicit TreeProgram(int32_t subprograms) {
    AddCoreLibrary(model);
    std::vector<ItemId> sets;
    for (int32_t s = 0; s < kSets; ++s) {
      auto set = std::make_unique<ProgramSet>(&model);
      set->name = "程序集" + std::to_string(s + 1);
      sets.push_back(model.programSets().Add(std::move(set)));
    }
    std::vector<uint8_t> code;
    for (int32_t r = 0; r < kRowsPerSubprogram; ++r) CodeWriter(code).EmptyLine();
    for (int32_t i = 0; i < subprograms; ++i) {
      auto sub = std::make_unique<Subprogram>(&model);
      // Names in no particular order, so that each set's sorted list is built by insertion.
      sub->name = "子程序" + std::to_string((i * 7919) % subprograms);
      SubprogramCode sc(*sub);
      sc.code.Assign(code.data(), int32_t(code.size()));
      RebuildIndex(sc);
      model.AddSubprogramToSet(sets[size_t(i % kSets)], std::move(sub));
      ContainerRecord global;
      global.name = "全局" + std::to_string(i);
      global.type = kTypeInt;
      AddContainer(model.globals(), global, kTagGlobalVariable);
    }
    model.state |= ProgramModel::kStateComplete;
    // One rename in the middle of the program, recorded as the editor records it.
    renamed = model.subprograms().IdAt(subprograms / 2);
    undo.Begin({});
    undo.tableEdits().SetCellText(renamed, TableColumn::kName, "改名的子程序");
    undo.End({});
    const std::span<const uint8_t> step = undo.recorder().StepBytes(0);
    renameStep.assign(step.begin(), step.end());
  }
  int32_t Rows() const { return model.subprograms().Count() * kRowsPerSubprogram; }
};

void BM_ProgramTreeBuild(benchmark::State& state) {
  TreeProgram program(int32_t(state.range(0)));
  ProgramTreeModel tree;
  for (auto _ : state) {
    tree.Build(program.model);
    benchmark::DoNotOptimize(tree.top());
  }
  state.counters["rows"] = double(program.Rows());
  state.counters["nodes"] = double(tree.shownCount());
  state.counters["nodes/s"] = benchmark::Counter(double(tree.shownCount()) * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProgramTreeBuild)->ArgName("subprograms")->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

// One edit: the step's records read into a change and the tree refreshed from it. The rename is
// done and undone in turn (the name set directly, the records read forwards and backwards), so
// each refresh moves the node.
void BM_ProgramTreeRefreshAfterOneEdit(benchmark::State& state) {
  TreeProgram program(int32_t(state.range(0)));
  ProgramTreeModel tree;
  tree.Build(program.model);
  Subprogram* sub = program.model.subprograms().At(program.model.subprograms().IndexOf(program.renamed));
  const std::string newName = sub->name;
  program.undo.Undo(nullptr);
  const std::string oldName = sub->name;
  tree.Build(program.model);
  bool forward = true;
  size_t updates = 0;
  for (auto _ : state) {
    sub->name = forward ? newName : oldName;
    ProgramChange change;
    NoteStepChange(program.renameStep, forward, change);
    const std::vector<ProgramTreeUpdate> done = tree.Refresh(program.model, change);
    updates += done.size();
    forward = !forward;
  }
  if (updates == 0) state.SkipWithError("the refresh changed nothing");
  state.counters["rows"] = double(program.Rows());
  state.counters["updates/edit"] = double(updates) / double(state.iterations());
}
BENCHMARK(BM_ProgramTreeRefreshAfterOneEdit)->ArgName("subprograms")->Arg(2500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumo
