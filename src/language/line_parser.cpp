#include "language/line_parser.h"

#include <cmath>
#include <memory>

#include "base/gbk.h"
#include "language/code_writer.h"
#include "language/default_call.h"
#include "language/operators.h"
#include "language/table_values.h"
#include "model/constant_record.h"
#include "model/container_record.h"
#include "model/program_model.h"

namespace lumo {

namespace {

// The data type of windows: the first type of the core library.
constexpr DataTypeCode kCoreWindowType = LibraryTypeCode(0, 0);

constexpr int32_t kLowestLevel = 8;  // the assignment

DataTypeCode RecordType(const RecordTable& table, ItemId id) {
  int32_t length = 0;
  const uint8_t* r = table.Find(id, &length);
  return r && length >= 4 ? LoadLE32(r) : 0;
}

}  // namespace


struct LineParser::Segment {
  int32_t name = -1;             // the name token
  std::vector<int32_t> indexes;  // index expressions
};

struct LineParser::Node {
  enum class Kind : uint8_t { kToken, kChain, kOperator, kNegate, kSet };
  Kind kind = Kind::kToken;
  int32_t token = -1;              // kToken: the token; kOperator: the operator token
  std::vector<int32_t> children;   // kOperator: two operands; kNegate: one; kSet: elements (-1 empty)
  std::vector<Segment> segments;   // kChain: name, then member selections
  bool call = false;               // kChain: ends in an argument list
  std::vector<int32_t> args;       // kChain call: argument nodes, -1 for an omitted one
};

// One parse: the token list becomes a tree (grouping errors), the tree becomes bytes (name
// errors, questions to the user).
class LineParser::Builder {
 public:
  Builder(LineParser& p, ItemId subId)
      : p_(p), model_(p.model_), libs_(p.libs_), tokens_(p.lexed_.tokens) {
    sub_ = model_.subprograms().Find(subId);
    if (sub_) set_ = model_.programSets().Find(sub_->ownerSet);
    if (set_) window_ = model_.windows().Find(set_->linkedItem);
  }

  ParsedLine::Status status = ParsedLine::Status::kParsed;
  int32_t errorCode = 0;
  std::string errorText;
  std::vector<Reservation> reservations;
  int32_t flowCode = 0;

  // ---- grouping
  int32_t ParseTop() {
    if (tokens_.empty()) return Fail(kErrInvalidToken);
    int32_t root = ParseExpr(kLowestLevel);
    if (root < 0) return -1;
    if (pos_ != Count()) return Fail(kErrInvalidToken);
    return root;
  }

  // ---- building
  bool EmitStatement(int32_t root, uint16_t flags, std::string_view comment,
                     std::vector<uint8_t>& out) {
    const Node& n = nodes_[size_t(root)];
    bool isCall = n.kind == Node::Kind::kOperator || n.kind == Node::Kind::kNegate ||
                  (n.kind == Node::Kind::kChain && n.call);
    if (!isCall) return Fail(kErrNotACommand) >= 0;
    CodeWriter w(out);
    return EmitCall(root, w, flags, comment, true);
  }
  bool EmitParameter(int32_t root, std::vector<uint8_t>& out) {
    CodeWriter w(out);
    return EmitElement(root, w);
  }

 private:
  int32_t Count() const { return int32_t(tokens_.size()); }
  const LineToken* Peek() const { return pos_ < Count() ? &tokens_[size_t(pos_)] : nullptr; }
  bool PeekIs(int16_t code) const { return Peek() && Peek()->code == code; }
  const LineToken& Tok(int32_t i) const { return tokens_[size_t(i)]; }

  int32_t Fail(int32_t code, std::string text = {}) {
    if (status == ParsedLine::Status::kParsed) {
      status = ParsedLine::Status::kError;
      errorCode = code;
      errorText = std::move(text);
    }
    return -1;
  }
  int32_t Answer(RequestAnswer a) {
    status = a == RequestAnswer::kDraft ? ParsedLine::Status::kDraft : ParsedLine::Status::kRefused;
    return -1;
  }
  int32_t TokenNode(int32_t token) {
    Node n;
    n.token = token;
    return Add(std::move(n));
  }
  int32_t Add(Node n) {
    nodes_.push_back(std::move(n));
    return int32_t(nodes_.size()) - 1;
  }

  static bool StartsOperand(const LineToken& t) {
    return t.code == kTokName || t.code == kTokOpen || t.code == kTokSetOpen || t.IsLiteral() ||
           t.code == kTokConstant || t.code == kTokPointer;
  }
  static bool EndsOperand(const LineToken& t) {
    return t.code == kTokName || t.code == kTokClose || t.code == kTokIndexClose ||
           t.IsLiteral() || t.code == kTokConstant || t.code == kTokPointer;
  }

  // Left-associative grouping, level by level (1 binds tightest).
  int32_t ParseExpr(int32_t level) {
    if (level == 0) return ParseOperand();
    int32_t left = ParseExpr(level - 1);
    if (left < 0) return -1;
    while (Peek() && Peek()->IsOperator() && Peek()->code / 256 == level) {
      int32_t op = pos_++;
      if (op == 0) return Fail(kErrMisplacedOperator);
      if (!EndsOperand(Tok(op - 1))) return Fail(kErrBadLeftOperand);
      if (!Peek()) return Fail(kErrMissingRightOperand);
      if (!StartsOperand(*Peek())) return Fail(kErrBadRightOperand);
      int32_t right = ParseExpr(level - 1);
      if (right < 0) return -1;
      Node n;
      n.kind = Node::Kind::kOperator;
      n.token = op;
      n.children = {left, right};
      left = Add(std::move(n));
    }
    return left;
  }

