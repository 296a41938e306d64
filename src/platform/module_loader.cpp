/*
 * Serves modules registered in memory under their paths. A handle is the address of the module's
 * map entry, which stays put while the loader lives because map nodes do not move. Load and Free
 * keep a count per module and a total, and ListFiles answers from registered paths alone.
 */
#include "platform/module_loader.h"

#include <algorithm>

#include "base/gbk.h"
#include "platform/files.h"

namespace lumo {

void InProcessModuleLoader::Register(const std::string& path,
                                     std::map<std::string, void*> exports) {
  // Registering a path again replaces its exports but keeps its reference count.
  Module& m = modules_[path];
  m.path = path;
  m.exports = std::move(exports);
}

ModuleHandle InProcessModuleLoader::Load(const std::string& path) {
  auto it = modules_.find(path);
  if (it == modules_.end()) return nullptr;
  ++it->second.refs;
  ++openCount_;
  return &it->second;
}

void InProcessModuleLoader::Free(ModuleHandle module) {
  if (!module) return;
  Module* m = static_cast<Module*>(module);
  if (m->refs > 0) {
    --m->refs;
    --openCount_;
  }
}

void* InProcessModuleLoader::Export(ModuleHandle module, const char* name) {
  if (!module) return nullptr;
  Module* m = static_cast<Module*>(module);
  auto it = m->exports.find(name);
  return it == m->exports.end() ? nullptr : it->second;
}

std::vector<std::string> InProcessModuleLoader::ListFiles(const std::string& directory,
                                                          const std::string& extension) {
  std::vector<std::string> names;
  for (const auto& [path, module] : modules_) {
    if (DirectoryOf(path) != directory) continue;
    std::string name = path.substr(directory.size());
    // The name must be longer than the extension, so a file named only ".lmx" is not listed.
    if (name.size() > extension.size() &&
        GbkNamesEqual(std::string_view(name).substr(name.size() - extension.size()), extension)) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace lumo
