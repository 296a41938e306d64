#ifndef LUMO_LOADERSTUB_CRC32_BITWISE_H
#define LUMO_LOADERSTUB_CRC32_BITWISE_H
/* CRC-32 (reflected polynomial 0xEDB88320, the one of zlib and gzip), bit by bit: no table,
 * a few dozen bytes of code. Portable C. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Continues `crc` (0 to start) over `length` bytes, like zlib's crc32(). */
uint32_t LumoCrc32Bitwise(uint32_t crc, const uint8_t* data, size_t length);

#ifdef __cplusplus
}
#endif

#endif
