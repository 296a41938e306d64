#include <algorithm>

#include "base/gbk.h"
#include "platform/files.h"
#include "platform/module_loader.h"

namespace lumo {

namespace {

// Support libraries are Windows DLLs: natively none loads. What the directory holds is still
// told as it is, so that a scan names the files it could not load.
class NoModuleLoader : public ModuleLoader {
 public:
  ModuleHandle Load(const std::string&) override { return nullptr; }
  void Free(ModuleHandle) override {}
  void* Export(ModuleHandle, const char*) override { return nullptr; }
  std::vector<std::string> ListFiles(const std::string& directory,
                                     const std::string& extension) override {
    std::vector<std::string> names;
    std::vector<FoundEntry> found;
    if (!FindEntries(JoinPath(directory, "*"), &found)) return names;
    for (const FoundEntry& e : found) {
      if (e.facts.directory || e.name.size() <= extension.size()) continue;
      if (GbkNamesEqual(std::string_view(e.name).substr(e.name.size() - extension.size()), extension))
        names.push_back(e.name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  bool FileExists(const std::string& path) override {
    PathFacts facts;
    return QueryPath(path, &facts) && !facts.directory;
  }
  bool DirectoryExists(const std::string& path) override {
    PathFacts facts;
    return QueryPath(path, &facts) && facts.directory;
  }
};

}  // namespace

ModuleLoader& SystemModuleLoader() {
  static NoModuleLoader loader;
  return loader;
}

}  // namespace lumo
