#pragma once
// The loader stub as the environment carries it: the 40960-byte image at the head of every
// built program, stored with its seven longest runs of zero bytes cut out. The builder restores
// it, checks the invariants it patches against and finds where to patch (portable).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumo {

inline constexpr size_t kStubImageSize = 40960;
inline constexpr uint32_t kStubRsrcRawSize = 4096;        // .rsrc raw size in the template
inline constexpr uint32_t kStubPayloadOffset = 1368;      // resource 200's data within .rsrc
inline constexpr uint32_t kStubRsrcVirtualSize = 0x560;   // .rsrc virtual size and directory size
inline constexpr char kStubPayloadText[] = "LUMO";        // resource 200 in the template

struct ZeroRun { uint32_t offset = 0; uint32_t length = 0; };
struct StubTemplate { const uint8_t* stored = nullptr; size_t storedSize = 0; std::array<ZeroRun, 7> zeroRuns{}; };

// The template built from loaderstub/ and embedded in this program.
const StubTemplate& EmbeddedStubTemplate();

// Restores the 40960-byte image; false when the stored size or the table cannot give it.
bool RestoreStubTemplate(const StubTemplate& stub, std::vector<uint8_t>& image);

// The stored form of an image: its seven longest zero runs (of equal runs the earlier first),
// in offset order, and the bytes left without them. RestoreStubTemplate gives the image back.
// False when the image is not 40960 bytes or has fewer than seven zero runs.
bool CutStubTemplate(const std::vector<uint8_t>& image, std::vector<uint8_t>& stored,
                     std::array<ZeroRun, 7>& zeroRuns);

// Where the builder patches, found while checking the invariants.
struct StubLayout {
  uint32_t fileHeader = 0;        // offset of the COFF file header (after "PE\0\0")
  uint32_t optionalHeader = 0;    // offset of the optional header
  uint32_t resourceDirectory = 0; // offset of data directory 2 (RVA, size)
  uint32_t rsrcSectionHeader = 0; // offset of the .rsrc section header
  uint32_t rsrcRawOffset = 0;     // PointerToRawData of .rsrc
};

// Checks the seven invariants on a restored image; fills `layout` when they hold.
bool CheckStubTemplate(const std::vector<uint8_t>& image, StubLayout* layout);

}  // namespace lumo
