/*
 * Re-links the statement code of one subprogram. A code walker visits the code, and the Relinker
 * callbacks check each stored item id. When an id is gone, the callbacks look up the name
 * registered for the removed id and rewrite the 4 bytes in place to the item that now bears that
 * name. Each variable head pushes the data type it reaches, the member selections that follow
 * check against that type and replace it, and LeaveVariable pops it. The walk ends at the first
 * failure, which is described in the error record.
 */
#include "language/relink.h"

#include "base/gbk.h"
#include "language/code_bytes.h"
#include "language/code_walker.h"
#include "model/container_record.h"
#include "model/program_model.h"

namespace lumo {

namespace {

class Relinker : public CodeVisitor {
 public:
  Relinker(ProgramModel& model, Subprogram& sub, const std::vector<MovedVariable>* moved,
           RelinkError* error)
      : model_(model), sub_(sub), moved_(moved), error_(error) {
    // Rewrites go through data_ and change the subprogram's own code block. They only overwrite 4
    // bytes at a time, so the length and the walker's view stay the same.
    ByteBuffer& code = sub.Block(kBlockStatements);
    data_ = code.data();
    code_ = CodeView{code.data(), code.size()};
    // set_ stays null when the owner set is absent. Then unit heads fail, set variables are
    // skipped, and subprograms are searched only across the whole table.
    set_ = model.programSets().Find(sub.ownerSet);
  }

  bool Run() {
    CodeWalker walker(code_, this);
    switch (walker.Units()) {
      case WalkStatus::kDone: return true;
      // Code the walker cannot parse fails with code 0, no text, and the walker's offset.
      case WalkStatus::kMalformed: return Fail(0, {}, walker.failedAt());
      // The callback that stopped the walk has already filled the code and text through Fail. Only
      // the offset of the failing line is added here, replacing the -1 that Fail stored.
      case WalkStatus::kStopped:
        if (error_) error_->lineOffset = walker.failedAt();
        return false;
    }
    return false;
  }

  // Call records: DLL command and subprogram calls are resolved before the target and the
  // arguments are visited.
  WalkStep EnterCall(const CallRecord& call, CodePlace) override {
    if (call.library == kLibDllCommand) {
      ItemId id(call.command);
      // A DLL command that still exists keeps its id. Otherwise the id is re-linked by its
      // registered name, and an empty name fails with empty text.
      if (!model_.dllCommands().Contains(id)) {
        std::string name = RegisteredName(id);
        ItemId found = name.empty() ? ItemId() : model_.dllCommands().FindIdByName(name);
        if (!found.valid()) return Stop(kErrDllCommandNotFound, name);
        WriteId(call.start, found);
      }
    } else if (call.library == kLibSubprogram) {
      // SubprogramId has already recorded the failure.
      if (!SubprogramId(call.start)) return WalkStep::kStop;
    }
    return WalkStep::kContinue;
  }

  WalkStep EnterElement(int32_t p, uint8_t kind, CodePlace) override {
    switch (kind) {
      case kElemConstant: {
        // The constant id is stored in the 4 bytes after the element's kind byte.
        ItemId id(LoadLE32(data_ + p + 1));
        if (model_.constants().Contains(id)) return WalkStep::kContinue;
        std::string name = RegisteredName(id);
        ItemId found = name.empty() ? ItemId() : model_.constants().FindIdByName(name);
        if (!found.valid()) return Stop(kErrConstantNotFound, name);
        WriteId(p + 1, found);
        return WalkStep::kContinue;
      }
      case kElemSubPointer:
        return SubprogramId(p + 1) ? WalkStep::kContinue : WalkStep::kStop;
      default: return WalkStep::kContinue;
    }
  }

  // A variable reference: its head is resolved and gives the data type that its member
  // selections are checked against; index items are references of their own.
  WalkStep EnterVariable(int32_t p, uint32_t, CodePlace) override {
    DataTypeCode type = 0;
    if (!Head(p + 1, &type)) return WalkStep::kStop;
    // The type is pushed even when it is 0, so that LeaveVariable's pop stays paired with this
    // push.
    types_.push_back(type);
    return WalkStep::kContinue;
  }
  void LeaveVariable(int32_t, CodePlace) override { types_.pop_back(); }
  WalkStep EnterSuffix(const VariableSuffix& s) override {
    if (s.kind != kVarMember) return WalkStep::kContinue;
    // back() is the type of the innermost reference being visited. An index item pushes and pops
    // its own entry before the outer reference's next suffix.
    return Member(s.offset, &types_.back()) ? WalkStep::kContinue : WalkStep::kStop;
  }

 private:
  WalkStep Stop(int32_t code, std::string text) {
    Fail(code, std::move(text));
    return WalkStep::kStop;
  }

