/*
 * Builds a new unit's starting property data by resolving its type to a library and passing the
 * type index and name to the stored encoder.
 */
#include "designer/unit_defaults.h"

#include "libraries/library_records.h"
#include "model/program_model.h"

namespace lumo::designer {

std::vector<uint8_t> LibraryUnitDefaults::NewUnitData(const ProgramModel& model, DataTypeCode type,
                                                      std::string_view name) const {
  int32_t library = -1, typeIndex = -1;
  if (!encode_ || !model.ResolveLibraryType(type, &library, &typeIndex) || library < 0 ||
      size_t(library) >= model.libraryStates.size())
    return {};
  const LibraryInfo* info = model.libraryStates[size_t(library)].info;
  // A missing library info or signature, or another library's signature, gives empty data, so the
  // encoder only ever sees its own library's types.
  if (!info || !info->signature || signature_ != info->signature) return {};
  return encode_(typeIndex, name);
}

}  // namespace lumo::designer
