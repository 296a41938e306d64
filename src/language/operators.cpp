#include "language/operators.h"

#include <iterator>

namespace lumo {

namespace {

// Equality and assignment share their rendered text; which one a typed "=" is depends on its
// place in the line, not on this table.
constexpr OperatorInfo kOperators[] = {
    {kCodeNegate, 1, "－", {}, false, false, true},
    {kCodeMultiply, 2, "×", {"*"}, false, false, false},
    {kCodeDivide, 2, "÷", {"/"}, true, true, false},
    {kCodeIntDivide, 3, "＼", {"\\"}, false, true, false},
    {kCodeRemainder, 4, "％", {"%", "MOD"}, false, true, false},
    {kCodeAdd, 5, "＋", {"+"}, false, false, false},
    {kCodeSubtract, 5, "－", {"-"}, true, true, false},
    {kCodeNotEqual, 6, "≠", {"<>", "!="}, false, false, false},
    {kCodeEqual, 6, "＝", {"=", "=="}, false, false, false},
    {kCodeLess, 6, "＜", {"<"}, false, false, false},
    {kCodeGreater, 6, "＞", {">"}, false, false, false},
    {kCodeLessEqual, 6, "≤", {"<="}, false, false, false},
    {kCodeGreaterEqual, 6, "≥", {">="}, false, false, false},
    {kCodeApproxEqual, 6, "≈", {"?="}, false, false, false},
    {kCodeAnd, 7, "且", {"&&", "AND"}, false, false, false},
    {kCodeOr, 8, "或", {"||", "OR"}, false, false, false},
    {kCodeAssign, 9, "＝", {"="}, false, false, false},
};

// Number of the first binary operator in the parser's token codes.
constexpr int32_t kFirstOperatorNumber = 18;

}  // namespace

std::span<const OperatorInfo> Operators() { return kOperators; }

int32_t OperatorInfo::TokenCode() const {
  if (prefix) return 0;
  int32_t row = 0;  // 1 for the first binary operator
  while (row < int32_t(std::size(kOperators)) && kOperators[row].code != code) ++row;
  return ParserLevel() * 256 + kFirstOperatorNumber + row - 1;
}

const OperatorInfo* OperatorByCode(int32_t code) {
  for (const OperatorInfo& op : kOperators)
    if (op.code == code) return &op;
  return nullptr;
}

bool OperandNeedsParentheses(const OperatorInfo& parent, int32_t index, const OperatorInfo& inner) {
  if (inner.precedence != parent.precedence) return inner.precedence > parent.precedence;
  if (parent.wrapsSameLevel && inner.code != parent.code) return true;
  return index > 0 && parent.wrapsRightSameLevel;
}

}  // namespace lumo
