#pragma once
// The one export of the auxiliary library lib/hx1.lmx, which the executable builder loads to
// pack the files it stores in a built program. The library's Compress export has exactly this
// signature; it uses the same __stdcall convention as the other library interfaces.
//
// Compress(destination, capacity, source, length) writes the CompressedImage of
// source[0..length) (32-bit LE magic 0x033E0F0D, 32-bit LE length, a zlib stream):
// - destination null and capacity 0: returns the capacity that always suffices;
// - otherwise: returns the number of bytes written to destination[0..capacity);
// - -1 when the capacity is too small or an argument is bad (negative length or capacity,
//   null source with a positive length, null destination with a nonzero capacity, an input
//   whose needed capacity is beyond the int32 range).
#include <cstdint>

#include "libraries/library_records.h"

namespace lumo {

inline constexpr const char* kCompressExportName = "Compress";

using CompressFn = int32_t(LUMO_STDCALL*)(uint8_t* destination, int32_t capacity, const uint8_t* source,
                                          int32_t length);

}  // namespace lumo
