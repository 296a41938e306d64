#pragma once
// The per-section payload hook of the program stream. The container frames sections, checks
// sums and sequence numbers and applies the skip / tolerate / refuse rules; what a section
// carries is produced and consumed by a SectionPayloads implementation.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/le.h"
#include "programfile/file_messages.h"

namespace lumo {

class ProgramModel;

struct WriteContext {
  uint32_t fileType = 1;  // the type actually written (1, 2 or 3)
  bool saveMode = false;  // the main document saves its own program to its file
  bool moduleFlag = false;
  bool authorInfoInRelease = false;  // keep author texts in release output
};

struct ReadContext {
  std::string directory;  // directory of the file being read, with trailing separator
  std::vector<std::vector<uint8_t>>* editStates = nullptr;  // receives EditState blocks
  bool moduleFlag = false;
  MessageSink* sink = nullptr;
};

enum class PayloadResult {
  Ok,
  Malformed,  // short read or malformed data: the container skips or refuses the section
  Refused,    // the payload reported its own failure (library loading ...): the read fails
};

class SectionPayloads {
 public:
  virtual ~SectionPayloads() = default;
  // Runs after the start item is found and before anything is written (library list
  // compaction). False fails the write; the implementation reports why.
  virtual bool PrepareWrite(ProgramModel& model, const WriteContext& ctx, MessageSink& sink) {
    return true;
  }
  // Produces the payload of `key`. An empty payload means the section is not written.
  virtual bool WritePayload(uint32_t key, const ProgramModel& model, const WriteContext& ctx,
                            std::vector<uint8_t>& out) = 0;
  // Called when a read starts and when it fails, so half-read state can be dropped.
  virtual void ResetRead() {}
  // Reads the payload of `key` from `data`, positioned at the section data. `data` may extend
  // past the declared size (into later sections); the container checks how far it was read.
  virtual PayloadResult ReadPayload(uint32_t key, ProgramModel& model, ByteReader& data,
                                    uint32_t declaredSize, const ReadContext& ctx) = 0;
};

// Carries the payloads of the program, resource, initial-module, losable and edit-information
// sections as opaque byte blocks: what was read is written back unchanged.
class OpaqueSectionPayloads : public SectionPayloads {
 public:
  bool WritePayload(uint32_t key, const ProgramModel& model, const WriteContext& ctx,
                    std::vector<uint8_t>& out) override;
  void ResetRead() override { blocks.clear(); }
  PayloadResult ReadPayload(uint32_t key, ProgramModel& model, ByteReader& data,
                            uint32_t declaredSize, const ReadContext& ctx) override;

  std::map<uint32_t, std::vector<uint8_t>> blocks;
};

}  // namespace lumo
