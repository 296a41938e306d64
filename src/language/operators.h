#pragma once
// The operators of the language as one table: the command code of the core-library command an
// operator stands for, the text it is rendered with, the spellings a user may type, and the
// facts that decide grouping. The text form reads the table to write calls back as infix
// expressions with just the parentheses they need; the line parser reads the same columns to
// group what was typed, so that a statement rendered and parsed again means what it meant.
#include <cstdint>
#include <span>
#include <string_view>

#include "language/command_codes.h"

namespace lumo {

struct OperatorInfo {
  int16_t code;            // command code of the core-library command (16 .. 32)
  int8_t precedence;       // binding of the rendered text, lower binds tighter (negation 1)
  const char* text;        // rendered text, with one space on each side when binary
  // Spellings accepted when typing, besides the rendered text; the word spellings (MOD, AND,
  // OR) count only between spaces. Empty for negation, which is typed as a leading minus.
  const char* spellings[3];
  // Operand grouping. `wrapsSameLevel`: an operand that is another operator of the same
  // precedence is written in parentheses (a − (b + c), (a × b) ÷ c). `wrapsRightSameLevel`: a
  // right operand of the same precedence, even the same operator, is written in parentheses,
  // because the operator is not associative (1 − (2 − 3) differs from 1 − 2 − 3).
  bool wrapsSameLevel;
  bool wrapsRightSameLevel;
  bool prefix;             // written before its single operand (negation)

  // Precedence level of the line parser's grouping (1 .. 8; negation is not grouped).
  int32_t ParserLevel() const { return precedence - 1; }
  // Token code of the line parser: level × 256 + the operator's number (18 for × up to 33
  // for the assignment, in the order of the binary rows of the table).
  int32_t TokenCode() const;
};

// Every operator, negation first, then the binary operators in the order of their token codes.
std::span<const OperatorInfo> Operators();
// The operator of a command code, or null when the code is not an operator's.
const OperatorInfo* OperatorByCode(int32_t code);
// True when an operand of `parent` (at position `index` among its operands) that is itself a
// call of operator `inner` must be written in parentheses.
bool OperandNeedsParentheses(const OperatorInfo& parent, int32_t index, const OperatorInfo& inner);

}  // namespace lumo
