#pragma once
// Safe access to support library records. A library is another module: its counts, pointers
// and texts are never used blindly. Every helper here treats a null record, a null array, a
// negative count and a null text as empty, and caps counts so that a damaged record cannot
// make a walk run away.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "libraries/library_records.h"

namespace lumo {

// Upper bound of any count taken from a record (commands, types, arguments, texts of a list).
inline constexpr int32_t kMaxRecordCount = 65535;

// ---------------------------------------------------------------------------------------------
// Validity of the record GetLibInf returned.

enum class LibraryValidity {
  kValid,
  kNullRecord,
  kWrongFormatMark,
  kNoNotifyFunction,
  kBadMajorVersion,
  kEmptySignature,
  kEmptyName,
};

// Checks, in this order: non-null record, format mark 20000101, notify function, major
// version above 0, non-empty signature, non-empty name.
LibraryValidity CheckLibraryValidity(const LibraryInfo* info);
inline bool IsValidLibrary(const LibraryInfo* info) {
  return CheckLibraryValidity(info) == LibraryValidity::kValid;
}
// A short English reason for logs and tests ("wrong format mark", ...).
const char* LibraryValidityReason(LibraryValidity v);

// ---------------------------------------------------------------------------------------------
// Texts.

inline const char* SafeText(const char* p) { return p ? p : ""; }
inline bool IsEmptyText(const char* p) { return !p || !*p; }
inline std::string_view TextView(const char* p) { return p ? std::string_view(p) : std::string_view(); }

// Consecutive zero-terminated texts ended by an empty text (pick lists, the tool menu), at most
// `cap` texts. A null list is empty.
std::vector<std::string_view> TextList(const char* list, int32_t cap = kMaxRecordCount);

// ---------------------------------------------------------------------------------------------
// Arrays of a record. Each is empty when the pointer is null or the count is not positive.

template <typename T>
inline std::span<const T> RecordSpan(const T* p, int32_t count) {
  if (!p || count <= 0) return {};
  if (count > kMaxRecordCount) count = kMaxRecordCount;
  return std::span<const T>(p, size_t(count));
}

inline std::span<const DataTypeDesc> DataTypes(const LibraryInfo* lib) {
  return lib ? RecordSpan(lib->types, lib->typeCount) : std::span<const DataTypeDesc>();
}
inline std::span<const CommandInfo> Commands(const LibraryInfo* lib) {
  return lib ? RecordSpan(lib->commands, lib->commandCount) : std::span<const CommandInfo>();
}
inline std::span<const ConstantInfo> Constants(const LibraryInfo* lib) {
  return lib ? RecordSpan(lib->constants, lib->constantCount) : std::span<const ConstantInfo>();
}
inline std::span<const ArgInfo> Args(const CommandInfo& c) { return RecordSpan(c.args, c.argCount); }
inline std::span<const EventInfo> Events(const DataTypeDesc& t) {
  return RecordSpan(t.events, t.eventCount);
}
inline std::span<const PropertyInfo> Properties(const DataTypeDesc& t) {
  return RecordSpan(t.properties, t.propertyCount);
}
inline std::span<const MemberInfo> Members(const DataTypeDesc& t) {
  return RecordSpan(t.members, t.memberCount);
}
inline std::span<const int32_t> MemberCommandIndexes(const DataTypeDesc& t) {
  return RecordSpan(t.memberCommands, t.memberCommandCount);
}
inline std::span<const EventArgInfo> EventArgs(const EventInfo& e) {
  return RecordSpan(e.args, e.argCount);
}

// Element i of a library's arrays, or null when i is out of range.
const CommandInfo* CommandAt(const LibraryInfo* lib, int32_t index);
const DataTypeDesc* DataTypeAt(const LibraryInfo* lib, int32_t index);
const ConstantInfo* ConstantAt(const LibraryInfo* lib, int32_t index);

// The first command of the library carrying this command code, or -1 (flow control and
// operators are found this way).
int32_t FindCommandByCode(const LibraryInfo* lib, int32_t code);

// ---------------------------------------------------------------------------------------------
// Command categories.

struct CommandCategory {
  int32_t image;          // 1-based image number from the four leading digits, 0 for none
  std::string_view name;  // the rest of the text
};
// The category texts of a library, parsed. A text without four leading digits is taken whole
// as the name with image 0.
std::vector<CommandCategory> Categories(const LibraryInfo* lib);

inline bool IsMemberCommand(const CommandInfo& c) { return c.category == kMemberCommandCategory; }
// 0-based category a command is listed under: -1 for member commands; 0 when its number is 0
// or beyond the category count.
int32_t CategoryIndexOf(const CommandInfo& c, int32_t categoryCount);
// Whether the library tree lists the command in its categories (not hidden, not unsupported,
// not a member command).
bool IsListedInCategories(const CommandInfo& c);

// ---------------------------------------------------------------------------------------------
// Data type codes.

inline constexpr bool IsSystemTypeCode(uint32_t code) {
  return code == libtype::kByte || code == libtype::kShort || code == libtype::kInt ||
         code == libtype::kInt64 || code == libtype::kFloat || code == libtype::kDouble ||
         code == libtype::kBool || code == libtype::kDateTime || code == libtype::kText ||
         code == libtype::kBin || code == libtype::kSubPtr;
}
inline constexpr bool IsExtraArgTypeCode(uint32_t code) {
  return code == libtype::kAll || code == libtype::kNumeric || code == libtype::kVarRef ||
         code == libtype::kCondition;
}
// A code in a library record that names a library type (top two bits 00 or 11, low word set).
inline constexpr bool IsLibraryTypeCodeInRecord(uint32_t code) {
  uint32_t top = code >> 30;
  return (top == 0 || top == 3) && (code & 0xFFFFu) != 0;
}

// Turns a type code written inside the records of library `ownNumber` into the code used in
// programs: a library type with high word 0 means the library holding the record and gets
// ownNumber + 1; every other code is returned unchanged.
uint32_t ResolveRecordTypeCode(uint32_t code, int32_t ownNumber);

// The library type a record code names inside library `own` (whose number in the program's
// list is ownNumber), or null when it names another library, a system type or nothing, or
// when its index is out of range.
const DataTypeDesc* OwnDataType(const LibraryInfo* own, uint32_t code, int32_t ownNumber);

// The data type under which a property of this kind is read and written; 0 for an unknown kind.
uint32_t PropertyKindDataType(int32_t kind);

// Unit type classification.
inline bool IsWindowUnitType(const DataTypeDesc& t) { return (t.flags & 0x50) == 0x40; }
inline bool IsReportUnitType(const DataTypeDesc& t) { return (t.flags & 0x28) == 0x20; }
inline bool IsWindowItselfType(const DataTypeDesc& t) { return (t.flags & kTypeFlagWindowItself) != 0; }

// Library property number n (>= 0) of a window unit type: entry n + 8; null when out of range.
const PropertyInfo* UnitProperty(const DataTypeDesc& t, int32_t propertyNumber);
// The number of library properties a window unit type has beyond the basic entries.
int32_t UnitPropertyCount(const DataTypeDesc& t);

// The type an event handler returns (0x80000301, 0x80000002, or 0 for none); the type of an
// event parameter.
uint32_t EventReturnType(const EventInfo& e);
inline uint32_t EventArgType(const EventArgInfo& a) {
  return (a.flags & kEventArgFlagBool) ? libtype::kBool : libtype::kInt;
}

// ---------------------------------------------------------------------------------------------
// Tool menu: caption and prompt pairs.

struct ToolMenuItem {
  std::string_view caption;
  std::string_view prompt;
};
// The library's tool items; empty when the menu texts are null. A caption without its prompt
// at the end gets an empty prompt.
std::vector<ToolMenuItem> ToolMenuItems(const LibraryInfo* lib, int32_t cap = 36);

// ---------------------------------------------------------------------------------------------
// Consistency review: every problem in a library's records that the consumers would trip on,
// as English lines ("command 12 (name): argument 2 type 0x00020005 does not resolve"). `core`
// resolves codes of library 0 (0x0001xxxx); pass null when reviewing the core library itself.
// An empty result means the records are consistent.
std::vector<std::string> ReviewLibrary(const LibraryInfo* lib, const LibraryInfo* core);

}  // namespace lumo
