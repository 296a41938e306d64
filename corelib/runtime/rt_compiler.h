#pragma once
// Compiles a program's statement code into the machine's instructions. Each subprogram is
// compiled once, when the program is loaded; every id is resolved here, every operator is
// chosen by the static types of its operands, and code the run time cannot carry out is
// refused with a message naming the subprogram and the statement.
#include <cstdint>
#include <string>

#include "language/library_lookup.h"
#include "model/program_model.h"
#include "runtime/rt_foreign.h"
#include "runtime/rt_program.h"

namespace lumo::rt {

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
};

// Compiles every subprogram of `model` into `out` (empty beforehand). False with `error` set
// for the first statement that cannot be compiled.
bool CompileProgram(const ProgramModel& model, const LibraryLookup& libs, Program* out,
                    CompileError* error, const CompileOptions& options = {});

// The kind that holds a value of a declared data type; kVoid for types the run time does not
// hold in a slot (user types, arrays, windows and units so far).
Kind KindOfType(DataTypeCode type);

}  // namespace lumo::rt
