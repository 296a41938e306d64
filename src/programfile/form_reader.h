#pragma once
// Reads the forms of the program stream's payloads into a model. Every function is bounded by
// the reader: a short or malformed form returns false and leaves what it read so far in the
// model (the container resets the model when the read fails).
#include <cstdint>
#include <string>
#include <vector>

#include "base/le.h"
#include "language/library_references.h"

namespace lumo {

class ProgramModel;

// The program section up to and including the library list.
struct ProgramSectionHead {
  uint32_t nextSerial = 0;
  std::vector<LibraryUsage> usage;  // one entry per line (missing entries are zero)
  std::vector<std::string> lines;
};
bool ReadProgramSectionHead(ByteReader& r, ProgramSectionHead& head);
// The rest of the program section, from the program flags to the reserved bytes.
bool ReadProgramSectionBody(ByteReader& r, ProgramModel& model);
bool ReadResourceSection(ByteReader& r, ProgramModel& model);
bool ReadInitialModuleSection(ByteReader& r, ProgramModel& model);
bool ReadLosableSection(ByteReader& r, ProgramModel& model);
bool ReadEditStates(ByteReader& r, std::vector<std::vector<uint8_t>>& blocks);

}  // namespace lumo
