#pragma once
// Resolving one typed word among the names of a context (the variables a reference may name,
// the callees of a call, the members of a type, ...). The context hands its names in its search
// order through `each(visit)`, which calls `visit(found)` for every name and stops when it
// returns true. The word is prepared once by the name input; through its input method every
// matching name is collected: one is the result, several go to the selection suffix or the
// candidate list. When the method finds nothing, a word typed with ";" or ":" is missing; any
// other word is looked up by name, then by English name (letter case aside).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/gbk.h"
#include "language/name_input.h"
#include "model/data_type.h"
#include "model/item_id.h"

namespace lumo {

class RecordTable;

// Where a name comes from: what it denotes, and its owner in the candidate list.
enum class NameSource : uint8_t {
  kSubprogram, kDllCommand, kLocal, kParameter, kSetVariable, kUnit, kGlobal, kWindow,
  kConstant, kMember, kLibrary,
};

// One name of a context.
struct NameFound {
  std::string_view name;
  std::string_view english;           // library items: the English name, if any
  NameSource source = NameSource::kLibrary;
  ItemId id;                          // a user item
  const RecordTable* table = nullptr; // the table of a container, unit or member (its type)
  int32_t lib = 0;                    // a library item: its library
  int32_t index = 0;                  // a library command / constant / member; a table's row
  DataTypeCode type = 0;              // library members: their type
  DataTypeCode owner = 0;             // library members: the type they are selected on
};

enum class NameLookup : uint8_t {
  kFound,
  kMissing,
  kCancelled,  // the candidate list was closed
  kDraft,      // the candidate list asked to store the row as a draft
};

// The first name equal to `word`, else the first English name equal to it.
template <class Each>
bool FindByName(Each&& each, std::string_view word, NameFound* out) {
  for (bool english : {false, true}) {
    bool found = false;
    each([&](const NameFound& f) {
      std::string_view name = english ? f.english : f.name;
      found = !name.empty() && GbkNamesEqual(word, name);
      if (found) *out = f;
      return found;
    });
    if (found) return true;
  }
  return false;
}

// Several names match: the selection suffix picks one (the last when it counts past them), else
// the candidate list is shown, each name with `ownerOf(found)`; without a list the first is
// taken.
template <class OwnerFn>
NameLookup ChooseName(const NameInput& input, std::string_view word,
                      const std::vector<NameFound>& hits, int32_t selection, OwnerFn&& ownerOf,
                      NameFound* out) {
  int32_t last = int32_t(hits.size()) - 1;
  if (selection >= 0) {
    *out = hits[size_t(selection < last ? selection : last)];
    return NameLookup::kFound;
  }
  CandidateChooser* chooser = input.Chooser();
  if (!chooser) {
    *out = hits[0];
    return NameLookup::kFound;
  }
  std::vector<NameCandidate> list;
  list.reserve(hits.size());
  for (const NameFound& f : hits) list.push_back(NameCandidate{std::string(f.name), ownerOf(f)});
  CandidateChoice choice = chooser->Choose(word, list, true);
  switch (choice.kind) {
    case CandidateChoice::Kind::kChosen:
      if (choice.index < 0 || choice.index > last) return NameLookup::kCancelled;
      *out = hits[size_t(choice.index)];
      return NameLookup::kFound;
    case CandidateChoice::Kind::kDraft: return NameLookup::kDraft;
    case CandidateChoice::Kind::kCancelled: break;
  }
  return NameLookup::kCancelled;
}

// Resolves `word` (without its lead character `lead`, 0 for none). `byName(word, &found)` is
// the lookup by name and English name, which a context may answer from an index.
template <class Each, class ByNameFn, class OwnerFn>
NameLookup ResolveName(const NameInput& input, std::string_view word, char lead, Each&& each,
                       ByNameFn&& byName, OwnerFn&& ownerOf, NameFound* out) {
  if (word.empty()) return NameLookup::kMissing;
  int32_t selection = -1;
  std::unique_ptr<NameMatcher> matcher = input.Prepare(word, InputLead(lead), &selection);
  if (matcher) {
    std::vector<NameFound> hits;
    each([&](const NameFound& f) {
      if (!f.name.empty() && matcher->Matches(f.name)) hits.push_back(f);
      return false;
    });
    if (hits.size() == 1) {
      *out = hits[0];
      return NameLookup::kFound;
    }
    if (hits.size() > 1) return ChooseName(input, word, hits, selection, ownerOf, out);
    if (lead == ';' || lead == ':') return NameLookup::kMissing;
  }
  return byName(word, out) ? NameLookup::kFound : NameLookup::kMissing;
}

}  // namespace lumo
