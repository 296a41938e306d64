// The auxiliary library hx1.lmx: one export, Compress, that packs a block of bytes into a
// CompressedImage for the executable builder. The export carries its plain name (the link uses
// --kill-at) and the __stdcall convention (LUMO_STDCALL) of the core library's exports; its
// contract is written down in libraries/compress_call.h, whose pointer type the builder calls
// it through. The library has no GetLibInf: it is no support library, only named like one.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "image/compressed_image.h"
#include "libraries/compress_call.h"

extern "C" {

__declspec(dllexport) int32_t LUMO_STDCALL Compress(uint8_t* destination, int32_t capacity,
                                                    const uint8_t* source, int32_t length) {
  if (length < 0 || capacity < 0 || (source == nullptr && length > 0)) return -1;
  if (destination == nullptr) {
    if (capacity != 0) return -1;
    const size_t needed = hx1::CompressedImageBound(size_t(length));
    if (needed == 0 || needed > size_t(INT32_MAX)) return -1;
    return int32_t(needed);
  }
  const size_t written = hx1::CompressImageInto(source, size_t(length), destination, size_t(capacity));
  if (written == 0) return -1;
  return int32_t(written);
}

static_assert(std::is_same_v<decltype(&Compress), lumo::CompressFn>);

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}

}  // extern "C"
