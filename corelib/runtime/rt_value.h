#pragma once
// Values of a running program. Every variable, parameter, temporary and return value lives in
// an 8-byte slot whose meaning the compiler fixes from the declared types, so the instructions
// never test a value's type while the program runs. Texts and byte sets are reference-counted
// byte strings; a string held by one slot only is appended to in place, so building a text in a
// loop costs time linear in its length.
#include <cstdint>
#include <string>
#include <string_view>

namespace lumo::rt {

// How a value is held in its slot. Byte, short, integer, logic and subprogram pointers use the
// 32-bit field; the long integer the 64-bit one; float, double and date-time the double (a float
// is rounded to single precision whenever it is stored); texts and byte sets a Bytes pointer,
// null meaning empty.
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
};

struct Bytes {
  int32_t refs;
  int32_t size;
  int32_t capacity;
  char data[1];  // size bytes, then a NUL (texts are passed to C functions as they are)
};

union Slot {
  int32_t i;
  int64_t l;
  double d;
  Bytes* b;
};
static_assert(sizeof(Slot) == 8);

constexpr bool IsCounted(Kind k) { return k == Kind::kText || k == Kind::kBin; }
constexpr bool IsIntegral(Kind k) {
  return k == Kind::kByte || k == Kind::kShort || k == Kind::kInt || k == Kind::kLong;
}
constexpr bool IsNumeric(Kind k) {
  return IsIntegral(k) || k == Kind::kFloat || k == Kind::kDouble;
}
// Kinds held in the 32-bit field, the 64-bit field and the double.
constexpr bool InInt(Kind k) {
  return k == Kind::kByte || k == Kind::kShort || k == Kind::kInt || k == Kind::kBool ||
         k == Kind::kSubPtr;
}
constexpr bool InDouble(Kind k) {
  return k == Kind::kFloat || k == Kind::kDouble || k == Kind::kDateTime;
}

// ---- reference-counted strings
Bytes* NewBytes(const char* data, int32_t size);
inline void Retain(Bytes* b) {
  if (b) ++b->refs;
}
inline void Release(Bytes* b) {
  if (b && --b->refs == 0) ::operator delete(b);
}
inline int32_t SizeOf(const Bytes* b) { return b ? b->size : 0; }
inline std::string_view View(const Bytes* b) {
  return b ? std::string_view(b->data, size_t(b->size)) : std::string_view();
}
// Replaces *slot by `value` (retained), releasing what it held.
inline void Assign(Bytes** slot, Bytes* value) {
  Retain(value);
  Release(*slot);
  *slot = value;
}
// Appends to *slot: in place when the string is held by this slot alone and has room,
// otherwise into a new string with doubled capacity.
void Append(Bytes** slot, std::string_view tail);
// A new string holding a and b one after the other.
Bytes* Concat(std::string_view a, std::string_view b);

}  // namespace lumo::rt
