// Laying out and painting one screen (1024×768) of a program-set page, at the top and at the
// bottom of one subprogram of 1 000 and of 100 000 code rows, through a canvas that only counts
// what is drawn. The four times must be the same within noise: painting walks to the first row
// shown by row counts and visits only the rows on the screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core_program.h"
#include "editor/page_layout.h"
#include "editor/page_painter.h"
#include "editor/page_view_state.h"
#include "language/code_tables.h"
#include "language/index_rebuild.h"
#include "libraries/model_library_lookup.h"
#include "programfile/program_import.h"

namespace lumo {
namespace {

class CountingCanvas : public Canvas {
 public:
  FontMetrics Metrics() const override { return {}; }
  int32_t TextWidth(std::string_view gbk) const override { return int32_t(gbk.size()) * 8; }
  CanvasRect ClipRect() const override { return {0, 0, 1024, 768}; }
  void Fill(const CanvasRect&, Colour) override { ++calls; }
  void Line(int32_t, int32_t, int32_t, int32_t, Colour, bool) override { ++calls; }
  void Frame(const CanvasRect&, Colour, bool) override { ++calls; }
  void Text(int32_t, int32_t, std::string_view t, Colour, const CanvasRect&) override {
    ++calls;
    bytes += int64_t(t.size());
  }
  void Picture(int32_t, int32_t, EditorPicture, Colour) override { ++calls; }
  void LibraryPicture(int32_t, int32_t, int32_t, int32_t, Colour) override { ++calls; }
  int64_t calls = 0;
  int64_t bytes = 0;
};

// One subprogram whose code is a block of typical statements repeated until it has `rows` rows.
struct BigProgram {
  ProgramModel model;
  ModelLibraryLookup libs{model};
  bool ok = false;

  explicit BigProgram(int32_t rows) {
    AddCoreLibrary(model);
    std::string text =
        "程序集：程序集1\r\n\r\n子程序：处理\r\n"
        "局部容器：甲  数据类型：整数型\r\n局部容器：乙  数据类型：整数型\r\n"
        "局部容器：文本  数据类型：文本型\r\n"
        "如果 (甲 ＞ 10 且 乙 ＜ 5)\r\n"
        "    甲 ＝ 甲 ＋ 1\r\n"
        "    计次循环首 (100, 乙)\r\n"
        "        文本 ＝ 文本 ＋ “第” ＋ 到文本 (甲) ＋ “行，这一行写得长一些，好让它在窗口里折成几行显示出来”\r\n"
        "    计次循环尾 ()\r\n"
        "否则\r\n"
        "    信息框 (“处理完成”, 0, “提示”)\r\n"
        "如果结束\r\n";
    ImportError error;
    if (!ImportProgramText(text, model, libs, &error)) return;
    Subprogram* sub = model.subprograms().Find(model.programSets().Find(model.programSets().IdAt(0))->SubprogramIdAt(0));
    SubprogramCode code(*sub);
    int32_t unitRows = code.lines.Count();
    std::vector<uint8_t> unit(code.code.data(), code.code.data() + code.code.size());
    std::vector<uint8_t> all;
    for (int32_t n = 0; n < rows; n += unitRows) all.insert(all.end(), unit.begin(), unit.end());
    code.code.Assign(all.data(), int32_t(all.size()));
    ok = RebuildIndex(code);
  }
};

void BM_PaintScreen(benchmark::State& state) {
  BigProgram program(int32_t(state.range(0)));
  if (!program.ok) {
    state.SkipWithError("the program could not be built");
    return;
  }
  Page page(program.model, program.libs, PageKind::kProgramSet, program.model.programSets().IdAt(0));
  PageViewState view(page);
  int32_t top = state.range(1) == 0 ? page.SubprogramFirstCodeRow(0) : page.RowCount() - 40;
  view.ScrollTo(top);
  view.SetCursor(top + 3, 0);
  CountingCanvas canvas;
  for (auto _ : state) {
    PageLayout layout(page, canvas.Metrics(), 1024);  // laid out afresh for every screen
    int32_t rows = PaintPage(layout, view, PaintExtras{}, canvas);
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = double(page.RowCount());
  state.counters["draw calls/screen"] = double(canvas.calls) / double(state.iterations());
}
BENCHMARK(BM_PaintScreen)
    ->ArgNames({"code rows", "at bottom"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumo
