/*
 * Implements the single grammar walk of statement code, used both to measure a part and to visit
 * it. Without a visitor a walk returns the part's end offset or a negative value. Visiting entry
 * points measure the part whole first, so a visitor never sees the start of a malformed unit. When
 * recording_ is set, CallBody stores each call record's argument and end offsets in spans_, and
 * KnownCall consumes them in ascending start order during the visiting pass instead of rereading
 * records. Depth grows with each nested element, variable and index item, and the walk fails past
 * kMaxCodeNesting.
 */
#include "language/code_walker.h"

namespace lumo {

namespace {

// Command, library and flags: 8 bytes.
constexpr int32_t kCallFixedSize = 8;

}  // namespace

// ---- entry points: each part is measured whole before a visitor sees it

WalkStatus CodeWalker::Units(int32_t from) {
  for (int32_t p = from; code_.Has(p);) {
    // Measures the unit without the visitor first; a negative end means the code at p is
    // malformed.
    int32_t end = MeasureForVisit([&] { return Unit(p, 0); });
    if (end < 0) {
      failedAt_ = p;
      return WalkStatus::kMalformed;
    }
    // The second walk visits the already measured unit, so a failure here is the visitor asking to
    // stop.
    if (visitor_ && Unit(p, 0) < 0) {
      failedAt_ = p;
      return WalkStatus::kStopped;
    }
    p = end;
  }
  // failedAt_ is -1 after a complete walk and the failing unit's offset otherwise.
  failedAt_ = -1;
  return WalkStatus::kDone;
}

WalkStatus CodeWalker::Unit(int32_t pos) {
  return Entry(pos, [&] { return Unit(pos, 0); });
}
WalkStatus CodeWalker::CallRecordAt(int32_t pos, CodePlace place) {
  return Entry(pos, [&] { return Call(pos, place, 0); });
}
WalkStatus CodeWalker::ElementAt(int32_t pos, CodePlace place) {
  return Entry(pos, [&] { return Element(pos, place, 0); });
}
WalkStatus CodeWalker::VariableAt(int32_t pos, CodePlace place) {
  return Entry(pos, [&] { return Variable(pos, place, 0); });
}

int32_t CodeWalker::UnitEnd(int32_t pos) {
  return Measure([&] { return Unit(pos, 0); });
}
int32_t CodeWalker::CallRecordEnd(int32_t pos, int depth) {
  return Measure([&] { return Call(pos, CodePlace::kArgument, depth); });
}
int32_t CodeWalker::ElementEnd(int32_t pos, int depth) {
  return Measure([&] { return Element(pos, CodePlace::kArgument, depth); });
}
int32_t CodeWalker::VariableEnd(int32_t pos, int depth) {
  return Measure([&] { return Variable(pos, CodePlace::kArgument, depth); });
}

int32_t CodeWalker::ArgumentsStart(int32_t pos) {
  CallRecord call;
  // CallHead stops behind the target, so the measured end is where the arguments begin.
  return Measure([&] { return CallHead(pos, 0, &call); });
}

bool CodeWalker::ReadCall(int32_t pos, int depth, CallRecord* out) {
  CallRecord call;
  // The measuring pass skips the texts; once the whole record is known to be well formed,
  // CallFields reads the fields again with the texts, leaving arguments and end from CallBody in
  // place.
  if (Measure([&] { return CallBody(pos, depth, &call); }) < 0) return false;
  if (out) {
    CallFields(pos, depth, &call, true);
    *out = call;
  }
  return true;
}

// ---- the grammar

int32_t CodeWalker::Unit(int32_t pos, int depth) {
  if (!code_.Has(pos)) return Malformed();
  uint8_t kind = code_.data[pos];
  bool call = CarriesCall(kind);
  // A byte that is neither a call-bearing line kind nor a marker cannot start a unit.
  if (!call && !IsMarker(kind)) return Malformed();
  WalkStep step = visitor_ ? visitor_->Line(pos, kind) : WalkStep::kContinue;
  if (step == WalkStep::kStop) return Stopped();
  // A marker unit is its one byte, whatever the visitor answered short of kStop.
  if (!call) return pos + 1;
  // kSkip measures the call record behind the line kind without visiting its parts.
  if (step == WalkStep::kSkip) return CallRecordEnd(pos + 1, depth);
  return Call(pos + 1, CodePlace::kLine, depth);
}

int32_t CodeWalker::CallFields(int32_t pos, int depth, CallRecord* call, bool texts) {
  // The fixed part is the 4-byte command, the 2-byte library and the 2-byte flags, followed by the
  // draft and comment stored strings; a string that runs past the end has length 0 and makes the
  // record malformed.
  if (depth > kMaxCodeNesting || !code_.Has(pos, kCallFixedSize)) return Malformed();
  call->start = pos;
  call->command = LoadLE32(code_.data + pos);
  call->library = LoadLE16(code_.data + pos + 4);
  call->flags = LoadLE16(code_.data + pos + 6);
  int32_t p = pos + kCallFixedSize;
  std::string_view* views[2] = {&call->draft, &call->comment};
  for (std::string_view* text : views) {
    int32_t n = StoredStringLength(code_, p);
    if (!n) return Malformed();
    if (texts) *text = StoredStringText(code_, p);
    p += n;
  }
  // The target variable reference follows the two texts.
  call->target = p;
  return p;
}

// The fields and the target of a call record: the offset of its arguments. With a visitor, the
// target is visited. The texts are read only for a record that is handed on (ReadCall).
int32_t CodeWalker::CallHead(int32_t pos, int depth, CallRecord* call) {
  int32_t target = CallFields(pos, depth, call, false);
  if (target < 0) return -1;
  int32_t arguments = Variable(target, CodePlace::kTarget, depth);
  if (arguments < 0) return -1;
  call->arguments = arguments;
  return arguments;
}

bool CodeWalker::KnownCall(int32_t pos, int depth, CallRecord* call) {
  while (nextSpan_ < spans_.size() && spans_[nextSpan_].start < pos) ++nextSpan_;
  if (nextSpan_ == spans_.size() || spans_[nextSpan_].start != pos) return ReadCall(pos, depth, call);
  const CallSpan& span = spans_[nextSpan_++];
  // The span supplies arguments and end, so only the fixed fields and texts are read again.
  if (CallFields(pos, depth, call, true) < 0) return false;
  call->arguments = span.arguments;
  call->end = span.end;
  return true;
}

// A whole call record; with a visitor, its target and arguments are visited.
int32_t CodeWalker::CallBody(int32_t pos, int depth, CallRecord* call) {
  // Spans are kept in the order the records start; a nested record's span is filled in after
  // its own slot was taken.
  const bool record = recording_;
  const size_t slot = spans_.size();
  // The slot is taken before the nested records inside are walked, which keeps spans_ ordered by
  // start; it keeps {pos, -1, -1} when the record is malformed.
  if (record) spans_.push_back({pos, -1, -1});
  int32_t arguments = CallHead(pos, depth, call);
  if (arguments < 0) return -1;
  int32_t end = ElementList(arguments, kArgListEnd, CodePlace::kArgument, depth);
  if (end < 0) return -1;
  call->end = end;
  if (record) spans_[slot] = {pos, arguments, end};
  return end;
}

int32_t CodeWalker::Call(int32_t pos, CodePlace place, int depth) {
  CallRecord call;
  // Without a visitor this is only a measure.
  if (!visitor_) return CallBody(pos, depth, &call);
  if (!KnownCall(pos, depth, &call)) return Malformed();
  WalkStep step = visitor_->EnterCall(call, place);
  if (step == WalkStep::kStop) return Stopped();
  // On kSkip the target and arguments are not walked; the end comes from the span or from
  // ReadCall, and LeaveCall still runs.
  if (step == WalkStep::kContinue) {
    // The fields were read whole above: the target and the arguments are what is left.
    int32_t arguments = Variable(call.target, CodePlace::kTarget, depth);
    if (arguments < 0 || ElementList(arguments, kArgListEnd, CodePlace::kArgument, depth) < 0)
      return -1;
  }
  visitor_->LeaveCall(call, place);
  return call.end;
}

// Elements up to the `closing` byte (0x01 of an argument list, 0x20 of a constant set); only
// that byte may end the list.
int32_t CodeWalker::ElementList(int32_t pos, uint8_t closing, CodePlace place, int depth) {
  int32_t p = pos;
  while (true) {
    if (!code_.Has(p)) return Malformed();
    uint8_t b = code_.data[p];
    // For example, a 0x20 inside an argument list is malformed, and so is a 0x01 inside a constant
    // set.
    if (b == closing) return p + 1;
    if (b == kArgListEnd || b == kElemSetEnd || !IsElementByte(b)) return Malformed();
    p = Element(p, place, depth);
    if (p < 0) return -1;
  }
}

int32_t CodeWalker::Element(int32_t pos, CodePlace place, int depth) {
  if (!code_.Has(pos) || depth > kMaxCodeNesting) return Malformed();
  uint8_t kind = code_.data[pos];
  if (!visitor_) return ElementBody(pos, kind, place, depth);
  WalkStep step = visitor_->EnterElement(pos, kind, place);
  if (step == WalkStep::kStop) return Stopped();
  // kSkip measures the element without visiting inside it; LeaveElement follows either way.
  int32_t end = step == WalkStep::kSkip ? ElementEnd(pos, depth)
                                        : ElementBody(pos, kind, place, depth);
  if (end < 0) return -1;
  visitor_->LeaveElement(pos, kind, place);
  return end;
}

int32_t CodeWalker::ElementBody(int32_t pos, uint8_t kind, CodePlace place, int depth) {
  // Fixed-size elements count their kind byte: a number or date-time is 9 bytes, a logic value 3,
  // constants and subprogram pointers 5, each checked against the code end.
  auto fixed = [&](int32_t n) { return code_.Has(pos, n) ? pos + n : Malformed(); };
  switch (kind) {
    case kArgListEnd:
    case kElemEmpty:
    case kElemSetEnd: return pos + 1;
    case kElemNumber:
    case kElemDateTime: return fixed(9);
    case kElemLogic: return fixed(3);
    case kElemConstant:
    case kElemLibConstant:
    case kElemSubPointer: return fixed(5);
    case kElemText:
    case kElemRaw: {
      int32_t n = StoredStringLength(code_, pos + 1);
      return n ? pos + 1 + n : Malformed();
    }
    // Nested elements raise the depth, so deep nesting reaches kMaxCodeNesting and fails instead
    // of recursing without bound.
    case kElemVariable: return Variable(pos + 1, place, depth + 1);
    case kElemSetBegin: return ElementList(pos + 1, kElemSetEnd, CodePlace::kSetItem, depth + 1);
    case kElemCall: return Call(pos + 1, place, depth + 1);
    default: return Malformed();
  }
}

int32_t CodeWalker::Variable(int32_t pos, CodePlace place, int depth) {
  if (!code_.Has(pos) || depth > kMaxCodeNesting) return Malformed();
  // The lone kVarNone byte is a whole one-byte reference.
  if (code_.data[pos] == kVarNone) return pos + 1;
  // A full reference is kVarBegin, a 4-byte id, its suffixes and the closing kVarEnd.
  if (code_.data[pos] != kVarBegin || !code_.Has(pos, 5)) return Malformed();
  bool visit = visitor_ != nullptr;
  if (visit) {
    WalkStep step = visitor_->EnterVariable(pos, LoadLE32(code_.data + pos + 1), place);
    if (step == WalkStep::kStop) return Stopped();
    // On kSkip the reference is measured instead of walked, and LeaveVariable still pairs with
    // EnterVariable.
    if (step == WalkStep::kSkip) {
      int32_t end = VariableEnd(pos, depth);
      if (end < 0) return -1;
      visitor_->LeaveVariable(pos, place);
      return end;
    }
  }
  for (int32_t p = pos + 5; code_.Has(p);) {
    if (code_.data[p] == kVarEnd) {
      if (visit) visitor_->LeaveVariable(pos, place);
      return p + 1;
    }
    VariableSuffix suffix;
    if (!ReadVariableSuffix(code_, p, &suffix)) return Malformed();
    WalkStep step = visit ? visitor_->EnterSuffix(suffix) : WalkStep::kContinue;
    if (step == WalkStep::kStop) return Stopped();
    // A member selection has a fixed size; an index item is walked, or only measured when the
    // visitor skipped the suffix.
    int32_t end = suffix.kind == kVarMember ? suffix.offset + kVariableMemberSize
                  : step == WalkStep::kSkip ? Measure([&] { return IndexItem(suffix, depth); })
                                            : IndexItem(suffix, depth);
    if (end < 0) return -1;
    if (visit) visitor_->LeaveSuffix(suffix);
    p = end;
  }
  // Running out of code before kVarEnd is malformed.
  return Malformed();
}

// The index item of an index suffix: its end.
int32_t CodeWalker::IndexItem(const VariableSuffix& suffix, int depth) {
  switch (suffix.itemKind) {
    // The item is its kind byte and a 4-byte number.
    case kVarIndexNumber: return suffix.item + 5;  // checked by ReadVariableSuffix
    case kVarBegin: return Variable(suffix.item, CodePlace::kIndex, depth + 1);
    // A call item is the 0x21 byte followed by its record, so the record starts one byte later.
    case kElemCall: return Call(suffix.item + 1, CodePlace::kIndex, depth + 1);
    default: return Malformed();
  }
}

}  // namespace lumo
