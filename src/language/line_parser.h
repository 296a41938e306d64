#pragma once
// The line parser: a typed line becomes statement code, or an exact error. A statement row
// gives a call record, a parameter row one argument element. Names are resolved against the
// subprogram being edited, its program set, the whole program and the libraries; a missing
// item is offered to the user through the request service and, when agreed, reserved: its id
// is issued now and the item is created in its table only when the whole line was parsed
// (CreateReserved). A failed or refused parse gives the serials it issued back.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "language/code_reader.h"
#include "language/error_list.h"
#include "language/library_lookup.h"
#include "language/line_lexer.h"
#include "language/name_input.h"
#include "language/request_service.h"
#include "language/table_edits.h"
#include "model/item_id.h"

namespace lumo {

class ProgramModel;
class ProgramSet;
class Subprogram;

// The kind of item a reservation creates.
enum class RequestKind : uint8_t {
  kAddConstant,    // a #name that is no constant
  kAddSubprogram,  // a call or &name of a missing subprogram
  kAddDllCommand,  // a call of a missing DLL command (name@)
  kAddVariable,    // a missing variable
};

// Where a new variable goes. kUserChoice: the typed name carries no scope suffix, so the user
// chooses between global, program-set and local variable.
enum class VariableScope : uint8_t { kUserChoice, kLocal, kSetVariable, kGlobal };

// An item to create because the user agreed during the parse.
struct Reservation {
  RequestKind kind = RequestKind::kAddVariable;
  ItemId id;
  std::string name;
  VariableScope scope = VariableScope::kLocal;  // variables: where it goes
  bool indexed = false;                         // variables: used with an index in the row
};

struct ParsedLine {
  enum class Status : uint8_t {
    kParsed,   // `bytes` hold the result
    kEmpty,    // the text was empty: the row becomes an empty line
    kError,    // the error list holds the reason
    kRefused,  // the user refused to add a missing item: the row stays in editing, no message
    kDraft,    // the user chose to keep the text as a draft
  };
  Status status = Status::kError;
  std::vector<uint8_t> bytes;  // a call record (statement row) or an element (parameter row)
  std::vector<Reservation> reservations;
  int32_t flowCode = 0;        // the command code of a flow-control command that was typed
};

// The argument a parameter row holds: the call it belongs to and its position there.
struct ArgumentSlot {
  uint32_t command = 0;
  uint16_t library = 0;
  int32_t index = 0;  // from 0
};

class LineParser {
 public:
  LineParser(ProgramModel& model, const LibraryLookup& libs, ErrorList& errors,
             RequestService& requests, const NameInput& names);

  // Parses `text` typed into a statement row of subprogram `sub`. The breakpoint flag and the
  // comment of `previous` (the row's old call record, may be null) are taken over, and its
  // expanded flag when it was shown expanded.
  ParsedLine ParseStatement(ItemId sub, std::string_view text, const CallRecord* previous = nullptr);
  // Parses `text` typed into a parameter row: the result is one argument element. With `slot`,
  // a bare name typed for a parameter that takes only a variable is read as a variable.
  ParsedLine ParseParameter(ItemId sub, std::string_view text, const ArgumentSlot* slot = nullptr);

  // While frozen, subprograms and DLL commands are found through an index of their names made
  // now: the caller promises not to add, remove or rename any of them meanwhile (the importer
  // reads whole programs this way; words read through an input method are still compared one
  // by one). Items this parser reserves may not be created while frozen.
  void FreezeProgramNames(bool frozen);

  // Creates the reserved items in their tables: variables (local in `sub`, program-set in its
  // set, global), subprograms at the end of `sub`'s program set, DLL commands and constants.
  // The items are made through `tables` (the undoable table edits), directly when it is null.
  // False, with the reason in the error list, when an item cannot be made; when one has no
  // table to go to, none is made and the reserved serials are given back.
  bool CreateReserved(ItemId sub, const std::vector<Reservation>& reservations,
                      TableEdits* tables = nullptr);

 private:
  struct Node;
  struct Segment;
  class Builder;
  ParsedLine Parse(ItemId sub, std::string_view text, bool statementRow, const CallRecord* previous,
                   const ArgumentSlot* slot = nullptr);
  // The command of library 0 with a command code (operators, negation, flow control), or -1.
  int32_t CoreCommand(int32_t code);
  void IndexLibraryCommands();

  ProgramModel& model_;
  const LibraryLookup& libs_;
  ErrorList& errors_;
  RequestService& requests_;
  const NameInput& names_;
  LexedLine lexed_;
  std::unordered_map<int32_t, int32_t> coreCommands_;
  // Library commands that are no methods, by folded Chinese and English name: (library << 16 |
  // command) in load order.
  std::unordered_map<std::string, std::vector<uint32_t>> commandsByName_, commandsByEnglishName_;
  bool commandsIndexed_ = false;
  const std::vector<ItemId>* FrozenNames(
      const std::unordered_map<std::string, std::vector<ItemId>>& index, std::string_view name) const;
  bool namesFrozen_ = false;
  std::unordered_map<std::string, std::vector<ItemId>> subprogramsByName_, dllCommandsByName_;
};

}  // namespace lumo
