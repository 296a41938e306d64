#pragma once
// Calls out of the run time into code of the operating system: the DLL commands a program
// declares. The compiler describes each DLL command it meets by its declared types and asks
// the ForeignCalls object of the platform for a callable; a platform without one (or a
// CompileOptions without it) compiles the call into a run-time error reached only when the
// statement runs.
#include <memory>
#include <string>
#include <vector>

#include "runtime/rt_program.h"

namespace lumo::rt {

// One declared parameter of a DLL command.
struct DllParameter {
  std::string name;    // GBK
  Kind kind = Kind::kVoid;
  bool byRef = false;  // 参考: the callee gets the address of the caller's value
  int32_t layout = -1; // a record: its layout in the program's type tables
  int32_t spec = -1;   // an array: its spec in the program's type tables
};

// A DLL command as the compiler hands it over: what to load, what to call and how.
struct DllSignature {
  std::string commandName;  // the program's name of the command (GBK, for messages)
  std::string libraryFile;  // the DLL file (GBK)
  std::string entryName;    // the exported function
  // The builder stored the DLL file in the executable: it is loaded from the directory the
  // loader stub unpacked it to (the core library's own) before the normal search.
  bool storedInExecutable = false;
  Kind result = Kind::kVoid;
  std::vector<DllParameter> parameters;
  const TypeTables* tables = nullptr;  // the program's layouts and array specs (stable while it runs)
};

// A callable: the native function a CallNative instruction calls, and the data it reads
// through NativeArgs::context (kept alive by the program).
struct ForeignBinding {
  NativeFn fn = nullptr;
  std::shared_ptr<void> context;
};

class ForeignCalls {
 public:
  virtual ~ForeignCalls() = default;
  // A callable for the DLL command; a binding without fn when the platform cannot call it.
  // Loading the DLL and finding the function wait until the call is first carried out.
  virtual ForeignBinding BindDllCommand(const DllSignature& signature) = 0;
};

}  // namespace lumo::rt
