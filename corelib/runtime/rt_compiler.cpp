#include "runtime/rt_compiler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "base/le.h"
#include "language/code_bytes.h"
#include "language/code_reader.h"
#include "language/command_codes.h"
#include "libraries/library_manager.h"
#include "model/array_bounds.h"
#include "model/constant_record.h"
#include "model/container_record.h"
#include "model/default_names.h"
#include "model/dll_command.h"
#include "runtime/rt_commands.h"
#include "runtime/rt_compile_objects.h"
#include "runtime/rt_more_commands.h"
#include "runtime/rt_library_calls.h"

namespace lumo::rt {

Kind KindOfType(DataTypeCode type) {
  switch (type) {
    case kTypeByte: return Kind::kByte;
    case kTypeShort: return Kind::kShort;
    case kTypeInt: return Kind::kInt;
    case kTypeInt64: return Kind::kLong;
    case kTypeFloat: return Kind::kFloat;
    case kTypeDouble: return Kind::kDouble;
    case kTypeBool: return Kind::kBool;
    case kTypeDateTime: return Kind::kDateTime;
    case kTypeText: return Kind::kText;
    case kTypeBin: return Kind::kBin;
    case kTypeSubPtr: return Kind::kSubPtr;
    default: return Kind::kVoid;
  }
}

namespace {

// The general parameter types of library commands (通用型, 数值型, ...): an argument keeps the
// kind it has.
constexpr DataTypeCode kAnyType = 0x80000000;
constexpr DataTypeCode kNumericType = 0x80000001;

// The static type of a value: its kind, and for a record its layout, for an array its spec.
struct VarType {
  Kind kind = Kind::kVoid;
  int32_t layout = -1;
  int32_t spec = -1;
  bool operator==(const VarType&) const = default;
};

// The value of a constant of the statement code (a literal, a user or library constant, a
// subprogram pointer as its function number), or of a member of a constant set; kVoid for an
// omitted member.
struct ConstantValue {
  Kind kind = Kind::kVoid;
  double number = 0;
  std::string text;
};

// A constant set compiled into a constant array of the program: the index of its ArraySpec and
// its members, already of that ArraySpec's member kind. The array is made once every function is
// compiled (an array points into the program's table of ArraySpecs, which grows until then).
struct PendingSet {
  int32_t spec = -1;
  std::vector<ConstantValue> members;
};

// Where a variable lives: a slot of the frame or a global slot; a 参考 parameter's slot holds
// the address of the caller's variable.
struct Place {
  int32_t slot = -1;
  VarType type;
  bool global = false;
  bool byRef = false;
};

// A place found by a variable reference: a variable itself, or (`pointer`) a frame slot that
// holds the address of an element or member.
struct Access {
  Place place;
  bool pointer = false;
  int32_t index = -1;  // an element of the local array in place.slot at this index slot
  // A property of the object whose handle is in the frame slot place.slot (place.type is the
  // type of the property's value): read and written through the window system.
  const PropertyAccess* property = nullptr;
};

// A compiled value: the slot that holds it and its kind. `producer` is the one instruction
// that wrote a temporary (so that a store can retarget it), else -1.
struct Operand {
  int32_t slot = -1;
  Kind kind = Kind::kVoid;
  bool temp = false;
  int32_t producer = -1;
  VarType type() const { return {kind, layout, spec}; }
  int32_t layout = -1, spec = -1;  // of records and arrays
};

// Open flow-control blocks while the lines are compiled.
struct Block {
  uint8_t kind = 0;                 // line kind of the head
  int32_t code = 0;                 // command code of a loop head
  std::vector<int32_t> toNext;      // jumps to the next branch / else part
  std::vector<int32_t> toEnd;       // jumps past the block (break in a loop)
  std::vector<int32_t> toContinue;  // 到循环尾 in a loop
  int32_t loopStart = -1;
  int32_t counter = -1, limit = -1, step = -1;  // hidden slots of counted loops
  Access variable;                  // the loop variable of 容器循环首
};

// Command numbers of the core library that the compiler itself carries out.
constexpr int32_t kCoreContinue = 11;
constexpr int32_t kCoreBreak = 12;
constexpr int32_t kCoreReturn = 13;
constexpr int32_t kCoreEnd = 14;

// Core commands that work on the caller's variables: the parameters that must be given a
// variable, which the command receives by address, and the parameters whose values are checked
// against such a variable. A position of a repeated last parameter covers every argument from
// there on. 连续赋值 is compiled into one assignment per variable.
enum class ArgRule : uint8_t {
  kVariable,      // any variable
  kSameVariable,  // a variable of exactly the type of the variable at position 0
  kTextOrNumber,  // a variable of 文本型 or of a numeric type
  kArray,         // an array variable (with members of the parameter's type when it names one)
  kArrayData,     // an array with members of the type of the array at position 0
  kMember,        // a member for the array at position 0 (converted to its type), or an array of them
};

struct CommandArgRule {
  int32_t command;
  int32_t position;
  ArgRule rule;
};

constexpr int32_t kCoreStore = 55;  // 连续赋值

constexpr CommandArgRule kCommandArgRules[] = {
    {55, 1, ArgRule::kVariable},                                // 连续赋值
    {56, 0, ArgRule::kVariable},  {56, 1, ArgRule::kSameVariable},  // 交换容器
    {57, 0, ArgRule::kVariable},                                // 取容器数据地址
    {58, 0, ArgRule::kVariable},                                // 取容器地址
    {59, 0, ArgRule::kArray},                                   // 重定义数组
    {61, 0, ArgRule::kArray},                                   // 取数组下标
    {62, 0, ArgRule::kArray},     {62, 1, ArgRule::kArrayData},     // 复制数组
    {63, 0, ArgRule::kArray},     {63, 1, ArgRule::kMember},        // 加入成员
    {64, 0, ArgRule::kArray},     {64, 2, ArgRule::kMember},        // 插入成员
    {65, 0, ArgRule::kArray},                                   // 删除成员
    {66, 0, ArgRule::kArray},                                   // 清除数组
    {67, 0, ArgRule::kArray},                                   // 数组排序
    {68, 0, ArgRule::kArray},                                   // 数组清零
    {70, 0, ArgRule::kArray},                                   // 取命令行
    {169, 3, ArgRule::kTextOrNumber},                           // 输入框
};

// The rule of parameter `index` of core command `command`, or null.
const CommandArgRule* RuleOf(int32_t command, int32_t index) {
  for (const CommandArgRule& r : kCommandArgRules)
    if (r.command == command && r.position == index) return &r;
  return nullptr;
}

bool NeedsVariable(ArgRule r) {
  return r == ArgRule::kVariable || r == ArgRule::kSameVariable || r == ArgRule::kTextOrNumber ||
         r == ArgRule::kArray;
}

// "第三个" for 3.
std::string Ordinal(size_t n) {
  static const char* const kDigits[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  return std::string("第") + (n >= 1 && n <= 10 ? kDigits[n - 1] : std::to_string(n).c_str()) + "个";
}

int Rank(Kind k) {
  switch (k) {
    case Kind::kByte: case Kind::kShort: case Kind::kInt: return 1;
    case Kind::kLong: return 2;
    case Kind::kFloat: case Kind::kDouble: case Kind::kDateTime: return 3;
    default: return 0;
  }
}
Kind ArithmeticKind(int rank) { return rank == 1 ? Kind::kInt : rank == 2 ? Kind::kLong : Kind::kDouble; }

const char* KindName(Kind k) {
  switch (k) {
    case Kind::kByte: return "字节型";
    case Kind::kShort: return "短整数型";
    case Kind::kInt: return "整数型";
    case Kind::kLong: return "长整数型";
    case Kind::kFloat: return "小数型";
    case Kind::kDouble: return "双精度小数型";
    case Kind::kBool: return "逻辑型";
    case Kind::kDateTime: return "日期时间型";
    case Kind::kText: return "文本型";
    case Kind::kBin: return "字节集";
    case Kind::kSubPtr: return "子程序指针";
    case Kind::kArray: return "数组";
    case Kind::kRecord: return "自定义数据类型";
    case Kind::kObject: return "窗口或窗口单元";
    default: return "无值";
  }
}

// Thrown where compilation cannot go on. Inside a statement line it makes that line a Fail
// instruction; `damaged` (code, tables or block structure that cannot be read) ends the whole
// compile instead.
struct Failure {
  bool damaged = false;
};

class ProgramCompiler;

class FunctionCompiler {
 public:
  FunctionCompiler(ProgramCompiler& pc, const Subprogram& sub, Function& fn, VarType returnType);
  void Compile();

 private:
  // ---- slots
  int32_t NewSlot(Kind k) {
    fn_.slotKinds.push_back(k);
    if (IsCounted(k)) fn_.countedSlots.push_back(int32_t(fn_.slotKinds.size() - 1));
    return int32_t(fn_.slotKinds.size() - 1);
  }
  int32_t Temp(Kind k) {
    auto& pool = free_[size_t(k)];
    int32_t s;
    if (!pool.empty()) {
      s = pool.back();
      pool.pop_back();
    } else {
      s = NewSlot(k);
    }
    used_.push_back(s);
    return s;
  }
  void FreeStatementTemps() {
    for (int32_t s : used_) free_[size_t(fn_.slotKinds[size_t(s)])].push_back(s);
    used_.clear();
  }

  // ---- emitting
  int32_t Emit(Op op, int32_t a = 0, int32_t b = 0, int32_t c = 0) {
    Instr in;
    in.op = op;
    in.a = a;
    in.b = b;
    in.c = c;
    in.statement = statement_;
    fn_.code.push_back(in);
    return int32_t(fn_.code.size() - 1);
  }
  int32_t Here() const { return int32_t(fn_.code.size()); }
  void PatchTo(const std::vector<int32_t>& jumps, int32_t target) {
    for (int32_t j : jumps) fn_.code[size_t(j)].c = target;
  }
  [[noreturn]] void Fail(std::string message);
  // Damage that leaves the rest of the subprogram unreadable: the compile fails.
  [[noreturn]] void Damaged(std::string message);

  // ---- values
  Operand Element(int32_t pos);
  // The value of the element at `pos` as a value of type `t`: a constant set given to an array
  // becomes an array of `t`'s members.
  Operand ValueAs(int32_t pos, const VarType& t) {
    if (code_.At(pos) == kElemSetBegin && t.kind == Kind::kArray) return ConstantSet(pos, &t);
    return Convert(Element(pos), t);
  }
  Operand Constant(Kind k, double number, std::string_view text);
  // The value of the constant element at `pos` of `code` (the statement code, or the value of a
  // user constant).
  ConstantValue ConstantElement(CodeView code, int32_t pos);
  // A constant converted to kind `to` as Convert converts a value while the program runs.
  ConstantValue ConvertConstant(const ConstantValue& c, Kind to);
  // The constant set at `pos` as a constant array: of the members of `want` when that is an
  // array type, else of the kind of its own members (numbers the widest of them).
  Operand ConstantSet(int32_t pos, const VarType* want);
  // The zero value of a type (an omitted 可空 argument): a fresh temporary.
  Operand Zero(const VarType& t) {
    if (IsCounted(t.kind)) {
      Operand o{Temp(t.kind), t.kind, true, -1, t.layout, t.spec};
      o.producer = Emit(Op::kMovS, o.slot, NullSlot());
      return o;
    }
    return Constant(t.kind, 0, {});
  }
  // A frame slot that always holds null (the zero of every object kind).
  int32_t NullSlot() {
    if (nullSlot_ < 0) nullSlot_ = NewSlot(Kind::kRef);
    return nullSlot_;
  }
  int32_t nullSlot_ = -1;
  // When `v` is an integer constant loaded by the last instruction, takes that instruction
  // back and gives the constant (so that the user of the value can carry it as an immediate).
  bool TakeImmediate(const Operand& v, int32_t* value) {
    if (!v.temp || v.kind != Kind::kInt || v.producer != Here() - 1 || fn_.code.back().op != Op::kLoadI) return false;
    *value = fn_.code.back().b;
    fn_.code.pop_back();
    return true;
  }
  uint32_t destVariable_ = 0;  // the plain local an assignment computes its value into
  // Whether the code from `from` to `to` holds a reference to variable `id`.
  bool Mentions(int32_t from, int32_t to, uint32_t id) const {
    for (int32_t p = from; p + 5 <= to; ++p)
      if (code_.data[p] == kVarBegin && LoadLE32(code_.data + p + 1) == id) return true;
    return false;
  }
  Operand Variable(int32_t pos);
  Access Resolve(int32_t reference, bool write);
  // A temporary holding the handle of window, unit or menu item `id`.
  int32_t ObjectHandle(uint32_t id);
  int32_t Address(const Access& a);  // a frame slot holding the address of the place
  Operand Convert(Operand v, Kind to);
  Operand Call(int32_t pos, int32_t dest = -1);
  Operand PointerCall(const CallRecord& call, const std::vector<int32_t>& args);
  // A method of the object in `object` (a member command of the core library).
  Operand MethodCall(int32_t command, Operand object, const std::vector<int32_t>& args, int32_t dest);
  // A call of a library function of the run time with its context: the result in a
  // temporary (or `dest`) of `kind` (a record of `layout`).
  Operand NativeCall(NativeFn fn, const void* context, std::vector<CallArg> args, Kind kind, int32_t layout,
                     int32_t dest = -1);
  // 连续赋值: the value assigned to every variable after it, as the assignment does.
  void StoreMany(const std::vector<int32_t>& args, const std::string& quotedName);
  // What is wrong when the argument at `position` breaks its variable rule.
  std::string VariableRuleMessage(const std::string& quotedName, size_t position, ArgRule rule, int32_t command);
  // Whether two variables can exchange their values: the same kind, record type or member type.
  bool SameType(const VarType& a, const VarType& b) const;
  // The address of by-reference argument `i` of type `t`: the caller's variable when one of
  // exactly that type is given (else `mismatch` is the error), a temporary holding the
  // converted value of any other argument, or the zero value of an omitted one.
  int32_t ReferenceArgument(const std::vector<int32_t>& args, int32_t i, const VarType& t,
                            const std::string& mismatch);
  Operand DllCall(const CallRecord& call, const std::vector<int32_t>& args, int32_t dest);
  Operand LibraryCall(const CallRecord& call, const std::vector<int32_t>& args, int32_t dest);
  void CommandArguments(int32_t library, int32_t command, const std::vector<int32_t>& args, CallSite* site);
  Operand Operator(int32_t code, const CallRecord& call, int32_t dest);
  Operand Arithmetic(int32_t code, Operand a, Operand b, int32_t dest);
  Operand Compare(int32_t code, Operand a, Operand b, int32_t dest);
  Operand Logic(int32_t code, const CallRecord& call, int32_t dest);
  void Assign(int32_t referencePos, int32_t valuePos);
  void Store(const Access& a, Operand v);
  Operand Load(const Access& a);
  static Access Local(int32_t slot, Kind k) { return Access{Place{slot, VarType{k}, false, false}, false}; }
  Operand Convert(Operand v, const VarType& to);
  std::vector<int32_t> Arguments(const CallRecord& call);
  Operand Result(Kind k, int32_t dest) {
    if (k == Kind::kVoid) return {};
    if (dest >= 0 && fn_.slotKinds[size_t(dest)] == k) return {dest, k, false, -1};
    return {Temp(k), k, true, -1};
  }

  // ---- lines
  void Line(int32_t pos);
  // Replaces what the line at `pos` compiled into by one Fail instruction raising
  // pc_.failure's message, keeping the flow-control blocks whole around it.
  void FailedLine(int32_t pos, int32_t firstInstruction, size_t openBlocks);
  void Statement(const CallRecord& call, int32_t pos);
  void LoopHead(const CallRecord& call, Block& b);
  void LoopTail(const CallRecord& call, Block& b);
  Block* InnermostLoop();
  // The condition argument of a 如果, 如果真 or 判断 line, compiled into a jump taken when
  // it is false (or, `whenTrue`, when it is true); returns the jump to patch.
  int32_t Condition(const CallRecord& call, bool whenTrue = false) {
    std::vector<int32_t> args = Arguments(call);
    if (args.empty() || code_.At(args[0]) == kElemEmpty) Fail("流程控制命令缺少条件。");
    return Branch(args[0], whenTrue);
  }
  int32_t Branch(int32_t element, bool whenTrue);

  ProgramCompiler& pc_;
  const Subprogram& sub_;
  Function& fn_;
  CodeView code_;
  std::unordered_map<uint32_t, Place> locals_;
  std::vector<Block> blocks_;
  std::vector<std::vector<int32_t>> free_{size_t(Kind::kCount)};
  std::vector<int32_t> used_;
  int32_t statement_ = 0;
  VarType returnType_;
};

class ProgramCompiler {
 public:
  ProgramCompiler(const ProgramModel& model, const LibraryLookup& libs, Program& program)
      : model(model), libs(libs), program(program), objects(model, libs, program) {}

  bool Run(CompileError* error, std::vector<CompileError>* diagnostics) {
    diagnostics_ = diagnostics;
    try {
      for (int32_t i = 0, n = model.userTypes().Count(); i < n; ++i) LayoutOf(model.userTypes().IdAt(i).value);
      // Globals: the global variables and every program set's variables, one slot each.
      AddGlobals(model.globals());
      for (int32_t i = 0, n = model.programSets().Count(); i < n; ++i)
        if (const ProgramSet* set = model.programSets().Find(model.programSets().IdAt(i)))
          AddGlobals(set->variables);
    } catch (const Failure&) {
      *error = failure;
      return false;
    }
    const SubprogramTable& subs = model.subprograms();
    for (int32_t i = 0, n = subs.Count(); i < n; ++i) {
      ItemId id = subs.IdAt(i);
      functionOf[id.value] = i;
      Function f;
      f.subprogramId = id.value;
      if (const Subprogram* s = subs.Find(id)) {
        f.name = s->name;
        try {
          returnTypes.push_back(TypeOf(s->returnType, false));
        } catch (const Failure&) {
          *error = failure;
          error->subprogramId = id.value;
          return false;
        }
        f.returnKind = returnTypes.back().kind;
        // A built program names its start subprogram by id (names are not stored in it); a
        // program read from its source file by name.
        const bool startById = model.startItem.kind() == kKindSubprogram;
        if (startById ? id == model.startItem : s->name == kStartSubprogramItemName)
          program.startFunction = i;
      } else {
        returnTypes.push_back(VarType{});
      }
      program.functions.push_back(std::move(f));
    }
    for (int32_t i = 0, n = subs.Count(); i < n; ++i) {
      const Subprogram* s = subs.Find(subs.IdAt(i));
      if (!s) continue;
      try {
        FunctionCompiler(*this, *s, program.functions[size_t(i)], returnTypes[size_t(i)]).Compile();
      } catch (const Failure&) {
        *error = failure;
        error->subprogramId = subs.IdAt(i).value;
        return false;
      }
    }
    for (const PendingSet& set : sets) {
      std::vector<Slot> members;
      for (const ConstantValue& c : set.members) {
        Slot v;
        v.l = 0;
        if (IsCounted(c.kind)) v.b = NewBytes(c.text.data(), int32_t(c.text.size()));
        else if (InDouble(c.kind)) v.d = c.number;
        else if (c.kind == Kind::kLong) v.l = int64_t(c.number);
        else v.i = int32_t(c.number);
        members.push_back(v);
      }
      program.arrays.push_back(NewListArray(program.types, set.spec, std::move(members)));
    }
    return true;
  }

  int32_t String(std::string_view text) {
    auto it = strings.find(std::string(text));
    if (it != strings.end()) return it->second;
    program.strings.push_back(NewBytes(text.data(), int32_t(text.size())));
    int32_t index = int32_t(program.strings.size() - 1);
    strings.emplace(std::string(text), index);
    return index;
  }

  const ProgramModel& model;
  const LibraryLookup& libs;
  Program& program;
  ProgramObjects objects;  // windows, units and the library types held as objects or records
  std::unordered_map<uint32_t, Place> globals;
  std::unordered_map<uint32_t, int32_t> functionOf;
  std::vector<VarType> returnTypes;  // per function
  std::unordered_map<std::string, int32_t> strings;
  std::vector<PendingSet> sets;  // program.arrays in the same order, made at the end
  CompileError failure;
  CompileOptions options;
  std::vector<CompileError>* diagnostics_ = nullptr;

  [[noreturn]] void Fail(std::string message) {
    failure.message = std::move(message);
    throw Failure{};
  }

  // The static type of a value of a declared data type (an array when `array`).
  VarType TypeOf(DataTypeCode type, bool array, const std::vector<int32_t>& dims = {}) {
    VarType t;
    if (IsUserTypeCode(type)) {
      t.kind = Kind::kRecord;
      t.layout = LayoutOf(type);
    } else {
      t.kind = KindOfType(type);
      if (t.kind == Kind::kVoid && type != 0) t.kind = objects.KindOfType(type, &t.layout);
    }
    if (!array) return t;
    ArraySpec spec;
    spec.element = t.kind;
    spec.layout = t.layout;
    spec.dims = dims;
    program.types.arrays.push_back(std::move(spec));
    return VarType{Kind::kArray, -1, int32_t(program.types.arrays.size() - 1)};
  }

  // The type a container record declares.
  VarType TypeOf(const ContainerRecord& r) {
    std::vector<int32_t> dims = ArrayDimensions(r.bounds.data(), int32_t(r.bounds.size()));
    bool array = (!r.bounds.empty() && r.bounds[0] != 0) || (r.flags & kContainerArray);
    return TypeOf(r.type, array, dims);
  }

  // The layout of a user data type, made on first use.
  int32_t LayoutOf(uint32_t typeId) {
    if (auto it = layoutOf.find(typeId); it != layoutOf.end()) {
      if (it->second < 0) Fail("自定义数据类型不能直接或间接地包含它自己。");
      return it->second;
    }
    const UserType* u = model.userTypes().Find(ItemId(typeId));
    if (!u) Fail("使用了不存在的自定义数据类型。");
    layoutOf[typeId] = -1;  // being built
    RecordLayout layout;
    for (int32_t i = 0, n = u->members.Count(); i < n; ++i) {
      ContainerRecord r;
      int32_t length = 0;
      const uint8_t* rec = u->members.At(i, &length);
      if (!rec || !ContainerRecord::Parse(rec, length, r)) Fail("自定义数据类型的成员表已损坏。");
      VarType t = TypeOf(r);
      layout.kinds.push_back(t.kind);
      layout.layouts.push_back(t.layout);
      layout.arrays.push_back(t.spec);
    }
    program.types.layouts.push_back(std::move(layout));
    int32_t index = int32_t(program.types.layouts.size() - 1);
    layoutOf[typeId] = index;
    return index;
  }

  // A new global slot of a type (arrays with dimensions are made when the program starts).
  Place NewGlobal(const VarType& t) {
    Place p;
    p.type = t;
    p.global = true;
    p.slot = int32_t(program.globals.size());
    Slot zero;
    zero.l = 0;
    program.globals.push_back(zero);
    program.globalKinds.push_back(t.kind);
    if (t.kind == Kind::kArray) program.globalArrays.push_back({p.slot, t.spec});
    return p;
  }

 private:
  void AddGlobals(const ContainerTable& table) {
    for (int32_t i = 0, n = table.Count(); i < n; ++i) {
      int32_t length = 0;
      const uint8_t* rec = table.At(i, &length);
      ContainerRecord r;
      if (!rec || !ContainerRecord::Parse(rec, length, r)) continue;
      const Place p = NewGlobal(TypeOf(r));
      globals[table.IdAt(i).value] = p;
      program.globalVariables.push_back({table.IdAt(i).value, p.slot, p.type.kind, p.type.spec, p.type.layout, true, false});
    }
  }

  std::unordered_map<uint32_t, int32_t> layoutOf;
};

FunctionCompiler::FunctionCompiler(ProgramCompiler& pc, const Subprogram& sub, Function& fn,
                                   VarType returnType)
    : pc_(pc), sub_(sub), fn_(fn), returnType_(returnType) {
  code_ = CodeView{sub.Block(kCodeBlockCount).data(), sub.Block(kCodeBlockCount).size()};
}

void FunctionCompiler::Fail(std::string message) {
  pc_.failure.message = std::move(message);
  pc_.failure.statement = statement_;
  throw Failure{};
}

void FunctionCompiler::Damaged(std::string message) {
  pc_.failure.message = std::move(message);
  pc_.failure.statement = statement_;
  throw Failure{true};
}

void FunctionCompiler::Compile() {
  auto addLocals = [&](const ContainerTable& table, bool parameters) {
    for (int32_t i = 0, n = table.Count(); i < n; ++i) {
      int32_t length = 0;
      const uint8_t* rec = table.At(i, &length);
      ContainerRecord r;
      if (!rec || !ContainerRecord::Parse(rec, length, r)) Fail("子程序的容器表已损坏。");
      VarType t = pc_.TypeOf(r);
      Place p;
      if (!parameters && (r.flags & kContainerStatic)) {
        // A static local keeps its value between calls: it lives among the globals.
        p = pc_.NewGlobal(t);
      } else if (parameters && (r.flags & kContainerByRef)) {
        p.type = t;
        p.byRef = true;
        p.slot = NewSlot(Kind::kRef);
      } else {
        p.type = t;
        p.slot = NewSlot(t.kind == Kind::kVoid ? Kind::kInt : t.kind);
        // A local array with dimensions is made afresh at every call.
        if (!parameters && t.kind == Kind::kArray && !pc_.program.types.arrays[size_t(t.spec)].dims.empty())
          Emit(Op::kInitArr, p.slot, t.spec);
      }
      locals_[table.IdAt(i).value] = p;
      fn_.variables.push_back({table.IdAt(i).value, p.slot, p.type.kind, p.type.spec, p.type.layout, p.global, p.byRef});
    }
  };
  addLocals(sub_.parameters, true);
  fn_.parameterCount = int32_t(fn_.slotKinds.size());
  addLocals(sub_.locals, false);

  int32_t pos = 0;
  while (pos < code_.size) {
    int32_t length = UnitLength(code_, pos);
    if (length <= 0) Damaged("子程序的代码已损坏，无法运行。");
    const int32_t first = Here();
    const size_t open = blocks_.size();
    try {
      Line(pos);
    } catch (const Failure& failure) {
      // A line that cannot be compiled fails when it runs; the rest of the program still runs.
      if (failure.damaged) throw;
      FailedLine(pos, first, open);
    }
    FreeStatementTemps();
    pos += length;
  }
  if (!blocks_.empty()) Damaged("子程序中的流程控制块不完整。");
  // Falling off the end returns the zero value of the return type.
  statement_ = code_.size;
  if (fn_.returnKind != Kind::kVoid) {
    Emit(Op::kRet, Zero(returnType_).slot);
  } else {
    Emit(Op::kRet, -1);
  }
}

Block* FunctionCompiler::InnermostLoop() {
  for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it)
    if (it->kind == kLineLoopHead) return &*it;
  return nullptr;
}

void FunctionCompiler::FailedLine(int32_t pos, int32_t firstInstruction, size_t openBlocks) {
  if (pc_.diagnostics_) {
    CompileError d = pc_.failure;
    d.subprogramId = fn_.subprogramId;
    d.statement = pos;
    pc_.diagnostics_->push_back(std::move(d));
  }
  statement_ = pos;
  destVariable_ = 0;
  fn_.code.resize(size_t(firstInstruction));
  // Jumps the line had added to open blocks went with its instructions.
  auto drop = [&](std::vector<int32_t>& jumps) {
    jumps.erase(std::remove_if(jumps.begin(), jumps.end(), [&](int32_t j) { return j >= firstInstruction; }),
                jumps.end());
  };
  for (Block& b : blocks_) {
    drop(b.toNext);
    drop(b.toEnd);
    drop(b.toContinue);
  }
  const uint8_t kind = code_.At(pos);
  if (pc_.options.statementHooks && CarriesCall(kind)) Emit(Op::kStmt);
  pc_.program.messages.push_back(pc_.failure.message);
  Emit(Op::kFail, 0, int32_t(pc_.program.messages.size() - 1));
  if (blocks_.size() == openBlocks) {
    // A head that failed still opens its block, so that the lines up to its end pair with it;
    // a failed loop head carries no loop of its own (code 0: its tail adds nothing).
    if (kind == kLineIf || kind == kLineIfTrue || kind == kLineSwitch || kind == kLineLoopHead) {
      Block b;
      b.kind = kind;
      b.loopStart = firstInstruction;
      blocks_.push_back(std::move(b));
    } else if (kind == kLineLoopTail && !blocks_.empty() && blocks_.back().kind == kLineLoopHead) {
      // A failed 循环判断尾 still ends its loop: 跳出循环 leaves past it.
      PatchTo(blocks_.back().toEnd, Here());
      blocks_.pop_back();
    }
  }
}

void FunctionCompiler::Line(int32_t pos) {
  const uint8_t kind = code_.At(pos);
  statement_ = pos;
  CallRecord call;
  if (CarriesCall(kind) && !ReadCallRecord(code_, pos + 1, &call)) Damaged("子程序的代码已损坏，无法运行。");
  // A line that does something (not an empty or draft line, not a marker) tells the hook first.
  if (pc_.options.statementHooks && CarriesCall(kind) && call.library != kLibNoCall) Emit(Op::kStmt);
  auto top = [&](uint8_t head) -> Block& {
    if (blocks_.empty() || blocks_.back().kind != head) Damaged("子程序中的流程控制块不完整。");
    return blocks_.back();
  };
  switch (kind) {
    case kLineStatement:
      if (call.library != kLibNoCall) Statement(call, pos);
      return;
    case kLineIf:
    case kLineIfTrue: {
      Block b;
      b.kind = kind;
      b.toNext.push_back(Condition(call));
      blocks_.push_back(std::move(b));
      return;
    }
    case kEndThen: {
      Block& b = top(kLineIf);
      b.toEnd.push_back(Emit(Op::kJmp));
      PatchTo(b.toNext, Here());
      b.toNext.clear();
      return;
    }
    case kEndElse: top(kLineIf); return;
    case kLineIfEnd: {
      Block& b = top(kLineIf);
      PatchTo(b.toEnd, Here());
      blocks_.pop_back();
      return;
    }
    case kEndIfTrue: {
      Block& b = top(kLineIfTrue);
      PatchTo(b.toNext, Here());
      b.toNext.clear();
      return;
    }
    case kLineIfTrueEnd: top(kLineIfTrue); blocks_.pop_back(); return;
    case kLineSwitch: {
      Block b;
      b.kind = kLineSwitch;
      blocks_.push_back(std::move(b));
      return;
    }
    case kLineCase: {
      Block& b = top(kLineSwitch);
      b.toNext.push_back(Condition(call));
      return;
    }
    case kEndCase: {
      Block& b = top(kLineSwitch);
      b.toEnd.push_back(Emit(Op::kJmp));
      PatchTo(b.toNext, Here());
      b.toNext.clear();
      return;
    }
    case kLineDefault:
    case kEndDefault: top(kLineSwitch); return;
    case kLineSwitchEnd: {
      Block& b = top(kLineSwitch);
      PatchTo(b.toEnd, Here());
      blocks_.pop_back();
      return;
    }
    case kLineLoopHead: {
      Block b;
      b.kind = kLineLoopHead;
      b.code = call.library == 0 ? pc_.libs.CommandCode(0, int32_t(call.command)) : 0;
      LoopHead(call, b);
      blocks_.push_back(std::move(b));
      return;
    }
    case kEndLoop: top(kLineLoopHead); return;
    case kLineLoopTail: {
      Block& b = top(kLineLoopHead);
      LoopTail(call, b);
      PatchTo(b.toEnd, Here());
      blocks_.pop_back();
      return;
    }
    default:
      Damaged("子程序的代码中有无法识别的行。");
  }
}

// The arguments of a call record, as offsets of their elements.
std::vector<int32_t> FunctionCompiler::Arguments(const CallRecord& call) {
  std::vector<int32_t> out;
  for (ElementCursor e(code_, call.arguments); e.Valid(); e.Next()) out.push_back(e.Offset());
  return out;
}

int32_t FunctionCompiler::Branch(int32_t element, bool whenTrue) {
  CallRecord call;
  if (code_.At(element) == kElemCall && ReadCallRecord(code_, element + 1, &call) && call.library == 0 &&
      !call.HasTarget(code_)) {
    const int32_t code = pc_.libs.CommandCode(0, int32_t(call.command));
    std::vector<int32_t> args = Arguments(call);
    if (code >= kCodeEqual && code <= kCodeGreaterEqual && args.size() == 2 &&
        code_.At(args[0]) != kElemEmpty && code_.At(args[1]) != kElemEmpty) {
      Operand a = Element(args[0]), b = Element(args[1]);
      const Kind k = IsNumeric(a.kind) && IsNumeric(b.kind) ? ArithmeticKind(std::max(Rank(a.kind), Rank(b.kind)))
                                                            : Kind::kVoid;
      // Two integers or (jumping when false) two numbers: one compare-and-jump. Jumping when a
      // comparison of doubles holds is not the jump when its inverse fails (NaN), so that case
      // takes the general path.
      if (k == Kind::kInt || (k == Kind::kDouble && !whenTrue)) {
        a = Convert(a, k);
        b = Convert(b, k);
        static constexpr int kInverse[] = {1, 0, 5, 4, 3, 2};  // Eq Ne Lt Gt Le Ge
        int offset = code - kCodeEqual;
        if (whenTrue) offset = kInverse[offset];
        int32_t immediate = 0;
        if (k == Kind::kInt && TakeImmediate(b, &immediate))
          return Emit(Op(uint16_t(Op::kJnEqIK) + offset), a.slot, immediate);
        return Emit(Op(uint16_t(k == Kind::kInt ? Op::kJnEqI : Op::kJnEqD) + offset), a.slot, b.slot);
      }
      Operand c = Compare(code, a, b, -1);
      return Emit(whenTrue ? Op::kJmpT : Op::kJmpF, c.slot);
    }
  }
  Operand c = Convert(Element(element), Kind::kBool);
  return Emit(whenTrue ? Op::kJmpT : Op::kJmpF, c.slot);
}

void FunctionCompiler::LoopHead(const CallRecord& call, Block& b) {
  std::vector<int32_t> args = Arguments(call);
  auto arg = [&](size_t i) -> int32_t {
    if (i >= args.size() || code_.At(args[i]) == kElemEmpty) return -1;
    return args[i];
  };
  switch (b.code) {
    case kCodeWhileHead: {
      b.loopStart = Here();
      if (arg(0) < 0) Fail("“判断循环首”缺少条件。");
      b.toEnd.push_back(Branch(arg(0), false));
      return;
    }
    case kCodeDoHead:
      b.loopStart = Here();
      return;
    case kCodeCountHead: {
      // counter from 0; each round: stop at the limit, count, copy into the variable.
      if (arg(0) < 0) Fail("“计次循环首”缺少循环次数。");
      b.limit = NewSlot(Kind::kInt);
      b.counter = NewSlot(Kind::kInt);
      Store(Local(b.limit, Kind::kInt), Element(arg(0)));
      Emit(Op::kLoadI, b.counter, 0);
      b.loopStart = Here();
      b.toEnd.push_back(Emit(Op::kJnLtI, b.counter, b.limit));
      Emit(Op::kAddIK, b.counter, b.counter, 1);
      if (arg(1) >= 0) {
        if (code_.At(arg(1)) != kElemVariable) Fail("“计次循环首”的记录容器必须是变量。");
        Store(Resolve(arg(1) + 1, true), Operand{b.counter, Kind::kInt, false, -1});
      }
      return;
    }
    case kCodeForEachHead: {
      // variable from the start value to the target value by the step.
      if (arg(0) < 0 || arg(1) < 0) Fail("“容器循环首”缺少起始值或目标值。");
      b.counter = NewSlot(Kind::kInt);
      b.limit = NewSlot(Kind::kInt);
      b.step = NewSlot(Kind::kInt);
      Store(Local(b.counter, Kind::kInt), Element(arg(0)));
      Store(Local(b.limit, Kind::kInt), Element(arg(1)));
      if (arg(2) >= 0) Store(Local(b.step, Kind::kInt), Element(arg(2)));
      else Emit(Op::kLoadI, b.step, 1);
      if (arg(3) >= 0) {
        if (code_.At(arg(3)) != kElemVariable) Fail("“容器循环首”的循环容器必须是变量。");
        b.variable = Resolve(arg(3) + 1, true);
      }
      b.loopStart = Here();
      // Continue while (step >= 0 ? counter <= limit : counter >= limit).
      int32_t zero = Temp(Kind::kInt), cond = Temp(Kind::kBool);
      Emit(Op::kLoadI, zero, 0);
      Emit(Op::kGeI, cond, b.step, zero);
      int32_t toDown = Emit(Op::kJmpF, cond);
      Emit(Op::kLeI, cond, b.counter, b.limit);
      int32_t join = Emit(Op::kJmp);
      fn_.code[size_t(toDown)].c = Here();
      Emit(Op::kGeI, cond, b.counter, b.limit);
      fn_.code[size_t(join)].c = Here();
      b.toEnd.push_back(Emit(Op::kJmpF, cond));
      if (b.variable.place.slot >= 0) {
        if (b.variable.pointer || b.variable.index >= 0) Fail("“容器循环首”的循环容器不能是数组成员或自定义数据类型的成员。");
        Store(b.variable, Operand{b.counter, Kind::kInt, false, -1});
      }
      return;
    }
    default:
      Fail("无法识别的循环命令。");
  }
}

void FunctionCompiler::LoopTail(const CallRecord& call, Block& b) {
  // 到循环尾 jumps here: the tail's own work (the test of 循环判断尾, the step) follows.
  PatchTo(b.toContinue, Here());
  switch (b.code) {
    case kCodeWhileHead:
    case kCodeCountHead:
      Emit(Op::kJmp, 0, 0, b.loopStart);
      break;
    case kCodeDoHead: {
      std::vector<int32_t> args = Arguments(call);
      if (args.empty() || code_.At(args[0]) == kElemEmpty) Fail("“循环判断尾”缺少条件。");
      fn_.code[size_t(Branch(args[0], true))].c = b.loopStart;
      break;
    }
    case kCodeForEachHead:
      Emit(Op::kAddI, b.counter, b.counter, b.step);
      Emit(Op::kJmp, 0, 0, b.loopStart);
      break;
    default:
      break;
  }
}

void FunctionCompiler::Statement(const CallRecord& call, int32_t pos) {
  if (call.library == 0) {
    switch (int32_t(call.command)) {
      case kCoreContinue: {
        Block* loop = InnermostLoop();
        if (!loop) Fail("“到循环尾”只能用在循环中。");
        loop->toContinue.push_back(Emit(Op::kJmp));
        return;
      }
      case kCoreBreak: {
        Block* loop = InnermostLoop();
        if (!loop) Fail("“跳出循环”只能用在循环中。");
        loop->toEnd.push_back(Emit(Op::kJmp));
        return;
      }
      case kCoreReturn: {
        std::vector<int32_t> args = Arguments(call);
        bool hasValue = !args.empty() && code_.At(args[0]) != kElemEmpty;
        if (fn_.returnKind == Kind::kVoid) {
          if (hasValue) Fail("本子程序没有返回值，“返回”命令不能带返回值。");
          Emit(Op::kRet, -1);
          return;
        }
        if (!hasValue) Fail(std::string("本子程序需要返回一个") + KindName(fn_.returnKind) + "的值。");
        Operand v = ValueAs(args[0], returnType_);
        Emit(Op::kRet, v.slot);
        return;
      }
      case kCoreEnd:
        Emit(Op::kEnd);
        return;
      default:
        break;
    }
  }
  Call(pos + 1);
}

// ---- values

Operand FunctionCompiler::Constant(Kind k, double number, std::string_view text) {
  Operand o{Temp(k), k, true, -1};
  if (IsCounted(k)) {
    o.producer = Emit(Op::kLoadS, o.slot, pc_.String(text));
  } else if (InDouble(k)) {
    o.producer = Emit(Op::kLoadD, o.slot);
    fn_.code.back().k.d = number;
  } else if (k == Kind::kLong) {
    o.producer = Emit(Op::kLoadL, o.slot);
    fn_.code.back().k.l = int64_t(number);
  } else {
    o.producer = Emit(Op::kLoadI, o.slot, int32_t(number));
  }
  return o;
}

Operand FunctionCompiler::Element(int32_t pos) {
  switch (code_.At(pos)) {
    case kElemVariable: return Variable(pos + 1);
    case kElemCall: return Call(pos + 1);
    case kElemSetBegin: return ConstantSet(pos, nullptr);
    case kElemEmpty: return {};
    default: {
      const ConstantValue c = ConstantElement(code_, pos);
      return Constant(c.kind, c.number, c.text);
    }
  }
}

ConstantValue FunctionCompiler::ConstantElement(CodeView code, int32_t pos) {
  switch (code.At(pos)) {
    case kElemNumber: {
      double v = 0;
      std::memcpy(&v, code.data + pos + 1, 8);
      if (v == std::trunc(v) && v >= -2147483648.0 && v <= 2147483647.0) return {Kind::kInt, v, {}};
      if (v == std::trunc(v) && std::fabs(v) < 9.2e18) return {Kind::kLong, v, {}};
      return {Kind::kDouble, v, {}};
    }
    case kElemLogic: return {Kind::kBool, LoadLE16(code.data + pos + 1) != 0 ? 1.0 : 0.0, {}};
    case kElemDateTime: {
      double v = 0;
      std::memcpy(&v, code.data + pos + 1, 8);
      return {Kind::kDateTime, v, {}};
    }
    case kElemText: return {Kind::kText, 0, std::string(StoredStringText(code, pos + 1))};
    case kElemSubPointer: {
      auto it = pc_.functionOf.find(LoadLE32(code.data + pos + 1));
      if (it == pc_.functionOf.end()) Fail("子程序指针指向的子程序不存在。");
      return {Kind::kSubPtr, double(it->second), {}};
    }
    case kElemConstant: {
      int32_t length = 0;
      const uint8_t* rec = pc_.model.constants().Find(ItemId(LoadLE32(code.data + pos + 1)), &length);
      ConstantRecord r;
      if (!rec || !ConstantRecord::Parse(rec, length, r) || r.value.empty()) Fail("常量不存在。");
      const CodeView value{r.value.data(), int32_t(r.value.size())};
      switch (value.At(0)) {
        case kElemNumber: case kElemLogic: case kElemDateTime: case kElemText: return ConstantElement(value, 0);
        default: Fail("本常量的值不能在程序中使用。");
      }
    }
    case kElemLibConstant: {
      uint32_t word = LoadLE32(code.data + pos + 1);
      int32_t lib = int32_t(word & 0xFFFF) - 1, index = int32_t(word >> 16) - 1;
      const LibraryInfo* info = LibraryManager::ProgramLibrary(pc_.model, lib);
      if (!info || index < 0 || index >= info->constantCount) Fail("支持库常量不存在。");
      const ConstantInfo& c = info->constants[index];
      if (c.kind == 3) return {Kind::kText, 0, c.text ? std::string(c.text) : std::string()};
      if (c.kind == 2) return {Kind::kBool, c.number != 0 ? 1.0 : 0.0, {}};
      double v = c.number;
      if (v == std::trunc(v) && v >= -2147483648.0 && v <= 2147483647.0) return {Kind::kInt, v, {}};
      return {Kind::kDouble, v, {}};
    }
    default:
      Fail("本语句中有运行时尚不支持的参数形式。");
  }
}

ConstantValue FunctionCompiler::ConvertConstant(const ConstantValue& c, Kind to) {
  if (c.kind == Kind::kVoid) return {to, 0, {}};  // an omitted member: the zero value
  if (c.kind == to) return c;
  const Kind from = c.kind;
  auto wrap = [&](int32_t i) -> ConstantValue {
    if (to == Kind::kByte) i &= 0xFF;
    if (to == Kind::kShort) i = int16_t(uint16_t(uint32_t(i)));
    return {to, double(i), {}};
  };
  if (IsNumeric(from) && IsNumeric(to)) {
    const double v = c.number;
    if (to == Kind::kFloat) return {to, double(float(v)), {}};
    if (to == Kind::kDouble) return {to, v, {}};
    if (from == Kind::kFloat || from == Kind::kDouble) {
      const double whole = std::trunc(v);
      if (to == Kind::kLong) {
        if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775807.0)) Fail("数值超出长整数型的范围。");
        return {to, whole, {}};
      }
      if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) Fail("数值超出整数型的范围。");
      return wrap(int32_t(whole));
    }
    if (to == Kind::kLong) return {to, v, {}};
    // An integer: a long keeps its low 32 bits, as the conversion of a long value does.
    return wrap(int32_t(uint32_t(uint64_t(int64_t(v)))));
  }
  if ((to == Kind::kDouble && from == Kind::kDateTime) ||
      (to == Kind::kDateTime && (from == Kind::kDouble || from == Kind::kFloat)))
    return {to, c.number, {}};
  Fail(std::string("数据类型不匹配：不能将") + KindName(from) + "的值用作" + KindName(to) + "。");
}

