#pragma once
// The unit interface query of the core library's window-unit types: the functions the window
// designer and the property table call on live units (numbers 1 to 7; their argument lists
// are in libraries/library_records.h and docs/corelib.md, "Unit interface").

namespace lumo::units::win32 {

// Makes the unit interface query of every type with a live class answer (done once when the
// DLL starts).
void InstallUnitInterface();

}  // namespace lumo::units::win32
