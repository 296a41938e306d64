#pragma once
// Rows of the program editor derived from statement code. Every call-bearing line is a row;
// when a line's flag bit 0 is set and it has arguments, each argument also gets a row directly
// below it (parameter rows), recursively for expanded nested calls.
#include <cstdint>

#include "language/code_tables.h"

namespace lumo {

enum RowClass : int {
  kRowNone = 0,       // anything else
  kRowStatement = 1,  // a call-bearing line kind
  kRowArgument = 2,   // a parameter row holding any element other than a nested call
  kRowNestedCall = 3, // a parameter row holding a nested call (0x21)
};
RowClass RowClassAt(CodeView code, int32_t offset);

enum ExpansionState : int {
  kNoArguments = 0,  // the row is no call, or the call has no arguments
  kExpanded = 1,     // arguments shown one row each
  kCollapsed = 2,
};
// Expansion state of the call at a statement row or a nested-call parameter row.
ExpansionState ExpansionStateAt(CodeView code, int32_t rowOffset);

// Offset of the call record that a statement row or a nested-call parameter row holds (the byte
// behind the line kind or the 0x21), or -1 for any other row.
int32_t CallRecordOfRow(CodeView code, int32_t rowOffset);

// True when the statement row at `offset` is an empty line (no call, both texts empty); a
// breakpoint or other flags do not matter.
bool IsEmptyLineAt(CodeView code, int32_t offset);

}  // namespace lumo
