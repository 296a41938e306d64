#pragma once
// The container's options taken from the system configuration.
#include "programfile/program_file.h"

namespace lumo {

struct SystemConfig;

// Section-data verification switch, start mode (start through the window unless the
// configuration says the subprogram) and the author-information-in-release option. Name
// linking is left unset for the builder to supply.
ProgramFileOptions ProgramFileOptionsFrom(const SystemConfig& config);

}  // namespace lumo
