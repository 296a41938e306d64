#pragma once
// The guide pictures of library commands and their parameters: which pictures of a library's
// image list stand for a command or parameter. Read from the library records the program's
// library list holds; a missing library, command or parameter has no picture.
#include <cstdint>

#include "model/program_model.h"

namespace lumo {

struct GuidePictureRange {
  int32_t first = 0;  // first picture number, from 1; 0 for none
  int32_t count = 0;  // number of pictures (more than one: animated on the cursor row)
  bool any() const { return first > 0 && count > 0; }
};

class GuidePictureSource {
 public:
  virtual ~GuidePictureSource() = default;
  virtual GuidePictureRange Command(int32_t library, int32_t command) const = 0;
  virtual GuidePictureRange Parameter(int32_t library, int32_t command, int32_t index) const = 0;
};

// Reads the guide-picture words of the loaded libraries' records (low 16 bits the first picture,
// high 16 bits the count; a count of 0 with a first picture counts as one picture).
class LibraryGuidePictures : public GuidePictureSource {
 public:
  explicit LibraryGuidePictures(const ProgramModel& model) : model_(model) {}
  GuidePictureRange Command(int32_t library, int32_t command) const override;
  GuidePictureRange Parameter(int32_t library, int32_t command, int32_t index) const override;

 private:
  const ProgramModel& model_;
};

}  // namespace lumo
