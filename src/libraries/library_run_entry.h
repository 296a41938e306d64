#pragma once
// The run-time entry of a support library: how a running program calls the library's commands.
// Support libraries include this file as it is (plain C types, no headers of the environment's
// run time); the run time includes the same file.
//
// The library exports GetLibSock (see library_records.h). GetLibSock(kRunCommandTable) returns
// a LibraryCommandTable: one function per command, indexed by the command's position in the
// library's CommandInfo records (a null entry, or an index past the count, is a command the
// library does not carry out at run time). Every function takes one LibraryCall and uses the
// __stdcall convention of the library interface.
//
// Values are LibraryValue: `type` is the data type code of the records (libtype::kInt, ...;
// 0 for an omitted argument); integers, logic values and subprogram pointers are in `number.i`,
// long integers in `number.l`, float, double and date-time values in `number.d`; texts and byte
// sets are `data` with `size` bytes (a text's bytes are GBK followed by a NUL that `size` does
// not count). The arguments are valid during the call only.
//
// A command sets its result in `call->result`, whose `type` the run time fills in beforehand
// with the command's declared return type: numbers directly, texts and byte sets through
// `call->newText` / `call->newBytes`, which allocate the result's storage (the command writes
// the bytes; the run time owns them). A command that cannot do its work calls `call->raise`
// with a message (GBK) and returns: the program then ends with that run-time error.
#include <cstdint>

#include "libraries/library_records.h"

namespace lumo {

// What GetLibSock returns the command table for.
inline constexpr int32_t kRunCommandTable = 1001;

union LibraryNumber {
  int32_t i;
  int64_t l;
  double d;
};

struct LibraryValue {
  uint32_t type;          // 0x00 data type code (0 none)
  int32_t reserved;       // 0x04
  LibraryNumber number;   // 0x08
  const char* data;       // 0x10 text or byte set
  int32_t size;           // 0x14
};

struct LibraryCall;
using LibraryRaiseFn = void(LUMO_STDCALL*)(LibraryCall* call, const char* message);
using LibraryAllocateFn = char*(LUMO_STDCALL*)(LibraryCall* call, int32_t size);

struct LibraryCall {
  int32_t argumentCount;            // 0x00
  const LibraryValue* arguments;    // 0x04
  LibraryValue* result;             // 0x08
  LibraryRaiseFn raise;             // 0x0C ends the run with a run-time error
  LibraryAllocateFn newText;        // 0x10 result text of `size` bytes (a NUL follows them)
  LibraryAllocateFn newBytes;       // 0x14 result byte set of `size` bytes
  void* runTime;                    // 0x18 the run time's own; not for the library
};

using LibraryCommandFn = void(LUMO_STDCALL*)(LibraryCall* call);

struct LibraryCommandTable {
  int32_t count;                      // 0x00
  const LibraryCommandFn* commands;   // 0x04
};

#if LUMO_RECORDS_32BIT
static_assert(sizeof(LibraryValue) == 24);
static_assert(offsetof(LibraryValue, number) == 0x08);
static_assert(offsetof(LibraryValue, data) == 0x10);
static_assert(offsetof(LibraryValue, size) == 0x14);
static_assert(sizeof(LibraryCall) == 0x1C);
static_assert(offsetof(LibraryCall, raise) == 0x0C);
static_assert(offsetof(LibraryCall, runTime) == 0x18);
static_assert(sizeof(LibraryCommandTable) == 8);
#endif

}  // namespace lumo
