/*
 * Reads the payload forms of a program stream into a model through a ByteReader, taking each
 * section in stream order. Object tables are read as an id buffer, then one form per id, and the
 * objects are inserted in that order. Record tables read their own forms, and unit tables also
 * have their window-handle slots zeroed. Counts taken from the stream are checked against the
 * bytes left before any loop or reservation runs. Any short read, implausible count or rejected
 * insert returns false.
 */
#include "programfile/form_reader.h"

#include <memory>

#include "model/program_model.h"
#include "programfile/model_payloads.h"
#include "programfile/record_forms.h"

namespace lumo {

namespace {

bool Text(ByteReader& r, std::string& out) { return r.LengthText(out); }

// A list of n entries needs at least `minEach` bytes per entry: a count beyond what is left
// is malformed (and never sizes an allocation).
bool Plausible(const ByteReader& r, uint64_t n, uint64_t minEach) {
  // Callers pass counts below 2^32 and per-entry minimums of 4 or 60, so the product cannot wrap.
  return n * minEach <= r.remaining();
}

bool TextList(ByteReader& r, std::vector<std::string>& out) {
  uint32_t n = 0;
  // At least 4 bytes per text must remain. A count of 1,000 with only 3,999 bytes left fails
  // before the reserve.
  if (!ReadListCount(r, &n) || !Plausible(r, n, 4)) return false;
  out.clear();
  out.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    std::string t;
    if (!Text(r, t)) return false;
    out.push_back(std::move(t));
  }
  return true;
}

// Record tables read from a stream: window-handle slots are cleared (they name windows of the
// process that wrote the stream).
bool UnitTableForm(ByteReader& r, UnitTable& table) {
  if (!table.ReadFrom(r)) return false;
  for (int32_t i = 0; i < table.Count(); ++i) {
    uint32_t tag = TagOf(table.IdAt(i));
    // Only window-itself and unit records are patched. A negative offset from
    // UnitWindowHandleOffset means the record has no slot.
    if (tag != kTagWindowItself && tag != kTagUnit) continue;
    int32_t len = 0;
    uint8_t* rec = table.MutableAt(i, &len);
    int32_t slot = UnitWindowHandleOffset(rec, len);
    if (slot >= 0) StoreLE32(rec + slot, 0);
  }
  return true;
}

bool SubprogramForm(ByteReader& r, Subprogram& sub) {
  // The fixed-size reads are not checked one by one; r.ok() at the end reports a short read among
  // them.
  sub.ownerSet = r.U32();
  sub.attributes = r.U32();
  sub.returnType = r.U32();
  if (!Text(r, sub.name) || !Text(r, sub.remark)) return false;
  if (!sub.locals.ReadFrom(r) || !sub.parameters.ReadFrom(r)) return false;
  for (int block = 1; block <= kCodeBlockCount; ++block)
    if (!sub.Block(block).ReadFrom(r)) return false;
  return r.ok();
}

bool ProgramSetForm(ByteReader& r, ProgramSet& set) {
  set.linkedItem = r.U32();
  set.reserved = r.U32();
  return Text(r, set.name) && Text(r, set.remark) && set.subprograms.ReadFrom(r) &&
         set.variables.ReadFrom(r);
}

bool UserTypeForm(ByteReader& r, UserType& t) {
  t.attributes = r.U32();
  return Text(r, t.name) && Text(r, t.remark) && t.members.ReadFrom(r);
}

bool DllCommandForm(ByteReader& r, DllCommand& d) {
  d.attributes = r.U32();
  d.returnType = r.U32();
  return Text(r, d.name) && Text(r, d.remark) && Text(r, d.libraryFile) &&
         Text(r, d.entryName) && d.parameters.ReadFrom(r);
}

bool WindowForm(ByteReader& r, WindowDef& w) {
  w.attributes = r.U32();
  w.linkedSet = r.U32();
  return Text(r, w.name) && Text(r, w.remark) && UnitTableForm(r, w.units);
}

bool ReportForm(ByteReader& r, ReportDef& rep) {
  rep.attributes = r.U32();
  rep.linkedSet = r.U32();
  return Text(r, rep.name) && Text(r, rep.remark) && rep.units.ReadFrom(r);
}

// Object-table form: the id buffer, then one object per id made by `make` and filled by `form`.
// The objects are put in place of the placeholders in table order.
template <class Table, class Make, class Form>
bool ObjectTableForm(ByteReader& r, Table& table, Make make, Form form) {
  std::vector<ItemId> ids;
  if (!ObjectTableBase::ReadIdBuffer(r, ids)) return false;
  // The table is cleared first, so a failure part-way leaves only the objects read before it.
  table.Clear();
  for (ItemId id : ids) {
    auto object = make();
    if (!form(r, *object)) return false;
    // Two objects under one id cannot both live in the table.
    if (!table.Insert(table.Count(), id, std::move(object))) return false;
  }
  return r.ok();
}

}  // namespace

