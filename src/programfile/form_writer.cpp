/*
 * Writes a model's program, resource, initial-module and losable sections in the order the reader
 * expects. The constructor fixes the rules. Any file type but source counts as compiled output,
 * which writes names and remarks empty. Compiled output also gives program sets other than the
 * interface set no subprogram list and writes windows with completed events. When the library plan
 * renumbered libraries, its old-to-new map translates every type code written. Subprograms of the
 * interface set keep their names in module output.
 */
#include "programfile/form_writer.h"

#include "model/program_model.h"
#include "programfile/event_completion.h"
#include "programfile/model_payloads.h"
#include "programfile/record_forms.h"

namespace lumo {

FormWriter::FormWriter(const ProgramModel& model, const WriteContext& ctx, const LibraryPlan& plan,
                       bool codeBlanked)
    : model_(model), ctx_(ctx), plan_(plan),
      map_(plan.renumbered ? &plan.oldToNew : nullptr),
      compiled_(ctx.fileType != kFileTypeSource),
      codeBlanked_(codeBlanked) {
  // Both uses of interfaceSet_ also require it to be nonzero, so a missing set matches nothing.
  interfaceSet_ = model.programSets().FindIdByName(kInterfaceSetName).value;
}

uint32_t FormWriter::Type(uint32_t code) const {
  return map_ ? TranslateTypeCode(code, *map_) : code;
}

void FormWriter::NameAndRemark(ByteWriter& w, const std::string& name, const std::string& remark,
                               bool keep) const {
  // Dropped texts are still written, as empty texts, so the layout of the form does not change.
  w.LengthText(keep ? name : std::string());
  w.LengthText(keep ? remark : std::string());
}

void FormWriter::ProgramSection(ByteWriter& w) const {
  w.U32(model_.nextSerial);
  w.U32(kProgramSectionMark);
  // LibraryUsage: commands as int32, data types and constants as 16-bit values.
  auto clamp16 = [](int32_t v) { return uint16_t(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v); };
  // Each usage buffer is written as its byte size followed by its entries. With 5 libraries that
  // gives 20 for the command buffer and 10 for each 16-bit buffer.
  w.I32(int32_t(plan_.usage.size() * 4));
  for (const LibraryUsage& u : plan_.usage) w.I32(u.commandCount);
  w.I32(int32_t(plan_.usage.size() * 2));
  for (const LibraryUsage& u : plan_.usage) w.U16(clamp16(u.dataTypeCount));
  w.I32(int32_t(plan_.usage.size() * 2));
  for (const LibraryUsage& u : plan_.usage) w.U16(clamp16(u.constantCount));
  WriteListCount(w, uint32_t(plan_.lines.size()));
  for (const std::string& line : plan_.lines) w.LengthText(line);
  w.U32(model_.programFlags);
  w.U32(model_.startItem.value);
  if (model_.programFlags & ProgramModel::kFlagGuidStored) w.Bytes(model_.guid.data(), 16);
  model_.icon.WriteTo(w);
  if (compiled_) w.I32(0);
  else w.LengthText(model_.debugCommandLine);
  ProgramSets(w);
  Subprograms(w);
  WriteRecordTableForm(w, model_.globals(), RecordKind::Container, {map_, compiled_});
  UserTypes(w);
  DllCommands(w);
  w.Bytes(model_.reserved.data(), model_.reserved.size());
}

void FormWriter::ProgramSets(ByteWriter& w) const {
  const ProgramSetTable& sets = model_.programSets();
  sets.WriteIdBuffer(w);
  for (int32_t i = 0; i < sets.Count(); ++i) {
    const ProgramSet& set = *sets.At(i);
    const bool isInterface = sets.IdAt(i).value == interfaceSet_ && interfaceSet_ != 0;
    w.U32(set.linkedItem.value);
    w.U32(set.reserved);
    if (compiled_) {
      w.LengthText(isInterface ? set.name : std::string());
      w.LengthText(std::string());
    } else {
      NameAndRemark(w, set.name, set.remark, true);
    }
    // Compiled output keeps the subprogram list only for the interface set; every other set gets
    // an int32 0 in its place.
    if (compiled_ && !isInterface) w.I32(0);
    else set.subprograms.WriteTo(w);
    WriteRecordTableForm(w, set.variables, RecordKind::Container, {map_, compiled_});
  }
}

void FormWriter::SubprogramForm(ByteWriter& w, const Subprogram& sub, bool keepNames,
                                bool compiled) const {
  w.U32(sub.ownerSet.value);
  w.U32(sub.attributes);
  w.U32(Type(sub.returnType));
  NameAndRemark(w, sub.name, sub.remark, !compiled || keepNames);
  WriteRecordTableForm(w, sub.locals, RecordKind::Container, {map_, compiled});
  // Parameter names survive in compiled output when keepNames is set, while locals follow
  // `compiled` alone.
  WriteRecordTableForm(w, sub.parameters, RecordKind::Container, {map_, compiled && !keepNames});
  for (int block = 1; block <= kCodeBlockCount; ++block) {
    const ByteBuffer& b = sub.Block(block);
    if (block == kBlockStatements) {
      // The blanking flag is passed on only for compiled output whose code was not already
      // blanked. The result is written as its length followed by its bytes.
      std::vector<uint8_t> code = CodeForStream(b, map_, compiled && !codeBlanked_);
      w.I32(int32_t(code.size()));
      w.Bytes(code);
    } else if (!compiled || (ctx_.moduleFlag && block >= kBlockCallRefs)) {
      b.WriteTo(w);
    } else {
      w.I32(0);
    }
  }
}

void FormWriter::Subprograms(ByteWriter& w) const {
  const SubprogramTable& subs = model_.subprograms();
  subs.WriteIdBuffer(w);
  for (int32_t i = 0; i < subs.Count(); ++i) {
    const Subprogram& sub = *subs.At(i);
    // A subprogram keeps its names only in module output, and only when it belongs to the existing
    // interface set.
    bool keep = ctx_.moduleFlag && interfaceSet_ != 0 && sub.ownerSet.value == interfaceSet_;
    SubprogramForm(w, sub, keep, compiled_);
  }
}

void FormWriter::UserTypes(ByteWriter& w) const {
  const UserTypeTable& types = model_.userTypes();
  types.WriteIdBuffer(w);
  for (int32_t i = 0; i < types.Count(); ++i) {
    const UserType& t = *types.At(i);
    w.U32(t.attributes);
    NameAndRemark(w, t.name, t.remark, !compiled_);
    WriteRecordTableForm(w, t.members, RecordKind::Container, {map_, compiled_});
  }
}

void FormWriter::DllCommands(ByteWriter& w) const {
  const DllCommandTable& dlls = model_.dllCommands();
  dlls.WriteIdBuffer(w);
  for (int32_t i = 0; i < dlls.Count(); ++i) {
    const DllCommand& d = *dlls.At(i);
    w.U32(d.attributes);
    w.U32(Type(d.returnType));
    NameAndRemark(w, d.name, d.remark, !compiled_);
    w.LengthText(d.libraryFile);
    // A built program calls the entry by name: an empty entry name means the command's own.
    w.LengthText(compiled_ ? d.EntryNameForCall() : d.entryName);
    WriteRecordTableForm(w, d.parameters, RecordKind::Container, {map_, compiled_});
  }
}

void FormWriter::ResourceSection(ByteWriter& w) const {
  Windows(w);
  WriteRecordTableForm(w, model_.constants(), RecordKind::Constant, {map_, compiled_});
  Reports(w);
}

void FormWriter::Windows(ByteWriter& w) const {
  const WindowTable& windows = model_.windows();
  windows.WriteIdBuffer(w);
  for (int32_t i = 0; i < windows.Count(); ++i) {
    const WindowDef& win = *windows.At(i);
    w.U32(win.attributes);
    w.U32(win.linkedSet.value);
    NameAndRemark(w, win.name, win.remark, !compiled_);
    if (compiled_) {
      // Event completion works on a copy of the unit table, so writing never changes the model.
      UnitTable units = CompleteWindowEvents(model_, win);
      WriteRecordTableForm(w, units, RecordKind::Unit, {map_, true});
    } else {
      WriteRecordTableForm(w, win.units, RecordKind::Unit, {map_, false});
    }
  }
}

void FormWriter::Reports(ByteWriter& w) const {
  const ReportTable& reports = model_.reports();
  reports.WriteIdBuffer(w);
  for (int32_t i = 0; i < reports.Count(); ++i) {
    const ReportDef& rep = *reports.At(i);
    w.U32(rep.attributes);
    w.U32(rep.linkedSet.value);
    NameAndRemark(w, rep.name, rep.remark, !compiled_);
    WriteRecordTableForm(w, rep.units, RecordKind::ReportUnit, {map_, compiled_});
  }
}

void FormWriter::InitialModuleSection(ByteWriter& w) const {
  WriteListCount(w, uint32_t(model_.initialModules.size()));
  for (const std::string& name : model_.initialModules) w.LengthText(name);
  model_.initialModuleSubprograms.WriteTo(w);
}

void FormWriter::LosableSection(ByteWriter& w) const {
  w.LengthText(model_.losableText);
  model_.removedNames().WriteTo(w);
  // Loose unit tables are written uncompiled, whatever the output type.
  WriteRecordTableForm(w, model_.looseUnits(), RecordKind::Unit, {map_, false});
  WriteRecordTableForm(w, model_.looseReportUnits(), RecordKind::ReportUnit, {map_, false});
  int32_t k = 0;
  // Null entries are neither counted nor written. The stored value is the count minus one, so two
  // subprograms give 1 and none gives -1, matching the reader.
  for (const auto& sub : model_.detachedSubprograms) k += sub ? 1 : 0;
  w.I32(k - 1);
  for (const auto& sub : model_.detachedSubprograms)
    if (sub) SubprogramForm(w, *sub, true, false);
}

}  // namespace lumo
