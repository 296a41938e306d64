#pragma once
// How the run time tells the user what went wrong: the message, then the subprogram and the
// text of the statement, as the editor shows it. Both the command line and the Win32 host
// print errors through these.
#include <string>

#include "language/library_lookup.h"
#include "model/program_model.h"
#include "runtime/rt_compiler.h"
#include "runtime/rt_machine.h"

namespace lumo::rt {

// "运行时错误：…" with the subprogram and the statement (GBK, lines ended by "\n").
std::string DescribeRunError(ProgramModel& model, const LibraryLookup& libs, const Program& program,
                             const RunError& error);
// "程序不能运行：…" with the subprogram and the statement of a compile error.
std::string DescribeCompileError(ProgramModel& model, const LibraryLookup& libs, const CompileError& error);

}  // namespace lumo::rt
