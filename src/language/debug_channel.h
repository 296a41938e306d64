#pragma once
// The debug channel: the block of shared memory between the environment and a program it
// debugs. The environment writes the stop table and commands; the program's run time reports
// where it stopped, with its call stack, and answers the commands. This header is the one
// description of the block, used by both sides (src/debugger and corelib/runtime).
//
// Every field is read and written through DebugChannel with explicit little-endian access. The
// lock word, the control word and the status word are also touched atomically, since the two
// sides run at the same time; everything the other side wrote is checked before it is used.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::debug {

// ---- layout (byte offsets from the start of the block)
inline constexpr size_t kChannelSize = 4014;
inline constexpr size_t kLockOffset = 0;          // 32-bit spin lock
inline constexpr size_t kControlOffset = 4;       // 16-bit command word
inline constexpr size_t kAccessOffset = 6;        // variable access area
inline constexpr size_t kAccessSize = 1098;
inline constexpr size_t kStopTableOffset = 1104;  // 101 stop records
inline constexpr size_t kStopRecordSize = 10;
inline constexpr int kStopRecordCount = 101;      // record 0 one-shot, 1 to 100 breakpoints
inline constexpr int kBreakpointRecords = 100;
inline constexpr size_t kStatusOffset = 2114;          // 16-bit: why the program stopped
inline constexpr size_t kStatusValueOffset = 2116;     // 32-bit
inline constexpr size_t kStatusPositionOffset = 2120;  // 32-bit
inline constexpr size_t kStatusTextOffset = 2124;      // zero-terminated message
inline constexpr size_t kStatusTextSize = 1090;
inline constexpr size_t kCallStackOffset = 3214;       // up to 100 call frames
inline constexpr size_t kCallFrameSize = 8;
inline constexpr int kCallFrameCount = 100;

static_assert(kAccessOffset + kAccessSize == kStopTableOffset);
static_assert(kStopTableOffset + kStopRecordCount * kStopRecordSize == kStatusOffset);
static_assert(kStatusTextOffset + kStatusTextSize == kCallStackOffset);
static_assert(kCallStackOffset + kCallFrameCount * kCallFrameSize == kChannelSize);

// ---- fields of the variable access area (offsets from the start of the block)
inline constexpr size_t kAccessWord0 = 6;    // address / offset / size requested / answer text
inline constexpr size_t kAccessWord1 = 10;   // size
inline constexpr size_t kAccessWord2 = 14;   // 1: the data lies inside the channel
inline constexpr size_t kAccessTail = 18;    // a value request, a message, or value bytes
// A value request longer than this is not sent.
inline constexpr size_t kMaxValueRequest = 1097;
// Request plus value record that still fit into the area behind offset 18 (else the record
// goes through memory the program allocates).
inline constexpr size_t kInChannelWriteLimit = 1081;
// The value record written by command 7: data type code, five zero bytes, then the value.
inline constexpr size_t kValueRecordHeader = 9;

// The command word.
enum class Command : uint16_t {
  kNone = 0,
  kRelease = 1,   // ends the read begun by describe or read
  kStop = 2,      // ends the program
  kContinue = 3,  // resumes a paused program
  kDescribe = 4,  // the descriptor block of the visible variables
  kRead = 5,      // reads one value
  kAllocate = 6,  // a buffer in the program for a value record
  kWrite = 7,     // writes one value
};
inline constexpr uint16_t kLastCommand = 7;

// The status word.
enum class Status : uint16_t {
  kNone = 0,
  kAtStopRecord = 1,  // status value: index of the stop record reached
  kError = 2,         // status value 1: a source position follows in the position field
  kAfterStep = 3,
};

// Kinds of stop records and the step modes of a one-shot request.
inline constexpr int16_t kStopFree = 0;
inline constexpr int16_t kStopOneShot = -1;
inline constexpr int16_t kStopBreakpoint = -2;
enum class StepMode : int32_t { kInto = 0, kOut = 1, kOver = 2 };

struct StopRecord {
  int16_t kind = kStopFree;
  uint32_t subprogramId = 0;
  int32_t value = 0;  // a code offset, or the step mode of a one-shot request for subprogram 0
  bool operator==(const StopRecord&) const = default;
};

