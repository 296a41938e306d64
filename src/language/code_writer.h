#pragma once
// CodeWriter: appends statement code in its byte form. The parser writes lines with it and
// tests build fixtures with it. It writes what it is told; the shapes of blocks and the closing
// bytes of references and lists are the caller's (End*, Marker).
//
//   w.Line(kLineStatement, cmd, lib).NoTarget().Number(1).Text("a").EndCall();
//   w.Line(kLineStatement, assign, 0).NoTarget()
//    .Variable().VarBegin(v).Index().VarBegin(i).VarEnd().VarEnd()
//    .NestedCall(add, 0).NoTarget().Number(1).Number(2).EndCall()
//    .EndCall();
#include <cstdint>
#include <string_view>
#include <vector>

#include "language/code_bytes.h"
#include "language/code_tables.h"

namespace lumo {

class CodeWriter {
 public:
  explicit CodeWriter(std::vector<uint8_t>& out) : out_(out) {}
  const std::vector<uint8_t>& bytes() const { return out_; }
  int32_t size() const { return int32_t(out_.size()); }

  // ---- raw fields
  CodeWriter& Byte(uint8_t b);
  CodeWriter& U16(uint16_t v);
  CodeWriter& U32(uint32_t v);
  CodeWriter& Double(double v);
  // A stored string: size counting the NUL, the bytes and the NUL; an empty text is size 0.
  CodeWriter& String(std::string_view text);

  // ---- lines
  // A line kind followed by the fixed part of a call record (command, library, flags, draft,
  // comment); the target, the arguments and EndCall follow.
  CodeWriter& Line(uint8_t kind, uint32_t command, uint16_t library, uint16_t flags = 0,
                   std::string_view comment = {});
  // A marker byte (0x6D, 0x6F, 0x72..0x74, 0x50..0x55).
  CodeWriter& Marker(uint8_t b) { return Byte(b); }
  // 0x6A, command 0, library 0xFFFF, both strings empty, 0x36, 0x01.
  CodeWriter& EmptyLine(uint16_t flags = 0);
  // An empty line's shape with the typed text in the draft string.
  CodeWriter& DraftLine(std::string_view text, std::string_view comment = {}, uint16_t flags = 0);
  // Fixed part of a call record without an introducing byte.
  CodeWriter& CallHead(uint32_t command, uint16_t library, uint16_t flags = 0,
                       std::string_view draft = {}, std::string_view comment = {});
  CodeWriter& NoTarget() { return Byte(kVarNone); }
  CodeWriter& EndCall() { return Byte(kArgListEnd); }

  // ---- argument elements
  CodeWriter& Empty() { return Byte(kElemEmpty); }
  CodeWriter& Number(double v) { return Byte(kElemNumber).Double(v); }
  CodeWriter& Logic(bool v) { return Byte(kElemLogic).U16(v ? 0xFFFF : 0); }
  CodeWriter& DateTime(double days) { return Byte(kElemDateTime).Double(days); }
  CodeWriter& Text(std::string_view text) { return Byte(kElemText).String(text); }
  CodeWriter& Constant(uint32_t id) { return Byte(kElemConstant).U32(id); }
  // A library constant by library index and constant index (both from 0).
  CodeWriter& LibConstant(uint32_t library, uint32_t constant) {
    return Byte(kElemLibConstant).U32(((constant + 1) << 16) | ((library + 1) & 0xFFFFu));
  }
  CodeWriter& SubPointer(uint32_t id) { return Byte(kElemSubPointer).U32(id); }
  CodeWriter& SetBegin() { return Byte(kElemSetBegin); }
  CodeWriter& SetEnd() { return Byte(kElemSetEnd); }
  CodeWriter& Raw(std::string_view bytes) { return Byte(kElemRaw).String(bytes); }
  // 0x1D; a variable reference follows.
  CodeWriter& Variable() { return Byte(kElemVariable); }
  // 0x21 and the fixed part of a call record; target, arguments and EndCall follow.
  CodeWriter& NestedCall(uint32_t command, uint16_t library, uint16_t flags = 0,
                         std::string_view comment = {});

  // ---- variable references
  CodeWriter& VarBegin(uint32_t id) { return Byte(kVarBegin).U32(id); }
  CodeWriter& Member(uint32_t member, uint32_t ownerType) {
    return Byte(kVarMember).U32(member).U32(ownerType);
  }
  CodeWriter& IndexNumber(uint32_t index) { return Byte(kVarIndex).Byte(kVarIndexNumber).U32(index); }
  // 0x3A; a variable reference (VarBegin ... VarEnd) or a NestedCall follows.
  CodeWriter& Index() { return Byte(kVarIndex); }
  CodeWriter& VarEnd() { return Byte(kVarEnd); }
  // A plain reference to one variable.
  CodeWriter& Var(uint32_t id) { return VarBegin(id).VarEnd(); }

 private:
  std::vector<uint8_t>& out_;
};

// The bytes of a draft line replacing the statement line at `lineOffset`: the new text, the
// line's comment and its breakpoint flag kept. False when there is no statement line there.
bool DraftLineReplacing(CodeView code, int32_t lineOffset, std::string_view text,
                        std::vector<uint8_t>* out);

}  // namespace lumo
