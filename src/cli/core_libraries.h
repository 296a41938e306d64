#pragma once
// The support libraries lumoc works with: the `lib` directory beside the executable, loaded by
// the system's module loader. Where that loader cannot load the core library (natively nothing
// is loaded as a DLL, or the file is missing), the core library records linked into lumoc are
// served in-process under the same path, so that programs still get their library 0.
#include <memory>
#include <string>

#include "libraries/library_manager.h"
#include "base/message_sink.h"
#include "model/program_model.h"
#include "platform/module_loader.h"
#include "programfile/model_payloads.h"

namespace lumo::cli {

// The system's module loader, except that the core library file of `libDirectory` is served
// from the records linked into lumoc when the system cannot load it. `onlyWhenPresent` serves
// it only when that file exists (a scan of a directory reports a missing core library);
// otherwise always.
class CoreFallbackLoader : public ModuleLoader {
 public:
  CoreFallbackLoader(ModuleLoader& system, const std::string& libDirectory, bool onlyWhenPresent);
  // True when the core library is the in-process copy, not a file the system loaded.
  bool inProcess() const { return inProcess_; }

  ModuleHandle Load(const std::string& path) override;
  void Free(ModuleHandle module) override;
  void* Export(ModuleHandle module, const char* name) override;
  std::vector<std::string> ListFiles(const std::string& directory,
                                     const std::string& extension) override {
    return system_.ListFiles(directory, extension);
  }
  bool FileExists(const std::string& path) override {
    return (inProcess_ && path == corePath_) || system_.FileExists(path);
  }
  bool DirectoryExists(const std::string& path) override { return system_.DirectoryExists(path); }

 private:
  // Any non-null handle that no real module has.
  ModuleHandle CoreHandle() { return this; }
  ModuleLoader& system_;
  std::string corePath_;
  bool inProcess_ = false;
};

class CoreLibraries {
 public:
  CoreLibraries();
  LibraryManager& manager() { return *manager_; }
  // True when the core library is the in-process copy, not a file of the `lib` directory.
  bool inProcess() const { return loader_.inProcess(); }

 private:
  std::string libDirectory_;
  CoreFallbackLoader loader_;
  std::unique_ptr<LibraryManager> manager_;
};

// Prints a reader's or writer's messages ("错误：…", "警告：…") on standard error.
void PrintFileMessages(const CollectingSink& sink);

// Reads the program file at `path` into `model` with these libraries and prints the reader's
// messages ("错误：…", "警告：…") on standard error. `onLibraryFailure` says whether a library
// that cannot be loaded stops the reading or only leaves its line.
bool OpenProgramFile(const std::string& path, ProgramModel& model, CoreLibraries& libraries,
                     ModelSectionPayloads::LibraryFailure onLibraryFailure =
                         ModelSectionPayloads::LibraryFailure::Refuse);

}  // namespace lumo::cli
