#pragma once
// The array-bounds field of a container record: a count byte n; n = 0 is no array; n = 1..200 is
// followed by n signed 32-bit dimension sizes (one dimension of size 0: size set at run time);
// n above 200 is followed by one 32-bit value that is carried unchanged and shown as empty text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

inline constexpr int kMaxArrayDimensions = 200;

// Byte length of the field starting at p, or -1 when fewer than that many bytes are available.
int32_t ArrayBoundsFieldLength(const uint8_t* p, int32_t available);

// The field of "no array" (the count byte 0).
inline std::vector<uint8_t> NoArrayBounds() { return {0}; }
// A field holding these dimension sizes (at most 200; more fail with an empty result).
std::vector<uint8_t> MakeArrayBounds(const std::vector<int32_t>& dims);

// The dimension sizes of a field; empty for no array, for a count above 200 and for a field
// that is cut short.
std::vector<int32_t> ArrayDimensions(const uint8_t* p, int32_t available);

// Parses the editor's text of the "数组" column into a field. Decimal numbers separated by ",";
// spaces are ignored; full-width digits, comma and space count as their ASCII forms; any other
// character fails. "0" alone (or the full-width zero) is one dimension of size 0; otherwise
// dimensions of size 0 are dropped; more than 200 dimensions, or a number beyond the 32-bit
// range, fail.
bool ParseArrayBounds(std::string_view text, std::vector<uint8_t>& field);

// The sizes joined by ","; empty for no array, a count byte above 200 and a truncated field.
std::string FormatArrayBounds(const uint8_t* p, int32_t available);
inline std::string FormatArrayBounds(const std::vector<uint8_t>& f) {
  return FormatArrayBounds(f.data(), int32_t(f.size()));
}

}  // namespace lumo
