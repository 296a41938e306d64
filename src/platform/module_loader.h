#pragma once
// Loading support library modules and listing the files of a library directory. On Windows the
// modules are DLLs (LoadLibrary / GetProcAddress); natively, tests register in-process modules
// under file paths so the library manager's logic runs without Windows.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace lumo {

using ModuleHandle = void*;

class ModuleLoader {
 public:
  virtual ~ModuleLoader() = default;
  // Loads the module at `path` (GBK); null when it cannot be loaded.
  virtual ModuleHandle Load(const std::string& path) = 0;
  virtual void Free(ModuleHandle module) = 0;
  // Address of the export `name`, or null.
  virtual void* Export(ModuleHandle module, const char* name) = 0;
  // Names (with extension, without directory) of the files in `directory` whose extension is
  // `extension` (".lmx"), compared without regard to ASCII case, sorted by name.
  virtual std::vector<std::string> ListFiles(const std::string& directory,
                                             const std::string& extension) = 0;
  virtual bool FileExists(const std::string& path) = 0;
  virtual bool DirectoryExists(const std::string& path) = 0;
};

// The loader of this platform (Win32 DLLs on Windows; natively it loads nothing, but lists and
// finds the files as they are).
ModuleLoader& SystemModuleLoader();

// Modules registered in-process under a path, each with its exports. Load counts references
// like the system loader does; every Load must be matched by a Free (checked by tests through
// `openCount`).
class InProcessModuleLoader : public ModuleLoader {
 public:
  void Register(const std::string& path, std::map<std::string, void*> exports);
  void AddDirectory(const std::string& path) { directories_.insert(path); }

  ModuleHandle Load(const std::string& path) override;
  void Free(ModuleHandle module) override;
  void* Export(ModuleHandle module, const char* name) override;
  std::vector<std::string> ListFiles(const std::string& directory,
                                     const std::string& extension) override;
  bool FileExists(const std::string& path) override { return modules_.count(path) != 0; }
  bool DirectoryExists(const std::string& path) override { return directories_.count(path) != 0; }

  // Number of loads not yet freed, over all modules.
  int openCount() const { return openCount_; }

 private:
  struct Module {
    std::string path;
    std::map<std::string, void*> exports;
    int refs = 0;
  };
  std::map<std::string, Module> modules_;
  std::set<std::string> directories_;
  int openCount_ = 0;
};

}  // namespace lumo
