/*
 * Compresses the files that standalone builds store and keeps each result by path, together with
 * the bytes it was made from, so an unchanged file reuses its image. Pack reads the file, compares
 * it with the kept bytes, then either reuses the image or compresses again and marks the entry
 * recent. KeepOnlyRecent drops the entries not packed since its last call and clears the marks.
 */
#include "builder/packed_files.h"

#include <algorithm>

#include "platform/files.h"

namespace lumo {

bool CompressWith(CompressFn compress, const std::vector<uint8_t>& data, std::vector<uint8_t>& image) {
  image.clear();
  // The limit keeps the length within the int32_t that the compress call takes.
  if (!compress || data.size() > 0x7FFFFFFF) return false;
  const int32_t length = int32_t(data.size());
  // The first call, with no buffer, only asks for the capacity; the second writes the image.
  const int32_t capacity = compress(nullptr, 0, data.data(), length);
  if (capacity <= 0) return false;
  image.resize(size_t(capacity));
  const int32_t written = compress(image.data(), capacity, data.data(), length);
  // A negative count or one past the capacity counts as failure and leaves the image empty.
  if (written < 0 || written > capacity) {
    image.clear();
    return false;
  }
  image.resize(size_t(written));
  return true;
}

bool PackedFiles::Pack(const std::string& path, CompressFn compress, std::vector<uint8_t>& image) {
  image.clear();
  auto known = std::find_if(files_.begin(), files_.end(),
                            [&](const File& f) { return f.path == path; });
  std::vector<uint8_t> data;
  if (!ReadWholeFile(path, data)) {
    // An unreadable file also loses its kept entry, so a stale image is never reused.
    if (known != files_.end()) files_.erase(known);
    return false;
  }
  if (known != files_.end() && known->source == data) {
    known->recent = true;
    image = known->image;
    return true;
  }
  // A changed file replaces its old entry; the new one is appended already marked recent.
  if (known != files_.end()) files_.erase(known);
  if (!CompressWith(compress, data, image)) return false;
  files_.push_back({path, std::move(data), image, true});
  return true;
}

void PackedFiles::KeepOnlyRecent() {
  files_.erase(std::remove_if(files_.begin(), files_.end(), [](const File& f) { return !f.recent; }),
               files_.end());
  for (File& f : files_) f.recent = false;
}

}  // namespace lumo