  int32_t ParseOperand() {
    const LineToken* t = Peek();
    if (!t) return Fail(kErrMissingRightOperand);
    if (t->IsOperator()) return Fail(kErrMisplacedOperator);
    bool negated = t->negated;
    int32_t node = -1;
    switch (t->code) {
      case kTokOpen: {
        ++pos_;
        if (PeekIs(kTokClose)) return Fail(kErrBadParentheses);
        node = ParseExpr(kLowestLevel);
        if (node < 0) return -1;
        if (!PeekIs(kTokClose)) return Fail(kErrBadParentheses);
        ++pos_;
        break;
      }
      case kTokSetOpen: node = ParseSet(); break;
      case kTokName: node = ParseChain(); break;
      default:
        if (!t->IsLiteral() && t->code != kTokConstant && t->code != kTokPointer)
          return Fail(kErrInvalidToken);
        node = TokenNode(pos_++);
        // A negated number is simply the negative number.
        if (negated && t->code == kTokNumber) return node;
        break;
    }
    if (node < 0 || !negated) return node;
    Node n;
    n.kind = Node::Kind::kNegate;
    n.children = {node};
    return Add(std::move(n));
  }

  int32_t ParseChain() {
    Node n;
    n.kind = Node::Kind::kChain;
    while (true) {
      Segment s;
      s.name = pos_++;
      while (PeekIs(kTokIndexOpen)) {
        ++pos_;
        if (PeekIs(kTokIndexClose)) return Fail(kErrBadIndex);
        int32_t index = ParseExpr(kLowestLevel);
        if (index < 0) return -1;
        if (!PeekIs(kTokIndexClose)) return Fail(kErrBadIndex);
        ++pos_;
        s.indexes.push_back(index);
      }
      n.segments.push_back(std::move(s));
      if (!PeekIs(kTokDot)) break;
      ++pos_;
      if (!PeekIs(kTokName) || Peek()->negated) return Fail(kErrBadMemberSelection);
    }
    if (PeekIs(kTokOpen)) {
      ++pos_;
      n.call = true;
      if (PeekIs(kTokClose)) {
        ++pos_;
      } else {
        while (true) {
          if (PeekIs(kTokComma) || PeekIs(kTokClose)) {
            n.args.push_back(-1);
          } else {
            int32_t arg = ParseExpr(kLowestLevel);
            if (arg < 0) return -1;
            n.args.push_back(arg);
          }
          if (PeekIs(kTokComma)) {
            ++pos_;
            continue;
          }
          if (PeekIs(kTokClose)) {
            ++pos_;
            break;
          }
          return Fail(kErrBadArguments);
        }
      }
    }
    return Add(std::move(n));
  }

  int32_t ParseSet() {
    ++pos_;  // {
    Node n;
    n.kind = Node::Kind::kSet;
    bool logic = false, other = false;
    if (PeekIs(kTokSetClose)) {
      ++pos_;
      return Add(std::move(n));
    }
    while (true) {
      const LineToken* t = Peek();
      if (!t) return Fail(kErrSetNotClosed);
      if (t->code == kTokComma || t->code == kTokSetClose) return Fail(kErrEmptySetElement);
      if (t->code == kTokEmpty) return Fail(kErrEmptySetElement);
      bool element = t->IsLiteral() || t->code == kTokConstant || t->code == kTokPointer;
      if (!element) return Fail(kErrBadSet);
      if (t->negated && t->code != kTokNumber && t->code != kTokText) return Fail(kErrMisplacedMinus);
      if (t->code == kTokTrue || t->code == kTokFalse) logic = true;
      else if (t->code != kTokConstant) other = true;
      if (logic && other) return Fail(kErrMixedSetElements);
      n.children.push_back(TokenNode(pos_++));
      if (PeekIs(kTokComma)) {
        ++pos_;
        if (PeekIs(kTokSetClose)) return Fail(kErrEmptySetElement);
        continue;
      }
      if (PeekIs(kTokSetClose)) {
        ++pos_;
        break;
      }
      return Fail(kErrBadSet);
    }
    return Add(std::move(n));
  }

  // ---- names
  bool Match(const LineToken& t, std::string_view candidate) const {
    return !candidate.empty() && p_.names_.Matches(t.text, InputLead(t.lead), candidate);
  }
  ItemId FindIn(const NamedTable& table, const LineToken& t) const {
    for (int32_t i = 0, n = table.Count(); i < n; ++i)
      if (Match(t, table.NameAt(i))) return table.IdAt(i);
    return ItemId();
  }
  const Reservation* Reserved(RequestKind kind, const LineToken& t) const {
    for (const Reservation& r : reservations)
      if (r.kind == kind && GbkNamesEqual(r.name, t.text)) return &r;
    return nullptr;
  }
  ItemId Reserve(RequestKind kind, uint32_t tag, uint32_t itemKind, std::string_view name,
                 VariableScope scope = VariableScope::kLocal) {
    ItemId id = ItemId::Make(tag, itemKind, model_.NextSerial());
    reservations.push_back(Reservation{kind, id, std::string(name), scope});
    return id;
  }
  // Asks to add a missing item; false (with the status set) unless the user agreed.
  bool Ask(RequestKind kind, std::string_view name, VariableScope scope, RequestReply* reply) {
    *reply = p_.requests_.Ask(Request{kind, std::string(name), scope});
    if (reply->answer == RequestAnswer::kCreate) return true;
    Answer(reply->answer);
    return false;
  }

