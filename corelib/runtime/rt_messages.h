#pragma once
// How the run time tells the user what went wrong: the message, then the subprogram and the
// text of the statement, as the editor shows it (a built program keeps them in its table of
// names). Both the command line and the Win32 host print errors through these.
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
// One statement the compile could not compile, as the builder lists it (one line, GBK):
// "子程序“…”中的语句“…”不能编译：…".
std::string DescribeNotCompiled(ProgramModel& model, const LibraryLookup& libs, const CompileError& statement);
// The text of the statement at code offset `statement` of a subprogram, as the editor shows it
// (empty when there is none).
std::string StatementLine(ProgramModel& model, const LibraryLookup& libs, uint32_t subprogramId,
                          int32_t statement);

}  // namespace lumo::rt
