// Program files as the environment opens them: the container (magic, section records, header
// and data checks, the skip and refuse rules) and every section payload of a whole program,
// read with the core library loaded; then what opening goes on to do with a program it read
// (the removed-name registry rebuilt from every statement, the whole program as text). The
// bytes are read as they are, and once more with their section records resealed, so that
// mutations reach the payload readers. Each input is read as a source file, a module or a
// built program's data, chosen by its length.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "libraries/model_library_lookup.h"
#include "model/program_model.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"
#include "programfile/program_text.h"
#include "programfile/removed_names_rebuild.h"

namespace {

lumo::fuzz::CoreLibraryManager& Libraries() {
  static lumo::fuzz::CoreLibraryManager libraries;
  return libraries;
}

void Read(const std::vector<uint8_t>& bytes, bool verify, unsigned variant) {
  using namespace lumo;
  ProgramModel model;
  ModelSectionPayloads payloads(&Libraries().manager(), ModelSectionPayloads::LibraryFailure::KeepLine);
  ProgramFileOptions options;
  options.verifySectionData = verify;
  CollectingSink sink;
  std::vector<std::vector<uint8_t>> editStates;
  ReadRequest request;
  request.filePath = "/fuzz/program.lumo";
  request.editStates = &editStates;
  request.moduleFlag = variant == 1;
  request.builtProgram = variant == 2;
  if (!LoadProgram(model, bytes.data(), bytes.size(), request, payloads, options, sink)) return;
  ModelLibraryLookup libs(model);
  RebuildRemovedNamesAfterLoad(model, libs);
  (void)ProgramText(model, libs, StatementSymbols{});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  const unsigned variant = unsigned(size % 3);
  lumo::UserInfo info;
  lumo::ReadUserInfo(bytes.data(), bytes.size(), info);
  (void)lumo::ListSections(bytes.data(), bytes.size());
  Read(bytes, true, variant);
  if (lumo::fuzz::SealSections(bytes)) Read(bytes, false, variant);
  return 0;
}
