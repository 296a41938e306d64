#pragma once
// Window event completion for compiled output: handler subprograms are tied to their units by
// name alone ("_" + unit name + "_" + event name in the window's program set); a built program
// needs the bindings in the unit records.
#include "model/record_table.h"

namespace lumo {

class ProgramModel;
class WindowDef;

// The unit table of `window` with the event pairs of its handlers added (a pair is not added
// when the unit already has one with the same event number or the same subprogram) and menu
// items' click handlers filled. Events are looked up by name in the common unit events
// (numbers -1, -2, ...) and then among the unit type's own events in its library (0, 1, ...).
// A window without a name or without an existing program set gets its table unchanged.
UnitTable CompleteWindowEvents(const ProgramModel& model, const WindowDef& window);

}  // namespace lumo