  // The head of a variable reference; `hasMember`: a member selection follows.
  bool VariableHead(const LineToken& t, bool hasMember, ItemId* id, DataTypeCode* type) {
    auto in = [&](const ContainerTable* table) {
      if (!table) return false;
      ItemId found = FindIn(*table, t);
      if (!found.valid()) return false;
      *id = found;
      *type = RecordType(*table, found);
      return true;
    };
    if (const Reservation* r = Reserved(RequestKind::kAddVariable, t)) {
      *id = r->id;
      *type = kTypeInt;
      return true;
    }
    if (t.suffix == '@') {
      if (in(set_ ? &set_->variables : nullptr)) return true;
    } else if (t.suffix == '#') {
      if (in(&model_.globals())) return true;
    } else {
      if (sub_ && (in(&sub_->locals) || in(&sub_->parameters))) return true;
      if (in(set_ ? &set_->variables : nullptr)) return true;
      if (window_) {
        for (int32_t i = 0, n = window_->units.Count(); i < n; ++i) {
          ItemId u = window_->units.IdAt(i);
          if (u.tag() != kTagWindowItself && Match(t, window_->units.NameAt(i))) {
            *id = u;
            *type = RecordType(window_->units, u);
            return true;
          }
        }
      }
      if (in(&model_.globals())) return true;
      ItemId w = FindIn(model_.windows(), t);
      if (w.valid()) {
        *id = w;
        *type = w.value;
        return true;
      }
    }
    if (t.text.empty() || t.lead == ';' || t.lead == ':' || hasMember || t.suffix == '!')
      return Fail(kErrVariableMissing) >= 0;
    VariableScope scope = t.suffix == '#'   ? VariableScope::kGlobal
                          : t.suffix == '@' ? VariableScope::kSetVariable
                                            : VariableScope::kUserChoice;
    RequestReply reply;
    if (!Ask(RequestKind::kAddVariable, t.text, scope, &reply)) return false;
    if (scope == VariableScope::kUserChoice) scope = reply.scope;
    if (scope == VariableScope::kUserChoice) scope = VariableScope::kLocal;
    if (scope == VariableScope::kSetVariable && !set_) scope = VariableScope::kLocal;
    uint32_t tag = scope == VariableScope::kGlobal      ? kTagGlobalVariable
                   : scope == VariableScope::kSetVariable ? kTagSetVariable
                                                          : kTagLocalVariable;
    *id = Reserve(RequestKind::kAddVariable, tag, kKindContainer, t.text, scope);
    *type = kTypeInt;
    return true;
  }

  // A member of `owner` named by `t`: writes the member and the type it has.
  // `owner` may change: a property of a window is owned by the window's own unit type.
  bool Member(const LineToken& t, DataTypeCode* owner, uint32_t* member, DataTypeCode* type) {
    if (t.text.empty()) return Fail(kErrBadMemberSelection) >= 0;
    if (IsUserTypeCode(*owner)) {
      const UserType* u = model_.userTypes().Find(ItemId(*owner));
      if (!u) return Fail(kErrBadMemberSelection) >= 0;
      ItemId m = FindIn(u->members, t);
      if (!m.valid()) return Fail(kErrMemberMissing) >= 0;
      *member = m.value;
      *type = RecordType(u->members, m);
      return true;
    }
    if (IsWindowTypeCode(*owner)) {
      const WindowDef* w = model_.windows().Find(ItemId(*owner));
      if (!w) return Fail(kErrBadMemberSelection) >= 0;
      for (int32_t i = 0, n = w->units.Count(); i < n; ++i) {
        ItemId u = w->units.IdAt(i);
        if (u.tag() != kTagWindowItself && Match(t, w->units.NameAt(i))) {
          *member = u.value;
          *type = RecordType(w->units, u);
          return true;
        }
      }
      if (const ProgramSet* s = model_.programSets().Find(w->linkedSet)) {
        ItemId v = FindIn(s->variables, t);
        if (v.valid()) {
          *member = v.value;
          *type = RecordType(s->variables, v);
          return true;
        }
      }
      // A property of the window itself: selected on the window's own unit type, which the
      // selection names as its owner.
      for (int32_t i = 0, n = w->units.Count(); i < n; ++i) {
        ItemId u = w->units.IdAt(i);
        if (u.tag() != kTagWindowItself) continue;
        DataTypeCode unitType = RecordType(w->units, u);
        if (IsLibraryType(unitType) && LibraryMember(t, unitType, member, type)) {
          *owner = unitType;
          return true;
        }
      }
      return Fail(kErrMemberMissing) >= 0;
    }
    if (IsLibraryType(*owner)) {
      if (LibraryMember(t, *owner, member, type)) return true;
      return Fail(kErrMemberMissing) >= 0;
    }
    return Fail(kErrBadMemberSelection) >= 0;
  }

