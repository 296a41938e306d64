#pragma once
// Command codes: the 16-bit field of a library command record that marks the commands the
// language itself understands (flow control 1-11, operators 16-32) and the MP3 run-time marker.
// The statement language reads them through LibraryLookup; the library records carry them.
#include <cstdint>

namespace lumo {

enum CommandCode : int16_t {
  kCodeNone = 0,
  kCodeIf = 1,              // 如果
  kCodeIfTrue = 2,          // 如果真
  kCodeSwitch = 3,          // 判断
  kCodeWhileHead = 4,       // 判断循环首
  kCodeWhileTail = 5,       // 判断循环尾
  kCodeDoHead = 6,          // 循环判断首
  kCodeDoTail = 7,          // 循环判断尾
  kCodeForEachHead = 8,     // 容器循环首
  kCodeForEachTail = 9,     // 容器循环尾
  kCodeCountHead = 10,      // 计次循环首
  kCodeCountTail = 11,      // 计次循环尾
  kCodeNegate = 16,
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
  kCodeAssign = 32,
  kCodeNeedsMp3Runtime = 41,
};
inline constexpr bool IsFlowControlCode(int32_t c) { return c >= kCodeIf && c <= kCodeCountTail; }
inline constexpr bool IsOperatorCode(int32_t c) { return c >= kCodeNegate && c <= kCodeAssign; }
inline constexpr bool IsLoopHeadCode(int32_t c) {
  return c == kCodeWhileHead || c == kCodeDoHead || c == kCodeForEachHead || c == kCodeCountHead;
}

inline constexpr bool IsLoopTailCode(int32_t c) {
  return c == kCodeWhileTail || c == kCodeDoTail || c == kCodeForEachTail || c == kCodeCountTail;
}

}  // namespace lumo
