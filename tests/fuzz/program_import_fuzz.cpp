// Program text for import (lumoc import, programs kept in version control): the definitions,
// then every code line typed through the line parser and the block operations, against the
// core library. A text that imports is written as a program file and read back, as lumoc
// import does with its result.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "libraries/model_library_lookup.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"
#include "programfile/program_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lumo;
  ProgramModel model;
  fuzz::AddCoreLibrary(model);
  ModelLibraryLookup libs(model);
  ImportError error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!ImportProgramText(text, model, libs, &error)) return 0;
  ModelSectionPayloads payloads;
  CollectingSink sink;
  WriteRequest request;
  request.saveMode = true;
  std::vector<uint8_t> stream;
  if (!WriteProgram(model, request, payloads, {}, sink, stream)) return 0;
  ProgramModel back;
  ModelSectionPayloads readPayloads;
  ReadRequest read;
  read.filePath = "/fuzz/imported.lumo";
  if (!ReadProgram(back, stream.data(), stream.size(), read, readPayloads, {}, sink)) __builtin_trap();
  return 0;
}
