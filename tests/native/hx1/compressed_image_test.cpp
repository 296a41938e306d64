/*
 * Checks the packed image format: CompressImage writes an eight-byte header
 * (kCompressedImageMagic, then the input size as a little-endian 32-bit value) followed by a zlib
 * stream, and InflateImage reverses it. The round trip is checked both with zlib's own uncompress
 * and with InflateImage, and the sizes against CompressedImageBound. The buffer variant
 * CompressImageInto must match CompressImage byte for byte or write nothing. Oversized inputs and
 * a set of damaged images must be refused.
 */
#include "image/compressed_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/le.h"

namespace hx1 {
namespace {

// Each byte is the low eight bits of one Mersenne Twister draw from a fixed seed, so runs repeat
// exactly and deflate finds almost nothing to shrink.
std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 engine(seed);
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = uint8_t(engine());
  return bytes;
}

// Cycles one short line of UTF-8 bytes for n bytes; the cut at n may split a multibyte character,
// which is harmless because only bytes are compared.
std::vector<uint8_t> RepeatedText(size_t n) {
  const std::string unit = "窗口1.标题 = \"你好\"\r\n";
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(unit[i % unit.size()]);
  return bytes;
}

struct Sample {
  const char* name;
  std::vector<uint8_t> data;
};

// Covers an empty input (a header plus a stream for zero bytes), a single byte, and 1 << 20 =
// 1,048,576 bytes of both incompressible and highly compressible data.
std::vector<Sample> Samples() {
  const std::string small = "The quick brown fox 跳过 the lazy dog.";
  return {
      {"empty", {}},
      {"one byte", {0x5A}},
      {"small text", std::vector<uint8_t>(small.begin(), small.end())},
      {"1 MB random", RandomBytes(1 << 20, 7)},
      {"1 MB repetitive", RepeatedText(1 << 20)},
  };
}

TEST(CompressedImage, RoundTripsWithTheHeaderAndAZlibStreamWithinTheBound) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.name);
    const std::vector<uint8_t> image = CompressImage(s.data.data(), s.data.size());
    ASSERT_GE(image.size(), kCompressedImageHeaderSize);
    EXPECT_LE(image.size(), CompressedImageBound(s.data.size()));
    EXPECT_EQ(lumo::LoadLE32(image.data()), kCompressedImageMagic);
    EXPECT_EQ(lumo::LoadLE32(image.data() + 4), s.data.size());

    // The loader stub unpacks with zlib's one-call uncompress: the stream must satisfy it alone.
    std::vector<uint8_t> viaZlib(s.data.size() + 1);
    // The buffer is one byte longer than the input, so an empty input still passes a nonzero
    // length, and a stream that decodes one byte too many is caught by the comparison below
    // instead of a buffer error.
    uLongf unpacked = uLongf(viaZlib.size());
    ASSERT_EQ(uncompress(viaZlib.data(), &unpacked, image.data() + kCompressedImageHeaderSize,
                         uLong(image.size() - kCompressedImageHeaderSize)),
              Z_OK);
    // uncompress stores the number of bytes it actually produced in `unpacked`.
    viaZlib.resize(unpacked);
    EXPECT_EQ(viaZlib, s.data);

    // Unlike bare uncompress, InflateImage also has to check the header against the stream.
    const std::optional<std::vector<uint8_t>> back = InflateImage(image.data(), image.size());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, s.data);
  }
}

// For the 1,048,576-byte inputs: repetitive text must pack below 10,485 bytes, and random data may
// grow by less than 1%, which is under 1,058,061 bytes.
TEST(CompressedImage, RepetitiveDataShrinksAndRandomDataStaysNearItsSize) {
  const std::vector<uint8_t> repetitive = RepeatedText(1 << 20);
  EXPECT_LT(CompressImage(repetitive.data(), repetitive.size()).size(), repetitive.size() / 100);
  const std::vector<uint8_t> random = RandomBytes(1 << 20, 11);
  EXPECT_LT(CompressImage(random.data(), random.size()).size(), random.size() + random.size() / 100);
}

TEST(CompressedImage, HeaderFieldsAreLittleEndian) {
  // A size of 0x010203 gives three distinct nonzero low bytes, so the expected header ends 03 02
  // 01 00 only if the field is stored low byte first.
  const std::vector<uint8_t> data = RandomBytes(0x010203, 3);
  const std::vector<uint8_t> image = CompressImage(data.data(), data.size());
  ASSERT_GE(image.size(), kCompressedImageHeaderSize);
  const std::vector<uint8_t> header(image.begin(), image.begin() + kCompressedImageHeaderSize);
  EXPECT_EQ(header, (std::vector<uint8_t>{0x0D, 0x0F, 0x3E, 0x03, 0x03, 0x02, 0x01, 0x00}));
}