Operand FunctionCompiler::ConstantSet(int32_t pos, const VarType* want) {
  std::vector<ConstantValue> members;
  for (ElementCursor e(code_, pos + 1, kElemSetEnd); e.Valid(); e.Next())
    members.push_back(e.Kind() == kElemEmpty ? ConstantValue{} : ConstantElement(code_, e.Offset()));
  int32_t spec = -1;
  Kind element = Kind::kVoid;
  if (want && want->kind == Kind::kArray) {
    spec = want->spec;
    element = pc_.program.types.arrays[size_t(spec)].element;
  } else {
    for (const ConstantValue& c : members) {
      if (c.kind == Kind::kVoid || c.kind == element) continue;
      if (element == Kind::kVoid) element = c.kind;
      else if (IsNumeric(element) && IsNumeric(c.kind)) element = ArithmeticKind(std::max(Rank(element), Rank(c.kind)));
      else Fail("常量集合中成员的数据类型不一致。");
    }
    if (element == Kind::kVoid) element = Kind::kInt;
    ArraySpec own;
    own.element = element;
    pc_.program.types.arrays.push_back(std::move(own));
    spec = int32_t(pc_.program.types.arrays.size() - 1);
  }
  PendingSet set;
  set.spec = spec;
  for (const ConstantValue& c : members) set.members.push_back(ConvertConstant(c, element));
  pc_.sets.push_back(std::move(set));
  Operand o{Temp(Kind::kArray), Kind::kArray, true, -1, -1, spec};
  o.producer = Emit(Op::kLoadA, o.slot, int32_t(pc_.sets.size() - 1));
  return o;
}

