#pragma once
// The program's side of the debug channel. In a debug build the program is compiled with
// statement hooks and this agent is the machine's hook: at every statement line it checks the
// stop table (and a pending step), and where it has to stop it reports the position and the
// call stack into the channel, then carries out the environment's commands until it is told to
// go on or to end: continue, stop, and the variable commands (describe, read, allocate, write,
// release) against the frames of the paused machine. A run-time error is reported the same
// way, and the program waits there until the environment ends it.
//
// Release builds are compiled without statement hooks and have no agent: they pay nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "language/debug_channel.h"
#include "runtime/rt_machine.h"

namespace lumo::rt {

// The environment on the other end, as far as the waiting program needs it: whether it is
// still there. A paused program waits for commands for as long as the environment is attached;
// when it goes away, the program ends rather than wait forever.
class DebugPeer {
 public:
  virtual ~DebugPeer() = default;
  virtual bool Attached() = 0;
};

struct DebugAgentOptions {
  // The time one poll of the command word waits before it asks the peer again.
  int pollMilliseconds = 20;
  // The longest a paused program waits for a command; below 0, as long as the peer is attached.
  int64_t maxPauseMilliseconds = -1;
  int lockTimeoutMilliseconds = debug::kLockTimeoutMilliseconds;
};

class DebugAgent : public StatementHook {
 public:
  DebugAgent(debug::DebugChannel& channel, Program& program, DebugPeer& peer,
             DebugAgentOptions options = {});
  ~DebugAgent() override;

  // Takes the one-shot request the environment placed before the start (a step into the
  // first statement, or a run to a statement). Call once before the program runs.
  void Start();

  void OnStatement(Machine& machine, int32_t function, int32_t statement) override;
  void OnError(Machine& machine) override;
  // 暂停 and 检查: a stop where the program asks for it, reported as the end of a step.
  bool OnPauseRequest(Machine& machine) override;

  // Addresses the program hands out for data it keeps for the environment (descriptor
  // blocks, long values, buffers for values to write). In a 32-bit process an address is the
  // data's own; in a wider one, a number this agent resolves. Resolve gives the bytes of
  // [address, address + size) when they lie inside one such block, else null (for an
  // environment in the same process, and for the agent's own checks).
  uint8_t* Resolve(uint32_t address, size_t size);

  // Why the last wait ended: the peer went away, or the pause lasted too long.
  bool lostPeer() const { return lostPeer_; }
  // The lock could not be taken in time (a peer died holding it): the program goes on
  // without the stop it could not check, and counts it here.
  int lockFailures() const { return lockFailures_; }

 private:
  enum class After { kGoOn, kEnd };
  bool ShouldStop(Machine& machine, uint32_t subprogramId, int32_t statement, debug::Status* status, int32_t* index);
  // Reports the stop and serves commands until continue or stop.
  After Pause(Machine& machine, debug::Status status, int32_t value);
  void TakeStepRequest(size_t depth);
  void Serve(Machine& machine, debug::Command command);
  void Describe(Machine& machine);
  void Read(Machine& machine);
  void Allocate();
  void Write(Machine& machine);
  uint32_t Keep(std::vector<uint8_t> bytes);

  debug::DebugChannel& channel_;
  Program& program_;
  DebugPeer& peer_;
  DebugAgentOptions options_;
  // A step in progress: stop at the next statement whose frame depth is at most stepDepth_
  // (into: any depth).
  bool stepping_ = false;
  debug::StepMode stepMode_ = debug::StepMode::kInto;
  size_t stepDepth_ = 0;
  bool errorReported_ = false;
  bool lostPeer_ = false;
  int lockFailures_ = 0;
  // Blocks handed out by address; dropped by the release command (and the allocated buffer
  // after the write that used it).
  std::vector<std::unique_ptr<std::vector<uint8_t>>> blocks_;
};

}  // namespace lumo::rt
