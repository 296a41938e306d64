#pragma once
// The compiled form of a program: per subprogram a function of typed register instructions over
// the slots of its frame, plus the program's global slots. The statement code is compiled once
// when the program is loaded; while it runs nothing is decoded or looked up by name.
//
// Operands a, b and c are frame slot numbers unless the instruction says otherwise. Every
// instruction keeps the code offset of the statement it was compiled from, so errors and the
// call stack name the statement.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/rt_value.h"

namespace lumo {
struct SourceNames;
}

namespace lumo::rt {

// The instruction set, one row per instruction: name and what it does.
#define LUMO_RT_OPS(X)                                                                   \
  /* constants and moves */                                                              \
  X(LoadI, "a = 32-bit immediate b")                                                     \
  X(LoadL, "a = 64-bit immediate k.l")                                                   \
  X(LoadD, "a = double immediate k.d")                                                   \
  X(LoadS, "a = string constant b of the program (retained)")                            \
  X(MovI, "a = b (32-bit)")                                                              \
  X(MovL, "a = b (64-bit)")                                                              \
  X(MovD, "a = b (double)")                                                              \
  X(MovS, "a = b (counted object)")                                                      \
  X(GetGI, "a = global b (32-bit)")                                                      \
  X(GetGL, "a = global b (64-bit)")                                                      \
  X(GetGD, "a = global b (double)")                                                      \
  X(GetGS, "a = global b (counted object)")                                              \
  X(SetGI, "global a = b (32-bit)")                                                      \
  X(SetGL, "global a = b (64-bit)")                                                      \
  X(SetGD, "global a = b (double)")                                                      \
  X(SetGS, "global a = b (counted object)")                                              \
  /* places: references to slots, elements of arrays and members of records */           \
  X(RefL, "a = address of frame slot b")                                                 \
  X(RefG, "a = address of global b")                                                     \
  X(LoadRI, "a = *b (32-bit)")                                                           \
  X(LoadRL, "a = *b (64-bit)")                                                           \
  X(LoadRD, "a = *b (double)")                                                           \
  X(LoadRS, "a = *b (counted object)")                                                   \
  X(StoreRI, "*a = b (32-bit)")                                                          \
  X(StoreRL, "*a = b (64-bit)")                                                          \
  X(StoreRD, "*a = b (double)")                                                          \
  X(StoreRS, "*a = b (counted object)")                                                  \
  X(ElemW, "a = address of the element of array *b at index list c, for writing")        \
  X(ElemR, "a = address of the element of array *b at index list c, for reading")        \
  X(FieldW, "a = address of member c of record *b (layout k.l), for writing")            \
  X(FieldR, "a = address of member c of record *b, for reading")                         \
  X(InitArr, "a = a new array of spec b")                                                \
  X(LoadA, "a = constant array b of the program (a constant set; retained)")             \
  /* conversions */                                                                      \
  X(I2L, "a = (int64) b")                                                                \
  X(I2D, "a = (double) b")                                                               \
  X(L2D, "a = (double) b.l")                                                             \
  X(L2I, "a = (int32) b.l, wrapping")                                                    \
  X(D2I, "a = b.d truncated toward zero; error outside the 32-bit range")                \
  X(D2L, "a = b.d truncated toward zero; error outside the 64-bit range")                \
  X(D2F, "a = b.d rounded to single precision")                                          \
  X(WrapByte, "a = b & 0xFF")                                                            \
  X(WrapShort, "a = (int16) b")                                                          \
  X(BoolOf, "a = (b != 0)")                                                              \
  /* arithmetic */                                                                       \
  X(AddI, "a = b + c (32-bit, wrapping)")                                                \
  X(SubI, "a = b - c")                                                                   \
  X(MulI, "a = b * c")                                                                   \
  X(IDivI, "a = b / c toward zero; error when c is 0")                                   \
  X(ModI, "a = b % c; error when c is 0")                                                \
  X(NegI, "a = -b")                                                                      \
  X(AddL, "a = b + c (64-bit, wrapping)")                                                \
  X(SubL, "a = b - c")                                                                   \
  X(MulL, "a = b * c")                                                                   \
  X(IDivL, "a = b / c toward zero; error when c is 0")                                   \
  X(ModL, "a = b % c; error when c is 0")                                                \
  X(NegL, "a = -b")                                                                      \
  X(AddD, "a = b + c (double)")                                                          \
  X(SubD, "a = b - c")                                                                   \
  X(MulD, "a = b * c")                                                                   \
  X(DivD, "a = b / c; error when c is 0")                                                \
  X(IDivD, "a = trunc(b / c); error when c is 0")                                        \
  X(ModD, "a = fmod(b, c); error when c is 0")                                           \
  X(NegD, "a = -b")                                                                      \
  X(AddIK, "a = b + immediate c (32-bit)")                                               \
  /* comparisons: a = 1 or 0 */                                                          \
  X(EqI, "b == c") X(NeI, "b != c") X(LtI, "b < c") X(GtI, "b > c")                     \
  X(LeI, "b <= c") X(GeI, "b >= c")                                                      \
  X(EqL, "b == c") X(NeL, "b != c") X(LtL, "b < c") X(GtL, "b > c")                     \
  X(LeL, "b <= c") X(GeL, "b >= c")                                                      \
  X(EqD, "b == c") X(NeD, "b != c") X(LtD, "b < c") X(GtD, "b > c")                     \
  X(LeD, "b <= c") X(GeD, "b >= c")                                                      \
  X(EqS, "b == c (bytes)") X(NeS, "b != c") X(LtS, "b < c") X(GtS, "b > c")             \
  X(LeS, "b <= c") X(GeS, "b >= c")                                                      \
  X(NotB, "a = !b")                                                                      \
  /* strings */                                                                          \
  X(ConcatS, "a = b + c (a new string, or b appended in place when a is b)")             \
  X(StartsS, "a = 1 when text b begins with text c (近似等于), else 0")                  \
  /* jumps: c is the target instruction */                                               \
  X(Jmp, "jump")                                                                         \
  X(JmpF, "jump when slot a is 0")                                                       \
  X(JmpT, "jump when slot a is not 0")                                                   \
  /* compare and jump unless the comparison of a and b holds (in the order Eq, Ne, Lt,   \
     Gt, Le, Ge like the comparisons above) */                                           \
  X(JnEqI, "") X(JnNeI, "") X(JnLtI, "") X(JnGtI, "") X(JnLeI, "") X(JnGeI, "")         \
  X(JnEqD, "") X(JnNeD, "") X(JnLtD, "") X(JnGtD, "") X(JnLeD, "") X(JnGeD, "")         \
  /* the same against the 32-bit immediate b */                                          \
  X(JnEqIK, "") X(JnNeIK, "") X(JnLtIK, "") X(JnGtIK, "") X(JnLeIK, "") X(JnGeIK, "")   \
  /* elements of a local array by one index: bounds checked, copy on write */            \
  X(ArrGetI, "a = array b [index c] (32-bit)")                                           \
  X(ArrGetL, "a = array b [index c] (64-bit)")                                           \
  X(ArrGetD, "a = array b [index c] (double)")                                           \
  X(ArrGetS, "a = array b [index c] (counted object)")                                   \
  X(ArrSetI, "array a [index b] = c (32-bit)")                                           \
  X(ArrSetL, "array a [index b] = c (64-bit)")                                           \
  X(ArrSetD, "array a [index b] = c (double)")                                           \
  X(ArrSetS, "array a [index b] = c (counted object)")                                   \
  /* calls: c indexes the function's call table */                                       \
  X(Call, "call subprogram; result into a (-1 none)")                                    \
  X(CallPtr, "call the subprogram whose pointer is in slot b; its result is dropped")    \
  X(CallNative, "call library command; result into a (-1 none)")                         \
  X(Ret, "return slot a (-1 none)")                                                      \
  X(End, "end the program")                                                              \
  X(Fail, "raise run-time error b (a message of the program's table)")                   \
  X(Stmt, "a statement line begins: the machine's statement hook is told (only in code compiled with statement hooks)")

enum class Op : uint16_t {
#define LUMO_RT_OP_ENUM(name, what) k##name,
  LUMO_RT_OPS(LUMO_RT_OP_ENUM)
#undef LUMO_RT_OP_ENUM
};

struct Instr {
  Op op;
  int32_t a = 0, b = 0, c = 0;
  union {
    int64_t l;
    double d;
  } k{0};
  int32_t statement = 0;  // code offset of the statement this instruction belongs to
};

// An argument of a call: the slot that holds it and its kind (a library command taking a
// general-type parameter sees the kind). A command that works on the caller's variable gets
// its address (kind kRef) with the kind of the variable and, for an array, its array spec.
struct CallArg {
  int32_t slot;
  Kind kind;
  Kind target = Kind::kVoid;
  int32_t spec = -1;
};

struct Machine;
struct NativeArgs;
using NativeFn = void (*)(Machine& m, const NativeArgs& args, Slot* result);

struct CallSite {
  int32_t function = -1;      // Call: the callee
  NativeFn native = nullptr;  // CallNative: the command
  Kind resultKind = Kind::kVoid;
  int32_t resultSpec = -1;  // CallNative returning an array: its array spec
  std::vector<CallArg> args;
  const void* context = nullptr;  // CallNative: data of the command (NativeArgs::context)
};

// Where a variable of the program lives, by its item id, for the debugger's variable access:
// a frame slot or (global) a global slot; a 参考 parameter's slot holds the address of the
// caller's variable. `spec` is the array spec of an array, `layout` the record layout of a
// record (-1 else).
struct VariablePlace {
  uint32_t id = 0;
  int32_t slot = -1;
  Kind kind = Kind::kVoid;
  int32_t spec = -1;
  int32_t layout = -1;
  bool global = false;
  bool byRef = false;
};

struct Function {
  std::vector<std::vector<int32_t>> indexLists;  // ElemW / ElemR: the slots of the indexes
  uint32_t subprogramId = 0;
  std::string name;
  Kind returnKind = Kind::kVoid;
  std::vector<Kind> slotKinds;  // parameters first, then locals, then temporaries
  int32_t parameterCount = 0;
  std::vector<int32_t> countedSlots;  // slots released when the frame ends
  std::vector<Instr> code;
  std::vector<CallSite> calls;
  std::vector<VariablePlace> variables;  // parameters, then locals, in table order
};

struct Program {
  TypeTables types;  // user data types and array types; objects point into them
  std::vector<std::pair<int32_t, int32_t>> globalArrays;  // (global slot, array spec) made at start
  std::vector<Function> functions;
  std::vector<Kind> globalKinds;
  std::vector<Slot> globals;
  std::vector<VariablePlace> globalVariables;  // global and program-set variables
  std::vector<Bytes*> strings;        // string constants, each holding one reference
  std::vector<Array*> arrays;         // constant sets, each holding one reference
  // The record of zero values of each user data type, made when a record that was never
  // written is first read (its fixed-size array members have their declared members). Only
  // read: every write into a record goes to a record of the variable's own.
  std::vector<Record*> zeroRecords;
  Record* ZeroRecord(int32_t layout);
  std::vector<std::string> messages;  // texts of the Fail instruction
  // Data of the call sites' contexts (DLL commands, commands of other libraries).
  std::vector<std::shared_ptr<void>> nativeData;
  int32_t startFunction = -1;         // _启动子程序, or -1
  // Subprogram names and statement texts of a built program, whose data leaves them out (null
  // when the model has them); the descriptions of its errors take them from here.
  const SourceNames* sourceNames = nullptr;

  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();
};

}  // namespace lumo::rt
