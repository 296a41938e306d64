#include "language/block_structure.h"

#include <algorithm>

#include "language/code_bytes.h"
#include "language/code_walker.h"

namespace lumo {

namespace {

// Collects the units of the code without entering their call records.
class UnitCollector : public CodeVisitor {
 public:
  explicit UnitCollector(std::vector<CodeUnit>& units) : units_(units) {}
  WalkStep Line(int32_t offset, uint8_t kind) override {
    CodeUnit u;
    u.offset = offset;
    u.kind = kind;
    units_.push_back(u);
    return WalkStep::kSkip;
  }

 private:
  std::vector<CodeUnit>& units_;
};

// Where an open block stands in its shape: what may come next.
enum class Expect : uint8_t {
  kBody,  // statements, or the body end that closes this part
  kNext,  // one of the block's own parts, directly
};

struct OpenBlock {
  int32_t block;
  int step;  // the step of its shape it has reached (kShapeSteps)
  Expect expect;
};

// The own parts of each kind as steps of a small machine. A block opens at step 0; a body
// step accepts statements and nested blocks before its next own part.
struct ShapeStep {
  uint8_t kind;   // BlockKind
  int from;       // the step the block must be at
  uint8_t byte;   // the own part that comes next
  int to;         // the step after it, or -1 when it closes the block
  Expect expect;  // what the new step accepts
};
constexpr ShapeStep kShapeSteps[] = {
    {kBlockIf, 0, kEndThen, 1, Expect::kBody},
    {kBlockIf, 1, kEndElse, 2, Expect::kNext},
    {kBlockIf, 2, kLineIfEnd, -1, Expect::kNext},
    {kBlockIfTrue, 0, kEndIfTrue, 1, Expect::kNext},
    {kBlockIfTrue, 1, kLineIfTrueEnd, -1, Expect::kNext},
    {kBlockLoop, 0, kEndLoop, 1, Expect::kNext},
    {kBlockLoop, 1, kLineLoopTail, -1, Expect::kNext},
    {kBlockSwitch, 0, kLineCase, 1, Expect::kBody},  // the first branch, right after 6D
    {kBlockSwitch, 1, kEndCase, 2, Expect::kNext},
    {kBlockSwitch, 2, kLineCase, 1, Expect::kBody},  // a further branch
    {kBlockSwitch, 2, kLineDefault, 3, Expect::kBody},
    {kBlockSwitch, 3, kEndDefault, 4, Expect::kNext},
    {kBlockSwitch, 4, kLineSwitchEnd, -1, Expect::kNext},
};

// Takes the next own part `b` of an open block; false when it does not fit its shape.
bool Advance(uint8_t blockKind, OpenBlock& open, uint8_t b, bool* closes) {
  for (const ShapeStep& s : kShapeSteps) {
    if (s.kind != blockKind || s.from != open.step || s.byte != b) continue;
    *closes = s.to < 0;
    open.step = s.to;
    open.expect = s.expect;
    return true;
  }
  return false;
}

uint8_t BlockKindOfHead(uint8_t b) {
  switch (b) {
    case kLineIf: return kBlockIf;
    case kLineIfTrue: return kBlockIfTrue;
    case kLineSwitch: return kBlockSwitch;
    case kLineLoopHead: return kBlockLoop;
    default: return 0;
  }
}

}  // namespace

bool BlockStructure::Read(CodeView code) {
  units_.clear();
  blocks_.clear();
  size_ = 0;
  UnitCollector collector(units_);
  if (CodeWalker(code, &collector).Units(0) != WalkStatus::kDone) {
    units_.clear();
    return false;
  }
  for (size_t i = 0; i < units_.size(); ++i)
    units_[i].end = i + 1 < units_.size() ? units_[i + 1].offset : code.size;

  std::vector<OpenBlock> open;
  bool ok = true;
  for (int32_t i = 0, n = int32_t(units_.size()); i < n && ok; ++i) {
    CodeUnit& u = units_[size_t(i)];
    uint8_t b = u.kind;
    int32_t inside = open.empty() ? -1 : open.back().block;
    bool inBody = open.empty() || open.back().expect == Expect::kBody;
    if (b == kLineStatement) {
      ok = inBody;
      u.parent = inside;
      continue;
    }
    if (uint8_t kind = BlockKindOfHead(b)) {
      if (!inBody) {
        ok = false;
        break;
      }
      BlockShape shape;
      shape.kind = kind;
      shape.parts.push_back(i);
      shape.parent = inside;
      u.block = int32_t(blocks_.size());
      u.parent = inside;
      blocks_.push_back(std::move(shape));
      open.push_back({u.block, 0, kind == kBlockSwitch ? Expect::kNext : Expect::kBody});
      continue;
    }
    // One of the open block's own parts; anything else (0x75, a part of no open block, a part
    // out of its place) is malformed.
    if (open.empty()) {
      ok = false;
      break;
    }
    OpenBlock& top = open.back();
    bool closes = false;
    if (!Advance(blocks_[size_t(top.block)].kind, top, b, &closes)) {
      ok = false;
      break;
    }
    u.block = top.block;
    u.parent = blocks_[size_t(top.block)].parent;
    blocks_[size_t(top.block)].parts.push_back(i);
    if (closes) open.pop_back();
  }
  if (!ok || !open.empty()) {
    units_.clear();
    blocks_.clear();
    return false;
  }
  size_ = code.size;
  return true;
}

int32_t BlockStructure::UnitHolding(int32_t offset) const {
  auto it = std::upper_bound(units_.begin(), units_.end(), offset,
                             [](int32_t off, const CodeUnit& u) { return off < u.offset; });
  if (it == units_.begin()) return -1;
  --it;
  return offset < it->end ? int32_t(it - units_.begin()) : -1;
}

int32_t BlockStructure::UnitAt(int32_t offset) const {
  int32_t i = UnitHolding(offset);
  return i >= 0 && units_[size_t(i)].offset == offset ? i : -1;
}

int32_t BlockStructure::OffsetOf(int32_t index) const {
  if (index >= 0 && size_t(index) < units_.size()) return units_[size_t(index)].offset;
  return size_;
}

}  // namespace lumo
