#pragma once
// The typed line before it is built: preparation, the two normalisation passes and the tokens.
// Every failure is a code of the error table; the lexer writes nothing else.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

enum LineTokenCode : int16_t {
  kTokEmpty = 1,       // ??
  kTokNumber = 2,
  kTokDate = 3,        // the text between [ ]
  kTokPointer = 4,     // &name
  kTokText = 5,        // the text between the quotes
  kTokConstant = 6,    // #name
  kTokTrue = 7,
  kTokFalse = 8,
  kTokName = 9,
  kTokOpen = 10,       // (
  kTokClose = 11,      // )
  kTokIndexOpen = 12,  // [
  kTokIndexClose = 13, // ]
  kTokSetOpen = 14,    // {
  kTokSetClose = 15,   // }
  kTokComma = 16,
  kTokDot = 17,
  // Operators carry their token code: level × 256 + operator number (OperatorInfo::TokenCode).
};

struct LineToken {
  int16_t code = 0;
  bool negated = false;  // a minus stood before this operand
  char lead = 0;         // names: the input-method lead character (; : '), or 0
  char suffix = 0;       // names: the scope suffix (@ # !), or 0
  // Names: the logic literal the word types through its input method (0 假, 1 真), or -1. The
  // parser fills it in; whether the name is that literal depends on where it stands.
  int8_t logicWord = -1;
  std::string_view text; // names without lead and suffix; literal contents; number text
  bool IsOperator() const { return code >= 256; }
  bool IsLiteral() const {
    return code == kTokEmpty || code == kTokNumber || code == kTokDate || code == kTokText ||
           code == kTokTrue || code == kTokFalse;
  }
};

struct LexedLine {
  std::string text;               // the normalised text the tokens point into
  std::vector<LineToken> tokens;
};

// Removes leading and trailing spaces (ASCII and ideographic).
std::string_view TrimLine(std::string_view text);

// Normalises and tokenises a non-empty trimmed line. `statementRow`: the first "=" at
// parenthesis depth 0 is the assignment. Returns 0 or an error code; `out` is reused between
// calls so that its buffers keep their capacity.
int32_t LexLine(std::string_view text, bool statementRow, LexedLine* out);

// Both normalisation passes alone (outside text literals); the error code 5 when the text ends
// inside a text literal, else 0.
int32_t NormaliseLine(std::string_view text, std::string* out);

// The value of a number token: the decimal reading of its text where only E or e introduces an
// exponent (the reading stops before a D or d); full-width digits count as digits.
double NumberTokenValue(std::string_view text);

// Converts full-width ASCII (the GBK row 0xA3) to ASCII and drops spaces; other text is kept.
std::string HalfWidthWithoutSpaces(std::string_view text);

}  // namespace lumo
