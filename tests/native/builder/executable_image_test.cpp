// The executable image: the embedded stub template with header patches, icons and the
// payload grown into resource 200.
#include "builder/executable_image.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "native/builder/pe_fields.h"
#include "template/stub_template.h"

namespace lumo {
namespace {

using test::PayloadOf;
using test::ReadPeFields;

// Each byte is i * 7 + 1 truncated to a byte (1, 8, 15, ...), so a piece that is dropped, repeated
// or misplaced changes the bytes.
std::vector<uint8_t> Payload(size_t size) {
  std::vector<uint8_t> payload(size);
  for (size_t i = 0; i < size; ++i) payload[i] = uint8_t(i * 7 + 1);
  return payload;
}

// The whole file of the executable; the payload is handed over in pieces of `pieceSize` bytes
// (one piece when 0), with an empty piece in front as the builder's installed payload has.
std::vector<uint8_t> Assemble(const std::vector<uint8_t>& payload, const uint8_t* icon = nullptr,
                              size_t iconSize = 0, IconPlacement* placed = nullptr,
                              size_t pieceSize = 0) {
  ExecutableParts parts;
  parts.majorVersion = 3;
  parts.minorVersion = 14;
  // The empty leading piece is part of every payload handed over here.
  parts.payload.push_back({payload.data(), 0});
  // For example, 2728 bytes with pieceSize 999 go over as 999, 999 and 730 bytes.
  const size_t step = pieceSize ? pieceSize : payload.size();
  for (size_t at = 0; at < payload.size(); at += step)
    parts.payload.push_back({payload.data() + at, std::min(step, payload.size() - at)});
  parts.icon = icon;
  parts.iconSize = iconSize;
  ExecutableImage image;
  // Assembly is expected to succeed; the image's bytes are returned whole.
  EXPECT_TRUE(AssembleExecutable(EmbeddedStubTemplate(), parts, image, placed));
  return image.Bytes();
}

TEST(ExecutableImageTest, SizesFollowThePayload) {
  std::vector<uint8_t> stub;
  // The restored template supplies the baseline image size and initialized-data size that growth
  // is measured against.
  ASSERT_TRUE(RestoreStubTemplate(EmbeddedStubTemplate(), stub));
  const test::PeFields before = ReadPeFields(stub);
  ASSERT_TRUE(before.ok);
  struct Case {
    size_t payload;
    uint32_t virtualSize, rawSize;
  };
  // 1368 + 2728 fills the section's 4096 bytes exactly; one byte more crosses the 8-aligned
  // boundary and the section takes a second page.
  const Case cases[] = {{5, 1376, 4096}, {2728, 4096, 4096}, {2729, 4104, 8192}, {10000, 11368, 12288}};
  for (const Case& c : cases)
  for (size_t pieces : {size_t(0), size_t(999)}) {
    SCOPED_TRACE(testing::Message() << c.payload << " bytes in pieces of " << pieces);
    const std::vector<uint8_t> payload = Payload(c.payload);
    const std::vector<uint8_t> image = Assemble(payload, nullptr, 0, nullptr, pieces);
    const test::PeFields f = ReadPeFields(image);
    ASSERT_TRUE(f.ok);
    // Growth counts whole extra pages: 0 for the first two cases, 4096 for the third and 8192 for
    // the fourth.
    const uint32_t growth = c.rawSize - 4096;
    // Without growth the file is 40960 bytes.
    EXPECT_EQ(image.size(), 40960u + growth);
    EXPECT_EQ(f.rsrcVirtualSize, c.virtualSize);
    // The resource directory entry's size tracks the section's virtual size exactly.
    EXPECT_EQ(f.resourceDirectorySize, c.virtualSize);
    EXPECT_EQ(f.rsrcRawSize, c.rawSize);
    EXPECT_EQ(f.payloadSize, c.payload);
    // Image size and initialized data both grow by the raw growth, not by the payload size.
    EXPECT_EQ(f.imageSize, before.imageSize + growth);
    EXPECT_EQ(f.initializedData, before.initializedData + growth);
    EXPECT_EQ(PayloadOf(image), payload);
    // Nothing but zeros behind the payload.
    for (size_t i = f.rsrcRawOffset + 1368 + c.payload; i < image.size(); ++i) ASSERT_EQ(image[i], 0) << i;
  }
}

TEST(ExecutableImageTest, HeadersCarryTheBuildStampAndTheProgramVersion) {
  const std::vector<uint8_t> image = Assemble(Payload(100));
  const test::PeFields f = ReadPeFields(image);
  ASSERT_TRUE(f.ok);
  // The timestamp, the linker version and the zero checksum are fixed. The image version, 3.14,
  // comes from the parts set in Assemble.
  EXPECT_EQ(f.timeStamp, 0x3925136Bu);
  EXPECT_EQ(f.linkerMajor, 2);
  EXPECT_EQ(f.linkerMinor, 5);
  EXPECT_EQ(f.imageMajor, 3);
  EXPECT_EQ(f.imageMinor, 14);
  EXPECT_EQ(f.checksum, 0u);
  EXPECT_EQ(f.lastSectionName, ".rsrc");
}

TEST(ExecutableImageTest, AnEmptyPayloadOrABrokenTemplateBuildsNothing) {
  ExecutableImage image;
  const std::vector<uint8_t> empty;
  ExecutableParts parts;
  // The only piece is empty, so the payload is empty.
  parts.payload = {{empty.data(), 0}};
  EXPECT_FALSE(AssembleExecutable(EmbeddedStubTemplate(), parts, image, nullptr));
  // On failure the image's head is left empty.
  EXPECT_TRUE(image.head.empty());

  // A template whose stored bytes were damaged (the "LUMO" mark of resource 200 is gone).
  StubTemplate damaged = EmbeddedStubTemplate();
  // A copy of the stored bytes to damage, leaving the embedded template as it is.
  std::vector<uint8_t> stored(damaged.stored, damaged.stored + damaged.storedSize);
  std::vector<uint8_t> restored;
  // The undamaged template restores and passes its check, so the failure below comes from the
  // damage alone.
  ASSERT_TRUE(RestoreStubTemplate(damaged, restored));
  StubLayout layout;
  ASSERT_TRUE(CheckStubTemplate(restored, &layout));
  const std::vector<uint8_t> mark = {'L', 'U', 'M', 'O'};
  auto at = std::search(stored.begin(), stored.end(), mark.begin(), mark.end());
  ASSERT_NE(at, stored.end());
  *at = 'X';
  // The damaged template points into the local copy, so the copy must outlive the call below.
  damaged.stored = stored.data();
  const std::vector<uint8_t> payload = Payload(10);
  parts.payload = {{payload.data(), payload.size()}};
  EXPECT_FALSE(AssembleExecutable(damaged, parts, image, nullptr));
  EXPECT_TRUE(image.head.empty());
}

// An icon file: a directory of (width, height, colours, size) entries, each image filled with
// its own byte.
struct IconEntry {
  uint8_t width, height, colours;
  uint32_t size;
  uint32_t offsetShift = 0;  // moves the image's offset (past the end of the file)
};

// A 6-byte header, then one 16-byte entry per image, then the images in entry order. Each offset
// is the file size when its entry is written; with one entry, 6 + 16 = 22, so its image starts at
// byte 22.
std::vector<uint8_t> IconFile(const std::vector<IconEntry>& entries) {
  std::vector<uint8_t> file(6 + 16 * entries.size());
  // Type 1 at offset 2 marks an icon file, and the count follows at offset 4.
  StoreLE16(file.data() + 2, 1);
  StoreLE16(file.data() + 4, uint16_t(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t* e = file.data() + 6 + 16 * i;
    e[0] = entries[i].width;
    e[1] = entries[i].height;
    e[2] = entries[i].colours;
    StoreLE16(e + 4, 1);
    // Offsets 4 and 6 of each entry hold the planes (1) and the bits per pixel (4).
    StoreLE16(e + 6, 4);
    StoreLE32(e + 8, entries[i].size);
    StoreLE32(e + 12, uint32_t(file.size()) + entries[i].offsetShift);
    // Image i is filled with 0xA0 + i, so a placed image can be told apart from a template's.
    file.insert(file.end(), entries[i].size, uint8_t(0xA0 + i));
  }
  return file;
}

TEST(ExecutableImageTest, IconsOfTheRightSizeReplaceTheTemplates) {
  std::vector<uint8_t> stub;
  ASSERT_TRUE(RestoreStubTemplate(EmbeddedStubTemplate(), stub));
  StubLayout layout;
  ASSERT_TRUE(CheckStubTemplate(stub, &layout));
  // The template's small icon spans bytes 288 to 584 of the resource section (296 bytes) and the
  // large one bytes 584 to 1328 (744 bytes).
  const std::vector<uint8_t> icon1(stub.begin() + layout.rsrcRawOffset + 288, stub.begin() + layout.rsrcRawOffset + 584);
  const std::vector<uint8_t> icon2(stub.begin() + layout.rsrcRawOffset + 584, stub.begin() + layout.rsrcRawOffset + 1328);

  struct Case {
    const char* what;
    std::vector<IconEntry> entries;
    bool small, large;
  };
  // An entry replaces a template only when it is 16x16 with 296 bytes or 32x32 with 744 bytes and
  // has 16 colours. A colour count of 0, a wrong size or an image past the end of the file rejects
  // that entry alone.
  const Case cases[] = {
      {"both", {{32, 32, 16, 744}, {16, 16, 16, 296}}, true, true},
      {"large only", {{32, 32, 16, 744}}, false, true},
      {"256 colours", {{16, 16, 0, 296}, {32, 32, 0, 744}}, false, false},
      {"wrong size", {{16, 16, 16, 300}}, false, false},
      {"image outside the file", {{16, 16, 16, 296, 4000}, {32, 32, 16, 744}}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> file = IconFile(c.entries);
    IconPlacement placed;
    const std::vector<uint8_t> image = Assemble(Payload(20), file.data(), file.size(), &placed);
    // A rejected icon never stops the executable from being built.
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(placed.small, c.small);
    EXPECT_EQ(placed.large, c.large);
    const size_t base = ReadPeFields(image).rsrcRawOffset;
    const std::vector<uint8_t> got1(image.begin() + base + 288, image.begin() + base + 584);
    const std::vector<uint8_t> got2(image.begin() + base + 584, image.begin() + base + 1328);
    // Placed, the slot is filled with the single byte of the icon file's image.
    if (c.small)
      EXPECT_EQ(got1, std::vector<uint8_t>(296, got1[0])) << "the icon file's image";
    else
      EXPECT_EQ(got1, icon1) << "the template's icon";
    if (c.large)
      EXPECT_EQ(got2, std::vector<uint8_t>(744, got2[0]));
    else
      EXPECT_EQ(got2, icon2);
  }

  // Not an icon file at all: nothing is placed.
  std::vector<uint8_t> notIcon = IconFile({{16, 16, 16, 296}});
  // Type 2 at offset 2 is a cursor file, so no entry is considered.
  StoreLE16(notIcon.data() + 2, 2);  // a cursor file
  IconPlacement placed;
  Assemble(Payload(20), notIcon.data(), notIcon.size(), &placed);
  EXPECT_FALSE(placed.small || placed.large);
}

}  // namespace
}  // namespace lumo
