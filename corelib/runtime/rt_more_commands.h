#pragma once
// Commands of the core library implemented outside rt_commands.cpp: full- and half-width
// texts, numbers written in Chinese, formatted numbers, texts read as times, typed data in byte
// sets, and the commands that reach the world outside the program through the host. The
// table of rt_commands.cpp refers to them; the pure conversions are open to the tests.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/rt_machine.h"

namespace lumo::rt {

// ---- texts and conversions (rt_text_commands.cpp)

// Half-width letters, digits, punctuation and blanks of a GBK text as their full-width
// characters, and back; every other character stays as it is.
std::string FullWidthText(std::string_view gbk);
std::string HalfWidthText(std::string_view gbk);
// A number in the financial capitals (大写) in simplified characters (壹贰叁, 拾佰仟, 万亿) or,
// `simplified` false, in traditional ones (壹貳參, 拾佰仟, 萬億); false for a value that is not
// a finite number.
bool ChineseNumberText(double value, bool simplified, std::string* out);
// An amount of money in the same capitals, rounded to the 分, with 元角分 and 整; false for a
// value that is not a finite number.
bool ChineseAmountText(double value, bool simplified, std::string* out);
// A number with `places` digits after the point (-1: as many as it needs, at most 15
// significant digits), optionally with a comma between groups of three digits.
std::string FormattedNumberText(double value, int32_t places, bool thousands);
// A date-time written as users write it (2024年2月29日, 2024-02-29 13:05:09, 2024/2/29, ...);
// false when the text is no valid date-time.
bool ParseTimeText(std::string_view gbk, double* value);

void ToFullWidth(Machine& m, const NativeArgs& a, Slot* result);
void ToHalfWidth(Machine& m, const NativeArgs& a, Slot* result);
void NumberToChinese(Machine& m, const NativeArgs& a, Slot* result);
void NumberToAmount(Machine& m, const NativeArgs& a, Slot* result);
void NumberToFormattedText(Machine& m, const NativeArgs& a, Slot* result);
void ToTime(Machine& m, const NativeArgs& a, Slot* result);

// ---- byte sets (rt_bin_commands.cpp)

// The type numbers of 取字节集数据 (the values of the constants #字节型 ... #文本型).
enum BinDataType : int32_t {
  kBinByte = 1, kBinShort, kBinInt, kBinLong, kBinFloat, kBinDouble, kBinBool, kBinDateTime, kBinText,
};
// The kind of value 取字节集数据 gives for a type number; Kind::kVoid for no valid number.
Kind BinDataKind(int32_t type);
// For a command whose result type is chosen by a type number given as a constant argument,
// the position of that argument; -1 for every other command.
int32_t ResultTypeArgument(int32_t command);

void GetBinData(Machine& m, const NativeArgs& a, Slot* result);
void FindBin(Machine& m, const NativeArgs& a, Slot* result);
void ReplaceBin(Machine& m, const NativeArgs& a, Slot* result);

// ---- the world outside the program (rt_system_commands.cpp)

void RunCommand(Machine& m, const NativeArgs& a, Slot* result);
void DoEventsCommand(Machine& m, const NativeArgs& a, Slot* result);
void StartTime(Machine& m, const NativeArgs& a, Slot* result);
void BeepCommand(Machine& m, const NativeArgs& a, Slot* result);
void ScreenWidthCommand(Machine& m, const NativeArgs& a, Slot* result);
void ScreenHeightCommand(Machine& m, const NativeArgs& a, Slot* result);
void GetClipboardCommand(Machine& m, const NativeArgs& a, Slot* result);
void SetClipboardCommand(Machine& m, const NativeArgs& a, Slot* result);
void ClipboardHasTextCommand(Machine& m, const NativeArgs& a, Slot* result);
void ClearClipboardCommand(Machine& m, const NativeArgs& a, Slot* result);
void PlayMusicCommand(Machine& m, const NativeArgs& a, Slot* result);
void PlayMp3Command(Machine& m, const NativeArgs& a, Slot* result);
void StopMusicCommand(Machine& m, const NativeArgs& a, Slot* result);
void PauseCommand(Machine& m, const NativeArgs& a, Slot* result);
void CheckCommand(Machine& m, const NativeArgs& a, Slot* result);
void DiskSerialCommand(Machine& m, const NativeArgs& a, Slot* result);

}  // namespace lumo::rt
