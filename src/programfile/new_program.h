#pragma once
// The template a new document starts from, built in memory: the core library as library 0,
// then either the start window (programs started through their window) or the program set
// "程序集1" with the start subprogram (programs started through the start subprogram, and
// modules, which also get the temporary test subprogram and the empty interface set).
#include <cstdint>
#include <string>

#include "model/window_def.h"

namespace lumo {

class LibraryManager;
class ProgramModel;

// Start modes of the system configuration.
inline constexpr int32_t kNewProgramStartThroughWindow = 1;
inline constexpr int32_t kNewProgramStartThroughSubprogram = 2;

// Size of the start window: the new-window size of the system configuration. The caller reads
// it from the configuration; program files know nothing of the configuration, and there is no
// default here so that no caller can leave it out.
struct NewWindowSize {
  constexpr NewWindowSize(int32_t w, int32_t h) : width(w), height(h) {}
  int32_t width;
  int32_t height;
};

// Texts the template places.
inline constexpr const char* kModuleStartRemark = "请在本子程序中放置Lumo模块初始化代码";
inline constexpr const char* kTemporarySubprogramComment =
    "本名称子程序用作测试程序用，仅在开发及调试环境中有效，编译发布程序前将被系统自动清空，"
    "请将所有用作测试的临时代码放在本子程序中。 ***注意不要修改本子程序的参数及返回值类型。";
inline constexpr const char* kTemporaryCallComment = "在模块初始化代码执行完毕后调用模块测试代码";
inline constexpr const char* kInterfaceSetRemark =
    "在本程序集中定义的子程序可被模块外部程序访问，注意如果不存在本程序集就不能作为Lumo模块编译。";

// The LibraryLine naming the core library: base name, signature, version 2.0 and its name.
std::string CoreLibraryLine();

// When the model's library list is empty, loads the core library into it (needing no
// particular numbers of commands, types or constants). A list that already holds libraries is
// left alone. False with the manager's message in `error` when the library cannot be loaded.
bool EnsureCoreLibrary(ProgramModel& model, LibraryManager& manager, std::string& error);

// Resets the model and builds the template (see the file comment); the model is marked
// complete. `startMode` is 1 (through the window) or 2 (through the start subprogram); a module
// is always started through its start subprogram. A start window gets `windowSize`. False, with the model left reset and empty,
// when the core library cannot be loaded.
bool NewProgram(ProgramModel& model, LibraryManager& manager, bool asModule, int32_t startMode,
                NewWindowSize windowSize, std::string& error);

}  // namespace lumo
