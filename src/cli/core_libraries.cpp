#include "cli/core_libraries.h"

#include "cli/output.h"
#include "programfile/program_file.h"

#include "libraries/core_library_identity.h"
#include "platform/files.h"
#include "records/core_library.h"

namespace lumo::cli {

namespace {

const LibraryInfo* LUMO_STDCALL InProcessGetLibInf() { return corelib::Library(); }

}  // namespace

CoreLibraries::CoreLibraries() {
  std::string exeDir = ExecutableDirectory();
  char separator = exeDir.empty() ? '/' : exeDir.back();
  libDirectory_ = exeDir + "lib" + separator;
  const std::string corePath = libDirectory_ + kCoreLibraryBaseName + ".lmx";

  ModuleLoader& system = SystemModuleLoader();
  bool systemLoads = false;
  if (ModuleHandle m = system.Load(corePath)) {
    systemLoads = system.Export(m, "GetLibInf") != nullptr;
    system.Free(m);
  }
  if (systemLoads) {
    manager_ = std::make_unique<LibraryManager>(system, libDirectory_);
    return;
  }
  inProcess_ = true;
  inProcessLoader_.AddDirectory(libDirectory_);
  inProcessLoader_.Register(corePath, {{"GetLibInf", reinterpret_cast<void*>(&InProcessGetLibInf)}});
  manager_ = std::make_unique<LibraryManager>(inProcessLoader_, libDirectory_);
}

bool OpenProgramFile(const std::string& path, ProgramModel& model, CoreLibraries& libraries,
                     ModelSectionPayloads::LibraryFailure onLibraryFailure) {
  ModelSectionPayloads payloads(&libraries.manager(), onLibraryFailure);
  ProgramFileOptions options;
  CollectingSink sink;
  ReadRequest request;
  request.filePath = path;
  const bool opened = OpenProgram(model, request, payloads, options, sink);
  PrintFileMessages(sink);
  return opened;
}

void PrintFileMessages(const CollectingSink& sink) {
  for (const FileMessage& m : sink.messages) {
    std::string text = m.text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    Err(std::string(m.kind == MessageKind::Error ? "错误：" : "警告：") + text + "\n");
  }
}

}  // namespace lumo::cli
