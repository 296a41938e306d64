/*
 * Turns the configuration's numeric switches into the container's booleans; any nonzero value
 * counts as on.
 */
#include "shell/program_file_options.h"

#include "shell/system_config.h"

namespace lumo {

ProgramFileOptions ProgramFileOptionsFrom(const SystemConfig& config) {
  ProgramFileOptions options;
  options.verifySectionData = config.verifySectionData != 0;
  options.startThroughWindow = config.startupMode != kStartThroughSubprogram;
  options.authorInfoInRelease = config.authorInfoInRelease != 0;
  return options;
}

}  // namespace lumo
