#pragma once
// The program file container's options taken from the system configuration. The translation
// lives with the configuration, so the program file layer knows nothing of the shell.
#include "programfile/program_file.h"

namespace lumo {

struct SystemConfig;

// Section-data verification switch, start mode (start through the window unless the
// configuration says the subprogram) and the author-information-in-release option. Name
// linking is left unset for the builder to supply.
ProgramFileOptions ProgramFileOptionsFrom(const SystemConfig& config);

}  // namespace lumo
