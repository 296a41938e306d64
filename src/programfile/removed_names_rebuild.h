#pragma once
// After a program file has been loaded into the open document, the removed-name registry keeps
// only the names that are still referenced.
namespace lumo {

class ProgramModel;
class LibraryLookup;
struct StatementSymbols;

// Rebuilds the registry: the registered names of program type codes naming missing items, and
// every removed name looked up while the text of each statement line of every subprogram (the
// detached ones included) is produced once. `symbols` null uses the default punctuation.
void RebuildRemovedNamesAfterLoad(ProgramModel& model, const LibraryLookup& libraries,
                                  const StatementSymbols* symbols = nullptr);
// The same with the libraries the model's own list has loaded.
void RebuildRemovedNamesAfterLoad(ProgramModel& model);

}  // namespace lumo
