/*
 * Converts the array-bounds field between its bytes, its list of dimension sizes and the editor's
 * text. Parsing normalises the text, builds the list and encodes it with MakeArrayBounds;
 * formatting decodes the field through ArrayDimensions.
 */
#include "model/array_bounds.h"

#include "base/le.h"

namespace lumo {

int32_t ArrayBoundsFieldLength(const uint8_t* p, int32_t available) {
  if (!p || available < 1) return -1;
  uint8_t n = p[0];
  // Example: n = 3 takes 1 + 12 = 13 bytes; n = 201 takes the count byte and one 32-bit value, 5
  // bytes.
  int32_t len = n == 0 ? 1 : (n <= kMaxArrayDimensions ? 1 + 4 * n : 5);
  return len <= available ? len : -1;
}

std::vector<uint8_t> MakeArrayBounds(const std::vector<int32_t>& dims) {
  if (dims.size() > size_t(kMaxArrayDimensions)) return {};
  std::vector<uint8_t> f;
  ByteWriter w(f);
  w.U8(uint8_t(dims.size()));
  for (int32_t d : dims) w.I32(d);
  return f;
}

std::vector<int32_t> ArrayDimensions(const uint8_t* p, int32_t available) {
  std::vector<int32_t> dims;
  if (ArrayBoundsFieldLength(p, available) < 0) return dims;
  uint8_t n = p[0];
  // A count above 200 is a valid field but holds no sizes, so the result is empty.
  if (n > kMaxArrayDimensions) return dims;
  for (int i = 0; i < n; ++i) dims.push_back(int32_t(LoadLE32(p + 1 + 4 * i)));
  return dims;
}

bool ParseArrayBounds(std::string_view text, std::vector<uint8_t>& field) {
  // Normalise: full-width forms to ASCII, spaces dropped, anything else fails.
  std::string s;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t c = uint8_t(text[i]);
    if (c == ' ') continue;
    if ((c >= '0' && c <= '9') || c == ',') {
      s.push_back(char(c));
      continue;
    }
    if (i + 1 < text.size()) {
      uint8_t t = uint8_t(text[i + 1]);
      if (c == 0xA3 && t >= 0xB0 && t <= 0xB9) {
        s.push_back(char('0' + (t - 0xB0)));
        ++i;
        continue;
      }
      if (c == 0xA3 && t == 0xAC) {
        s.push_back(',');
        ++i;
        continue;
      }
      if (c == 0xA1 && t == 0xA1) {
        ++i;
        continue;
      }
    }
    return false;
  }
  if (s == "0") {
    field = MakeArrayBounds({0});
    return true;
  }
  std::vector<int32_t> dims;
  size_t pos = 0;
  // Running to pos == size reads the last number after the final comma; an empty piece gives 0.
  // Example: "3,,4" gives dimensions 3 and 4, while "00" or an empty text give none and so encode
  // no array.
  while (pos <= s.size()) {
    size_t comma = s.find(',', pos);
    if (comma == std::string::npos) comma = s.size();
    int64_t v = 0;
    for (size_t k = pos; k < comma; ++k) {
      v = v * 10 + (s[k] - '0');
      // Checked after each digit, so v stays far below the 64-bit limit.
      if (v > 0x7FFFFFFF) return false;
    }
    if (v > 0) {
      if (dims.size() == size_t(kMaxArrayDimensions)) return false;
      dims.push_back(int32_t(v));
    }
    pos = comma + 1;
  }
  field = MakeArrayBounds(dims);
  return true;
}

std::string FormatArrayBounds(const uint8_t* p, int32_t available) {
  std::string out;
  std::vector<int32_t> dims = ArrayDimensions(p, available);
  for (size_t i = 0; i < dims.size(); ++i) {
    if (i) out.push_back(',');
    out += std::to_string(dims[i]);
  }
  return out;
}

}  // namespace lumo
