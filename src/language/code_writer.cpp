/*
 * Appends statement code in its byte form to a vector the caller owns, each call returning the
 * writer so fields chain. Numbers and texts go through ByteWriter. The line helpers chain a
 * line-kind byte and the fixed call-record head, and EmptyLine and DraftLine also close the record
 * with no target and the end byte. DraftLineReplacing reads an existing statement line and writes
 * a draft line to stand in its place.
 */
#include "language/code_writer.h"

#include <cstring>

#include "base/le.h"
#include "language/code_reader.h"
#include "language/code_rows.h"

namespace lumo {

CodeWriter& CodeWriter::Byte(uint8_t b) {
  out_.push_back(b);
  return *this;
}

CodeWriter& CodeWriter::U16(uint16_t v) {
  ByteWriter(out_).U16(v);
  return *this;
}

CodeWriter& CodeWriter::U32(uint32_t v) {
  ByteWriter(out_).U32(v);
  return *this;
}

// The double's bit pattern is stored as two 32-bit words, low word first: 1.0 (bits
// 0x3FF0000000000000) goes out as U32(0) then U32(0x3FF00000).
CodeWriter& CodeWriter::Double(double v) {
  uint64_t bits;
  static_assert(sizeof bits == sizeof v);
  std::memcpy(&bits, &v, sizeof bits);
  U32(uint32_t(bits));
  return U32(uint32_t(bits >> 32));
}

CodeWriter& CodeWriter::String(std::string_view text) {
  // An empty text is the size word alone, with no NUL; "ab" becomes U32(3), 'a', 'b', 0.
  if (text.empty()) return U32(0);
  U32(uint32_t(text.size() + 1));
  ByteWriter(out_).Bytes(text.data(), text.size());
  return Byte(0);
}

CodeWriter& CodeWriter::CallHead(uint32_t command, uint16_t library, uint16_t flags,
                                 std::string_view draft, std::string_view comment) {
  return U32(command).U16(library).U16(flags).String(draft).String(comment);
}

CodeWriter& CodeWriter::Line(uint8_t kind, uint32_t command, uint16_t library, uint16_t flags,
                             std::string_view comment) {
  return Byte(kind).CallHead(command, library, flags, {}, comment);
}

CodeWriter& CodeWriter::EmptyLine(uint16_t flags) {
  return Byte(kLineStatement).CallHead(0, kLibNoCall, flags).NoTarget().EndCall();
}

CodeWriter& CodeWriter::DraftLine(std::string_view text, std::string_view comment,
                                  uint16_t flags) {
  return Byte(kLineStatement).CallHead(0, kLibNoCall, flags, text, comment).NoTarget().EndCall();
}

CodeWriter& CodeWriter::NestedCall(uint32_t command, uint16_t library, uint16_t flags,
                                   std::string_view comment) {
  return Byte(kElemCall).CallHead(command, library, flags, {}, comment);
}

bool DraftLineReplacing(CodeView code, int32_t lineOffset, std::string_view text,
                        std::vector<uint8_t>* out) {
  CallRecord call;
  // The call record starts one byte past the line offset, behind the line-kind byte; on failure
  // `out` is left as it was.
  if (RowClassAt(code, lineOffset) != kRowStatement ||
      !ReadCallRecord(code, lineOffset + 1, &call))
    return false;
  out->clear();
  // Of the old flags only the breakpoint bit survives; the old comment is carried over and the old
  // command is dropped.
  CodeWriter(*out).DraftLine(text, call.comment, call.flags & kCallBreakpoint);
  return true;
}

}  // namespace lumo
