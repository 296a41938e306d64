#pragma once
// ModelLibraryLookup: the statement language's view of a program's support libraries, answered
// from the library records the program's library list holds (the LibraryState of each entry,
// filled by the library manager when it loaded the library). Placeholders, missing libraries
// and indexes out of range answer null, 0 or false, as the interface requires.
#include <cstdint>

#include "language/library_lookup.h"
#include "model/program_model.h"

namespace lumo {

class ModelLibraryLookup : public LibraryLookup {
 public:
  explicit ModelLibraryLookup(const ProgramModel& model) : model_(model) {}

  const char* CommandName(int32_t library, int32_t command) const override;
  int32_t CommandCode(int32_t library, int32_t command) const override;
  int32_t ParameterCount(int32_t library, int32_t command) const override;
  bool RepeatsLastParameter(int32_t library, int32_t command) const override;
  bool Parameter(int32_t library, int32_t command, int32_t index,
                 LibraryParameter* out) const override;
  const char* ConstantName(int32_t library, int32_t constant) const override;
  int32_t DataTypeCount(int32_t library) const override;
  const char* DataTypeName(int32_t library, int32_t type) const override;
  const char* DataTypeMemberName(int32_t library, int32_t type, int32_t member) const override;

 private:
  const ProgramModel& model_;
};

}  // namespace lumo