Access FunctionCompiler::Resolve(int32_t reference, bool write) {
  VariableHead head;
  if (!ReadVariableHead(code_, reference, &head)) Fail("子程序的代码已损坏，无法运行。");
  Place p;
  // A window, or a unit named directly in its window's program set: the object's handle.
  int32_t object = -1;
  if (auto local = locals_.find(head.id); local != locals_.end()) p = local->second;
  else if (auto global = pc_.globals.find(head.id); global != pc_.globals.end()) p = global->second;
  else if (pc_.objects.IsObject(head.id)) object = ObjectHandle(head.id);
  else if (IsWindowTypeCode(head.id)) Fail("语句中使用的窗口不存在。");
  else Fail("语句中使用的变量不存在。");
  if (object < 0 && p.type.kind == Kind::kVoid) Fail("本变量的数据类型目前尚不能在运行时使用。");

  std::vector<VariableSuffix> suffixes;
  for (SuffixCursor c(code_, reference); c.Valid(); c.Next()) suffixes.push_back(c.Suffix());
  if (object >= 0 && write && suffixes.empty()) Fail("窗口及窗口单元不能被赋值。");
  if (object >= 0) p = Place{object, VarType{Kind::kObject}, false, false};
  if (suffixes.empty()) return Access{p, false};

  // Every index is computed before the first address is taken: an index that calls a
  // subprogram could otherwise change the array under an address already taken.
  std::vector<int32_t> indexSlots;
  for (const VariableSuffix& x : suffixes) {
    if (x.kind != kVarIndex) continue;
    Operand index;
    switch (x.itemKind) {
      case kVarIndexNumber: index = Constant(Kind::kInt, x.number, {}); break;
      case kVarBegin: index = Variable(x.item); break;
      case kElemCall: index = Call(x.item + 1); break;
      default: Fail("子程序的代码已损坏，无法运行。");
    }
    indexSlots.push_back(Convert(index, Kind::kInt).slot);
  }

  // One index into a local array: the element is read and written by one instruction each.
  if (!p.global && !p.byRef && p.type.kind == Kind::kArray && suffixes.size() == 1 &&
      suffixes[0].kind == kVarIndex) {
    const ArraySpec& spec = pc_.program.types.arrays[size_t(p.type.spec)];
    Place element;
    element.slot = p.slot;
    element.type = VarType{spec.element, spec.layout, -1};
    return Access{element, false, indexSlots[0]};
  }
  // The place reached so far: an address in a frame slot, or (address -1) an object handle.
  int32_t address = object >= 0 ? -1 : Address(Access{p, false});
  VarType type = p.type;
  size_t nextIndex = 0;
  for (size_t k = 0; k < suffixes.size();) {
    const VariableSuffix& x = suffixes[k];
    if (type.kind == Kind::kObject && x.kind == kVarMember) {
      if (address >= 0) {
        object = Temp(Kind::kObject);
        Emit(Op::kLoadRI, object, address);
        address = -1;
      }
      ++k;
      if (IsWindowTypeCode(x.ownerType)) {
        // A unit of the window, or a variable of the window's program set.
        if (pc_.objects.IsObject(x.member)) {
          object = ObjectHandle(x.member);
          continue;
        }
        auto global = pc_.globals.find(x.member);
        if (global == pc_.globals.end()) Fail("语句中使用的窗口单元不存在。");
        address = Address(Access{global->second, false});
        type = global->second.type;
        continue;
      }
      const PropertyAccess* property = pc_.objects.Property(x.ownerType, x.member);
      if (!property) Fail("语句中使用的属性不存在。");
      const VarType valueType{property->kind, property->layout, -1};
      if (k == suffixes.size()) return Access{Place{object, valueType, false, false}, false, -1, property};
      // A member of a property's value (a field of a 字体): of a copy read from the object.
      if (write) Fail("属性“" + property->name + "”的成员不能单独赋值：请将整个属性读入变量，修改后再赋值给属性。");
      Operand value = NativeCall(&GetObjectProperty, property, {{object, Kind::kObject}}, property->kind,
                                 property->layout);
      address = Temp(Kind::kRef);
      Emit(Op::kRefL, address, value.slot);
      type = valueType;
      continue;
    }
    if (type.kind == Kind::kObject) Fail("窗口及窗口单元不能用下标引用。");
    int32_t next = Temp(Kind::kRef);
    if (x.kind == kVarIndex) {
      if (type.kind != Kind::kArray) Fail("只有数组才能用下标引用其成员。");
      std::vector<int32_t> list;
      while (k < suffixes.size() && suffixes[k].kind == kVarIndex) {
        list.push_back(indexSlots[nextIndex++]);
        ++k;
      }
      fn_.indexLists.push_back(std::move(list));
      Emit(write ? Op::kElemW : Op::kElemR, next, address, int32_t(fn_.indexLists.size() - 1));
      const ArraySpec& spec = pc_.program.types.arrays[size_t(type.spec)];
      type = VarType{spec.element, spec.layout, -1};
    } else {
      if (type.kind == Kind::kArray) Fail("数组须先用下标取出其中一个成员，才能引用该成员的成员。");
      if (type.kind != Kind::kRecord) Fail("本数据类型没有可以引用的成员。");
      const UserType* u = pc_.model.userTypes().Find(ItemId(x.ownerType));
      int32_t field = u ? u->members.IndexOf(ItemId(x.member)) : -1;
      // A member of a library record type (矩形, 字体) is selected by its number.
      if (!u && pc_.objects.IsRecordMember(x.ownerType, x.member)) field = int32_t(x.member);
      const RecordLayout& layout = pc_.program.types.layouts[size_t(type.layout)];
      if (field < 0 || size_t(field) >= layout.kinds.size()) Fail("语句中使用的成员不存在。");
      int32_t at = Emit(write ? Op::kFieldW : Op::kFieldR, next, address, field);
      fn_.code[size_t(at)].k.l = type.layout;
      type = VarType{layout.kinds[size_t(field)], layout.layouts[size_t(field)], layout.arrays[size_t(field)]};
      ++k;
    }
    address = next;
  }
  if (address < 0) {
    if (write) Fail("窗口及窗口单元不能被赋值。");
    return Access{Place{object, type, false, false}, false};
  }
  Place result;
  result.slot = address;
  result.type = type;
  return Access{result, true};
}