  // A member or property of a library type (LibraryTypeMembers says which the type has).
  bool LibraryMember(const LineToken& t, DataTypeCode owner, uint32_t* member, DataTypeCode* type) {
    LibraryTypeMembers members(libs_, owner);
    for (int32_t m = 0, n = members.Count(); m < n; ++m) {
      if (Match(t, Text(members.Name(m)))) {
        *member = uint32_t(m);
        *type = members.Type(m);
        return true;
      }
    }
    return false;
  }

  static std::string_view Text(const char* s) { return s ? std::string_view(s) : std::string_view(); }

  // ---- bytes
  // A variable reference of the first `count` segments of a chain (0x38 ... 0x37).
  bool EmitReference(const Node& chain, size_t count, CodeWriter& w, DataTypeCode* type) {
    const Segment& head = chain.segments[0];
    ItemId id;
    if (!VariableHead(Tok(head.name), count > 1, &id, type)) return false;
    w.VarBegin(id.value);
    for (size_t k = 0; k < count; ++k) {
      const Segment& s = chain.segments[k];
      if (k > 0) {
        uint32_t member = 0;
        DataTypeCode owner = *type;
        if (!Member(Tok(s.name), &owner, &member, type)) return false;
        w.Member(member, owner);
      }
      for (int32_t index : s.indexes)
        if (!EmitIndex(index, w)) return false;
    }
    w.VarEnd();
    return true;
  }

  bool EmitIndex(int32_t index, CodeWriter& w) {
    const Node& n = nodes_[size_t(index)];
    if (n.kind == Node::Kind::kToken && Tok(n.token).code == kTokNumber) {
      double v = NumberTokenValue(Tok(n.token).text);
      if (Tok(n.token).negated) v = -v;
      if (v != std::floor(v)) return Fail(kErrFractionalIndex) >= 0;
      if (v < 1) return Fail(kErrIndexBelowOne) >= 0;
      if (v > 2147483647.0) return Fail(kErrBadIndex) >= 0;
      w.IndexNumber(uint32_t(v));
      return true;
    }
    if (n.kind == Node::Kind::kChain && !n.call) {
      w.Index();
      DataTypeCode type = 0;
      return EmitReference(n, n.segments.size(), w, &type);
    }
    if (n.kind == Node::Kind::kOperator || n.kind == Node::Kind::kNegate ||
        (n.kind == Node::Kind::kChain && n.call)) {
      w.Index().Byte(kElemCall);
      return EmitCall(index, w, 0, {}, false);
    }
    return Fail(kErrBadIndex) >= 0;
  }

  bool EmitElement(int32_t index, CodeWriter& w) {
    const Node& n = nodes_[size_t(index)];
    switch (n.kind) {
      case Node::Kind::kToken: return EmitToken(Tok(n.token), w);
      case Node::Kind::kSet:
        w.SetBegin();
        for (int32_t e : n.children)
          if (!EmitToken(Tok(nodes_[size_t(e)].token), w)) return false;
        w.SetEnd();
        return true;
      case Node::Kind::kChain:
        if (!n.call) {
          w.Variable();
          DataTypeCode type = 0;
          return EmitReference(n, n.segments.size(), w, &type);
        }
        [[fallthrough]];
      case Node::Kind::kOperator:
      case Node::Kind::kNegate:
        w.Byte(kElemCall);
        return EmitCall(index, w, 0, {}, false);
    }
    return false;
  }

  bool EmitToken(const LineToken& t, CodeWriter& w) {
    switch (t.code) {
      case kTokEmpty: w.Empty(); return true;
      case kTokNumber: {
        double v = NumberTokenValue(t.text);
        w.Number(t.negated ? -v : v);
        return true;
      }
      case kTokDate: {
        double v = 0;
        if (int32_t e = ParseDateLiteral(t.text, &v)) return Fail(e) >= 0;
        w.DateTime(v);
        return true;
      }
      case kTokText: w.Text(t.text); return true;
      case kTokTrue: w.Logic(true); return true;
      case kTokFalse: w.Logic(false); return true;
      case kTokConstant: return EmitConstant(t, w);
      case kTokPointer: {
        ItemId id;
        if (!SubprogramByName(t, kErrSubprogramMissing, &id)) return false;
        w.SubPointer(id.value);
        return true;
      }
      default: return Fail(kErrInvalidToken) >= 0;
    }
  }

  bool EmitConstant(const LineToken& t, CodeWriter& w) {
    if (t.text.empty()) return Fail(kErrResourceMissing) >= 0;
    ItemId id = FindIn(model_.constants(), t);
    if (!id.valid()) {
      if (const Reservation* r = Reserved(RequestKind::kAddConstant, t)) id = r->id;
    }
    if (id.valid()) {
      w.Constant(id.value);
      return true;
    }
    for (int english = 0; english < 2; ++english) {
      for (int32_t lib = 0; lib < libs_.LibraryCount(); ++lib) {
        for (int32_t k = 0, n = libs_.ConstantCount(lib); k < n; ++k) {
          const char* name = english ? libs_.ConstantEnglishName(lib, k) : libs_.ConstantName(lib, k);
          if (Match(t, Text(name))) {
            w.LibConstant(uint32_t(lib), uint32_t(k));
            return true;
          }
        }
      }
    }
    RequestReply reply;
    if (!Ask(RequestKind::kAddConstant, t.text, VariableScope::kLocal, &reply)) return false;
    w.Constant(Reserve(RequestKind::kAddConstant, kTagConstant, kKindConstant, t.text).value);
    return true;
  }

