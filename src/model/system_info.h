#pragma once
// The 60-byte system information of a program: writer and format versions and the file type.
#include <array>
#include <cstdint>

#include "base/le.h"

namespace lumo {

enum FileType : uint32_t {
  kFileTypeSource = 1,   // source program with editing information
  kFileTypeDebug = 2,    // program data of a debug-run executable
  kFileTypeRelease = 3,  // program data of a release executable, and module files
};

struct SystemInfo {
  static constexpr size_t kSize = 60;
  std::array<uint8_t, kSize> bytes{};

  // Values of a new file: writer 2.5, constants 1 and 1, format 1.0, source program.
  static SystemInfo NewFile() {
    SystemInfo s;
    StoreLE32(&s.bytes[0], 0x00050002);
    StoreLE32(&s.bytes[4], 1);
    StoreLE32(&s.bytes[8], 1);
    StoreLE32(&s.bytes[12], 0x00000001);
    StoreLE32(&s.bytes[16], kFileTypeSource);
    return s;
  }

  uint16_t WriterMajor() const { return LoadLE16(&bytes[0]); }
  uint16_t WriterMinor() const { return LoadLE16(&bytes[2]); }
  uint16_t FormatMajor() const { return LoadLE16(&bytes[12]); }
  uint16_t FormatMinor() const { return LoadLE16(&bytes[14]); }
  uint32_t FileTypeValue() const { return LoadLE32(&bytes[16]); }
  void SetFileType(uint32_t t) { StoreLE32(&bytes[16], t); }
};

}  // namespace lumo
