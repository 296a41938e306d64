#pragma once
// The text form of statements: what the in-place editor is given and the debugger shows (plain
// form), and what the editor view draws (annotated form: draft and comment annotations, removed
// names optionally marked with "※").
#include <cstdint>
#include <string>

#include "language/code_reader.h"
#include "language/library_lookup.h"
#include "language/statement_symbols.h"
#include "model/program_model.h"

namespace lumo {

struct StatementTextOptions {
  bool annotated = false;    // the form the editor view draws
  bool markRemoved = false;  // 标记程序中失去关联的名称 (annotated form only)
  bool qualified = false;    // names carry their scope: global "#", program-set "@",
                             // subprogram call "#", DLL command call "@", pointer call "!"
};

// The line break placed before a comment annotation.
inline constexpr const char* kAnnotationBreak = "\r\n";

class StatementText {
 public:
  StatementText(ProgramModel& model, const LibraryLookup& libs, const StatementSymbols& symbols,
                StatementTextOptions options = {})
      : model_(model), libs_(libs), sym_(symbols), opt_(options) {}

  // The statement line at `lineOffset` (a call-bearing line kind). Empty for an empty line,
  // for markers and for malformed code.
  std::string Line(CodeView code, int32_t lineOffset);
  // One argument element (a parameter row). Empty for 0x16, 0x22 and malformed code.
  std::string Element(CodeView code, int32_t offset);
  // A variable reference at its 0x38 (empty for 0x36 and malformed code).
  std::string Variable(CodeView code, int32_t offset);
  // A call record (the callee with its target and arguments, or an infix operator expression).
  std::string Call(CodeView code, int32_t callPos);

 private:
  std::string CallText(CodeView code, const CallRecord& call);
  std::string OperatorText(CodeView code, const CallRecord& call, int32_t opCode);
  std::string OperandText(CodeView code, int32_t offset, int32_t index, int32_t parentCode);
  std::string ArgumentListText(CodeView code, const CallRecord& call);
  std::string SetText(CodeView code, int32_t offset);
  std::string DateText(double value);
  std::string MemberName(uint32_t member, uint32_t ownerType);
  std::string HeadName(uint32_t id);
  std::string Name(uint32_t id);
  std::string Separator(const std::string& symbol) const;
  int32_t OperatorCodeOf(const CallRecord& call) const;

  ProgramModel& model_;
  const LibraryLookup& libs_;
  const StatementSymbols& sym_;
  StatementTextOptions opt_;
};

}  // namespace lumo