bool ReadProgramSectionHead(ByteReader& r, ProgramSectionHead& head) {
  head.nextSerial = r.U32();
  r.U32();  // section mark, not interpreted
  ByteBuffer commands, types, constants;
  if (!commands.ReadFrom(r) || !types.ReadFrom(r) || !constants.ReadFrom(r)) return false;
  if (!TextList(r, head.lines)) return false;
  head.usage.assign(head.lines.size(), LibraryUsage{});
  for (size_t i = 0; i < head.usage.size(); ++i) {
    int32_t at = int32_t(i);
    head.usage[i].commandCount = int32_t(commands.ReadU32(4 * at));
    head.usage[i].dataTypeCount = types.ReadU16(2 * at);
    head.usage[i].constantCount = constants.ReadU16(2 * at);
  }
  return r.ok();
}

bool ReadProgramSectionBody(ByteReader& r, ProgramModel& model) {
  // The factories capture m, so every object they make is constructed with a pointer to this
  // model.
  ProgramModel* m = &model;
  model.programFlags = r.U32();
  model.startItem = r.U32();
  // The 16 GUID bytes are present only when the flag is set.
  if ((model.programFlags & ProgramModel::kFlagGuidStored) &&
      !r.Bytes(model.guid.data(), model.guid.size()))
    return false;
  // Compiled output stores the int32 0 here, which reads as an empty text.
  if (!model.icon.ReadFrom(r) || !Text(r, model.debugCommandLine)) return false;
  if (!ObjectTableForm(r, model.programSets(), [m] { return std::make_unique<ProgramSet>(m); },
                       ProgramSetForm))
    return false;
  if (!ObjectTableForm(r, model.subprograms(), [m] { return std::make_unique<Subprogram>(m); },
                       SubprogramForm))
    return false;
  if (!model.globals().ReadFrom(r)) return false;
  if (!ObjectTableForm(r, model.userTypes(), [m] { return std::make_unique<UserType>(m); },
                       UserTypeForm))
    return false;
  if (!ObjectTableForm(r, model.dllCommands(), [m] { return std::make_unique<DllCommand>(m); },
                       DllCommandForm))
    return false;
  return r.Bytes(model.reserved.data(), model.reserved.size());
}

bool ReadResourceSection(ByteReader& r, ProgramModel& model) {
  ProgramModel* m = &model;
  if (!ObjectTableForm(r, model.windows(),
                       [m] { return std::make_unique<WindowDef>(m, WindowDef::ForReading{}); },
                       WindowForm))
    return false;
  if (!model.constants().ReadFrom(r)) return false;
  return ObjectTableForm(r, model.reports(), [m] { return std::make_unique<ReportDef>(m); },
                         ReportForm);
}

bool ReadInitialModuleSection(ByteReader& r, ProgramModel& model) {
  return TextList(r, model.initialModules) && model.initialModuleSubprograms.ReadFrom(r);
}

bool ReadLosableSection(ByteReader& r, ProgramModel& model) {
  if (!Text(r, model.losableText) || !model.removedNames().ReadFrom(r)) return false;
  if (!UnitTableForm(r, model.looseUnits()) || !model.looseReportUnits().ReadFrom(r)) return false;
  int32_t k = r.I32();
  // The stream stores the subprogram count minus one: -1 means none, and 2 means three. INT32_MAX
  // is refused because the increment would overflow.
  if (!r.ok() || k < -1 || k == INT32_MAX) return false;
  ++k;
  // A subprogram form takes at least 60 bytes (three words, two texts, two record tables, six
  // buffers).
  if (!Plausible(r, uint64_t(k), 60)) return false;
  // Existing detached subprograms are replaced only after the count passes the plausibility check.
  // A later failure keeps the ones read so far.
  model.detachedSubprograms.clear();
  for (int32_t i = 0; i < k; ++i) {
    auto sub = std::make_unique<Subprogram>(&model);
    if (!SubprogramForm(r, *sub)) return false;
    model.detachedSubprograms.push_back(std::move(sub));
  }
  return true;
}

bool ReadEditStates(ByteReader& r, std::vector<std::vector<uint8_t>>& blocks) {
  int32_t k = r.I32();
  if (!r.ok() || k < -1 || k == INT32_MAX) return false;
  ++k;
  if (!Plausible(r, uint64_t(k), 4)) return false;
  std::vector<std::vector<uint8_t>> read;
  for (int32_t i = 0; i < k; ++i) {
    int32_t n = r.I32();
    if (!r.ok()) return false;
    // A length below 1 stands for an empty block and consumes no data bytes.
    if (n < 1) {
      read.emplace_back();
      continue;
    }
    const uint8_t* p = r.Take(size_t(n));
    if (!p) return false;
    read.emplace_back(p, p + n);
  }
  // The caller's blocks change only when every entry was read.
  blocks = std::move(read);
  return true;
}

}  // namespace lumo
