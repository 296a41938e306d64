// lumoc libs [DIR]: scans a lib directory as the environment does and prints each accepted
// library with the description of the library settings dialog, then each refused file with the
// loader's error. Paths are joined with the platform's separator.

#include "cli/commands.h"
#include "cli/core_libraries.h"
#include "cli/output.h"
#include "libraries/library_manager.h"
#include "libraries/library_walk.h"
#include "platform/files.h"

namespace lumo::cli {

namespace {

// Indents every line of a CR LF text by two spaces and ends it with a newline.
std::string Indented(const std::string& text) {
  std::string out = "  ";
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') continue;
    out += text[i];
    if (text[i] == '\n' && i + 1 < text.size()) out += "  ";
  }
  if (out.empty() || out.back() != '\n') out += '\n';
  return out;
}

}  // namespace

int Libs(const std::vector<std::string>& args) {
  if (args.size() > 1) {
    Err("用法: lumoc libs [支持库目录]\n");
    return 2;
  }
  const std::string dir =
      args.empty() ? LibraryDirectoryIn(ExecutableDirectory()) : WithTrailingSeparator(args[0]);
  // Where the system cannot load the core library file (natively no DLL loads), the core
  // library linked into lumoc stands in for it, so the directory's other files are still named.
  CoreFallbackLoader loader(SystemModuleLoader(), dir, true);
  LibraryManager manager(loader, dir);
  Out("支持库目录：" + dir + "\n");
  if (loader.inProcess()) Out("（本系统不能载入支持库文件，系统核心支持库以 lumoc 自带的一份代替。）\n");
  if (!manager.ScanInstalled()) {
    Out(std::string(kCannotLoadCoreMessage) + "\n");
    auto it = manager.failures().find("tamrin");
    if (it != manager.failures().end()) Out("  tamrin：" + it->second + "\n");
    return 1;
  }
  for (const InstalledLibrary& lib : manager.installed()) {
    auto fields = ParseLibraryLine(lib.line);
    std::string base = fields ? fields->baseName : std::string();
    Out("\n" + std::string(SafeText(lib.info->name)) + "（" + base + "）\n");
    Out(Indented(manager.SettingsDescription(*lib.info, base, lib.path)));
  }
  if (!manager.failures().empty()) {
    Out("\n未能载入的支持库文件：\n");
    for (const auto& [base, error] : manager.failures()) {
      for (const char* ext : {".lml", ".lmx"}) {
        if (loader.FileExists(dir + base + ext)) Out("  " + base + ext + "：" + error + "\n");
      }
    }
  }
  return 0;
}

}  // namespace lumo::cli