struct CallFrame {
  uint32_t subprogramId = 0;
  int32_t offset = 0;  // code offset of the current statement
  bool operator==(const CallFrame&) const = default;
};

// Bytes of the value request language (a variable reference of the statement code).
inline constexpr uint8_t kRequestVariable = 0x38;  // 32-bit variable key follows
inline constexpr uint8_t kRequestMember = 0x39;    // 32-bit member number from 1, 32-bit 0
inline constexpr uint8_t kRequestIndex = 0x3A;     // followed by kRequestIndexNumber
inline constexpr uint8_t kRequestIndexNumber = 0x3B;  // 32-bit flat element number from 1
inline constexpr uint8_t kRequestEnd = 0x37;

// One step down from a variable: an array element (flat number from 1) or a member (from 1).
struct RequestStep {
  bool member = false;
  uint32_t number = 1;
};

// The request bytes for a variable and a path below it.
std::string BuildValueRequest(uint32_t key, const std::vector<RequestStep>& steps);
// Reads the request at the front of `data` (other bytes may follow it): its length, or 0 for
// bytes that do not hold a whole request within `size`.
size_t ParseValueRequest(const uint8_t* data, size_t size, uint32_t* key, std::vector<RequestStep>* steps);

// An entry of the descriptor block: a variable key and its array dimensions (none: not an array).
struct VariableDescriptor {
  uint32_t key = 0;
  bool isArray = false;
  std::vector<int32_t> dims;
  bool operator==(const VariableDescriptor&) const = default;
};
std::string EncodeDescriptors(const std::vector<VariableDescriptor>& entries);
// False for a truncated block (an entry cut short); dimensions must not be negative.
bool DecodeDescriptors(const uint8_t* data, size_t size, std::vector<VariableDescriptor>* entries);

// How long either side waits for the lock before it gives up (a peer that died holding it).
inline constexpr int kLockTimeoutMilliseconds = 2000;

// A view of one channel block of kChannelSize bytes, whose first byte is aligned to 4.
class DebugChannel {
 public:
  explicit DebugChannel(uint8_t* block) : b_(block) {}
  uint8_t* data() const { return b_; }

  void Clear();

  // The spin lock: waits while the word is not 0, then takes it; false when it stayed held
  // for `timeoutMilliseconds` (the caller reports the failure). Unlock gives it back.
  bool Lock(int timeoutMilliseconds = kLockTimeoutMilliseconds);
  void Unlock();

  Command ControlWord() const;  // kNone for a value outside the command table
  uint16_t RawControlWord() const;
  void SetControlWord(Command c);
  // Waits until the program has cleared the command word; false after the time given.
  bool WaitForControlClear(int timeoutMilliseconds) const;

  // Stop records 0 to 100 (other indexes read as free and are not written).
  StopRecord Stop(int index) const;
  void SetStop(int index, const StopRecord& r);

  uint16_t RawStatus() const;
  void SetStatus(Status s);
  int32_t StatusValue() const;
  void SetStatusValue(int32_t v);
  int32_t StatusPosition() const;
  void SetStatusPosition(int32_t v);
  // The error text: cut to what fits with its zero; read up to the zero or the field's end.
  std::string StatusText() const;
  void SetStatusText(std::string_view text);

  // Innermost first; at most 100 frames, ended by a frame of subprogram 0 when fewer.
  std::vector<CallFrame> CallStack() const;
  void SetCallStack(const std::vector<CallFrame>& frames);

  // The variable access area, addressed by offsets from the block's start (6 to 1103); reads
  // outside it give 0 and writes outside it are dropped.
  uint32_t AccessU32(size_t offset) const;
  void SetAccessU32(size_t offset, uint32_t v);
  // Copies bytes into the area at `offset`; false when they do not fit.
  bool PutAccessBytes(size_t offset, const void* data, size_t size);
  // A zero-terminated text of the area from `offset` (up to the area's end).
  std::string AccessText(size_t offset) const;
  bool PutAccessText(size_t offset, std::string_view text);
  // True when [offset, offset + size) lies inside the area.
  static bool InAccessArea(size_t offset, size_t size) {
    return offset >= kAccessOffset && size <= kAccessSize && offset - kAccessOffset <= kAccessSize - size;
  }

 private:
  uint8_t* b_;
};

}  // namespace lumo::debug
