#pragma once
// LibraryLookup: what statement code needs to know about the support libraries of a program,
// addressed by library index (the position in the program's library list) and record index.
// The statement code never touches library records itself; an adapter over the loaded
// libraries implements this, and tests use an in-memory one. Every index may be out of range
// (code comes from files): answer null, 0 or false then.
#include <cstdint>

#include "model/data_type.h"

namespace lumo {

// Command codes carried by library commands: flow control and operators.
enum CommandCode : int32_t {
  kCodeIf = 1,             // 如果
  kCodeIfTrue = 2,         // 如果真
  kCodeSwitch = 3,         // 判断
  kCodeWhileHead = 4,      // 判断循环首
  kCodeWhileTail = 5,
  kCodeDoHead = 6,         // 循环判断首
  kCodeDoTail = 7,
  kCodeForEachHead = 8,    // 容器循环首
  kCodeForEachTail = 9,
  kCodeCountHead = 10,     // 计次循环首
  kCodeCountTail = 11,
  kCodeNegate = 16,        // first operator code
  kCodeMultiply = 17,
  kCodeDivide = 18,
  kCodeIntDivide = 19,
  kCodeRemainder = 20,
  kCodeAdd = 21,
  kCodeSubtract = 22,
  kCodeEqual = 23,
  kCodeNotEqual = 24,
  kCodeLess = 25,
  kCodeGreater = 26,
  kCodeLessEqual = 27,
  kCodeGreaterEqual = 28,
  kCodeApproxEqual = 29,
  kCodeAnd = 30,
  kCodeOr = 31,
  kCodeAssign = 32,        // last operator code
};

constexpr bool IsOperatorCode(int32_t code) { return code >= kCodeNegate && code <= kCodeAssign; }
constexpr bool IsLoopHeadCode(int32_t code) {
  return code == kCodeWhileHead || code == kCodeDoHead || code == kCodeForEachHead ||
         code == kCodeCountHead;
}
constexpr bool IsLoopTailCode(int32_t code) {
  return code == kCodeWhileTail || code == kCodeDoTail || code == kCodeForEachTail ||
         code == kCodeCountTail;
}

struct LibraryParameter {
  const char* name = nullptr;
  const char* description = nullptr;
  // A DataTypeCode or an extra argument type (0x80000000 通用型, 0x80000001 数值型, ...). A
  // library type with high word 0 means a type of the command's own library.
  DataTypeCode type = 0;
};

class LibraryLookup {
 public:
  virtual ~LibraryLookup() = default;

  // Name of command `command` of library `library`, or null when there is none.
  virtual const char* CommandName(int32_t library, int32_t command) const = 0;
  // The command code (flow control 1-11, operators 16-32), 0 for other or unknown commands.
  virtual int32_t CommandCode(int32_t library, int32_t command) const = 0;
  // Number of declared parameters (0 when unknown).
  virtual int32_t ParameterCount(int32_t library, int32_t command) const = 0;
  // True when the command's last parameter may be repeated (command flag 0x0020).
  virtual bool RepeatsLastParameter(int32_t library, int32_t command) const = 0;
  // Parameter `index` (from 0) of the command; false when out of range.
  virtual bool Parameter(int32_t library, int32_t command, int32_t index,
                         LibraryParameter* out) const = 0;
  // Name of constant `constant` (from 0), or null.
  virtual const char* ConstantName(int32_t library, int32_t constant) const = 0;
  // Number of data types of the library (0 when unknown).
  virtual int32_t DataTypeCount(int32_t library) const = 0;
  // Name of data type `type` (from 0), or null.
  virtual const char* DataTypeName(int32_t library, int32_t type) const = 0;
  // Name of member `member` (from 0) of data type `type` (a field of a structure type), or null.
  virtual const char* DataTypeMemberName(int32_t library, int32_t type, int32_t member) const = 0;
};

}  // namespace lumo
