#pragma once
// DataTypeCode: the 32-bit code of a data type. The top two bits classify it: 10 a system type,
// 01 a program type (the id of a user type, window or report), 00 and 11 a library type
// (library number + 1 in the high word, type number from 1 in the low word); 0 is no type.
#include <cstdint>
#include <string_view>

namespace lumo {

using DataTypeCode = uint32_t;

enum class TypeClass { None, System, Program, Library };

constexpr TypeClass ClassifyType(DataTypeCode code) {
  if (code == 0) return TypeClass::None;
  switch (code >> 30) {
    case 2: return TypeClass::System;
    case 1: return TypeClass::Program;
    default: return TypeClass::Library;
  }
}

constexpr bool IsSystemType(DataTypeCode c) { return ClassifyType(c) == TypeClass::System; }
constexpr bool IsProgramType(DataTypeCode c) { return ClassifyType(c) == TypeClass::Program; }
constexpr bool IsLibraryType(DataTypeCode c) { return ClassifyType(c) == TypeClass::Library; }

// Program type codes split by their top nibble.
constexpr bool IsUserTypeCode(DataTypeCode c) { return (c >> 28) == 4; }
constexpr bool IsWindowTypeCode(DataTypeCode c) { return (c >> 28) == 5; }
constexpr bool IsReportTypeCode(DataTypeCode c) { return (c >> 28) == 6; }

// Library types: `library` is the position in the program's library list (from 0), `type` the
// type index within the library (from 0).
constexpr DataTypeCode LibraryTypeCode(uint32_t library, uint32_t type) {
  return ((library + 1) << 16) | ((type + 1) & 0xFFFFu);
}
constexpr int32_t LibraryNumberOf(DataTypeCode c) { return int32_t(c >> 16) - 1; }
constexpr int32_t LibraryTypeIndexOf(DataTypeCode c) { return int32_t(c & 0xFFFFu) - 1; }

// The system types.
enum SystemType : DataTypeCode {
  kTypeByte = 0x80000101,
  kTypeShort = 0x80000201,
  kTypeInt = 0x80000301,
  kTypeInt64 = 0x80000401,
  kTypeFloat = 0x80000501,
  kTypeDouble = 0x80000601,
  kTypeBool = 0x80000002,
  kTypeDateTime = 0x80000003,
  kTypeText = 0x80000004,
  kTypeBin = 0x80000005,
  kTypeSubPtr = 0x80000006,
};

struct SystemTypeInfo {
  DataTypeCode code;
  const char* name;       // Chinese name, e.g. "整数型"
  const char* inputName;  // English input name, e.g. "int"
  const char* sizeText;   // the size stated to the user
};

inline constexpr int kSystemTypeCount = 11;
extern const SystemTypeInfo kSystemTypes[kSystemTypeCount];

// The entry of a system type code, or null.
const SystemTypeInfo* FindSystemType(DataTypeCode code);
// The system type with this Chinese or English input name (name comparison of the language), or null.
const SystemTypeInfo* FindSystemTypeByName(std::string_view name);

}  // namespace lumo
