// Building an executable from a program of 100 000 code rows, installed and standalone, next
// to saving the same program to a file: the build should stay within twice the save. The
// standalone build also packs a library file of the size and kind of the real core library
// (machine code: the first 1.2 MB of this benchmark's own executable). A builder keeps what it
// packed, so repeated builds pack the library once; "first" builds with a new builder each
// time, as the first build of a session or `lumoc build` does.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "builder/executable_builder.h"
#include "image/compressed_image.h"
#include "language/code_tables.h"
#include "language/index_rebuild.h"
#include "libraries/library_manager.h"
#include "libraries/model_library_lookup.h"
#include "platform/files.h"
#include "platform/module_loader.h"
#include "programfile/model_payloads.h"
#include "programfile/new_program.h"
#include "programfile/program_import.h"
#include "records/core_library.h"
#include "runtime/rt_check.h"

namespace lumo {
namespace {

const LibraryInfo* LUMO_STDCALL CoreGetLibInf() { return corelib::Library(); }


class QuietHost : public BuildHost {
 public:
  void OutputLine(const std::string&) override {}
  bool ChooseDlls(const std::vector<std::string>&, std::vector<bool>&) override { return true; }
  bool AskOutputName(const std::string&, std::string&) override { return false; }
};

// A lib directory with the core library served in-process and a file of `librarySize` bytes
// standing for it on disk, and a program of `rows` code rows in 100 subprograms.
struct BuildSetup {
  std::string dir = TemporaryDirectory() + "lumo_build_bench_" + std::to_string(getpid()) + "/";
  std::string libDir = dir + "lib/";
  InProcessModuleLoader loader;
  std::unique_ptr<LibraryManager> manager;
  std::unique_ptr<ProgramModel> model;
  bool ok = false;

  BuildSetup(int32_t rows, size_t librarySize) {
    MakeDirectory(dir);
    MakeDirectory(libDir);
    std::vector<uint8_t> code, library;
    ReadWholeFile(ExecutablePath(), code);
    while (!code.empty() && library.size() < librarySize)
      library.insert(library.end(), code.begin(),
                     code.begin() + ptrdiff_t(std::min(code.size(), librarySize - library.size())));
    WriteFileReplacing(libDir + "tamrin.lmx", library);
    loader.AddDirectory(libDir);
    loader.Register(libDir + "tamrin.lmx", {{"GetLibInf", reinterpret_cast<void*>(&CoreGetLibInf)}});
    manager = std::make_unique<LibraryManager>(loader, libDir);
    model = std::make_unique<ProgramModel>();
    std::string error;
    if (!EnsureCoreLibrary(*model, *manager, error)) return;
    std::string text = "程序集：程序集1\r\n\r\n子程序：_启动子程序  返回值类型：整数型\r\n返回(0)\r\n";
    for (int i = 1; i <= 100; ++i)
      text += "\r\n子程序：处理" + std::to_string(i) +
              "\r\n局部容器：甲  数据类型：整数型\r\n局部容器：乙  数据类型：整数型\r\n"
              "局部容器：文本  数据类型：文本型\r\n"
              "如果 (甲 ＞ 10 且 乙 ＜ 5)\r\n"
              "    甲 ＝ 甲 ＋ 1\r\n"
              "    计次循环首 (100, 乙)\r\n"
              "        文本 ＝ 文本 ＋ “第” ＋ 到文本 (甲) ＋ “行”\r\n"
              "    计次循环尾 ()\r\n"
              "否则\r\n"
              "    信息框 (“处理完成”, 0, “提示”)\r\n"
              "如果结束\r\n";
    ModelLibraryLookup libs(*model);
    ImportError importError;
    if (!ImportProgramText(text, *model, libs, &importError)) return;
    // Each subprogram's code repeated up to its share of the rows.
    for (int32_t s = 1; s < model->subprograms().Count(); ++s) {
      SubprogramCode code(*model->subprograms().At(s));
      const int32_t unitRows = code.lines.Count();
      std::vector<uint8_t> unit(code.code.data(), code.code.data() + code.code.size());
      std::vector<uint8_t> all;
      for (int32_t n = 0; n < rows / 100; n += unitRows) all.insert(all.end(), unit.begin(), unit.end());
      code.code.Assign(all.data(), int32_t(all.size()));
      if (!RebuildIndex(code)) return;
    }
    model->state |= ProgramModel::kStateComplete;
    ok = true;
  }
  ~BuildSetup() {
    model.reset();
    RemoveDirectoryTree(dir);
  }
};

void BM_SaveProgram(benchmark::State& state) {
  BuildSetup setup(int32_t(state.range(0)), 0);
  if (!setup.ok) return state.SkipWithError("the program could not be built");
  ModelSectionPayloads payloads;
  CollectingSink sink;
  for (auto _ : state) {
    if (!SaveProgram(*setup.model, setup.dir + "saved.lumo", false, payloads, {}, sink))
      return state.SkipWithError("the program could not be saved");
  }
}
BENCHMARK(BM_SaveProgram)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BuildExecutable(benchmark::State& state) {
  // The real core library is about 1.2 MB (its debug information stripped).
  BuildSetup setup(int32_t(state.range(0)), 1200 * 1024);
  if (!setup.ok) return state.SkipWithError("the program could not be built");
  ErrorList errors;
  QuietHost host;
  rt::RunTimeCheck check;
  std::unique_ptr<ExecutableBuilder> builder;
  BuildSettings settings;
  settings.standalone = state.range(1) != 0;
  const bool first = state.range(2) != 0;
  for (auto _ : state) {
    if (!builder || first) {
      builder = std::make_unique<ExecutableBuilder>(*setup.manager, ProgramFileOptions{}, errors, host, check);
      builder->SetCompressFunction(&hx1::CompressCall);
    }
    std::string output = setup.dir + "built.exe";
    if (!builder->BuildExecutable(*setup.model, output, settings))
      return state.SkipWithError(("the build failed: " + errors.Format()).c_str());
  }
  std::vector<uint8_t> built;
  ReadWholeFile(setup.dir + "built.exe", built);
  state.counters["exe_bytes"] = double(built.size());
}
BENCHMARK(BM_BuildExecutable)
    ->ArgNames({"rows", "standalone", "first"})
    ->Args({100000, 0, 0})
    ->Args({100000, 1, 0})
    ->Args({100000, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumo
