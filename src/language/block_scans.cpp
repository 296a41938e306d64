/*
 * Finds the byte that closes a block part by walking statement code unit by unit. Each scan's
 * lambda keeps a nesting counter over first bytes and says where to stop; DepthAt counts enclosing
 * block records instead.
 */
#include "language/block_scans.h"

#include "language/code_bytes.h"
#include "language/code_reader.h"

namespace lumo {

namespace {

// Walks the units from `from`; `step` sees each unit's first byte and offset and returns true
// to stop there.
template <class Step>
int32_t Walk(CodeView code, int32_t from, Step step) {
  int32_t p = from;
  while (code.Has(p)) {
    if (step(code.data[p])) return p;
    int32_t n = UnitLength(code, p);
    // A length of zero or less means unreadable code; stopping here also keeps p from standing
    // still forever.
    if (n <= 0) return -1;
    p += n;
  }
  return -1;
}

}  // namespace

int32_t FindBranchEnd(CodeView code, int32_t from) {
  int64_t pending = 0;
  return Walk(code, from, [&](uint8_t b) {
    // A nested 如果 owes two body ends (50 and 51), the other heads one each. Example: 6B … 50 … 51
    // 72 53 takes pending to 2, 1, 0, then stops at 53.
    if (b == kLineIf) pending += 2;
    else if (b == kLineIfTrue || b == kLineCase || b == kLineDefault || b == kLineLoopHead) ++pending;
    else if (IsBodyEnd(b)) {
      if (pending == 0) return true;
      --pending;
    }
    return false;
  });
}

int32_t FindIfTrueBodyEnd(CodeView code, int32_t from) {
  int64_t depth = 0;
  return Walk(code, from, [&](uint8_t b) {
    if (b == kLineIfTrue) ++depth;
    else if (b == kEndIfTrue) {
      if (depth == 0) return true;
      --depth;
    }
    return false;
  });
}

int32_t FindNextSwitchBranch(CodeView code, int32_t from) {
  int64_t depth = 0;
  return Walk(code, from, [&](uint8_t b) {
    if (b == kLineSwitch) ++depth;
    else if (b == kLineSwitchEnd) {
      if (depth == 0) return true;
      --depth;
    } else if (depth == 0 &&
               (b == kEndCase || b == kEndDefault || b == kLineCase || b == kLineDefault)) {
      return true;
    }
    return false;
  });
}

int32_t FindElseMarker(CodeView code, int32_t from) {
  int64_t depth = 0;
  return Walk(code, from, [&](uint8_t b) {
    // A nested 如果's own 50 and 51 are used up first, so only a depth-0 one stops the walk.
    if (b == kLineIf) depth += 2;
    else if (b == kEndThen || b == kEndElse) {
      if (depth == 0) return true;
      --depth;
    }
    return false;
  });
}

int32_t DepthAt(const BlockTable& blocks, int32_t offset) {
  int32_t depth = 0;
  for (int32_t i = 0, n = blocks.Count(); i < n; ++i) {
    BlockRecord r = blocks.At(i);
    // Both bounds are inclusive: an offset equal to a record's start or end counts that record.
    if (r.start <= offset && offset <= r.end) ++depth;
  }
  return depth;
}

}  // namespace lumo