int32_t FunctionCompiler::ObjectHandle(uint32_t id) {
  const int32_t slot = Temp(Kind::kObject);
  Emit(Op::kLoadI, slot, int32_t(id));
  return slot;
}

Operand FunctionCompiler::NativeCall(NativeFn fn, const void* context, std::vector<CallArg> args, Kind kind,
                                     int32_t layout, int32_t dest) {
  CallSite site;
  site.native = fn;
  site.context = context;
  site.resultKind = kind;
  site.args = std::move(args);
  Operand result = Result(kind, dest);
  result.layout = layout;
  fn_.calls.push_back(std::move(site));
  const int32_t at = Emit(Op::kCallNative, kind == Kind::kVoid ? -1 : result.slot, 0, int32_t(fn_.calls.size() - 1));
  if (result.temp) result.producer = at;
  return result;
}

int32_t FunctionCompiler::Address(const Access& a) {
  if (a.property) Fail("属性“" + a.property->name + "”不能用在需要变量的地方。");
  if (a.index >= 0) {
    int32_t array = Temp(Kind::kRef), element = Temp(Kind::kRef);
    Emit(Op::kRefL, array, a.place.slot);
    fn_.indexLists.push_back({a.index});
    Emit(Op::kElemW, element, array, int32_t(fn_.indexLists.size() - 1));
    return element;
  }
  if (a.pointer || a.place.byRef) return a.place.slot;
  int32_t t = Temp(Kind::kRef);
  Emit(a.place.global ? Op::kRefG : Op::kRefL, t, a.place.slot);
  return t;
}

