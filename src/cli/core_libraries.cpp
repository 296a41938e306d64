/*
 * Lets the command-line tool use the core library built into itself when the library file in the
 * library directory cannot be loaded with a GetLibInf export. CoreFallbackLoader wraps the system
 * loader, decides once at construction, and then answers Load, Free and Export for the core path
 * with a fixed handle and the in-process GetLibInf. CoreLibraries makes the directory, the loader
 * and the library manager, each from the one before, which relies on the members being declared in
 * that order.
 */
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

CoreFallbackLoader::CoreFallbackLoader(ModuleLoader& system, const std::string& libDirectory,
                                       bool onlyWhenPresent)
    : system_(system), corePath_(JoinPath(libDirectory, std::string(kCoreLibraryBaseName) + ".lmx")) {
  bool systemLoads = false;
  // The module is loaded and freed here only to learn whether the system loader can supply
  // GetLibInf.
  if (ModuleHandle m = system_.Load(corePath_)) {
    systemLoads = system_.Export(m, "GetLibInf") != nullptr;
    system_.Free(m);
  }
  // With onlyWhenPresent the fallback also needs the file to exist; CoreLibraries passes false, so
  // it does not.
  inProcess_ = !systemLoads && (!onlyWhenPresent || system_.FileExists(corePath_));
}

ModuleHandle CoreFallbackLoader::Load(const std::string& path) {
  // Only this exact path string is redirected; any other spelling of the file goes to the system
  // loader.
  if (inProcess_ && path == corePath_) return CoreHandle();
  return system_.Load(path);
}

void CoreFallbackLoader::Free(ModuleHandle module) {
  // The core handle was never loaded by the system, so it is never freed there.
  if (module != CoreHandle()) system_.Free(module);
}

void* CoreFallbackLoader::Export(ModuleHandle module, const char* name) {
  if (module != CoreHandle()) return system_.Export(module, name);
  // The in-process core offers GetLibInf alone; any other name gives null.
  return std::string_view(name) == "GetLibInf" ? reinterpret_cast<void*>(&InProcessGetLibInf)
                                               : nullptr;
}

CoreLibraries::CoreLibraries()
    : libDirectory_(LibraryDirectoryIn(ExecutableDirectory())),
      loader_(SystemModuleLoader(), libDirectory_, false),
      manager_(std::make_unique<LibraryManager>(loader_, libDirectory_)) {}

bool OpenProgramFile(const std::string& path, ProgramModel& model, CoreLibraries& libraries,
                     ModelSectionPayloads::LibraryFailure onLibraryFailure) {
  ModelSectionPayloads payloads(&libraries.manager(), onLibraryFailure);
  ProgramFileOptions options;
  CollectingSink sink;
  ReadRequest request;
  request.filePath = path;
  // The reader's messages are printed whether or not the program opened, so a failure still says
  // why.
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
