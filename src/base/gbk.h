#pragma once
// GBK (code page 936) text helpers. Model text is GBK bytes; a byte 0x81..0xFE followed by
// another byte forms one double-byte character, which comparisons treat as one unit.
#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

inline bool IsGbkLeadByte(uint8_t b) { return b >= 0x81 && b <= 0xFE; }

// Length in bytes of the character starting at s[i] (1 or 2; 1 for a lead byte at the end).
inline size_t GbkCharLength(std::string_view s, size_t i) {
  return (IsGbkLeadByte(uint8_t(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

// Name comparison of the language: ASCII letters compare without regard to case, a GBK
// double-byte character compares as one unit (its trail byte is never case-folded).
bool GbkNamesEqual(std::string_view a, std::string_view b);

// True when `name` starts with `prefix` under the same comparison; the prefix must end on a
// character boundary of `name`.
bool GbkNameStartsWith(std::string_view name, std::string_view prefix);

// The name as names are compared: ASCII letters upper-cased, every GBK double-byte character
// (its trail byte included) left alone, so two different Chinese names never fold together.
std::string GbkFoldName(std::string_view name);

// A message format with its first "%s" replaced by `value`, taken as it is (never as a format).
// '%' is no byte of a GBK double-byte character, so the search never lands inside one.
std::string FillPlaceholder(std::string_view format, std::string_view value);

// ASCII upper-casing of a byte, leaving every other byte alone.
inline uint8_t AsciiUpper(uint8_t c) { return (c >= 'a' && c <= 'z') ? uint8_t(c - 32) : c; }

}  // namespace lumo
