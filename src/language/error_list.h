#pragma once
// The error list shared by the line parser, saving, name linking and the builder: entries of
// (table, code, text), formatted one line each. The message of every code is in one table
// (error_list.cpp); an entry keeps only the text that fills the message's "%s".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// Codes of the error table. 1 .. 51 are the parser's (and the definition tables'); 10000 and up
// belong to saving, name linking and building.
enum ErrorCode : int32_t {
  kErrInvalidName = 1,
  kErrNameUsed = 2,
  kErrBadArrayDefinition = 3,
  kErrDataTypeNotFound = 4,
  kErrTextNotClosed = 5,
  kErrMisplacedMinus = 6,
  kErrMisplacedOpenParen = 7,
  kErrMisplacedCloseParen = 8,
  kErrParenthesesUnbalanced = 9,
  kErrBracketInParentheses = 10,
  kErrMisplacedComma = 11,
  kErrDateNotClosed = 12,
  kErrResourceNotClosed = 13,
  kErrInvalidToken = 14,
  kErrMisplacedOpenBracket = 15,
  kErrMisplacedCloseBracket = 16,
  kErrParenthesisInBrackets = 17,
  kErrBracketsUnbalanced = 18,
  kErrMisplacedDot = 19,
  kErrBadAssignment = 20,
  kErrMisplacedOperator = 21,
  kErrBadLeftOperand = 22,
  kErrBadRightOperand = 23,
  kErrMissingRightOperand = 24,
  kErrNotACommand = 25,
  kErrBadDateTime = 26,
  kErrSubprogramMissing = 27,
  kErrResourceMissing = 28,
  kErrBadParentheses = 29,
  kErrVariableMissing = 30,
  kErrBadIndex = 31,
  kErrFractionalIndex = 32,
  kErrBadMemberSelection = 33,
  kErrMemberMissing = 34,
  kErrEmptyCallName = 35,
  kErrMethodMissing = 36,
  kErrCalleeMissing = 37,
  kErrBadArguments = 38,
  kErrTooManyArguments = 39,
  kErrSetNotClosed = 40,
  kErrNestedSet = 41,
  kErrBadSet = 42,
  kErrIndexBelowOne = 43,
  kErrBadConstantValue = 44,
  kErrEmptyWindowName = 45,
  kErrEmptyMenuName = 46,
  kErrMenuNameUsed = 47,
  kErrBadMenuIndent = 48,
  kErrLonelyTopMenu = 49,
  kErrEmptySetElement = 50,
  kErrMixedSetElements = 51,

  kErrSaveFailed = 10000,
  kErrDataTypeNameNotFound = 10001,
  kErrSubprogramNotFound = 10002,
  kErrDllCommandNotFound = 10003,
  kErrWindowUnitNotFound = 10004,
  kErrReportUnitNotFound = 10005,
  kErrVariableNotFound = 10006,
  kErrMemberNotFound = 10008,
  kErrNoWindowOrReport = 10009,
  kErrConstantNotFound = 10010,
  kErrEmptyConstantName = 10011,
  kErrEmptyMemberName = 10012,
  kErrTypeWithoutMembers = 10013,
  kErrWindowNotFound = 10014,
  kErrReportNotFound = 10015,
  kErrBadDllReturnType = 10016,
  kErrRecursiveType = 10017,
  kErrCannotWriteCompiled = 10018,
  kErrZeroArrayMember = 10019,
};

// Codes of the warning table.
enum WarningCode : int32_t {
  kWarnPrecisionLoss = 1,
  kWarnBackupNotSaved = 10000,
};

enum class ErrorTable : uint8_t {
  kError,     // "错误"
  kWarning,   // "警告"
  kLibrary,   // a support library's own message, written "支持库错误："
};

// The message of a code with "%s" left in place, or null when the table has no such code.
const char* ErrorMessageFormat(ErrorTable table, int32_t code);
// The message of a code with its "%s" replaced by `text` (taken as it is, never as a format).
// A code the table lacks gives an empty message.
std::string ErrorMessage(ErrorTable table, int32_t code, std::string_view text = {});

struct ErrorEntry {
  ErrorTable table = ErrorTable::kError;
  int32_t code = 0;
  std::string text;  // fills the message's %s; the whole message of a library entry
};

class ErrorList {
 public:
  void Clear() { entries_.clear(); }
  void Add(int32_t code, std::string text = {}) {
    entries_.push_back({ErrorTable::kError, code, std::move(text)});
  }
  void AddWarning(int32_t code, std::string text = {}) {
    entries_.push_back({ErrorTable::kWarning, code, std::move(text)});
  }
  void AddLibraryMessage(std::string message) {
    entries_.push_back({ErrorTable::kLibrary, 0, std::move(message)});
  }
  bool empty() const { return entries_.empty(); }
  const std::vector<ErrorEntry>& entries() const { return entries_; }

  // Every entry as one line: "错误(code): message\r\n", "警告(code): message\r\n" or
  // "支持库错误：message\r\n".
  std::string Format() const;
  static std::string FormatEntry(const ErrorEntry& entry);

 private:
  std::vector<ErrorEntry> entries_;
};

}  // namespace lumo
