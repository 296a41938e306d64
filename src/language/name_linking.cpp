#include "language/name_linking.h"

#include <string>
#include <vector>

#include "base/le.h"
#include "language/code_tables.h"
#include "language/relink.h"
#include "model/array_bounds.h"
#include "model/container_record.h"
#include "model/program_model.h"

namespace lumo {

namespace {

// Flag bits 0-3 of a container: static, by reference, may be omitted, array.
constexpr uint16_t kContainerDeclarationFlags = 0x000F;

// Fixed fields of a container record changed in place (their length never changes).
DataTypeCode TypeAt(const ContainerTable& table, int32_t index) {
  int32_t length = 0;
  const uint8_t* r = table.At(index, &length);
  return ContainerTypeOf(r, length);
}
uint16_t FlagsAt(const ContainerTable& table, int32_t index) {
  int32_t length = 0;
  const uint8_t* r = table.At(index, &length);
  return ContainerFlagsOf(r, length);
}
void SetTypeAt(ContainerTable& table, int32_t index, DataTypeCode type) {
  int32_t length = 0;
  uint8_t* r = table.MutableAt(index, &length);
  if (r && length >= 4) StoreLE32(r, type);
}
void SetFlagsAt(ContainerTable& table, int32_t index, uint16_t flags) {
  int32_t length = 0;
  uint8_t* r = table.MutableAt(index, &length);
  if (r && length >= 6) StoreLE16(r + 4, flags);
}
void KeepFlagsAt(ContainerTable& table, int32_t index, uint16_t keep) {
  SetFlagsAt(table, index, uint16_t(FlagsAt(table, index) & keep));
}

// The dimension sizes of a record's array-bounds field (empty when it is no array).
std::vector<int32_t> DimensionsAt(const ContainerTable& table, int32_t index) {
  int32_t length = 0;
  const uint8_t* r = table.At(index, &length);
  if (!r || length < 7) return {};
  return ArrayDimensions(r + 6, length - 6);
}

// An array whose element count is 0: one of its dimension sizes is 0 (a size set at run time).
bool HasZeroElements(const std::vector<int32_t>& dims) {
  for (int32_t d : dims)
    if (d == 0) return true;
  return false;
}

// Rows of a subprogram relative to its first row, as the program-set page lays them out.
int32_t ParameterRow(int32_t index) { return 3 + index; }  // after title, header, parameter title
int32_t LocalTitleRow(const Subprogram& sub) {
  return sub.parameters.Count() > 0 ? 3 + sub.parameters.Count() : 2;
}
int32_t LocalRow(const Subprogram& sub, int32_t index) { return LocalTitleRow(sub) + 1 + index; }
int32_t FirstCodeRow(const Subprogram& sub) {
  return LocalTitleRow(sub) + (sub.locals.Count() > 0 ? 1 + sub.locals.Count() : 0);
}
constexpr int32_t kSubprogramHeaderRow = 1;

class Linker {
 public:
  Linker(ProgramModel& model, ErrorList& errors, LinkFailure* where)
      : model_(model), errors_(errors), where_(where) {}

  bool Run() {
    errors_.Clear();
    errors_.Add(kErrDataTypeNameNotFound);
    if (!UserTypes() || !Globals() || !Subprograms() || !ProgramSets() || !DllCommands() ||
        !MoveStaticLocalsAndResolveCode())
      return false;
    if (!CheckUserTypeRecursion(model_, errors_, where_)) return false;
    errors_.Clear();
    return true;
  }

 private:
  // A failure found by type resolution: the preset message stays the report.
  bool FailAt(LinkFailure::Place place, ItemId item, int32_t row, int32_t codeOffset = -1) {
    if (where_) *where_ = LinkFailure{place, item, row, codeOffset};
    return false;
  }
  // A failure with a message of its own replaces the preset message.
  bool FailWith(int32_t code, std::string text, LinkFailure::Place place, ItemId item,
                int32_t row, int32_t codeOffset = -1) {
    errors_.Clear();
    errors_.Add(code, std::move(text));
    return FailAt(place, item, row, codeOffset);
  }

  bool UserTypes() {
    UserTypeTable& types = model_.userTypes();
    for (int32_t t = 0; t < types.Count(); ++t) {
      UserType& type = *types.At(t);
      ItemId typeId = types.IdAt(t);
      ContainerTable& members = type.members;
      bool countAll = type.name.empty();
      int32_t counted = 0;
      for (int32_t m = 0; m < members.Count(); ++m) {
        if (countAll || !members.NameAt(m).empty()) {
          ++counted;
          if (HasZeroElements(DimensionsAt(members, m)))
            return FailWith(kErrZeroArrayMember, {}, LinkFailure::Place::kUserType, typeId, m);
        }
        if (TypeAt(members, m) == 0) SetTypeAt(members, m, kTypeInt);
        KeepFlagsAt(members, m, uint16_t(~kContainerDeclarationFlags));
      }
      if (counted == 0)
        return FailWith(kErrTypeWithoutMembers, type.name, LinkFailure::Place::kUserType, typeId, -1);
      int32_t bad = ResolveTable(model_, members);
      if (bad >= 0) return FailAt(LinkFailure::Place::kUserType, typeId, bad);
    }
    return true;
  }

