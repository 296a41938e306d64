/*
 * Deep-copies a program model. The copy first becomes a fragment of the source, then takes its
 * scalar parts, record tables, registry and object tables. Last, it gets its own clone of each
 * detached subprogram.
 */
#include "model/program_copy.h"

#include <memory>

#include "model/program_model.h"

namespace lumo {

namespace {

// The table is assigned whole; the owner is set afterwards so the copied table refers to the copy.
template <class Table>
void CopyRecords(const Table& from, Table& to, ProgramModel& owner) {
  to = from;
  to.setOwner(&owner);
}

}  // namespace

void CopyProgramModel(const ProgramModel& source, ProgramModel& copy) {
  if (&source == &copy) return;
  copy.MakeFragmentOf(source);  // libraries and their states shared, GUID and serial counter kept
  copy.systemInfo = source.systemInfo;
  copy.userInfo = source.userInfo;
  copy.programFlags = source.programFlags;
  copy.startItem = source.startItem;
  copy.icon = source.icon;
  copy.debugCommandLine = source.debugCommandLine;
  copy.losableText = source.losableText;
  copy.initialModules = source.initialModules;
  copy.initialModuleSubprograms = source.initialModuleSubprograms;
  copy.reserved = source.reserved;
  // The fragment bit is kept so ReleaseLibraries never releases the libraries the copy only
  // borrows.
  copy.state = source.state | ProgramModel::kStateFragment;
  copy.filePath = source.filePath;
  copy.readOnly = source.readOnly;

  CopyRecords(source.globals(), copy.globals(), copy);
  CopyRecords(source.constants(), copy.constants(), copy);
  CopyRecords(source.looseUnits(), copy.looseUnits(), copy);
  CopyRecords(source.looseReportUnits(), copy.looseReportUnits(), copy);
  copy.removedNames() = source.removedNames();
  copy.userTypes().CopyObjectsFrom(source.userTypes());
  copy.subprograms().CopyObjectsFrom(source.subprograms());
  copy.programSets().CopyObjectsFrom(source.programSets());
  copy.dllCommands().CopyObjectsFrom(source.dllCommands());
  copy.windows().CopyObjectsFrom(source.windows());
  copy.reports().CopyObjectsFrom(source.reports());
  copy.detachedSubprograms.clear();
  for (const auto& carrier : source.detachedSubprograms) {
    // Each carrier is cloned and moved to the copy, so the two models share no subprogram object.
    auto clone = std::make_unique<Subprogram>(*carrier);
    clone->SetOwner(&copy);
    copy.detachedSubprograms.push_back(std::move(clone));
  }
}

}  // namespace lumo
