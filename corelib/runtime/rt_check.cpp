/*
 * Runs the builder's statement check with the run time's compiler. A failed compile yields one
 * line, the described error with its trailing line breaks removed; otherwise each statement that
 * compiled into a failure yields one described line.
 */
#include "runtime/rt_check.h"

#include "libraries/model_library_lookup.h"
#include "model/program_model.h"
#include "runtime/rt_compiler.h"
#include "runtime/rt_messages.h"

namespace lumo::rt {

std::vector<std::string> RunTimeCheck::Check(ProgramModel& program) {
  ModelLibraryLookup libs(program);
  Program compiled;
  CompileError error;
  std::vector<CompileError> notCompiled;
  if (!CompileProgram(program, libs, &compiled, &error, &notCompiled)) {
    std::string text = DescribeCompileError(program, libs, error);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return {text};
  }
  std::vector<std::string> lines;
  for (const CompileError& statement : notCompiled) lines.push_back(DescribeNotCompiled(program, libs, statement));
  return lines;
}

}  // namespace lumo::rt
