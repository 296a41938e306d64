#pragma once
// Compiles a program's statement code into the machine's instructions. Each subprogram is
// compiled once, when the program is loaded; every id is resolved here, and every operator is
// chosen by the static types of its operands. A statement the run time cannot carry out fails
// only when it runs; the compile lists it (the builder reports the list before it writes an
// executable).
#include <cstdint>
#include <string>
#include <vector>

#include "language/library_lookup.h"
#include "model/program_model.h"
#include "runtime/rt_foreign.h"
#include "runtime/rt_program.h"

namespace lumo::rt {

// A compile error, or one statement that cannot be compiled (a diagnostic).
struct CompileError {
  std::string message;       // GBK
  uint32_t subprogramId = 0;
  int32_t statement = 0;     // code offset of the statement
};

struct CompileOptions {
  // Every statement line starts with an instruction that tells the machine's statement hook
  // (the debugger's stops and steps). Code compiled without it carries no cost for them.
  bool statementHooks = false;
  // Makes DLL commands callable (the platform's; null: a DLL command reached while the
  // program runs ends it with a run-time error).
  ForeignCalls* foreign = nullptr;
  // The names a built program's data leaves out (null: the model has them), handed on to the
  // compiled program for the descriptions of its errors.
  const SourceNames* sourceNames = nullptr;
};

// Compiles every subprogram of `model` into `out` (empty beforehand). A statement that cannot
// be compiled (a form the run time does not support, a type mismatch, a name that does not
// exist) becomes an instruction that raises its message as a run-time error when the statement
// runs, and is listed in `diagnostics` in the order of the subprograms and their statements.
// False with `error` set only for damage that leaves the program unusable: code that cannot be
// walked, broken flow-control blocks, unreadable variable or type tables.
bool CompileProgram(const ProgramModel& model, const LibraryLookup& libs, Program* out,
                    CompileError* error, std::vector<CompileError>* diagnostics,
                    const CompileOptions& options = {});

// The strict form: false with `error` set for the first statement that cannot be compiled, as
// for damage.
bool CompileProgram(const ProgramModel& model, const LibraryLookup& libs, Program* out,
                    CompileError* error, const CompileOptions& options = {});

// The kind that holds a value of a declared data type; kVoid for types the run time does not
// hold in a slot (user types, arrays, windows and units so far).
Kind KindOfType(DataTypeCode type);

}  // namespace lumo::rt
