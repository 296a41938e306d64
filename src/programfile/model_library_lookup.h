#pragma once
// LibraryLookup over the libraries a program's list has loaded (the per-library states the
// library manager fills). Lines kept without loading answer nothing.
#include "language/library_lookup.h"

namespace lumo {

class ProgramModel;
struct LibraryInfo;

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
  const LibraryInfo* Library(int32_t library) const;
  const ProgramModel& model_;
};

}  // namespace lumo
