#pragma once
// What the compiler knows about the objects of a program and the library data types it holds:
// the windows with their units and menu items (values of kind kObject, named by their item
// identifiers), the window-unit types and 菜单 (object handles), 矩形 and 字体 (records whose
// layouts are made from the library's member records), and the properties and methods that
// statements select on objects.
#include <cstdint>
#include <map>
#include <string>

#include "language/library_lookup.h"
#include "model/program_model.h"
#include "runtime/rt_objects.h"
#include "runtime/rt_program.h"

namespace lumo::rt {

// The member commands of the core library: the methods of windows and units, and among them
// the methods of the two database units.
inline constexpr int32_t kFirstMethod = 184;
inline constexpr int32_t kLastMethod = 219;
inline constexpr int32_t kFirstDatabaseMethod = 211;
// 载入.
inline constexpr int32_t kCoreLoadWindow = 77;

class ProgramObjects {
 public:
  ProgramObjects(const ProgramModel& model, const LibraryLookup& libs, Program& program);

  // Whether `id` names a window, or a unit or menu item of a window's unit table; the data
  // type of its value (the window's type code, or the unit's library type).
  bool IsObject(uint32_t id) const { return types_.count(id) != 0; }
  DataTypeCode TypeOfObject(uint32_t id) const;
  // The window whose program set is `set`, or 0.
  uint32_t WindowOfSet(uint32_t set) const;

  // How a value of library or window type `type` is held: kObject (windows, window units,
  // 菜单), kRecord with *layout (a library type with members: 矩形, 字体), else kVoid.
  Kind KindOfType(DataTypeCode type, int32_t* layout);
  // A library type code whose high word is 0 (a type of the command's own library) as a type
  // of library `library`.
  static DataTypeCode OfLibrary(DataTypeCode type, int32_t library);

  // The property that member selection `member` names on a value of library type `owner`
  // (kept in the program for its call sites), or null when there is none.
  const PropertyAccess* Property(DataTypeCode owner, uint32_t member);
  // Whether library type `owner` has members (a record type) of which `member` is one.
  bool IsRecordMember(DataTypeCode owner, uint32_t member) const;

  // The context of a call of member command `command` (kept in the program).
  const MethodAccess* Method(int32_t command);

 private:
  const ProgramModel& model_;
  const LibraryLookup& libs_;
  Program& program_;
  std::map<uint32_t, DataTypeCode> types_;   // objects
  std::map<uint32_t, uint32_t> windowOfSet_;
  std::map<DataTypeCode, int32_t> layouts_;  // record layouts of library types
  std::map<std::pair<DataTypeCode, uint32_t>, const PropertyAccess*> properties_;
  std::map<int32_t, const MethodAccess*> methods_;
};

}  // namespace lumo::rt
