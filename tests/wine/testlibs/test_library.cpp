// A small support library for the library manager's tests under Wine. One source, built into
// several DLLs; the compile definitions choose what makes each one special:
//   TESTLIB_NAME, TESTLIB_MINOR    name and minor version
//   TESTLIB_COMMANDS               number of commands it offers
//   TESTLIB_BAD_MARK               wrong format mark (not a valid library)
//   TESTLIB_RUNTIME_ONLY           runtime-only flag
//   TESTLIB_NEEDS_CORE_MAJOR       required core library major version
#include "libraries/library_records.h"

#ifndef TESTLIB_MINOR
#define TESTLIB_MINOR 0
#endif
#ifndef TESTLIB_COMMANDS
#define TESTLIB_COMMANDS 4
#endif
#ifndef TESTLIB_NEEDS_CORE_MAJOR
#define TESTLIB_NEEDS_CORE_MAJOR 2
#endif

namespace {

using namespace lumo;

lumo::EnvironmentCallbackFn g_callback = nullptr;

LibArg LUMO_STDCALL Notify(int32_t code, LibArg p1, LibArg) {
  if (code == kNotifyEnvironmentCallback) g_callback = reinterpret_cast<EnvironmentCallbackFn>(p1);
  return 0;
}

CommandInfo MakeCommand() {
  CommandInfo c{};
  c.name = "测试命令";
  c.englishName = "TestCommand";
  c.description = "什么也不做。";
  c.category = 1;
  c.level = 1;
  return c;
}

struct Records {
  CommandInfo commands[TESTLIB_COMMANDS];
  ConstantInfo constants[1];
  LibraryInfo info;

  Records() : constants{}, info{} {
    for (CommandInfo& c : commands) c = MakeCommand();
    constants[0].name = "测试常量";
    constants[0].kind = kConstNumeric;
    constants[0].number = 7;
#ifdef TESTLIB_BAD_MARK
    info.formatMark = 19990101;
#else
    info.formatMark = kLibraryFormatMark;
#endif
    info.signature = "5E571B0000000000000000000000" TESTLIB_SIG_TAIL;
    info.major = 1;
    info.minor = TESTLIB_MINOR;
    info.needEditMajor = 2;
    info.needCoreMajor = TESTLIB_NEEDS_CORE_MAJOR;
    info.name = TESTLIB_NAME;
    info.language = kLibLanguageChinese;
    info.description = "供支持库管理测试使用";
#ifdef TESTLIB_RUNTIME_ONLY
    info.flags = kLibFlagRuntimeOnly;
#endif
    info.categoryCount = 1;
    info.categories = "0000测试\0";
    info.commandCount = TESTLIB_COMMANDS;
    info.commands = commands;
    info.notify = &Notify;
    info.toolMenu = "测试工具\0运行测试工具\0";
    info.constantCount = 1;
    info.constants = constants;
  }
};

}  // namespace

extern "C" __declspec(dllexport) const LibraryInfo* LUMO_STDCALL GetLibInf() {
  static Records records;
  return &records.info;
}
