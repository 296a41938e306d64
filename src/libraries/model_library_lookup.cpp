/*
 * Answers the statement language's questions about a program's support libraries. It finds the
 * library or command record through LibraryManager::ProgramLibrary and ProgramCommand, then reads
 * it through the library_walk helpers. Every answer inherits their guards: a missing record, null
 * array or non-positive count reads as empty, counts are capped at kMaxRecordCount, and
 * out-of-range indexes give null, 0, false or -1. Names come back as null rather than empty, so
 * callers can show their own placeholder. Member type codes are resolved to program codes, while
 * parameter types are passed on as the record writes them.
 */
#include "libraries/model_library_lookup.h"

#include <span>

#include "libraries/library_manager.h"
#include "libraries/library_walk.h"

namespace lumo {

namespace {

// A record text, with an empty text answered as "none" like a null one: callers show "??" for
// a name they cannot get, which is better than an empty name in a statement.
const char* NameOrNull(const char* text) { return IsEmptyText(text) ? nullptr : text; }

}  // namespace

// Counts every entry of the program's library list, whether or not ProgramLibrary finds a record
// for it; the per-library queries below answer empty for entries without one.
int32_t ModelLibraryLookup::LibraryCount() const { return int32_t(model_.libraries.size()); }

// Unlike the other name queries, an empty library name is returned as it is rather than turned
// into null.
const char* ModelLibraryLookup::LibraryName(int32_t library) const {
  const LibraryInfo* info = LibraryManager::ProgramLibrary(model_, library);
  return info ? info->name : nullptr;
}

// Commands() turns a null library into an empty span, so a missing library counts 0 commands
// without a separate check.
int32_t ModelLibraryLookup::CommandCount(int32_t library) const {
  return int32_t(Commands(LibraryManager::ProgramLibrary(model_, library)).size());
}

const char* ModelLibraryLookup::CommandEnglishName(int32_t library, int32_t command) const {
  const CommandInfo* c = LibraryManager::ProgramCommand(model_, library, command);
  return c ? NameOrNull(c->englishName) : nullptr;
}

// Returns the raw category field, so member commands report kMemberCommandCategory here; 0 is also
// the answer for a missing command.
int32_t ModelLibraryLookup::CommandCategory(int32_t library, int32_t command) const {
  const CommandInfo* c = LibraryManager::ProgramCommand(model_, library, command);
  return c ? int32_t(c->category) : 0;
}

DataTypeCode ModelLibraryLookup::CommandReturnType(int32_t library, int32_t command) const {
  const CommandInfo* c = LibraryManager::ProgramCommand(model_, library, command);
  return c ? c->returnType : 0;
}

const char* ModelLibraryLookup::CommandName(int32_t library, int32_t command) const {
  const CommandInfo* c = LibraryManager::ProgramCommand(model_, library, command);
  return c ? NameOrNull(c->name) : nullptr;
}

int32_t ModelLibraryLookup::CommandCode(int32_t library, int32_t command) const {
  const CommandInfo* c = LibraryManager::ProgramCommand(model_, library, command);
  return c ? int32_t(c->code) : 0;
}

int32_t ModelLibraryLookup::ParameterCount(int32_t library, int32_t command) const {
  const CommandInfo* c = LibraryManager::ProgramCommand(model_, library, command);
  return c ? int32_t(Args(*c).size()) : 0;
}

bool ModelLibraryLookup::RepeatsLastParameter(int32_t library, int32_t command) const {
  const CommandInfo* c = LibraryManager::ProgramCommand(model_, library, command);
  return c && (c->flags & kCmdFlagRepeatLastArg) != 0;
}

bool ModelLibraryLookup::ReturnsArray(int32_t library, int32_t command) const {
  const CommandInfo* c = LibraryManager::ProgramCommand(model_, library, command);
  return c && (c->flags & kCmdFlagReturnsArray) != 0;
}

// `out` is written only after the command, the pointer and the index have all passed their checks;
// on false it is left untouched.
bool ModelLibraryLookup::Parameter(int32_t library, int32_t command, int32_t index,
                                   LibraryParameter* out) const {
  const CommandInfo* c = LibraryManager::ProgramCommand(model_, library, command);
  if (!c || !out || index < 0) return false;
  auto args = Args(*c);
  if (size_t(index) >= args.size()) return false;
  const ArgInfo& a = args[size_t(index)];
  out->name = SafeText(a.name);
  out->description = SafeText(a.description);
  out->type = a.type;  // a library type with high word 0 stays "the command's own library"
  out->flags = a.flags;
  // Both defaults are cleared first, so an argument without kArgFlagHasDefault never carries
  // values from an earlier call that reused `out`.
  out->defaultNumber = 0;
  out->defaultText = nullptr;
  if (a.flags & kArgFlagHasDefault) {
    // The default is read as text only for a text-typed argument; every other type reads
    // defaultValue.number.
    if (a.type == libtype::kText) out->defaultText = SafeText(a.defaultValue.text);
    else out->defaultNumber = a.defaultValue.number;
  }
  return true;
}

int32_t ModelLibraryLookup::ConstantCount(int32_t library) const {
  return int32_t(Constants(LibraryManager::ProgramLibrary(model_, library)).size());
}

const char* ModelLibraryLookup::ConstantEnglishName(int32_t library, int32_t constant) const {
  // ConstantAt gives null both for a missing library and for an out-of-range index, so one test
  // covers both cases.
  const ConstantInfo* k = ConstantAt(LibraryManager::ProgramLibrary(model_, library), constant);
  return k ? NameOrNull(k->englishName) : nullptr;
}

const char* ModelLibraryLookup::ConstantName(int32_t library, int32_t constant) const {
  const ConstantInfo* k = ConstantAt(LibraryManager::ProgramLibrary(model_, library), constant);
  return k ? NameOrNull(k->name) : nullptr;
}

int32_t ModelLibraryLookup::DataTypeCount(int32_t library) const {
  return int32_t(DataTypes(LibraryManager::ProgramLibrary(model_, library)).size());
}

const DataTypeDesc* ModelLibraryLookup::TypeRecord(int32_t library, int32_t type) const {
  return DataTypeAt(LibraryManager::ProgramLibrary(model_, library), type);
}

namespace {

// Entry `index` of a record array, or null when out of range.
template <class T>
const T* EntryAt(std::span<const T> entries, int32_t index) {
  // The sign is checked before the size_t conversion, so a negative index is rejected instead of
  // being turned into a large unsigned value.
  return index >= 0 && size_t(index) < entries.size() ? &entries[size_t(index)] : nullptr;
}

}  // namespace

const char* ModelLibraryLookup::DataTypeName(int32_t library, int32_t type) const {
  const DataTypeDesc* t = TypeRecord(library, type);
  return t ? NameOrNull(t->name) : nullptr;
}

const char* ModelLibraryLookup::DataTypeEnglishName(int32_t library, int32_t type) const {
  const DataTypeDesc* t = TypeRecord(library, type);
  return t ? NameOrNull(t->englishName) : nullptr;
}

uint32_t ModelLibraryLookup::DataTypeFlags(int32_t library, int32_t type) const {
  const DataTypeDesc* t = TypeRecord(library, type);
  return t ? t->flags : 0;
}

int32_t ModelLibraryLookup::DataTypeMemberCount(int32_t library, int32_t type) const {
  const DataTypeDesc* t = TypeRecord(library, type);
  return t ? int32_t(Members(*t).size()) : 0;
}

DataTypeCode ModelLibraryLookup::DataTypeMemberType(int32_t library, int32_t type,
                                                    int32_t member) const {
  const DataTypeDesc* t = TypeRecord(library, type);
  const MemberInfo* m = t ? EntryAt(Members(*t), member) : nullptr;
  // Example: record code 0x00000003 in library 2 names that library's own type 3 and comes back
  // with high word 3. System codes and codes of other libraries pass through unchanged.
  return m ? ResolveRecordTypeCode(m->type, library) : 0;
}

const char* ModelLibraryLookup::DataTypeMemberName(int32_t library, int32_t type,
                                                   int32_t member) const {
  const DataTypeDesc* t = TypeRecord(library, type);
  const MemberInfo* m = t ? EntryAt(Members(*t), member) : nullptr;
  return m ? NameOrNull(m->name) : nullptr;
}

int32_t ModelLibraryLookup::DataTypeMethodCount(int32_t library, int32_t type) const {
  const DataTypeDesc* t = TypeRecord(library, type);
  return t ? int32_t(MemberCommandIndexes(*t).size()) : 0;
}

int32_t ModelLibraryLookup::DataTypeMethod(int32_t library, int32_t type, int32_t index) const {
  const DataTypeDesc* t = TypeRecord(library, type);
  const int32_t* method = t ? EntryAt(MemberCommandIndexes(*t), index) : nullptr;
  // -1 marks a missing type or an out-of-range index; a stored entry is returned as it is, with no
  // range check of its own.
  return method ? *method : -1;
}

int32_t ModelLibraryLookup::DataTypePropertyCount(int32_t library, int32_t type) const {
  const DataTypeDesc* t = TypeRecord(library, type);
  return t ? int32_t(Properties(*t).size()) : 0;
}

const char* ModelLibraryLookup::DataTypePropertyName(int32_t library, int32_t type,
                                                     int32_t property) const {
  const DataTypeDesc* t = TypeRecord(library, type);
  const PropertyInfo* p = t ? EntryAt(Properties(*t), property) : nullptr;
  return p ? NameOrNull(p->name) : nullptr;
}

DataTypeCode ModelLibraryLookup::DataTypePropertyType(int32_t library, int32_t type,
                                                      int32_t property) const {
  const DataTypeDesc* t = TypeRecord(library, type);
  const PropertyInfo* p = t ? EntryAt(Properties(*t), property) : nullptr;
  // The property's kind is mapped to the data type it is read and written under, so an unknown
  // kind and a missing property both give 0.
  return p ? PropertyKindDataType(p->kind) : 0;
}

}  // namespace lumo