namespace {
// The instruction of a family (32-bit, 64-bit, double, object) for a kind.
Op ForKind(Kind k, Op i, Op l, Op d, Op o) {
  return IsCounted(k) ? o : k == Kind::kLong ? l : InDouble(k) ? d : i;
}
}  // namespace

Operand FunctionCompiler::Load(const Access& a) {
  const VarType& t = a.place.type;
  if (a.property) return NativeCall(&GetObjectProperty, a.property, {{a.place.slot, Kind::kObject}}, t.kind, t.layout);
  if (!a.pointer && !a.place.byRef && !a.place.global && a.index < 0) return {a.place.slot, t.kind, false, -1, t.layout, t.spec};
  Operand o{Temp(t.kind), t.kind, true, -1, t.layout, t.spec};
  if (a.index >= 0)
    o.producer = Emit(ForKind(t.kind, Op::kArrGetI, Op::kArrGetL, Op::kArrGetD, Op::kArrGetS), o.slot, a.place.slot, a.index);
  else if (a.pointer || a.place.byRef)
    o.producer = Emit(ForKind(t.kind, Op::kLoadRI, Op::kLoadRL, Op::kLoadRD, Op::kLoadRS), o.slot, a.place.slot);
  else
    o.producer = Emit(ForKind(t.kind, Op::kGetGI, Op::kGetGL, Op::kGetGD, Op::kGetGS), o.slot, a.place.slot);
  return o;
}

Operand FunctionCompiler::Variable(int32_t reference) { return Load(Resolve(reference, false)); }

void FunctionCompiler::Store(const Access& a, Operand v) {
  if (v.kind == Kind::kVoid) Fail("赋值的值为空。");
  const VarType& t = a.place.type;
  v = Convert(v, t);
  if (a.property) {
    NativeCall(&SetObjectProperty, a.property, {{a.place.slot, Kind::kObject}, {v.slot, t.kind}}, Kind::kVoid, -1);
    return;
  }
  if (a.index >= 0) {
    Emit(ForKind(t.kind, Op::kArrSetI, Op::kArrSetL, Op::kArrSetD, Op::kArrSetS), a.place.slot, a.index, v.slot);
    return;
  }
  if (a.pointer || a.place.byRef) {
    Emit(ForKind(t.kind, Op::kStoreRI, Op::kStoreRL, Op::kStoreRD, Op::kStoreRS), a.place.slot, v.slot);
    return;
  }
  if (a.place.global) {
    Emit(ForKind(t.kind, Op::kSetGI, Op::kSetGL, Op::kSetGD, Op::kSetGS), a.place.slot, v.slot);
    return;
  }
  if (v.slot == a.place.slot) return;
  // A temporary written by one instruction is written straight into the variable instead.
  if (v.temp && v.producer == Here() - 1 && fn_.code[size_t(v.producer)].a == v.slot &&
      fn_.slotKinds[size_t(v.slot)] == t.kind) {
    fn_.code[size_t(v.producer)].a = a.place.slot;
    return;
  }
  Emit(ForKind(t.kind, Op::kMovI, Op::kMovL, Op::kMovD, Op::kMovS), a.place.slot, v.slot);
}

Operand FunctionCompiler::Convert(Operand v, const VarType& to) {
  if (to.kind == Kind::kArray || to.kind == Kind::kRecord) {
    if (v.kind != to.kind) Fail(std::string("数据类型不匹配：不能将") + KindName(v.kind) + "的值用作" + KindName(to.kind) + "。");
    if (to.kind == Kind::kRecord && v.layout != to.layout) Fail("数据类型不匹配：两个自定义数据类型不同。");
    if (to.kind == Kind::kArray) {
      const auto& arrays = pc_.program.types.arrays;
      const ArraySpec &x = arrays[size_t(v.spec)], &y = arrays[size_t(to.spec)];
      if (x.element != y.element || x.layout != y.layout) Fail("数据类型不匹配：两个数组的成员类型不同。");
    }
    return v;
  }
  return Convert(v, to.kind);
}