  bool Globals() {
    ContainerTable& globals = model_.globals();
    int32_t bad = ResolveTable(model_, globals);
    if (bad >= 0) return FailAt(LinkFailure::Place::kGlobal, globals.IdAt(bad), bad);
    for (int32_t i = 0; i < globals.Count(); ++i)
      KeepFlagsAt(globals, i, uint16_t(~kContainerDeclarationFlags));
    return true;
  }

  bool Subprograms() {
    SubprogramTable& subs = model_.subprograms();
    for (int32_t s = 0; s < subs.Count(); ++s) {
      Subprogram& sub = *subs.At(s);
      ItemId id = subs.IdAt(s);
      if (!ResolveType(model_, sub.returnType))
        return FailAt(LinkFailure::Place::kSubprogram, id, kSubprogramHeaderRow);
      int32_t bad = ResolveTable(model_, sub.parameters);
      if (bad >= 0) return FailAt(LinkFailure::Place::kSubprogram, id, ParameterRow(bad));
      bad = ResolveTable(model_, sub.locals);
      if (bad >= 0) return FailAt(LinkFailure::Place::kSubprogram, id, LocalRow(sub, bad));
      for (int32_t i = 0; i < sub.parameters.Count(); ++i)
        KeepFlagsAt(sub.parameters, i, uint16_t(~kContainerStatic));
      for (int32_t i = 0; i < sub.locals.Count(); ++i) KeepFlagsAt(sub.locals, i, kContainerStatic);
    }
    return true;
  }

  bool ProgramSets() {
    ProgramSetTable& sets = model_.programSets();
    for (int32_t s = 0; s < sets.Count(); ++s) {
      ContainerTable& vars = sets.At(s)->variables;
      int32_t bad = ResolveTable(model_, vars);
      if (bad >= 0) return FailAt(LinkFailure::Place::kProgramSet, sets.IdAt(s), bad);
      for (int32_t i = 0; i < vars.Count(); ++i)
        KeepFlagsAt(vars, i, uint16_t(~kContainerDeclarationFlags));
    }
    return true;
  }

  // The return types a DLL command may declare. 小数型 is accepted although the message does
  // not name it.
  static bool AllowedDllReturnType(DataTypeCode type) {
    switch (type) {
      case 0:
      case kTypeBool:
      case kTypeByte:
      case kTypeShort:
      case kTypeInt:
      case kTypeFloat:
      case kTypeText: return true;
      default: return false;
    }
  }

  bool DllCommands() {
    DllCommandTable& dlls = model_.dllCommands();
    for (int32_t d = 0; d < dlls.Count(); ++d) {
      DllCommand& dll = *dlls.At(d);
      ItemId id = dlls.IdAt(d);
      ContainerTable& params = dll.parameters;
      for (int32_t i = 0; i < params.Count(); ++i) {
        if (TypeAt(params, i) == 0) SetTypeAt(params, i, kTypeInt);
        KeepFlagsAt(params, i, uint16_t(~(kContainerStatic | kContainerOptional)));
        // DLL parameters are marked as arrays by the array flag only.
        if (!DimensionsAt(params, i).empty())
          SetContainerBounds(params, params.IdAt(i), NoArrayBounds());
      }
      if (!AllowedDllReturnType(dll.returnType))
        return FailWith(kErrBadDllReturnType, {}, LinkFailure::Place::kDllCommand, id, -1);
      int32_t bad = ResolveTable(model_, params);
      if (bad >= 0) return FailAt(LinkFailure::Place::kDllCommand, id, bad);
    }
    return true;
  }

  // Moves the static locals of `sub` to the front of its program set's variables under ids
  // tagged as program-set variables (kind and serial kept). A local stays when the set is
  // missing or already holds that id.
  std::vector<MovedVariable> MoveStaticLocals(Subprogram& sub) {
    std::vector<MovedVariable> moved;
    ProgramSet* set = model_.programSets().Find(sub.ownerSet);
    if (!set) return moved;
    for (int32_t i = 0; i < sub.locals.Count();) {
      if (!(FlagsAt(sub.locals, i) & kContainerStatic)) {
        ++i;
        continue;
      }
      ItemId from = sub.locals.IdAt(i);
      ItemId to = ItemId::Make(kTagSetVariable, from.kind(), from.serial());
      int32_t length = 0;
      const uint8_t* record = sub.locals.At(i, &length);
      std::vector<uint8_t> bytes(record, record + length);
      if (!set->variables.Insert(0, to, bytes.data(), length)) {
        ++i;
        continue;
      }
      sub.locals.Remove(i);
      moved.push_back({from, to});
    }
    return moved;
  }

