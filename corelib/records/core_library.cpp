// The core library record and its notify function.
#include <atomic>
#include <iterator>

#include "core_library.h"

namespace lumo::corelib {

namespace {

std::atomic<EnvironmentCallbackFn> g_callback{nullptr};

}  // namespace

// Category texts: four digits (image number, 0 for none) and the name, one after another. The
// images are pictures 44 to 59 of the DLL's LIB_BITMAP (tools/make_core_library_images.py),
// behind the 43 pictures of the window units.
extern const char kCategoryTexts[] =
    "0044流程控制\0"
    "0045算术运算\0"
    "0046逻辑比较\0"
    "0047位运算\0"
    "0048容器操作\0"
    "0049数组操作\0"
    "0050环境存取\0"
    "0051文本操作\0"
    "0052数值转换\0"
    "0053时间操作\0"
    "0054字节集操作\0"
    "0055磁盘操作\0"
    "0056文件读写\0"
    "0057系统处理\0"
    "0058媒体播放\0"
    "0059程序调试\0";

LibArg LUMO_STDCALL Notify(int32_t code, LibArg p1, LibArg p2) {
  switch (code) {
    case kNotifyEnvironmentCallback:
      g_callback.store(reinterpret_cast<EnvironmentCallbackFn>(p1));
      return 1;
    case kNotifyPreviewMessage:
      return 0;  // the window units consume no preview messages yet
    default:
      return 0;
  }
}

EnvironmentCallbackFn EnvironmentCallback() { return g_callback.load(); }

namespace {

const LibraryInfo kLibrary = {
    kLibraryFormatMark,
    kSignature,
    kMajor,
    kMinor,
    kBuild,
    2, 0,  // editing system 2.0
    2, 0,  // core library 2.0
    "系统核心支持库",
    kLibLanguageChinese,
    "本支持库是Lumo语言的核心库，为Lumo语言提供流程控制、运算、文本、数值、时间、数组、文件等基本命令，"
    "窗口及窗口单元，以及程序运行时所需的运行支持",
    kLibFlagBasicLibrary,
    {"Lumo开发组", "", "", "", "", "", "", ""},
    kTypeCount,
    kTypes,
    kCategoryCount,
    kCategoryTexts,
    kCommandCount,
    kCommands,
    &Notify,
    0,
    nullptr,
    nullptr,
    {0, 0},
    0,  // constant count, set below
    nullptr,
};

LibraryInfo MakeLibrary() {
  LibraryInfo info = kLibrary;
  info.constantCount = kConstantCount;
  info.constants = kConstants;
  return info;
}

}  // namespace

const LibraryInfo* Library() {
  static const LibraryInfo library = MakeLibrary();
  return &library;
}

}  // namespace lumo::corelib
