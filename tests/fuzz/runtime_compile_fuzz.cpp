// The run time's loading of a program, as a built executable and lumoc run do it: the program
// data read as a built program with the core library loaded, then every subprogram compiled
// (nothing is run: a program may loop for ever), each statement that cannot be compiled
// described, and the table of names a built program carries behind its data read. The input's
// section records are resealed so that mutated statement code reaches the compiler.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "libraries/model_library_lookup.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"
#include "programfile/source_names.h"
#include "runtime/rt_compiler.h"
#include "runtime/rt_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lumo;
  static fuzz::CoreLibraryManager libraries;
  SourceNames names;
  (void)DecodeSourceNames(data, size, &names);
  std::vector<uint8_t> bytes(data, data + size);
  fuzz::SealSections(bytes);
  ProgramModel model;
  ModelSectionPayloads payloads(&libraries.manager(), ModelSectionPayloads::LibraryFailure::Refuse);
  ProgramFileOptions options;
  CollectingSink sink;
  ReadRequest request;
  request.filePath = "/fuzz/program.exe";
  request.builtProgram = true;
  if (!ReadProgram(model, bytes.data(), bytes.size(), request, payloads, options, sink)) return 0;
  ModelLibraryLookup libs(model);
  rt::Program program;
  rt::CompileError error;
  rt::CompileOptions compile;
  compile.statementHooks = size % 2 == 1;
  std::vector<rt::CompileError> notCompiled;
  if (!rt::CompileProgram(model, libs, &program, &error, &notCompiled, compile))
    (void)rt::DescribeCompileError(model, libs, error);
  for (const rt::CompileError& statement : notCompiled) (void)rt::DescribeNotCompiled(model, libs, statement);
  return 0;
}
