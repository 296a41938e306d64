/*
 * Classifies the byte at a row offset and reads the call record such a row holds, testing
 * call-bearing line kinds before the nested-call byte and other element bytes.
 */
#include "language/code_rows.h"

#include "language/code_reader.h"

namespace lumo {

RowClass RowClassAt(CodeView code, int32_t offset) {
  if (!code.Has(offset)) return kRowNone;
  uint8_t b = code.data[offset];
  if (CarriesCall(b)) return kRowStatement;
  if (b == kElemCall) return kRowNestedCall;
  if (IsElementByte(b)) return kRowArgument;
  return kRowNone;
}

int32_t CallRecordOfRow(CodeView code, int32_t rowOffset) {
  RowClass c = RowClassAt(code, rowOffset);
  return (c == kRowStatement || c == kRowNestedCall) ? rowOffset + 1 : -1;
}

ExpansionState ExpansionStateAt(CodeView code, int32_t rowOffset) {
  CallRecord call;
  int32_t pos = CallRecordOfRow(code, rowOffset);
  // A call without arguments reports kNoArguments whatever its expanded flag says.
  if (pos < 0 || !ReadCallRecord(code, pos, &call) || !call.HasArguments(code)) return kNoArguments;
  return call.Expanded() ? kExpanded : kCollapsed;
}

bool IsEmptyLineAt(CodeView code, int32_t offset) {
  CallRecord call;
  // Only statement rows count; a nested-call row is never an empty line.
  return RowClassAt(code, offset) == kRowStatement && ReadCallRecord(code, offset + 1, &call) &&
         call.IsEmptyLine();
}

}  // namespace lumo
