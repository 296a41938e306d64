/*
 * Gives lengths and parsed fields of statement code by running the one CodeWalker, turning a
 * failed walk (a negative end) into a length of 0. The two cursors step through argument elements
 * and variable suffixes by adding each measured length to their offset, and a length of 0 ends
 * them.
 */
#include "language/code_reader.h"

#include <cstring>

#include "language/code_walker.h"

namespace lumo {

std::string_view StoredStringText(CodeView code, int32_t pos) {
  int32_t n = StoredStringLength(code, pos);
  // A stored string is a 4-byte size followed by that many bytes, so n - 4 is the size; sizes
  // below kStoredStringEmptyBelow give an empty view.
  if (n < 4 + int32_t(kStoredStringEmptyBelow)) return {};
  const char* p = reinterpret_cast<const char*>(code.data + pos + 4);
  const size_t limit = size_t(n - 4);
  const void* end = std::memchr(p, 0, limit);
  // The text stops at the first NUL inside the stored size, or takes the whole size when there is
  // none; the view points into the code bytes rather than copying them.
  return std::string_view(p, end ? size_t(static_cast<const char*>(end) - p) : limit);
}

// The lengths are measures of the one walker of statement code.
int32_t ElementLength(CodeView code, int32_t pos, int depth) {
  int32_t end = CodeWalker(code).ElementEnd(pos, depth);
  return end < 0 ? 0 : end - pos;
}

int32_t CallRecordLength(CodeView code, int32_t pos, int depth) {
  int32_t end = CodeWalker(code).CallRecordEnd(pos, depth);
  return end < 0 ? 0 : end - pos;
}

int32_t VariableReferenceLength(CodeView code, int32_t pos, int depth) {
  int32_t end = CodeWalker(code).VariableEnd(pos, depth);
  return end < 0 ? 0 : end - pos;
}

int32_t UnitLength(CodeView code, int32_t pos) {
  int32_t end = CodeWalker(code).UnitEnd(pos);
  return end < 0 ? 0 : end - pos;
}

bool ReadCallRecord(CodeView code, int32_t pos, CallRecord* out, int depth) {
  return CodeWalker(code).ReadCall(pos, depth, out);
}

int32_t ArgumentsStart(CodeView code, int32_t pos) { return CodeWalker(code).ArgumentsStart(pos); }

void ElementCursor::Settle() {
  length_ = 0;
  if (!code_.Has(pos_)) return;
  uint8_t b = code_.data[pos_];
  // Reaching this list's closing byte leaves length_ at 0, ending the iteration with the cursor on
  // that byte.
  if (b == closing_) return;
  // Only the closing byte of this list may end it: the other closing byte, and anything that is
  // not an argument element, is malformed here.
  if (b == kArgListEnd || b == kElemSetEnd || !IsElementByte(b)) return;
  length_ = ElementLength(code_, pos_, depth_);
}

bool ReadVariableSuffix(CodeView code, int32_t pos, VariableSuffix* out) {
  VariableSuffix s;
  s.offset = pos;
  s.kind = code.At(pos);
  // kind was read through At, which gives 0 out of range; this check rejects a position past the
  // end.
  if (!code.Has(pos)) return false;
  if (s.kind == kVarMember) {
    if (!code.Has(pos, kVariableMemberSize)) return false;
    // A member selection is its kind byte, the 4-byte member and the 4-byte owner type, at offsets
    // 1 and 5 inside kVariableMemberSize bytes.
    s.member = LoadLE32(code.data + pos + 1);
    s.ownerType = LoadLE32(code.data + pos + 5);
  } else if (s.kind == kVarIndex) {
    s.item = pos + 1;
    s.itemKind = code.At(s.item);
    if (!code.Has(s.item)) return false;
    if (s.itemKind == kVarIndexNumber) {
      if (!code.Has(s.item, 5)) return false;
      // A constant index item is its kind byte followed by a 4-byte number.
      s.number = int32_t(LoadLE32(code.data + s.item + 1));
    } else if (s.itemKind != kVarBegin && s.itemKind != kElemCall) {
      return false;
    }
  } else {
    return false;
  }
  *out = s;
  return true;
}

SuffixCursor::SuffixCursor(CodeView code, int32_t reference) : code_(code), pos_(reference + 5) {
  // Suffixes start behind the 0x38 byte and its 4-byte id; anything else leaves length_ at 0, so
  // the cursor is invalid at once with Offset at reference.
  if (code.At(reference) != kVarBegin || !code.Has(reference, 5)) {
    pos_ = reference;
    return;
  }
  Settle();
}

void SuffixCursor::Settle() {
  length_ = 0;
  if (!ReadVariableSuffix(code_, pos_, &suffix_)) return;
  if (suffix_.kind == kVarMember) {
    length_ = kVariableMemberSize;
    return;
  }
  int32_t n = 0;
  switch (suffix_.itemKind) {
    case kVarIndexNumber: n = 5; break;
    case kVarBegin: n = VariableReferenceLength(code_, suffix_.item); break;
    case kElemCall: {
      // A call item is the 0x21 byte plus its call record, so a 20-byte record gives n 21 and,
      // with the 0x3A byte, length_ 22.
      int32_t c = CallRecordLength(code_, suffix_.item + 1);
      n = c ? 1 + c : 0;
      break;
    }
  }
  // An item length of 0 (a malformed item) makes the whole suffix length 0 and stops the cursor.
  length_ = n ? 1 + n : 0;
}

int32_t ArgumentCount(CodeView code, int32_t pos) {
  CallRecord call;
  if (!ReadCallRecord(code, pos, &call)) return 0;
  int32_t count = 0;
  // Counts until the cursor stops, so a malformed element cuts the count short rather than
  // failing.
  for (ElementCursor c(code, call.arguments); c.Valid(); c.Next()) ++count;
  return count;
}

bool ReadVariableHead(CodeView code, int32_t pos, VariableHead* out) {
  // The lone kVarNone byte has no id and no suffixes; its suffix offset is just behind it.
  if (code.At(pos) == kVarNone && code.Has(pos)) {
    *out = VariableHead{0, pos + 1};
    return true;
  }
  if (code.At(pos) != kVarBegin || !code.Has(pos, 5)) return false;
  *out = VariableHead{LoadLE32(code.data + pos + 1), pos + 5};
  return true;
}

}  // namespace lumo
