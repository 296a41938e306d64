#include "programfile/xor4sum.h"

#include "base/le.h"

namespace lumo {

uint32_t Xor4Sum(const uint8_t* data, size_t size) {
  uint8_t acc[4] = {0, 0, 0, 0};
  size_t i = 0;
  // Whole words first; the byte lanes line up because i advances by 4.
  for (; i + 4 <= size; i += 4) {
    acc[0] ^= data[i];
    acc[1] ^= data[i + 1];
    acc[2] ^= data[i + 2];
    acc[3] ^= data[i + 3];
  }
  for (; i < size; ++i) acc[i & 3] ^= data[i];
  return LoadLE32(acc);
}

}  // namespace lumo
