#include "image/compressed_image.h"

#include <zlib.h>

#include <algorithm>
#include <type_traits>

#include "base/le.h"

namespace hx1 {
namespace {

// Unpacked in pieces of this size, so a damaged header claiming a huge size allocates only
// as much as the stream really yields.
constexpr size_t kInflateChunk = 64 * 1024;

}  // namespace

size_t CompressedImageBound(size_t n) {
  if (n > kMaxImageInput) return 0;
  return kCompressedImageHeaderSize + compressBound(uLong(n));
}

size_t CompressImageInto(const uint8_t* data, size_t n, uint8_t* out, size_t capacity) {
  if (n > kMaxImageInput || out == nullptr || capacity < kCompressedImageHeaderSize) return 0;
  // zlib wants a readable pointer even for an empty input.
  static const uint8_t kNothing = 0;
  if (n == 0) data = &kNothing;
  // The fastest level: a standalone build packs the whole core library, and the best level
  // takes seven times as long for 8 % less of it.
  uLongf written = uLongf(std::min<size_t>(capacity - kCompressedImageHeaderSize, uLong(-1)));
  if (compress2(out + kCompressedImageHeaderSize, &written, data, uLong(n), Z_BEST_SPEED) != Z_OK) {
    return 0;
  }
  lumo::StoreLE32(out, kCompressedImageMagic);
  lumo::StoreLE32(out + 4, uint32_t(n));
  return kCompressedImageHeaderSize + written;
}

std::vector<uint8_t> CompressImage(const uint8_t* data, size_t n) {
  std::vector<uint8_t> image(CompressedImageBound(n));
  if (image.empty()) return image;
  image.resize(CompressImageInto(data, n, image.data(), image.size()));
  return image;
}

std::optional<std::vector<uint8_t>> InflateImage(const uint8_t* image, size_t n) {
  if (image == nullptr || n < kCompressedImageHeaderSize) return std::nullopt;
  if (lumo::LoadLE32(image) != kCompressedImageMagic) return std::nullopt;
  const size_t declared = lumo::LoadLE32(image + 4);
  const size_t streamSize = n - kCompressedImageHeaderSize;
  if (streamSize > uInt(-1)) return std::nullopt;

  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  stream.next_in = const_cast<Bytef*>(image + kCompressedImageHeaderSize);
  stream.avail_in = uInt(streamSize);
  std::vector<uint8_t> file;
  int status = Z_OK;
  while (status == Z_OK) {
    // One byte of room past the declared size, so a stream that yields more is caught.
    const size_t room = std::min(kInflateChunk, declared + 1 - file.size());
    const size_t before = file.size();
    file.resize(before + room);
    stream.next_out = file.data() + before;
    stream.avail_out = uInt(room);
    status = inflate(&stream, Z_NO_FLUSH);
    file.resize(file.size() - stream.avail_out);
    // More output than declared is refused; Z_BUF_ERROR (no progress possible) means the
    // stream is cut short, and ends the loop like any other error.
    if (file.size() > declared) status = Z_DATA_ERROR;
  }
  const bool whole = status == Z_STREAM_END && stream.avail_in == 0 && file.size() == declared;
  inflateEnd(&stream);
  if (!whole) return std::nullopt;
  return file;
}

int32_t LUMO_STDCALL CompressCall(uint8_t* destination, int32_t capacity, const uint8_t* source,
                                  int32_t length) {
  if (length < 0 || capacity < 0 || (source == nullptr && length > 0)) return -1;
  if (destination == nullptr) {
    if (capacity != 0) return -1;
    const size_t needed = CompressedImageBound(size_t(length));
    if (needed == 0 || needed > size_t(INT32_MAX)) return -1;
    return int32_t(needed);
  }
  const size_t written = CompressImageInto(source, size_t(length), destination, size_t(capacity));
  if (written == 0) return -1;
  return int32_t(written);
}

static_assert(std::is_same_v<decltype(&CompressCall), lumo::CompressFn>);

}  // namespace hx1
