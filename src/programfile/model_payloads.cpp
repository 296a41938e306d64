/*
 * Reads and writes the model's own section payloads and the list-count encoding they share.
 * PrepareWrite computes library usage once, by the compiled or the source rules, and keeps the
 * resulting LibraryPlan. WritePayload hands that plan to FormWriter for each section, and makes a
 * plan of its own when PrepareWrite has not run. On reading, the head of the program section
 * supplies the library list, which ReadLibraries loads through the LibraryManager before the
 * section body is read.
 */
#include "programfile/model_payloads.h"

#include "base/gbk.h"
#include "libraries/core_library_identity.h"
#include "libraries/library_line.h"
#include "libraries/library_manager.h"
#include "model/program_model.h"
#include "programfile/form_reader.h"
#include "programfile/form_writer.h"
#include "programfile/section.h"

namespace lumo {

// Counts below 0xFFFF take two bytes, and 0xFFFF itself is the escape. So a count of exactly
// 0xFFFF is written as 0xFFFF followed by the count in 32 bits, six bytes in all.
void WriteListCount(ByteWriter& w, uint32_t count) {
  if (count < 0xFFFF) {
    w.U16(uint16_t(count));
    return;
  }
  w.U16(0xFFFF);
  w.U32(count);
}

// The wide form is read signed so that a count of 2^31 or more is refused; the final ok() catches
// a short read of either part.
bool ReadListCount(ByteReader& r, uint32_t* count) {
  uint32_t n = r.U16();
  if (n == 0xFFFF) {
    int32_t wide = r.I32();
    if (wide < 0) return false;
    n = uint32_t(wide);
  }
  *count = n;
  return r.ok();
}

bool ModelSectionPayloads::PrepareWrite(ProgramModel& model, const WriteContext& ctx,
                                        MessageSink&) {
  const bool compiled = ctx.fileType != kFileTypeSource;
  // Blanking in place happens only for compiled output of a model marked as scratch; a source
  // write never asks for it.
  codeBlanked_ = compiled && scratchModel_;
  plan_ = PlanLibraries(model.libraries,
                        compiled ? ComputeCompiledUsage(model, compiledVisitor_, codeBlanked_)
                                 : ComputeLibraryUsage(model, true));
  planned_ = true;
  return true;
}

bool ModelSectionPayloads::WritePayload(uint32_t key, const ProgramModel& model,
                                        const WriteContext& ctx, std::vector<uint8_t>& out) {
  // WriteProgram plans the list before every write; a caller writing single payloads without
  // it gets a plan of its own.
  LibraryPlan local;
  // The fallback counts fragments only for source files, as PrepareWrite does, but it neither
  // blanks code nor feeds the compiled-code visitor.
  if (!planned_)
    local = PlanLibraries(model.libraries, ComputeLibraryUsage(model, ctx.fileType == kFileTypeSource));
  out.clear();
  ByteWriter w(out);
  // FormWriter is told the code is blank only when this write's own PrepareWrite did the blanking.
  FormWriter forms(model, ctx, planned_ ? plan_ : local, planned_ && codeBlanked_);
  switch (key) {
    case kSectionProgram: forms.ProgramSection(w); break;
    case kSectionResources: forms.ResourceSection(w); break;
    case kSectionInitialModules: forms.InitialModuleSection(w); break;
    case kSectionLosable: forms.LosableSection(w); break;
    case kSectionEditInfo:
      // The first word is the block count minus one, so two blocks write 1; then each block
      // follows as its size and its bytes. With no blocks the data stays empty, and WriteProgram
      // then writes no section for it.
      if (editStates_ && !editStates_->empty()) {
        w.I32(int32_t(editStates_->size()) - 1);
        for (const auto& block : *editStates_) {
          w.I32(int32_t(block.size()));
          w.Bytes(block);
        }
      }
      break;
    default: break;
  }
  return true;
}

PayloadResult ModelSectionPayloads::ReadPayload(uint32_t key, ProgramModel& model,
                                                ByteReader& data, uint32_t, const ReadContext& ctx) {
  bool ok = false;
  switch (key) {
    case kSectionProgram: {
      // programRead_ is cleared by ResetRead, which ReadProgram calls before each read, so this
      // guards within one stream only.
      if (programRead_) {
        if (ctx.sink) ctx.sink->Error(kSecondProgramSectionMessage);
        return PayloadResult::Refused;
      }
      programRead_ = true;
      ProgramSectionHead head;
      if (!ReadProgramSectionHead(data, head)) return PayloadResult::Malformed;
      model.nextSerial = head.nextSerial;
      // Libraries are loaded before the body is read, and a refusal here stops the whole read.
      PayloadResult libs = ReadLibraries(model, head.lines, head.usage, ctx);
      if (libs != PayloadResult::Ok) return libs;
      ok = ReadProgramSectionBody(data, model);
      break;
    }
    case kSectionResources: ok = ReadResourceSection(data, model); break;
    case kSectionInitialModules: ok = ReadInitialModuleSection(data, model); break;
    case kSectionLosable:
      ok = ReadLosableSection(data, model);
      if (!ok) {
        // The container skips a losable section that cannot be read; nothing half-read of it
        // stays in the model.
        model.losableText.clear();
        model.removedNames().Clear();
        model.looseUnits().Clear();
        model.looseReportUnits().Clear();
        model.detachedSubprograms.clear();
      }
      break;
    case kSectionEditInfo:
      // Without a target for the edit states the data is left unread and the section counts as Ok.
      if (!ctx.editStates) return PayloadResult::Ok;
      ok = ReadEditStates(data, *ctx.editStates);
      break;
    default: return PayloadResult::Ok;
  }
  return ok ? PayloadResult::Ok : PayloadResult::Malformed;
}

PayloadResult ModelSectionPayloads::ReadLibraries(ProgramModel& model,
                                                  const std::vector<std::string>& lines,
                                                  const std::vector<LibraryUsage>& usage,
                                                  const ReadContext& ctx) {
  // An empty list skips the check. Otherwise the first line must name the core library, its
  // signature compared as GBK names.
  if (!lines.empty()) {
    auto first = ParseLibraryLine(lines[0]);
    if (!first || !GbkNamesEqual(first->signature, kCoreLibrarySignature)) {
      if (ctx.sink) ctx.sink->Error("系统核心支持库索引记录位置错误，不能载入");
      return PayloadResult::Refused;
    }
  }
  // Both lists are cleared so that this read's lines alone make up the library list.
  model.libraries.clear();
  model.libraryStates.clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (libraries_) {
      std::string error;
      const LibraryUsage& u = usage[i];
      int number = libraries_->LoadForProgram(model, lines[i], u.commandCount, u.dataTypeCount,
                                              u.constantCount, ctx.directory, error);
      // On success the manager has taken the line, and this loop adds nothing for it.
      if (number >= 0) continue;
      if (failure_ == LibraryFailure::Refuse) {
        if (ctx.sink) ctx.sink->Error(error);
        return PayloadResult::Refused;
      }
      // With KeepLine the failure is noted with its position and the manager's message, and the
      // line is then kept just as it would be without a manager.
      unloaded_.push_back({int32_t(i), lines[i], error});
    }
    // Kept without loading: the line, and an empty state that keeps later numbers in place.
    model.libraries.push_back(lines[i]);
    model.libraryStates.emplace_back();
  }
  return PayloadResult::Ok;
}

}  // namespace lumo