Operand FunctionCompiler::Convert(Operand v, Kind to) {
  if (v.kind == to) return v;
  const Kind from = v.kind;
  auto out = [&](Op op) {
    Operand o{Temp(to), to, true, -1};
    o.producer = Emit(op, o.slot, v.slot);
    return o;
  };
  if (from == Kind::kVoid) Fail(std::string("此处需要一个") + KindName(to) + "的值，但得到的是空值。");
  if (from == Kind::kArray || from == Kind::kRecord || to == Kind::kArray || to == Kind::kRecord)
    Fail(std::string("数据类型不匹配：不能将") + KindName(from) + "的值用作" + KindName(to) + "。");
  if (IsNumeric(from) && IsNumeric(to)) {
    if (InInt(from)) {
      switch (to) {
        case Kind::kByte: return out(Op::kWrapByte);
        case Kind::kShort: return out(Op::kWrapShort);
        case Kind::kInt: return {v.slot, to, v.temp, v.producer};  // byte and short already fit
        case Kind::kLong: return out(Op::kI2L);
        case Kind::kFloat: case Kind::kDouble: return out(Op::kI2D);
        default: break;
      }
    } else if (from == Kind::kLong) {
      if (to == Kind::kDouble || to == Kind::kFloat) return out(Op::kL2D);
      Operand i = out(Op::kL2I);
      i.kind = Kind::kInt;
      return to == Kind::kInt ? i : Convert(i, to);
    } else {  // float or double
      if (to == Kind::kDouble) return {v.slot, to, v.temp, v.producer};
      if (to == Kind::kFloat) return out(Op::kD2F);
      if (to == Kind::kLong) return out(Op::kD2L);
      Operand i{Temp(Kind::kInt), Kind::kInt, true, -1};
      i.producer = Emit(Op::kD2I, i.slot, v.slot);
      return to == Kind::kInt ? i : Convert(i, to);
    }
  }
  if (to == Kind::kDouble && from == Kind::kDateTime) return {v.slot, to, v.temp, v.producer};
  if (to == Kind::kDateTime && (from == Kind::kDouble || from == Kind::kFloat)) return {v.slot, to, v.temp, v.producer};
  Fail(std::string("数据类型不匹配：不能将") + KindName(from) + "的值用作" + KindName(to) + "。");
}

// A call: a library command (operators, core commands), a subprogram or a DLL command.
Operand FunctionCompiler::Call(int32_t pos, int32_t dest) {
  CallRecord call;
  if (!ReadCallRecord(code_, pos, &call)) Fail("子程序的代码已损坏，无法运行。");
  std::vector<int32_t> args = Arguments(call);
  if (call.library == 0 && int32_t(call.command) >= kFirstMethod && int32_t(call.command) <= kLastMethod) {
    // A method: of its target, or without one (in a window's program set) of that window.
    Operand object;
    if (call.HasTarget(code_)) {
      object = Variable(call.target);
    } else if (const uint32_t window = pc_.objects.WindowOfSet(sub_.ownerSet.value)) {
      object = Operand{ObjectHandle(window), Kind::kObject, true, -1};
    } else {
      Fail("调用窗口或窗口单元的方法时必须指明对象。");
    }
    if (object.kind != Kind::kObject) Fail("只有窗口、窗口单元和菜单才有方法可以调用。");
    return MethodCall(int32_t(call.command), object, args, dest);
  }
  // A subprogram of a window's program set may be called through the window (a program has one
  // instance of each window, so the call is the same without it).
  if (call.HasTarget(code_) && call.library != kLibPointerCall && call.library != kLibSubprogram)
    Fail("本数据类型的方法目前尚不能在运行时使用。");

  if (call.library == kLibSubprogram) {
    auto it = pc_.functionOf.find(call.command);
    if (it == pc_.functionOf.end()) Fail("被调用的子程序不存在。");
    const Function& callee = pc_.program.functions[size_t(it->second)];
    const Subprogram* target = pc_.model.subprograms().Find(ItemId(call.command));
    CallSite site;
    site.function = it->second;
    site.resultKind = callee.returnKind;
    const int32_t declared = target ? target->parameters.Count() : 0;
    if (int32_t(args.size()) > declared) Fail("调用子程序时提供的参数过多。");
    for (int32_t i = 0; i < declared; ++i) {
      int32_t length = 0;
      const uint8_t* rec = target->parameters.At(i, &length);
      ContainerRecord r;
      if (!rec || !ContainerRecord::Parse(rec, length, r)) Fail("子程序的参数表已损坏。");
      VarType t = pc_.TypeOf(r);
      if (t.kind == Kind::kVoid) Fail("本参数的数据类型目前尚不能在运行时使用。");
      const bool given = size_t(i) < args.size() && code_.At(args[size_t(i)]) != kElemEmpty;
      if (!given && !(r.flags & kContainerOptional)) Fail("调用子程序时缺少必需的参数“" + r.name + "”。");
      if (r.flags & kContainerByRef) {
        // The callee reads and writes the caller's variable; any other value is passed by
        // the address of a temporary holding it.
        const int32_t address = ReferenceArgument(
            args, i, t, "参考参数“" + r.name + "”的数据类型必须与所提供的变量完全一致。");
        site.args.push_back({address, Kind::kRef});
        continue;
      }
      Operand v = given ? ValueAs(args[size_t(i)], t) : Zero(t);
      site.args.push_back({v.slot, t.kind});
    }
    Operand result = Result(callee.returnKind, dest);
    result.layout = pc_.returnTypes[size_t(it->second)].layout;
    result.spec = pc_.returnTypes[size_t(it->second)].spec;
    fn_.calls.push_back(std::move(site));
    int32_t at = Emit(Op::kCall, result.slot, 0, int32_t(fn_.calls.size() - 1));
    if (result.temp) result.producer = at;
    return result;
  }
  if (call.library == kLibDllCommand) return DllCall(call, args, dest);
  if (call.library == kLibPointerCall) return PointerCall(call, args);
  if (call.library != 0) return LibraryCall(call, args, dest);

  const int32_t command = int32_t(call.command);
  const int32_t code = pc_.libs.CommandCode(0, command);
  if (IsOperatorCode(code)) return Operator(code, call, dest);
  if (IsFlowControlCode(code) || command == kCoreContinue || command == kCoreBreak ||
      command == kCoreReturn || command == kCoreEnd)
    Fail("流程控制命令不能用在表达式中。");

  const char* commandName = pc_.libs.CommandName(0, command);
  const std::string quoted = std::string("“") + (commandName ? commandName : "?") + "”";
  if (command == kCoreStore) {
    StoreMany(args, quoted);
    return {};
  }
  NativeFn native = CoreCommand(command);
  if (!native) Fail("命令" + quoted + "目前尚不能在运行时使用。");
  CallSite site;
  site.native = native;
  site.resultKind = KindOfType(pc_.libs.CommandReturnType(0, command));
  if (pc_.libs.ReturnsArray(0, command)) {
    // An array of the return type, made by the command with no declared dimensions.
    VarType array = pc_.TypeOf(pc_.libs.CommandReturnType(0, command), true);
    site.resultKind = Kind::kArray;
    site.resultSpec = array.spec;
  }
  CommandArguments(0, command, args, &site);
  Operand result = Result(site.resultKind, dest);
  result.spec = site.resultSpec;
  fn_.calls.push_back(std::move(site));
  int32_t at = Emit(Op::kCallNative, result.kind == Kind::kVoid ? -1 : result.slot, 0,
                    int32_t(fn_.calls.size() - 1));
  if (result.temp) result.producer = at;
  return result;
}

// The arguments of a call of a library command, converted to the declared parameter types
// (an argument of a general-type parameter keeps its kind; an omitted one is kVoid). The core
// library's commands on the caller's variables get those variables' addresses.
void FunctionCompiler::CommandArguments(int32_t library, int32_t command, const std::vector<int32_t>& args,
                                        CallSite* site) {
  const int32_t declared = pc_.libs.ParameterCount(library, command);
  const bool repeats = pc_.libs.RepeatsLastParameter(library, command);
  if (int32_t(args.size()) > declared && !repeats) Fail("调用命令时提供的参数过多。");
  const char* commandName = pc_.libs.CommandName(library, command);
  const std::string quoted = std::string("“") + (commandName ? commandName : "?") + "”";
  // The rules for arguments that must be variables, and result types chosen by an argument,
  // belong to commands of the core library.
  const bool core = library == 0;
  auto indexOf = [&](size_t i) { return int32_t(i) < declared ? int32_t(i) : declared - 1; };
  // A parameter that must be a variable must be given.
  for (const CommandArgRule& r : kCommandArgRules)
    if (core && r.command == command && NeedsVariable(r.rule) &&
        (size_t(r.position) >= args.size() || code_.At(args[size_t(r.position)]) == kElemEmpty))
      Fail(VariableRuleMessage(quoted, size_t(r.position), r.rule, command));
  // Values first, then the addresses of variables: computing a value may call a subprogram
  // that changes the array an address would point into.
  site->args.assign(args.size(), CallArg{0, Kind::kVoid});
  std::vector<Operand> pending(args.size());  // values checked against a variable's type
  // A command whose result type a type-number argument chooses (取字节集数据): the number must
  // be known here, so the argument must be a constant.
  const int32_t typeArgument = core ? ResultTypeArgument(command) : -1;
  if (typeArgument >= 0) site->resultKind = Kind::kVoid;
  std::vector<bool> constantSets(args.size());  // made for the array variable's members below
  for (size_t i = 0; i < args.size(); ++i) {
    const CommandArgRule* rule = core ? RuleOf(command, indexOf(i)) : nullptr;
    if (rule && NeedsVariable(rule->rule)) continue;
    if (code_.At(args[i]) == kElemEmpty) continue;
    if (rule && code_.At(args[i]) == kElemSetBegin) {
      constantSets[i] = true;
      continue;
    }
    Operand v = Element(args[i]);
    if (rule) {
      pending[i] = v;
      continue;
    }
    LibraryParameter p;
    pc_.libs.Parameter(library, command, indexOf(i), &p);
    Kind want = KindOfType(p.type);
    if (p.type == kNumericType && !IsNumeric(v.kind)) Fail("此处需要一个数值。");
    if (want != Kind::kVoid && p.type != kAnyType) v = Convert(v, want);
    if (int32_t(i) == typeArgument && v.producer >= 0 && fn_.code[size_t(v.producer)].op == Op::kLoadI)
      site->resultKind = BinDataKind(fn_.code[size_t(v.producer)].b);
    site->args[i] = {v.slot, v.kind};
  }
  std::vector<VarType> variableTypes(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    const CommandArgRule* rule = core ? RuleOf(command, indexOf(i)) : nullptr;
    if (!rule || !NeedsVariable(rule->rule)) continue;
    const std::string mistake = VariableRuleMessage(quoted, i, rule->rule, command);
    if (code_.At(args[i]) != kElemVariable) Fail(mistake);
    Access place = Resolve(args[i] + 1, true);
    const VarType& t = place.place.type;
    variableTypes[i] = t;
    bool fits = true;
    switch (rule->rule) {
      case ArgRule::kSameVariable: fits = SameType(t, variableTypes[0]); break;
      case ArgRule::kTextOrNumber: fits = t.kind == Kind::kText || IsNumeric(t.kind); break;
      case ArgRule::kArray: {
        LibraryParameter p;
        pc_.libs.Parameter(library, command, indexOf(i), &p);
        const Kind want = KindOfType(p.type);
        fits = t.kind == Kind::kArray &&
               (want == Kind::kVoid || pc_.program.types.arrays[size_t(t.spec)].element == want);
        break;
      }
      default: break;
    }
    if (!fits) Fail(mistake);
    site->args[i] = {Address(place), Kind::kRef, t.kind, t.spec};
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const VarType& array = variableTypes[0];
    Operand v = constantSets[i] ? ConstantSet(args[i], &array) : pending[i];
    if (v.kind == Kind::kVoid) continue;
    const ArraySpec& spec = pc_.program.types.arrays[size_t(array.spec)];
    if (RuleOf(command, indexOf(i))->rule == ArgRule::kArrayData) {
      if (v.kind != Kind::kArray) Fail(quoted + "的" + Ordinal(i + 1) + "参数必须是数组。");
      v = Convert(v, array);
    } else {
      v = Convert(v, v.kind == Kind::kArray ? array : VarType{spec.element, spec.layout, -1});
    }
    site->args[i] = {v.slot, v.kind};
  }
  if (typeArgument >= 0 && site->resultKind == Kind::kVoid) {
    Fail("命令" + quoted + "的数据类型必须是 #字节型、#整数型 等类型常量。");
  }
}

