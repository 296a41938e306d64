/*
 * Updates a CRC-32 bit by bit, XORing the polynomial in through an all-ones mask when the low bit
 * is set; null data returns 0.
 */
#include "crc32_bitwise.h"

uint32_t LumoCrc32Bitwise(uint32_t crc, const uint8_t* data, size_t length) {
  size_t i;
  int bit;
  if (data == 0) return 0;
  crc = ~crc;
  for (i = 0; i < length; ++i) {
    crc ^= data[i];
    for (bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}