  // A subprogram by name (those of the current program set first); a missing one is offered
  // unless its name carries the lead ";" or ":".
  bool SubprogramByName(const LineToken& t, int32_t error, ItemId* id) {
    *id = FindSubprogram(t);
    if (id->valid()) return true;
    if (const Reservation* r = Reserved(RequestKind::kAddSubprogram, t)) {
      *id = r->id;
      return true;
    }
    if (t.text.empty() || t.lead == ';' || t.lead == ':') return Fail(error) >= 0;
    RequestReply reply;
    if (!Ask(RequestKind::kAddSubprogram, t.text, VariableScope::kLocal, &reply)) return false;
    *id = Reserve(RequestKind::kAddSubprogram, 0, kKindSubprogram, t.text);
    return true;
  }

  ItemId FindSubprogram(const LineToken& t) const {
    const SubprogramTable& subs = model_.subprograms();
    if (p_.namesFrozen_ && t.lead == 0) {
      // The frozen index lists same-named subprograms in table order: the current set's first.
      const std::vector<ItemId>* ids = p_.FrozenNames(p_.subprogramsByName_, t.text);
      if (!ids) return ItemId();
      for (ItemId id : *ids) {
        const Subprogram* s = subs.Find(id);
        if (s && sub_ && s->ownerSet == sub_->ownerSet) return id;
      }
      return ids->front();
    }
    if (set_) {
      for (int32_t i = 0, n = set_->SubprogramCount(); i < n; ++i) {
        const Subprogram* s = subs.Find(set_->SubprogramIdAt(i));
        if (s && Match(t, s->name)) return set_->SubprogramIdAt(i);
      }
    }
    return FindIn(subs, t);
  }

  ItemId FindDllCommand(const LineToken& t) const {
    if (p_.namesFrozen_ && t.lead == 0) {
      const std::vector<ItemId>* ids = p_.FrozenNames(p_.dllCommandsByName_, t.text);
      return ids ? ids->front() : ItemId();
    }
    return FindIn(model_.dllCommands(), t);
  }

  // A library command that is not a method, by Chinese name and then by English name.
  bool LibraryCommand(const LineToken& t, int32_t* lib, int32_t* cmd) {
    if (t.lead == 0) {
      p_.IndexLibraryCommands();
      std::string key = GbkFoldName(t.text);
      for (auto* index : {&p_.commandsByName_, &p_.commandsByEnglishName_}) {
        auto it = index->find(key);
        if (it != index->end() && !it->second.empty()) {
          *lib = int32_t(it->second.front() >> 16);
          *cmd = int32_t(it->second.front() & 0xFFFF);
          return true;
        }
      }
      return false;
    }
    for (int english = 0; english < 2; ++english) {
      for (int32_t l = 0; l < libs_.LibraryCount(); ++l) {
        for (int32_t c = 0, n = libs_.CommandCount(l); c < n; ++c) {
          if (libs_.CommandCategory(l, c) == -1) continue;
          const char* name = english ? libs_.CommandEnglishName(l, c) : libs_.CommandName(l, c);
          if (Match(t, Text(name))) {
            *lib = l;
            *cmd = c;
            return true;
          }
        }
      }
    }
    return false;
  }

  // A method of a library data type, by Chinese name and then by English name.
  bool Method(const LineToken& t, DataTypeCode type, int32_t* lib, int32_t* cmd) {
    if (!IsLibraryType(type)) return false;
    int32_t l = LibraryNumberOf(type), index = LibraryTypeIndexOf(type);
    for (int english = 0; english < 2; ++english) {
      for (int32_t m = 0, n = libs_.DataTypeMethodCount(l, index); m < n; ++m) {
        int32_t c = libs_.DataTypeMethod(l, index, m);
        const char* name = english ? libs_.CommandEnglishName(l, c) : libs_.CommandName(l, c);
        if (Match(t, Text(name))) {
          *lib = l;
          *cmd = c;
          return true;
        }
      }
    }
    return false;
  }

  struct Callee {
    uint32_t command = 0;
    uint16_t library = 0;
    bool libraryCommand = false;   // arguments get the parameters' defaults
    std::vector<uint8_t> target;   // a variable reference, or empty for none
  };

