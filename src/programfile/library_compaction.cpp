/*
 * Measures how much of each library a program uses and plans a compacted library list from that.
 * UsageCounter reads type codes from declarations, unit records, constant values and statement
 * code. Per library it keeps the highest data-type number seen, plus whatever the collectors
 * record. The compiled variant shares one code walk with an extra visitor and can blank code texts
 * in place. PlanLibraries drops unused lines and merges lines naming the same library under the
 * newest one. It maps each old number to its new one, and TranslateTypeCode applies that map to
 * library type codes.
 */
#include "programfile/library_compaction.h"

#include <algorithm>
#include <optional>

#include "language/code_bytes.h"
#include "libraries/library_line.h"
#include "model/constant_record.h"
#include "model/container_record.h"
#include "model/program_model.h"
#include "programfile/record_forms.h"

namespace lumo {

namespace {

class UsageCounter {
 public:
  explicit UsageCounter(size_t libraries) : usage_(libraries) {}

  void Type(DataTypeCode code) {
    if (!IsLibraryType(code)) return;
    int32_t lib = LibraryNumberOf(code);
    int32_t type = int32_t(code & 0xFFFFu);
    // The low 16 bits are the type within the library. Type 0 and special library numbers are
    // ignored; seeing type 7 raises dataTypeCount to at least 7.
    if (lib < 0 || lib >= kFirstSpecialLibrary || type == 0) return;
    Grow(lib);
    LibraryUsage& u = usage_[size_t(lib)];
    u.dataTypeCount = std::max(u.dataTypeCount, type);
  }
  void Containers(const RecordTable& table) {
    for (int32_t i = 0; i < table.Count(); ++i) {
      int32_t len = 0;
      const uint8_t* rec = table.At(i, &len);
      Type(ContainerTypeOf(rec, len));
    }
  }
  // Unit and report-unit records start with their unit type.
  void UnitTypes(const RecordTable& table) {
    for (int32_t i = 0; i < table.Count(); ++i) {
      int32_t len = 0;
      const uint8_t* rec = table.At(i, &len);
      // Records shorter than 4 bytes have no unit type and are skipped.
      if (rec && len >= 4) Type(LoadLE32(rec));
    }
  }
  void Constants(const RecordTable& table) {
    for (int32_t i = 0; i < table.Count(); ++i) {
      if (TagOf(table.IdAt(i)) != kTagConstant) continue;
      int32_t len = 0;
      const uint8_t* rec = table.At(i, &len);
      int32_t at = ConstantValueOffset(rec, len);
      // Only constants whose value offset lies inside the record are scanned.
      if (at >= 0 && at < len) CollectElementLibraryUsage(rec, len, at, usage_);
    }
  }
  void Sub(const Subprogram& sub) {
    Declarations(sub);
    const ByteBuffer& code = sub.Block(kBlockStatements);
    CollectLibraryUsage(code.data(), code.size(), usage_);
  }
  // The passes of compiled output share the walk that counts the subprogram's code.
  void CompiledSub(Subprogram& sub, LibraryReferenceVisitor* also, bool blankInPlace) {
    Declarations(sub);
    LibraryUsageCollector collector(usage_);
    LibraryReferenceFanOut visitors{&collector, also};
    ByteBuffer& code = sub.Block(kBlockStatements);
    if (blankInPlace)
      BlankCodeTexts(code.data(), code.size(), &visitors);
    else
      WalkLibraryReferences(code.data(), code.size(), visitors);
  }
  // Everything of a program but its subprograms' code.
  void Declarations(const ProgramModel& model, bool includeFragments) {
    Containers(model.globals());
    for (int32_t i = 0; i < model.programSets().Count(); ++i)
      Containers(model.programSets().At(i)->variables);
    for (int32_t i = 0; i < model.userTypes().Count(); ++i)
      Containers(model.userTypes().At(i)->members);
    for (int32_t i = 0; i < model.dllCommands().Count(); ++i) {
      const DllCommand* d = model.dllCommands().At(i);
      Type(d->returnType);
      Containers(d->parameters);
    }
    for (int32_t i = 0; i < model.windows().Count(); ++i) UnitTypes(model.windows().At(i)->units);
    for (int32_t i = 0; i < model.reports().Count(); ++i) UnitTypes(model.reports().At(i)->units);
    Constants(model.constants());
    if (includeFragments) {
      // Detached subprograms and loose units are counted only on request; compiled usage always
      // passes false.
      for (const auto& sub : model.detachedSubprograms)
        if (sub) Sub(*sub);
      UnitTypes(model.looseUnits());
      UnitTypes(model.looseReportUnits());
    }
  }
  std::vector<LibraryUsage> Take(size_t libraries) {
    // Pads or trims to the library count. Entries that Grow added for numbers past the list are
    // cut off here.
    usage_.resize(libraries);
    return std::move(usage_);
  }

