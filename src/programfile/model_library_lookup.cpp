/*
 * Answers LibraryLookup questions from the loaded library states of a ProgramModel. Library turns
 * a model library number into that state's LibraryInfo, and each query then reaches the command,
 * constant or data type through the walk helpers. A missing number, index or entry answers null, 0
 * or false instead of failing.
 */
#include "programfile/model_library_lookup.h"

#include "libraries/library_walk.h"
#include "model/program_model.h"

namespace lumo {

// A negative number, or one past the list of states, gives null; every other query passes on
// whatever info the state holds.
const LibraryInfo* ModelLibraryLookup::Library(int32_t library) const {
  if (library < 0 || size_t(library) >= model_.libraryStates.size()) return nullptr;
  return model_.libraryStates[size_t(library)].info;
}

const char* ModelLibraryLookup::CommandName(int32_t library, int32_t command) const {
  const CommandInfo* c = CommandAt(Library(library), command);
  return c ? c->name : nullptr;
}

int32_t ModelLibraryLookup::CommandCode(int32_t library, int32_t command) const {
  const CommandInfo* c = CommandAt(Library(library), command);
  return c ? c->code : 0;
}

int32_t ModelLibraryLookup::ParameterCount(int32_t library, int32_t command) const {
  const CommandInfo* c = CommandAt(Library(library), command);
  // The count is the size of the command's argument list; an unknown command counts 0.
  return c ? int32_t(Args(*c).size()) : 0;
}

bool ModelLibraryLookup::RepeatsLastParameter(int32_t library, int32_t command) const {
  const CommandInfo* c = CommandAt(Library(library), command);
  // The flag bit tested here is the one that answers RepeatsLastParameter; an unknown command
  // gives false.
  return c && (c->flags & 0x0020) != 0;
}

bool ModelLibraryLookup::Parameter(int32_t library, int32_t command, int32_t index,
                                   LibraryParameter* out) const {
  const CommandInfo* c = CommandAt(Library(library), command);
  // An unknown command or an index outside the argument list returns false and leaves out
  // untouched; a null out only asks whether the parameter exists.
  if (!c || index < 0 || size_t(index) >= Args(*c).size()) return false;
  const ArgInfo& a = Args(*c)[size_t(index)];
  if (out) {
    out->name = a.name;
    out->description = a.description;
    out->type = a.type;
  }
  return true;
}

const char* ModelLibraryLookup::ConstantName(int32_t library, int32_t constant) const {
  const ConstantInfo* c = ConstantAt(Library(library), constant);
  return c ? c->name : nullptr;
}

int32_t ModelLibraryLookup::DataTypeCount(int32_t library) const {
  return int32_t(DataTypes(Library(library)).size());
}

const char* ModelLibraryLookup::DataTypeName(int32_t library, int32_t type) const {
  const DataTypeDesc* t = DataTypeAt(Library(library), type);
  return t ? t->name : nullptr;
}

const char* ModelLibraryLookup::DataTypeMemberName(int32_t library, int32_t type,
                                                   int32_t member) const {
  const DataTypeDesc* t = DataTypeAt(Library(library), type);
  // Null for an unknown type or a member index outside that type's member list.
  if (!t || member < 0 || size_t(member) >= Members(*t).size()) return nullptr;
  return Members(*t)[size_t(member)].name;
}

}  // namespace lumo