  bool ResolveCall(const Node& n, Callee* c) {
    const LineToken& t = Tok(n.segments.back().name);
    if (n.segments.size() > 1) {
      // A method: of the data type of what precedes it, or a subprogram of a window's set.
      CodeWriter tw(c->target);
      DataTypeCode type = 0;
      if (!EmitReference(n, n.segments.size() - 1, tw, &type)) return false;
      if (t.text.empty()) return Fail(kErrEmptyCallName) >= 0;
      int32_t lib = 0, cmd = 0;
      if (IsWindowTypeCode(type)) {
        if (Method(t, kCoreWindowType, &lib, &cmd)) return SetLibrary(c, lib, cmd);
        const WindowDef* w = model_.windows().Find(ItemId(type));
        const ProgramSet* s = w ? model_.programSets().Find(w->linkedSet) : nullptr;
        if (s) {
          for (int32_t i = 0, k = s->SubprogramCount(); i < k; ++i) {
            const Subprogram* sp = model_.subprograms().Find(s->SubprogramIdAt(i));
            if (sp && Match(t, sp->name)) {
              c->command = s->SubprogramIdAt(i).value;
              c->library = kLibSubprogram;
              return true;
            }
          }
        }
        return Fail(kErrMethodMissing) >= 0;
      }
      if (type == 0 || (!IsLibraryType(type) && !IsUserTypeCode(type)))
        return Fail(kErrBadMemberSelection) >= 0;
      if (Method(t, type, &lib, &cmd)) return SetLibrary(c, lib, cmd);
      return Fail(kErrMethodMissing) >= 0;
    }
    if (t.text.empty()) return Fail(kErrEmptyCallName) >= 0;
    ItemId id;
    switch (t.suffix) {
      case '#':
        id = FindSubprogram(t);
        if (id.valid()) return SetItem(c, id, kLibSubprogram);
        break;
      case '@':
        id = FindDllCommand(t);
        if (id.valid()) return SetItem(c, id, kLibDllCommand);
        break;
      case '!': return PointerCall(n, c, false);
      default: {
        id = FindSubprogram(t);
        if (id.valid()) return SetItem(c, id, kLibSubprogram);
        id = FindDllCommand(t);
        if (id.valid()) return SetItem(c, id, kLibDllCommand);
        if (PointerCall(n, c, true)) return true;
        if (status != ParsedLine::Status::kParsed) return false;
        int32_t lib = 0, cmd = 0;
        if (window_ && Method(t, kCoreWindowType, &lib, &cmd)) {
          CodeWriter(c->target).Var(set_->linkedItem.value);
          return SetLibrary(c, lib, cmd);
        }
        if (LibraryCommand(t, &lib, &cmd)) return SetLibrary(c, lib, cmd);
        break;
      }
    }
    if (const Reservation* r = Reserved(t.suffix == '@' ? RequestKind::kAddDllCommand
                                                        : RequestKind::kAddSubprogram, t))
      return SetItem(c, r->id, t.suffix == '@' ? kLibDllCommand : kLibSubprogram);
    if (t.lead == ';' || t.lead == ':' || t.suffix == '!') return Fail(kErrCalleeMissing) >= 0;
    bool dll = t.suffix == '@';
    RequestReply reply;
    if (!Ask(dll ? RequestKind::kAddDllCommand : RequestKind::kAddSubprogram, t.text,
             VariableScope::kLocal, &reply))
      return false;
    id = dll ? Reserve(RequestKind::kAddDllCommand, 0, kKindDllCommand, t.text)
             : Reserve(RequestKind::kAddSubprogram, 0, kKindSubprogram, t.text);
    return SetItem(c, id, dll ? kLibDllCommand : kLibSubprogram);
  }

  // A call through a subprogram-pointer variable. `quiet`: without the "!" suffix only a
  // variable of the pointer type counts, and a missing one is no error.
  bool PointerCall(const Node& n, Callee* c, bool quiet) {
    const LineToken& t = Tok(n.segments[0].name);
    auto find = [&](const ContainerTable* table, ItemId* id) {
      if (!table) return false;
      *id = FindIn(*table, t);
      return id->valid() && (!quiet || RecordType(*table, *id) == kTypeSubPtr);
    };
    ItemId id;
    bool found = (sub_ && (find(&sub_->locals, &id) || find(&sub_->parameters, &id))) ||
                 find(set_ ? &set_->variables : nullptr, &id) || find(&model_.globals(), &id);
    if (!found) return quiet ? false : Fail(kErrCalleeMissing) >= 0;
    c->command = 0;
    c->library = kLibPointerCall;
    CodeWriter(c->target).Var(id.value);
    return true;
  }

  static bool SetItem(Callee* c, ItemId id, uint16_t library) {
    c->command = id.value;
    c->library = library;
    return true;
  }
  static bool SetLibrary(Callee* c, int32_t lib, int32_t cmd) {
    c->command = uint32_t(cmd);
    c->library = uint16_t(lib);
    c->libraryCommand = true;
    return true;
  }

  // The element written for an omitted argument of a library command.
  void DefaultArgument(const Callee& c, int32_t index, CodeWriter& w) {
    int32_t count = libs_.ParameterCount(c.library, int32_t(c.command));
    LibraryParameter p;
    int32_t at = index < count ? index : count - 1;
    if (at < 0 || !libs_.Parameter(c.library, int32_t(c.command), at, &p)) {
      w.Empty();
      return;
    }
    AppendDefaultArgument(p, w);
  }

