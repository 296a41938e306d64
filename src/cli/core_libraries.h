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

class CoreLibraries {
 public:
  CoreLibraries();
  LibraryManager& manager() { return *manager_; }
  // True when the core library is the in-process copy, not a file of the `lib` directory.
  bool inProcess() const { return inProcess_; }

 private:
  std::string libDirectory_;
  InProcessModuleLoader inProcessLoader_;
  bool inProcess_ = false;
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
