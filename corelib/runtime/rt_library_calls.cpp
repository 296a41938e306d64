/*
 * Carries out a support-library command. Each argument slot becomes a LibraryValue, and a
 * LibraryCall is built whose runTime points at a CallState on this stack. The library's function
 * is called, and its result is converted back into the result slot. During the call the library
 * raises errors through RaiseFromLibrary and asks for result storage through NewTextForLibrary or
 * NewBytesForLibrary. Both go through Allocate, which keeps at most one buffer in CallState::made;
 * that buffer is either adopted as the result or released at the end.
 */
#include "runtime/rt_library_calls.h"

#include <string>
#include <vector>

namespace lumo::rt {

namespace {

// What one call collects while the library's function runs.
struct CallState {
  LibraryCall call{};
  LibraryValue result{};
  // Only the first raise counts; later ones are ignored.
  bool raised = false;
  std::string error;
  Bytes* made = nullptr;  // the result storage the library asked for (owned here)
};

// Valid only during CallLibraryCommand, whose local CallState is what runTime points at.
CallState* StateOf(LibraryCall* call) { return static_cast<CallState*>(call->runTime); }

void LUMO_STDCALL RaiseFromLibrary(LibraryCall* call, const char* message) {
  CallState* st = StateOf(call);
  if (st->raised) return;
  st->raised = true;
  st->error = message && *message ? message : "支持库命令执行失败。";
}

char* Allocate(LibraryCall* call, int32_t size) {
  CallState* st = StateOf(call);
  // A zero-size request gets this shared one-byte buffer, so the library still receives a non-null
  // pointer while nothing is owned.
  static char empty[1];
  // A new request drops the storage of an earlier one, so only the last buffer asked for can
  // become the result.
  Release(st->made);
  st->made = nullptr;
  // A size below zero or above 1 << 30 (1073741824 bytes) raises an error and gives null.
  if (size < 0 || size > (1 << 30)) {
    RaiseFromLibrary(call, "支持库命令要求的存储空间无效。");
    return nullptr;
  }
  if (size == 0) {
    empty[0] = 0;
    st->result.data = empty;
    st->result.size = 0;
    return empty;
  }
  // The buffer starts zero-filled, and the result already points at it with the full size, so a
  // library that only writes through the pointer has set its result.
  std::string zeros(size_t(size), '\0');
  st->made = NewBytes(zeros.data(), size);
  st->result.data = st->made->data;
  st->result.size = size;
  return st->made->data;
}

char* LUMO_STDCALL NewTextForLibrary(LibraryCall* call, int32_t size) { return Allocate(call, size); }
char* LUMO_STDCALL NewBytesForLibrary(LibraryCall* call, int32_t size) { return Allocate(call, size); }

}  // namespace

uint32_t TypeCodeOfKind(Kind kind) {
  switch (kind) {
    case Kind::kByte: return libtype::kByte;
    case Kind::kShort: return libtype::kShort;
    case Kind::kInt: return libtype::kInt;
    case Kind::kLong: return libtype::kInt64;
    case Kind::kFloat: return libtype::kFloat;
    case Kind::kDouble: return libtype::kDouble;
    case Kind::kBool: return libtype::kBool;
    case Kind::kDateTime: return libtype::kDateTime;
    case Kind::kText: return libtype::kText;
    case Kind::kBin: return libtype::kBin;
    case Kind::kSubPtr: return libtype::kSubPtr;
    // Every other kind maps to kNone.
    default: return libtype::kNone;
  }
}

void CallLibraryCommand(Machine& m, const NativeArgs& args, Slot* result) {
  const auto* context = static_cast<const LibraryCommandContext*>(args.context);
  std::vector<LibraryValue> values(size_t(args.Count()));
  for (int32_t i = 0; i < args.Count(); ++i) {
    LibraryValue& v = values[size_t(i)];
    v = LibraryValue{};
    const Kind k = args.KindOf(i);
    v.type = TypeCodeOfKind(k);
    // An argument of kind void keeps only its type code and zeroed value.
    if (k == Kind::kVoid) continue;
    const Slot& s = args[i];
    if (InInt(k)) v.number.i = s.i;
    else if (k == Kind::kLong) v.number.l = s.l;
    else if (InDouble(k)) v.number.d = s.d;
    else if (k == Kind::kText || k == Kind::kBin) {
      // A missing text or byte set is handed over as an empty text, with its size taken from
      // SizeOf.
      v.data = s.b ? s.b->data : "";
      v.size = SizeOf(s.b);
    }
  }
  CallState st;
  // The result's type code is preset so the library can see which kind it must return.
  st.result.type = TypeCodeOfKind(context->result);
  st.call.argumentCount = args.Count();
  st.call.arguments = values.data();
  st.call.result = &st.result;
  st.call.raise = &RaiseFromLibrary;
  st.call.newText = &NewTextForLibrary;
  st.call.newBytes = &NewBytesForLibrary;
  st.call.runTime = &st;
  context->fn(&st.call);

  // After a raise, the result slot is left untouched and any storage the library asked for is
  // freed.
  if (st.raised) {
    Release(st.made);
    m.Raise(st.error);
    return;
  }
  const LibraryValue& r = st.result;
  switch (context->result) {
    // Numbers are narrowed to the declared kind: a byte result of 300 gives 44, a short result of
    // 70000 gives 4464, and a float result is rounded through float.
    case Kind::kByte: result->i = r.number.i & 0xFF; break;
    case Kind::kShort: result->i = int16_t(r.number.i); break;
    case Kind::kBool: result->i = r.number.i != 0; break;
    case Kind::kInt: case Kind::kSubPtr: result->i = r.number.i; break;
    case Kind::kLong: result->l = r.number.l; break;
    case Kind::kFloat: result->d = double(float(r.number.d)); break;
    case Kind::kDouble: case Kind::kDateTime: result->d = r.number.d; break;
    case Kind::kText: case Kind::kBin: {
      // The storage the library asked for becomes the result (shortened when the library
      // says it used less); bytes of the library's own are copied.
      if (st.made && r.data == st.made->data && r.size >= 0 && r.size <= st.made->size) {
        // Example: 100 bytes asked for and 40 reported; the size becomes 40 and byte 40 becomes
        // the terminator. A reported size of 0 frees the buffer and leaves the result null.
        st.made->size = r.size;
        st.made->data[r.size] = 0;
        if (r.size == 0) {
          Release(st.made);
          st.made = nullptr;
        }
        result->b = st.made;
        st.made = nullptr;
      } else if (r.data && r.size > 0) {
        result->b = NewBytes(r.data, r.size);
      }
      break;
    }
    default: break;
  }
  // Frees storage that was not adopted; after adoption, made is already null.
  Release(st.made);
}

}  // namespace lumo::rt
