/*
 * Drives a debugged program through a DebugChannel laid over a block that the target provides: the
 * channel holds stop records, the program's status and a control word, while the target reports
 * output and its exit through Poll. Run puts a one-shot stop (a step mode or a run-to offset) in
 * record 0 and the breakpoints marked in the statement code in records 1 onward, then starts the
 * target. ServiceTick must be called repeatedly: it passes pause reports to PauseHandler and exits
 * to Ended. Commands are given by writing the control word and waiting for the program to clear
 * it. Values are read and written through the channel's access area, or through the target's
 * memory when they do not fit there.
 */
#include "debugger/debug_session.h"


#include "base/le.h"
#include "language/code_bytes.h"
#include "language/code_reader.h"
#include "platform/clock.h"

namespace lumo::debug {

namespace {

// The flags word of a statement's call record lies this far behind its kind byte.
constexpr int32_t kFlagsBehindKind = 7;
// The largest block read from the program's memory at once.
constexpr uint32_t kMaxMemoryRead = uint32_t(1) << 24;
// StepInto treats a program set whose name begins with this as the interface of an imported module
// and steps over calls into its subprograms.
constexpr const char* kModuleSetPrefix = "_模块_";

// A view of the statement block with no copy; it stays valid only while that block is not resized.
CodeView StatementsOf(const Subprogram& sub) {
  const ByteBuffer& code = sub.Block(kBlockStatements);
  return CodeView{code.data(), code.size()};
}

// Calls `each(offset, kind)` for every line of a subprogram's statement code, in order; stops
// at damaged code.
template <class Each>
void ForEachLine(CodeView code, Each each) {
  int32_t pos = 0;
  while (pos < code.size) {
    const int32_t length = UnitLength(code, pos);
    // A length of zero or less means the unit cannot be measured; stopping here avoids looping
    // forever at the same position.
    if (length <= 0) return;
    // Units that are not lines are passed over by their length without being reported.
    if (IsLineKind(code.At(pos))) each(pos, code.At(pos));
    pos += length;
  }
}

// The row index of the line at `offset` among the subprogram's lines, or -1.
int32_t StatementIndex(const Subprogram& sub, int32_t offset) {
  // Only lines are counted, so the offset must be the start of a line. For example, with lines at
  // offsets 0, 12 and 30, offset 30 gives 2 and offset 20 gives -1.
  int32_t index = 0, found = -1;
  ForEachLine(StatementsOf(sub), [&](int32_t pos, uint8_t) {
    if (pos == offset) found = index;
    ++index;
  });
  return found;
}

bool HasBreakpoint(CodeView code, int32_t pos) {
  // The flags word takes the two bytes starting kFlagsBehindKind past the kind byte; a record cut
  // short reads as having no breakpoint.
  return code.Has(pos + kFlagsBehindKind, 2) && (LoadLE16(code.data + pos + kFlagsBehindKind) & kCallBreakpoint);
}

}  // namespace

const char* TitleSuffix(DebugState state) {
  switch (state) {
    case DebugState::kRunning: return " [正在运行]";
    case DebugState::kPaused: return " [运行暂停]";
    case DebugState::kPausedOnError: return " [出错暂停]";
    default: return "";
  }
}

DebugSession::DebugSession(ProgramModel& model, DebugTarget& target, DebugView& view, SessionTimeouts timeouts)
    : model_(model), target_(target), view_(view), timeouts_(timeouts) {}

// Null until Run has laid the channel over a target block.
DebugChannel* DebugSession::Channel() { return channel_.data() ? &channel_ : nullptr; }

// Every state change goes through here so that the view always shows the current state.
void DebugSession::SetState(DebugState s) {
  state_ = s;
  view_.StateChanged(s);
}

void DebugSession::ClearCallList() {
  frames_.clear();
  callList_.clear();
  view_.CallListChanged(callList_);
}

// Callers return right after this, so a failed lock leaves both the records and the state
// unchanged.
void DebugSession::LockFailed() { view_.Error(kNoAnswer); }

// A value of -1 means no one-shot stop; any other value is stored with subprogramId in record 0
// (StepOver passes 0 and a step mode, RunToCursor a subprogram and an offset). While paused, only
// record 0 is rewritten before continuing; from idle, a fresh channel is set up and the target is
// started.
void DebugSession::Run(uint32_t subprogramId, int32_t value) {
  if (state_ == DebugState::kRunning || state_ == DebugState::kPausedOnError) return;
  if (state_ == DebugState::kPaused) {
    if (value != -1) {
      if (!channel_.Lock()) return LockFailed();
      channel_.SetStop(0, {kStopOneShot, subprogramId, value});
      channel_.Unlock();
    }
    Continue();
    return;
  }
  uint8_t* block = target_.ChannelBlock();
  if (!block) {
    view_.Error("分配调试通讯空间失败");
    return;
  }
  // The channel is cleared before any record is set, so nothing from an earlier run is left in the
  // table.
  channel_ = DebugChannel(block);
  channel_.Clear();
  if (value != -1) channel_.SetStop(0, {kStopOneShot, subprogramId, value});
  FillBreakpointTable();
  // If the target does not start, the state stays idle and nothing is reported to the view here.
  if (!target_.Start()) return;
  SetState(DebugState::kRunning);
  view_.Output("开始运行被调试Lumo程序");
  ClearCallList();
}

void DebugSession::Continue() {
  if (state_ != DebugState::kPaused && state_ != DebugState::kPausedOnError) return;
  const uint16_t status = channel_.RawStatus();
  // A program paused on an error is not continued; it is ended.
  if (status == uint16_t(Status::kError)) {
    Stop();
    return;
  }
  if (status == uint16_t(Status::kAtStopRecord) || status == uint16_t(Status::kAfterStep)) {
    const std::vector<CallFrame> stack = channel_.CallStack();
    // kContinue is sent only when the program paused at a stop record or after a step and still
    // reports a call stack; in every other case the state simply becomes running.
    if (!stack.empty() && !Issue(Command::kContinue)) {
      // A paused program that no longer takes commands is ended.
      view_.Output(kNoAnswer);
      Stop();
      return;
    }
  }
  SetState(DebugState::kRunning);
  ClearCallList();
}

void DebugSession::Resume() {
  // The program waits for a command whatever it reported: without one it would report again.
  if (!Issue(Command::kContinue)) {
    view_.Output(kNoAnswer);
    Stop();
  }
}

void DebugSession::Stop() {
  if (state_ == DebugState::kIdle) return;
  // Clearing the status first means that a pause report still in the channel is not handled again
  // by ServiceTick while the session waits for the end.
  channel_.SetStatus(Status::kNone);
  channel_.SetControlWord(Command::kStop);
  // The program ends itself on the command; one that does not within the bound is ended by
  // force, and one whose end is not reported either is taken as ended.
  for (int attempt = 0; attempt < 2 && state_ != DebugState::kIdle; ++attempt) {
    if (attempt == 1) target_.Kill();
    const int64_t deadline = MonotonicMilliseconds() + timeouts_.stopMilliseconds;
    while (state_ != DebugState::kIdle && MonotonicMilliseconds() < deadline) {
      // ServiceTick is what notices the exit event and calls Ended, which makes the state idle and
      // ends this loop.
      ServiceTick();
      if (state_ != DebugState::kIdle) SleepMilliseconds(1);
    }
  }
  if (state_ != DebugState::kIdle) Ended(-1);
}

void DebugSession::RunAgain() {
  Stop();
  // Stop always leaves the session idle, so Run starts a fresh run with no one-shot stop.
  Run(0, -1);
}

// The exit code is not shown; only the end message, the idle state and an empty call list follow.
void DebugSession::Ended(int32_t exitCode) {
  (void)exitCode;
  view_.Output("被调试Lumo程序运行完毕");
  SetState(DebugState::kIdle);
  ClearCallList();
}

void DebugSession::ServiceTick() {
  // This guard keeps the method from running inside itself, as when PauseHandler calls Resume,
  // which may call Stop, which calls ServiceTick again.
  if (inTick_) return;
  inTick_ = true;
  if (state_ == DebugState::kRunning) {
    const uint16_t status = channel_.RawStatus();
    // Statuses are compared by value: every status numbered from kAtStopRecord to kAfterStep
    // counts as a pause report.
    if (status >= uint16_t(Status::kAtStopRecord) && status <= uint16_t(Status::kAfterStep)) PauseHandler();
  }
  if (state_ != DebugState::kIdle) {
    std::vector<TargetEvent> events;
    target_.Poll(&events);
    for (const TargetEvent& e : events) {
      // Once an event has ended the session, the events left in the batch are dropped.
      if (state_ == DebugState::kIdle) break;
      switch (e.kind) {
        case TargetEvent::Kind::kOutput: view_.Output("* " + e.text); break;
        case TargetEvent::Kind::kException: view_.Output("被调试Lumo程序" + e.text); break;
        case TargetEvent::Kind::kExited: Ended(e.exitCode); break;
      }
    }
  }
  inTick_ = false;
}

void DebugSession::PauseHandler() {
  const auto status = Status(channel_.RawStatus());
  const int32_t value = channel_.StatusValue();
  if (status == Status::kAtStopRecord) {
    // A report naming a record out of range, or a free one, is ignored: the program goes on.
    if (value < 0 || value >= kStopRecordCount || channel_.Stop(value).kind == kStopFree) return Resume();
    if (!channel_.Lock()) return LockFailed();
    // The one-shot request is used up. (It only ever lives in record 0: the breakpoints behind
    // it keep their places.)
    channel_.SetStop(0, {});
    channel_.Unlock();
  } else if (status == Status::kAfterStep) {
    if (!channel_.Lock()) return LockFailed();
    // After a step, record 0 is cleared as well, so the same one-shot stop is not taken again.
    channel_.SetStop(0, {});
    channel_.Unlock();
  }
  const std::vector<CallFrame> stack = channel_.CallStack();
  // With no call stack there is no place to show, so the program is told to go on.
  if (stack.empty()) return Resume();
  // Frame 0 is where the program paused; GoToFrame(0) and StepInto both use it as the current
  // statement.
  frames_ = stack;
  SetState(status == Status::kError ? DebugState::kPausedOnError : DebugState::kPaused);
  callList_.clear();
  for (const CallFrame& f : frames_) {
    const Subprogram* sub = model_.subprograms().Find(ItemId(f.subprogramId));
    // A frame whose subprogram is not in the model is still listed, with a placeholder text, so
    // list indexes stay equal to frame indexes.
    std::string line = sub ? sub->name : "其它模块中的未知子程序";
    if (sub)
      if (const ProgramSet* set = model_.programSets().Find(sub->ownerSet)) line += " （" + set->name + "）";
    callList_.push_back(std::move(line));
  }
  view_.CallListChanged(callList_);
  if (status == Status::kError || status == Status::kAfterStep) {
    view_.Alert();
    if (status == Status::kError) view_.Output(channel_.StatusText());
    // An error whose status value is 1 is shown at the position the program reported (kind 1)
    // rather than at the frame's line, or with kind 0 and position 0 when the position is -1.
    if (status == Status::kError && value == 1) {
      const int32_t position = channel_.StatusPosition();
      view_.GoTo(frames_[0].subprogramId, position != -1 ? 1 : 0, position != -1 ? position : 0);
      return;
    }
  }
  GoToFrame(0);
}

void DebugSession::GoToFrame(int index) {
  if (state_ != DebugState::kPaused && state_ != DebugState::kPausedOnError) return;
  if (index < 0 || size_t(index) >= frames_.size()) return;
  const CallFrame& f = frames_[size_t(index)];
  // This follows the same rule as PauseHandler, so choosing frame 0 again returns to the reported
  // error position.
  if (index == 0 && state_ == DebugState::kPausedOnError && channel_.StatusValue() == 1) {
    const int32_t position = channel_.StatusPosition();
    view_.GoTo(f.subprogramId, position != -1 ? 1 : 0, position != -1 ? position : 0);
    return;
  }
  const Subprogram* sub = model_.subprograms().Find(ItemId(f.subprogramId));
  if (!sub) return;
  const int32_t statement = StatementIndex(*sub, f.offset);
  // The view receives the line's row index, not its byte offset; an offset that starts no line
  // shows nothing.
  if (statement >= 0) view_.GoTo(f.subprogramId, 3, statement);
}

void DebugSession::StepInto() {
  StepMode mode = StepMode::kInto;
  if (state_ == DebugState::kPaused && !frames_.empty()) {
    // A call of a subprogram that is not here to be shown (unknown, or the interface of an
    // imported module) is stepped over.
    if (const Subprogram* sub = model_.subprograms().Find(ItemId(frames_[0].subprogramId))) {
      const CodeView code = StatementsOf(*sub);
      CallRecord call;
      const int32_t at = frames_[0].offset;
      // Only calls of program subprograms are checked here; the call record is read from the byte
      // after the kind byte.
      if (CarriesCall(code.At(at)) && ReadCallRecord(code, at + 1, &call) && call.library == kLibSubprogram) {
        const Subprogram* callee = model_.subprograms().Find(ItemId(call.command));
        const ProgramSet* set = callee ? model_.programSets().Find(callee->ownerSet) : nullptr;
        if (!callee || (set && set->name.rfind(kModuleSetPrefix, 0) == 0)) mode = StepMode::kOver;
      }
    }
  }
  // From idle, stepping starts the program with value 0 in the one-shot record instead of a step
  // mode; while paused on an error, stepping does nothing.
  if (state_ == DebugState::kIdle) return Run(0, 0);
  if (state_ == DebugState::kPaused) Run(0, int32_t(mode));
}

void DebugSession::StepOver() {
  if (state_ == DebugState::kIdle) return Run(0, 0);
  if (state_ == DebugState::kPaused) Run(0, int32_t(StepMode::kOver));
}

void DebugSession::StepOut() {
  if (state_ == DebugState::kPaused) Run(0, int32_t(StepMode::kOut));
}

void DebugSession::RunToCursor(uint32_t subprogramId, int32_t offset) {
  if (state_ == DebugState::kRunning || state_ == DebugState::kPausedOnError) return;
  // The offset becomes the value of the one-shot record; Run decides whether to start or to
  // continue.
  Run(subprogramId, offset);
}

// Breakpoints fill records from 1 upward, in subprogram order and then line order, leaving record
// 0 for the one-shot stop. For example, with three breakpoint records and five marked lines, the
// first three lines get records 1 to 3 and the warning is shown once.
void DebugSession::FillBreakpointTable() {
  int used = 0;
  bool tooMany = false;
  const SubprogramTable& subs = model_.subprograms();
  for (int32_t i = 0, n = subs.Count(); i < n; ++i) {
    const Subprogram* sub = subs.Find(subs.IdAt(i));
    if (!sub) continue;
    const CodeView code = StatementsOf(*sub);
    ForEachLine(code, [&](int32_t pos, uint8_t kind) {
      if (!CarriesCall(kind) || !HasBreakpoint(code, pos)) return;
      if (used == kBreakpointRecords) {
        tooMany = true;
        return;
      }
      channel_.SetStop(++used, {kStopBreakpoint, subs.IdAt(i).value, pos});
    });
  }
  if (tooMany) view_.Warning("警告：当前断点设置过多，其中的一些将被忽略。");
}

void DebugSession::BreakpointToggled(uint32_t subprogramId, int32_t offset) {
  if (state_ == DebugState::kIdle) return;
  if (!channel_.Lock()) return LockFailed();
  int free = -1, found = -1;
  // The search stops at the first record that is either free or matches the breakpoint.
  for (int i = 1; i <= kBreakpointRecords && free < 0 && found < 0; ++i) {
    const StopRecord r = channel_.Stop(i);
    if (r.kind == kStopFree) free = i;
    else if (r.subprogramId == subprogramId && r.value == offset) found = i;
  }
  if (found > 0) {
    // Removing a record shifts every later record down one place and frees the last, so the used
    // records stay packed from record 1 onward; when the table is full and nothing matches,
    // nothing changes.
    for (int i = found; i < kBreakpointRecords; ++i) channel_.SetStop(i, channel_.Stop(i + 1));
    channel_.SetStop(kBreakpointRecords, {});
  } else if (free > 0) {
    channel_.SetStop(free, {kStopBreakpoint, subprogramId, offset});
  }
  channel_.Unlock();
}

// The breakpoint flags are cleared in the model's code even while idle; the channel's records are
// cleared only while a session is active.
void DebugSession::ClearAllBreakpoints() {
  SubprogramTable& subs = model_.subprograms();
  for (int32_t i = 0, n = subs.Count(); i < n; ++i) {
    Subprogram* sub = subs.Find(subs.IdAt(i));
    if (!sub) continue;
    ByteBuffer& bytes = sub->Block(kBlockStatements);
    const CodeView code{bytes.data(), bytes.size()};
    ForEachLine(code, [&](int32_t pos, uint8_t kind) {
      if (!CarriesCall(kind) || !HasBreakpoint(code, pos)) return;
      uint8_t* flags = bytes.data() + pos + kFlagsBehindKind;
      // Only the breakpoint bit is cleared; the other flag bits keep their values.
      StoreLE16(flags, uint16_t(LoadLE16(flags) & ~kCallBreakpoint));
    });
  }
  if (state_ == DebugState::kIdle) return;
  if (!channel_.Lock()) return LockFailed();
  for (int i = 1; i <= kBreakpointRecords; ++i) channel_.SetStop(i, {});
  channel_.Unlock();
}

// True only when the program clears the control word within answerMilliseconds.
bool DebugSession::Issue(Command c) {
  channel_.SetControlWord(c);
  return channel_.WaitForControlClear(timeouts_.answerMilliseconds);
}

bool DebugSession::Describe(std::vector<VariableDescriptor>* entries) {
  entries->clear();
  if (state_ != DebugState::kPaused && state_ != DebugState::kPausedOnError) return false;
  // The program answers with an address and a size in access words 0 and 1; a size above
  // kMaxMemoryRead is refused, and a size of 0 decodes an empty block.
  if (!Issue(Command::kDescribe)) return false;
  const uint32_t address = channel_.AccessU32(kAccessWord0);
  const uint32_t size = channel_.AccessU32(kAccessWord1);
  std::vector<uint8_t> block;
  bool ok = size <= kMaxMemoryRead;
  if (ok && size > 0) {
    block.resize(size);
    ok = target_.ReadMemory(address, block.data(), size);
  }
  // kRelease is sent even when the read failed or was refused, so the program is not left waiting
  // for it.
  const bool released = Issue(Command::kRelease);
  return ok && released && DecodeDescriptors(block.data(), block.size(), entries);
}

ValueAnswer DebugSession::ReadValue(const std::string& request) {
  ValueAnswer answer;
  answer.message = std::string("* ") + kNoAnswer;
  if (state_ != DebugState::kPaused && state_ != DebugState::kPausedOnError) return answer;
  // The request text goes into the access area at word 0; if it is too long or cannot be stored,
  // the answer keeps its no-answer message.
  if (request.size() > kMaxValueRequest || !channel_.PutAccessBytes(kAccessWord0, request.data(), request.size()))
    return answer;
  if (!Issue(Command::kRead)) return answer;
  const uint32_t where = channel_.AccessU32(kAccessWord0);
  const uint32_t size = channel_.AccessU32(kAccessWord1);
  const bool inChannel = channel_.AccessU32(kAccessWord2) == 1;
  // A size of all ones means the program answered with an error text in the tail of the access
  // area instead of a value.
  if (size == 0xFFFFFFFFu) {
    answer.message = channel_.AccessText(kAccessTail);
  } else if (inChannel) {
    // A value said to lie in the channel must lie inside the access area.
    if (DebugChannel::InAccessArea(where, size)) {
      answer.bytes.assign(channel_.data() + where, channel_.data() + where + size);
      answer.ok = true;
    }
  } else if (size <= kMaxMemoryRead) {
    answer.bytes.resize(size);
    // A value of size 0 is accepted without reading the target's memory.
    answer.ok = size == 0 || target_.ReadMemory(where, answer.bytes.data(), size);
    if (!answer.ok) answer.bytes.clear();
  }
  // A failed release cancels any answer already obtained, error text included.
  if (!Issue(Command::kRelease)) {
    answer.ok = false;
    answer.bytes.clear();
    answer.message = std::string("* ") + kNoAnswer;
  }
  // On success the message is empty; a failure without an error text keeps the no-answer message.
  if (answer.ok) answer.message.clear();
  return answer;
}

bool DebugSession::WriteValue(const std::string& request, uint32_t typeCode, const std::vector<uint8_t>& value,
                              std::string* message) {
  *message = kNoAnswer;
  if (state_ != DebugState::kPaused && state_ != DebugState::kPausedOnError) return false;
  // The request is written starting at kAccessTail and must not reach the stop table at
  // kStopTableOffset.
  if (request.size() > kStopTableOffset - kAccessTail) return false;
  // The record is a zeroed header of kValueRecordHeader bytes, with the type code in its first
  // four bytes, followed by the value bytes.
  std::vector<uint8_t> record(kValueRecordHeader, 0);
  StoreLE32(record.data(), typeCode);
  record.insert(record.end(), value.begin(), value.end());
  uint32_t where = 0, inChannel = 0;
  // The size test comes first, so the subtraction cannot wrap around. For instance, with a limit
  // of 100, a 30-byte request and a 40-byte record fit, and the record goes at kAccessTail + 30,
  // just behind the request.
  if (request.size() <= kInChannelWriteLimit && kInChannelWriteLimit - request.size() >= record.size()) {
    where = uint32_t(kAccessTail + request.size());
    inChannel = 1;
    if (!channel_.PutAccessBytes(where, record.data(), record.size())) return false;
  } else {
    channel_.SetAccessU32(kAccessWord0, uint32_t(record.size()));
    // When the record does not fit in the channel, the program is asked for space of the record's
    // size, and the address of that space comes back in word 0.
    if (!Issue(Command::kAllocate)) return false;
    where = channel_.AccessU32(kAccessWord0);
    // An address of zero means the program could not allocate the space.
    if (where == 0) {
      *message = "不能分配所需空间";
      return false;
    }
    if (!target_.WriteMemory(where, record.data(), record.size())) return false;
  }
  channel_.SetAccessU32(kAccessWord0, where);
  channel_.SetAccessU32(kAccessWord1, uint32_t(record.size()));
  channel_.SetAccessU32(kAccessWord2, inChannel);
  // The result is not checked here because the request length was already bounded against the stop
  // table above.
  channel_.PutAccessBytes(kAccessTail, request.data(), request.size());
  if (!Issue(Command::kWrite)) return false;
  // A zero first byte at word 0 means the write succeeded; otherwise the text at word 0 is the
  // program's error message.
  if (channel_.data()[kAccessWord0] == 0) {
    message->clear();
    return true;
  }
  *message = channel_.AccessText(kAccessWord0);
  return false;
}

}  // namespace lumo::debug
