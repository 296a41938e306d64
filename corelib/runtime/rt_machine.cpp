/*
 * Host defaults, program-owned constants and the machine that runs compiled functions. The Host
 * keeps clipboard text in memory and answers false for music, MP3 and debugger pauses. The Machine
 * keeps one slot stack, sized only in its constructor, in which each frame's slots start where its
 * caller's end, plus a list of frames. Begin prepares global arrays. Enter (outermost) or
 * CallNested (from native code) pushes a frame and runs Execute until the frame list falls back to
 * floor_, or an End, failure or hook stop ends it. They then release what is left above the floor.
 * Raise and Fail keep only the first error, with its function and statement.
 */
#include "runtime/rt_machine.h"

#include <cmath>

#include "language/date_time_value.h"
#include "platform/clock.h"
#include "platform/process.h"
#include <cstdio>
#include <cstring>

namespace lumo::rt {

// Only whole seconds of local time reach the date value.
double Host::Now() {
  LocalTime t = LocalTimeNow();
  DateTimeFields f;
  f.year = t.year;
  f.month = t.month;
  f.day = t.day;
  f.hour = t.hour;
  f.minute = t.minute;
  f.second = t.second;
  return JoinDateTime(f);
}

void Host::Sleep(int32_t milliseconds) { SleepMilliseconds(milliseconds); }

bool Host::RunCommandLine(std::string_view commandLine, bool wait, int32_t show) {
  return StartCommandLine(std::string(commandLine), wait, WindowShow(show));
}

// The clipboard here is a text held in the Host object, empty until SetClipboardText.
std::string Host::ClipboardText() { return clipboardHasText_ ? clipboard_ : std::string(); }

bool Host::SetClipboardText(std::string_view gbk) {
  clipboard_.assign(gbk);
  clipboardHasText_ = true;
  return true;
}

bool Host::ClipboardHasText() { return clipboardHasText_; }

void Host::ClearClipboard() {
  clipboard_.clear();
  clipboardHasText_ = false;
}

bool Host::PlayMusic(std::string_view, bool, bool) { return false; }
bool Host::PlayMp3(std::string_view, bool, int32_t) { return false; }
bool Host::PauseInDebugger(Machine&) { return false; }

// Only globals whose kind is counted hold pointers to release; the loop stops at the shorter of
// the two tables.
Program::~Program() {
  for (Bytes* b : strings) Release(b);
  for (Array* a : arrays) Release(a);
  for (Record* r : zeroRecords) Release(r);
  for (size_t i = 0; i < globals.size() && i < globalKinds.size(); ++i)
    if (IsCounted(globalKinds[i])) Release(globals[i].o);
}

// Zero records are made on first use, one per layout, and kept until the program is destroyed;
// layout must be below the count of layouts.
Record* Program::ZeroRecord(int32_t layout) {
  if (zeroRecords.size() < types.layouts.size()) zeroRecords.resize(types.layouts.size(), nullptr);
  Record*& r = zeroRecords[size_t(layout)];
  if (!r) r = NewRecord(types, layout);
  return r;
}

Machine::Machine(Program& p, Host& h, int32_t stackSlots) : program(p), host(h) {
  // The stack never has fewer than 64 slots. It is sized only here, so the slot addresses held by
  // references and frames never move.
  stack.resize(size_t(stackSlots > 64 ? stackSlots : 64));
}

Machine::~Machine() {
  while (!frames.empty()) {
    ReleaseFrame(frames.back());
    frames.pop_back();
  }
}

// Only the function's counted slots are released, and each is nulled so that a later release of
// the same frame does nothing.
void Machine::ReleaseFrame(const Frame& f) {
  const Function& fn = program.functions[size_t(f.function)];
  for (int32_t s : fn.countedSlots) {
    Slot& slot = stack[size_t(f.base + s)];
    Release(slot.o);
    slot.o = nullptr;
  }
}

// The first error wins. A frame's saved pc is the index after its current instruction, so pc - 1
// names the statement; with no frames, the function and statement keep their old values.
void Machine::Raise(std::string message) {
  if (failed) return;
  failed = true;
  error.message = std::move(message);
  if (!frames.empty()) {
    const Frame& f = frames.back();
    error.function = f.function;
    const auto& code = program.functions[size_t(f.function)].code;
    int32_t pc = f.pc > 0 ? f.pc - 1 : 0;
    error.statement = pc < int32_t(code.size()) ? code[size_t(pc)].statement : 0;
  }
}

// Unlike Raise, the caller passes the failing instruction's index itself (pc - 1 inside Execute).
void Machine::Fail(std::string message, const Frame& f, int32_t pc) {
  if (failed) return;
  failed = true;
  error.message = std::move(message);
  error.function = f.function;
  error.statement = program.functions[size_t(f.function)].code[size_t(pc)].statement;
}

// Outermost frame first, each with its subprogram and the statement of its current instruction.
std::vector<StackEntry> Machine::CallStack() const {
  std::vector<StackEntry> out;
  for (const Frame& f : frames) {
    const Function& fn = program.functions[size_t(f.function)];
    int32_t pc = f.pc > 0 ? f.pc - 1 : 0;
    out.push_back({fn.subprogramId, pc < int32_t(fn.code.size()) ? fn.code[size_t(pc)].statement : 0});
  }
  return out;
}

// The hook hears of each failure once, even when several nested runs end with the same error.
void Machine::ReportErrorToHook() {
  if (!failed || !hook || errorReported) return;
  errorReported = true;
  hook->OnError(*this);
}

bool Machine::Begin() {
  failed = false;
  errorReported = false;
  ended = false;
  exitCode = 0;
  // The global keeps the new array after the local reference is dropped. A failure is recorded
  // directly, without Raise, because no frame exists yet.
  for (auto [slot, spec] : program.globalArrays) {
    Array* a = NewArray(program.types, spec);
    if (!a) {
      failed = true;
      error.message = "数组的成员数目过多。";
      return false;
    }
    Assign(&program.globals[size_t(slot)].a, a);
    Release(a);
  }
  return true;
}

int32_t Machine::Run(int32_t function) {
  if (!Begin()) return -1;
  const int32_t code = Enter(function);
  Finish();
  return code;
}

// Precondition: Begin has succeeded; Run does both. The first frame starts at slot 0 with no
// result slot, and floor_ 0 makes its return end Execute.
int32_t Machine::Enter(int32_t function) {
  if (function < 0 || size_t(function) >= program.functions.size()) {
    failed = true;
    error.message = "程序中没有可以启动的子程序。";
    return -1;
  }
  const Function& fn = program.functions[size_t(function)];
  if (int64_t(fn.slotKinds.size()) > int64_t(stack.size())) {
    failed = true;
    error.message = "运行栈空间不足。";
    return -1;
  }
  std::memset(stack.data(), 0, fn.slotKinds.size() * sizeof(Slot));
  floor_ = 0;
  frames.push_back({function, 0, 0, -1});
  Execute();
  ReportErrorToHook();
  // After an error or End, the frames of every subprogram still open are released here.
  while (!frames.empty()) {
    ReleaseFrame(frames.back());
    frames.pop_back();
  }
  return failed ? -1 : exitCode;
}

// Runs a subprogram from native code, such as an event handler during a waiting command. Its frame
// starts after the current top frame's slots: a top frame at base 10 with 6 slots puts the new one
// at base 16.
bool Machine::CallNested(int32_t function, const std::vector<int32_t>& args, int32_t* result) {
  if (failed || ended || function < 0 || size_t(function) >= program.functions.size()) return false;
  const Function& fn = program.functions[size_t(function)];
  int64_t base = 0;
  if (!frames.empty()) {
    const Frame& top = frames.back();
    base = int64_t(top.base) + int64_t(program.functions[size_t(top.function)].slotKinds.size());
  }
  if (base + int64_t(fn.slotKinds.size()) > int64_t(stack.size()) || frames.size() >= 100000) {
    Raise("子程序调用层次过深，运行栈已用尽。");
    return false;
  }
  Slot* t = stack.data() + base;
  std::memset(t, 0, fn.slotKinds.size() * sizeof(Slot));
  // Arguments arrive as ints and are converted by the parameter's kind; counted kinds get no value
  // and stay null.
  for (int32_t k = 0; k < fn.parameterCount && size_t(k) < args.size(); ++k) {
    const Kind kind = fn.slotKinds[size_t(k)];
    if (kind == Kind::kBool) t[k].i = args[size_t(k)] != 0;
    else if (InInt(kind)) t[k].i = args[size_t(k)];
    else if (kind == Kind::kLong) t[k].l = args[size_t(k)];
    else if (InDouble(kind)) t[k].d = args[size_t(k)];
  }
  const size_t savedFloor = floor_;
  // floor_ is set to the current frame count, so the Ret that pops back to it ends this Execute
  // and leaves the caller's frames intact.
  floor_ = frames.size();
  ++nesting_;
  frames.push_back({function, int32_t(base), 0, -1});
  // Cleared so a handler that stops at End without returning gives 0.
  returned_.l = 0;
  Execute();
  ReportErrorToHook();
  // After an error or 结束 the frames of the handler are still there: they end here.
  while (frames.size() > floor_) {
    ReleaseFrame(frames.back());
    frames.pop_back();
  }
  floor_ = savedFloor;
  --nesting_;
  if (failed) return false;
  // Only int-like results are handed back, and a bool result becomes 0 or 1.
  if (result && InInt(fn.returnKind)) *result = fn.returnKind == Kind::kBool ? returned_.i != 0 : returned_.i;
  return true;
}

namespace {

constexpr double kInt32Low = -2147483648.0, kInt32High = 2147483647.0;
// 9223372036854775807.0 rounds to 2^63 as a double, so D2L tests with < to keep out 2^63, which
// does not fit.
constexpr double kInt64Low = -9223372036854775808.0, kInt64High = 9223372036854775807.0;

}  // namespace

// The instructions are dispatched by direct threading: each one jumps straight to the code of
// the next through a table of label addresses (computed gotos, which both of our compilers have).
#if !defined(__GNUC__)
#error "the machine's dispatch needs computed gotos"
#endif

// Runs from the top frame's saved pc. The cached f, fn, code, s and pc must be reloaded whenever
// the frame list changes. Before anything that can fail or call out, f->pc is stored, so that
// Raise and CallStack see the right statement.
void Machine::Execute() {
  static const void* const kLabels[] = {
#define LUMO_RT_OP_LABEL(name, what) &&op_##name,
      LUMO_RT_OPS(LUMO_RT_OP_LABEL)
#undef LUMO_RT_OP_LABEL
  };
#define OP(name) op_##name:
// in becomes the current instruction and pc moves past it, so inside an op pc is the next index
// and pc - 1 the current one.
#define DISPATCH() goto* kLabels[size_t((in = &code[pc++])->op)]
#define NEXT() DISPATCH()
  Frame* f = &frames.back();
  const Function* fn = &program.functions[size_t(f->function)];
  const Instr* code = fn->code.data();
  Slot* s = stack.data() + f->base;
  Slot* g = program.globals.data();
  int32_t pc = f->pc;
  const Instr* in = nullptr;

  DISPATCH();
  {
    {
      // Every instruction's code follows; each ends by dispatching the next.
      OP(LoadI) s[in->a].i = in->b; NEXT();
      OP(LoadL) s[in->a].l = in->k.l; NEXT();
      OP(LoadD) s[in->a].d = in->k.d; NEXT();
      OP(LoadS) Assign(&s[in->a].b, program.strings[size_t(in->b)]); NEXT();
      OP(MovI) s[in->a].i = s[in->b].i; NEXT();
      OP(MovL) s[in->a].l = s[in->b].l; NEXT();
      OP(MovD) s[in->a].d = s[in->b].d; NEXT();
      OP(MovS) Assign(&s[in->a].o, s[in->b].o); NEXT();
      OP(GetGI) s[in->a].i = g[in->b].i; NEXT();
      OP(GetGL) s[in->a].l = g[in->b].l; NEXT();
      OP(GetGD) s[in->a].d = g[in->b].d; NEXT();
      OP(GetGS) Assign(&s[in->a].o, g[in->b].o); NEXT();
      OP(SetGI) g[in->a].i = s[in->b].i; NEXT();
      OP(SetGL) g[in->a].l = s[in->b].l; NEXT();
      OP(SetGD) g[in->a].d = s[in->b].d; NEXT();
      OP(SetGS) Assign(&g[in->a].o, s[in->b].o); NEXT();

      // These references stay valid while the frame lives, because the stack never moves.
      OP(RefL) s[in->a].ref = &s[in->b]; NEXT();
      OP(RefG) s[in->a].ref = &g[in->b]; NEXT();
      OP(LoadRI) s[in->a].i = s[in->b].ref->i; NEXT();
      OP(LoadRL) s[in->a].l = s[in->b].ref->l; NEXT();
      OP(LoadRD) s[in->a].d = s[in->b].ref->d; NEXT();
      OP(LoadRS) Assign(&s[in->a].o, s[in->b].ref->o); NEXT();
      OP(StoreRI) s[in->a].ref->i = s[in->b].i; NEXT();
      OP(StoreRL) s[in->a].ref->l = s[in->b].l; NEXT();
      OP(StoreRD) s[in->a].ref->d = s[in->b].d; NEXT();
      OP(StoreRS) Assign(&s[in->a].ref->o, s[in->b].o); NEXT();
      OP(ElemW)
      OP(ElemR) {
        Slot* place = s[in->b].ref;
        Array* a = place->a;
        // A write first makes the array unique at its place (copy on write); the spec index is
        // recovered as the offset of the spec in the type tables.
        if (in->op == Op::kElemW && a) a = UniqueArray(&place->a, program.types, a->spec - program.types.arrays.data());
        const std::vector<int32_t>& list = fn->indexLists[size_t(in->c)];
        int64_t flat = 0;
        if (!a || a->items.empty()) {
          f->pc = pc;
          Fail("数组中没有成员，不能引用其中的成员。", *f, pc - 1);
          return;
        }
        // A single index counts over all items, whatever the dimensions. Otherwise the indexes are
        // combined row by row: dims {3,4} and indexes (2,3) give flat (0*3+1)*4+2 = 6.
        if (list.size() == 1) {
          int32_t index = s[list[0]].i;
          if (index < 1 || size_t(index) > a->items.size()) {
            f->pc = pc;
            Fail("数组下标超出范围：下标为 " + std::to_string(index) + "，有效范围为 1 到 " +
                     std::to_string(a->items.size()) + "。",
                 *f, pc - 1);
            return;
          }
          flat = index - 1;
        } else if (list.size() == a->dims.size()) {
          for (size_t k = 0; k < list.size(); ++k) {
            int32_t index = s[list[k]].i;
            if (index < 1 || index > a->dims[k]) {
              f->pc = pc;
              Fail("数组第 " + std::to_string(k + 1) + " 维的下标超出范围：下标为 " + std::to_string(index) +
                       "，有效范围为 1 到 " + std::to_string(a->dims[k]) + "。",
                   *f, pc - 1);
              return;
            }
            flat = flat * a->dims[k] + (index - 1);
          }
        } else {
          f->pc = pc;
          Fail("引用数组成员时给出的下标数目与数组的维数不符。", *f, pc - 1);
          return;
        }
        s[in->a].ref = &a->items[size_t(flat)];
        NEXT();
      }
      OP(FieldW) {
        // The instruction's k.l holds the layout; the record at the place is made unique before a
        // field is written.
        Record* r = UniqueRecord(&s[in->b].ref->r, program.types, int32_t(in->k.l));
        s[in->a].ref = &r->fields[in->c];
        NEXT();
      }
      OP(FieldR) {
        // A record never written reads as the record of zero values of its type (with its
        // fixed-size array members), which the program keeps for reading.
        Record* r = s[in->b].ref->r;
        if (!r) r = program.ZeroRecord(int32_t(in->k.l));
        s[in->a].ref = &r->fields[in->c];
        NEXT();
      }
      OP(InitArr) {
        Array* a = NewArray(program.types, in->b);
        if (!a) {
          f->pc = pc;
          Fail("数组的成员数目过多。", *f, pc - 1);
          return;
        }
        // The old value is released before the slot takes the new array's reference.
        Release(s[in->a].o);
        s[in->a].a = a;
        NEXT();
      }

      OP(LoadA) Assign(&s[in->a].a, program.arrays[size_t(in->b)]); NEXT();

      OP(I2L) s[in->a].l = s[in->b].i; NEXT();
      OP(I2D) s[in->a].d = s[in->b].i; NEXT();
      OP(L2D) s[in->a].d = double(s[in->b].l); NEXT();
      // Keeps the low 32 bits: 4294967297 gives 1.
      OP(L2I) s[in->a].i = int32_t(uint32_t(uint64_t(s[in->b].l))); NEXT();
      OP(D2I) {
        // Truncates toward zero (-2.7 gives -2); NaN fails the range test because the test is
        // negated.
        double v = std::trunc(s[in->b].d);
        if (!(v >= kInt32Low && v <= kInt32High)) {
          Fail("数值超出整数型的范围。", *f, pc - 1);
          return;
        }
        s[in->a].i = int32_t(v);
        NEXT();
      }
      OP(D2L) {
        double v = std::trunc(s[in->b].d);
        if (!(v >= kInt64Low && v < kInt64High)) {
          Fail("数值超出长整数型的范围。", *f, pc - 1);
          return;
        }
        s[in->a].l = int64_t(v);
        NEXT();
      }
      OP(D2F) s[in->a].d = double(float(s[in->b].d)); NEXT();
      OP(WrapByte) s[in->a].i = s[in->b].i & 0xFF; NEXT();
      // 40000 gives -25536.
      OP(WrapShort) s[in->a].i = int16_t(uint16_t(uint32_t(s[in->b].i))); NEXT();
      OP(BoolOf) s[in->a].i = s[in->b].i != 0; NEXT();

      // Unsigned arithmetic makes overflow wrap instead of being undefined.
      OP(AddI) s[in->a].i = int32_t(uint32_t(s[in->b].i) + uint32_t(s[in->c].i)); NEXT();
      OP(SubI) s[in->a].i = int32_t(uint32_t(s[in->b].i) - uint32_t(s[in->c].i)); NEXT();
      OP(MulI) s[in->a].i = int32_t(uint32_t(s[in->b].i) * uint32_t(s[in->c].i)); NEXT();
      OP(IDivI)
      OP(ModI) {
        int32_t d = s[in->c].i, n = s[in->b].i;
        if (d == 0) {
          Fail("除数为零。", *f, pc - 1);
          return;
        }
        if (d == -1) {  // INT32_MIN / -1 overflows in C++; the wrapped result is the negation
          // The remainder by -1 is always 0, which also avoids INT32_MIN % -1.
          s[in->a].i = in->op == Op::kIDivI ? int32_t(0u - uint32_t(n)) : 0;
        } else {
          s[in->a].i = in->op == Op::kIDivI ? n / d : n % d;
        }
        NEXT();
      }
      OP(NegI) s[in->a].i = int32_t(0u - uint32_t(s[in->b].i)); NEXT();
      OP(AddL) s[in->a].l = int64_t(uint64_t(s[in->b].l) + uint64_t(s[in->c].l)); NEXT();
      OP(SubL) s[in->a].l = int64_t(uint64_t(s[in->b].l) - uint64_t(s[in->c].l)); NEXT();
      OP(MulL) s[in->a].l = int64_t(uint64_t(s[in->b].l) * uint64_t(s[in->c].l)); NEXT();
      OP(IDivL)
      OP(ModL) {
        int64_t d = s[in->c].l, n = s[in->b].l;
        if (d == 0) {
          Fail("除数为零。", *f, pc - 1);
          return;
        }
        if (d == -1) {
          s[in->a].l = in->op == Op::kIDivL ? int64_t(0ull - uint64_t(n)) : 0;
        } else {
          s[in->a].l = in->op == Op::kIDivL ? n / d : n % d;
        }
        NEXT();
      }
      OP(NegL) s[in->a].l = int64_t(0ull - uint64_t(s[in->b].l)); NEXT();
      OP(AddD) s[in->a].d = s[in->b].d + s[in->c].d; NEXT();
      OP(SubD) s[in->a].d = s[in->b].d - s[in->c].d; NEXT();
      OP(MulD) s[in->a].d = s[in->b].d * s[in->c].d; NEXT();
      OP(DivD)
      OP(IDivD)
      OP(ModD) {
        double d = s[in->c].d;
        // -0.0 also counts as zero here. IDivD truncates (-7 / 2 gives -3), and ModD keeps the
        // dividend's sign.
        if (d == 0) {
          Fail("除数为零。", *f, pc - 1);
          return;
        }
        double n = s[in->b].d;
        s[in->a].d = in->op == Op::kDivD ? n / d : in->op == Op::kIDivD ? std::trunc(n / d) : std::fmod(n, d);
        NEXT();
      }
      OP(NegD) s[in->a].d = -s[in->b].d; NEXT();
      // The constant operand is in c.
      OP(AddIK) s[in->a].i = int32_t(uint32_t(s[in->b].i) + uint32_t(in->c)); NEXT();

      OP(EqI) s[in->a].i = s[in->b].i == s[in->c].i; NEXT();
      OP(NeI) s[in->a].i = s[in->b].i != s[in->c].i; NEXT();
      OP(LtI) s[in->a].i = s[in->b].i < s[in->c].i; NEXT();
      OP(GtI) s[in->a].i = s[in->b].i > s[in->c].i; NEXT();
      OP(LeI) s[in->a].i = s[in->b].i <= s[in->c].i; NEXT();
      OP(GeI) s[in->a].i = s[in->b].i >= s[in->c].i; NEXT();
      OP(EqL) s[in->a].i = s[in->b].l == s[in->c].l; NEXT();
      OP(NeL) s[in->a].i = s[in->b].l != s[in->c].l; NEXT();
      OP(LtL) s[in->a].i = s[in->b].l < s[in->c].l; NEXT();
      OP(GtL) s[in->a].i = s[in->b].l > s[in->c].l; NEXT();
      OP(LeL) s[in->a].i = s[in->b].l <= s[in->c].l; NEXT();
      OP(GeL) s[in->a].i = s[in->b].l >= s[in->c].l; NEXT();
      OP(EqD) s[in->a].i = s[in->b].d == s[in->c].d; NEXT();
      OP(NeD) s[in->a].i = s[in->b].d != s[in->c].d; NEXT();
      OP(LtD) s[in->a].i = s[in->b].d < s[in->c].d; NEXT();
      OP(GtD) s[in->a].i = s[in->b].d > s[in->c].d; NEXT();
      OP(LeD) s[in->a].i = s[in->b].d <= s[in->c].d; NEXT();
      OP(GeD) s[in->a].i = s[in->b].d >= s[in->c].d; NEXT();
      OP(EqS) s[in->a].i = View(s[in->b].b) == View(s[in->c].b); NEXT();
      OP(NeS) s[in->a].i = View(s[in->b].b) != View(s[in->c].b); NEXT();
      OP(LtS) s[in->a].i = View(s[in->b].b) < View(s[in->c].b); NEXT();
      OP(GtS) s[in->a].i = View(s[in->b].b) > View(s[in->c].b); NEXT();
      OP(LeS) s[in->a].i = View(s[in->b].b) <= View(s[in->c].b); NEXT();
      OP(GeS) s[in->a].i = View(s[in->b].b) >= View(s[in->c].b); NEXT();
      OP(NotB) s[in->a].i = s[in->b].i == 0; NEXT();
      OP(StartsS) s[in->a].i = View(s[in->b].b).starts_with(View(s[in->c].b)); NEXT();

      OP(ConcatS)
        if (in->a == in->b) {
          Append(&s[in->a].b, View(s[in->c].b));
        } else {
          Bytes* joined = Concat(View(s[in->b].b), View(s[in->c].b));
          Release(s[in->a].o);
          s[in->a].b = joined;
        }
        NEXT();

      // Targets are absolute instruction indexes. The Jn forms jump when the comparison is false
      // and fall through when it holds.
      OP(Jmp) pc = in->c; NEXT();
      OP(JmpF) if (s[in->a].i == 0) pc = in->c; NEXT();
      OP(JmpT) if (s[in->a].i != 0) pc = in->c; NEXT();
      OP(JnEqI) if (!(s[in->a].i == s[in->b].i)) pc = in->c; NEXT();
      OP(JnNeI) if (!(s[in->a].i != s[in->b].i)) pc = in->c; NEXT();
      OP(JnLtI) if (!(s[in->a].i < s[in->b].i)) pc = in->c; NEXT();
      OP(JnGtI) if (!(s[in->a].i > s[in->b].i)) pc = in->c; NEXT();
      OP(JnLeI) if (!(s[in->a].i <= s[in->b].i)) pc = in->c; NEXT();
      OP(JnGeI) if (!(s[in->a].i >= s[in->b].i)) pc = in->c; NEXT();
      OP(JnEqIK) if (!(s[in->a].i == in->b)) pc = in->c; NEXT();
      OP(JnNeIK) if (!(s[in->a].i != in->b)) pc = in->c; NEXT();
      OP(JnLtIK) if (!(s[in->a].i < in->b)) pc = in->c; NEXT();
      OP(JnGtIK) if (!(s[in->a].i > in->b)) pc = in->c; NEXT();
      OP(JnLeIK) if (!(s[in->a].i <= in->b)) pc = in->c; NEXT();
      OP(JnGeIK) if (!(s[in->a].i >= in->b)) pc = in->c; NEXT();
      OP(JnEqD) if (!(s[in->a].d == s[in->b].d)) pc = in->c; NEXT();
      OP(JnNeD) if (!(s[in->a].d != s[in->b].d)) pc = in->c; NEXT();
      OP(JnLtD) if (!(s[in->a].d < s[in->b].d)) pc = in->c; NEXT();
      OP(JnGtD) if (!(s[in->a].d > s[in->b].d)) pc = in->c; NEXT();
      OP(JnLeD) if (!(s[in->a].d <= s[in->b].d)) pc = in->c; NEXT();
      OP(JnGeD) if (!(s[in->a].d >= s[in->b].d)) pc = in->c; NEXT();

      OP(ArrGetI) OP(ArrGetL) OP(ArrGetD) OP(ArrGetS)
      OP(ArrSetI) OP(ArrSetL) OP(ArrSetD) OP(ArrSetS) {
        // Relies on every ArrSet op following kArrSetI in the op order. A set has the array in a,
        // the index in b and the value in c; a get has the result in a, the array in b and the
        // index in c.
        const bool set = in->op >= Op::kArrSetI;
        Array* a = s[set ? in->a : in->b].a;
        const int32_t index = s[set ? in->b : in->c].i;
        if (!a || index < 1 || size_t(index) > a->items.size()) {
          f->pc = pc;
          Fail(!a || a->items.empty() ? std::string("数组中没有成员，不能引用其中的成员。")
                                      : "数组下标超出范围：下标为 " + std::to_string(index) +
                                            "，有效范围为 1 到 " + std::to_string(a->items.size()) + "。",
               *f, pc - 1);
          return;
        }
        // A shared array is copied before the write; the slot drops its reference to the original
        // and holds the copy.
        if (set && a->refs > 1) {
          Array* copy = CloneArray(a);
          Release(a);
          s[in->a].a = a = copy;
        }
        Slot& item = a->items[size_t(index - 1)];
        if (in->op == Op::kArrGetS) Assign(&s[in->a].o, item.o);
        else if (in->op == Op::kArrSetS) Assign(&item.o, s[in->c].o);
        else if (set) item = s[in->c];  // a plain value: all 8 bytes, whatever field it uses
        else s[in->a] = item;
        NEXT();
      }

      OP(Call)
      OP(CallPtr) {
        const CallSite& site = fn->calls[size_t(in->c)];
        int32_t target = site.function;
        if (in->op == Op::kCallPtr) {
          // The pointer's subprogram must take exactly the arguments of this call, by value.
          target = s[in->b].i;
          bool fits = target >= 0 && size_t(target) < program.functions.size();
          if (fits) {
            const Function& callee = program.functions[size_t(target)];
            fits = callee.parameterCount == int32_t(site.args.size());
            for (size_t k = 0; fits && k < site.args.size(); ++k) fits = callee.slotKinds[k] == site.args[k].kind;
          }
          if (!fits) {
            f->pc = pc;
            Fail(target >= 0 && size_t(target) < program.functions.size()
                     ? "子程序指针所指向的子程序“" + program.functions[size_t(target)].name + "”的参数与本次调用不符。"
                     : std::string("子程序指针没有指向任何子程序。"),
                 *f, pc - 1);
            return;
          }
        }
        const Function& callee = program.functions[size_t(target)];
        const int64_t base = int64_t(f->base) + int64_t(fn->slotKinds.size());
        if (base + int64_t(callee.slotKinds.size()) > int64_t(stack.size()) || frames.size() >= 100000) {
          f->pc = pc;
          Fail("子程序调用层次过深，运行栈已用尽。", *f, pc - 1);
          return;
        }
        Slot* t = stack.data() + base;
        std::memset(t, 0, callee.slotKinds.size() * sizeof(Slot));
        for (size_t k = 0; k < site.args.size(); ++k) {
          const CallArg& arg = site.args[k];
          // Counted arguments are retained, because the callee's ReleaseFrame releases its
          // parameter slots.
          t[k] = s[arg.slot];
          if (IsCounted(arg.kind)) Retain(t[k].o);
        }
        f->pc = pc;
        // The caller's pc is saved so Ret resumes after the call. A pointer call gets result slot
        // -1, so Ret drops its value.
        frames.push_back({target, int32_t(base), 0, in->op == Op::kCallPtr ? -1 : in->a});
        f = &frames.back();
        fn = &callee;
        code = fn->code.data();
        s = t;
        pc = 0;
        NEXT();
      }
      OP(CallNative) {
        const CallSite& site = fn->calls[size_t(in->c)];
        // Saved before the call so errors name this statement and nested runs see a consistent
        // frame. s and code need no reload afterwards, because the stack never moves.
        f->pc = pc;
        Slot result;
        result.l = 0;
        site.native(*this, NativeArgs{*this, s, site.args, site.resultSpec, site.context}, &result);
        // A command that waits (a modal window) may have run event handlers above this frame,
        // which can move the frame list.
        f = &frames.back();
        if (failed || ended) {
          if (IsCounted(site.resultKind)) Release(result.o);
          return;
        }
        // With a negative a, the result is not wanted and a counted one is released.
        if (in->a >= 0) {
          if (IsCounted(site.resultKind)) Release(s[in->a].o);
          s[in->a] = result;
        } else if (IsCounted(site.resultKind)) {
          Release(result.o);
        }
        NEXT();
      }
      OP(Ret) {
        Slot value;
        value.l = 0;
        // The value is retained before ReleaseFrame, so a counted result held in a local survives
        // its frame.
        const bool counted = in->a >= 0 && IsCounted(fn->slotKinds[size_t(in->a)]);
        if (in->a >= 0) {
          value = s[in->a];
          if (counted) Retain(value.o);
        }
        const int32_t resultSlot = f->resultSlot;
        ReleaseFrame(*f);
        frames.pop_back();
        if (frames.size() == floor_) {
          // Only the outermost run's return of an int-like value sets the exit code.
          if (nesting_ == 0 && in->a >= 0 && InInt(fn->slotKinds[size_t(in->a)])) exitCode = value.i;
          returned_ = value;
          if (counted) Release(value.o);
          return;
        }
        f = &frames.back();
        fn = &program.functions[size_t(f->function)];
        code = fn->code.data();
        s = stack.data() + f->base;
        pc = f->pc;
        // The caller's old value in the result slot is released, and the returned reference moves
        // into it.
        if (resultSlot >= 0) {
          if (IsCounted(fn->slotKinds[size_t(resultSlot)])) Release(s[resultSlot].o);
          s[resultSlot] = value;
        } else if (counted) {
          Release(value.o);
        }
        NEXT();
      }
      OP(End)
        f->pc = pc;
        // The frames stay on the list; Enter or CallNested releases them.
        ended = true;
        return;
      OP(Stmt)
        if (hook) {
          f->pc = pc;
          // The hook may end or fail the run, which stops this Execute.
          hook->OnStatement(*this, f->function, in->statement);
          if (failed || ended) return;
        }
        NEXT();
      OP(Fail)
        f->pc = pc;
        // The message of a statement that could not be compiled, chosen by b.
        Fail(program.messages[size_t(in->b)], *f, pc - 1);
        return;
    }
  }
#undef OP
#undef DISPATCH
#undef NEXT
}

// ---- arguments of library commands

int32_t NativeArgs::Int(int32_t i) const {
  // Omitted and non-numeric arguments give 0; a long keeps its low 32 bits, and a double is
  // truncated.
  if (Omitted(i)) return 0;
  const Slot& v = (*this)[i];
  Kind k = KindOf(i);
  if (InInt(k)) return v.i;
  if (k == Kind::kLong) return int32_t(v.l);
  if (InDouble(k)) return int32_t(v.d);
  return 0;
}

double NativeArgs::Number(int32_t i) const {
  if (Omitted(i)) return 0;
  const Slot& v = (*this)[i];
  Kind k = KindOf(i);
  if (InInt(k)) return v.i;
  if (k == Kind::kLong) return double(v.l);
  if (InDouble(k)) return v.d;
  return 0;
}

std::string_view NativeArgs::Text(int32_t i) const {
  // Omitted arguments and kinds that are not counted give an empty view.
  if (Omitted(i) || !IsCounted(KindOf(i))) return {};
  return View((*this)[i].b);
}

}  // namespace lumo::rt
