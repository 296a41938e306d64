#pragma once
// Relinking statements by name before a build: every identifier in the code of a subprogram
// must name an existing item. Where an identifier is no longer in its table, the name the
// model's RemovedNameRegistry keeps for it is looked up in the current tables (language name
// comparison) and the identifier in the code is replaced by the found item's. The first
// identifier that cannot be resolved ends the pass with an error code and the name as its text.
#include <cstdint>
#include <string>
#include <vector>

#include "language/error_list.h"
#include "model/item_id.h"

namespace lumo {

class ProgramModel;
class Subprogram;

// The failure of a relinking pass: a code of the error table (0 for malformed code) and the
// name that was not found, which fills the message's %s.
struct RelinkError {
  int32_t code = 0;
  std::string text;         // the name that was not found
  int32_t lineOffset = -1;  // offset of the statement line that failed

};

// A static local turned into a program-set variable by name linking: references to `from` are
// rewritten to `to` before anything else is checked.
struct MovedVariable {
  ItemId from;
  ItemId to;
};

// Resolves every statement of `sub`, a subprogram of `model` whose program set is its owner
// set. `moved` may be null. Malformed code fails with code 0.
bool RelinkStatements(ProgramModel& model, Subprogram& sub, const std::vector<MovedVariable>* moved,
                      RelinkError* error);

}  // namespace lumo
