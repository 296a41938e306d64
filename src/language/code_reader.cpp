#include "language/code_reader.h"

namespace lumo {

int32_t StoredStringLength(CodeView code, int32_t pos) {
  if (!code.Has(pos, 4)) return 0;
  uint32_t size = LoadLE32(code.data + pos);
  if (size > uint32_t(code.size - pos - 4)) return 0;
  return 4 + int32_t(size);
}

std::string_view StoredStringText(CodeView code, int32_t pos) {
  int32_t n = StoredStringLength(code, pos);
  if (n < 4 + int32_t(kStoredStringEmptyBelow)) return {};
  const char* p = reinterpret_cast<const char*>(code.data + pos + 4);
  size_t len = 0;
  size_t limit = size_t(n - 4);
  while (len < limit && p[len] != 0) ++len;
  return std::string_view(p, len);
}

int32_t ElementLength(CodeView code, int32_t pos, int depth) {
  if (!code.Has(pos) || depth > kMaxCodeNesting) return 0;
  auto fixed = [&](int32_t n) { return code.Has(pos, n) ? n : 0; };
  switch (code.data[pos]) {
    case kArgListEnd:
    case kElemEmpty:
    case kElemSetEnd: return 1;
    case kElemNumber:
    case kElemDateTime: return fixed(9);
    case kElemLogic: return fixed(3);
    case kElemConstant:
    case kElemLibConstant:
    case kElemSubPointer: return fixed(5);
    case kElemText:
    case kElemRaw: {
      int32_t n = StoredStringLength(code, pos + 1);
      return n ? 1 + n : 0;
    }
    case kElemVariable: {
      int32_t n = VariableReferenceLength(code, pos + 1, depth + 1);
      return n ? 1 + n : 0;
    }
    case kElemSetBegin: {
      ElementCursor c(code, pos + 1, kElemSetEnd, depth + 1);
      while (c.Valid()) c.Next();
      if (code.At(c.Offset()) != kElemSetEnd || !code.Has(c.Offset())) return 0;
      return c.Offset() + 1 - pos;
    }
    case kElemCall: {
      int32_t n = CallRecordLength(code, pos + 1, depth + 1);
      return n ? 1 + n : 0;
    }
    default: return 0;
  }
}

void ElementCursor::Settle() {
  length_ = 0;
  if (!code_.Has(pos_)) return;
  uint8_t b = code_.data[pos_];
  if (b == closing_) return;
  // Only the closing byte of this list may end it: the other closing byte, and anything that is
  // not an argument element, is malformed here.
  if (b == kArgListEnd || b == kElemSetEnd || !IsElementByte(b)) return;
  length_ = ElementLength(code_, pos_, depth_);
}

int32_t VariableReferenceLength(CodeView code, int32_t pos, int depth) {
  if (!code.Has(pos) || depth > kMaxCodeNesting) return 0;
  if (code.data[pos] == kVarNone) return 1;
  if (code.data[pos] != kVarBegin || !code.Has(pos, 5)) return 0;
  int32_t p = pos + 5;
  while (code.Has(p)) {
    switch (code.data[p]) {
      case kVarEnd: return p + 1 - pos;
      case kVarMember:
        if (!code.Has(p, 9)) return 0;
        p += 9;
        break;
      case kVarIndex: {
        int32_t q = p + 1;
        int32_t n = 0;
        switch (code.At(q)) {
          case kVarIndexNumber: n = code.Has(q, 5) ? 5 : 0; break;
          case kVarBegin: n = VariableReferenceLength(code, q, depth + 1); break;
          case kElemCall: {
            int32_t c = CallRecordLength(code, q + 1, depth + 1);
            n = c ? 1 + c : 0;
            break;
          }
          default: n = 0;
        }
        if (!n) return 0;
        p = q + n;
        break;
      }
      default: return 0;
    }
  }
  return 0;
}

namespace {

// Command, library and flags: 8 bytes.
constexpr int32_t kCallFixedSize = 8;

// Offset behind the two strings and the target, or -1.
int32_t SkipToArguments(CodeView code, int32_t pos, int depth, int32_t* targetPos) {
  if (!code.Has(pos, kCallFixedSize)) return -1;
  int32_t p = pos + kCallFixedSize;
  for (int i = 0; i < 2; ++i) {
    int32_t n = StoredStringLength(code, p);
    if (!n) return -1;
    p += n;
  }
  if (targetPos) *targetPos = p;
  int32_t t = VariableReferenceLength(code, p, depth);
  if (!t) return -1;
  return p + t;
}

}  // namespace

int32_t CallRecordLength(CodeView code, int32_t pos, int depth) {
  if (depth > kMaxCodeNesting) return 0;
  int32_t args = SkipToArguments(code, pos, depth, nullptr);
  if (args < 0) return 0;
  ElementCursor c(code, args, kArgListEnd, depth);
  while (c.Valid()) c.Next();
  if (code.At(c.Offset()) != kArgListEnd || !code.Has(c.Offset())) return 0;
  return c.Offset() + 1 - pos;
}

int32_t ArgumentsStart(CodeView code, int32_t pos) { return SkipToArguments(code, pos, 0, nullptr); }

bool ReadCallRecord(CodeView code, int32_t pos, CallRecord* out, int depth) {
  int32_t n = CallRecordLength(code, pos, depth);
  if (!n) return false;
  CallRecord r;
  r.start = pos;
  r.command = LoadLE32(code.data + pos);
  r.library = LoadLE16(code.data + pos + 4);
  r.flags = LoadLE16(code.data + pos + 6);
  r.draft = StoredStringText(code, pos + kCallFixedSize);
  int32_t commentPos = pos + kCallFixedSize + StoredStringLength(code, pos + kCallFixedSize);
  r.comment = StoredStringText(code, commentPos);
  r.arguments = SkipToArguments(code, pos, depth, &r.target);
  r.end = pos + n;
  if (out) *out = r;
  return true;
}

int32_t UnitLength(CodeView code, int32_t pos) {
  if (!code.Has(pos)) return 0;
  uint8_t b = code.data[pos];
  if (CarriesCall(b)) {
    int32_t n = CallRecordLength(code, pos + 1);
    return n ? 1 + n : 0;
  }
  return IsMarker(b) ? 1 : 0;
}

int32_t ArgumentCount(CodeView code, int32_t pos) {
  CallRecord call;
  if (!ReadCallRecord(code, pos, &call)) return 0;
  int32_t count = 0;
  for (ElementCursor c(code, call.arguments); c.Valid(); c.Next()) ++count;
  return count;
}

bool ReadVariableHead(CodeView code, int32_t pos, VariableHead* out) {
  if (code.At(pos) == kVarNone && code.Has(pos)) {
    *out = VariableHead{0, pos + 1};
    return true;
  }
  if (code.At(pos) != kVarBegin || !code.Has(pos, 5)) return false;
  *out = VariableHead{LoadLE32(code.data + pos + 1), pos + 5};
  return true;
}

}  // namespace lumo