  // The call record of an operator, a negation or a call chain.
  bool EmitCall(int32_t index, CodeWriter& w, uint16_t flags, std::string_view comment, bool top) {
    const Node& n = nodes_[size_t(index)];
    if (n.kind == Node::Kind::kOperator || n.kind == Node::Kind::kNegate) {
      int32_t code = n.kind == Node::Kind::kNegate ? kCodeNegate : OperatorCode(n);
      int32_t cmd = p_.CoreCommand(code);
      if (cmd < 0) return Fail(kErrInvalidToken) >= 0;
      std::vector<int32_t> operands;
      if (n.kind == Node::Kind::kNegate) {
        operands = n.children;
      } else {
        // a+b+c: the left operands of the same command join one call when it takes a variable
        // number of arguments.
        bool merge = libs_.RepeatsLastParameter(0, cmd);
        Collect(index, code, merge, &operands);
      }
      if (top) NoteFlow(0, cmd);
      w.CallHead(uint32_t(cmd), 0, flags, {}, comment).NoTarget();
      for (int32_t o : operands)
        if (!EmitElement(o, w)) return false;
      w.EndCall();
      return true;
    }
    Callee c;
    if (!ResolveCall(n, &c)) return false;
    if (c.libraryCommand) {
      int32_t count = libs_.ParameterCount(c.library, int32_t(c.command));
      int32_t given = int32_t(n.args.size());
      if (given > count && !libs_.RepeatsLastParameter(c.library, int32_t(c.command)))
        return Fail(kErrTooManyArguments) >= 0;
      if (top) NoteFlow(c.library, int32_t(c.command));
    }
    w.CallHead(c.command, c.library, flags, {}, comment);
    if (c.target.empty()) w.NoTarget();
    else for (uint8_t b : c.target) w.Byte(b);
    int32_t given = int32_t(n.args.size());
    int32_t total = given;
    if (c.libraryCommand) {
      int32_t count = libs_.ParameterCount(c.library, int32_t(c.command));
      if (count > total) total = count;
    }
    for (int32_t i = 0; i < total; ++i) {
      int32_t arg = i < given ? n.args[size_t(i)] : -1;
      if (arg >= 0) {
        if (!EmitElement(arg, w)) return false;
      } else if (c.libraryCommand) {
        DefaultArgument(c, i, w);
      } else {
        w.Empty();
      }
    }
    w.EndCall();
    return true;
  }

  int32_t OperatorCode(const Node& n) const {
    for (const OperatorInfo& op : Operators())
      if (!op.prefix && op.TokenCode() == Tok(n.token).code) return op.code;
    return 0;
  }

  void Collect(int32_t index, int32_t code, bool merge, std::vector<int32_t>* out) const {
    const Node& n = nodes_[size_t(index)];
    int32_t left = n.children[0];
    const Node& l = nodes_[size_t(left)];
    if (merge && l.kind == Node::Kind::kOperator && OperatorCode(l) == code) Collect(left, code, merge, out);
    else out->push_back(left);
    out->push_back(n.children[1]);
  }

  void NoteFlow(int32_t lib, int32_t cmd) {
    int32_t code = libs_.CommandCode(lib, cmd);
    if (IsFlowControlCode(code)) flowCode = code;
  }

