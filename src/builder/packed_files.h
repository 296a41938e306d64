#pragma once
// The compressed images of the files that standalone builds store, kept between builds: a file
// whose bytes have not changed since it was last packed is not compressed again. Building the
// same program twice in a session, the support libraries cost one read each the second time.
#include <cstdint>
#include <string>
#include <vector>

#include "libraries/compress_call.h"

namespace lumo {

// Packs `data` into a CompressedImage with `compress` (the auxiliary library's Compress
// export, called as its contract says: first for the capacity, then for the image).
bool CompressWith(CompressFn compress, const std::vector<uint8_t>& data, std::vector<uint8_t>& image);

class PackedFiles {
 public:
  // The CompressedImage of the file at `path` as it is now. False when it cannot be read or
  // compressed (nothing is kept for it then).
  bool Pack(const std::string& path, CompressFn compress, std::vector<uint8_t>& image);

  // Drops the files not packed since the last call: what the cache holds follows the last
  // build instead of growing with every program built in the session.
  void KeepOnlyRecent();

  size_t size() const { return files_.size(); }

 private:
  struct File {
    std::string path;
    std::vector<uint8_t> source;  // the bytes the image was made from
    std::vector<uint8_t> image;
    bool recent = true;
  };
  std::vector<File> files_;
};

}  // namespace lumo
