#pragma once
// The executable image of a built program: the loader stub's template with the program's
// version and icons patched into its headers and its resource 200 grown to hold the payload.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/files.h"


namespace lumo {

struct StubLayout;
struct StubTemplate;

// Where the icons of an icon file went.
struct IconPlacement {
  bool small = false;  // a 16 x 16 16-colour image replaced icon 1
  bool large = false;  // a 32 x 32 16-colour image replaced icon 2
};

// Copies the 16 x 16 and 32 x 32 16-colour images of an icon file (reserved 0, type 1, a
// non-zero count) over the template's icons. Entries whose image lies outside the file are
// ignored.
IconPlacement PlaceIcons(std::vector<uint8_t>& image, const StubLayout& layout, const uint8_t* icon,
                         size_t size);

// Fixed header values of every built executable.
inline constexpr uint32_t kExecutableTimeStamp = 0x3925136B;
inline constexpr uint8_t kExecutableLinkerMajor = 2, kExecutableLinkerMinor = 5;

// The program's version in the image header, its icons and its payload.
struct ExecutableParts {
  uint16_t majorVersion = 0;
  uint16_t minorVersion = 0;
  const uint8_t* icon = nullptr;  // an icon file, or null
  size_t iconSize = 0;
  // The payload (mode byte, stored files, program data) in pieces, which are never joined: a
  // large program is not copied once more for its executable.
  std::vector<ByteRun> payload;
};

// A built executable as it goes to its file: the patched image up to the data of resource 200,
// the payload's pieces, then zero bytes up to the file alignment.
struct ExecutableImage {
  std::vector<uint8_t> head;
  std::vector<ByteRun> payload;
  size_t padding = 0;

  // The pieces of the file in order.
  std::vector<ByteRun> Pieces() const;
  // The whole file in one buffer.
  std::vector<uint8_t> Bytes() const;
};

// Restores the template, checks it and makes the executable in `out`. False (and `out` empty)
// when the template does not restore or breaks an invariant, the payload is empty, or it would
// not fit the 32-bit sizes of the image.
bool AssembleExecutable(const StubTemplate& stub, const ExecutableParts& parts,
                        ExecutableImage& out, IconPlacement* icons);

}  // namespace lumo
