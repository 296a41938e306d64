#pragma once
// A deep copy of a program for work that must not touch the user's document (the builder
// changes and writes its copy). The copy holds every item under the same id and shares the
// source's loaded libraries the way a fragment does: it never releases them, so it must not
// outlive the source.
namespace lumo {

class ProgramModel;

void CopyProgramModel(const ProgramModel& source, ProgramModel& copy);

}  // namespace lumo
