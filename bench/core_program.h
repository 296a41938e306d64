#pragma once
// The start of the benchmarks' programs: the core library as library 0 of a program model, and
// with it one program set, 程序集1, whose id is returned for the subprograms to go in.
#include <memory>

#include "model/program_model.h"
#include "records/core_library.h"

namespace lumo {

inline void AddCoreLibrary(ProgramModel& model) {
  model.libraries.push_back("tamrin\r70A140DBBDB707F522344EEE0E783221\r2\r0\r系统核心支持库");
  model.libraryStates.emplace_back();
  model.libraryStates[0].info = corelib::Library();
}

inline ItemId AddCoreLibraryAndProgramSet(ProgramModel& model) {
  AddCoreLibrary(model);
  auto set = std::make_unique<ProgramSet>(&model);
  set->name = "程序集1";
  return model.programSets().Add(std::move(set));
}

}  // namespace lumo
