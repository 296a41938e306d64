// Pinyin name matching: one prepared input word compared with 10 000 names of 2 to 6 GB2312
// characters (drawn with a fixed seed, so every run compares the same names), southern
// pronunciations on as in a new configuration. Reports comparisons per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pinyin/pinyin_word.h"

namespace lumo::pinyin {
namespace {

constexpr int kNameCount = 10000;

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    uint32_t state = 12345;
    auto next = [&state](uint32_t bound) {
      state = state * 1664525u + 1013904223u;
      return (state >> 8) % bound;
    };
    for (int i = 0; i < kNameCount; ++i) {
      std::string name;
      int length = 2 + int(next(5));
      for (int k = 0; k < length; ++k) {
        // Rows 0xB0..0xD7 hold the common characters, the names a program is made of.
        name += char(0xB0 + next(0xD7 - 0xB0));
        name += char(0xA1 + next(94));
      }
      out.push_back(name);
    }
    out[kNameCount / 2] = "取整";
    return out;
  }();
  return names;
}

void CompareWithNames(benchmark::State& state, const char* word, int32_t lead) {
  const std::vector<std::string>& names = Names();
  PreparedInput input = PrepareInput(word, lead);
  int matches = 0;
  for (auto _ : state) {
    matches = 0;
    for (const std::string& name : names) matches += InputMatches(input, name, true);
    benchmark::DoNotOptimize(matches);
  }
  state.counters["matches"] = matches;
  state.counters["compares/s"] =
      benchmark::Counter(double(kNameCount), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PinyinFirstLetters(benchmark::State& state) { CompareWithNames(state, "qz", ';'); }
void BM_PinyinFullSpelling(benchmark::State& state) { CompareWithNames(state, "quzheng", ';'); }
void BM_PinyinShuangpin(benchmark::State& state) { CompareWithNames(state, "quvg", ':'); }

BENCHMARK(BM_PinyinFirstLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PinyinFullSpelling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PinyinShuangpin)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumo::pinyin
