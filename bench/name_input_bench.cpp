// Input words resolved by the line parser: a program of 10 000 subprograms with names of 2 to 6
// GB2312 characters (drawn with a fixed seed) plus every command of the core library, and a
// call typed with an input word. Every resolution prepares the word once and compares it with
// all the names of the call context. Reports resolutions per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core_program.h"
#include "language/line_parser.h"
#include "libraries/model_library_lookup.h"
#include "libraries/pinyin_name_input.h"
#include "model/program_model.h"
#include "pinyin/pinyin_exports.h"

namespace lumo {
namespace {

constexpr int kNameCount = 10000;

struct ManyNames {
  ProgramModel model;
  ItemId sub;

  ManyNames() {
    ItemId setId = AddCoreLibraryAndProgramSet(model);
    uint32_t state = 12345;
    auto next = [&state](uint32_t bound) {
      state = state * 1664525u + 1013904223u;
      return (state >> 8) % bound;
    };
    for (int i = 0; i < kNameCount; ++i) {
      auto s = std::make_unique<Subprogram>(&model);
      int length = 2 + int(next(5));
      for (int k = 0; k < length; ++k) {
        // Rows 0xB0..0xD7 hold the common characters, the names a program is made of.
        s->name += char(0xB0 + next(0xD7 - 0xB0));
        s->name += char(0xA1 + next(94));
      }
      ItemId id = model.AddSubprogramToSet(setId, std::move(s));
      if (i == 0) sub = id;
    }
  }
};

void ResolveWord(benchmark::State& state, const char* line, char defaultLead) {
  static ManyNames program;
  ModelLibraryLookup libs(program.model);
  ErrorList errors;
  FixedRequests requests(RequestAnswer::kRefuse);
  PinyinNameInput names(pinyin::InProcessPinyinCalls(), defaultLead, true);
  LineParser parser(program.model, libs, errors, requests, names);
  for (auto _ : state) {
    ParsedLine r = parser.ParseStatement(program.sub, line);
    if (r.status != ParsedLine::Status::kParsed) {
      state.SkipWithError((std::string("did not parse: ") + line).c_str());
      return;
    }
    benchmark::DoNotOptimize(r.bytes.data());
  }
  state.counters["resolutions/s"] = benchmark::Counter(double(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}

void BM_ResolveFirstLetters(benchmark::State& state) { ResolveWord(state, "qz (1.23)", ';'); }
void BM_ResolveFullPinyin(benchmark::State& state) { ResolveWord(state, "quzheng (1.23)", ';'); }
void BM_ResolveShuangpin(benchmark::State& state) { ResolveWord(state, "quvg (1.23)", ':'); }
// No pinyin name matches: the English name is looked up after all names were compared.
void BM_ResolveEnglishAfterPinyin(benchmark::State& state) {
  ResolveWord(state, "int (1.23)", ';');
}
// A name typed whole is no pinyin word: the name index answers at once.
void BM_ResolveChineseName(benchmark::State& state) { ResolveWord(state, "取整 (1.23)", ';'); }

BENCHMARK(BM_ResolveFirstLetters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResolveFullPinyin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResolveShuangpin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResolveEnglishAfterPinyin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResolveChineseName)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumo
