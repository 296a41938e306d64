/*
 * After a load, rebuilds the model's removed-name bookkeeping inside the model's
 * RebuildRemovedNames callback. The callback produces the text of each call statement in the
 * attached and detached subprograms, stopping a subprogram at its first malformed unit. The
 * produced lines themselves are discarded. Afterwards the removed-item-referenced flag is cleared.
 */
#include "programfile/removed_names_rebuild.h"

#include "language/code_reader.h"
#include "language/statement_text.h"
#include "model/program_model.h"
#include "libraries/model_library_lookup.h"

namespace lumo {

namespace {

void LinesOf(StatementText& text, const Subprogram& sub) {
  CodeView code = CodeOf(sub);
  int32_t p = 0;
  while (code.Has(p)) {
    int32_t n = UnitLength(code, p);
    if (n <= 0) return;  // malformed code: the lines before it were produced
    if (CarriesCall(code.At(p))) text.Line(code, p);
    p += n;
  }
}

}  // namespace

void RebuildRemovedNamesAfterLoad(ProgramModel& model, const LibraryLookup& libraries,
                                  const StatementSymbols* symbols) {
  StatementSymbols defaults;
  // Default-constructed symbols are used when the caller passes none.
  const StatementSymbols& sym = symbols ? *symbols : defaults;
  model.RebuildRemovedNames([&](ProgramModel& m) {
    StatementText text(m, libraries, sym);
    for (int32_t i = 0; i < m.subprograms().Count(); ++i) LinesOf(text, *m.subprograms().At(i));
    for (const auto& sub : m.detachedSubprograms)
      if (sub) LinesOf(text, *sub);
  });
  model.clearRemovedItemReferenced();
}

void RebuildRemovedNamesAfterLoad(ProgramModel& model) {
  ModelLibraryLookup libraries(model);
  RebuildRemovedNamesAfterLoad(model, libraries);
}

}  // namespace lumo