 private:
  void Declarations(const Subprogram& sub) {
    Type(sub.returnType);
    Containers(sub.locals);
    Containers(sub.parameters);
  }
  void Grow(int32_t lib) {
    if (size_t(lib) >= usage_.size()) usage_.resize(size_t(lib) + 1);
  }
  std::vector<LibraryUsage> usage_;
};

bool Uses(const LibraryUsage& u) {
  return u.commandCount != 0 || u.dataTypeCount != 0 || u.constantCount != 0;
}

}  // namespace

std::vector<LibraryUsage> ComputeLibraryUsage(const ProgramModel& model, bool includeFragments) {
  UsageCounter c(model.libraries.size());
  for (int32_t i = 0; i < model.subprograms().Count(); ++i) c.Sub(*model.subprograms().At(i));
  c.Declarations(model, includeFragments);
  return c.Take(model.libraries.size());
}

std::vector<LibraryUsage> ComputeCompiledUsage(ProgramModel& model, LibraryReferenceVisitor* also,
                                               bool blankInPlace) {
  UsageCounter c(model.libraries.size());
  for (int32_t i = 0; i < model.subprograms().Count(); ++i)
    c.CompiledSub(*model.subprograms().At(i), also, blankInPlace);
  c.Declarations(model, false);
  return c.Take(model.libraries.size());
}

LibraryPlan PlanLibraries(const std::vector<std::string>& lines,
                          const std::vector<LibraryUsage>& usage) {
  const size_t n = lines.size();
  LibraryPlan plan;
  plan.oldToNew.assign(n, -1);
  std::vector<LibraryUsage> use(usage);
  use.resize(n);

  std::vector<std::optional<LibraryLineFields>> fields(n);
  for (size_t i = 0; i < n; ++i) fields[i] = ParseLibraryLine(lines[i]);
  auto same = [&](size_t a, size_t b) {
    if (fields[a] && fields[b]) return fields[a]->SameLibrary(*fields[b]);
    // Lines that do not parse count as the same library only when they are textually equal and not
    // empty.
    return !lines[a].empty() && lines[a] == lines[b];
  };

  // Group the kept libraries; each group has a keeper (newest line) and a slot (where the kept
  // entry stands: the keeper's place, or place 0 when the group holds library 0).
  std::vector<int32_t> groupOf(n, -1);
  struct Group {
    size_t keeper, slot;
    LibraryUsage usage;
  };
  std::vector<Group> groups;
  for (size_t i = 0; i < n; ++i) {
    if (i != 0 && !Uses(use[i])) continue;
    int32_t g = -1;
    // A line joins the group of the first earlier grouped line that names the same library.
    for (size_t j = 0; j < i && g < 0; ++j)
      if (groupOf[j] >= 0 && same(i, j)) g = groupOf[j];
    if (g < 0) {
      groupOf[i] = int32_t(groups.size());
      groups.push_back(Group{i, i, use[i]});
      continue;
    }
    groupOf[i] = g;
    Group& gr = groups[size_t(g)];
    // Only a parsed line that is newer than the current keeper takes over. The slot moves with it,
    // except in the group holding library 0.
    if (fields[i] && fields[gr.keeper] && fields[i]->NewerThan(*fields[gr.keeper])) {
      gr.keeper = i;
      if (gr.slot != 0) gr.slot = i;
    }
    LibraryUsage& m = gr.usage;
    // The merged usage keeps the largest of each count across the group's lines.
    m.commandCount = std::max(m.commandCount, use[i].commandCount);
    m.dataTypeCount = std::max(m.dataTypeCount, use[i].dataTypeCount);
    m.constantCount = std::max(m.constantCount, use[i].constantCount);
  }

  std::vector<int32_t> slotNumber(n, -1);
  for (size_t i = 0; i < n; ++i) {
    if (groupOf[i] < 0 || groups[size_t(groupOf[i])].slot != i) continue;
    const Group& gr = groups[size_t(groupOf[i])];
    slotNumber[i] = int32_t(plan.lines.size());
    plan.lines.push_back(lines[gr.keeper]);
    plan.usage.push_back(gr.usage);
  }
  for (size_t i = 0; i < n; ++i) {
    if (groupOf[i] < 0) continue;
    plan.oldToNew[i] = slotNumber[groups[size_t(groupOf[i])].slot];
    if (plan.oldToNew[i] != int32_t(i)) plan.renumbered = true;
  }
  return plan;
}

DataTypeCode TranslateTypeCode(DataTypeCode code, const std::vector<int32_t>& oldToNew) {
  if (!IsLibraryType(code)) return code;
  int32_t lib = LibraryNumberOf(code);
  // Codes of libraries outside the map, or dropped from it, are returned unchanged.
  if (lib < 0 || size_t(lib) >= oldToNew.size() || oldToNew[size_t(lib)] < 0) return code;
  // The new number is stored in the high 16 bits as number + 1, with the low 16 bits kept: new
  // number 0 with type 5 gives 0x00010005.
  return (uint32_t(oldToNew[size_t(lib)] + 1) << 16) | (code & 0xFFFFu);
}

}  // namespace lumo
