#pragma once
// Starting a program the way a built executable and `lumoc run` do: read its program data,
// compile it, then run its start subprogram, or open its start window through the host.
// Every failure on the way (the reader's errors, a compile error, a run-time error) is handed
// to Host::ReportError as one text and gives kLaunchFailedExitCode.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "language/library_lookup.h"
#include "model/program_model.h"
#include "runtime/rt_compiler.h"
#include "runtime/rt_machine.h"

namespace lumo {
class LibraryManager;
}

namespace lumo::rt {

inline constexpr int32_t kLaunchFailedExitCode = 1;

// Makes the statement hook of a run once its program is compiled (the debug channel's agent
// of a debug build). The hook lives until the run has ended.
class HookMaker {
 public:
  virtual ~HookMaker() = default;
  virtual StatementHook* MakeHook(Program& program) = 0;
};

// Runs a program read into `model`, compiled with `options`; returns its exit code. With
// `hooks` (and options.statementHooks) the machine reports every statement line to the hook
// it makes.
int32_t LaunchProgram(ProgramModel& model, const LibraryLookup& libs, Host& host,
                      const std::vector<std::string>& args, const CompileOptions& options = {},
                      HookMaker* hooks = nullptr);

// Reads a program file image (`path` is the file it came from; its directory is searched for
// the program's libraries after the library directory) with `libraries`, then launches it.
// A table of names behind the image (programfile/source_names.h) names the subprogram and the
// statement in its error descriptions. The program data of a debug build (file type 2) is
// compiled with statement hooks, and `hooks` makes its hook; a release build never has them.
int32_t LaunchProgramImage(const uint8_t* data, size_t size, const std::string& path,
                           LibraryManager& libraries, Host& host,
                           const std::vector<std::string>& args, const CompileOptions& options = {},
                           HookMaker* hooks = nullptr);

// The arguments of a command line as Windows programs split it: blanks separate, double quotes
// group (a doubled quote inside quotes is one quote), and backslashes are literal except
// before a quote (2n backslashes and a quote give n backslashes and a grouping quote, 2n + 1
// give n backslashes and a literal quote).
std::vector<std::string> SplitCommandLine(std::string_view line);

}  // namespace lumo::rt
