// The auxiliary library hx1.lmx: one export, Compress, that packs a block of bytes into a
// CompressedImage for the executable builder. The export carries its plain name (the link uses
// --kill-at) and the __stdcall convention (LUMO_STDCALL) of the core library's exports; its
// contract is written down in libraries/compress_call.h, whose pointer type the builder calls
// it through. The library has no GetLibInf: it is no support library, only named like one.
#include <windows.h>

#include <cstdint>
#include <type_traits>

#include "image/compressed_image.h"
#include "libraries/compress_call.h"

extern "C" {

__declspec(dllexport) int32_t LUMO_STDCALL Compress(uint8_t* destination, int32_t capacity,
                                                    const uint8_t* source, int32_t length) {
  return hx1::CompressCall(destination, capacity, source, length);
}

static_assert(std::is_same_v<decltype(&Compress), lumo::CompressFn>);

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}

}  // extern "C"
