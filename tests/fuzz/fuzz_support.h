#pragma once
// What the fuzz targets share: the core library served in-process (as lumoc does natively, so
// that programs get their library 0 without a DLL), and the resealing of a program stream's
// section records, so that mutated bytes reach the payload readers instead of stopping at the
// header and data checks.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libraries/core_library_identity.h"
#include "libraries/library_manager.h"
#include "model/program_model.h"
#include "platform/module_loader.h"
#include "programfile/section.h"
#include "programfile/xor4sum.h"
#include "base/le.h"
#include "records/core_library.h"

namespace lumo::fuzz {

inline const LibraryInfo* LUMO_STDCALL InProcessGetLibInf() { return corelib::Library(); }

// A library manager whose library directory holds the core library and nothing else.
class CoreLibraryManager {
 public:
  CoreLibraryManager() {
    const std::string dir = "/fuzz/lib/";
    loader_.AddDirectory(dir);
    loader_.Register(dir + kCoreLibraryBaseName + ".lmx",
                     {{"GetLibInf", reinterpret_cast<void*>(&InProcessGetLibInf)}});
    manager_ = std::make_unique<LibraryManager>(loader_, dir);
  }
  LibraryManager& manager() { return *manager_; }

 private:
  InProcessModuleLoader loader_;
  std::unique_ptr<LibraryManager> manager_;
};

// The core library as library 0 of an empty model, as a new program has it.
inline void AddCoreLibrary(ProgramModel& model) {
  model.libraries.push_back("tamrin\r70A140DBBDB707F522344EEE0E783221\r2\r0\r系统核心支持库");
  model.libraryStates.emplace_back();
  model.libraryStates[0].info = corelib::Library();
}

// Rewrites every section record that lies wholly in the stream with its sequence number, its
// data sum (when all its data is present) and its header sum. Returns false when nothing
// changed (the stream was sealed already, or has no records).
inline bool SealSections(std::vector<uint8_t>& s) {
  if (s.size() < 8) return false;
  bool changed = false;
  size_t at = 8;
  for (uint32_t sequence = 1; s.size() - at >= kSectionRecordHeadSize; ++sequence) {
    if (LoadLE32(&s[at]) != SectionRecordMark) break;
    uint8_t* header = &s[at + 8];
    const uint32_t dataSize = LoadLE32(header + 48);
    const size_t dataAt = at + kSectionRecordHeadSize;
    const uint32_t oldSequence = LoadLE32(header + 36), oldDataSum = LoadLE32(header + 44);
    StoreLE32(header + 36, sequence);
    if (dataSize <= s.size() - dataAt) StoreLE32(header + 44, Xor4Sum(&s[dataAt], dataSize));
    const uint32_t oldSum = LoadLE32(&s[at + 4]);
    StoreLE32(&s[at + 4], Xor4Sum(header, SectionHeader::kSize));
    changed = changed || oldSequence != sequence || oldDataSum != LoadLE32(header + 44) ||
              oldSum != LoadLE32(&s[at + 4]);
    if (dataSize > s.size() - dataAt) break;
    at = dataAt + dataSize;
  }
  return changed;
}

}  // namespace lumo::fuzz
