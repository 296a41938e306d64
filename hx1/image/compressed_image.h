#pragma once
// CompressedImage: the form in which the executable builder stores a file inside a built
// program and the loader stub unpacks it again.
//
//   offset 0  32-bit LE magic 0x033E0F0D
//   offset 4  32-bit LE size of the uncompressed file
//   offset 8  a zlib (RFC 1950) stream of the file
//
// Portable: the DLL hx1.lmx wraps CompressImageInto in its Compress export; the tests use
// InflateImage to check what it writes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "libraries/compress_call.h"

namespace hx1 {

inline constexpr uint32_t kCompressedImageMagic = 0x033E0F0D;
inline constexpr size_t kCompressedImageHeaderSize = 8;
// Largest input taken: the size field is 32 bits and the DLL's lengths are signed 32-bit
// values, so nothing larger could be handed over or described.
inline constexpr size_t kMaxImageInput = 0x7FFFFFFF;

// Capacity that always holds the CompressedImage of n input bytes; 0 when n is above
// kMaxImageInput.
size_t CompressedImageBound(size_t n);

// Writes the CompressedImage of data[0..n) into out[0..capacity) and returns its length, or
// 0 when the input is too large or the capacity too small (out is then left in an unspecified
// state). data may be null when n is 0.
size_t CompressImageInto(const uint8_t* data, size_t n, uint8_t* out, size_t capacity);

// The CompressedImage of data[0..n); empty when n is above kMaxImageInput.
std::vector<uint8_t> CompressImage(const uint8_t* data, size_t n);

// The Compress export itself (its contract is in libraries/compress_call.h): with a null
// destination and capacity 0 the capacity that always suffices; otherwise the length written
// into destination[0..capacity); -1 for a bad argument or a capacity too small. The DLL exports
// it; where no DLL is loaded (native lumoc, tests, benchmarks) the builder calls it directly.
int32_t LUMO_STDCALL CompressCall(uint8_t* destination, int32_t capacity, const uint8_t* source,
                                  int32_t length);

// The file stored in a CompressedImage, or nothing when the image is short, has another magic,
// holds a damaged stream, a stream that unpacks to another size than the header says, or bytes
// after the end of the stream.
std::optional<std::vector<uint8_t>> InflateImage(const uint8_t* image, size_t n);

}  // namespace hx1
