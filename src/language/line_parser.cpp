#include "language/line_parser.h"

#include <cmath>
#include <memory>
#include <optional>

#include "base/gbk.h"
#include "language/code_writer.h"
#include "language/default_call.h"
#include "language/name_resolution.h"
#include "language/operators.h"
#include "language/table_values.h"
#include "model/array_bounds.h"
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

// The same for the record at `index`, without looking its id up.
DataTypeCode RecordTypeAt(const RecordTable& table, int32_t index) {
  int32_t length = 0;
  const uint8_t* r = table.At(index, &length);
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
  bool group = false;              // typed between parentheses of its own
  bool minus = false;              // kToken, a number: negated once more, as in -(1)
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
    // A whole line in parentheses is a value: (甲 = 1) compares, it assigns nothing.
    if (!isCall || n.group) return Fail(kErrNotACommand) >= 0;
    CodeWriter w(out);
    return EmitCall(root, w, flags, comment, true);
  }
  bool EmitParameter(int32_t root, std::vector<uint8_t>& out, const ArgumentSlot* slot) {
    CodeWriter w(out);
    Place place = slot && IsRealLibrary(slot->library)
                      ? ArgumentPlace(slot->library, int32_t(slot->command), slot->index)
                      : Place::kValue;
    return EmitElement(root, w, place);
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
        if (!negated) {
          nodes_[size_t(node)].group = true;
          return node;
        }
        return NegatedGroup(node);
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

  // -( ... ): the negation of the whole group. A number in it becomes the negative number, as
  // a negated number does; what the language cannot negate fails as a minus before it does.
  int32_t NegatedGroup(int32_t node) {
    Node& inner = nodes_[size_t(node)];
    if (inner.kind == Node::Kind::kSet) return Fail(kErrMisplacedMinus);
    if (inner.kind == Node::Kind::kToken) {
      int16_t code = Tok(inner.token).code;
      if (code == kTokNumber) {
        inner.minus = !inner.minus;
        return node;
      }
      if (code == kTokText || code == kTokDate || code == kTokTrue || code == kTokFalse ||
          code == kTokPointer)
        return Fail(kErrMisplacedMinus);
    }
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
      bool logicWord = t->code == kTokName && t->logicWord >= 0;
      bool element = t->IsLiteral() || t->code == kTokConstant || t->code == kTokPointer || logicWord;
      if (!element) return Fail(kErrBadSet);
      if (t->negated && t->code != kTokNumber && t->code != kTokText) return Fail(kErrMisplacedMinus);
      if (t->code == kTokTrue || t->code == kTokFalse || logicWord) logic = true;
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
  using Source = NameSource;
  using Found = NameFound;
  enum class Lookup : uint8_t { kFound, kMissing, kStopped };

  // Resolves `t` among the names that `each(visit)` visits in the context's order, looked up
  // by name through `byName` when its input method finds nothing. A closed candidate list stops
  // the parse (the row stays in editing, or becomes a draft).
  template <class Each, class ByNameFn>
  Lookup Resolve(const LineToken& t, Each&& each, ByNameFn&& byName, Found* out) {
    NameLookup found = ResolveName(p_.names_, t.text, t.lead, each, byName,
                                   [&](const Found& f) { return OwnerOf(f); }, out);
    switch (found) {
      case NameLookup::kFound: return Lookup::kFound;
      case NameLookup::kMissing: return Lookup::kMissing;
      case NameLookup::kCancelled: status = ParsedLine::Status::kRefused; break;
      case NameLookup::kDraft: status = ParsedLine::Status::kDraft; break;
    }
    return Lookup::kStopped;
  }
  template <class Each>
  Lookup Resolve(const LineToken& t, Each&& each, Found* out) {
    auto byName = [&](std::string_view word, Found* f) { return FindByName(each, word, f); };
    return Resolve(t, each, byName, out);
  }

  // What the candidate list shows beside a name: a subprogram's program set, a library item's
  // library, another user item's kind.
  std::string OwnerOf(const Found& f) const {
    switch (f.source) {
      case Source::kSubprogram: {
        const Subprogram* s = model_.subprograms().Find(f.id);
        const ProgramSet* set = s ? model_.programSets().Find(s->ownerSet) : nullptr;
        return set ? set->name : std::string();
      }
      case Source::kLibrary: return std::string(Text(libs_.LibraryName(f.lib)));
      case Source::kDllCommand: return "Dll命令";
      case Source::kLocal: return "局部容器";
      case Source::kParameter: return "参数";
      case Source::kSetVariable: return "程序集容器";
      case Source::kUnit: return "组件";
      case Source::kGlobal: return "全局容器";
      case Source::kWindow: return "窗口";
      case Source::kConstant:
        return f.id.tag() == kTagPicture ? "图片" : f.id.tag() == kTagSound ? "声音" : "常量";
      case Source::kMember: return "成员";
    }
    return {};
  }

  // The items of a table, as names of `source`.
  template <class Visit>
  static bool EachIn(const NamedTable* table, Source source, Visit&& visit,
                     const RecordTable* records = nullptr) {
    if (!table) return false;
    Found f;
    f.source = source;
    f.table = records;
    for (int32_t i = 0, n = table->Count(); i < n; ++i) {
      f.name = table->NameAt(i);
      f.id = table->IdAt(i);
      f.index = i;
      if (visit(f)) return true;
    }
    return false;
  }
  template <class Visit>
  static bool EachContainer(const ContainerTable* table, Source source, Visit&& visit) {
    return EachIn(table, source, visit, table);
  }
  // The units of a window, without the window itself.
  template <class Visit>
  static bool EachUnit(const WindowDef* w, Visit&& visit) {
    if (!w) return false;
    return EachIn(&w->units, Source::kUnit, [&](const Found& f) {
      return f.id.tag() != kTagWindowItself && visit(f);
    }, &w->units);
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
  // Asks request 4 to 9 whether to add a missing item (the name without suffix, "#" or lead);
  // false (with the status set) unless the user agreed. A variable asked with request 4 gets
  // the scope the user chose.
  bool Ask(int32_t request, std::string_view name, VariableScope* scope = nullptr) {
    const int32_t answer = AskMissingName(p_.requests_, request, name);
    if (answer == kAnswerStoreAsDraft) {
      status = ParsedLine::Status::kDraft;
      return false;
    }
    if (request == kRequestVariableMissing && scope) {
      switch (answer) {
        case kAnswerAddGlobal: *scope = VariableScope::kGlobal; return true;
        case kAnswerAddSetVariable: *scope = VariableScope::kSetVariable; return true;
        case kAnswerAddLocal: *scope = VariableScope::kLocal; return true;
        default: break;
      }
    } else if (answer == AddAnswerOf(request)) {
      return true;
    }
    status = ParsedLine::Status::kRefused;
    return false;
  }
  // A missing name may be offered for creation unless it was typed with the lead ";" or ":"
  // (an input word that found nothing is no name) or is no name at all (a selection suffix).
  static bool MayCreate(const LineToken& t) {
    return !t.text.empty() && t.lead != ';' && t.lead != ':' &&
           t.text.find('\'') == std::string_view::npos;
  }

  // The variables of a scope suffix, in the order they are searched.
  template <class Visit>
  bool EachVariable(char suffix, Visit&& visit) const {
    const ContainerTable* setVars = set_ ? &set_->variables : nullptr;
    if (suffix == '@') return EachContainer(setVars, Source::kSetVariable, visit);
    if (suffix == '#') return EachContainer(&model_.globals(), Source::kGlobal, visit);
    return (sub_ && (EachContainer(&sub_->locals, Source::kLocal, visit) ||
                     EachContainer(&sub_->parameters, Source::kParameter, visit))) ||
           EachContainer(setVars, Source::kSetVariable, visit) || EachUnit(window_, visit) ||
           EachContainer(&model_.globals(), Source::kGlobal, visit) ||
           EachIn(&model_.windows(), Source::kWindow, visit);
  }

  // The head of a variable reference; `hasMember`: a member selection follows.
  bool VariableHead(const LineToken& t, bool hasMember, ItemId* id, DataTypeCode* type) {
    if (const Reservation* r = Reserved(RequestKind::kAddVariable, t)) {
      *id = r->id;
      *type = kTypeInt;
      return true;
    }
    Found f;
    Lookup found = Resolve(t, [&](auto&& visit) { return EachVariable(t.suffix, visit); }, &f);
    if (found == Lookup::kStopped) return false;
    if (found == Lookup::kFound) {
      *id = f.id;
      *type = f.source == Source::kWindow ? f.id.value : RecordTypeAt(*f.table, f.index);
      return true;
    }
    if (!MayCreate(t) || hasMember || t.suffix == '!') return Fail(kErrVariableMissing) >= 0;
    VariableScope scope = t.suffix == '#'   ? VariableScope::kGlobal
                          : t.suffix == '@' ? VariableScope::kSetVariable
                                            : VariableScope::kUserChoice;
    const int32_t request = scope == VariableScope::kGlobal        ? kRequestGlobalMissing
                            : scope == VariableScope::kSetVariable ? kRequestSetVariableMissing
                                                                   : kRequestVariableMissing;
    if (!Ask(request, t.text, &scope)) return false;
    if (scope == VariableScope::kSetVariable && !set_) scope = VariableScope::kLocal;
    uint32_t tag = scope == VariableScope::kGlobal      ? kTagGlobalVariable
                   : scope == VariableScope::kSetVariable ? kTagSetVariable
                                                          : kTagLocalVariable;
    *id = Reserve(RequestKind::kAddVariable, tag, kKindContainer, t.text, scope);
    *type = kTypeInt;
    return true;
  }

  // The members and properties of a library type.
  template <class Visit>
  bool EachLibraryMember(DataTypeCode owner, Visit&& visit) const {
    LibraryTypeMembers members(libs_, owner);
    Found f;
    f.source = Source::kLibrary;
    f.lib = LibraryNumberOf(owner);
    f.owner = owner;
    for (int32_t m = 0, n = members.Count(); m < n; ++m) {
      f.name = Text(members.Name(m));
      f.index = m;
      f.type = members.Type(m);
      if (visit(f)) return true;
    }
    return false;
  }

  // What may be selected on a window: its units, the variables of its program set, then the
  // properties of the window itself (selected on the window's own unit type).
  template <class Visit>
  bool EachWindowMember(const WindowDef& w, Visit&& visit) const {
    if (EachUnit(&w, visit)) return true;
    if (const ProgramSet* s = model_.programSets().Find(w.linkedSet))
      if (EachContainer(&s->variables, Source::kSetVariable, visit)) return true;
    for (int32_t i = 0, n = w.units.Count(); i < n; ++i) {
      ItemId u = w.units.IdAt(i);
      if (u.tag() != kTagWindowItself) continue;
      DataTypeCode unitType = RecordType(w.units, u);
      if (IsLibraryType(unitType) && EachLibraryMember(unitType, visit)) return true;
    }
    return false;
  }

  // A member of `owner` named by `t`: writes the member and the type it has.
  // `owner` may change: a property of a window is owned by the window's own unit type.
  bool Member(const LineToken& t, DataTypeCode* owner, uint32_t* member, DataTypeCode* type) {
    if (t.text.empty()) return Fail(kErrBadMemberSelection) >= 0;
    Found f;
    Lookup found = Lookup::kMissing;
    if (IsUserTypeCode(*owner)) {
      const UserType* u = model_.userTypes().Find(ItemId(*owner));
      if (!u) return Fail(kErrBadMemberSelection) >= 0;
      auto members = [&](auto&& visit) {
        return EachContainer(&u->members, Source::kMember, visit);
      };
      found = Resolve(t, members, &f);
    } else if (IsWindowTypeCode(*owner)) {
      const WindowDef* w = model_.windows().Find(ItemId(*owner));
      if (!w) return Fail(kErrBadMemberSelection) >= 0;
      found = Resolve(t, [&](auto&& visit) { return EachWindowMember(*w, visit); }, &f);
    } else if (IsLibraryType(*owner)) {
      DataTypeCode libraryType = *owner;
      found = Resolve(t, [&](auto&& visit) { return EachLibraryMember(libraryType, visit); }, &f);
    } else {
      return Fail(kErrBadMemberSelection) >= 0;
    }
    if (found == Lookup::kStopped) return false;
    if (found == Lookup::kMissing) return Fail(kErrMemberMissing) >= 0;
    if (f.source == Source::kLibrary) {
      *owner = f.owner;
      *member = uint32_t(f.index);
      *type = f.type;
    } else {
      *member = f.id.value;
      *type = RecordTypeAt(*f.table, f.index);
    }
    return true;
  }

  static std::string_view Text(const char* s) {
    return s ? std::string_view(s) : std::string_view();
  }

  // ---- bytes
  // Where an element stands: what a bare name there is.
  enum class Place : uint8_t {
    kValue,         // any value: a word that types 真 or 假 is that literal
    kVariable,      // a parameter that takes only a variable (a loop's counter, ...)
    kAssignTarget,  // the left side of an assignment
  };

  // A variable reference of the first `count` segments of a chain (0x38 ... 0x37). `selected`:
  // a method is called on it, so it is the head of a member selection even when alone.
  bool EmitReference(const Node& chain, size_t count, CodeWriter& w, DataTypeCode* type,
                     bool selected = false) {
    const Segment& head = chain.segments[0];
    ItemId id;
    if (!VariableHead(Tok(head.name), count > 1 || selected, &id, type)) return false;
    // A variable created for this row becomes an array when the row indexes it.
    if (!head.indexes.empty())
      for (Reservation& r : reservations)
        if (r.kind == RequestKind::kAddVariable && r.id == id) r.indexed = true;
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
      if (Tok(n.token).negated != n.minus) v = -v;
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

  bool EmitElement(int32_t index, CodeWriter& w, Place place = Place::kValue) {
    const Node& n = nodes_[size_t(index)];
    switch (n.kind) {
      case Node::Kind::kToken: return EmitToken(Tok(n.token), w, n.minus);
      case Node::Kind::kSet:
        w.SetBegin();
        for (int32_t e : n.children)
          if (!EmitToken(Tok(nodes_[size_t(e)].token), w)) return false;
        w.SetEnd();
        return true;
      case Node::Kind::kChain:
        if (!n.call) {
          // A bare word that types 真 or 假 is that literal where a value may stand; where a
          // variable must stand it is a name like any other.
          int8_t logicWord = LogicWordOf(n);
          if (logicWord >= 0 && place == Place::kValue) {
            w.Logic(logicWord != 0);
            return true;
          }
          w.Variable();
          DataTypeCode type = 0;
          if (EmitReference(n, n.segments.size(), w, &type)) return true;
          // Assigned to, a word that names no variable and may not become one is the literal
          // it types: a literal takes no assignment.
          if (logicWord >= 0 && place == Place::kAssignTarget && errorCode == kErrVariableMissing)
            errorCode = kErrBadAssignment;
          return false;
        }
        [[fallthrough]];
      case Node::Kind::kOperator:
      case Node::Kind::kNegate:
        w.Byte(kElemCall);
        return EmitCall(index, w, 0, {}, false);
    }
    return false;
  }

  // The logic literal (0 假, 1 真) a bare name typed as an input word stands for, or -1.
  int8_t LogicWordOf(const Node& n) const {
    if (n.kind != Node::Kind::kChain || n.call || n.segments.size() != 1 ||
        !n.segments[0].indexes.empty())
      return -1;
    return Tok(n.segments[0].name).logicWord;
  }

  // `minus`: a number negated once more by a minus before its parentheses.
  bool EmitToken(const LineToken& t, CodeWriter& w, bool minus = false) {
    switch (t.code) {
      case kTokEmpty: w.Empty(); return true;
      case kTokNumber: {
        double v = NumberTokenValue(t.text);
        w.Number(t.negated != minus ? -v : v);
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
      case kTokName:  // an element of a constant set that types 真 or 假
        if (t.logicWord < 0) return Fail(kErrBadSet) >= 0;
        w.Logic(t.logicWord != 0);
        return true;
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
    if (const Reservation* r = Reserved(RequestKind::kAddConstant, t)) {
      w.Constant(r->id.value);
      return true;
    }
    Found f;
    Lookup found = Resolve(t, [&](auto&& visit) {
      return EachIn(&model_.constants(), Source::kConstant, visit) || EachLibraryConstant(visit);
    }, &f);
    if (found == Lookup::kStopped) return false;
    if (found == Lookup::kFound) {
      if (f.source == Source::kConstant) w.Constant(f.id.value);
      else w.LibConstant(uint32_t(f.lib), uint32_t(f.index));
      return true;
    }
    if (!MayCreate(t)) return Fail(kErrResourceMissing) >= 0;
    if (!Ask(kRequestConstantMissing, t.text)) return false;
    w.Constant(Reserve(RequestKind::kAddConstant, kTagConstant, kKindConstant, t.text).value);
    return true;
  }

  // The constants of every loaded library in load order.
  template <class Visit>
  bool EachLibraryConstant(Visit&& visit) const {
    Found f;
    f.source = Source::kLibrary;
    for (int32_t lib = 0; lib < libs_.LibraryCount(); ++lib) {
      f.lib = lib;
      for (int32_t k = 0, n = libs_.ConstantCount(lib); k < n; ++k) {
        f.index = k;
        f.name = Text(libs_.ConstantName(lib, k));
        f.english = Text(libs_.ConstantEnglishName(lib, k));
        if (visit(f)) return true;
      }
    }
    return false;
  }

  // A subprogram by name (those of the current program set first); a missing one is offered
  // unless its name carries the lead ";" or ":".
  bool SubprogramByName(const LineToken& t, int32_t error, ItemId* id) {
    if (const Reservation* r = Reserved(RequestKind::kAddSubprogram, t)) {
      *id = r->id;
      return true;
    }
    Found f;
    auto subprograms = [&](auto&& visit) { return EachSubprogram(visit); };
    auto named = [&](std::string_view word, Found* out) { return SubprogramNamed(word, out); };
    Lookup found = Resolve(t, subprograms, named, &f);
    if (found == Lookup::kStopped) return false;
    if (found == Lookup::kFound) {
      *id = f.id;
      return true;
    }
    if (!MayCreate(t)) return Fail(error) >= 0;
    if (!Ask(kRequestSubprogramMissing, t.text)) return false;
    *id = Reserve(RequestKind::kAddSubprogram, 0, kKindSubprogram, t.text);
    return true;
  }

  // The subprograms, those of the current program set first, each group in table order.
  template <class Visit>
  bool EachSubprogram(Visit&& visit) const {
    ItemId current = sub_ ? sub_->ownerSet : ItemId();
    if (current.valid() && EachSubprogramOf(current, true, visit)) return true;
    return EachSubprogramOf(current, false, visit);
  }
  // The subprograms of program set `set` (`inSet`), or of every other set.
  template <class Visit>
  bool EachSubprogramOf(ItemId set, bool inSet, Visit&& visit) const {
    const SubprogramTable& subs = model_.subprograms();
    Found f;
    f.source = Source::kSubprogram;
    for (int32_t i = 0, n = subs.Count(); i < n; ++i) {
      const Subprogram* s = subs.At(i);
      if (!s || (s->ownerSet == set) != inSet) continue;
      f.name = s->name;
      f.id = subs.IdAt(i);
      if (visit(f)) return true;
    }
    return false;
  }

  // A subprogram by its exact name; through the frozen index while names are frozen.
  bool SubprogramNamed(std::string_view word, Found* out) const {
    if (!p_.namesFrozen_)
      return FindByName([&](auto&& visit) { return EachSubprogram(visit); }, word, out);
    // The frozen index lists same-named subprograms in table order: the current set's first.
    const std::vector<ItemId>* ids = p_.FrozenNames(p_.subprogramsByName_, word);
    if (!ids) return false;
    out->source = Source::kSubprogram;
    out->id = ids->front();
    for (ItemId id : *ids) {
      const Subprogram* s = model_.subprograms().Find(id);
      if (s && sub_ && s->ownerSet == sub_->ownerSet) {
        out->id = id;
        break;
      }
    }
    return true;
  }

  template <class Visit>
  bool EachDllCommand(Visit&& visit) const {
    return EachIn(&model_.dllCommands(), Source::kDllCommand, visit);
  }
  bool DllCommandNamed(std::string_view word, Found* out) const {
    if (!p_.namesFrozen_)
      return FindByName([&](auto&& visit) { return EachDllCommand(visit); }, word, out);
    const std::vector<ItemId>* ids = p_.FrozenNames(p_.dllCommandsByName_, word);
    if (!ids) return false;
    out->source = Source::kDllCommand;
    out->id = ids->front();
    return true;
  }

  // The variables a call may go through: with `anyType` ("!") every variable, else only those
  // of the subprogram-pointer type.
  template <class Visit>
  bool EachPointerVariable(bool anyType, Visit&& visit) const {
    auto pointers = [&](const Found& f) {
      return (anyType || RecordTypeAt(*f.table, f.index) == kTypeSubPtr) && visit(f);
    };
    const ContainerTable* setVars = set_ ? &set_->variables : nullptr;
    return (sub_ && (EachContainer(&sub_->locals, Source::kLocal, pointers) ||
                     EachContainer(&sub_->parameters, Source::kParameter, pointers))) ||
           EachContainer(setVars, Source::kSetVariable, pointers) ||
           EachContainer(&model_.globals(), Source::kGlobal, pointers);
  }

  // The methods of a library data type.
  template <class Visit>
  bool EachMethod(DataTypeCode type, Visit&& visit) const {
    if (!IsLibraryType(type)) return false;
    int32_t l = LibraryNumberOf(type), index = LibraryTypeIndexOf(type);
    Found f;
    f.source = Source::kLibrary;
    f.lib = l;
    for (int32_t m = 0, n = libs_.DataTypeMethodCount(l, index); m < n; ++m) {
      f.index = libs_.DataTypeMethod(l, index, m);
      f.name = Text(libs_.CommandName(l, f.index));
      f.english = Text(libs_.CommandEnglishName(l, f.index));
      if (visit(f)) return true;
    }
    return false;
  }

  // The commands of every loaded library in load order, without the methods of data types.
  template <class Visit>
  bool EachLibraryCommand(Visit&& visit) const {
    Found f;
    f.source = Source::kLibrary;
    for (int32_t l = 0; l < libs_.LibraryCount(); ++l) {
      f.lib = l;
      for (int32_t c = 0, n = libs_.CommandCount(l); c < n; ++c) {
        if (libs_.CommandCategory(l, c) == -1) continue;
        f.index = c;
        f.name = Text(libs_.CommandName(l, c));
        f.english = Text(libs_.CommandEnglishName(l, c));
        if (visit(f)) return true;
      }
    }
    return false;
  }
  // A library command by its exact Chinese, then English name, through the name index.
  bool LibraryCommandNamed(std::string_view word, Found* out) {
    p_.IndexLibraryCommands();
    std::string key = GbkFoldName(word);
    for (auto* index : {&p_.commandsByName_, &p_.commandsByEnglishName_}) {
      auto it = index->find(key);
      if (it != index->end() && !it->second.empty()) {
        out->source = Source::kLibrary;
        out->lib = int32_t(it->second.front() >> 16);
        out->index = int32_t(it->second.front() & 0xFFFF);
        return true;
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

  // A method called on a value of `type`: a method of its library type, or for a window a
  // method of the window type or a subprogram of the window's program set.
  bool ResolveMethod(const LineToken& t, DataTypeCode type, Callee* c) {
    Found f;
    Lookup found = Lookup::kMissing;
    if (IsWindowTypeCode(type)) {
      const WindowDef* w = model_.windows().Find(ItemId(type));
      const ProgramSet* s = w ? model_.programSets().Find(w->linkedSet) : nullptr;
      auto setSubprograms = [&](auto&& visit) {
        return s && EachSubprogramOf(w->linkedSet, true, visit);
      };
      auto windowMethods = [&](auto&& visit) { return EachMethod(kCoreWindowType, visit); };
      auto all = [&](auto&& visit) { return windowMethods(visit) || setSubprograms(visit); };
      // By name the window type's methods (Chinese, then English) come before the subprograms.
      auto byName = [&](std::string_view word, Found* out) {
        return FindByName(windowMethods, word, out) || FindByName(setSubprograms, word, out);
      };
      found = Resolve(t, all, byName, &f);
    } else {
      if (type == 0 || (!IsLibraryType(type) && !IsUserTypeCode(type)))
        return Fail(kErrBadMemberSelection) >= 0;
      found = Resolve(t, [&](auto&& visit) { return EachMethod(type, visit); }, &f);
    }
    if (found == Lookup::kStopped) return false;
    if (found == Lookup::kMissing) return Fail(kErrMethodMissing) >= 0;
    if (f.source == Source::kSubprogram) return SetItem(c, f.id, kLibSubprogram);
    return SetLibrary(c, f.lib, f.index);
  }

  // The callees a name without suffix may denote, in order: subprograms, DLL commands,
  // subprogram-pointer variables, the window type's methods when the program set belongs to a
  // window, the library commands. By name the library commands are found through their index.
  template <class Visit>
  bool EachCallee(Visit&& visit) const {
    return EachSubprogram(visit) || EachDllCommand(visit) || EachPointerVariable(false, visit) ||
           (window_ && EachMethod(kCoreWindowType, visit)) || EachLibraryCommand(visit);
  }
  bool CalleeNamed(std::string_view word, Found* out) {
    auto pointers = [&](auto&& visit) { return EachPointerVariable(false, visit); };
    auto windowMethods = [&](auto&& visit) {
      return window_ && EachMethod(kCoreWindowType, visit);
    };
    return SubprogramNamed(word, out) || DllCommandNamed(word, out) ||
           FindByName(pointers, word, out) || FindByName(windowMethods, word, out) ||
           LibraryCommandNamed(word, out);
  }

  bool ResolveCall(const Node& n, Callee* c) {
    const LineToken& t = Tok(n.segments.back().name);
    // A callee has no elements to index.
    if (!n.segments.back().indexes.empty()) return Fail(kErrBadIndex) >= 0;
    if (n.segments.size() > 1) {
      // A method: of the data type of what precedes it, or a subprogram of a window's set.
      CodeWriter tw(c->target);
      DataTypeCode type = 0;
      if (!EmitReference(n, n.segments.size() - 1, tw, &type, true)) return false;
      if (t.text.empty()) return Fail(kErrEmptyCallName) >= 0;
      return ResolveMethod(t, type, c);
    }
    if (t.text.empty()) return Fail(kErrEmptyCallName) >= 0;
    bool dll = t.suffix == '@';
    if (t.suffix != '!') {
      RequestKind kind = dll ? RequestKind::kAddDllCommand : RequestKind::kAddSubprogram;
      if (const Reservation* r = Reserved(kind, t))
        return SetItem(c, r->id, dll ? kLibDllCommand : kLibSubprogram);
    }
    Found f;
    Lookup found = Lookup::kMissing;
    switch (t.suffix) {
      case '#': {
        auto subprograms = [&](auto&& visit) { return EachSubprogram(visit); };
        auto named = [&](std::string_view word, Found* out) { return SubprogramNamed(word, out); };
        found = Resolve(t, subprograms, named, &f);
        break;
      }
      case '@': {
        auto dllCommands = [&](auto&& visit) { return EachDllCommand(visit); };
        auto named = [&](std::string_view word, Found* out) { return DllCommandNamed(word, out); };
        found = Resolve(t, dllCommands, named, &f);
        break;
      }
      case '!':
        found = Resolve(t, [&](auto&& visit) { return EachPointerVariable(true, visit); }, &f);
        break;
      default: {
        auto callees = [&](auto&& visit) { return EachCallee(visit); };
        auto named = [&](std::string_view word, Found* out) { return CalleeNamed(word, out); };
        found = Resolve(t, callees, named, &f);
        break;
      }
    }
    if (found == Lookup::kStopped) return false;
    if (found == Lookup::kFound) {
      switch (f.source) {
        case Source::kSubprogram: return SetItem(c, f.id, kLibSubprogram);
        case Source::kDllCommand: return SetItem(c, f.id, kLibDllCommand);
        case Source::kLibrary:
          // Without a suffix a library entry is a window method (the set's window is its
          // target) or a library command.
          if (window_ && libs_.CommandCategory(f.lib, f.index) == -1)
            CodeWriter(c->target).Var(set_->linkedItem.value);
          return SetLibrary(c, f.lib, f.index);
        default:
          // A call through a subprogram-pointer variable.
          c->command = 0;
          c->library = kLibPointerCall;
          CodeWriter(c->target).Var(f.id.value);
          return true;
      }
    }
    if (!MayCreate(t) || t.suffix == '!') return Fail(kErrCalleeMissing) >= 0;
    if (!Ask(dll ? kRequestDllCommandMissing : kRequestSubprogramMissing, t.text)) return false;
    ItemId id = dll ? Reserve(RequestKind::kAddDllCommand, 0, kKindDllCommand, t.text)
                    : Reserve(RequestKind::kAddSubprogram, 0, kKindSubprogram, t.text);
    return SetItem(c, id, dll ? kLibDllCommand : kLibSubprogram);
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
        // A logic literal, typed as 真 or as an input word, cannot be negated.
        if (LogicWordOf(nodes_[size_t(n.children[0])]) >= 0) return Fail(kErrMisplacedMinus) >= 0;
        operands = n.children;
      } else {
        // a+b+c: the left operands of the same command join one call when it takes a variable
        // number of arguments.
        bool merge = libs_.RepeatsLastParameter(0, cmd);
        Collect(index, code, merge, &operands);
      }
      if (top) NoteFlow(0, cmd);
      w.CallHead(uint32_t(cmd), 0, flags, {}, comment).NoTarget();
      for (size_t i = 0; i < operands.size(); ++i)
        if (!EmitElement(operands[i], w, ArgumentPlace(0, cmd, int32_t(i)))) return false;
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
        Place place = c.libraryCommand ? ArgumentPlace(c.library, int32_t(c.command), i) : Place::kValue;
        if (!EmitElement(arg, w, place)) return false;
      } else if (c.libraryCommand) {
        DefaultArgument(c, i, w);
      } else {
        w.Empty();
      }
    }
    w.EndCall();
    return true;
  }

  // Where argument `index` of a library command stands: the assignment's target, a parameter
  // that takes only a variable (the last parameter for the repeated ones), or a value.
  Place ArgumentPlace(int32_t lib, int32_t cmd, int32_t index) const {
    if (index == 0 && libs_.CommandCode(lib, cmd) == kCodeAssign) return Place::kAssignTarget;
    int32_t count = libs_.ParameterCount(lib, cmd);
    LibraryParameter p;
    if (count <= 0 || !libs_.Parameter(lib, cmd, index < count ? index : count - 1, &p))
      return Place::kValue;
    return p.TakesVariable() ? Place::kVariable : Place::kValue;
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

ParsedLine LineParser::ParseParameter(ItemId sub, std::string_view text, const ArgumentSlot* slot) {
  return Parse(sub, text, false, nullptr, slot);
}

// A statement row holding only a name with member selections and indexes calls it: "( )" is
// appended. Not when the last name itself is indexed: an array element is no command, and the
// row stays the value it is (error 25).
static void AppendArgumentListToBareName(std::vector<LineToken>& tokens) {
  if (tokens.empty() || tokens[0].code != kTokName || tokens[0].negated) return;
  int32_t depth = 0;
  bool lastIndexed = false;
  for (size_t i = 1; i < tokens.size(); ++i) {
    int16_t c = tokens[i].code;
    if (c == kTokIndexOpen) {
      if (depth++ == 0) lastIndexed = true;
    } else if (c == kTokIndexClose) {
      --depth;
    } else if (depth > 0) {
      continue;
    } else if (c == kTokDot) {
      if (i + 1 >= tokens.size() || tokens[i + 1].code != kTokName) return;
      ++i;
      lastIndexed = false;
    } else {
      return;
    }
  }
  if (lastIndexed) return;
  LineToken open, close;
  open.code = kTokOpen;
  close.code = kTokClose;
  tokens.push_back(open);
  tokens.push_back(close);
}

// Whether a variable or constant the line can name is called exactly `text` (letter case
// aside): such a name means that item, never a logic literal typed through the input method
// (with pinyin first letters a bare x or j would otherwise type 假, z 真).
static bool NamesAVisibleItem(const ProgramModel& model, ItemId subId, std::string_view text) {
  const auto in = [text](const NamedTable& table) { return table.IndexOfName(text) >= 0; };
  if (const Subprogram* sub = model.subprograms().Find(subId)) {
    if (in(sub->locals) || in(sub->parameters)) return true;
    if (const ProgramSet* set = model.programSets().Find(sub->ownerSet); set && in(set->variables)) return true;
  }
  return in(model.globals()) || in(model.constants());
}

// Notes the logic literal that each name types through the input method, as the names 真 and 假
// spell one: every name without a scope suffix that is not called, selected on or itself
// selected, and that is not exactly the name of a variable or constant. Where a value may
// stand such a name is that literal; where a variable must stand it stays a name (the builder
// decides, knowing the place).
static void ReadLogicWords(std::vector<LineToken>& tokens, const NameInput& names,
                           const ProgramModel& model, ItemId sub) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    LineToken& t = tokens[i];
    if (t.code != kTokName || t.suffix != 0 || t.text.empty()) continue;
    if (t.lead == 0 && NamesAVisibleItem(model, sub, t.text)) continue;
    if (i > 0 && tokens[i - 1].code == kTokDot) continue;
    if (i + 1 < tokens.size()) {
      int16_t next = tokens[i + 1].code;
      if (next == kTokOpen || next == kTokDot || next == kTokIndexOpen) continue;
    }
    if (std::optional<bool> value = names.LogicLiteral(t.text, InputLead(t.lead)))
      t.logicWord = *value ? 1 : 0;
  }
}

ParsedLine LineParser::Parse(ItemId sub, std::string_view text, bool statementRow,
                             const CallRecord* previous, const ArgumentSlot* slot) {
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
  ReadLogicWords(lexed_.tokens, names_, model_, sub);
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
                      : b.EmitParameter(root, result.bytes, slot);
  }
  if (!ok || b.status != ParsedLine::Status::kParsed) {
    model_.nextSerial = savedSerial;
    result.bytes.clear();
    result.status = b.status == ParsedLine::Status::kParsed ? ParsedLine::Status::kError : b.status;
    // Every failure names its reason; one that set none is an expression the parser cannot read.
    if (result.status == ParsedLine::Status::kError)
      errors_.Add(b.errorCode > 0 ? b.errorCode : int32_t(kErrInvalidToken), b.errorText);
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
  // The error a reserved item that cannot be made leaves: the item stays missing.
  auto missing = [&](const Reservation& r) {
    errors_.Add(r.kind == RequestKind::kAddVariable     ? kErrVariableMissing
                : r.kind == RequestKind::kAddSubprogram ? kErrSubprogramMissing
                : r.kind == RequestKind::kAddDllCommand ? kErrCalleeMissing
                                                        : kErrResourceMissing);
    return false;
  };
  // Every item must have a table to go to before any is made: a row comes with all of its new
  // items or with none, and then the serials reserved for them are given back.
  for (const Reservation& r : reservations) {
    bool placed = r.kind == RequestKind::kAddSubprogram ? set != nullptr
                  : r.kind != RequestKind::kAddVariable   ? true
                  : r.scope == VariableScope::kGlobal     ? true
                  : r.scope == VariableScope::kSetVariable ? set != nullptr
                                                          : sub != nullptr;
    if (placed) continue;
    if (model_.nextSerial == reservations.back().id.serial())
      model_.nextSerial = reservations.front().id.serial() - 1;
    return missing(r);
  }
  for (const Reservation& r : reservations) {
    bool ok = true;
    switch (r.kind) {
      case RequestKind::kAddVariable: {
        ContainerRecord c;
        c.name = r.name;
        c.type = kTypeInt;
        if (r.indexed) c.bounds = MakeArrayBounds({1});
        std::vector<uint8_t> bytes = c.Build();
        ItemTable table = r.scope == VariableScope::kGlobal        ? ItemTable::kGlobals
                          : r.scope == VariableScope::kSetVariable ? ItemTable::kSetVariables
                                                                   : ItemTable::kLocals;
        ItemId owner = table == ItemTable::kSetVariables ? (set ? sub->ownerSet : ItemId())
                       : table == ItemTable::kLocals     ? subId
                                                         : ItemId();
        ok = edits.InsertRecord(table, owner, -1, r.id, bytes.data(), int32_t(bytes.size()));
        break;
      }
      case RequestKind::kAddConstant: {
        std::vector<uint8_t> bytes = ConstantRecord::New(kTagConstant, r.name).Build();
        ok = edits.InsertRecord(ItemTable::kConstants, ItemId(), -1, r.id, bytes.data(),
                                int32_t(bytes.size()));
        break;
      }
      case RequestKind::kAddSubprogram: {
        auto s = std::make_unique<Subprogram>(&model_);
        s->name = r.name;
        ok = edits.InsertSubprogram(-1, sub->ownerSet, -1, r.id, std::move(s));
        break;
      }
      case RequestKind::kAddDllCommand: {
        auto d = std::make_unique<DllCommand>(&model_);
        d->name = r.name;
        ok = edits.InsertDllCommand(-1, r.id, std::move(d));
        break;
      }
    }
    // The items made so far are taken back with the caller's step (the editor's undo step).
    if (!ok) return missing(r);
  }
  return true;
}

}  // namespace lumo
