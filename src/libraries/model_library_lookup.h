#pragma once
// ModelLibraryLookup: the statement language's view of a program's support libraries, answered
// from the library records the program's library list holds (the LibraryState of each entry,
// filled by the library manager when it loaded the library). Placeholders, missing libraries
// and indexes out of range answer null, 0 or false, as the interface requires.
#include <cstdint>

#include "language/library_lookup.h"
#include "model/program_model.h"

namespace lumo {

struct DataTypeDesc;

class ModelLibraryLookup : public LibraryLookup {
 public:
  explicit ModelLibraryLookup(const ProgramModel& model) : model_(model) {}

  int32_t LibraryCount() const override;
  const char* LibraryName(int32_t library) const override;
  int32_t CommandCount(int32_t library) const override;
  const char* CommandName(int32_t library, int32_t command) const override;
  const char* CommandEnglishName(int32_t library, int32_t command) const override;
  int32_t CommandCategory(int32_t library, int32_t command) const override;
  DataTypeCode CommandReturnType(int32_t library, int32_t command) const override;
  int32_t CommandCode(int32_t library, int32_t command) const override;
  int32_t ParameterCount(int32_t library, int32_t command) const override;
  bool RepeatsLastParameter(int32_t library, int32_t command) const override;
  bool Parameter(int32_t library, int32_t command, int32_t index,
                 LibraryParameter* out) const override;
  int32_t ConstantCount(int32_t library) const override;
  const char* ConstantName(int32_t library, int32_t constant) const override;
  const char* ConstantEnglishName(int32_t library, int32_t constant) const override;
  int32_t DataTypeCount(int32_t library) const override;
  const char* DataTypeName(int32_t library, int32_t type) const override;
  const char* DataTypeEnglishName(int32_t library, int32_t type) const override;
  uint32_t DataTypeFlags(int32_t library, int32_t type) const override;
  int32_t DataTypeMemberCount(int32_t library, int32_t type) const override;
  const char* DataTypeMemberName(int32_t library, int32_t type, int32_t member) const override;
  DataTypeCode DataTypeMemberType(int32_t library, int32_t type, int32_t member) const override;
  bool ReturnsArray(int32_t library, int32_t command) const override;
  int32_t DataTypePropertyCount(int32_t library, int32_t type) const override;
  const char* DataTypePropertyName(int32_t library, int32_t type, int32_t property) const override;
  DataTypeCode DataTypePropertyType(int32_t library, int32_t type, int32_t property) const override;
  int32_t DataTypeMethodCount(int32_t library, int32_t type) const override;
  int32_t DataTypeMethod(int32_t library, int32_t type, int32_t index) const override;

 private:
  // Data type `type` of program library `library`, or null.
  const DataTypeDesc* TypeRecord(int32_t library, int32_t type) const;

  const ProgramModel& model_;
};

}  // namespace lumo
