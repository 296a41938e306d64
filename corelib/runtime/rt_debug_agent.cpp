/*
 * Pauses a running machine at statement hooks when a pending step or a stop-table record matches,
 * publishes the call stack and status into the shared channel, then polls the channel's control
 * word and serves commands until continue or stop. The path is OnStatement, then ShouldStop, then
 * Pause, then Serve, which dispatches to Describe, Read, Allocate or Write. Value requests resolve
 * through FindTarget to a slot, and EncodeValue and DecodeValue convert between that slot and its
 * byte form. Blocks handed out by Keep stay in blocks_ until release, continue or stop, or a write
 * from an allocated buffer, and Resolve maps their addresses back. Step state comes from
 * TakeStepRequest, which reads stop record 0 under the channel lock.
 */
#include "runtime/rt_debug_agent.h"

#include <cstring>

#include "base/le.h"
#include "platform/clock.h"

namespace lumo::rt {

using debug::Command;
using debug::Status;
using debug::StepMode;
using debug::StopRecord;

namespace {

// The largest block the agent hands out (a buffer for a value to write, a long value read).
constexpr size_t kMaxBlock = size_t(1) << 24;
// In a 64-bit process block n is addressed as n << 24, so 255 blocks keep every base within 32
// bits; block 256 would shift to 0.
constexpr size_t kMaxBlocks = 255;
// Value bytes that fit into the access area behind offset 18.
constexpr size_t kInChannelValueRoom = debug::kStopTableOffset - debug::kAccessTail;

// A variable, element or member found by a value request.
struct Target {
  Slot* slot = nullptr;
  Kind kind = Kind::kVoid;
  // Index into program.types.arrays while kind is an array; FindTarget sets it to -1 after an
  // index step, so an element cannot be indexed again.
  int32_t spec = -1;
  // Index into program.types.layouts for a record, copied from the variable place and then from
  // each member's layout entry.
  int32_t layout = -1;
};

// The bytes of a value in the form the environment shows and writes back; false for kinds the
// environment cannot show (arrays, records, objects).
bool EncodeValue(Kind kind, const Slot& v, const Program& program, std::vector<uint8_t>* out) {
  ByteWriter w(*out);
  switch (kind) {
    case Kind::kByte: w.U8(uint8_t(v.i)); return true;
    case Kind::kShort: w.U16(uint16_t(v.i)); return true;
    case Kind::kInt: w.U32(uint32_t(v.i)); return true;
    // True is written as all sixteen bits set, and DecodeValue takes any non-zero word back as 1.
    case Kind::kBool: w.U16(v.i ? 0xFFFF : 0); return true;
    // The low 32 bits are written first, the order DecodeValue reassembles with two LoadLE32
    // calls.
    case Kind::kLong: w.U32(uint32_t(uint64_t(v.l))), w.U32(uint32_t(uint64_t(v.l) >> 32)); return true;
    case Kind::kFloat: {
      // The slot holds a double, so a float value is narrowed to four bytes here and widened again
      // on decode.
      const float f = float(v.d);
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      w.U32(bits);
      return true;
    }
    case Kind::kDouble:
    case Kind::kDateTime: {
      uint64_t bits;
      std::memcpy(&bits, &v.d, 8);
      w.U32(uint32_t(bits)), w.U32(uint32_t(bits >> 32));
      return true;
    }
    case Kind::kText:
    case Kind::kBin: {
      const std::string_view bytes = View(v.b);
      out->insert(out->end(), bytes.begin(), bytes.end());
      return true;
    }
    case Kind::kSubPtr:
      // The slot holds a function index, which is reported as that function's subprogramId; an
      // index outside program.functions is written as 0.
      w.U32(v.i >= 0 && size_t(v.i) < program.functions.size() ? program.functions[size_t(v.i)].subprogramId : 0);
      return true;
    default:
      return false;
  }
}

// Stores the value bytes of a written value record into the target; the message on failure.
bool DecodeValue(Target& t, const uint8_t* p, size_t n, std::string* message) {
  // Every fixed-size kind must arrive with exactly its width, for example 8 bytes for a long;
  // anything else fails with the message set.
  auto sized = [&](size_t want) {
    if (n == want) return true;
    *message = "所写入数据的长度与容器的数据类型不符。";
    return false;
  };
  switch (t.kind) {
    case Kind::kByte:
      if (!sized(1)) return false;
      t.slot->i = p[0];
      return true;
    case Kind::kShort:
      if (!sized(2)) return false;
      // The cast sign-extends, so the bytes FF FF store -1 rather than 65535.
      t.slot->i = int16_t(LoadLE16(p));
      return true;
    case Kind::kInt:
      if (!sized(4)) return false;
      t.slot->i = int32_t(LoadLE32(p));
      return true;
    case Kind::kBool:
      if (!sized(2)) return false;
      t.slot->i = LoadLE16(p) != 0;
      return true;
    case Kind::kLong:
      if (!sized(8)) return false;
      t.slot->l = int64_t(uint64_t(LoadLE32(p)) | (uint64_t(LoadLE32(p + 4)) << 32));
      return true;
    case Kind::kFloat: {
      if (!sized(4)) return false;
      const uint32_t bits = LoadLE32(p);
      float f;
      std::memcpy(&f, &bits, 4);
      t.slot->d = f;
      return true;
    }
    case Kind::kDouble:
    case Kind::kDateTime: {
      if (!sized(8)) return false;
      const uint64_t bits = uint64_t(LoadLE32(p)) | (uint64_t(LoadLE32(p + 4)) << 32);
      std::memcpy(&t.slot->d, &bits, 8);
      return true;
    }
    case Kind::kText: {
      Bytes* b = NewBytes(reinterpret_cast<const char*>(p), int32_t(n));
      Assign(&t.slot->b, b);
      Release(b);
      return true;
    }
    case Kind::kBin: {
      // A byte set arrives with a 4-byte count ahead of its bytes, and the count must equal the
      // rest: n = 10 needs a count of 6.
      if (n < 4 || LoadLE32(p) != n - 4) {
        *message = "所写入字节集的长度不正确。";
        return false;
      }
      Bytes* b = NewBytes(reinterpret_cast<const char*>(p + 4), int32_t(n - 4));
      Assign(&t.slot->b, b);
      Release(b);
      return true;
    }
    default:
      *message = "不能写入该数据类型的容器。";
      return false;
  }
}

// Finds the place a value request names at the innermost frame: the variable by its key
// (the frame's parameters and locals, then the global and program-set variables), then each
// step down. For a write every array and record on the way becomes the variable's own.
bool FindTarget(Machine& machine, Program& program, const uint8_t* request, size_t size, bool forWrite,
                Target* t, std::string* message) {
  uint32_t key = 0;
  std::vector<debug::RequestStep> steps;
  if (!debug::ParseValueRequest(request, size, &key, &steps)) {
    *message = "数据请求的格式不正确。";
    return false;
  }
  const VariablePlace* place = nullptr;
  // The lookup finds no frame variables when no frame exists. Among frame variables the last match
  // wins, and globals are searched only when the frame has none, so a local shadows a global with
  // the same key.
  const Frame* frame = machine.frames.empty() ? nullptr : &machine.frames.back();
  if (frame)
    for (const VariablePlace& v : program.functions[size_t(frame->function)].variables)
      if (v.id == key) place = &v;
  if (!place)
    for (const VariablePlace& v : program.globalVariables)
      if (v.id == key) place = &v;
  if (!place) {
    *message = "找不到所请求的容器。";
    return false;
  }
  // A frame place is indexed from the frame's base on the machine stack; a global place is indexed
  // into program.globals.
  t->slot = place->global ? &program.globals[size_t(place->slot)] : &machine.stack[size_t(frame->base + place->slot)];
  // A by-reference parameter's slot holds only a pointer to the caller's slot, so the target is
  // the slot it points to.
  if (place->byRef) t->slot = t->slot->ref;
  if (!t->slot) {
    *message = "参考参数没有对应的容器。";
    return false;
  }
  t->kind = place->kind;
  t->spec = place->spec;
  t->layout = place->layout;
  for (const debug::RequestStep& step : steps) {
    if (!step.member) {
      if (t->kind != Kind::kArray || t->spec < 0) {
        *message = "该容器不是数组。";
        return false;
      }
      // Steps are 1-based. On a read, a missing array counts as empty, so every index is rejected;
      // for example, number 1 maps to items[0].
      Array* a = forWrite ? UniqueArray(&t->slot->a, program.types, t->spec) : t->slot->a;
      const size_t count = a ? a->items.size() : 0;
      if (step.number < 1 || step.number > count) {
        *message = "数组成员的序号超出范围。";
        return false;
      }
      const ArraySpec& spec = program.types.arrays[size_t(t->spec)];
      t->slot = &a->items[step.number - 1];
      t->kind = spec.element;
      t->layout = spec.layout;
      t->spec = -1;
    } else {
      if (t->kind != Kind::kRecord || t->layout < 0) {
        *message = "该容器没有成员。";
        return false;
      }
      Record* r = forWrite ? UniqueRecord(&t->slot->r, program.types, t->layout)
                           : (t->slot->r ? t->slot->r : program.ZeroRecord(t->layout));
      const RecordLayout& layout = program.types.layouts[size_t(t->layout)];
      // On a read, a missing record falls back to program.ZeroRecord, so its members can still be
      // shown.
      if (!r || step.number < 1 || step.number > layout.kinds.size()) {
        *message = "成员的序号超出范围。";
        return false;
      }
      const size_t m = step.number - 1;
      t->slot = &r->fields[m];
      t->kind = layout.kinds[m];
      t->layout = layout.layouts[m];
      t->spec = layout.arrays[m];
    }
  }
  return true;
}

}  // namespace

DebugAgent::DebugAgent(debug::DebugChannel& channel, Program& program, DebugPeer& peer, DebugAgentOptions options)
    : channel_(channel), program_(program), peer_(peer), options_(options) {}

DebugAgent::~DebugAgent() = default;

void DebugAgent::Start() {
  // Depth 0 does not matter here, because any step found before the start is turned into kInto.
  TakeStepRequest(0);
  // Any step asked for before the start stops at the first statement.
  if (stepping_) stepMode_ = StepMode::kInto;
}

void DebugAgent::TakeStepRequest(size_t depth) {
  // Cleared first, so a failed lock or an absent or malformed request leaves no step pending.
  stepping_ = false;
  if (!channel_.Lock(options_.lockTimeoutMilliseconds)) {
    ++lockFailures_;
    return;
  }
  const StopRecord r = channel_.Stop(0);
  channel_.Unlock();
  // Record 0 with subprogramId 0 is a step request. One with a non-zero subprogramId is a
  // run-to-statement, which ShouldStop matches instead.
  if (r.kind != debug::kStopOneShot || r.subprogramId != 0) return;
  if (r.value < int32_t(StepMode::kInto) || r.value > int32_t(StepMode::kOver)) return;
  stepping_ = true;
  stepMode_ = StepMode(r.value);
  // The depth is the frame count when the program continued. kOver from depth 3 stops at depth 3
  // or less, and kOut stops only below 3.
  stepDepth_ = depth;
}

bool DebugAgent::ShouldStop(Machine& machine, uint32_t subprogramId, int32_t statement, Status* status,
                            int32_t* index) {
  // A pending step is checked before the table, so when both apply the stop is reported as a step
  // with index 0.
  if (stepping_) {
    const size_t depth = machine.frames.size();
    const bool reached = stepMode_ == StepMode::kInto || (stepMode_ == StepMode::kOver && depth <= stepDepth_) ||
                         (stepMode_ == StepMode::kOut && depth < stepDepth_);
    if (reached) {
      *status = Status::kAfterStep;
      *index = 0;
      return true;
    }
  }
  // A look at the table without the lock finds a candidate (records in use stay together at
  // the front); the lock then confirms it, so a half-moved table never decides a stop.
  auto matches = [&](int i, const StopRecord& r) {
    if (r.subprogramId != subprogramId || r.value != statement) return false;
    // Slot 0 only ever matches as a one-shot run-to target, and later slots only as breakpoints.
    return i == 0 ? r.kind == debug::kStopOneShot && r.subprogramId != 0 : r.kind == debug::kStopBreakpoint;
  };
  int candidate = -1;
  for (int i = 0; i < debug::kStopRecordCount && candidate < 0; ++i) {
    const StopRecord r = channel_.Stop(i);
    // Slot 0 may be free without ending the scan; the first free slot after it ends the scan.
    if (i > 0 && r.kind == debug::kStopFree) break;
    if (matches(i, r)) candidate = i;
  }
  if (candidate < 0) return false;
  // When the lock times out, the stop is skipped and counted rather than risk a stale decision.
  if (!channel_.Lock(options_.lockTimeoutMilliseconds)) {
    ++lockFailures_;
    return false;
  }
  int found = -1;
  for (int i = 0; i < debug::kStopRecordCount && found < 0; ++i) {
    const StopRecord r = channel_.Stop(i);
    if (i > 0 && r.kind == debug::kStopFree) break;
    if (matches(i, r)) found = i;
  }
  channel_.Unlock();
  if (found < 0) return false;
  *status = Status::kAtStopRecord;
  *index = found;
  return true;
}

void DebugAgent::OnStatement(Machine& machine, int32_t function, int32_t statement) {
  // 终止 while the program runs: taken at the next statement.
  if (channel_.RawControlWord() == uint16_t(Command::kStop)) {
    channel_.SetStatus(Status::kNone);
    channel_.SetControlWord(Command::kNone);
    machine.ended = true;
    return;
  }
  Status status = Status::kNone;
  int32_t index = 0;
  if (!ShouldStop(machine, program_.functions[size_t(function)].subprogramId, statement, &status, &index)) return;
  // The step is used up by this stop; continuing from Pause may set a new one through
  // TakeStepRequest.
  stepping_ = false;
  if (Pause(machine, status, index) == After::kEnd) machine.ended = true;
}

bool DebugAgent::OnPauseRequest(Machine& machine) {
  stepping_ = false;
  if (Pause(machine, Status::kAfterStep, 0) == After::kEnd) machine.ended = true;
  return true;
}

void DebugAgent::OnError(Machine& machine) {
  // The text and position are set before Pause, which writes the status word last.
  channel_.SetStatusText(machine.error.message);
  channel_.SetStatusPosition(-1);
  Pause(machine, Status::kError, 0);
}

DebugAgent::After DebugAgent::Pause(Machine& machine, Status status, int32_t value) {
  // The call stack innermost first; the innermost frame of an error names its statement.
  std::vector<StackEntry> stack = machine.CallStack();
  std::vector<debug::CallFrame> frames;
  // The stack is reversed so index 0 is the innermost frame, and it is capped at kCallFrameCount
  // entries.
  for (auto it = stack.rbegin(); it != stack.rend() && frames.size() < size_t(debug::kCallFrameCount); ++it)
    frames.push_back({it->subprogramId, it->statement});
  if (status == Status::kError && !frames.empty() && machine.error.function >= 0)
    frames[0].offset = machine.error.statement;
  channel_.SetCallStack(frames);
  channel_.SetStatusValue(value);
  // The status word last: the environment reads the rest once it sees it.
  channel_.SetStatus(status);

  const int64_t begun = MonotonicMilliseconds();
  int64_t lastAsked = begun;
  for (;;) {
    // A zero word means no command yet.
    const uint16_t word = channel_.RawControlWord();
    if (word == 0) {
      const int64_t now = MonotonicMilliseconds();
      // The peer and the time limit are only checked once per pollMilliseconds, while the loop
      // sleeps 1 ms per turn in between.
      if (now - lastAsked >= options_.pollMilliseconds) {
        lastAsked = now;
        // A negative maxPauseMilliseconds disables the limit, leaving only the peer's presence to
        // end the wait.
        const bool tooLong = options_.maxPauseMilliseconds >= 0 && now - begun >= options_.maxPauseMilliseconds;
        if (tooLong || !peer_.Attached()) {
          lostPeer_ = true;
          channel_.SetStatus(Status::kNone);
          return After::kEnd;
        }
      }
      SleepMilliseconds(1);
      continue;
    }
    // A word above kLastCommand becomes kNone, which Serve ignores; the word is still cleared so
    // the environment is not left waiting.
    const Command command = word <= debug::kLastCommand ? Command(word) : Command::kNone;
    if (command == Command::kContinue || command == Command::kStop) {
      // Blocks do not outlive the pause, so an address handed out during it is invalid once the
      // program moves on.
      blocks_.clear();
      channel_.SetStatus(Status::kNone);
      // The new step depth is taken before the control word is cleared, so the step request is
      // read while the environment still waits.
      if (command == Command::kContinue) TakeStepRequest(machine.frames.size());
      channel_.SetControlWord(Command::kNone);
      return command == Command::kContinue ? After::kGoOn : After::kEnd;
    }
    Serve(machine, command);
    // Clearing the word after serving tells the environment the reply is in the channel.
    channel_.SetControlWord(Command::kNone);
  }
}

void DebugAgent::Serve(Machine& machine, Command command) {
  switch (command) {
    case Command::kRelease: blocks_.clear(); break;
    case Command::kDescribe: Describe(machine); break;
    case Command::kRead: Read(machine); break;
    case Command::kAllocate: Allocate(); break;
    case Command::kWrite: Write(machine); break;
    default: break;  // an unknown command is taken and ignored
  }
}

uint32_t DebugAgent::Keep(std::vector<uint8_t> bytes) {
  // A return of 0 means nothing was kept; callers pass 0 on as the failure.
  if (bytes.size() > kMaxBlock || blocks_.size() >= kMaxBlocks) return 0;
  // This gives an empty block a real buffer, so on 32 bits it still has an address to report.
  if (bytes.empty()) bytes.reserve(1);
  blocks_.push_back(std::make_unique<std::vector<uint8_t>>(std::move(bytes)));
  if constexpr (sizeof(void*) == 4) {
    return uint32_t(reinterpret_cast<uintptr_t>(blocks_.back()->data()));
  } else {
    // Block n (1-based) is addressed as n << 24, so the first block is 0x01000000 and 0 is never a
    // valid address.
    return uint32_t(blocks_.size()) << 24;
  }
}

uint8_t* DebugAgent::Resolve(uint32_t address, size_t size) {
  for (size_t i = 0; i < blocks_.size(); ++i) {
    std::vector<uint8_t>& b = *blocks_[i];
    uint32_t base;
    if constexpr (sizeof(void*) == 4) {
      base = uint32_t(reinterpret_cast<uintptr_t>(b.data()));
    } else {
      base = uint32_t(i + 1) << 24;
    }
    if (address < base) continue;
    const size_t at = address - base;
    // This is written to avoid overflow. For a 100-byte block at offset 90, a size of 10 resolves
    // and a size of 11 does not.
    if (at <= b.size() && size <= b.size() - at) return b.data() + at;
  }
  return nullptr;
}

void DebugAgent::Describe(Machine& machine) {
  std::vector<debug::VariableDescriptor> entries;
  auto add = [&](const VariablePlace& v, const Slot* slot) {
    debug::VariableDescriptor e;
    e.key = v.id;
    // Array entries carry dimensions from the live array when present, else the dims declared for
    // its spec.
    if (v.kind == Kind::kArray) {
      e.isArray = true;
      if (v.byRef && slot) slot = slot->ref;
      const Array* a = slot ? slot->a : nullptr;
      if (a) e.dims = a->dims;
      else if (v.spec >= 0) e.dims = program_.types.arrays[size_t(v.spec)].dims;
    }
    entries.push_back(std::move(e));
  };
  if (!machine.frames.empty()) {
    const Frame& f = machine.frames.back();
    for (const VariablePlace& v : program_.functions[size_t(f.function)].variables)
      add(v, v.global ? &program_.globals[size_t(v.slot)] : &machine.stack[size_t(f.base + v.slot)]);
  }
  for (const VariablePlace& v : program_.globalVariables) add(v, &program_.globals[size_t(v.slot)]);
  const std::string block = debug::EncodeDescriptors(entries);
  const uint32_t address = Keep(std::vector<uint8_t>(block.begin(), block.end()));
  channel_.SetAccessU32(debug::kAccessWord0, address);
  // When Keep fails, the address is 0 and the length is reported as 0 too.
  channel_.SetAccessU32(debug::kAccessWord1, address ? uint32_t(block.size()) : 0);
}

void DebugAgent::Read(Machine& machine) {
  uint8_t* area = channel_.data();
  Target t;
  std::string message;
  std::vector<uint8_t> bytes;
  // The read request starts at kAccessWord0 and may run up to the stop table.
  bool ok = FindTarget(machine, program_, area + debug::kAccessWord0, debug::kStopTableOffset - debug::kAccessWord0,
                       false, &t, &message);
  if (ok && !EncodeValue(t.kind, *t.slot, program_, &bytes)) {
    ok = false;
    message = "不能读入该数据类型的数据。";
  }
  // A value that fits is placed right in the channel at kAccessTail, and word 2 set to 1 marks it
  // as in-channel.
  if (ok && bytes.size() <= kInChannelValueRoom) {
    channel_.PutAccessBytes(debug::kAccessTail, bytes.data(), bytes.size());
    channel_.SetAccessU32(debug::kAccessWord0, uint32_t(debug::kAccessTail));
    channel_.SetAccessU32(debug::kAccessWord1, uint32_t(bytes.size()));
    channel_.SetAccessU32(debug::kAccessWord2, 1);
    return;
  }
  // A longer value goes to a kept block, which the environment reads by address, with word 2 at 0.
  if (ok) {
    const uint32_t size = uint32_t(bytes.size());
    const uint32_t address = Keep(std::move(bytes));
    if (address) {
      channel_.SetAccessU32(debug::kAccessWord0, address);
      channel_.SetAccessU32(debug::kAccessWord1, size);
      channel_.SetAccessU32(debug::kAccessWord2, 0);
      return;
    }
    message = "数据过长，不能读入。";
  }
  // A length of all ones marks failure, and the message takes the place of the value.
  channel_.SetAccessU32(debug::kAccessWord1, 0xFFFFFFFFu);
  // The message is cut to one byte under the room.
  channel_.PutAccessText(debug::kAccessTail, message.substr(0, kInChannelValueRoom - 1));
}

void DebugAgent::Allocate() {
  const uint32_t size = channel_.AccessU32(debug::kAccessWord0);
  // A size of 0 or one over kMaxBlock yields address 0; otherwise the buffer is zero-filled.
  const uint32_t address = size == 0 ? 0 : Keep(std::vector<uint8_t>(size));
  channel_.SetAccessU32(debug::kAccessWord0, address);
}

void DebugAgent::Write(Machine& machine) {
  const uint32_t where = channel_.AccessU32(debug::kAccessWord0);
  const uint32_t size = channel_.AccessU32(debug::kAccessWord1);
  // Only 1 selects the channel; any other word 2 value treats where as a block address.
  const bool inChannel = channel_.AccessU32(debug::kAccessWord2) == 1;
  std::string message;
  const uint8_t* record = nullptr;
  if (size < debug::kValueRecordHeader) {
    message = "所写入的数据不完整。";
  } else if (inChannel) {
    // The record must lie in the area behind the request, not over the fields that name it.
    if (where >= debug::kAccessTail && debug::DebugChannel::InAccessArea(where, size)) record = channel_.data() + where;
    else message = "所写入数据的位置不正确。";
  } else {
    // The whole record must lie inside one kept block.
    record = Resolve(where, size);
    if (!record) message = "所写入数据的位置不正确。";
  }
  std::vector<uint8_t> value;
  // The value is the bytes after the header, so a record of size kValueRecordHeader plus 4 gives
  // four value bytes.
  if (record) value.assign(record + debug::kValueRecordHeader, record + size);
  if (record) {
    Target t;
    uint8_t* area = channel_.data();
    // The write request is parsed at kAccessTail, not at kAccessWord0 as for a read.
    if (FindTarget(machine, program_, area + debug::kAccessTail, debug::kStopTableOffset - debug::kAccessTail, true,
                   &t, &message) &&
        DecodeValue(t, value.data(), value.size(), &message))
      message.clear();
    else if (message.empty())
      message = "不能写入该容器。";
  }
  // The buffer of an allocated record is used up.
  if (!inChannel) blocks_.clear();
  // The reply overwrites the request fields: a single zero byte means success, otherwise it holds
  // the message text.
  if (message.empty()) {
    const uint8_t zero = 0;
    channel_.PutAccessBytes(debug::kAccessWord0, &zero, 1);
  } else {
    channel_.PutAccessText(debug::kAccessWord0, message);
  }
}

}  // namespace lumo::rt
