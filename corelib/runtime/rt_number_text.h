#pragma once
// Numbers of a running program as decimal text: the one place where a number becomes digits.
// Every command that writes a number (到文本, 输出调试文本, 标准输出, 信息框, 数值到格式文本,
// 数值到大写, 数值到金额) reads it through the rounding below, so that the noise of binary
// fractions (0.1 + 0.2 is 0.30000000000000004 as a double) never shows.
#include <string>

namespace lumo::rt {

// Significant digits of a 双精度小数型 and of a 小数型 written as text.
inline constexpr int kDoubleDigits = 15;
inline constexpr int kFloatDigits = 7;

// The text form of a number: a whole number below 10^15 with all its digits; any other
// rounded to `significant` significant digits without trailing zeros, in the exponent form
// (1.5e+20, 1e-05) when its decimal exponent is below -4 or not below `significant`;
// Infinity, -Infinity and NaN for the values that are not finite. Zero has no sign.
std::string NumberText(double value, int significant = kDoubleDigits);

// The digits of a finite, non-negative number before and after the point, without an
// exponent: rounded to 15 significant digits (so that 0.1 + 0.2 reads as 0.3), the fraction
// without trailing zeros. Numbers from 10^15 on are whole as a double holds them.
void DecimalDigits(double value, std::string* whole, std::string* fraction);

}  // namespace lumo::rt
