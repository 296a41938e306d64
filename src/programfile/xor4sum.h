#pragma once
#include <cstddef>
#include <cstdint>

namespace lumo {

// Checksum of section headers and section data: byte i is XORed into accumulator byte (i mod 4);
// the accumulator is read as a little-endian 32-bit value. The sum of an empty block is 0.
uint32_t Xor4Sum(const uint8_t* data, size_t size);

}  // namespace lumo
