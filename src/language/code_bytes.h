#pragma once
// The byte vocabulary of statement code. The first byte of every unit of code tells what
// follows: a line kind (a statement or a block marker), a block-body end, a part of a variable
// reference, an argument element, or the end of an argument list.
#include <cstdint>

namespace lumo {

// ---- line kinds
enum LineKind : uint8_t {
  kLineStatement = 0x6A,   // ordinary statement, empty line, draft line (call record follows)
  kLineIf = 0x6B,          // head of a 如果 block (call record)
  kLineIfTrue = 0x6C,      // head of a 如果真 block (call record)
  kLineSwitch = 0x6D,      // start of a 判断 block (marker)
  kLineCase = 0x6E,        // one 判断 branch (call record)
  kLineDefault = 0x6F,     // 默认 branch of a 判断 block (marker)
  kLineLoopHead = 0x70,    // loop head (call record)
  kLineLoopTail = 0x71,    // loop tail (call record)
  kLineIfEnd = 0x72,       // 如果结束 (marker)
  kLineIfTrueEnd = 0x73,   // 如果真结束 (marker)
  kLineSwitchEnd = 0x74,   // 判断结束 (marker)
  kLineUnused = 0x75,      // a marker kind nothing creates
};

// ---- block-body ends: invisible markers closing the statement list of a branch
enum BodyEnd : uint8_t {
  kEndThen = 0x50,      // then-branch of 如果; also where 否则 begins
  kEndElse = 0x51,      // else-branch of 如果
  kEndIfTrue = 0x52,    // body of 如果真
  kEndCase = 0x53,      // body of one 判断 branch
  kEndDefault = 0x54,   // body of the 默认 branch
  kEndLoop = 0x55,      // body of a loop
};

// ---- variable references
enum VariableByte : uint8_t {
  kVarNone = 0x36,    // no variable (a lone byte)
  kVarEnd = 0x37,     // closes a reference
  kVarBegin = 0x38,   // 32-bit id of a variable or window follows
  kVarMember = 0x39,  // 32-bit member id, 32-bit data type code of the owner
  kVarIndex = 0x3A,   // exactly one index item follows
  kVarIndexNumber = 0x3B,  // index item: 32-bit constant index from 1
};

// ---- argument elements
enum ElementByte : uint8_t {
  kArgListEnd = 0x01,     // end of an argument list
  kElemEmpty = 0x16,      // omitted argument
  kElemNumber = 0x17,     // 8-byte double
  kElemLogic = 0x18,      // 16 bits: -1 真, 0 假
  kElemDateTime = 0x19,   // 8-byte double: days since 1899-12-30
  kElemText = 0x1A,       // stored string
  kElemConstant = 0x1B,   // 32-bit id of a user constant or resource
  kElemLibConstant = 0x1C,  // low 16 bits library + 1, high 16 bits constant + 1
  kElemVariable = 0x1D,   // a variable reference follows
  kElemSubPointer = 0x1E, // 32-bit subprogram id (&name)
  kElemSetBegin = 0x1F,   // constant set: elements up to kElemSetEnd
  kElemSetEnd = 0x20,
  kElemCall = 0x21,       // nested call: a call record follows
  kElemRaw = 0x22,        // stored string, skipped by every scan
};

// ---- special library values of a call record
enum SpecialLibrary : uint16_t {
  kLibNoCall = 0xFFFF,          // empty or draft line (command 0)
  kLibSubprogram = 0xFFFE,      // command = subprogram id
  kLibDllCommand = 0xFFFD,      // command = DLL command id
  kLibPointerCall = 0xFFFC,     // call through the subprogram pointer in the target
};
// Library values below this one are indexes into the program's library list.
inline constexpr uint16_t kFirstSpecialLibrary = 0xFFFC;

// ---- call record flags
enum CallFlags : uint16_t {
  kCallExpanded = 0x0001,   // arguments shown one row each
  kCallGenerated = 0x0002,  // written by the system as part of a block skeleton
  kCallBreakpoint = 0x0004,
};

// ---- block kinds of the block table
enum BlockKind : uint8_t {
  kBlockIf = 1,
  kBlockIfTrue = 2,
  kBlockLoop = 3,
  kBlockSwitch = 4,
};

// ---- classes of bytes
constexpr bool IsLineKind(uint8_t b) { return b >= 0x6A && b <= 0x75; }
constexpr bool IsBodyEnd(uint8_t b) { return b >= 0x50 && b <= 0x55; }
constexpr bool IsVariablePart(uint8_t b) { return b >= 0x36 && b <= 0x3B; }
constexpr bool IsElementByte(uint8_t b) { return b >= 0x16 && b <= 0x22; }
// Line kinds followed by a call record; these are the statement rows of the editor.
constexpr bool CarriesCall(uint8_t b) {
  return b == kLineStatement || b == kLineIf || b == kLineIfTrue || b == kLineCase ||
         b == kLineLoopHead || b == kLineLoopTail;
}
// Line kinds and body ends that are single bytes.
constexpr bool IsMarker(uint8_t b) { return (IsLineKind(b) && !CarriesCall(b)) || IsBodyEnd(b); }
constexpr bool IsRealLibrary(uint16_t library) { return library < kFirstSpecialLibrary; }

// A stored string is a 32-bit size counting the terminating NUL, then that many bytes; a size
// below 2 means empty.
inline constexpr uint32_t kStoredStringEmptyBelow = 2;

// Nesting bound of the walk of statement code: constant sets, nested calls and index
// expressions deeper than this are treated as malformed code rather than followed.
inline constexpr int kMaxCodeNesting = 128;

}  // namespace lumo
