#pragma once
// The support libraries lumoc works with: the `lib` directory beside the executable, loaded by
// the system's module loader. Where that loader cannot load the core library (natively nothing
// is loaded as a DLL, or the file is missing), the core library records linked into lumoc are
// served in-process under the same path, so that programs still get their library 0.
#include <memory>
#include <string>

#include "libraries/library_manager.h"
#include "platform/module_loader.h"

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

}  // namespace lumo::cli
