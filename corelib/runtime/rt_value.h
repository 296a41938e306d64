#pragma once
// Values of a running program. Every variable, parameter, temporary and return value lives in
// an 8-byte slot whose meaning the compiler fixes from the declared types, so the instructions
// never test a value's type while the program runs.
//
// Texts, byte sets, arrays and records of user data types are reference-counted objects with
// value semantics: assigning one shares it, and a write into an object held more than once
// first copies it (copy on write). A string held by one slot only is appended to in place, so
// building a text in a loop costs time linear in its length. A null object is the empty text,
// the empty array, or a record whose fields all have their zero values.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::rt {

// How a value is held in its slot. Byte, short, integer, logic and subprogram pointers use the
// 32-bit field; the long integer the 64-bit one; float, double and date-time the double (a float
// is rounded to single precision whenever it is stored); texts, byte sets, arrays and records an
// object pointer; a reference (a 参考 parameter, or a place being read or written) a slot pointer.
// A window, a window unit or a menu item (kObject) is held as its item identifier in the 32-bit
// field: a program has at most one live instance of each, so the identifier is the handle.
enum class Kind : uint8_t {
  kVoid,
  kByte,
  kShort,
  kInt,
  kLong,
  kFloat,
  kDouble,
  kBool,
  kDateTime,
  kText,
  kBin,
  kSubPtr,
  kArray,
  kRecord,
  kRef,
  kObject,
  kCount,
};

enum class ObjectType : uint8_t { kBytes, kArray, kRecord };

struct Object {
  int32_t refs;
  ObjectType type;
};

struct Bytes : Object {
  int32_t size;
  int32_t capacity;
  char data[1];  // size bytes, then a NUL (texts are handed to C functions as they are)
};

struct Array;
struct Record;

union Slot {
  int32_t i;
  int64_t l;
  double d;
  Object* o;
  Bytes* b;
  Array* a;
  Record* r;
  Slot* ref;
};
static_assert(sizeof(Slot) == 8);

// An array type: the kind of its elements, the record layout of record elements (-1 else), and
// the dimensions it is declared with (empty or a single 0: no elements until it is given some).
struct ArraySpec {
  Kind element = Kind::kVoid;
  int32_t layout = -1;
  std::vector<int32_t> dims;
};

// A user data type: the kind of every member; a member that is a record names its layout, a
// member that is an array its array spec (both as indexes into the program's tables).
struct RecordLayout {
  std::vector<Kind> kinds;
  std::vector<int32_t> layouts;
  std::vector<int32_t> arrays;
  // The members' values in a new record, where they are not zero (a library type's member
  // defaults, such as 字体's name and size); empty: all zero. Their objects are held elsewhere
  // by the program (a new record retains them).
  std::vector<Slot> initial;
};

// The program's tables of layouts and array specs; objects point into them while they live.
struct TypeTables {
  std::vector<RecordLayout> layouts;
  std::vector<ArraySpec> arrays;
};

struct Array : Object {
  const ArraySpec* spec;
  const TypeTables* tables;
  std::vector<int32_t> dims;
  std::vector<Slot> items;
};

struct Record : Object {
  const RecordLayout* layout;
  const TypeTables* tables;
  Slot fields[1];
};

constexpr bool IsCounted(Kind k) {
  return k == Kind::kText || k == Kind::kBin || k == Kind::kArray || k == Kind::kRecord;
}
constexpr bool IsIntegral(Kind k) {
  return k == Kind::kByte || k == Kind::kShort || k == Kind::kInt || k == Kind::kLong;
}
constexpr bool IsNumeric(Kind k) { return IsIntegral(k) || k == Kind::kFloat || k == Kind::kDouble; }
// Kinds held in the 32-bit field, the 64-bit field and the double.
constexpr bool InInt(Kind k) {
  return k == Kind::kByte || k == Kind::kShort || k == Kind::kInt || k == Kind::kBool ||
         k == Kind::kSubPtr || k == Kind::kObject;
}
constexpr bool InDouble(Kind k) {
  return k == Kind::kFloat || k == Kind::kDouble || k == Kind::kDateTime;
}

// ---- reference counting
void Destroy(Object* o);
inline void Retain(Object* o) {
  if (o) ++o->refs;
}
inline void Release(Object* o) {
  if (o && --o->refs == 0) Destroy(o);
}
// Replaces *slot by `value` (retained), releasing what it held.
template <class T>
inline void Assign(T** slot, T* value) {
  Retain(value);
  Release(*slot);
  *slot = value;
}

// ---- strings
Bytes* NewBytes(const char* data, int32_t size);
inline int32_t SizeOf(const Bytes* b) { return b ? b->size : 0; }
inline std::string_view View(const Bytes* b) {
  return b ? std::string_view(b->data, size_t(b->size)) : std::string_view();
}
// Appends to *slot: in place when the string is held by this slot alone and has room,
// otherwise into a new string with doubled capacity.
void Append(Bytes** slot, std::string_view tail);
// A new string holding a and b one after the other.
Bytes* Concat(std::string_view a, std::string_view b);

// ---- arrays and records
// A new array of a spec with its declared dimensions (every element zero). Null when the
// element count would exceed `maxElements`.
Array* NewArray(const TypeTables& tables, int32_t spec, int64_t maxElements = int64_t(1) << 28);
// A new one-dimensional array of a spec holding `items` (their objects handed over with them).
Array* NewListArray(const TypeTables& tables, int32_t spec, std::vector<Slot> items);
// A new record of a layout: its members' initial values, its array members created with
// their dimensions.
Record* NewRecord(const TypeTables& tables, int32_t layout);
// A copy that shares the elements' objects (each retained).
Array* CloneArray(const Array* a);
Record* CloneRecord(const Record* r);
// Makes *slot an object held by this slot alone, creating it when null (copy on write).
Array* UniqueArray(Array** slot, const TypeTables& tables, int32_t spec);
Record* UniqueRecord(Record** slot, const TypeTables& tables, int32_t layout);

}  // namespace lumo::rt
