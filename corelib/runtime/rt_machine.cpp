#include "runtime/rt_machine.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace lumo::rt {

Program::~Program() {
  for (Bytes* b : strings) Release(b);
  for (size_t i = 0; i < globals.size() && i < globalKinds.size(); ++i)
    if (IsCounted(globalKinds[i])) Release(globals[i].o);
}

Machine::Machine(Program& p, Host& h, int32_t stackSlots) : program(p), host(h) {
  stack.resize(size_t(stackSlots > 64 ? stackSlots : 64));
}

Machine::~Machine() {
  while (!frames.empty()) {
    ReleaseFrame(frames.back());
    frames.pop_back();
  }
}

void Machine::ReleaseFrame(const Frame& f) {
  const Function& fn = program.functions[size_t(f.function)];
  for (int32_t s : fn.countedSlots) {
    Slot& slot = stack[size_t(f.base + s)];
    Release(slot.o);
    slot.o = nullptr;
  }
}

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

void Machine::Fail(std::string message, const Frame& f, int32_t pc) {
  if (failed) return;
  failed = true;
  error.message = std::move(message);
  error.function = f.function;
  error.statement = program.functions[size_t(f.function)].code[size_t(pc)].statement;
}

std::vector<StackEntry> Machine::CallStack() const {
  std::vector<StackEntry> out;
  for (const Frame& f : frames) {
    const Function& fn = program.functions[size_t(f.function)];
    int32_t pc = f.pc > 0 ? f.pc - 1 : 0;
    out.push_back({fn.subprogramId, pc < int32_t(fn.code.size()) ? fn.code[size_t(pc)].statement : 0});
  }
  return out;
}

int32_t Machine::Run(int32_t function) {
  failed = false;
  ended = false;
  exitCode = 0;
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
  for (auto [slot, spec] : program.globalArrays) {
    Array* a = NewArray(program.types, spec);
    if (!a) {
      failed = true;
      error.message = "数组的成员数目过多。";
      return -1;
    }
    Assign(&program.globals[size_t(slot)].a, a);
    Release(a);
  }
  frames.push_back({function, 0, 0, -1});
  Execute();
  while (!frames.empty()) {
    ReleaseFrame(frames.back());
    frames.pop_back();
  }
  return failed ? -1 : exitCode;
}

namespace {

constexpr double kInt32Low = -2147483648.0, kInt32High = 2147483647.0;
constexpr double kInt64Low = -9223372036854775808.0, kInt64High = 9223372036854775807.0;

}  // namespace

