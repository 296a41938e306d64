/*
 * Turns the guide-picture words in loaded library records into picture ranges. CommandOf
 * bounds-checks the library and command numbers against the program's library list and returns
 * null when either is out of range. FromWord splits a word into a first picture and a count.
 */
#include "editor/guide_pictures.h"

#include "libraries/library_records.h"

namespace lumo {
namespace {

// Example: word 0x00030005 gives first 5, count 3; word 0x00000005 gives first 5, count 1. Any
// word whose low 16 bits are 0 gives an empty range, whatever its count.
GuidePictureRange FromWord(int32_t word) {
  GuidePictureRange r;
  r.first = word & 0xFFFF;
  r.count = (uint32_t(word) >> 16) & 0xFFFF;
  if (r.first > 0 && r.count == 0) r.count = 1;
  if (r.first == 0) r.count = 0;
  return r;
}

const CommandInfo* CommandOf(const ProgramModel& model, int32_t library, int32_t command) {
  if (library < 0 || size_t(library) >= model.libraryStates.size()) return nullptr;
  const LibraryInfo* info = model.libraryStates[size_t(library)].info;
  if (!info || !info->commands || command < 0 || command >= info->commandCount) return nullptr;
  return &info->commands[command];
}

}  // namespace

GuidePictureRange LibraryGuidePictures::Command(int32_t library, int32_t command) const {
  const CommandInfo* c = CommandOf(model_, library, command);
  return c ? FromWord(c->guidePictures) : GuidePictureRange{};
}

GuidePictureRange LibraryGuidePictures::Parameter(int32_t library, int32_t command,
                                                  int32_t index) const {
  const CommandInfo* c = CommandOf(model_, library, command);
  if (!c || !c->args || c->argCount <= 0 || index < 0) return {};
  // Example: a command with 2 arguments asked for index 4 reads the pictures of argument 1.
  if (index >= c->argCount) index = c->argCount - 1;  // a repeated last parameter
  return FromWord(c->args[index].guidePictures);
}

}  // namespace lumo