  LineParser& p_;
  ProgramModel& model_;
  const LibraryLookup& libs_;
  const std::vector<LineToken>& tokens_;
  Subprogram* sub_ = nullptr;
  ProgramSet* set_ = nullptr;
  const WindowDef* window_ = nullptr;
  std::vector<Node> nodes_;
  int32_t pos_ = 0;
};

LineParser::LineParser(ProgramModel& model, const LibraryLookup& libs, ErrorList& errors,
                       RequestService& requests, const NameInput& names)
    : model_(model), libs_(libs), errors_(errors), requests_(requests), names_(names) {}

ParsedLine LineParser::ParseStatement(ItemId sub, std::string_view text, const CallRecord* previous) {
  return Parse(sub, text, true, previous);
}

ParsedLine LineParser::ParseParameter(ItemId sub, std::string_view text) {
  return Parse(sub, text, false, nullptr);
}

// A statement row holding only a name with member selections and indexes calls it: "( )" is
// appended.
static void AppendArgumentListToBareName(std::vector<LineToken>& tokens) {
  if (tokens.empty() || tokens[0].code != kTokName || tokens[0].negated) return;
  int32_t depth = 0;
  for (size_t i = 1; i < tokens.size(); ++i) {
    int16_t c = tokens[i].code;
    if (c == kTokIndexOpen) ++depth;
    else if (c == kTokIndexClose) --depth;
    else if (depth > 0) continue;
    else if (c == kTokDot) {
      if (i + 1 >= tokens.size() || tokens[i + 1].code != kTokName) return;
      ++i;
    } else {
      return;
    }
  }
  LineToken open, close;
  open.code = kTokOpen;
  close.code = kTokClose;
  tokens.push_back(open);
  tokens.push_back(close);
}

ParsedLine LineParser::Parse(ItemId sub, std::string_view text, bool statementRow,
                             const CallRecord* previous) {
  ParsedLine result;
  errors_.Clear();
  std::string_view trimmed = TrimLine(text);
  if (trimmed.empty()) {
    result.status = ParsedLine::Status::kEmpty;
    if (!statementRow) CodeWriter(result.bytes).Empty();
    return result;
  }
  uint32_t savedSerial = model_.nextSerial;
  if (int32_t e = LexLine(trimmed, statementRow, &lexed_)) {
    errors_.Add(e);
    return result;
  }
  if (statementRow) AppendArgumentListToBareName(lexed_.tokens);
  Builder b(*this, sub);
  int32_t root = b.ParseTop();
  bool ok = false;
  if (root >= 0) {
    uint16_t flags = 0;
    std::string_view comment;
    if (previous) {
      flags = previous->flags & kCallBreakpoint;
      if (previous->Expanded()) flags |= kCallExpanded;
      comment = previous->comment;
    }
    ok = statementRow ? b.EmitStatement(root, flags, comment, result.bytes)
                      : b.EmitParameter(root, result.bytes);
  }
  if (!ok || b.status != ParsedLine::Status::kParsed) {
    model_.nextSerial = savedSerial;
    result.bytes.clear();
    result.status = b.status == ParsedLine::Status::kParsed ? ParsedLine::Status::kError : b.status;
    if (result.status == ParsedLine::Status::kError) errors_.Add(b.errorCode, b.errorText);
    return result;
  }
  result.status = ParsedLine::Status::kParsed;
  result.reservations = std::move(b.reservations);
  result.flowCode = b.flowCode;
  return result;
}

int32_t LineParser::CoreCommand(int32_t code) {
  auto it = coreCommands_.find(code);
  if (it != coreCommands_.end()) return it->second;
  int32_t found = CoreCommandWithCode(libs_, code);
  coreCommands_[code] = found;
  return found;
}

void LineParser::IndexLibraryCommands() {
  if (commandsIndexed_) return;
  commandsIndexed_ = true;
  for (int32_t l = 0; l < libs_.LibraryCount(); ++l) {
    for (int32_t c = 0, n = libs_.CommandCount(l); c < n; ++c) {
      if (libs_.CommandCategory(l, c) == -1) continue;
      uint32_t entry = (uint32_t(l) << 16) | uint32_t(c);
      if (const char* name = libs_.CommandName(l, c); name && *name)
        commandsByName_[GbkFoldName(name)].push_back(entry);
      if (const char* name = libs_.CommandEnglishName(l, c); name && *name)
        commandsByEnglishName_[GbkFoldName(name)].push_back(entry);
    }
  }
}

void LineParser::FreezeProgramNames(bool frozen) {
  namesFrozen_ = frozen;
  subprogramsByName_.clear();
  dllCommandsByName_.clear();
  if (!frozen) return;
  for (int32_t i = 0; i < model_.subprograms().Count(); ++i)
    subprogramsByName_[GbkFoldName(model_.subprograms().NameAt(i))].push_back(model_.subprograms().IdAt(i));
  for (int32_t i = 0; i < model_.dllCommands().Count(); ++i)
    dllCommandsByName_[GbkFoldName(model_.dllCommands().NameAt(i))].push_back(model_.dllCommands().IdAt(i));
}

const std::vector<ItemId>* LineParser::FrozenNames(
    const std::unordered_map<std::string, std::vector<ItemId>>& index, std::string_view name) const {
  auto it = index.find(GbkFoldName(name));
  return it == index.end() || it->second.empty() ? nullptr : &it->second;
}

bool LineParser::CreateReserved(ItemId subId, const std::vector<Reservation>& reservations,
                                TableEdits* tables) {
  DirectTableEdits direct(model_);
  TableEdits& edits = tables ? *tables : direct;
  Subprogram* sub = model_.subprograms().Find(subId);
  ProgramSet* set = sub ? model_.programSets().Find(sub->ownerSet) : nullptr;
  bool ok = true;
  for (const Reservation& r : reservations) {
    switch (r.kind) {
      case RequestKind::kAddVariable: {
        ContainerRecord c;
        c.name = r.name;
        c.type = kTypeInt;
        std::vector<uint8_t> bytes = c.Build();
        ItemTable table = r.scope == VariableScope::kGlobal        ? ItemTable::kGlobals
                          : r.scope == VariableScope::kSetVariable ? ItemTable::kSetVariables
                                                                   : ItemTable::kLocals;
        ItemId owner = table == ItemTable::kSetVariables ? (set ? sub->ownerSet : ItemId())
                       : table == ItemTable::kLocals     ? subId
                                                         : ItemId();
        ok = edits.InsertRecord(table, owner, -1, r.id, bytes.data(), int32_t(bytes.size())) && ok;
        break;
      }
      case RequestKind::kAddConstant: {
        std::vector<uint8_t> bytes = ConstantRecord::New(kTagConstant, r.name).Build();
        ok = edits.InsertRecord(ItemTable::kConstants, ItemId(), -1, r.id, bytes.data(),
                                int32_t(bytes.size())) && ok;
        break;
      }
      case RequestKind::kAddSubprogram: {
        if (!set) {
          ok = false;
          break;
        }
        auto s = std::make_unique<Subprogram>(&model_);
        s->name = r.name;
        ok = edits.InsertSubprogram(-1, sub->ownerSet, -1, r.id, std::move(s)) && ok;
        break;
      }
      case RequestKind::kAddDllCommand: {
        auto d = std::make_unique<DllCommand>(&model_);
        d->name = r.name;
        ok = edits.InsertDllCommand(-1, r.id, std::move(d)) && ok;
        break;
      }
    }
  }
  return ok;
}

}  // namespace lumo