  bool Fail(int32_t code, std::string text, int32_t line = -1) {
    if (error_) {
      error_->code = code;
      error_->text = std::move(text);
      error_->lineOffset = line;
    }
    return false;
  }

  std::string RegisteredName(ItemId id) {
    std::string name;
    model_.LookupRemovedName(id, &name);
    return name;
  }

  void WriteId(int32_t pos, ItemId id) { StoreLE32(data_ + pos, id.value); }

  // A subprogram by registered name: those of the program set first, then all in table order.
  ItemId FindSubprogramByName(const std::string& name) {
    // Checking the owner set first means that a subprogram of this set wins over a same-named one
    // in another set, which the table search alone might return first.
    if (name.empty()) return ItemId();
    SubprogramTable& subs = model_.subprograms();
    if (set_) {
      for (int32_t i = 0; i < set_->SubprogramCount(); ++i) {
        const Subprogram* s = subs.Find(set_->SubprogramIdAt(i));
        if (s && GbkNamesEqual(s->name, name)) return set_->SubprogramIdAt(i);
      }
    }
    return subs.FindIdByName(name);
  }

  bool SubprogramId(int32_t pos) {
    ItemId id(LoadLE32(data_ + pos));
    if (model_.subprograms().Contains(id)) return true;
    std::string name = RegisteredName(id);
    ItemId found = FindSubprogramByName(name);
    if (!found.valid()) return Fail(kErrSubprogramNotFound, name);
    WriteId(pos, found);
    return true;
  }

  // The type of a container record found in a table (0 when absent).
  static DataTypeCode ContainerType(const ContainerTable& t, ItemId id) {
    int32_t length = 0;
    const uint8_t* r = t.Find(id, &length);
    return r ? ContainerTypeOf(r, length) : 0;
  }
  static DataTypeCode UnitType(const RecordTable& t, ItemId id) {
    int32_t length = 0;
    const uint8_t* r = t.Find(id, &length);
    // A unit record starts with its 4-byte type. A shorter or missing record gives 0.
    return r && length >= 4 ? LoadLE32(r) : 0;
  }

  // Resolves `id` in `table` by id or registered name; writes the found id at `pos`.
  bool InTable(const RecordTable& table, ItemId id, int32_t pos, int32_t code, ItemId* found) {
    if (table.Contains(id)) {
      *found = id;
      return true;
    }
    std::string name = RegisteredName(id);
    ItemId f = name.empty() ? ItemId() : table.FindIdByName(name);
    if (!f.valid()) return Fail(code, name);
    WriteId(pos, f);
    *found = f;
    return true;
  }

  // The head of a variable reference; `type` receives the data type reached.
  bool Head(int32_t pos, DataTypeCode* type) {
    ItemId id(LoadLE32(data_ + pos));
    switch (id.kind()) {
      case kKindWindow:
      case kKindReport: {
        bool window = id.kind() == kKindWindow;
        bool present = window ? model_.windows().Contains(id) : model_.reports().Contains(id);
        if (!present) {
          std::string name = RegisteredName(id);
          ItemId f;
          if (!name.empty())
            f = window ? model_.windows().FindIdByName(name) : model_.reports().FindIdByName(name);
          // An empty registered name and a name that matches nothing both fail, with the window or
          // report error chosen by the id's kind.
          if (!f.valid()) return Fail(window ? kErrWindowNotFound : kErrReportNotFound, name);
          WriteId(pos, f);
          id = f;
        }
        *type = id.value;
        return true;
      }
      case kKindUnit:
      case kKindReportUnit: {
        const RecordTable* units = LinkedUnits(id.kind() == kKindUnit);
        if (!units) return Fail(kErrNoWindowOrReport, {});
        // A unit id with tag 0 is not re-linked. Its type is read from the linked table as it
        // stands, which gives 0 when the unit is absent.
        if (id.tag() == 0) {
          *type = UnitType(*units, id);
          return true;
        }
        ItemId found;
        if (!InTable(*units, id, pos,
                     id.kind() == kKindUnit ? kErrWindowUnitNotFound : kErrReportUnitNotFound, &found))
          return false;
        *type = UnitType(*units, found);
        return true;
      }
      default: return HeadVariable(pos, id, type);
    }
  }

  // The unit table of the window (or report) P is linked to.
  const RecordTable* LinkedUnits(bool window) {
    if (!set_) return nullptr;
    if (window) {
      const WindowDef* w = model_.windows().Find(set_->linkedItem);
      return w ? &w->units : nullptr;
    }
    const ReportDef* r = model_.reports().Find(set_->linkedItem);
    return r ? &r->units : nullptr;
  }

