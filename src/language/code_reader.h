#pragma once
// Lengths and parsed views of the units of statement code. Every function is bounded by the
// CodeView: malformed code (a byte that fits no class where one is expected, a size running past
// the end, nesting deeper than kMaxCodeNesting) gives a length of 0 or a failure, never a read
// past the end.
#include <cstdint>
#include <string_view>

#include "language/code_bytes.h"
#include "language/code_tables.h"

namespace lumo {

// Byte length of the stored string at `pos` (4 + size), or 0 when it runs past the end. Inline:
// the walker asks it twice for every call record.
inline int32_t StoredStringLength(CodeView code, int32_t pos) {
  if (!code.Has(pos, 4)) return 0;
  uint32_t size = LoadLE32(code.data + pos);
  if (size > uint32_t(code.size - pos - 4)) return 0;
  return 4 + int32_t(size);
}
// Text of the stored string at `pos` up to its first NUL; empty for a size below 2 or when
// malformed.
std::string_view StoredStringText(CodeView code, int32_t pos);

// Length of the argument element at `pos`: 0x01 and 0x20 count 1; constant sets include their
// closing 0x20; nested calls include their call record. 0 when malformed.
int32_t ElementLength(CodeView code, int32_t pos, int depth = 0);
// Length of the call record at `pos` (from the command field to the closing 0x01 inclusive).
int32_t CallRecordLength(CodeView code, int32_t pos, int depth = 0);
// Length of the variable reference at `pos` (the lone 0x36, or 0x38 to the closing 0x37).
int32_t VariableReferenceLength(CodeView code, int32_t pos, int depth = 0);
// Length of the unit of statement code at `pos`: a call-bearing line kind with its call record,
// or a single marker byte. 0 when malformed.
int32_t UnitLength(CodeView code, int32_t pos);

// The fixed fields and the parts of a call record.
struct CallRecord {
  int32_t start = 0;       // offset of the command field
  uint32_t command = 0;
  uint16_t library = 0;
  uint16_t flags = 0;
  std::string_view draft;  // texts up to their NUL; empty for a size below 2
  std::string_view comment;
  int32_t target = 0;      // offset of the target (0x36 or 0x38)
  int32_t arguments = 0;   // offset of the first argument element (or the closing 0x01)
  int32_t end = 0;         // offset just behind the closing 0x01

  bool HasTarget(CodeView code) const { return code.At(target) == kVarBegin; }
  bool HasArguments(CodeView code) const { return code.At(arguments) != kArgListEnd; }
  // No call and both texts empty (flags, a breakpoint included, do not matter).
  bool IsEmptyLine() const { return library == kLibNoCall && draft.empty() && comment.empty(); }
  bool IsDraft() const { return library == kLibNoCall && !draft.empty(); }
  bool Expanded() const { return (flags & kCallExpanded) != 0; }
};

// Parses the call record at `pos`, checking it whole; false when malformed.
bool ReadCallRecord(CodeView code, int32_t pos, CallRecord* out, int depth = 0);
// Offset behind the target of the call record at `pos`, or -1 when malformed.
int32_t ArgumentsStart(CodeView code, int32_t pos);

// Iterates the argument elements of a call record (or the elements of a constant set, starting
// behind the 0x1F). Stops at the closing byte, at the end, or at a malformed element.
class ElementCursor {
 public:
  ElementCursor(CodeView code, int32_t first, uint8_t closing = kArgListEnd, int depth = 0)
      : code_(code), pos_(first), closing_(closing), depth_(depth) {
    Settle();
  }
  bool Valid() const { return length_ > 0; }
  int32_t Offset() const { return pos_; }
  int32_t Length() const { return length_; }
  uint8_t Kind() const { return code_.At(pos_); }
  void Next() {
    if (length_ > 0) {
      pos_ += length_;
      Settle();
    }
  }

 private:
  void Settle();
  CodeView code_;
  int32_t pos_;
  uint8_t closing_;
  int depth_;
  int32_t length_ = 0;
};

// Number of argument elements of the call record at `pos` (0 when malformed).
int32_t ArgumentCount(CodeView code, int32_t pos);

// One suffix of a variable reference: a member selection (0x39, member, owner type) or an index
// (0x3A and one index item).
struct VariableSuffix {
  int32_t offset = 0;      // the 0x39 or 0x3A byte
  uint8_t kind = 0;        // kVarMember or kVarIndex
  uint32_t member = 0;     // member selection: the member's id (or number in a library type)
  uint32_t ownerType = 0;  //   and the data type code of the object that owns it
  int32_t item = 0;        // index: offset of the index item
  uint8_t itemKind = 0;    //   kVarIndexNumber, kVarBegin or kElemCall
  int32_t number = 0;      //   the constant index (from 1) of a kVarIndexNumber item
};
// Byte length of a member selection.
inline constexpr int32_t kVariableMemberSize = 9;

// Reads the suffix at `pos` (its fixed part; an index item that is a variable or a call is not
// measured). False when `pos` holds no suffix.
bool ReadVariableSuffix(CodeView code, int32_t pos, VariableSuffix* out);

// Iterates the suffixes of the variable reference at `reference` (its 0x38). Stops at the
// closing 0x37, at the end, or at a malformed suffix.
class SuffixCursor {
 public:
  SuffixCursor(CodeView code, int32_t reference);
  bool Valid() const { return length_ > 0; }
  const VariableSuffix& Suffix() const { return suffix_; }
  // Offset of the closing 0x37 once the cursor has passed every suffix of a whole reference.
  int32_t Offset() const { return pos_; }
  void Next() {
    if (length_ > 0) {
      pos_ += length_;
      Settle();
    }
  }

 private:
  void Settle();
  CodeView code_;
  int32_t pos_;
  int32_t length_ = 0;
  VariableSuffix suffix_;
};

// A variable reference split into its head and suffixes.
struct VariableHead {
  uint32_t id = 0;   // variable or window id (0 for the lone 0x36)
  int32_t suffixes = 0;  // offset of the first suffix
};
bool ReadVariableHead(CodeView code, int32_t pos, VariableHead* out);

}  // namespace lumo