void Machine::Execute() {
  Frame* f = &frames.back();
  const Function* fn = &program.functions[size_t(f->function)];
  const Instr* code = fn->code.data();
  Slot* s = stack.data() + f->base;
  Slot* g = program.globals.data();
  int32_t pc = f->pc;

  for (;;) {
    const Instr& in = code[pc++];
    switch (in.op) {
      case Op::kLoadI: s[in.a].i = in.b; break;
      case Op::kLoadL: s[in.a].l = in.k.l; break;
      case Op::kLoadD: s[in.a].d = in.k.d; break;
      case Op::kLoadS: Assign(&s[in.a].b, program.strings[size_t(in.b)]); break;
      case Op::kMovI: s[in.a].i = s[in.b].i; break;
      case Op::kMovL: s[in.a].l = s[in.b].l; break;
      case Op::kMovD: s[in.a].d = s[in.b].d; break;
      case Op::kMovS: Assign(&s[in.a].o, s[in.b].o); break;
      case Op::kGetGI: s[in.a].i = g[in.b].i; break;
      case Op::kGetGL: s[in.a].l = g[in.b].l; break;
      case Op::kGetGD: s[in.a].d = g[in.b].d; break;
      case Op::kGetGS: Assign(&s[in.a].o, g[in.b].o); break;
      case Op::kSetGI: g[in.a].i = s[in.b].i; break;
      case Op::kSetGL: g[in.a].l = s[in.b].l; break;
      case Op::kSetGD: g[in.a].d = s[in.b].d; break;
      case Op::kSetGS: Assign(&g[in.a].o, s[in.b].o); break;

      case Op::kRefL: s[in.a].ref = &s[in.b]; break;
      case Op::kRefG: s[in.a].ref = &g[in.b]; break;
      case Op::kLoadRI: s[in.a].i = s[in.b].ref->i; break;
      case Op::kLoadRL: s[in.a].l = s[in.b].ref->l; break;
      case Op::kLoadRD: s[in.a].d = s[in.b].ref->d; break;
      case Op::kLoadRS: Assign(&s[in.a].o, s[in.b].ref->o); break;
      case Op::kStoreRI: s[in.a].ref->i = s[in.b].i; break;
      case Op::kStoreRL: s[in.a].ref->l = s[in.b].l; break;
      case Op::kStoreRD: s[in.a].ref->d = s[in.b].d; break;
      case Op::kStoreRS: Assign(&s[in.a].ref->o, s[in.b].o); break;
      case Op::kElemW:
      case Op::kElemR: {
        Slot* place = s[in.b].ref;
        Array* a = place->a;
        if (in.op == Op::kElemW && a) a = UniqueArray(&place->a, program.types, a->spec - program.types.arrays.data());
        const std::vector<int32_t>& list = fn->indexLists[size_t(in.c)];
        int64_t flat = 0;
        if (!a || a->items.empty()) {
          f->pc = pc;
          Fail("数组中没有成员，不能引用其中的成员。", *f, pc - 1);
          return;
        }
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
        s[in.a].ref = &a->items[size_t(flat)];
        break;
      }
      case Op::kFieldW: {
        Record* r = UniqueRecord(&s[in.b].ref->r, program.types, int32_t(in.k.l));
        s[in.a].ref = &r->fields[in.c];
        break;
      }
      case Op::kFieldR: {
        // A record never written holds the zero value of every member.
        static Slot zero;
        zero.l = 0;
        Record* r = s[in.b].ref->r;
        s[in.a].ref = r ? &r->fields[in.c] : &zero;
        break;
      }
      case Op::kInitArr: {
        Array* a = NewArray(program.types, in.b);
        if (!a) {
          f->pc = pc;
          Fail("数组的成员数目过多。", *f, pc - 1);
          return;
        }
        Release(s[in.a].o);
        s[in.a].a = a;
        break;
      }

      case Op::kI2L: s[in.a].l = s[in.b].i; break;
      case Op::kI2D: s[in.a].d = s[in.b].i; break;
      case Op::kL2D: s[in.a].d = double(s[in.b].l); break;
      case Op::kL2I: s[in.a].i = int32_t(uint32_t(uint64_t(s[in.b].l))); break;
      case Op::kD2I: {
        double v = std::trunc(s[in.b].d);
        if (!(v >= kInt32Low && v <= kInt32High)) {
          Fail("数值超出整数型的范围。", *f, pc - 1);
          return;
        }
        s[in.a].i = int32_t(v);
        break;
      }
      case Op::kD2L: {
        double v = std::trunc(s[in.b].d);
        if (!(v >= kInt64Low && v < kInt64High)) {
          Fail("数值超出长整数型的范围。", *f, pc - 1);
          return;
        }
        s[in.a].l = int64_t(v);
        break;
      }
      case Op::kD2F: s[in.a].d = double(float(s[in.b].d)); break;
      case Op::kWrapByte: s[in.a].i = s[in.b].i & 0xFF; break;
      case Op::kWrapShort: s[in.a].i = int16_t(uint16_t(uint32_t(s[in.b].i))); break;
      case Op::kBoolOf: s[in.a].i = s[in.b].i != 0; break;

      case Op::kAddI: s[in.a].i = int32_t(uint32_t(s[in.b].i) + uint32_t(s[in.c].i)); break;
      case Op::kSubI: s[in.a].i = int32_t(uint32_t(s[in.b].i) - uint32_t(s[in.c].i)); break;
      case Op::kMulI: s[in.a].i = int32_t(uint32_t(s[in.b].i) * uint32_t(s[in.c].i)); break;
      case Op::kIDivI:
      case Op::kModI: {
        int32_t d = s[in.c].i, n = s[in.b].i;
        if (d == 0) {
          Fail("除数为零。", *f, pc - 1);
          return;
        }
        if (d == -1) {  // INT32_MIN / -1 overflows in C++; the wrapped result is the negation
          s[in.a].i = in.op == Op::kIDivI ? int32_t(0u - uint32_t(n)) : 0;
        } else {
          s[in.a].i = in.op == Op::kIDivI ? n / d : n % d;
        }
        break;
      }
      case Op::kNegI: s[in.a].i = int32_t(0u - uint32_t(s[in.b].i)); break;
      case Op::kAddL: s[in.a].l = int64_t(uint64_t(s[in.b].l) + uint64_t(s[in.c].l)); break;
      case Op::kSubL: s[in.a].l = int64_t(uint64_t(s[in.b].l) - uint64_t(s[in.c].l)); break;
      case Op::kMulL: s[in.a].l = int64_t(uint64_t(s[in.b].l) * uint64_t(s[in.c].l)); break;
      case Op::kIDivL:
      case Op::kModL: {
        int64_t d = s[in.c].l, n = s[in.b].l;
        if (d == 0) {
          Fail("除数为零。", *f, pc - 1);
          return;
        }
        if (d == -1) {
          s[in.a].l = in.op == Op::kIDivL ? int64_t(0ull - uint64_t(n)) : 0;
        } else {
          s[in.a].l = in.op == Op::kIDivL ? n / d : n % d;
        }
        break;
      }
      case Op::kNegL: s[in.a].l = int64_t(0ull - uint64_t(s[in.b].l)); break;
      case Op::kAddD: s[in.a].d = s[in.b].d + s[in.c].d; break;
      case Op::kSubD: s[in.a].d = s[in.b].d - s[in.c].d; break;
      case Op::kMulD: s[in.a].d = s[in.b].d * s[in.c].d; break;
      case Op::kDivD:
      case Op::kIDivD:
      case Op::kModD: {
        double d = s[in.c].d;
        if (d == 0) {
          Fail("除数为零。", *f, pc - 1);
          return;
        }
        double n = s[in.b].d;
        s[in.a].d = in.op == Op::kDivD ? n / d : in.op == Op::kIDivD ? std::trunc(n / d) : std::fmod(n, d);
        break;
      }
      case Op::kNegD: s[in.a].d = -s[in.b].d; break;
      case Op::kAddIK: s[in.a].i = int32_t(uint32_t(s[in.b].i) + uint32_t(in.c)); break;

      case Op::kEqI: s[in.a].i = s[in.b].i == s[in.c].i; break;
      case Op::kNeI: s[in.a].i = s[in.b].i != s[in.c].i; break;
      case Op::kLtI: s[in.a].i = s[in.b].i < s[in.c].i; break;
      case Op::kGtI: s[in.a].i = s[in.b].i > s[in.c].i; break;
      case Op::kLeI: s[in.a].i = s[in.b].i <= s[in.c].i; break;
      case Op::kGeI: s[in.a].i = s[in.b].i >= s[in.c].i; break;
      case Op::kEqL: s[in.a].i = s[in.b].l == s[in.c].l; break;
      case Op::kNeL: s[in.a].i = s[in.b].l != s[in.c].l; break;
      case Op::kLtL: s[in.a].i = s[in.b].l < s[in.c].l; break;
      case Op::kGtL: s[in.a].i = s[in.b].l > s[in.c].l; break;
      case Op::kLeL: s[in.a].i = s[in.b].l <= s[in.c].l; break;
      case Op::kGeL: s[in.a].i = s[in.b].l >= s[in.c].l; break;
      case Op::kEqD: s[in.a].i = s[in.b].d == s[in.c].d; break;
      case Op::kNeD: s[in.a].i = s[in.b].d != s[in.c].d; break;
      case Op::kLtD: s[in.a].i = s[in.b].d < s[in.c].d; break;
      case Op::kGtD: s[in.a].i = s[in.b].d > s[in.c].d; break;
      case Op::kLeD: s[in.a].i = s[in.b].d <= s[in.c].d; break;
      case Op::kGeD: s[in.a].i = s[in.b].d >= s[in.c].d; break;
      case Op::kEqS: s[in.a].i = View(s[in.b].b) == View(s[in.c].b); break;
      case Op::kNeS: s[in.a].i = View(s[in.b].b) != View(s[in.c].b); break;
      case Op::kLtS: s[in.a].i = View(s[in.b].b) < View(s[in.c].b); break;
      case Op::kGtS: s[in.a].i = View(s[in.b].b) > View(s[in.c].b); break;
      case Op::kLeS: s[in.a].i = View(s[in.b].b) <= View(s[in.c].b); break;
      case Op::kGeS: s[in.a].i = View(s[in.b].b) >= View(s[in.c].b); break;
      case Op::kNotB: s[in.a].i = s[in.b].i == 0; break;

      case Op::kConcatS:
        if (in.a == in.b) {
          Append(&s[in.a].b, View(s[in.c].b));
        } else {
          Bytes* joined = Concat(View(s[in.b].b), View(s[in.c].b));
          Release(s[in.a].o);
          s[in.a].b = joined;
        }
        break;

      case Op::kJmp: pc = in.c; break;
      case Op::kJmpF: if (s[in.a].i == 0) pc = in.c; break;
      case Op::kJmpT: if (s[in.a].i != 0) pc = in.c; break;
      case Op::kJnEqI: if (!(s[in.a].i == s[in.b].i)) pc = in.c; break;
      case Op::kJnNeI: if (!(s[in.a].i != s[in.b].i)) pc = in.c; break;
      case Op::kJnLtI: if (!(s[in.a].i < s[in.b].i)) pc = in.c; break;
      case Op::kJnGtI: if (!(s[in.a].i > s[in.b].i)) pc = in.c; break;
      case Op::kJnLeI: if (!(s[in.a].i <= s[in.b].i)) pc = in.c; break;
      case Op::kJnGeI: if (!(s[in.a].i >= s[in.b].i)) pc = in.c; break;
      case Op::kJnEqIK: if (!(s[in.a].i == in.b)) pc = in.c; break;
      case Op::kJnNeIK: if (!(s[in.a].i != in.b)) pc = in.c; break;
      case Op::kJnLtIK: if (!(s[in.a].i < in.b)) pc = in.c; break;
      case Op::kJnGtIK: if (!(s[in.a].i > in.b)) pc = in.c; break;
      case Op::kJnLeIK: if (!(s[in.a].i <= in.b)) pc = in.c; break;
      case Op::kJnGeIK: if (!(s[in.a].i >= in.b)) pc = in.c; break;
      case Op::kJnEqD: if (!(s[in.a].d == s[in.b].d)) pc = in.c; break;
      case Op::kJnNeD: if (!(s[in.a].d != s[in.b].d)) pc = in.c; break;
      case Op::kJnLtD: if (!(s[in.a].d < s[in.b].d)) pc = in.c; break;
      case Op::kJnGtD: if (!(s[in.a].d > s[in.b].d)) pc = in.c; break;
      case Op::kJnLeD: if (!(s[in.a].d <= s[in.b].d)) pc = in.c; break;
      case Op::kJnGeD: if (!(s[in.a].d >= s[in.b].d)) pc = in.c; break;

      case Op::kArrGetI: case Op::kArrGetL: case Op::kArrGetD: case Op::kArrGetS:
      case Op::kArrSetI: case Op::kArrSetL: case Op::kArrSetD: case Op::kArrSetS: {
        const bool set = in.op >= Op::kArrSetI;
        Array* a = s[set ? in.a : in.b].a;
        const int32_t index = s[set ? in.b : in.c].i;
        if (!a || index < 1 || size_t(index) > a->items.size()) {
          f->pc = pc;
          Fail(!a || a->items.empty() ? std::string("数组中没有成员，不能引用其中的成员。")
                                      : "数组下标超出范围：下标为 " + std::to_string(index) +
                                            "，有效范围为 1 到 " + std::to_string(a->items.size()) + "。",
               *f, pc - 1);
          return;
        }
        if (set && a->refs > 1) {
          Array* copy = CloneArray(a);
          Release(a);
          s[in.a].a = a = copy;
        }
        Slot& item = a->items[size_t(index - 1)];
        switch (in.op) {
          case Op::kArrGetI: s[in.a].i = item.i; break;
          case Op::kArrGetL: s[in.a].l = item.l; break;
          case Op::kArrGetD: s[in.a].d = item.d; break;
          case Op::kArrGetS: Assign(&s[in.a].o, item.o); break;
          case Op::kArrSetI: item.i = s[in.c].i; break;
          case Op::kArrSetL: item.l = s[in.c].l; break;
          case Op::kArrSetD: item.d = s[in.c].d; break;
          default: Assign(&item.o, s[in.c].o); break;
        }
        break;
      }

      case Op::kCall: {
        const CallSite& site = fn->calls[size_t(in.c)];
        const Function& callee = program.functions[size_t(site.function)];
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
          t[k] = s[arg.slot];
          if (IsCounted(arg.kind)) Retain(t[k].o);
        }
        f->pc = pc;
        frames.push_back({site.function, int32_t(base), 0, in.a});
        f = &frames.back();
        fn = &callee;
        code = fn->code.data();
        s = t;
        pc = 0;
        break;
      }
      case Op::kCallNative: {
        const CallSite& site = fn->calls[size_t(in.c)];
        f->pc = pc;
        Slot result;
        result.l = 0;
        site.native(*this, NativeArgs{*this, s, site.args}, &result);
        if (failed || ended) {
          if (IsCounted(site.resultKind)) Release(result.o);
          return;
        }
        if (in.a >= 0) {
          if (IsCounted(site.resultKind)) Release(s[in.a].o);
          s[in.a] = result;
        } else if (IsCounted(site.resultKind)) {
          Release(result.o);
        }
        break;
      }
      case Op::kRet: {
        Slot value;
        value.l = 0;
        const bool counted = in.a >= 0 && IsCounted(fn->slotKinds[size_t(in.a)]);
        if (in.a >= 0) {
          value = s[in.a];
          if (counted) Retain(value.o);
        }
        const int32_t resultSlot = f->resultSlot;
        ReleaseFrame(*f);
        frames.pop_back();
        if (frames.empty()) {
          if (in.a >= 0 && InInt(fn->slotKinds[size_t(in.a)])) exitCode = value.i;
          if (counted) Release(value.o);
          return;
        }
        f = &frames.back();
        fn = &program.functions[size_t(f->function)];
        code = fn->code.data();
        s = stack.data() + f->base;
        pc = f->pc;
        if (resultSlot >= 0) {
          if (IsCounted(fn->slotKinds[size_t(resultSlot)])) Release(s[resultSlot].o);
          s[resultSlot] = value;
        } else if (counted) {
          Release(value.o);
        }
        break;
      }
      case Op::kEnd:
        f->pc = pc;
        ended = true;
        return;
      case Op::kFail:
        f->pc = pc;
        Fail(program.messages[size_t(in.b)], *f, pc - 1);
        return;
    }
  }
}

// ---- arguments of library commands

int32_t NativeArgs::Int(int32_t i) const {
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
  if (Omitted(i) || !IsCounted(KindOf(i))) return {};
  return View((*this)[i].b);
}

}  // namespace lumo::rt
