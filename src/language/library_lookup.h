#pragma once
// LibraryLookup: what statement code needs to know about the support libraries of a program,
// addressed by library index (the position in the program's library list) and record index.
// The statement code never touches library records itself; an adapter over the loaded
// libraries implements this, and tests use an in-memory one. Every index may be out of range
// (code comes from files): answer null, 0 or false then.
#include <cstdint>

#include "language/command_codes.h"
#include "model/data_type.h"

namespace lumo {

struct LibraryParameter {
  const char* name = nullptr;
  const char* description = nullptr;
  // A DataTypeCode or an extra argument type (0x80000000 通用型, 0x80000001 数值型, ...). A
  // library type with high word 0 means a type of the command's own library.
  DataTypeCode type = 0;
  // 0x01 has a default value, 0x02 may be omitted, 0x04 takes only a variable, 0x08 only a
  // variable array, 0x10 a variable or a variable array, ...
  int32_t flags = 0;
  int32_t defaultNumber = 0;            // the default of a number or logic parameter
  const char* defaultText = nullptr;    // the default of a text parameter
  bool HasDefault() const { return (flags & 0x01) != 0; }
  bool TakesVariable() const { return (flags & (0x04 | 0x08 | 0x10)) != 0; }
};

class LibraryLookup {
 public:
  virtual ~LibraryLookup() = default;

  // Number of libraries in the program's list (loaded or not).
  virtual int32_t LibraryCount() const = 0;
  // The display name of library `library` (GBK), or null when it is not loaded.
  virtual const char* LibraryName(int32_t /*library*/) const { return nullptr; }
  // Number of commands of library `library` (0 when it is not loaded).
  virtual int32_t CommandCount(int32_t library) const = 0;
  // Name of command `command` of library `library`, or null when there is none.
  virtual const char* CommandName(int32_t library, int32_t command) const = 0;
  virtual const char* CommandEnglishName(int32_t library, int32_t command) const = 0;
  // The command's category from 1, or -1 for a method of a data type (0 when unknown).
  virtual int32_t CommandCategory(int32_t library, int32_t command) const = 0;
  // The command's return type (0 none); a library type with high word 0 is of its own library.
  virtual DataTypeCode CommandReturnType(int32_t library, int32_t command) const = 0;
  // The command code (flow control 1-11, operators 16-32), 0 for other or unknown commands.
  virtual int32_t CommandCode(int32_t library, int32_t command) const = 0;
  // Number of declared parameters (0 when unknown).
  virtual int32_t ParameterCount(int32_t library, int32_t command) const = 0;
  // True when the command's last parameter may be repeated (command flag 0x0020).
  virtual bool RepeatsLastParameter(int32_t library, int32_t command) const = 0;
  // True when the command returns an array of its return type (command flag 0x0040).
  virtual bool ReturnsArray(int32_t /*library*/, int32_t /*command*/) const { return false; }
  // Parameter `index` (from 0) of the command; false when out of range.
  virtual bool Parameter(int32_t library, int32_t command, int32_t index,
                         LibraryParameter* out) const = 0;
  // Number of constants of the library, and the Chinese and English name of constant
  // `constant` (from 0), or null.
  virtual int32_t ConstantCount(int32_t library) const = 0;
  virtual const char* ConstantName(int32_t library, int32_t constant) const = 0;
  virtual const char* ConstantEnglishName(int32_t library, int32_t constant) const = 0;
  // Number of data types of the library (0 when unknown).
  virtual int32_t DataTypeCount(int32_t library) const = 0;
  // Name of data type `type` (from 0), or null.
  virtual const char* DataTypeName(int32_t library, int32_t type) const = 0;
  virtual const char* DataTypeEnglishName(int32_t library, int32_t type) const = 0;
  // The data type's flags word (window unit, container, functional, ...; 0 when unknown).
  virtual uint32_t DataTypeFlags(int32_t library, int32_t type) const = 0;
  // Members (fields of a structure type): their number, names and types.
  virtual int32_t DataTypeMemberCount(int32_t library, int32_t type) const = 0;
  // Name of member `member` (from 0) of data type `type` (a field of a structure type), or null.
  virtual const char* DataTypeMemberName(int32_t library, int32_t type, int32_t member) const = 0;
  // The member's type as programs write it (a type of the member's own library carries that
  // library's number).
  virtual DataTypeCode DataTypeMemberType(int32_t library, int32_t type, int32_t member) const = 0;
  // Methods of a data type: their number and the command index (in the same library) of each.
  virtual int32_t DataTypeMethodCount(int32_t library, int32_t type) const = 0;
  virtual int32_t DataTypeMethod(int32_t library, int32_t type, int32_t index) const = 0;
  // Properties of a window or report unit type: the entries of its property array (for a window
  // unit type the basic entries every unit has come first), their names and the type a value of
  // the property is read and written as (0 for an unknown property kind).
  virtual int32_t DataTypePropertyCount(int32_t library, int32_t type) const = 0;
  virtual const char* DataTypePropertyName(int32_t library, int32_t type, int32_t property) const = 0;
  virtual DataTypeCode DataTypePropertyType(int32_t library, int32_t type, int32_t property) const = 0;
};

// What a member selection (0x39) on a library data type names. A structure type's selections
// name its members; a type without members (a window or report unit type) has its properties
// selected instead. The member number in the code is the index into that list, so the parser
// and the text form read both through this one view.
class LibraryTypeMembers {
 public:
  LibraryTypeMembers(const LibraryLookup& libs, DataTypeCode owner)
      : libs_(libs), library_(LibraryNumberOf(owner)), type_(LibraryTypeIndexOf(owner)) {
    count_ = libs_.DataTypeMemberCount(library_, type_);
    if (count_ <= 0) {
      properties_ = true;
      count_ = libs_.DataTypePropertyCount(library_, type_);
    }
  }
  int32_t Count() const { return count_; }
  bool AreProperties() const { return properties_; }
  // The name and type of entry `index`; null and 0 out of range.
  const char* Name(int32_t index) const {
    return properties_ ? libs_.DataTypePropertyName(library_, type_, index)
                       : libs_.DataTypeMemberName(library_, type_, index);
  }
  DataTypeCode Type(int32_t index) const {
    return properties_ ? libs_.DataTypePropertyType(library_, type_, index)
                       : libs_.DataTypeMemberType(library_, type_, index);
  }

 private:
  const LibraryLookup& libs_;
  int32_t library_;
  int32_t type_;
  int32_t count_ = 0;
  bool properties_ = false;
};

}  // namespace lumo
