/*
 * Turns the stored byte code of statements back into their text form. A CodeWalker drives the
 * nested Builder visitor, which keeps a stack of frames: a call gathers its target and argument
 * parts, an element its leaf text or set items, and a variable reference its head name and
 * suffixes; each finished frame is handed to the one below. StatementText supplies the pieces:
 * names taken from the model according to the annotated, qualified and markRemoved options,
 * operator and list layout with the configured symbols, and the texts of numbers, dates, constants
 * and pointers.
 */
#include "language/statement_text.h"

#include <cstdio>
#include <cstring>

#include "language/code_bytes.h"
#include "language/code_walker.h"
#include "language/date_time_value.h"

namespace lumo {

namespace {

// The eight bytes are read as two little-endian halves, low word first, and copied bitwise into
// the double rather than converted.
double LoadDouble(const uint8_t* p) {
  uint64_t bits = uint64_t(LoadLE32(p)) | (uint64_t(LoadLE32(p + 4)) << 32);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace

// A one-byte symbol gets a trailing space, so "," separates as ", "; a longer symbol is used as it
// stands.
std::string StatementText::Separator(const std::string& symbol) const {
  return symbol.size() == 1 ? symbol + " " : symbol;
}

// Display names are used only in annotated text, and removed items are marked only then; otherwise
// the Text form is taken.
std::string StatementText::Name(uint32_t id) {
  bool display = opt_.annotated;
  return model_.ReferenceName(ItemId(id),
                              display ? ProgramModel::NameUse::Display : ProgramModel::NameUse::Text,
                              display && opt_.markRemoved);
}

// Builds the text of whatever the walk visits. Each part under construction is a frame: a call
// collects its target and the texts of its arguments, an element its own text (or the items of
// a constant set), a variable reference its head and suffixes. A finished part is handed to the
// frame below it; the outermost one becomes the result.
class StatementText::Builder : public CodeVisitor {
 public:
  explicit Builder(StatementText& t) : t_(t) {}

  std::string Result() { return std::move(result_); }
  const CallRecord& LineCall() const { return lineCall_; }

  // The line-level call is kept for Line's draft and comment annotations; hasTarget tells CallText
  // to write the target and a member separator before the name.
  WalkStep EnterCall(const CallRecord& call, CodePlace place) override {
    if (place == CodePlace::kLine) lineCall_ = call;
    Frame f;
    f.call = call;
    f.op = t_.OperatorOf(call);
    f.hasTarget = code_.At(call.target) == kVarBegin;
    frames_.push_back(std::move(f));
    // An empty or draft record shows only its draft text.
    return call.library == kLibNoCall ? WalkStep::kSkip : WalkStep::kContinue;
  }
  // The operator goes along with the text so that an enclosing operator can decide whether this
  // call needs parentheses.
  void LeaveCall(const CallRecord& call, CodePlace place) override {
    Frame f = Pop();
    DeliverValue(t_.CallText(f), f.op, place);
  }

  // Leaf kinds get their whole text here; a walked kind starts empty and is filled by DeliverValue
  // or, for a constant set, from the item parts collected in its frame.
  WalkStep EnterElement(int32_t offset, uint8_t kind, CodePlace) override {
    Frame f;
    f.text = t_.LeafText(code_, offset, kind);
    frames_.push_back(std::move(f));
    return WalkStep::kContinue;
  }
  void LeaveElement(int32_t, uint8_t kind, CodePlace place) override {
    Frame f = Pop();
    std::string text = kind == kElemSetBegin ? t_.SetText(f.parts) : std::move(f.text);
    Part part{std::move(text), kind, f.innerOp};
    // With no frame below, the element is the outermost part, as when Element starts the walk at
    // it.
    if (frames_.empty()) result_ = std::move(part.text);
    else frames_.back().parts.push_back(std::move(part));
  }

  WalkStep EnterVariable(int32_t, uint32_t id, CodePlace) override {
    Frame f;
    f.text = t_.HeadName(id);
    frames_.push_back(std::move(f));
    return WalkStep::kContinue;
  }
  void LeaveVariable(int32_t, CodePlace place) override {
    Frame f = Pop();
    // A variable reference carries no operator, so nullptr is delivered.
    DeliverValue(std::move(f.text), nullptr, place);
  }
  WalkStep EnterSuffix(const VariableSuffix& s) override {
    std::string& text = frames_.back().text;
    // Member and number-index suffixes are appended at once, giving e.g. 甲.乙[3]; an index given by
    // an expression is appended by DeliverValue with kIndex when its walk ends.
    if (s.kind == kVarMember) {
      text += t_.sym_.memberSeparator + t_.MemberName(s.member, s.ownerType);
    } else if (s.itemKind == kVarIndexNumber) {
      text += t_.sym_.indexBegin + std::to_string(s.number) + t_.sym_.indexEnd;
    }
    return WalkStep::kContinue;
  }

  // Must come before the walk, because EnterCall and EnterElement read code_.
  void SetCode(CodeView code) { code_ = code; }

 private:
  Frame Pop() {
    Frame f = std::move(frames_.back());
    frames_.pop_back();
    return f;
  }

  // Hands a finished call or variable reference to the frame below: the target of a call, an
  // index of a variable reference, or the text of the element that holds it. Finished
  // elements go to the argument or item list of the frame below (LeaveElement).
  void DeliverValue(std::string text, const OperatorInfo* op, CodePlace place) {
    // No frame below: this call or variable reference is the outermost part, as when Call or
    // Variable starts the walk at it.
    if (frames_.empty()) {
      result_ = std::move(text);
      return;
    }
    Frame& f = frames_.back();
    switch (place) {
      case CodePlace::kTarget: f.target = std::move(text); break;
      // An index expression is wrapped in the index symbols and appended to the reference built so
      // far, e.g. 甲[乙 + 1].
      case CodePlace::kIndex: f.text += t_.sym_.indexBegin + text + t_.sym_.indexEnd; break;
      default:
        // An element whose content was a call or a variable takes over its text; innerOp lets
        // OperandText parenthesize operator calls.
        f.text = std::move(text);
        f.innerOp = op;
        break;
    }
  }

  StatementText& t_;
  CodeView code_;
  std::vector<Frame> frames_;
  std::string result_;
  CallRecord lineCall_;
};

std::string StatementText::Line(CodeView code, int32_t lineOffset) {
  // Only units that carry a call have statement text; other units, and a walk that does not
  // finish, give an empty string.
  if (!CarriesCall(code.At(lineOffset)) || !code.Has(lineOffset)) return {};
  Builder b(*this);
  if (!Walk(code, b, [&](CodeWalker& w) { return w.Unit(lineOffset); })) return {};
  const CallRecord& call = b.LineCall();
  std::string text = b.Result();
  bool noCall = call.library == kLibNoCall;
  // A draft row is marked only in annotated text and only when it has draft text.
  if (noCall && opt_.annotated && !call.draft.empty()) text = "※草稿：" + text;
  if (opt_.annotated && !call.comment.empty()) {
    if (!text.empty()) text += kAnnotationBreak;
    if (!noCall) text += "　";
    text += "※备注：";
    text += call.comment;
  }
  return text;
}

// Renders a call record on its own, as if it stood on a line; a walk that does not finish gives
// empty text.
std::string StatementText::Call(CodeView code, int32_t callPos) {
  Builder b(*this);
  if (!Walk(code, b, [&](CodeWalker& w) { return w.CallRecordAt(callPos, CodePlace::kLine); }))
    return {};
  return b.Result();
}

// Renders one element as if it were an argument; empty when the walk does not finish.
std::string StatementText::Element(CodeView code, int32_t offset) {
  Builder b(*this);
  if (!Walk(code, b, [&](CodeWalker& w) { return w.ElementAt(offset, CodePlace::kArgument); }))
    return {};
  return b.Result();
}

std::string StatementText::Variable(CodeView code, int32_t offset) {
  if (code.At(offset) != kVarBegin) return {};
  Builder b(*this);
  if (!Walk(code, b, [&](CodeWalker& w) { return w.VariableAt(offset, CodePlace::kArgument); }))
    return {};
  return b.Result();
}

template <class Entry>
bool StatementText::Walk(CodeView code, Builder& builder, Entry entry) {
  // The builder receives the code before the walker runs, so its leaf texts read the same bytes;
  // only kDone counts as success.
  builder.SetCode(code);
  CodeWalker walker(code, &builder);
  return entry(walker) == WalkStatus::kDone;
}

const OperatorInfo* StatementText::OperatorOf(const CallRecord& call) const {
  // Records of no real library never map to an operator and are written as calls.
  if (!IsRealLibrary(call.library)) return nullptr;
  return OperatorByCode(libs_.CommandCode(call.library, int32_t(call.command)));
}

std::string StatementText::CallText(const Frame& f) {
  const CallRecord& call = f.call;
  // The order matters: an empty or draft record shows only its draft, an operator call has no name
  // or parentheses, and only after these is a named call assembled.
  if (call.library == kLibNoCall) return std::string(call.draft);
  if (f.op) return OperatorText(*f.op, f.parts);
  std::string text;
  if (call.library == kLibPointerCall) {
    text = f.target.empty() ? "??" : f.target;
    if (opt_.qualified) text += "!";
  } else {
    if (f.hasTarget) text = f.target + sym_.memberSeparator;
    if (call.library == kLibSubprogram) {
      text += Name(call.command);
      // In qualified text, "#" follows a subprogram name and "@" a DLL command name.
      if (opt_.qualified) text += "#";
    } else if (call.library == kLibDllCommand) {
      text += Name(call.command);
      if (opt_.qualified) text += "@";
    } else {
      const char* name = libs_.CommandName(call.library, int32_t(call.command));
      text += name ? name : "??";
    }
  }
  return text + ListText(sym_.argumentsBegin, f.parts, sym_.argumentsEnd);
}

std::string StatementText::ListText(const std::string& begin, const std::vector<Part>& parts,
                                    const std::string& end) {
  std::string text = begin;
  std::string sep = Separator(sym_.argumentSeparator);
  // With the default symbols, parts 1 and 2 give (1, 2).
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += sep;
    text += parts[i].text;
  }
  return text + end;
}

std::string StatementText::OperatorText(const OperatorInfo& op, const std::vector<Part>& operands) {
  // A prefix operator writes only its first operand, e.g. －甲; any further operands are not
  // written.
  if (op.prefix) return op.text + (operands.empty() ? "??" : OperandText(op, 0, operands[0]));
  if (operands.empty()) return "??";
  std::string text;
  for (size_t i = 0; i < operands.size(); ++i) {
    // Infix operands are joined with the operator between spaces: 甲, 乙 and 丙 under + give 甲 + 乙 +
    // 丙.
    if (i > 0) {
      text += " ";
      text += op.text;
      text += " ";
    }
    text += OperandText(op, int32_t(i), operands[i]);
  }
  return text;
}

std::string StatementText::OperandText(const OperatorInfo& parent, int32_t index, const Part& operand) {
  if (operand.kind == kElemEmpty || operand.text.empty()) return "??";
  // Precedence is decided first: OperandNeedsParentheses judges an operator operand at this
  // position.
  bool wrap = operand.op && OperandNeedsParentheses(parent, index, *operand.op);
  // A minus is typed directly before a name, a call or a number only: a negated negation, a
  // negative number or a constant is negated in parentheses (－(－甲), －(-1), －(#常量)), as
  // written so it reads back.
  if (parent.prefix && !wrap) {
    // A call counts as direct unless it is itself a prefix operator; a text, date or set element
    // is wrapped as well.
    bool direct = operand.kind == kElemVariable ||
                  (operand.kind == kElemCall && !(operand.op && operand.op->prefix)) ||
                  (operand.kind == kElemNumber && operand.text[0] != '-');
    wrap = !direct;
  }
  if (wrap) return sym_.argumentsBegin + operand.text + sym_.argumentsEnd;
  return operand.text;
}

std::string StatementText::DateText(double value) {
  DateTimeFields f;
  if (!SplitDateTime(value, &f)) return sym_.dateBegin + "??" + sym_.dateEnd;
  char buf[96];
  int n = std::snprintf(buf, sizeof buf, "%d年%d月%d日", f.year, f.month, f.day);
  // Trailing zero time parts are dropped: 8:30:00 gives 8时30分, 8:00:00 gives 8时, and midnight
  // shows the day alone.
  if (f.second != 0)
    std::snprintf(buf + n, sizeof buf - size_t(n), "%d时%d分%d秒", f.hour, f.minute, f.second);
  else if (f.minute != 0)
    std::snprintf(buf + n, sizeof buf - size_t(n), "%d时%d分", f.hour, f.minute);
  else if (f.hour != 0)
    std::snprintf(buf + n, sizeof buf - size_t(n), "%d时", f.hour);
  return sym_.dateBegin + buf + sym_.dateEnd;
}

std::string StatementText::SetText(const std::vector<Part>& items) {
  std::string begin = sym_.setBegin, end = sym_.setEnd;
  // One-byte braces are padded on the inside, so items 1 and 2 give { 1, 2 }.
  if (begin.size() == 1) begin += " ";
  if (end.size() == 1) end = " " + end;
  return ListText(begin, items, end);
}

// The text of an element that contains nothing to walk; empty for the others, whose text the
// walk builds.
std::string StatementText::LeafText(CodeView code, int32_t offset, uint8_t kind) {
  const uint8_t* p = code.data + offset;
  switch (kind) {
    case kElemNumber: {
      char buf[64];
      // %.13g keeps at most 13 significant digits and drops trailing zeros: 2.5 gives 2.5, and
      // 1e20 gives 1e+20.
      std::snprintf(buf, sizeof buf, "%.13g", LoadDouble(p + 1));
      return buf;
    }
    // The logic value is 16 bits, and any nonzero value reads 真.
    case kElemLogic: return LoadLE16(p + 1) != 0 ? "真" : "假";
    case kElemDateTime: return DateText(LoadDouble(p + 1));
    case kElemText:
      return sym_.textBegin + std::string(StoredStringText(code, offset + 1)) + sym_.textEnd;
    case kElemConstant: return sym_.constantPrefix + Name(LoadLE32(p + 1));
    case kElemLibConstant: {
      uint32_t v = LoadLE32(p + 1);
      int32_t lib = int32_t(v & 0xFFFF) - 1, constant = int32_t(v >> 16) - 1;
      const char* name = lib >= 0 && constant >= 0 ? libs_.ConstantName(lib, constant) : nullptr;
      return sym_.constantPrefix + (name ? name : "??");
    }
    case kElemSubPointer: return sym_.pointerPrefix + Name(LoadLE32(p + 1));
    default: return {};  // empty argument, raw data, list and set ends, and the walked kinds
  }
}

std::string StatementText::HeadName(uint32_t id) {
  ItemId item(id);
  // A unit named directly is written with its window (or report) in front.
  if (item.kind() == kKindUnit) {
    for (int32_t i = 0; i < model_.windows().Count(); ++i) {
      const WindowDef* w = model_.windows().At(i);
      if (w->units.Contains(item)) return w->name + sym_.memberSeparator + Name(id);
    }
  } else if (item.kind() == kKindReportUnit) {
    for (int32_t i = 0; i < model_.reports().Count(); ++i) {
      const ReportDef* r = model_.reports().At(i);
      if (r->units.Contains(item)) return r->name + sym_.memberSeparator + Name(id);
    }
  }
  std::string name = Name(id);
  // The scope suffixes, # for global and @ for set variables, are written only in qualified text.
  if (opt_.qualified && item.kind() == kKindContainer) {
    if (item.tag() == kTagGlobalVariable) name += "#";
    else if (item.tag() == kTagSetVariable) name += "@";
  }
  return name;
}

std::string StatementText::MemberName(uint32_t member, uint32_t ownerType) {
  if (IsLibraryType(ownerType) && !ItemId(member).valid()) {
    const char* name = LibraryTypeMembers(libs_, ownerType).Name(int32_t(member));
    return name ? name : "??";
  }
  return Name(member);
}

}  // namespace lumo
