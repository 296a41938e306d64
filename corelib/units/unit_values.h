#pragma once
// The property values of the core library's windows and window units, and the property data
// that a unit record carries for them (the rest of the record after its common fields).
//
// One field list per unit type drives reading, writing and the defaults: the list is the unit
// type's own properties as the library records describe them (entries 8 onward of its property
// array), each held under the value kind of its property kind, with the default value of a new
// unit. The layout of the property data (documented in docs/corelib.md, "Unit property data"):
//
//   uint32 mark 0x554D554C ("LUMU")   uint32 layout version (1)
//   uint32 property count n           then n values in property order, each:
//     uint8 value kind, then  int/bool: int32 | double/date-time: 8-byte IEEE double |
//     text/bytes: uint32 byte count + bytes | font: text name, int32 size, uint8 style bits,
//     int32 angle
//
// Readers never trust the data: every count is bounded by what is left, a value of the wrong
// kind or an unknown version gives the unit type's defaults and a message. Data written by an
// older layout with fewer properties keeps its values and takes defaults for the rest.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {
struct PropertyInfo;
}

namespace lumo::units {

// kOmitted marks an optional argument of a method call that the program left out (the method
// then keeps what it would change otherwise); it is never a property's value and never stored.
enum class ValueKind : uint8_t { kOmitted = 0, kInt = 1, kDouble = 2, kBool = 3, kDateTime = 4, kText = 5, kBytes = 6, kFont = 7 };

// The colour value that means "the system's colour" (property kind 1017, 默认) or
// "transparent" (kind 1015); other colours are COLORREF values 0x00BBGGRR.
inline constexpr int32_t kColourDefault = int32_t(0xFF000000u);

// A font (the core library's data type 字体: 字体名称, 字体大小, 加粗, 倾斜, 下划线, 删除线, 角度).
struct FontValue {
  std::string name;  // GBK; empty: the system's default font
  int32_t size = 9;  // points
  bool bold = false, italic = false, underline = false, strikeout = false;
  int32_t angle = 0;  // tenths of a degree
  bool operator==(const FontValue&) const = default;
};

// One property value. `i` holds integers, logic values (0 or 1), choice indexes and colours;
// `d` numbers and date-times; `bytes` texts (GBK, no terminator) and byte sets (pictures,
// icons, sounds, item lists); `font` fonts.
struct Value {
  ValueKind kind = ValueKind::kInt;
  int32_t i = 0;
  double d = 0;
  std::string bytes;
  FontValue font;

  static Value Omitted() { Value x; x.kind = ValueKind::kOmitted; return x; }
  static Value Int(int32_t v) { Value x; x.kind = ValueKind::kInt; x.i = v; return x; }
  static Value Bool(bool v) { Value x; x.kind = ValueKind::kBool; x.i = v ? 1 : 0; return x; }
  static Value Double(double v) { Value x; x.kind = ValueKind::kDouble; x.d = v; return x; }
  static Value DateTime(double v) { Value x; x.kind = ValueKind::kDateTime; x.d = v; return x; }
  static Value Text(std::string v) { Value x; x.kind = ValueKind::kText; x.bytes = std::move(v); return x; }
  static Value Bytes(std::string v) { Value x; x.kind = ValueKind::kBytes; x.bytes = std::move(v); return x; }
  static Value Font(FontValue v) { Value x; x.kind = ValueKind::kFont; x.font = std::move(v); return x; }
  bool operator==(const Value&) const = default;
};

// The value kind under which a property of library property kind `propertyKind` (1001 ...
// 1024) is held: integers, choices and colours kInt, 1002 kDouble, 1003 kBool, 1004 kDateTime,
// texts kText, pictures and other data kBytes, 1013 kFont.
ValueKind ValueKindOfProperty(int16_t propertyKind);

// The own properties of the core library's data type at position `typeIndex` (the window is 0,
// the units follow the library's type table): how many there are (0 for a type without
// properties or out of range), the value kind of property n (from 0, the library's own
// property number), and its value in a new unit.
int32_t OwnPropertyCount(int32_t typeIndex);
// The record of own property `property` of a unit type (entry property + 8), or null.
const PropertyInfo* OwnPropertyRecord(int32_t typeIndex, int32_t property);
ValueKind PropertyValueKind(int32_t typeIndex, int32_t property);
Value DefaultValue(int32_t typeIndex, int32_t property);

// All own property values of one unit, in property order.
struct UnitValues {
  int32_t typeIndex = -1;
  std::vector<Value> values;
  bool operator==(const UnitValues&) const = default;
};

UnitValues DefaultValues(int32_t typeIndex);

// The property data of `values` in the layout above.
std::vector<uint8_t> EncodeValues(const UnitValues& values);

// Reads property data of a unit of type `typeIndex` into *out. Empty data (a unit the
// environment created without any) gives the defaults and true. Damaged, foreign or
// mismatching data gives the defaults, false and a message in *message (GBK) that says what
// was wrong; the caller shows it where the unit is being created.
bool DecodeValues(int32_t typeIndex, const uint8_t* data, size_t size, UnitValues* out,
                  std::string* message);

}  // namespace lumo::units
