// The line parser's speed over typical lines, and importing whole programs from text: calls, assignments, flow-control heads, text and
// number literals, nested expressions, indexes and members. Reports lines per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core_program.h"
#include "language/line_parser.h"
#include "libraries/model_library_lookup.h"
#include "model/container_record.h"
#include "model/program_model.h"
#include "programfile/program_import.h"

namespace lumo {
namespace {

struct ParserProgram {
  ProgramModel model;
  ItemId sub;

  ParserProgram() {
    ItemId setId = AddCoreLibraryAndProgramSet(model);
    auto s = std::make_unique<Subprogram>(&model);
    s->name = "处理";
    for (auto [name, type] : {std::pair{"甲", kTypeInt}, {"乙", kTypeInt}, {"总数", kTypeDouble},
                              {"文本", kTypeText}, {"标志", kTypeBool}, {"表", kTypeInt}}) {
      ContainerRecord c;
      c.name = name;
      c.type = type;
      AddContainer(s->locals, c, kTagLocalVariable);
    }
    sub = model.AddSubprogramToSet(setId, std::move(s));
  }
};

// Lines of the shapes a program is made of.
std::vector<std::string> TypicalLines(int count) {
  const char* shapes[] = {
      "甲 ＝ 甲 ＋ 1",
      "文本 ＝ 文本 ＋ “第” ＋ 到文本 (甲) ＋ “行”",
      "如果 (甲 ＞ 10 且 乙 ＜ 5)",
      "信息框 (“处理完成”, 0, “提示”)",
      "总数 ＝ 总数 ＋ 表 [甲] × 1.5 － 乙 ÷ 2",
      "计次循环首 (100, 乙)",
      "标志 ＝ 取文本长度 (文本) ≥ 20 或 甲 ＝ 0",
      "文本 ＝ 取文本左边 (文本, 取文本长度 (文本) － 1)",
  };
  std::vector<std::string> lines;
  lines.reserve(size_t(count));
  for (int i = 0; i < count; ++i) lines.push_back(shapes[i % std::size(shapes)]);
  return lines;
}

void BM_ParseLines(benchmark::State& state) {
  ParserProgram p;
  ModelLibraryLookup libs(p.model);
  ErrorList errors;
  FixedRequests requests(RequestAnswer::kRefuse);
  NameInput names;
  LineParser parser(p.model, libs, errors, requests, names);
  std::vector<std::string> lines = TypicalLines(int(state.range(0)));
  for (auto _ : state) {
    for (const std::string& line : lines) {
      ParsedLine r = parser.ParseStatement(p.sub, line);
      if (r.status != ParsedLine::Status::kParsed) {
        state.SkipWithError(("did not parse: " + line).c_str());
        return;
      }
      benchmark::DoNotOptimize(r.bytes.data());
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
  state.counters["lines/s"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseLines)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

// A whole-program text of `lines` code lines: subprograms of about 180 typical statements each,
// with 如果 blocks and counted loops nested in them. (One block operation checks the whole
// code of its subprogram, so the import time grows with the square of one subprogram's length;
// programs are many subprograms, and their import is linear in their number.)
std::string ProgramTextOfLines(int lines) {
  std::string text = "程序集：程序集1\r\n";
  int written = 0;
  for (int sub = 1; written < lines; ++sub) {
    text += "\r\n子程序：处理" + std::to_string(sub) + "\r\n";
    for (const char* local : {"局部容器：甲  数据类型：整数型", "局部容器：乙  数据类型：整数型",
                              "局部容器：总数  数据类型：双精度小数型", "局部容器：文本  数据类型：文本型"})
      text += std::string(local) + "\r\n";
    for (int block = 0; block < 20 && written < lines; ++block) {
      text += "如果 (甲 ＞ 10 且 乙 ＜ 5)\r\n";
      text += "    甲 ＝ 甲 ＋ 1\r\n";
      text += "    计次循环首 (100, 乙)\r\n";
      text += "        文本 ＝ 文本 ＋ “第” ＋ 到文本 (甲) ＋ “行”\r\n";
      text += "        总数 ＝ 总数 ＋ 乙 × 1.5\r\n";
      text += "    计次循环尾 ()\r\n";
      text += "否则\r\n";
      text += "    信息框 (“处理完成”, 0, “提示”)\r\n";
      text += "如果结束\r\n";
      written += 9;
    }
  }
  return text;
}

void BM_ImportProgram(benchmark::State& state) {
  std::string text = ProgramTextOfLines(int(state.range(0)));
  for (auto _ : state) {
    ProgramModel model;
    AddCoreLibrary(model);
    ModelLibraryLookup libs(model);
    ImportError error;
    if (!ImportProgramText(text, model, libs, &error)) {
      state.SkipWithError(("import failed at line " + std::to_string(error.line)).c_str());
      return;
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
  state.counters["lines/s"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                 benchmark::Counter::kIsRate);
}
// Linear in the size: lines per second stay the same from 10 000 to 100 000 lines.
BENCHMARK(BM_ImportProgram)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumo
