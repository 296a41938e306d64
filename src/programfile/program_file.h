#pragma once
// Reading and writing a ProgramModel as the sectioned program stream (source files, module
// files, program data of built executables, clipboard fragments, deep copies).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/default_names.h"
#include "model/user_info.h"
#include "programfile/file_messages.h"
#include "programfile/section_payloads.h"

namespace lumo {

class ProgramModel;

// Settings of the system configuration that the container consults.
struct ProgramFileOptions {
  bool verifySectionData = true;   // check each section's data sum before reading it
  bool startThroughWindow = true;  // start mode: look for the start window first
  bool authorInfoInRelease = false;
  // Name linking and the pre-build checks, run for compiled output after the start item is
  // found. Unset means nothing to check.
  std::function<bool(ProgramModel&, MessageSink&)> linkAndCheck;
};

struct WriteRequest {
  uint32_t fileType = 0;  // 0: the type held in the model's system information
  bool saveMode = false;
  bool moduleFlag = false;
};

struct ReadRequest {
  std::string filePath;  // GBK; its directory is passed on for library loading
  std::vector<std::vector<uint8_t>>* editStates = nullptr;
  bool moduleFlag = false;
  // The program data of a built executable, read by the run time: debug and release builds
  // are taken as well as source files.
  bool builtProgram = false;
};


// Write: the whole stream into `out`. On failure `out` is left empty.
bool WriteProgram(ProgramModel& model, const WriteRequest& request, SectionPayloads& payloads,
                  const ProgramFileOptions& options, MessageSink& sink, std::vector<uint8_t>& out);

// Read: resets the model and fills it from the stream. On failure the model is reset again,
// collected edit states are dropped, and false is returned (the caller reports the failure).
bool ReadProgram(ProgramModel& model, const uint8_t* data, size_t size, const ReadRequest& request,
                 SectionPayloads& payloads, const ProgramFileOptions& options, MessageSink& sink);

// Reads only up to the user-information section; fails silently on anything else.
bool ReadUserInfo(const uint8_t* data, size_t size, UserInfo& info);

// Save: writes the model's own type through a temporary file that replaces `path` only when
// complete; records the path in the model. On failure `path` is untouched and error 10000 is
// reported.
bool SaveProgram(ProgramModel& model, const std::string& path, bool saveMode,
                 SectionPayloads& payloads, const ProgramFileOptions& options, MessageSink& sink);

// Read from memory as Open does: on failure reports "打开程序“path”失败!".
bool LoadProgram(ProgramModel& model, const uint8_t* data, size_t size, const ReadRequest& request,
                 SectionPayloads& payloads, const ProgramFileOptions& options, MessageSink& sink);

// Open: reads the file named by request.filePath and loads it; records the path on success.
bool OpenProgram(ProgramModel& model, const ReadRequest& request, SectionPayloads& payloads,
                 const ProgramFileOptions& options, MessageSink& sink);

// One section record as found in a stream, for listings (lumoc info). The walk stops at the
// end record or at the first record whose mark or header cannot be read.
struct SectionListing {
  size_t offset = 0;  // of the record mark
  uint32_t key = 0;
  std::string name;   // decoded, GBK
  uint32_t sequence = 0;
  uint32_t flags = 0;
  uint32_t dataSize = 0;
  bool headerSumOk = false;
  bool dataComplete = false;  // all declared data bytes are present
  bool dataSumOk = false;
};
struct StreamListing {
  bool magicOk = false;
  bool reachedEnd = false;
  std::vector<SectionListing> sections;
};
StreamListing ListSections(const uint8_t* data, size_t size);

}  // namespace lumo
