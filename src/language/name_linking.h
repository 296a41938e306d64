#pragma once
// Name linking before a program is written as compiled output. Works on the builder's private
// copy of the program and never on the user's document: every reference to a program-defined
// type is checked (re-linked by name through the removed-name registry where the item was
// deleted and re-created), declarations are normalised, static locals become program-set
// variables, every statement is resolved, and no user type may contain itself. The pass stops
// at the first problem, leaving exactly one message in the error list and saying which item the
// editor opens and which row it selects.
#include <cstdint>
#include <functional>
#include <string_view>

#include "language/error_list.h"
#include "model/data_type.h"
#include "model/item_id.h"

namespace lumo {

class ContainerTable;
class ProgramModel;

// The build status shown while the pass runs.
inline constexpr const char* kLinkingNamesStatus = "正在进行名称连接...";

// Where a failure is shown. `item` is the item to open; `row` counts rows as follows:
//  - kUserType:   the user type; the member's index in its member table, -1 for the type itself
//                 (no members, recursive definition).
//  - kGlobal:     the global variable; its index in the global table.
//  - kSubprogram: the subprogram; the row relative to its first row as the program-set page lays
//                 it out: 0 title row, 1 header row (return type), then the parameter table
//                 (title and one row per parameter) when it has parameters, the local table
//                 (title and one row per local) when it has locals, then one row per line-table
//                 entry. A statement failure also gives its line's code offset.
//  - kProgramSet: the program set; the variable's index in its variable table.
//  - kDllCommand: the DLL command; -1 for its header row, else the parameter's index.
struct LinkFailure {
  enum class Place : uint8_t { kNone, kUserType, kGlobal, kSubprogram, kProgramSet, kDllCommand };
  Place place = Place::kNone;
  ItemId item;
  int32_t row = -1;
  int32_t codeOffset = -1;  // statement failures: offset of the failing line in the code
};

// Receives the build status text (GBK).
using LinkStatusSink = std::function<void(std::string_view)>;

// Runs name linking and the recursion check of user types on `model`, which must be a copy the
// caller may change. Returns true when the program may be written; on success the error list is
// left empty. On failure `errors` holds one message and `where` (may be null) the place.
bool LinkNames(ProgramModel& model, ErrorList& errors, LinkFailure* where,
               const LinkStatusSink& status = {});

// Checks one type slot. Codes other than user type, window or report ids pass unchanged. An id
// whose item exists passes unless the item's name is empty; an id that is gone is rewritten to
// the item of the same kind that now bears its registered name, or fails.
bool ResolveType(ProgramModel& model, DataTypeCode& type);

// Applies ResolveType to every named record of a container table (rewriting re-linked types in
// place). Returns the index of the first record that fails, or -1.
int32_t ResolveTable(ProgramModel& model, ContainerTable& table);

// The recursion check over every user type in table order. Fails with message 10017 naming the
// type entered twice (and `where` at that type); a member of a program type that is no user
// type ends the check as failed without a message (`where` at that member).
bool CheckUserTypeRecursion(const ProgramModel& model, ErrorList& errors, LinkFailure* where);

}  // namespace lumo
