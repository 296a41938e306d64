#pragma once
// The text form of statements: what the in-place editor is given and the debugger shows (plain
// form), and what the editor view draws (annotated form: draft and comment annotations, removed
// names optionally marked with "※").
#include <cstdint>
#include <string>
#include <vector>

#include "language/code_reader.h"
#include "language/library_lookup.h"
#include "language/operators.h"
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
  class Builder;
  // A finished argument, set item or operand: its text, its element kind and, for a nested
  // call of an operator, that operator.
  struct Part {
    std::string text;
    uint8_t kind = 0;
    const OperatorInfo* op = nullptr;
  };
  // A part under construction while the walk is inside it.
  struct Frame {
    CallRecord call;                        // a call: the record,
    const OperatorInfo* op = nullptr;       //   its operator when it is written infix,
    bool hasTarget = false;                 //   whether it has a target,
    std::string target;                     //   and the target's text
    std::vector<Part> parts;                // arguments of a call, items of a constant set
    std::string text;                       // an element's or a variable reference's text
    const OperatorInfo* innerOp = nullptr;  // an element holding an operator call: the operator
  };

  template <class Entry>
  bool Walk(CodeView code, Builder& builder, Entry entry);
  std::string CallText(const Frame& call);
  std::string OperatorText(const OperatorInfo& op, const std::vector<Part>& operands);
  std::string OperandText(const OperatorInfo& parent, int32_t index, const Part& operand);
  std::string ListText(const std::string& begin, const std::vector<Part>& parts,
                       const std::string& end);
  std::string SetText(const std::vector<Part>& items);
  std::string LeafText(CodeView code, int32_t offset, uint8_t kind);
  std::string DateText(double value);
  std::string MemberName(uint32_t member, uint32_t ownerType);
  std::string HeadName(uint32_t id);
  std::string Name(uint32_t id);
  std::string Separator(const std::string& symbol) const;
  const OperatorInfo* OperatorOf(const CallRecord& call) const;

  ProgramModel& model_;
  const LibraryLookup& libs_;
  const StatementSymbols& sym_;
  StatementTextOptions opt_;
};

}  // namespace lumo
