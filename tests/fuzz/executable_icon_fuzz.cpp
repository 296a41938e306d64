// The icon file a program names, as the builder copies its 16 x 16 and 32 x 32 images into the
// loader stub's template.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "builder/executable_image.h"
#include "template/stub_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lumo;
  static std::vector<uint8_t> templateImage;
  static StubLayout layout;
  if (templateImage.empty() && (!RestoreStubTemplate(EmbeddedStubTemplate(), templateImage) ||
                                !CheckStubTemplate(templateImage, &layout)))
    __builtin_trap();
  std::vector<uint8_t> image = templateImage;
  const std::vector<uint8_t> icon(data, data + size);  // exactly `size` bytes for ASan
  PlaceIcons(image, layout, icon.data(), icon.size());
  return 0;
}