  bool MoveStaticLocalsAndResolveCode() {
    SubprogramTable& subs = model_.subprograms();
    for (int32_t s = 0; s < subs.Count(); ++s) {
      Subprogram& sub = *subs.At(s);
      // Rows count as the user's document shows them, with the static locals still in place.
      int32_t firstCodeRow = FirstCodeRow(sub);
      std::vector<MovedVariable> moved = MoveStaticLocals(sub);
      RelinkError error;
      if (RelinkStatements(model_, sub, &moved, &error)) continue;
      const LineTable lines = LineTable::View(sub.Block(kBlockLines));
      int32_t line = error.lineOffset >= 0 ? lines.LastAtOrBefore(error.lineOffset) : -1;
      int32_t row = line >= 0 ? firstCodeRow + line : kSubprogramHeaderRow;
      return FailWith(error.code, std::move(error.text), LinkFailure::Place::kSubprogram,
                      subs.IdAt(s), row, error.lineOffset);
    }
    return true;
  }

  ProgramModel& model_;
  ErrorList& errors_;
  LinkFailure* where_;
};

// Walks user types for the recursion check; types already walked without a fault are not
// walked again (nothing reachable from them can lead back onto the stack).
class RecursionCheck {
 public:
  RecursionCheck(const ProgramModel& model, ErrorList& errors, LinkFailure* where)
      : model_(model), errors_(errors), where_(where) {}

  bool Run() {
    const UserTypeTable& types = model_.userTypes();
    for (int32_t t = 0; t < types.Count(); ++t)
      if (!Enter(types.IdAt(t))) return false;
    return true;
  }

 private:
  bool Enter(ItemId id) {
    for (ItemId entered : stack_) {
      if (entered != id) continue;
      const UserType* type = model_.userTypes().Find(id);
      errors_.Clear();
      errors_.Add(kErrRecursiveType, type ? type->name : std::string());
      if (where_) *where_ = LinkFailure{LinkFailure::Place::kUserType, id, -1, -1};
      return false;
    }
    for (ItemId done : done_)
      if (done == id) return true;
    const UserType* type = model_.userTypes().Find(id);
    stack_.push_back(id);
    for (int32_t m = 0; m < type->members.Count(); ++m) {
      DataTypeCode memberType = TypeAt(type->members, m);
      if (!IsProgramType(memberType)) continue;
      if (!model_.userTypes().Contains(ItemId(memberType))) {
        // A window, report or missing type: no message of its own.
        if (where_) *where_ = LinkFailure{LinkFailure::Place::kUserType, id, m, -1};
        return false;
      }
      if (!Enter(ItemId(memberType))) return false;
    }
    stack_.pop_back();
    done_.push_back(id);
    return true;
  }

  const ProgramModel& model_;
  ErrorList& errors_;
  LinkFailure* where_;
  std::vector<ItemId> stack_;
  std::vector<ItemId> done_;
};

}  // namespace

bool ResolveType(ProgramModel& model, DataTypeCode& type) {
  ItemId id(type);
  const NamedTable* table = nullptr;
  if (IsUserTypeCode(type)) table = &model.userTypes();
  else if (IsWindowTypeCode(type)) table = &model.windows();
  else if (IsReportTypeCode(type)) table = &model.reports();
  else return true;
  int32_t index = -1;
  for (int32_t i = 0; i < table->Count() && index < 0; ++i)
    if (table->IdAt(i) == id) index = i;
  if (index >= 0) return !table->NameAt(index).empty();
  std::string name;
  if (!model.LookupRemovedName(id, &name) || name.empty()) return false;
  ItemId found = table->FindIdByName(name);
  if (!found.valid()) return false;
  type = found.value;
  return true;
}

int32_t ResolveTable(ProgramModel& model, ContainerTable& table) {
  for (int32_t i = 0; i < table.Count(); ++i) {
    if (table.NameAt(i).empty()) continue;
    DataTypeCode type = TypeAt(table, i);
    if (!ResolveType(model, type)) return i;
    if (type != TypeAt(table, i)) SetTypeAt(table, i, type);
  }
  return -1;
}

bool CheckUserTypeRecursion(const ProgramModel& model, ErrorList& errors, LinkFailure* where) {
  return RecursionCheck(model, errors, where).Run();
}

bool LinkNames(ProgramModel& model, ErrorList& errors, LinkFailure* where,
               const LinkStatusSink& status) {
  if (status) status(kLinkingNamesStatus);
  return Linker(model, errors, where).Run();
}

}  // namespace lumo
