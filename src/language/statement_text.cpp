#include "language/statement_text.h"

#include <cstdio>
#include <cstring>

#include "language/code_bytes.h"
#include "language/date_time_value.h"

namespace lumo {

namespace {

struct OperatorInfo {
  int32_t precedence;
  const char* text;
};

// Indexed by command code - 16.
constexpr OperatorInfo kOperators[] = {
    {1, "－"},  // 16 negation, before its single operand
    {2, "×"},   // 17
    {2, "÷"},   // 18
    {3, "＼"},  // 19 integer division
    {4, "％"},  // 20 remainder
    {5, "＋"},  // 21
    {5, "－"},  // 22
    {6, "＝"},  // 23 equality
    {6, "≠"},   // 24
    {6, "＜"},  // 25
    {6, "＞"},  // 26
    {6, "≤"},   // 27
    {6, "≥"},   // 28
    {6, "≈"},   // 29
    {7, "且"},  // 30
    {8, "或"},  // 31
    {9, "＝"},  // 32 assignment
};

const OperatorInfo& Operator(int32_t code) { return kOperators[code - kCodeNegate]; }

// Operators whose right operands group differently from their left: a same-precedence operator
// in a right operand needs parentheses or the text reads as a different expression.
bool GroupsLeftOnly(int32_t code) {
  return code == kCodeDivide || code == kCodeSubtract || code == kCodeIntDivide ||
         code == kCodeRemainder;
}

double LoadDouble(const uint8_t* p) {
  uint64_t bits = uint64_t(LoadLE32(p)) | (uint64_t(LoadLE32(p + 4)) << 32);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace

std::string StatementText::Separator(const std::string& symbol) const {
  return symbol.size() == 1 ? symbol + " " : symbol;
}

std::string StatementText::Name(uint32_t id) {
  bool display = opt_.annotated;
  return model_.ReferenceName(ItemId(id),
                              display ? ProgramModel::NameUse::Display : ProgramModel::NameUse::Text,
                              display && opt_.markRemoved);
}

std::string StatementText::Line(CodeView code, int32_t lineOffset) {
  CallRecord call;
  if (!CarriesCall(code.At(lineOffset)) || !code.Has(lineOffset) ||
      !ReadCallRecord(code, lineOffset + 1, &call))
    return {};
  std::string text;
  bool noCall = call.library == kLibNoCall;
  if (noCall) {
    if (!call.draft.empty()) {
      if (opt_.annotated) text = "※草稿：";
      text += call.draft;
    }
  } else {
    text = CallText(code, call);
  }
  if (opt_.annotated && !call.comment.empty()) {
    if (!text.empty()) text += kAnnotationBreak;
    if (!noCall) text += "　";
    text += "※备注：";
    text += call.comment;
  }
  return text;
}

std::string StatementText::Call(CodeView code, int32_t callPos) {
  CallRecord call;
  if (!ReadCallRecord(code, callPos, &call)) return {};
  return CallText(code, call);
}

int32_t StatementText::OperatorCodeOf(const CallRecord& call) const {
  if (!IsRealLibrary(call.library)) return 0;
  int32_t c = libs_.CommandCode(call.library, int32_t(call.command));
  return IsOperatorCode(c) ? c : 0;
}

std::string StatementText::CallText(CodeView code, const CallRecord& call) {
  if (call.library == kLibNoCall) return std::string(call.draft);
  if (int32_t op = OperatorCodeOf(call)) return OperatorText(code, call, op);
  std::string text;
  if (call.library == kLibPointerCall) {
    text = Variable(code, call.target);
    if (text.empty()) text = "??";
    if (opt_.qualified) text += "!";
  } else {
    if (call.HasTarget(code)) text = Variable(code, call.target) + sym_.memberSeparator;
    if (call.library == kLibSubprogram) {
      text += Name(call.command);
      if (opt_.qualified) text += "#";
    } else if (call.library == kLibDllCommand) {
      text += Name(call.command);
      if (opt_.qualified) text += "@";
    } else {
      const char* name = libs_.CommandName(call.library, int32_t(call.command));
      text += name ? name : "??";
    }
  }
  return text + ArgumentListText(code, call);
}

std::string StatementText::ArgumentListText(CodeView code, const CallRecord& call) {
  std::string text = sym_.argumentsBegin;
  std::string sep = Separator(sym_.argumentSeparator);
  bool first = true;
  for (ElementCursor c(code, call.arguments); c.Valid(); c.Next()) {
    if (!first) text += sep;
    first = false;
    text += Element(code, c.Offset());
  }
  return text + sym_.argumentsEnd;
}

std::string StatementText::OperatorText(CodeView code, const CallRecord& call, int32_t opCode) {
  const OperatorInfo& op = Operator(opCode);
  std::string text;
  int32_t index = 0;
  for (ElementCursor c(code, call.arguments); c.Valid(); c.Next(), ++index) {
    if (opCode == kCodeNegate) {
      if (index > 0) break;  // negation has a single operand
      return std::string(op.text) + OperandText(code, c.Offset(), 0, opCode);
    }
    if (index > 0) {
      text += " ";
      text += op.text;
      text += " ";
    }
    text += OperandText(code, c.Offset(), index, opCode);
  }
  if (index == 0) return opCode == kCodeNegate ? std::string(op.text) + "??" : "??";
  return text;
}

std::string StatementText::OperandText(CodeView code, int32_t offset, int32_t index,
                                       int32_t parentCode) {
  if (code.At(offset) == kElemEmpty) return "??";
  if (code.At(offset) == kElemCall) {
    CallRecord inner;
    if (!ReadCallRecord(code, offset + 1, &inner)) return "??";
    int32_t innerCode = OperatorCodeOf(inner);
    std::string text = CallText(code, inner);
    if (text.empty()) return "??";
    if (innerCode) {
      int32_t p = Operator(innerCode).precedence;
      int32_t parent = Operator(parentCode).precedence;
      bool wrap = p > parent ||
                  (p == parent && innerCode != parentCode &&
                   (parentCode == kCodeDivide || parentCode == kCodeSubtract)) ||
                  (p == parent && index > 0 && GroupsLeftOnly(parentCode));
      if (wrap) return sym_.argumentsBegin + text + sym_.argumentsEnd;
    }
    return text;
  }
  std::string text = Element(code, offset);
  return text.empty() ? "??" : text;
}

std::string StatementText::DateText(double value) {
  DateTimeFields f;
  if (!SplitDateTime(value, &f)) return sym_.dateBegin + "??" + sym_.dateEnd;
  char buf[96];
  int n = std::snprintf(buf, sizeof buf, "%d年%d月%d日", f.year, f.month, f.day);
  if (f.second != 0)
    std::snprintf(buf + n, sizeof buf - size_t(n), "%d时%d分%d秒", f.hour, f.minute, f.second);
  else if (f.minute != 0)
    std::snprintf(buf + n, sizeof buf - size_t(n), "%d时%d分", f.hour, f.minute);
  else if (f.hour != 0)
    std::snprintf(buf + n, sizeof buf - size_t(n), "%d时", f.hour);
  return sym_.dateBegin + buf + sym_.dateEnd;
}

std::string StatementText::SetText(CodeView code, int32_t offset) {
  std::string text = sym_.setBegin;
  if (sym_.setBegin.size() == 1) text += " ";
  std::string sep = Separator(sym_.argumentSeparator);
  bool first = true;
  for (ElementCursor c(code, offset + 1, kElemSetEnd); c.Valid(); c.Next()) {
    if (!first) text += sep;
    first = false;
    text += Element(code, c.Offset());
  }
  if (sym_.setEnd.size() == 1) text += " ";
  return text + sym_.setEnd;
}

std::string StatementText::Element(CodeView code, int32_t offset) {
  int32_t n = ElementLength(code, offset);
  if (n <= 0) return {};
  const uint8_t* p = code.data + offset;
  switch (p[0]) {
    case kElemNumber: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.13g", LoadDouble(p + 1));
      return buf;
    }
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
    case kElemVariable: return Variable(code, offset + 1);
    case kElemSubPointer: return sym_.pointerPrefix + Name(LoadLE32(p + 1));
    case kElemSetBegin: return SetText(code, offset);
    case kElemCall: return Call(code, offset + 1);
    default: return {};  // empty argument, raw data, list and set ends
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
  if (opt_.qualified && item.kind() == kKindContainer) {
    if (item.tag() == kTagGlobalVariable) name += "#";
    else if (item.tag() == kTagSetVariable) name += "@";
  }
  return name;
}

std::string StatementText::MemberName(uint32_t member, uint32_t ownerType) {
  if (IsLibraryType(ownerType) && !ItemId(member).valid()) {
    const char* name = libs_.DataTypeMemberName(LibraryNumberOf(ownerType),
                                                LibraryTypeIndexOf(ownerType), int32_t(member));
    return name ? name : "??";
  }
  return Name(member);
}

std::string StatementText::Variable(CodeView code, int32_t offset) {
  VariableHead head;
  if (code.At(offset) != kVarBegin || VariableReferenceLength(code, offset) <= 0 ||
      !ReadVariableHead(code, offset, &head))
    return {};
  std::string text = HeadName(head.id);
  int32_t q = head.suffixes;
  while (code.Has(q) && code.data[q] != kVarEnd) {
    if (code.data[q] == kVarMember) {
      text += sym_.memberSeparator;
      text += MemberName(LoadLE32(code.data + q + 1), LoadLE32(code.data + q + 5));
      q += 9;
      continue;
    }
    int32_t item = q + 1;  // behind 0x3A
    text += sym_.indexBegin;
    switch (code.At(item)) {
      case kVarIndexNumber:
        text += std::to_string(int32_t(LoadLE32(code.data + item + 1)));
        q = item + 5;
        break;
      case kVarBegin:
        text += Variable(code, item);
        q = item + VariableReferenceLength(code, item);
        break;
      default: {  // an index expression
        text += Call(code, item + 1);
        q = item + 1 + CallRecordLength(code, item + 1);
        break;
      }
    }
    text += sym_.indexEnd;
  }
  return text;
}

}  // namespace lumo
