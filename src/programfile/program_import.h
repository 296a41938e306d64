#pragma once
// Programs from text: the whole-program text that ProgramText writes (the copy-as-text form)
// read back into a program. Definitions come first (types, windows and reports, then program
// sets with their variables and subprograms, globals, DLL commands, constants, resources), so
// that code may use any of them; then every subprogram's code lines are typed in order through
// the line parser and the block operations, exactly as a user typing them would build them.
#include <cstdint>
#include <string>
#include <string_view>

#include "language/library_lookup.h"
#include "model/program_model.h"

namespace lumo {

struct ImportError {
  int32_t line = 0;     // 1-based line of the text
  std::string message;  // GBK; the parser's formatted error list for a code line
};

// Reads `text` (GBK, lines ended by "\r\n" or "\n") into `model`, which holds the libraries
// (library 0 the core library) and nothing else. Missing names in code are errors, never
// created. On failure `error` says where and why and the model holds a part of the program:
// the caller writes nothing.
bool ImportProgramText(std::string_view text, ProgramModel& model, const LibraryLookup& libs,
                       ImportError* error);

}  // namespace lumo