// A command of another support library: called through the table of command functions its
// run-time entry hands over, found once here.
Operand FunctionCompiler::LibraryCall(const CallRecord& call, const std::vector<int32_t>& args, int32_t dest) {
  const int32_t library = int32_t(call.library), command = int32_t(call.command);
  const LibraryInfo* info = LibraryManager::ProgramLibrary(pc_.model, library);
  const char* commandName = pc_.libs.CommandName(library, command);
  if (!info || !commandName) Fail("调用的支持库命令不存在，或其支持库未被载入。");
  const std::string libraryName = info->name ? info->name : "?";
  const std::string named = "支持库“" + libraryName + "”的命令“" + commandName + "”";
  if (pc_.libs.ReturnsArray(library, command)) Fail(named + "返回数组，目前尚不能在运行时使用。");
  const DataTypeCode returnType = pc_.libs.CommandReturnType(library, command);
  const Kind resultKind = KindOfType(returnType);
  if (returnType != 0 && resultKind == Kind::kVoid) Fail(named + "的返回值类型目前尚不能在运行时使用。");

  auto entry = reinterpret_cast<GetLibSockFn>(pc_.model.libraryStates[size_t(library)].runEntry);
  const auto* table = entry ? static_cast<const LibraryCommandTable*>(entry(kRunCommandTable)) : nullptr;
  if (!table) Fail("支持库“" + libraryName + "”没有运行时入口，其命令不能在运行时使用。");
  LibraryCommandFn fn = command < table->count && table->commands ? table->commands[command] : nullptr;
  if (!fn) Fail(named + "没有运行时的实现。");

  auto context = std::make_shared<LibraryCommandContext>();
  context->fn = fn;
  context->result = resultKind;
  CallSite site;
  site.native = &CallLibraryCommand;
  site.resultKind = resultKind;
  site.context = context.get();
  pc_.program.nativeData.push_back(std::move(context));
  CommandArguments(library, command, args, &site);
  for (const CallArg& a : site.args)
    if (a.kind == Kind::kArray || a.kind == Kind::kRecord)
      Fail("数组及自定义数据类型的值目前尚不能传给其它支持库的命令。");
  Operand result = Result(site.resultKind, dest);
  fn_.calls.push_back(std::move(site));
  int32_t at = Emit(Op::kCallNative, result.kind == Kind::kVoid ? -1 : result.slot, 0, int32_t(fn_.calls.size() - 1));
  if (result.temp) result.producer = at;
  return result;
}

// A DLL command: its arguments compiled by the declared parameter types (a 参考 parameter gets
// the address of the caller's variable), called through the platform's foreign calls. Without
// them the call becomes a run-time error, so a program that never reaches it still runs.
Operand FunctionCompiler::DllCall(const CallRecord& call, const std::vector<int32_t>& args, int32_t dest) {
  const DllCommand* dll = pc_.model.dllCommands().Find(ItemId(call.command));
  if (!dll) Fail("被调用的DLL命令不存在。");
  DllSignature signature;
  signature.commandName = dll->name;
  signature.libraryFile = dll->libraryFile;
  signature.entryName = dll->EntryNameForCall();
  signature.storedInExecutable = (dll->attributes & kDllAttributeStored) != 0;
  signature.tables = &pc_.program.types;
  const VarType returnType = pc_.TypeOf(dll->returnType, false);
  if (dll->returnType != 0 && !(returnType.kind == Kind::kText || (returnType.kind != Kind::kVoid && !IsCounted(returnType.kind))))
    Fail("DLL命令“" + dll->name + "”的返回值类型目前尚不能在运行时使用。");
  signature.result = returnType.kind;

  const int32_t declared = dll->parameters.Count();
  if (int32_t(args.size()) > declared) Fail("调用DLL命令时提供的参数过多。");
  std::vector<CallArg> callArgs;
  for (int32_t i = 0; i < declared; ++i) {
    int32_t length = 0;
    const uint8_t* rec = dll->parameters.At(i, &length);
    ContainerRecord r;
    if (!rec || !ContainerRecord::Parse(rec, length, r)) Fail("DLL命令的参数表已损坏。");
    const VarType t = pc_.TypeOf(r);
    if (t.kind == Kind::kVoid) Fail("DLL命令“" + dll->name + "”的参数“" + r.name + "”的数据类型目前尚不能在运行时使用。");
    if (t.kind == Kind::kArray) {
      const Kind element = pc_.program.types.arrays[size_t(t.spec)].element;
      if (element == Kind::kVoid || IsCounted(element))
        Fail("DLL命令“" + dll->name + "”的参数“" + r.name + "”的数组成员类型目前尚不能在运行时使用。");
    }
    DllParameter parameter;
    parameter.name = r.name;
    parameter.kind = t.kind;
    parameter.byRef = (r.flags & kContainerByRef) != 0;
    parameter.layout = t.layout;
    parameter.spec = t.spec;
    signature.parameters.push_back(parameter);

    const bool given = size_t(i) < args.size() && code_.At(args[size_t(i)]) != kElemEmpty;
    if (parameter.byRef) {
      const int32_t address = ReferenceArgument(
          args, i, t, "传址参数“" + r.name + "”的数据类型必须与所提供的变量完全一致。");
      callArgs.push_back({address, Kind::kRef});
      continue;
    }
    // An omitted argument is the zero value of its type.
    Operand v = given ? ValueAs(args[size_t(i)], t) : Zero(t);
    callArgs.push_back({v.slot, t.kind});
  }

  ForeignBinding binding;
  if (pc_.options.foreign) binding = pc_.options.foreign->BindDllCommand(signature);
  if (!binding.fn) {
    pc_.program.messages.push_back("DLL命令“" + dll->name + "”只能在 Windows 中调用。");
    Emit(Op::kFail, 0, int32_t(pc_.program.messages.size() - 1));
    // The value the call stands for in an expression (never used: the run ends before).
    return signature.result == Kind::kVoid ? Operand{} : Zero(returnType);
  }
  CallSite site;
  site.native = binding.fn;
  site.resultKind = signature.result;
  site.context = binding.context.get();
  site.args = std::move(callArgs);
  pc_.program.nativeData.push_back(std::move(binding.context));
  Operand result = Result(site.resultKind, dest);
  fn_.calls.push_back(std::move(site));
  int32_t at = Emit(Op::kCallNative, result.kind == Kind::kVoid ? -1 : result.slot, 0, int32_t(fn_.calls.size() - 1));
  if (result.temp) result.producer = at;
  return result;
}

void FunctionCompiler::StoreMany(const std::vector<int32_t>& args, const std::string& quotedName) {
  if (args.empty() || code_.At(args[0]) == kElemEmpty) Fail(quotedName + "缺少用作赋值的值。");
  if (args.size() < 2) Fail(VariableRuleMessage(quotedName, 1, ArgRule::kVariable, kCoreStore));
  for (size_t i = 1; i < args.size(); ++i)
    if (code_.At(args[i]) != kElemVariable) Fail(VariableRuleMessage(quotedName, i, ArgRule::kVariable, kCoreStore));
  if (code_.At(args[0]) == kElemSetBegin) {
    // A constant set is made for the member type of each array.
    for (size_t i = 1; i < args.size(); ++i) {
      Access place = Resolve(args[i] + 1, true);
      Store(place, ConstantSet(args[0], &place.place.type));
    }
    return;
  }
  Operand v = Element(args[0]);
  v.producer = -1;  // the value serves every variable: no store may take over its instruction
  for (size_t i = 1; i < args.size(); ++i) Store(Resolve(args[i] + 1, true), v);
}

std::string FunctionCompiler::VariableRuleMessage(const std::string& quotedName, size_t position, ArgRule rule,
                                                  int32_t command) {
  const std::string head = quotedName + "的" + Ordinal(position + 1) + "参数必须是";
  switch (rule) {
    case ArgRule::kSameVariable: return head + "与第一个参数数据类型相同的变量。";
    case ArgRule::kTextOrNumber: return head + "文本型或数值型的变量。";
    case ArgRule::kArray: {
      LibraryParameter p;
      pc_.libs.Parameter(0, command, int32_t(position), &p);
      const Kind want = KindOfType(p.type);
      return head + (want == Kind::kVoid ? std::string() : KindName(want)) + "数组变量。";
    }
    default: return head + "变量。";
  }
}

int32_t FunctionCompiler::ReferenceArgument(const std::vector<int32_t>& args, int32_t i,
                                           const VarType& t, const std::string& mismatch) {
  const bool given = size_t(i) < args.size() && code_.At(args[size_t(i)]) != kElemEmpty;
  if (given && code_.At(args[size_t(i)]) == kElemVariable) {
    Access place = Resolve(args[size_t(i)] + 1, true);
    if (!SameType(place.place.type, t)) Fail(mismatch);
    return Address(place);
  }
  Operand v = given ? ValueAs(args[size_t(i)], t) : Zero(t);
  int32_t holder = v.temp ? v.slot : Temp(t.kind);
  if (holder != v.slot) Emit(ForKind(t.kind, Op::kMovI, Op::kMovL, Op::kMovD, Op::kMovS), holder, v.slot);
  const int32_t address = Temp(Kind::kRef);
  Emit(Op::kRefL, address, holder);
  return address;
}

bool FunctionCompiler::SameType(const VarType& a, const VarType& b) const {
  if (a.kind != b.kind || a.layout != b.layout) return false;
  if (a.kind != Kind::kArray) return true;
  const ArraySpec &x = pc_.program.types.arrays[size_t(a.spec)], &y = pc_.program.types.arrays[size_t(b.spec)];
  return x.element == y.element && x.layout == y.layout;
}

