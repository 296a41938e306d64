#pragma once
// The library list as a stream carries it: the usage maxima of the program's code and types,
// the libraries kept (library 0 and every library something uses), duplicates of one library
// merged into its newest line, and the map from the model's library numbers to the stream's.
// The model itself keeps its list and numbers.
#include <cstdint>
#include <string>
#include <vector>

#include "language/library_references.h"
#include "model/data_type.h"

namespace lumo {

class ProgramModel;
class RecordTable;
class Subprogram;

// Raises `usage` by every library reference of the model: statement code of every subprogram,
// the types of globals, program-set variables, locals, parameters, returns, user type members
// and DLL commands, library constants in constant values, and the unit types of windows and
// reports. With `includeFragments` the detached subprograms and loose units count too.
// The result has one entry per library of the model's list.
std::vector<LibraryUsage> ComputeLibraryUsage(const ProgramModel& model, bool includeFragments);

// ComputeLibraryUsage for compiled output (no fragments); `also` (when not null) is handed every
// library reference of the statement code too. With `blankInPlace` the same walk blanks the
// draft texts and comments of the model's statement code (a scratch model's).
std::vector<LibraryUsage> ComputeCompiledUsage(ProgramModel& model, LibraryReferenceVisitor* also,
                                               bool blankInPlace);

struct LibraryPlan {
  std::vector<std::string> lines;   // the stream's library list
  std::vector<LibraryUsage> usage;  // one entry per line
  std::vector<int32_t> oldToNew;    // per model library: its stream number, -1 when dropped
  bool renumbered = false;          // some kept reference changes its number
};

// Keeps library 0 and the libraries with a non-zero maximum; merges lines naming the same
// library (name and signature without regard to ASCII case) into the entry with the highest
// version (the earliest among equals), the group's maxima being the maxima over the group; when
// the group holds library 0 the newest line takes place 0. Kept libraries keep their order.
LibraryPlan PlanLibraries(const std::vector<std::string>& lines,
                          const std::vector<LibraryUsage>& usage);

// A data type code with its library number translated; other codes unchanged.
DataTypeCode TranslateTypeCode(DataTypeCode code, const std::vector<int32_t>& oldToNew);

}  // namespace lumo
