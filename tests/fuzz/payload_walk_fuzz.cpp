// The payload of a built executable (resource 200) as the loader stub walks it: the mode, the
// core library's build number and the stored files with the name check, each compressed file
// unpacked as the stub unpacks it.
#include <cstddef>
#include <cstdint>

#include "image/compressed_image.h"
#include "payload_walk.h"

namespace {

// The stub's own limit: a name must fit its path buffer.
constexpr size_t kStubNameLimit = 259;

void Entry(void*, const LumoPayloadEntry* entry) {
  if (entry->compressed) (void)hx1::InflateImage(entry->data, entry->size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LumoPayloadWalk walk;
  LumoWalkPayload(size ? data : nullptr, size, kStubNameLimit, Entry, nullptr, &walk);
  return 0;
}
