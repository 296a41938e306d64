/*
 * Describes the program's objects and core-library types for the compiler. The constructor walks
 * each window found in the model and its unit table, recording each object id's data type and
 * which window owns each program set. KindOfType, Property and Method then build record layouts,
 * property contexts and method contexts on demand. Each is cached in a map and appended to the
 * Program, so it is made once and the returned pointers live as long as the program.
 */
#include "runtime/rt_compile_objects.h"

#include <memory>

#include "libraries/library_manager.h"
#include "model/unit_record.h"
#include "records/core_library.h"
#include "runtime/rt_compiler.h"
#include "units/unit_values.h"

namespace lumo::rt {

namespace {

// The core library's description of library type `type`, or null for types of other
// libraries: the run time holds the core library's types only.
const DataTypeDesc* CoreType(const ProgramModel& model, DataTypeCode type) {
  // Only library number 0 is answered; a type of any other library gives null, as does an index
  // outside the core library's type table.
  if (!IsLibraryType(type) || LibraryNumberOf(type) != 0) return nullptr;
  const LibraryInfo* info = LibraryManager::ProgramLibrary(model, 0);
  const int32_t index = LibraryTypeIndexOf(type);
  if (!info || index < 0 || index >= info->typeCount) return nullptr;
  return &info->types[index];
}

// Font values are held as records; every value kind not listed falls to kInt.
Kind KindOfValue(units::ValueKind k) {
  switch (k) {
    case units::ValueKind::kDouble: return Kind::kDouble;
    case units::ValueKind::kBool: return Kind::kBool;
    case units::ValueKind::kDateTime: return Kind::kDateTime;
    case units::ValueKind::kText: return Kind::kText;
    case units::ValueKind::kBytes: return Kind::kBin;
    case units::ValueKind::kFont: return Kind::kRecord;
    default: return Kind::kInt;
  }
}

}  // namespace

ProgramObjects::ProgramObjects(const ProgramModel& model, const LibraryLookup& libs, Program& program)
    : model_(model), libs_(libs), program_(program) {
  const WindowTable& windows = model.windows();
  for (int32_t w = 0, n = windows.Count(); w < n; ++w) {
    const ItemId windowId = windows.IdAt(w);
    const WindowDef* window = windows.Find(windowId);
    if (!window) continue;
    // A window's data type is its own id value.
    types_[windowId.value] = windowId.value;
    if (window->linkedSet.value) windowOfSet_[window->linkedSet.value] = windowId.value;
    for (int32_t u = 0, count = window->units.Count(); u < count; ++u) {
      const ItemId unitId = window->units.IdAt(u);
      // Entries tagged as the window itself get no type of their own. Menu items take the core
      // menu type without their record being parsed.
      if (unitId.tag() == kTagWindowItself) continue;
      if (unitId.tag() == kTagMenuItem) {
        types_[unitId.value] = LibraryTypeCode(0, corelib::kTypeMenu);
        continue;
      }
      int32_t length = 0;
      const uint8_t* bytes = window->units.At(u, &length);
      UnitRecord record;
      // A unit whose record is missing or fails to parse is left out, so IsObject is false for it.
      if (bytes && UnitRecord::Parse(bytes, length, record)) types_[unitId.value] = record.type;
    }
  }
}

DataTypeCode ProgramObjects::TypeOfObject(uint32_t id) const {
  auto it = types_.find(id);
  return it == types_.end() ? 0 : it->second;
}

uint32_t ProgramObjects::WindowOfSet(uint32_t set) const {
  auto it = windowOfSet_.find(set);
  return it == windowOfSet_.end() ? 0 : it->second;
}

DataTypeCode ProgramObjects::OfLibrary(DataTypeCode type, int32_t library) {
  // The low word holds the type index plus one: a type with low word 5 becomes index 4 of library
  // `library`.
  if (IsLibraryType(type) && (type >> 16) == 0) return LibraryTypeCode(uint32_t(library), (type & 0xFFFFu) - 1);
  return type;
}

Kind ProgramObjects::KindOfType(DataTypeCode type, int32_t* layout) {
  if (IsWindowTypeCode(type)) return Kind::kObject;
  const DataTypeDesc* desc = CoreType(model_, type);
  if (!desc) return Kind::kVoid;
  if (desc->memberCount <= 0) return Kind::kObject;  // windows, units and 菜单
  // A cached layout is reused, so one library record type maps to one layout index.
  if (auto it = layouts_.find(type); it != layouts_.end()) {
    *layout = it->second;
    return Kind::kRecord;
  }
  RecordLayout record;
  for (int32_t i = 0; i < desc->memberCount; ++i) {
    const Kind k = rt::KindOfType(desc->members[i].type);
    // One unsupported member kind, or one array member, makes the whole type kVoid. Nothing is
    // cached then, so later calls try again.
    if (k == Kind::kVoid || desc->members[i].arrayBounds) return Kind::kVoid;
    record.kinds.push_back(k);
    // Library record members are scalars, so they carry no nested layout or array spec.
    record.layouts.push_back(-1);
    record.arrays.push_back(-1);
  }
  // Members with a default start with it (字体: 宋体, 9 points; 矩形: 100 by 100).
  for (int32_t i = 0; i < desc->memberCount; ++i) {
    const MemberInfo& member = desc->members[i];
    if (!(member.flags & kMemberFlagHasDefault)) continue;
    // `initial` is allocated only when some member has a default; otherwise it stays empty.
    if (record.initial.empty()) record.initial.resize(record.kinds.size(), Slot{.l = 0});
    Slot& slot = record.initial[size_t(i)];
    const Kind k = record.kinds[size_t(i)];
    if (k == Kind::kText) {
      const std::string_view text = member.defaultValue.text ? member.defaultValue.text : "";
      slot.b = NewBytes(text.data(), int32_t(text.size()));
      // The default text is kept in the program's string list so that it is released with the
      // program.
      program_.strings.push_back(slot.b);  // released with the program
    } else if (k == Kind::kBool) {
      slot.i = member.defaultValue.number != 0;
    } else if (InInt(k)) {
      slot.i = member.defaultValue.number;
    } else if (k == Kind::kLong) {
      slot.l = member.defaultValue.number;
    } else if (InDouble(k)) {
      slot.d = member.defaultValue.number;
    }
  }
  program_.types.layouts.push_back(std::move(record));
  *layout = int32_t(program_.types.layouts.size() - 1);
  layouts_[type] = *layout;
  return Kind::kRecord;
}

bool ProgramObjects::IsRecordMember(DataTypeCode owner, uint32_t member) const {
  const DataTypeDesc* desc = CoreType(model_, owner);
  // Record members are numbered from 0 up to memberCount - 1.
  return desc && desc->memberCount > 0 && member < uint32_t(desc->memberCount);
}

const PropertyAccess* ProgramObjects::Property(DataTypeCode owner, uint32_t member) {
  if (auto it = properties_.find({owner, member}); it != properties_.end()) return it->second;
  const DataTypeDesc* desc = CoreType(model_, owner);
  // Only member-less (object) types have properties. A failed lookup is not cached.
  if (!desc || desc->memberCount > 0 || member >= uint32_t(desc->propertyCount)) return nullptr;
  const PropertyInfo& info = desc->properties[member];
  auto access = std::make_shared<PropertyAccess>();
  // The window and its units begin with the eight basic properties; 菜单 has own ones only.
  access->property = LibraryTypeIndexOf(owner) == corelib::kTypeMenu ? int32_t(member)
                                                                     : PropertyNumberOfEntry(int32_t(member));
  access->kind = KindOfValue(units::ValueKindOfProperty(info.kind));
  access->name = info.name ? info.name : "";
  // A record-valued property needs the font layout. If that layout cannot be made, the unsaved
  // access is dropped and null is returned.
  if (access->kind == Kind::kRecord &&
      KindOfType(LibraryTypeCode(0, corelib::kTypeFont), &access->layout) != Kind::kRecord)
    return nullptr;
  const PropertyAccess* p = access.get();
  // The program's nativeData owns the context; the cache keeps only the raw pointer.
  program_.nativeData.push_back(std::move(access));
  properties_[{owner, member}] = p;
  return p;
}

const MethodAccess* ProgramObjects::Method(int32_t command) {
  if (auto it = methods_.find(command); it != methods_.end()) return it->second;
  auto access = std::make_shared<MethodAccess>();
  access->command = command;
  const char* name = libs_.CommandName(0, command);
  access->name = name ? name : "";
  // The command's declared return type is read as a core-library type.
  const DataTypeCode result = OfLibrary(libs_.CommandReturnType(0, command), 0);
  access->resultKind = rt::KindOfType(result);
  // A nonzero type with no basic kind falls back to an object or record kind, filling resultLayout
  // for records.
  if (access->resultKind == Kind::kVoid && result != 0) access->resultKind = KindOfType(result, &access->resultLayout);
  const MethodAccess* m = access.get();
  program_.nativeData.push_back(std::move(access));
  methods_[command] = m;
  return m;
}

}  // namespace lumo::rt
