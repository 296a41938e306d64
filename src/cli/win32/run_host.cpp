#include "cli/run_host.h"

#include "cli/output.h"
#include "win32/win32_host.h"

namespace lumo::cli {

namespace {

// The built executable's host, except that what the program prints and the error that ends it
// go to lumoc's console as UTF-8.
class ConsoleWin32Host : public rt::Win32Host {
 public:
  explicit ConsoleWin32Host(const std::string& programName) : Win32Host(programName, 1) {}
  void Output(std::string_view gbk) override { Out(gbk); }
  void ErrorOutput(std::string_view gbk) override { Err(gbk); }
  void ReportError(std::string_view gbk) override { Err(gbk); }
};

}  // namespace

std::unique_ptr<rt::Host> MakeRunHost(const std::string& programName) {
  return std::make_unique<ConsoleWin32Host>(programName);
}

}  // namespace lumo::cli
