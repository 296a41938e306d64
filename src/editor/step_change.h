#pragma once
// What an undo step did to the program's items, read from its records: the ProgramChange the
// work pane's program tree refreshes itself from. A step is read in the direction it was
// applied (done or redone: forward, in record order; undone: backward, in reverse order), so
// the last record that names an item says whether the item exists afterwards.
#include <cstdint>
#include <span>

#include "shell/program_change.h"

namespace lumo {

// Notes one record as applied in `direction` (true: as done, false: undone).
void NoteRecordChange(uint16_t kind, std::span<const uint8_t> payload, bool forward, ProgramChange& change);
// Notes every record of a step (its bytes from the begin record to the end record, as
// UndoRecorder::StepBytes gives them). A torn step asks for the whole tree.
void NoteStepChange(std::span<const uint8_t> step, bool forward, ProgramChange& change);

}  // namespace lumo