Operand FunctionCompiler::MethodCall(int32_t command, Operand object, const std::vector<int32_t>& args,
                                     int32_t dest) {
  const MethodAccess* method = pc_.objects.Method(command);
  if (command >= kFirstDatabaseMethod) {
    // The database units are not available yet: a program that never reaches the call runs.
    pc_.program.messages.push_back("外部数据库和外部记录集目前尚不能在运行时使用，不能调用方法“" + method->name + "”。");
    Emit(Op::kFail, 0, int32_t(pc_.program.messages.size() - 1));
    return method->resultKind == Kind::kVoid ? Operand{} : Zero(VarType{method->resultKind, method->resultLayout, -1});
  }
  const int32_t declared = pc_.libs.ParameterCount(0, command);
  if (int32_t(args.size()) > declared && !pc_.libs.RepeatsLastParameter(0, command))
    Fail("调用方法“" + method->name + "”时提供的参数过多。");
  std::vector<CallArg> list{{object.slot, Kind::kObject}};
  for (size_t i = 0; i < args.size(); ++i) {
    if (code_.At(args[i]) == kElemEmpty) {
      list.push_back({0, Kind::kVoid});
      continue;
    }
    LibraryParameter p;
    pc_.libs.Parameter(0, command, int32_t(i) < declared ? int32_t(i) : declared - 1, &p);
    const DataTypeCode type = ProgramObjects::OfLibrary(p.type, 0);
    Operand v = Element(args[i]);
    if (type != kAnyType) {
      VarType want{KindOfType(type)};
      if (want.kind == Kind::kVoid) want.kind = pc_.objects.KindOfType(type, &want.layout);
      if (want.kind != Kind::kVoid) v = Convert(v, want);
    }
    list.push_back({v.slot, v.kind});
  }
  return NativeCall(&CallObjectMethod, method, std::move(list), method->resultKind, method->resultLayout, dest);
}

// A call through a subprogram pointer: the arguments keep their own kinds, and the machine
// checks that the subprogram pointed to takes exactly those. Its result is not available.
Operand FunctionCompiler::PointerCall(const CallRecord& call, const std::vector<int32_t>& args) {
  Operand pointer = Variable(call.target);
  if (pointer.kind != Kind::kSubPtr) Fail("只能通过子程序指针型的变量调用子程序。");
  CallSite site;
  for (int32_t a : args) {
    if (code_.At(a) == kElemEmpty) Fail("通过子程序指针调用时不能省略参数。");
    Operand v = Element(a);
    site.args.push_back({v.slot, v.kind});
  }
  fn_.calls.push_back(std::move(site));
  Emit(Op::kCallPtr, -1, pointer.slot, int32_t(fn_.calls.size() - 1));
  return {};
}

Operand FunctionCompiler::Operator(int32_t code, const CallRecord& call, int32_t dest) {
  std::vector<int32_t> args = Arguments(call);
  for (int32_t a : args)
    if (code_.At(a) == kElemEmpty) Fail("运算缺少参与运算的值。");
  if (code == kCodeAssign) {
    if (args.size() != 2 || code_.At(args[0]) != kElemVariable) Fail("赋值的对象必须是变量。");
    Assign(args[0] + 1, args[1]);
    return {};
  }
  if (code == kCodeAnd || code == kCodeOr) return Logic(code, call, dest);
  if (code == kCodeNegate) {
    if (args.size() != 1) Fail("取负需要一个数值。");
    Operand v = Element(args[0]);
    if (!IsNumeric(v.kind)) Fail("取负需要一个数值。");
    Kind k = ArithmeticKind(Rank(v.kind));
    v = Convert(v, k);
    Operand r = Result(k, dest);
    int32_t at = Emit(k == Kind::kInt ? Op::kNegI : k == Kind::kLong ? Op::kNegL : Op::kNegD, r.slot, v.slot);
    if (r.temp) r.producer = at;
    return r;
  }
  if (args.size() < 2) Fail("运算需要两个参与运算的值。");
  const bool comparison = code >= kCodeEqual && code <= kCodeApproxEqual;
  if (comparison) {
    if (args.size() != 2) Fail("比较运算需要两个值。");
    return Compare(code, Element(args[0]), Element(args[1]), dest);
  }
  // a op b op c ...: folded from the left; only the last step may write into `dest`.
  Operand acc = Element(args[0]);
  // `t = t + a + b` appends to t in place, unless a later operand reads t (a byte search for
  // a reference to t: a false match only costs the copy).
  if (code == kCodeAdd && dest >= 0 && acc.slot == dest && !acc.temp && IsCounted(acc.kind) &&
      destVariable_ != 0 && !Mentions(args[1], call.end, destVariable_)) {
    for (size_t i = 1; i < args.size(); ++i) {
      Operand b = Element(args[i]);
      if (b.kind != acc.kind) Fail("只有同为文本或同为字节集的值才能相加。");
      Emit(Op::kConcatS, dest, dest, b.slot);
    }
    return {dest, acc.kind, false, -1};
  }
  for (size_t i = 1; i < args.size(); ++i) {
    // Text built by + appends to the accumulating temporary in place.
    acc = Arithmetic(code, acc, Element(args[i]), i + 1 == args.size() ? dest : -1);
  }
  return acc;
}

Operand FunctionCompiler::Arithmetic(int32_t code, Operand a, Operand b, int32_t dest) {
  if (code == kCodeAdd && (IsCounted(a.kind) || IsCounted(b.kind))) {
    if (a.kind != b.kind) Fail("只有同为文本或同为字节集的值才能相加。");
    Operand r;
    if (dest >= 0 && fn_.slotKinds[size_t(dest)] == a.kind) r = {dest, a.kind, false, -1};
    else if (a.temp) r = a;  // append to the temporary in place
    else r = {Temp(a.kind), a.kind, true, -1};
    int32_t at = Emit(Op::kConcatS, r.slot, a.slot, b.slot);
    r.producer = r.temp ? at : -1;
    return r;
  }
  if (!IsNumeric(a.kind) || !IsNumeric(b.kind)) Fail("算术运算只能用于数值。");
  int rank = std::max(Rank(a.kind), Rank(b.kind));
  if (code == kCodeDivide) rank = 3;
  Kind k = ArithmeticKind(rank);
  a = Convert(a, k);
  b = Convert(b, k);
  Op op;
  switch (code) {
    case kCodeAdd: op = k == Kind::kInt ? Op::kAddI : k == Kind::kLong ? Op::kAddL : Op::kAddD; break;
    case kCodeSubtract: op = k == Kind::kInt ? Op::kSubI : k == Kind::kLong ? Op::kSubL : Op::kSubD; break;
    case kCodeMultiply: op = k == Kind::kInt ? Op::kMulI : k == Kind::kLong ? Op::kMulL : Op::kMulD; break;
    case kCodeDivide: op = Op::kDivD; break;
    case kCodeIntDivide: op = k == Kind::kInt ? Op::kIDivI : k == Kind::kLong ? Op::kIDivL : Op::kIDivD; break;
    case kCodeRemainder: op = k == Kind::kInt ? Op::kModI : k == Kind::kLong ? Op::kModL : Op::kModD; break;
    default: Fail("无法识别的运算。");
  }
  Operand r = Result(k, dest);
  int32_t immediate = 0;
  if ((op == Op::kAddI || op == Op::kSubI) && TakeImmediate(b, &immediate)) {
    if (op == Op::kAddI || immediate != INT32_MIN) {
      int32_t at = Emit(Op::kAddIK, r.slot, a.slot, op == Op::kAddI ? immediate : -immediate);
      if (r.temp) r.producer = at;
      return r;
    }
    Emit(Op::kLoadI, b.slot, immediate);  // -2147483648 has no negation in 32 bits: load it again
  }
  int32_t at = Emit(op, r.slot, a.slot, b.slot);
  if (r.temp) r.producer = at;
  return r;
}

Operand FunctionCompiler::Compare(int32_t code, Operand a, Operand b, int32_t dest) {
  if (code == kCodeApproxEqual) {
    // Whether the first text begins with the second.
    a = Convert(a, Kind::kText);
    b = Convert(b, Kind::kText);
    Operand r = Result(Kind::kBool, dest);
    int32_t at = Emit(Op::kStartsS, r.slot, a.slot, b.slot);
    if (r.temp) r.producer = at;
    return r;
  }
  Op base;  // the Eq of the family; the others follow in the order Eq, Ne, Lt, Gt, Le, Ge
  if (IsNumeric(a.kind) && IsNumeric(b.kind)) {
    Kind k = ArithmeticKind(std::max(Rank(a.kind), Rank(b.kind)));
    a = Convert(a, k);
    b = Convert(b, k);
    base = k == Kind::kInt ? Op::kEqI : k == Kind::kLong ? Op::kEqL : Op::kEqD;
  } else if (a.kind == Kind::kDateTime && b.kind == Kind::kDateTime) {
    base = Op::kEqD;
  } else if (IsCounted(a.kind) && a.kind == b.kind) {
    base = Op::kEqS;
  } else if ((a.kind == Kind::kBool || a.kind == Kind::kSubPtr || a.kind == Kind::kObject) && a.kind == b.kind &&
             (code == kCodeEqual || code == kCodeNotEqual)) {
    base = Op::kEqI;
  } else {
    Fail(std::string("不能比较") + KindName(a.kind) + "与" + KindName(b.kind) + "的值。");
  }
  int offset;
  switch (code) {
    case kCodeEqual: offset = 0; break;
    case kCodeNotEqual: offset = 1; break;
    case kCodeLess: offset = 2; break;
    case kCodeGreater: offset = 3; break;
    case kCodeLessEqual: offset = 4; break;
    default: offset = 5; break;
  }
  Operand r = Result(Kind::kBool, dest);
  int32_t at = Emit(Op(uint16_t(base) + offset), r.slot, a.slot, b.slot);
  if (r.temp) r.producer = at;
  return r;
}

// 并且 and 或者 stop at the first operand that decides the result.
// The result never goes straight into the assigned variable: a later operand may read it.
Operand FunctionCompiler::Logic(int32_t code, const CallRecord& call, int32_t) {
  Operand r{Temp(Kind::kBool), Kind::kBool, true, -1};
  std::vector<int32_t> done;
  std::vector<int32_t> args = Arguments(call);
  for (size_t i = 0; i < args.size(); ++i) {
    Operand v = Convert(Element(args[i]), Kind::kBool);
    Emit(Op::kMovI, r.slot, v.slot);
    if (i + 1 < args.size()) done.push_back(Emit(code == kCodeAnd ? Op::kJmpF : Op::kJmpT, r.slot));
  }
  PatchTo(done, Here());
  r.producer = -1;
  return r;
}

void FunctionCompiler::Assign(int32_t referencePos, int32_t valuePos) {
  // The value first, then the place: computing the value may call a subprogram that changes
  // the array or record the place lies in.
  VariableHead head;
  if (!ReadVariableHead(code_, referencePos, &head)) Fail("子程序的代码已损坏，无法运行。");
  auto local = locals_.find(head.id);
  const bool plainLocal = local != locals_.end() && !local->second.byRef && !local->second.global &&
                          code_.At(referencePos + 5) == kVarEnd;
  if (code_.At(valuePos) == kElemSetBegin) {
    // A constant set takes the member type of the array it is given to. It calls nothing, so
    // the place can be found first.
    Access place = Resolve(referencePos, true);
    Store(place, ConstantSet(valuePos, &place.place.type));
    return;
  }
  Operand v;
  // An expression is computed straight into a plain local where it can be.
  if (plainLocal && code_.At(valuePos) == kElemCall) {
    destVariable_ = head.id;
    v = Call(valuePos + 1, local->second.slot);
    destVariable_ = 0;
  } else {
    v = Element(valuePos);
  }
  Store(Resolve(referencePos, true), v);
}

}  // namespace

bool CompileProgram(const ProgramModel& model, const LibraryLookup& libs, Program* out,
                    CompileError* error, std::vector<CompileError>* diagnostics,
                    const CompileOptions& options) {
  ProgramCompiler compiler(model, libs, *out);
  compiler.options = options;
  out->sourceNames = options.sourceNames;
  diagnostics->clear();
  return compiler.Run(error, diagnostics);
}

bool CompileProgram(const ProgramModel& model, const LibraryLookup& libs, Program* out,
                    CompileError* error, const CompileOptions& options) {
  std::vector<CompileError> diagnostics;
  if (!CompileProgram(model, libs, out, error, &diagnostics, options)) return false;
  if (diagnostics.empty()) return true;
  *error = diagnostics.front();
  return false;
}

}  // namespace lumo::rt
