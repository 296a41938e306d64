// A small support library whose commands run: its records (GetLibInf) describe three commands
// and its run-time entry (GetLibSock(kRunCommandTable)) hands over their functions. Built as a
// DLL for the tests under Wine (TESTLIB_EXPORTS); the native tests compile the same source and
// serve its two entry points in-process.
//   0 连接文本(文本型 前, 文本型 后, 整数型 次数 可空) -> 文本型: 前 and then 后, 次数 times (1 when omitted)
//   1 报告错误(文本型 说明): ends the run with the error “测试库：” + 说明
//   2 求平方(双精度小数型 数) -> 双精度小数型
//   3 没有实现(): has a record but no function
#include <cstring>
#include <string>

#include "libraries/library_records.h"
#include "libraries/library_run_entry.h"

namespace command_library {

using namespace lumo;

namespace {

ArgInfo Arg(const char* name, uint32_t type, int32_t flags = 0) {
  ArgInfo a{};
  a.name = name;
  a.description = "";
  a.type = type;
  a.flags = flags;
  return a;
}

CommandInfo Command(const char* name, uint32_t returnType, int32_t argCount, const ArgInfo* args) {
  CommandInfo c{};
  c.name = name;
  c.englishName = "";
  c.description = "";
  c.category = 1;
  c.level = kLevelBasic;
  c.returnType = returnType;
  c.argCount = argCount;
  c.args = args;
  return c;
}

LibArg LUMO_STDCALL Notify(int32_t, LibArg, LibArg) { return 0; }

struct Records {
  ArgInfo joinArgs[3];
  ArgInfo raiseArgs[1];
  ArgInfo squareArgs[1];
  CommandInfo commands[4];
  LibraryInfo info;

  Records()
      : joinArgs{Arg("前", libtype::kText), Arg("后", libtype::kText), Arg("次数", libtype::kInt, kArgFlagOptional)},
        raiseArgs{Arg("说明", libtype::kText)},
        squareArgs{Arg("数", libtype::kDouble)},
        commands{Command("连接文本", libtype::kText, 3, joinArgs), Command("报告错误", 0, 1, raiseArgs),
                 Command("求平方", libtype::kDouble, 1, squareArgs), Command("没有实现", 0, 0, nullptr)},
        info{} {
    info.formatMark = kLibraryFormatMark;
    info.signature = "5E571B0000000000000000000000" "0009";
    info.major = 1;
    info.needEditMajor = 2;
    info.needCoreMajor = 2;
    info.name = "命令测试库";
    info.language = kLibLanguageChinese;
    info.description = "供运行时调用支持库命令的测试使用";
    info.categoryCount = 1;
    info.categories = "0000测试\0";
    info.commandCount = 4;
    info.commands = commands;
    info.notify = &Notify;
  }
};

void LUMO_STDCALL Join(LibraryCall* call) {
  const LibraryValue* a = call->arguments;
  const int32_t times = call->argumentCount > 2 && a[2].type == libtype::kInt ? a[2].number.i : 1;
  std::string out(a[0].data, size_t(a[0].size));
  for (int32_t i = 0; i < times; ++i) out.append(a[1].data, size_t(a[1].size));
  char* text = call->newText(call, int32_t(out.size()));
  if (text) std::memcpy(text, out.data(), out.size());
}

void LUMO_STDCALL Raise(LibraryCall* call) {
  std::string message = "测试库：" + std::string(call->arguments[0].data, size_t(call->arguments[0].size));
  call->raise(call, message.c_str());
}

void LUMO_STDCALL Square(LibraryCall* call) {
  const double x = call->arguments[0].number.d;
  call->result->number.d = x * x;
}

const LibraryCommandFn kFunctions[] = {&Join, &Raise, &Square, nullptr};
const LibraryCommandTable kTable = {4, kFunctions};

}  // namespace

const LibraryInfo* LUMO_STDCALL GetLibInf() {
  static Records records;
  return &records.info;
}

void* LUMO_STDCALL GetLibSock(int32_t what) {
  return what == kRunCommandTable ? const_cast<LibraryCommandTable*>(&kTable) : nullptr;
}

}  // namespace command_library

#ifdef TESTLIB_EXPORTS
extern "C" __declspec(dllexport) const lumo::LibraryInfo* LUMO_STDCALL GetLibInf() {
  return command_library::GetLibInf();
}
extern "C" __declspec(dllexport) void* LUMO_STDCALL GetLibSock(int32_t what) {
  return command_library::GetLibSock(what);
}
#endif
