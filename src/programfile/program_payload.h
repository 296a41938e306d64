#pragma once
// The data a built executable carries in its raw-data resource 200: a mode byte (0: the
// support libraries are installed on the machine, 1: standalone), for standalone programs the
// block of stored files (the core library's build number, entries of marker 1, "@name", a
// 32-bit size and the data, ended by a zero byte), then the program file image.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

inline constexpr uint8_t kPayloadInstalled = 0;
inline constexpr uint8_t kPayloadStandalone = 1;

struct StoredFile {
  std::string name;        // as stored, with its leading "@"
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

struct ProgramPayloadView {
  uint8_t mode = kPayloadInstalled;
  uint32_t coreBuild = 0;            // standalone only
  std::vector<StoredFile> files;     // standalone only
  const uint8_t* program = nullptr;  // the program file image
  size_t programSize = 0;
};

// Splits a payload. Fails with a reason (GBK) when the mode is unknown or the block of stored
// files runs past the end of the data; every size is checked against what is left.
bool ParseProgramPayload(const uint8_t* data, size_t size, ProgramPayloadView* out,
                         std::string* error);

struct FileToStore {
  std::string name;  // with its leading "@"
  std::vector<uint8_t> data;
};

// The payload of a program: installed when `files` is null, else standalone with these files.
std::vector<uint8_t> BuildProgramPayload(const std::vector<uint8_t>& program, uint32_t coreBuild,
                                         const std::vector<FileToStore>* files);

}  // namespace lumo
