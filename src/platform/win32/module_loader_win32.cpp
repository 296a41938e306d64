/*
 * Implements the module loader over Win32: loading and freeing DLLs, looking up exports, listing
 * files by extension and checking for files and directories. One instance, made on first use, is
 * shared through SystemModuleLoader.
 */
#include <windows.h>

#include <algorithm>

#include "base/gbk.h"
#include "platform/files.h"
#include "platform/module_loader.h"
#include "platform/win32/code_page_text.h"

namespace lumo {

namespace {

std::wstring Wide(const std::string& gbk) { return WideFromGbkText(gbk); }

class Win32ModuleLoader : public ModuleLoader {
 public:
  ModuleHandle Load(const std::string& path) override {
    // No error boxes for broken or missing DLLs: the manager reports them itself.
    UINT old = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // LOAD_WITH_ALTERED_SEARCH_PATH resolves the dependencies of a DLL given by full path from
    // that DLL's directory; the previous error mode is restored right after.
    HMODULE h = LoadLibraryExW(Wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    SetErrorMode(old);
    return h;
  }
  void Free(ModuleHandle module) override {
    if (module) FreeLibrary(static_cast<HMODULE>(module));
  }
  void* Export(ModuleHandle module, const char* name) override {
    if (!module) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
  }
  std::vector<std::string> ListFiles(const std::string& directory,
                                     const std::string& extension) override {
    std::vector<std::string> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(Wide(JoinPath(directory, "*" + extension)).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      std::string name = GbkTextFromWide(fd.cFileName);
      // The pattern also matches longer extensions on some systems (".lmxa"); keep exact ones.
      if (name.size() > extension.size() &&
          GbkNamesEqual(std::string_view(name).substr(name.size() - extension.size()), extension)) {
        names.push_back(name);
      }
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    // Sorted so that modules are listed in a fixed order, whatever order the directory returns.
    std::sort(names.begin(), names.end());
    return names;
  }
  bool FileExists(const std::string& path) override {
    DWORD a = GetFileAttributesW(Wide(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
  }
  bool DirectoryExists(const std::string& path) override {
    DWORD a = GetFileAttributesW(Wide(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
  }
};

}  // namespace

ModuleLoader& SystemModuleLoader() {
  // A function-local static, created on first use and shared by every caller.
  static Win32ModuleLoader loader;
  return loader;
}

}  // namespace lumo
