#pragma once
// The description of an argument of a call, shown as the hint of a parameter row.
#include <cstdint>
#include <string>

#include "language/library_lookup.h"
#include "model/program_model.h"

namespace lumo {

struct ParameterDescription {
  std::string name;
  std::string description;
  std::string typeText;  // the data type name between "（" and "）"
};

// Argument `n` (from 0) of a call of (command, library): for a library command its parameter
// record (the last one again for commands that repeat their last parameter); for a subprogram
// or DLL command its n-th named parameter (unnamed parameters are skipped when counting). False
// when there is no such parameter.
bool DescribeParameter(ProgramModel& model, const LibraryLookup& libs, uint32_t command,
                       uint16_t library, int32_t n, ParameterDescription* out);

}  // namespace lumo
