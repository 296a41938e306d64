// Moving a selection in the window designer, as a mouse drag asks for it: one request through the
// designer's model edits, one undo step with a geometry record per changed coordinate. The same
// ten selected units are moved in windows of 50 and 500 units; the time of a move must not grow
// with the window's unit count (the units are found by an index, not by scanning the table).
#include <benchmark/benchmark.h>

#include <vector>

#include "core_program.h"
#include "designer/designer_actions.h"
#include "designer/designer_state.h"
#include "designer/model_designer_edits.h"
#include "designer/unit_defaults.h"
#include "designer/window_edits.h"
#include "editor/editing_session.h"
#include "model/window_def.h"
#include "units/new_unit_data.h"

namespace lumo {
namespace {

struct NoPages : EditingSession::PageWindows {
  bool ShowEditState(const std::vector<uint8_t>&) override { return true; }
  bool RunOnPage(PageKind, ItemId, uint32_t) override { return false; }
};

constexpr int kSelected = 10;

void BM_DesignerMoveSelection(benchmark::State& state) {
  const int count = int(state.range(0));
  ProgramModel model;
  AddCoreLibrary(model);
  model.libraryStates[0].dataTypeCount = corelib::kTypeCount;
  const ItemId window = model.windows().Add(std::make_unique<WindowDef>(&model, 880, 640));
  NoPages pages;
  EditingSession session(model, 0, pages);
  designer::LibraryUnitDefaults defaults(corelib::kSignature, &units::NewUnitData);
  const SystemConfig config;
  designer::ModelDesignerEdits edits(model, session, config, defaults);
  std::vector<ItemId> all;
  {
    UndoRecorder untracked;
    WindowEdits setup(model, untracked);
    for (int i = 0; i < count; ++i) {
      NewUnitSpec spec;
      spec.type = LibraryTypeCode(0, corelib::kTypeButton);
      spec.left = 4 + (i % 10) * 84, spec.top = 4 + (i / 10) * 28, spec.width = 80, spec.height = 24;
      spec.properties = units::NewUnitData(corelib::kTypeButton, "按钮");
      all.push_back(setup.AddUnit(window, spec));
    }
  }
  // Ten units spread over the list, so that none is found near its front by chance.
  designer::DesignerRequest request;
  request.action = designer::action::kMoveUnits;
  request.window = window;
  for (int k = 0; k < kSelected; ++k) request.units.push_back(all[size_t(k * count / kSelected)]);
  request.viewState = EncodeDesignerState(window, request.units);
  int64_t moves = 0;
  for (auto _ : state) {
    request.dx = (moves & 1) ? -8 : 8;  // back and forth: no coordinate reaches its clamp
    request.dy = (moves & 1) ? -4 : 4;
    if (!edits.Apply(request, nullptr)) state.SkipWithError("the move was refused");
    if ((++moves & 1023) == 0) {  // the history of a long drag session, dropped off the clock
      state.PauseTiming();
      session.undo().recorder().Clear();
      state.ResumeTiming();
    }
  }
  state.counters["units"] = count;
  state.counters["selected"] = kSelected;
}
BENCHMARK(BM_DesignerMoveSelection)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumo
