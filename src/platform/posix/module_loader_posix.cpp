#include "platform/module_loader.h"

namespace lumo {

namespace {

// Support libraries are Windows DLLs; natively nothing loads and the directory looks empty.
class NoModuleLoader : public ModuleLoader {
 public:
  ModuleHandle Load(const std::string&) override { return nullptr; }
  void Free(ModuleHandle) override {}
  void* Export(ModuleHandle, const char*) override { return nullptr; }
  std::vector<std::string> ListFiles(const std::string&, const std::string&) override { return {}; }
  bool FileExists(const std::string&) override { return false; }
  bool DirectoryExists(const std::string&) override { return false; }
};

}  // namespace

ModuleLoader& SystemModuleLoader() {
  static NoModuleLoader loader;
  return loader;
}

}  // namespace lumo