TEST(CompressedImage, WritingIntoABufferNeedsRoomForTheWholeImage) {
  const std::vector<uint8_t> data = RandomBytes(5000, 5);
  const std::vector<uint8_t> image = CompressImage(data.data(), data.size());
  ASSERT_FALSE(image.empty());

  std::vector<uint8_t> out(image.size());
  EXPECT_EQ(CompressImageInto(data.data(), data.size(), out.data(), out.size()), image.size());
  EXPECT_EQ(out, image);
  // Each capacity is too small: one byte short, only the header, less than the header, and zero. A
  // result of 0 means nothing was produced.
  for (size_t capacity : {image.size() - 1, kCompressedImageHeaderSize, size_t(3), size_t(0)}) {
    SCOPED_TRACE(capacity);
    EXPECT_EQ(CompressImageInto(data.data(), data.size(), out.data(), capacity), 0u);
  }
  // A null output is refused even when the stated capacity would be enough.
  EXPECT_EQ(CompressImageInto(data.data(), data.size(), nullptr, out.size()), 0u);
}

TEST(CompressedImage, InputsBeyondTheSizeFieldAreRefused) {
  // CompressedImageBound returns 0 for inputs the 32-bit size field cannot take.
  EXPECT_GT(CompressedImageBound(kMaxImageInput), kMaxImageInput);
  EXPECT_EQ(CompressedImageBound(kMaxImageInput + 1), 0u);
  uint8_t byte = 0;
  uint8_t out[64];
  // The passed length is far beyond the single byte behind it, so the refusal has to happen before
  // any input is read.
  EXPECT_EQ(CompressImageInto(&byte, kMaxImageInput + 1, out, sizeof out), 0u);
}

TEST(CompressedImage, DamagedImagesAreRefused) {
  const std::vector<uint8_t> data = RepeatedText(40000);
  const std::vector<uint8_t> image = CompressImage(data.data(), data.size());
  ASSERT_GT(image.size(), kCompressedImageHeaderSize + 16);
  // Points halfway into the zlib stream, so the cut and the flipped byte hit compressed data
  // rather than the header or the trailing checksum.
  const size_t middle = kCompressedImageHeaderSize + (image.size() - kCompressedImageHeaderSize) / 2;

  struct Damage {
    const char* name;
    void (*apply)(std::vector<uint8_t>& image, size_t middle);
  } damages[] = {
      {"shorter than the header", [](std::vector<uint8_t>& i, size_t) { i.resize(7); }},
      {"header only", [](std::vector<uint8_t>& i, size_t) { i.resize(kCompressedImageHeaderSize); }},
      {"other magic", [](std::vector<uint8_t>& i, size_t) { i[3] ^= 0x01; }},
      {"declared size one larger",
       [](std::vector<uint8_t>& i, size_t) { lumo::StoreLE32(&i[4], lumo::LoadLE32(&i[4]) + 1); }},
      {"declared size one smaller",
       [](std::vector<uint8_t>& i, size_t) { lumo::StoreLE32(&i[4], lumo::LoadLE32(&i[4]) - 1); }},
      {"declared size huge", [](std::vector<uint8_t>& i, size_t) { lumo::StoreLE32(&i[4], 0xFFFFFFF0u); }},
      {"stream cut in the middle", [](std::vector<uint8_t>& i, size_t m) { i.resize(m); }},
      {"checksum cut off", [](std::vector<uint8_t>& i, size_t) { i.resize(i.size() - 4); }},
      {"checksum byte changed", [](std::vector<uint8_t>& i, size_t) { i.back() ^= 0x40; }},
      {"stream byte changed", [](std::vector<uint8_t>& i, size_t m) { i[m] ^= 0x10; }},
      {"zlib header changed", [](std::vector<uint8_t>& i, size_t) { i[kCompressedImageHeaderSize] ^= 0x01; }},
      {"byte after the stream", [](std::vector<uint8_t>& i, size_t) { i.push_back(0); }},
  };
  // Each damage is applied to a fresh copy of the good image, so only one fault is present at a
  // time.
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    std::vector<uint8_t> damaged = image;
    d.apply(damaged, middle);
    EXPECT_FALSE(InflateImage(damaged.data(), damaged.size()).has_value());
  }
  // The undamaged image still inflates, so each refusal above comes from its damage alone.
  EXPECT_TRUE(InflateImage(image.data(), image.size()).has_value());
  EXPECT_FALSE(InflateImage(nullptr, 0).has_value());
}

}  // namespace
}  // namespace hx1
