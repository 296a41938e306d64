// Colour scheme files (.clr) as the configuration dialog imports them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shell/colour_scheme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lumo;
  const std::vector<uint8_t> file(data, data + size);
  ColourSet colours = DefaultColours(32);
  const ColourSet before = colours;
  // A file that parses must serialize back to exactly its input bytes. A rejected file must leave
  // the 32 default colours untouched.
  if (ParseColourFile(file.data(), file.size(), colours)) {
    if (SerializeColourFile(colours) != file) __builtin_trap();
  } else if (colours != before) {
    __builtin_trap();
  }
  return 0;
}
