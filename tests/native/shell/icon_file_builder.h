#pragma once
// Builds icon files for tests: a directory of images, each a real device-independent bitmap
// (header, palette, colour bits and mask) so that the same bytes also draw as an icon.
#include <cstdint>
#include <vector>

namespace lumo::test {

struct IconImageSpec {
  int size;      // width and height in pixels
  int bitCount;  // 4 (16 colours) or 8 (256 colours)
};

inline void PutU16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}

// One image: a diagonal split of two palette colours, fully opaque.
inline std::vector<uint8_t> IconImage(const IconImageSpec& spec) {
  const int n = spec.size;
  const int colours = 1 << spec.bitCount;
  std::vector<uint8_t> b;
  PutU32(b, 40);
  PutU32(b, uint32_t(n));
  PutU32(b, uint32_t(n * 2));  // colour bits and mask
  PutU16(b, 1);
  PutU16(b, uint32_t(spec.bitCount));
  PutU32(b, 0);
  PutU32(b, 0);
  PutU32(b, 0);
  PutU32(b, 0);
  PutU32(b, 0);
  PutU32(b, 0);
  for (int i = 0; i < colours; ++i) {  // palette: blue, red, then greys
    const uint8_t g = uint8_t(i * 255 / colours);
    if (i == 1) PutU32(b, 0x00C00000u);        // blue (B, G, R, 0 in memory)
    else if (i == 2) PutU32(b, 0x000000E0u);   // red
    else PutU32(b, uint32_t(g) * 0x010101u);
  }
  const int xorStride = ((n * spec.bitCount + 31) / 32) * 4;
  for (int y = 0; y < n; ++y) {
    std::vector<uint8_t> row(size_t(xorStride), 0);
    for (int x = 0; x < n; ++x) {
      const uint8_t index = x > y ? 1 : 2;
      if (spec.bitCount == 4) row[size_t(x / 2)] |= uint8_t(x % 2 ? index : index << 4);
      else row[size_t(x)] = index;
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  const int andStride = ((n + 31) / 32) * 4;
  b.insert(b.end(), size_t(andStride * n), 0);  // all opaque
  return b;
}

// An icon file with the images in order.
inline std::vector<uint8_t> IconFile(const std::vector<IconImageSpec>& specs) {
  std::vector<std::vector<uint8_t>> images;
  for (const auto& s : specs) images.push_back(IconImage(s));
  std::vector<uint8_t> b;
  PutU16(b, 0);
  PutU16(b, 1);
  PutU16(b, uint32_t(specs.size()));
  uint32_t offset = uint32_t(6 + 16 * specs.size());
  for (size_t i = 0; i < specs.size(); ++i) {
    b.push_back(uint8_t(specs[i].size));
    b.push_back(uint8_t(specs[i].size));
    b.push_back(specs[i].bitCount == 4 ? 16 : 0);
    b.push_back(0);
    PutU16(b, 1);
    PutU16(b, uint32_t(specs[i].bitCount));
    PutU32(b, uint32_t(images[i].size()));
    PutU32(b, offset);
    offset += uint32_t(images[i].size());
  }
  for (const auto& img : images) b.insert(b.end(), img.begin(), img.end());
  return b;
}

}  // namespace lumo::test
