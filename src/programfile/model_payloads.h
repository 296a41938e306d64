#pragma once
// The section payloads of a whole ProgramModel: the program section, resources, initial
// modules, the losable section and the edit information, written for source files (type 1)
// or compiled output (types 2 and 3) and read back into a model.
//
// Use: hand an instance to WriteProgram / ReadProgram / OpenProgram / SaveProgram. Before a
// save of the main document, give it the EditState blocks of the open editor windows
// (SetEditStatesToWrite); after a successful read into the open document, call
// RebuildRemovedNamesAfterLoad (programfile/removed_names_rebuild.h).
#include <cstdint>
#include <string>
#include <vector>

#include "model/default_names.h"

#include "programfile/library_compaction.h"
#include "programfile/section_payloads.h"

namespace lumo {

class LibraryManager;

// Name of the program set whose name and subprogram list survive in compiled output; when a
// module is compiled its subprograms and their parameters keep names and remarks too.
// Second word of the program section; readers skip it.
constexpr uint32_t kProgramSectionMark = 0x030BEF3F;

// A stream with more than one program section is refused with this message.
inline constexpr const char* kSecondProgramSectionMessage = "文件中有多个程序段，不能载入。";

// Count of a list: 16 bits below 0xFFFF, otherwise 0xFFFF and an int32.
void WriteListCount(ByteWriter& w, uint32_t count);
// False on a short read or a negative count.
bool ReadListCount(ByteReader& r, uint32_t* count);

class ModelSectionPayloads : public SectionPayloads {
 public:
  // What a library that cannot be loaded does to a read.
  enum class LibraryFailure {
    Refuse,    // the read fails with the manager's message (opening a program)
    KeepLine,  // the line is kept without loading and noted in unloadedLibraries() (listings)
  };

  // `libraries` loads each line of the library list; null keeps the lines without loading.
  explicit ModelSectionPayloads(LibraryManager* libraries = nullptr,
                                LibraryFailure failure = LibraryFailure::Refuse)
      : libraries_(libraries), failure_(failure) {}

  // EditState blocks written into the edit-information section (the active window's last);
  // null or empty writes no section. The blocks must outlive the write.
  void SetEditStatesToWrite(const std::vector<std::vector<uint8_t>>* blocks) { editStates_ = blocks; }
  // A visitor handed every library reference of the statement code that a compiled write
  // stores, in the writer's own walk of that code; null for none. It must outlive the write.
  void SetCompiledCodeVisitor(LibraryReferenceVisitor* visitor) { compiledVisitor_ = visitor; }
  // The model written is a scratch copy, dropped after the write (the builder's): a compiled
  // write blanks the texts of its statement code in place, in the walk that counts the library
  // uses, instead of walking copies of the code once more. Other models are never changed here.
  void SetScratchModel(bool scratch) { scratchModel_ = scratch; }

  bool PrepareWrite(ProgramModel& model, const WriteContext& ctx, MessageSink& sink) override;
  bool WritePayload(uint32_t key, const ProgramModel& model, const WriteContext& ctx,
                    std::vector<uint8_t>& out) override;
  void ResetRead() override {
    unloaded_.clear();
    programRead_ = false;
  }
  PayloadResult ReadPayload(uint32_t key, ProgramModel& model, ByteReader& data,
                            uint32_t declaredSize, const ReadContext& ctx) override;

  // The library list of the last PrepareWrite.
  const LibraryPlan& plan() const { return plan_; }
  // Lines of the last read that were kept without loading, each with the manager's reason
  // (only with LibraryFailure::KeepLine).
  struct UnloadedLibrary {
    int32_t number;
    std::string line;
    std::string reason;
  };
  const std::vector<UnloadedLibrary>& unloadedLibraries() const { return unloaded_; }

 private:
  PayloadResult ReadLibraries(ProgramModel& model, const std::vector<std::string>& lines,
                              const std::vector<LibraryUsage>& usage, const ReadContext& ctx);

  LibraryManager* libraries_;
  LibraryFailure failure_;
  const std::vector<std::vector<uint8_t>>* editStates_ = nullptr;
  LibraryPlan plan_;
  bool planned_ = false;
  LibraryReferenceVisitor* compiledVisitor_ = nullptr;
  bool scratchModel_ = false;
  // The last PrepareWrite blanked the texts of the model's statement code (compiled output).
  bool codeBlanked_ = false;
  std::vector<UnloadedLibrary> unloaded_;
  // A program section was read in this read: a second one is refused (it would load the
  // libraries again over the first set and mix two programs' tables).
  bool programRead_ = false;
};

}  // namespace lumo
