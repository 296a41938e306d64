#pragma once
// The one walk of statement code. The grammar of lines, call records, argument elements and
// variable references with their suffixes is followed here and nowhere else: the length
// functions, the index rebuild, the library-reference walks, relinking and the text form are
// visitors of this walker, and so is every later pass over code.
//
// The walk is bounded by the CodeView and by kMaxCodeNesting. Each entry point measures the
// unit it is given whole before a visitor sees any part of it, so a visitor never meets
// malformed code: a unit that fails the measure is reported, and nothing of it is visited.
// That measure keeps the extent of every call record it passes, so the visit hands a call
// record to EnterCall whole without measuring it again at each level of nesting.
#include <cstdint>
#include <vector>

#include "language/code_reader.h"

namespace lumo {

// What a visitor answers on entering a part of the code.
enum class WalkStep : uint8_t {
  kContinue,  // visit what the part contains
  kSkip,      // pass over what it contains (its Leave callback still comes)
  kStop,      // end the whole walk now (no further callbacks)
};

// Where a call record, an element or a variable reference stands.
enum class CodePlace : uint8_t {
  kLine,      // the call record of a line
  kArgument,  // an argument of a call record (also the call or variable inside such an element)
  kSetItem,   // an element of a constant set (also the call or variable inside it)
  kTarget,    // the target of a call record
  kIndex,     // the index item of a variable reference
};

// Callbacks of the walk, in program order. Every Enter that does not answer kStop is paired
// with its Leave, after the contents.
class CodeVisitor {
 public:
  virtual ~CodeVisitor() = default;
  // A unit at the top level: a call-bearing line (its call record follows) or a marker byte.
  // kSkip passes over the line's call record.
  virtual WalkStep Line(int32_t offset, uint8_t kind) { return WalkStep::kContinue; }
  // A call record, whole (its end is known). kSkip passes over its target and arguments.
  virtual WalkStep EnterCall(const CallRecord& call, CodePlace place) { return WalkStep::kContinue; }
  virtual void LeaveCall(const CallRecord& call, CodePlace place) {}
  // An argument element or an element of a constant set. kSkip passes over the variable
  // reference, call record or set items it contains.
  virtual WalkStep EnterElement(int32_t offset, uint8_t kind, CodePlace place) {
    return WalkStep::kContinue;
  }
  virtual void LeaveElement(int32_t offset, uint8_t kind, CodePlace place) {}
  // A variable reference at its 0x38 (the lone 0x36 is no reference and is not visited).
  // kSkip passes over its suffixes.
  virtual WalkStep EnterVariable(int32_t offset, uint32_t id, CodePlace place) {
    return WalkStep::kContinue;
  }
  virtual void LeaveVariable(int32_t offset, CodePlace place) {}
  // A member selection or an index of the variable reference entered last. kSkip passes over
  // an index item that is a variable reference or a call.
  virtual WalkStep EnterSuffix(const VariableSuffix& suffix) { return WalkStep::kContinue; }
  virtual void LeaveSuffix(const VariableSuffix& suffix) {}
};

enum class WalkStatus : uint8_t {
  kDone,
  kStopped,    // a visitor answered kStop
  kMalformed,  // a unit failed the measure; nothing of it was visited
};

class CodeWalker {
 public:
  // Without a visitor the walker only measures.
  explicit CodeWalker(CodeView code, CodeVisitor* visitor = nullptr)
      : code_(code), visitor_(visitor) {}

  // Every unit from `from` to the end of the code.
  WalkStatus Units(int32_t from = 0);
  // One unit (a call-bearing line with its call record, or a marker byte).
  WalkStatus Unit(int32_t pos);
  // One call record (at its command field), argument element or variable reference.
  WalkStatus CallRecordAt(int32_t pos, CodePlace place);
  WalkStatus ElementAt(int32_t pos, CodePlace place);
  WalkStatus VariableAt(int32_t pos, CodePlace place);
  // The unit (or the part given to an entry point) at which the last walk stopped or met
  // malformed code; -1 after a walk that was done.
  int32_t failedAt() const { return failedAt_; }

  // Measures, with the nesting `depth` already reached: the offset just behind the part at
  // `pos`, or -1 when it is malformed. Nothing is visited.
  int32_t UnitEnd(int32_t pos);
  int32_t CallRecordEnd(int32_t pos, int depth = 0);
  int32_t ElementEnd(int32_t pos, int depth = 0);
  int32_t VariableEnd(int32_t pos, int depth = 0);
  // The offset behind the target of the call record at `pos` (its arguments are not measured).
  int32_t ArgumentsStart(int32_t pos);
  // Parses the call record at `pos`, measuring it whole.
  bool ReadCall(int32_t pos, int depth, CallRecord* out);

 private:
  // Where the entry measure found a call record's arguments and its end.
  struct CallSpan {
    int32_t start, arguments, end;
  };

  int32_t Unit(int32_t pos, int depth);
  int32_t Call(int32_t pos, CodePlace place, int depth);
  // The fixed fields of the call record at `pos`, and its texts when `texts`: the offset of
  // its target, or -1.
  int32_t CallFields(int32_t pos, int depth, CallRecord* call, bool texts);
  int32_t CallHead(int32_t pos, int depth, CallRecord* call);
  // The call record at `pos` whole, from the spans of the entry measure when it passed there.
  bool KnownCall(int32_t pos, int depth, CallRecord* call);
  int32_t CallBody(int32_t pos, int depth, CallRecord* call);
  int32_t Element(int32_t pos, CodePlace place, int depth);
  int32_t ElementBody(int32_t pos, uint8_t kind, CodePlace place, int depth);
  int32_t ElementList(int32_t pos, uint8_t closing, CodePlace place, int depth);
  int32_t Variable(int32_t pos, CodePlace place, int depth);
  int32_t IndexItem(const VariableSuffix& suffix, int depth);
  // An entry point: `walk(visit)` walks the part at `pos`, measuring only when `visit` is false.
  template <class Walk>
  WalkStatus Entry(int32_t pos, Walk walk) {
    stopped_ = false;
    failedAt_ = pos;
    if (MeasureForVisit([&] { return walk(); }) < 0) return WalkStatus::kMalformed;
    if (visitor_ && walk() < 0) return WalkStatus::kStopped;
    failedAt_ = -1;
    return WalkStatus::kDone;
  }

  // Runs `part` without the visitor: its end offset or -1.
  template <class Part>
  int32_t Measure(Part part) {
    CodeVisitor* saved = visitor_;
    visitor_ = nullptr;
    int32_t end = part();
    visitor_ = saved;
    return end;
  }
  // Measure ahead of a visit, keeping the call spans for it.
  template <class Part>
  int32_t MeasureForVisit(Part part) {
    spans_.clear();
    nextSpan_ = 0;
    if (!visitor_) return Measure(part);
    recording_ = true;
    int32_t end = Measure(part);
    recording_ = false;
    return end;
  }
  int32_t Malformed() { return -1; }
  int32_t Stopped() {
    stopped_ = true;
    return -1;
  }

  CodeView code_;
  CodeVisitor* visitor_;
  bool stopped_ = false;
  int32_t failedAt_ = -1;
  // Call spans in program order (the order of their offsets), and the next one a visit meets.
  std::vector<CallSpan> spans_;
  size_t nextSpan_ = 0;
  bool recording_ = false;
};

}  // namespace lumo
