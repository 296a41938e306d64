/*
 * Builds the hint text for argument n of a call. Library commands are answered from their
 * parameter records through the library lookup. Subprograms and DLL commands use the parameter
 * table of the item named by the command id, counting only rows that have a name. Any miss returns
 * false.
 */
#include "language/parameter_description.h"

#include "language/code_bytes.h"
#include "language/type_names.h"
#include "model/container_record.h"

namespace lumo {

namespace {

// Finds the n-th named row, where n counts from 0. Example: rows named "a", "", "b" with n = 1
// skip the empty row and give index 2. Returns false when there are not enough named rows.
bool NamedParameter(const ContainerTable& params, int32_t n, int32_t* index) {
  for (int32_t i = 0; i < params.Count(); ++i) {
    if (params.NameAt(i).empty()) continue;
    if (n-- == 0) {
      *index = i;
      return true;
    }
  }
  return false;
}

}  // namespace

bool DescribeParameter(ProgramModel& model, const LibraryLookup& libs, uint32_t command,
                       uint16_t library, int32_t n, ParameterDescription* out) {
  if (n < 0) return false;
  if (IsRealLibrary(library)) {
    int32_t count = libs.ParameterCount(library, int32_t(command));
    // Example: a command with count 3 that repeats its last parameter turns n = 5 into 2. When the
    // count is 0, n is not clamped.
    if (n >= count && count > 0 && libs.RepeatsLastParameter(library, int32_t(command)))
      n = count - 1;
    LibraryParameter p;
    if (!libs.Parameter(library, int32_t(command), n, &p)) return false;
    out->name = p.name ? p.name : "";
    out->description = p.description ? p.description : "";
    out->typeText = "（" + DataTypeName(p.type, model, libs, library) + "）";
    return true;
  }
  const ContainerTable* params = nullptr;
  if (library == kLibSubprogram) {
    if (const Subprogram* s = model.subprograms().Find(ItemId(command))) params = &s->parameters;
  } else if (library == kLibDllCommand) {
    if (const DllCommand* d = model.dllCommands().Find(ItemId(command))) params = &d->parameters;
  }
  int32_t index = 0;
  // A missing item or a table without enough named rows gives false, just like a missing library
  // parameter.
  if (!params || !NamedParameter(*params, n, &index)) return false;
  int32_t length = 0;
  const uint8_t* record = params->At(index, &length);
  out->name = std::string(params->NameAt(index));
  out->description = std::string(params->RemarkAt(index));
  out->typeText = "（" + DataTypeName(ContainerTypeOf(record, length), model, libs) + "）";
  return true;
}

}  // namespace lumo