  bool HeadVariable(int32_t pos, ItemId id, DataTypeCode* type) {
    if (moved_) {
      // Only the first entry whose from id matches applies. The reference is rewritten to the new
      // id before the scopes are searched.
      for (const MovedVariable& m : *moved_) {
        if (m.from == id) {
          id = m.to;
          WriteId(pos, id);
          break;
        }
      }
    }
    // The search order is locals, parameters, set variables, then globals. Example: if a local and
    // a global both bear the registered name, the reference is re-linked to the local.
    const ContainerTable* scopes[4] = {&sub_.locals, &sub_.parameters,
                                       set_ ? &set_->variables : nullptr, &model_.globals()};
    for (const ContainerTable* t : scopes) {
      if (t && t->Contains(id)) {
        *type = ContainerType(*t, id);
        return true;
      }
    }
    std::string name = RegisteredName(id);
    if (!name.empty()) {
      for (const ContainerTable* t : scopes) {
        ItemId f = t ? t->FindIdByName(name) : ItemId();
        if (f.valid()) {
          WriteId(pos, f);
          *type = ContainerType(*t, f);
          return true;
        }
      }
    }
    // Failing with an empty name means the id had no registered name.
    return Fail(kErrVariableNotFound, name);
  }

  // One member selection at the 0x39 byte `q`; `type` is the type reached so far and becomes the
  // member's type (0 when it cannot be followed further).
  bool Member(int32_t q, DataTypeCode* type) {
    // After the selection byte come the member id at q+1 and the owner type at q+5.
    ItemId member(LoadLE32(data_ + q + 1));
    DataTypeCode owner = *type;
    *type = 0;
    // Returning type 0 means later selections on this reference reach the final branch and pass
    // unchecked.
    if (!member.valid()) return true;  // a property or field number of a library type
    if (IsUserTypeCode(owner)) {
      const UserType* u = model_.userTypes().Find(ItemId(owner));
      if (!u) return Fail(kErrMemberNotFound, RegisteredNameOrName(member));
      ItemId f;
      if (!InTable(u->members, member, q + 1, kErrMemberNotFound, &f)) return false;
      *type = ContainerType(u->members, f);
    } else if (IsWindowTypeCode(owner)) {
      const WindowDef* w = model_.windows().Find(ItemId(owner));
      if (!w) return Fail(kErrMemberNotFound, RegisteredNameOrName(member));
      // A set-variable id selected on a window is resolved in the variables of the window's linked
      // program set. Any other id is resolved as one of the window's units.
      if (member.kind() == kKindContainer && member.tag() == kTagSetVariable) {
        const ProgramSet* s = model_.programSets().Find(w->linkedSet);
        if (!s) return Fail(kErrMemberNotFound, RegisteredNameOrName(member));
        ItemId f;
        if (!InTable(s->variables, member, q + 1, kErrMemberNotFound, &f)) return false;
        int32_t index = s->variables.IndexOf(f);
        // A variable found but left without a name still fails.
        if (s->variables.NameAt(index).empty()) return Fail(kErrEmptyMemberName, {});
        *type = ContainerType(s->variables, f);
      } else {
        ItemId f;
        if (!InTable(w->units, member, q + 1, kErrMemberNotFound, &f)) return false;
        *type = UnitType(w->units, f);
      }
    } else if (IsReportTypeCode(owner)) {
      const ReportDef* r = model_.reports().Find(ItemId(owner));
      if (!r) return Fail(kErrMemberNotFound, RegisteredNameOrName(member));
      ItemId f;
      if (!InTable(r->units, member, q + 1, kErrMemberNotFound, &f)) return false;
      *type = UnitType(r->units, f);
    } else {
      // Owner 0 also ends here. Nothing is written at q+5 for these owners.
      return true;  // members of library and system types are not program items
    }
    // The owner type is written only after a member of a user type, window or report has been
    // resolved.
    StoreLE32(data_ + q + 5, owner);  // the owner type the member was resolved against
    return true;
  }

  // The message names the member by its current name while the item still exists, else by its
  // registered name.
  std::string RegisteredNameOrName(ItemId id) {
    std::string name;
    if (model_.FindItemName(id, &name)) return name;
    return RegisteredName(id);
  }

  ProgramModel& model_;
  Subprogram& sub_;
  const std::vector<MovedVariable>* moved_;
  RelinkError* error_;
  uint8_t* data_ = nullptr;
  CodeView code_;
  ProgramSet* set_ = nullptr;
  std::vector<DataTypeCode> types_;  // per variable reference being visited: the type reached
};

}  // namespace

// Each call walks one subprogram with a fresh Relinker, so the type stack starts empty.
bool RelinkStatements(ProgramModel& model, Subprogram& sub, const std::vector<MovedVariable>* moved,
                      RelinkError* error) {
  return Relinker(model, sub, moved, error).Run();
}

}  // namespace lumo
