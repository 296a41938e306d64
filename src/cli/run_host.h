#pragma once
// The host lumoc runs a program with. Natively a console host: output to standard output,
// message boxes printed there and answered with OK, console input from standard input, and no
// windows (a window program ends with an error saying it runs only on Windows). On Windows the
// core library's Win32 host, so that a program's windows, message boxes and input boxes appear
// as in a built executable, while its output and errors still go to the console (errors without a
// message box, so that scripts see them).
#include <memory>
#include <string>

#include "runtime/rt_machine.h"

namespace lumo::cli {

// `programName` (GBK) titles the message boxes that have no title of their own.
std::unique_ptr<rt::Host> MakeRunHost(const std::string& programName);

}  // namespace lumo::cli
