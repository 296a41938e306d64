#include "dll_calls.h"

#include <windows.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/win32/code_page_text.h"
#include "runtime/rt_machine.h"
#include "run_entry.h"

namespace lumo::rt {

namespace {

// ---- the call itself

struct RawResult {
  uint32_t eax = 0, edx = 0;
  double st0 = 0;
};

// Copies `count` dwords onto a fresh 16-byte aligned stack area (words[0] lowest, so it is the
// first argument), calls `fn` and restores the stack pointer from a register the callee keeps,
// whatever the callee removed. A floating result is taken from ST0 only when the function
// returns one: popping an empty x87 stack would leave it unsound.
__attribute__((noinline)) RawResult CallWithStack(void* fn, const uint32_t* words, uint32_t count,
                                                  bool floating) {
  RawResult r;
  uint32_t eax, edx;
  if (floating) {
    double st0;
    asm volatile(
        "movl %%esp, %%esi\n\t"
        "leal (,%%ecx,4), %%eax\n\t"
        "subl %%eax, %%esp\n\t"
        "andl $-16, %%esp\n\t"
        "testl %%ecx, %%ecx\n\t"
        "jz 2f\n"
        "1:\n\t"
        "movl -4(%%edi,%%ecx,4), %%eax\n\t"
        "movl %%eax, -4(%%esp,%%ecx,4)\n\t"
        "decl %%ecx\n\t"
        "jnz 1b\n"
        "2:\n\t"
        "call *%%ebx\n\t"
        "movl %%esi, %%esp\n\t"
        : "=a"(eax), "=d"(edx), "=t"(st0), "+c"(count)
        : "D"(words), "b"(fn)
        : "esi", "memory", "cc", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
    r.st0 = st0;
  } else {
    asm volatile(
        "movl %%esp, %%esi\n\t"
        "leal (,%%ecx,4), %%eax\n\t"
        "subl %%eax, %%esp\n\t"
        "andl $-16, %%esp\n\t"
        "testl %%ecx, %%ecx\n\t"
        "jz 2f\n"
        "1:\n\t"
        "movl -4(%%edi,%%ecx,4), %%eax\n\t"
        "movl %%eax, -4(%%esp,%%ecx,4)\n\t"
        "decl %%ecx\n\t"
        "jnz 1b\n"
        "2:\n\t"
        "call *%%ebx\n\t"
        "movl %%esi, %%esp\n\t"
        : "=a"(eax), "=d"(edx), "+c"(count)
        : "D"(words), "b"(fn)
        : "esi", "memory", "cc", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
  }
  r.eax = eax;
  r.edx = edx;
  return r;
}

// ---- what a DLL command is bound to

struct DllTarget {
  DllSignature signature;
  uint32_t argumentBytes = 0;  // stack bytes of the arguments (the N of a decorated name)
  HMODULE module = nullptr;
  void* fn = nullptr;
  ~DllTarget() {
    if (module) FreeLibrary(module);
  }
};

// A stored DLL from the unpacked copy beside the core library (its name never leaves that
// directory: the stub does not unpack names with separators); otherwise the normal search.
HMODULE LoadDll(const DllSignature& signature) {
  if (signature.storedInExecutable &&
      signature.libraryFile.find_first_of("\\/:") == std::string::npos) {
    const std::string directory = CoreLibraryDirectory();
    if (!directory.empty())
      if (HMODULE stored = LoadLibraryW(WideFromGbkText(directory + signature.libraryFile).c_str()))
        return stored;
  }
  return LoadLibraryA(signature.libraryFile.c_str());
}

std::string Named(const DllTarget& t) { return "DLL命令“" + t.signature.commandName + "”"; }

// Loads the library and finds the function: the exported name, then the decorated forms of a
// __stdcall export and the ANSI form of a text function.
bool Resolve(Machine& m, DllTarget& t) {
  if (t.fn) return true;
  if (!t.module) {
    t.module = LoadDll(t.signature);
    if (!t.module) {
      m.Raise(Named(t) + "调用失败：不能载入DLL库文件“" + t.signature.libraryFile + "”。");
      return false;
    }
  }
  const std::string& name = t.signature.entryName;
  const std::string candidates[] = {name, "_" + name + "@" + std::to_string(t.argumentBytes), name + "A"};
  for (const std::string& c : candidates) {
    if (FARPROC p = GetProcAddress(t.module, c.c_str())) {
      t.fn = reinterpret_cast<void*>(p);
      return true;
    }
  }
  m.Raise(Named(t) + "调用失败：在DLL库文件“" + t.signature.libraryFile + "”中找不到命令“" + name + "”。");
  return false;
}

// Bytes a value of a kind takes in packed memory (records and their members, array elements).
int32_t PackedSize(Kind k, const TypeTables& tables, int32_t layout);

int32_t LayoutSize(const TypeTables& tables, int32_t layout) {
  const RecordLayout& l = tables.layouts[size_t(layout)];
  int32_t size = 0;
  for (size_t i = 0; i < l.kinds.size(); ++i) size += PackedSize(l.kinds[i], tables, l.layouts[i]);
  return size;
}

int32_t PackedSize(Kind k, const TypeTables& tables, int32_t layout) {
  switch (k) {
    case Kind::kByte: return 1;
    case Kind::kShort: return 2;
    case Kind::kLong: case Kind::kDouble: case Kind::kDateTime: return 8;
    case Kind::kRecord: return LayoutSize(tables, layout);
    default: return 4;  // 32-bit values, floats and pointers (texts, byte sets, arrays)
  }
}

// Lays out the arguments of one call and writes the 参考 ones back afterwards. Every buffer
// handed to the callee lives until the call is over.
class Marshal {
 public:
  Marshal(Machine& m, const DllTarget& t) : m_(m), tables_(*t.signature.tables) {}

  std::vector<uint32_t> words;
  bool failed = false;

  void Argument(const DllParameter& p, const Slot& arg) {
    const Slot& v = p.byRef ? *arg.ref : arg;
    if (p.byRef || IsCounted(p.kind)) {
      char* buffer = Buffer(p, v);
      Push(uint32_t(reinterpret_cast<uintptr_t>(buffer)));
      if (p.byRef) backs_.push_back({&p, arg.ref, buffer});
      return;
    }
    switch (p.kind) {
      case Kind::kLong: case Kind::kDouble: case Kind::kDateTime: {
        uint32_t two[2];
        std::memcpy(two, &v, 8);
        Push(two[0]);
        Push(two[1]);
        return;
      }
      case Kind::kFloat: {
        float f = float(v.d);
        uint32_t w;
        std::memcpy(&w, &f, 4);
        Push(w);
        return;
      }
      default: Push(uint32_t(v.i)); return;
    }
  }

  // After the call: the callee's changes to 参考 arguments go back into the variables.
  void WriteBack() {
    for (const Back& b : backs_) Unpack(b.parameter->kind, b.parameter->layout, b.parameter->spec, b.buffer, b.place, true);
  }

 private:
  struct Back {
    const DllParameter* parameter;
    Slot* place;
    char* buffer;
  };

  void Push(uint32_t w) { words.push_back(w); }

  char* NewBuffer(size_t size) {
    buffers_.emplace_back(size + 1, '\0');
    return buffers_.back().data();
  }

  // The storage a pointer argument points to: a scalar, a NUL-terminated text, the bytes of a
  // byte set, a packed record or the packed elements of an array.
  char* Buffer(const DllParameter& p, const Slot& v) {
    switch (p.kind) {
      case Kind::kText: case Kind::kBin: return CopyOf(v.b);
      case Kind::kRecord: {
        char* out = NewBuffer(size_t(LayoutSize(tables_, p.layout)));
        PackRecord(v.r, p.layout, out);
        return out;
      }
      case Kind::kArray: {
        const ArraySpec& spec = tables_.arrays[size_t(p.spec)];
        const int32_t each = PackedSize(spec.element, tables_, spec.layout);
        const size_t n = v.a ? v.a->items.size() : 0;
        char* out = NewBuffer(n * size_t(each));
        for (size_t i = 0; i < n; ++i) PackValue(spec.element, spec.layout, v.a->items[i], out + i * size_t(each));
        return out;
      }
      default: {
        char* out = NewBuffer(8);
        PackValue(p.kind, -1, v, out);
        return out;
      }
    }
  }

  char* CopyOf(const Bytes* b) {
    char* out = NewBuffer(size_t(SizeOf(b)));
    if (b) std::memcpy(out, b->data, size_t(b->size));
    texts_.push_back({out, SizeOf(b)});
    return out;
  }

  void PackRecord(const Record* r, int32_t layout, char* out) {
    const RecordLayout& l = tables_.layouts[size_t(layout)];
    for (size_t i = 0; i < l.kinds.size(); ++i) {
      Slot zero;
      zero.l = 0;
      PackValue(l.kinds[i], l.layouts[i], r ? r->fields[i] : zero, out);
      out += PackedSize(l.kinds[i], tables_, l.layouts[i]);
    }
  }

  void PackValue(Kind k, int32_t layout, const Slot& v, char* out) {
    switch (k) {
      case Kind::kByte: *out = char(v.i); return;
      case Kind::kShort: { int16_t s = int16_t(v.i); std::memcpy(out, &s, 2); return; }
      case Kind::kLong: case Kind::kDouble: case Kind::kDateTime: std::memcpy(out, &v, 8); return;
      case Kind::kFloat: { float f = float(v.d); std::memcpy(out, &f, 4); return; }
      case Kind::kRecord: PackRecord(v.r, layout, out); return;
      case Kind::kText: case Kind::kBin: {
        char* p = CopyOf(v.b);
        std::memcpy(out, &p, 4);
        return;
      }
      case Kind::kArray:
        if (!failed) m_.Raise("数组型的成员目前尚不能传给DLL命令。");
        failed = true;
        return;
      default: std::memcpy(out, &v.i, 4); return;
    }
  }

  // The length of a text copy handed out at `p`, or -1 when the pointer is not one of ours.
  int32_t TextSize(const char* p) const {
    for (const auto& t : texts_)
      if (t.first == p) return t.second;
    return -1;
  }

  // Reads a value back from packed memory into *place.
  void Unpack(Kind k, int32_t layout, int32_t spec, const char* in, Slot* place, bool top) {
    switch (k) {
      case Kind::kByte: place->i = uint8_t(*in); return;
      case Kind::kShort: { int16_t s; std::memcpy(&s, in, 2); place->i = s; return; }
      case Kind::kBool: { int32_t b; std::memcpy(&b, in, 4); place->i = b != 0; return; }
      case Kind::kLong: case Kind::kDouble: case Kind::kDateTime: std::memcpy(place, in, 8); return;
      case Kind::kFloat: { float f; std::memcpy(&f, in, 4); place->d = f; return; }
      case Kind::kText: case Kind::kBin: {
        // At the top the argument itself is the buffer; inside a record it is a pointer.
        const char* p = in;
        if (!top) std::memcpy(&p, in, 4);
        int32_t size = TextSize(p);
        Bytes* value = nullptr;
        if (k == Kind::kText) {
          // A text ends at its NUL: within our copy, or wherever the callee pointed.
          size_t n = p ? (size >= 0 ? strnlen(p, size_t(size)) : std::strlen(p)) : 0;
          value = NewBytes(p, int32_t(n));
        } else if (size >= 0) {
          value = NewBytes(p, size);
        } else {
          // A byte set member the callee pointed elsewhere: its length is unknown; kept.
          return;
        }
        Release(place->b);
        place->b = value;
        return;
      }
      case Kind::kRecord: {
        Record* r = UniqueRecord(&place->r, tables_, layout);
        const RecordLayout& l = tables_.layouts[size_t(layout)];
        for (size_t i = 0; i < l.kinds.size(); ++i) {
          Unpack(l.kinds[i], l.layouts[i], l.arrays[i], in, &r->fields[i], false);
          in += PackedSize(l.kinds[i], tables_, l.layouts[i]);
        }
        return;
      }
      case Kind::kArray: {
        if (!place->a) return;  // an empty array: nothing was handed out
        Array* a = UniqueArray(&place->a, tables_, spec);
        const ArraySpec& s = tables_.arrays[size_t(spec)];
        const int32_t each = PackedSize(s.element, tables_, s.layout);
        for (size_t i = 0; i < a->items.size(); ++i) Unpack(s.element, s.layout, -1, in + i * size_t(each), &a->items[i], false);
        return;
      }
      default: std::memcpy(&place->i, in, 4); return;
    }
  }

  Machine& m_;
  const TypeTables& tables_;
  std::deque<std::vector<char>> buffers_;
  std::vector<std::pair<const char*, int32_t>> texts_;
  std::vector<Back> backs_;
};

void CallDll(Machine& m, const NativeArgs& args, Slot* result) {
  auto& t = *const_cast<DllTarget*>(static_cast<const DllTarget*>(args.context));
  if (!Resolve(m, t)) return;
  Marshal marshal(m, t);
  const auto& params = t.signature.parameters;
  for (size_t i = 0; i < params.size() && !marshal.failed; ++i) marshal.Argument(params[i], args[int32_t(i)]);
  if (marshal.failed) return;

  const Kind k = t.signature.result;
  const RawResult r = CallWithStack(t.fn, marshal.words.data(), uint32_t(marshal.words.size()), InDouble(k));
  marshal.WriteBack();
  switch (k) {
    case Kind::kVoid: break;
    case Kind::kByte: result->i = int32_t(r.eax & 0xFF); break;
    case Kind::kShort: result->i = int16_t(r.eax); break;
    case Kind::kBool: result->i = r.eax != 0; break;
    case Kind::kLong: result->l = int64_t((uint64_t(r.edx) << 32) | r.eax); break;
    case Kind::kFloat: result->d = double(float(r.st0)); break;
    case Kind::kDouble: case Kind::kDateTime: result->d = r.st0; break;
    case Kind::kText: {
      const char* p = reinterpret_cast<const char*>(uintptr_t(r.eax));
      result->b = p ? NewBytes(p, int32_t(std::strlen(p))) : nullptr;
      break;
    }
    default: result->i = int32_t(r.eax); break;
  }
}

}  // namespace

ForeignBinding Win32ForeignCalls::BindDllCommand(const DllSignature& signature) {
  auto target = std::make_shared<DllTarget>();
  target->signature = signature;
  for (const DllParameter& p : signature.parameters) {
    const bool wide = !p.byRef && (p.kind == Kind::kLong || p.kind == Kind::kDouble || p.kind == Kind::kDateTime);
    target->argumentBytes += wide ? 8 : 4;
  }
  ForeignBinding b;
  b.fn = &CallDll;
  b.context = std::move(target);
  return b;
}

ForeignCalls& SystemForeignCalls() {
  static Win32ForeignCalls calls;
  return calls;
}

}  // namespace lumo::rt
