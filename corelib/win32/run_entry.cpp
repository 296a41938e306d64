#include "run_entry.h"

#include <cstring>
#include <string>
#include <vector>

#include "libraries/core_library_identity.h"
#include "libraries/library_manager.h"
#include "platform/files.h"
#include "platform/module_loader.h"
#include "platform/win32/code_page_text.h"
#include "programfile/program_payload.h"
#include "records/core_library.h"
#include "runtime/rt_launch.h"
#include "dll_calls.h"
#include "win32_host.h"

namespace lumo::rt {

namespace {

HMODULE g_coreModule = nullptr;

const LibraryInfo* LUMO_STDCALL CoreGetLibInf() { return corelib::Library(); }

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

std::string BaseNameOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The support libraries of a running program. The core library is this module itself (a
// second copy of it would have state of its own); every other library is loaded from its
// run-time copy (.lmr, as a standalone program unpacks them) when there is one, else from its
// editing file.
class RunTimeModuleLoader : public ModuleLoader {
 public:
  ModuleHandle Load(const std::string& path) override {
    if (IsCore(path)) return LowerAscii(path).ends_with(".lml") ? nullptr : CoreHandle();
    return system_.Load(RunTimeCopy(path));
  }
  void Free(ModuleHandle module) override {
    if (module != CoreHandle()) system_.Free(module);
  }
  void* Export(ModuleHandle module, const char* name) override {
    if (module != CoreHandle()) return system_.Export(module, name);
    if (std::strcmp(name, "GetLibInf") == 0) return reinterpret_cast<void*>(&CoreGetLibInf);
    return g_coreModule ? reinterpret_cast<void*>(GetProcAddress(g_coreModule, name)) : nullptr;
  }
  std::vector<std::string> ListFiles(const std::string& directory,
                                     const std::string& extension) override {
    return system_.ListFiles(directory, extension);
  }
  bool FileExists(const std::string& path) override {
    if (IsCore(path)) return !LowerAscii(path).ends_with(".lml");
    return system_.FileExists(RunTimeCopy(path));
  }
  bool DirectoryExists(const std::string& path) override { return system_.DirectoryExists(path); }

 private:
  // Any non-null handle that no real module has: the address of the loader's own state.
  ModuleHandle CoreHandle() { return &system_; }
  static bool IsCore(const std::string& path) {
    return LowerAscii(BaseNameOf(path)) == kCoreLibraryBaseName;
  }
  std::string RunTimeCopy(const std::string& path) {
    std::string lower = LowerAscii(path);
    if (!lower.ends_with(".lmx") && !lower.ends_with(".lml")) return path;
    std::string copy = path.substr(0, path.size() - 4) + ".lmr";
    return system_.FileExists(copy) ? copy : path;
  }
  ModuleLoader& system_ = SystemModuleLoader();
};

std::string ModulePath(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(module, path.data(), DWORD(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return GbkTextFromWide(path);
    }
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

std::string DirectoryWithSeparator(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The command line handed on in GBK. The loader hands on the tail of the process's narrow
// command line, which Windows made in the system's code page: on a machine whose code page is
// not GBK, Chinese arguments would arrive as question marks. When the text handed on is that
// tail, the same tail is taken from the wide command line and converted to GBK instead.
std::string GbkCommandLine(const char* handedOn) {
  std::string narrow = handedOn ? handedOn : "";
  if (GetACP() == 936) return narrow;
  const char* full = GetCommandLineA();
  const size_t fullLength = std::strlen(full);
  if (narrow.size() > fullLength ||
      std::memcmp(full + fullLength - narrow.size(), narrow.data(), narrow.size()) != 0)
    return narrow;
  const int wideLength = MultiByteToWideChar(CP_ACP, 0, narrow.data(), int(narrow.size()), nullptr, 0);
  std::wstring wide = GetCommandLineW();
  if (wideLength < 0 || size_t(wideLength) > wide.size()) return narrow;
  return GbkTextFromWide(std::wstring_view(wide).substr(wide.size() - size_t(wideLength)));
}

}  // namespace

void SetCoreModule(HMODULE module) { g_coreModule = module; }

std::string CoreLibraryDirectory() { return DirectoryWithSeparator(ModulePath(g_coreModule)); }

int32_t __stdcall RunEntry(int32_t resourceId, int32_t, int32_t, HINSTANCE instance,
                           const char* commandLine, int32_t show) {
  const std::string programPath = ModulePath(instance);
  Win32Host host(BaseNameOf(programPath), show);
  HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(10));
  HGLOBAL loaded = resource ? LoadResource(instance, resource) : nullptr;
  const uint8_t* data = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
  if (!data) {
    host.ReportError("程序不能运行：找不到程序数据（资源 " + std::to_string(resourceId) + "）。\n");
    return kLaunchFailedExitCode;
  }
  ProgramPayloadView payload;
  std::string error;
  if (!ParseProgramPayload(data, SizeofResource(instance, resource), &payload, &error)) {
    host.ReportError("程序不能运行：" + error + "\n");
    return kLaunchFailedExitCode;
  }
  RunTimeModuleLoader loader;
  LibraryManager libraries(loader, CoreLibraryDirectory());
  CompileOptions options;
  options.foreign = &SystemForeignCalls();
  return LaunchProgramImage(payload.program, payload.programSize, programPath, libraries, host,
                            SplitCommandLine(GbkCommandLine(commandLine)), options);
}

}  // namespace lumo::rt
