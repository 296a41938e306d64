#pragma once
// The real core library records served as an in-process module under "C:\lib\tamrin.lmx", with
// a library manager over "C:\lib\", so that programs load their library 0 as they do on
// Windows. Declare models after this fixture: they release their modules through the manager.
#include <map>
#include <string>

#include "libraries/library_manager.h"
#include "libraries/library_walk.h"
#include "platform/module_loader.h"
#include "records/core_library.h"

namespace lumo::test {

inline const LibraryInfo* LUMO_STDCALL CoreGetLibInf() { return corelib::Library(); }

struct CoreLibraryLoader {
  static constexpr const char* kLibDirectory = "C:\\lib\\";
  InProcessModuleLoader loader;
  LibraryManager manager{loader, kLibDirectory};

  explicit CoreLibraryLoader(bool withCore = true) {
    loader.AddDirectory(kLibDirectory);
    if (withCore)
      loader.Register(std::string(kLibDirectory) + "tamrin.lmx",
                      {{"GetLibInf", reinterpret_cast<void*>(&CoreGetLibInf)}});
  }

  // Index of the core command with this name (-1 when missing).
  static int32_t Command(const char* name) {
    auto commands = Commands(corelib::Library());
    for (size_t i = 0; i < commands.size(); ++i)
      if (std::string(SafeText(commands[i].name)) == name) return int32_t(i);
    return -1;
  }
};

}  // namespace lumo::test
