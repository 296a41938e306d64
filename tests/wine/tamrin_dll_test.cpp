// Loads the real core library file the way the library manager does (LoadLibraryW and
// GetProcAddress by plain name) and checks the records it hands over.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libraries/library_walk.h"
#include "libraries/quick_key_calls.h"
#include "records/core_library.h"
#include "test_directory.h"
#include "units/menu_shortcuts.h"

namespace lumo {
namespace {

std::wstring LibPath(const wchar_t* file) { return test::TestLibPath(file); }

class LoadedLibrary {
 public:
  explicit LoadedLibrary(const std::wstring& path) : module_(LoadLibraryW(path.c_str())) {}
  ~LoadedLibrary() {
    if (module_) FreeLibrary(module_);
  }
  HMODULE get() const { return module_; }
  template <typename Fn>
  Fn Export(const char* name) const {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

 private:
  HMODULE module_;
};

LibArg LUMO_STDCALL EnvironmentCallbackForTest(int32_t code, LibArg, LibArg) { return code; }

TEST(WineCoreLibraryDll, BothFilesLoadAndHandOverValidConsistentRecords) {
  for (const wchar_t* file : {L"tamrin.lmx", L"tamrin.lmr"}) {
    SCOPED_TRACE(testing::Message() << (file[7] == L'x' ? "tamrin.lmx" : "tamrin.lmr"));
    LoadedLibrary dll(LibPath(file));
    ASSERT_NE(dll.get(), nullptr) << "cannot load, error " << GetLastError();

    // Plain export names, no stdcall decoration.
    auto getLibInf = dll.Export<GetLibInfFn>("GetLibInf");
    auto getLibSock = dll.Export<GetLibSockFn>("GetLibSock");
    ASSERT_NE(getLibInf, nullptr);
    ASSERT_NE(getLibSock, nullptr);
    EXPECT_EQ(dll.Export<GetLibInfFn>("_GetLibInf@0"), nullptr);
    EXPECT_EQ(dll.Export<GetLibSockFn>("GetLibSock@4"), nullptr);

    const LibraryInfo* info = getLibInf();
    ASSERT_EQ(CheckLibraryValidity(info), LibraryValidity::kValid);
    EXPECT_EQ(getLibInf(), info);
    EXPECT_STREQ(info->signature, corelib::kSignature);
    EXPECT_STREQ(info->name, "系统核心支持库");
    EXPECT_EQ(info->major, 2);
    EXPECT_EQ(info->minor, 0);
    std::vector<std::string> problems = ReviewLibrary(info, nullptr);
    EXPECT_TRUE(problems.empty()) << problems.front();

    // The DLL's records are the same data as the records linked into this test.
    const LibraryInfo* linked = corelib::Library();
    ASSERT_EQ(info->commandCount, linked->commandCount);
    ASSERT_EQ(info->typeCount, linked->typeCount);
    ASSERT_EQ(info->constantCount, linked->constantCount);
    for (int32_t i = 0; i < info->commandCount; ++i) {
      EXPECT_STREQ(info->commands[i].name, linked->commands[i].name) << i;
      EXPECT_EQ(info->commands[i].code, linked->commands[i].code) << i;
      EXPECT_EQ(info->commands[i].argCount, linked->commands[i].argCount) << i;
    }
    EXPECT_EQ(FindCommandByCode(info, kCodeCountTail), 10);
    EXPECT_EQ(FindCommandByCode(info, kCodeAssign), 31);

    // The notify function crosses the boundary as __stdcall and keeps the callback.
    EXPECT_EQ(info->notify(kNotifyEnvironmentCallback, reinterpret_cast<LibArg>(&EnvironmentCallbackForTest), 0), 1);
    EXPECT_EQ(info->notify(kNotifyPreviewMessage, 0, 0), 0);
    // The host layer installed the unit interface when the DLL started (its functions are
    // tested in unit_interface_wine_test.cpp).
    ASSERT_NE(info->types[corelib::kTypeButton].unitInterface, nullptr);
    EXPECT_NE(info->types[corelib::kTypeButton].unitInterface(kUnitCreate), nullptr);

    // The run entry for 1000 (the run entry's own tests run programs through it); nothing
    // for other requests the core library does not serve.
    EXPECT_NE(getLibSock(1000), nullptr);
    EXPECT_EQ(getLibSock(999), nullptr);
  }
}

TEST(WineCoreLibraryDll, ListsTheMenuShortcutKeysByPlainName) {
  LoadedLibrary dll(LibPath(L"tamrin.lmx"));
  ASSERT_NE(dll.get(), nullptr);
  auto keys = dll.Export<GetAllQuickKeyStrFn>("GetAllQuickKeyStr");
  ASSERT_NE(keys, nullptr);
  const char* const* texts = keys();
  ASSERT_NE(texts, nullptr);
  // The same texts in the same order as the list a running window turns into keys.
  const char* const* linked = units::MenuShortcutTexts();
  int32_t n = 0;
  for (; texts[n] && linked[n]; ++n) EXPECT_STREQ(texts[n], linked[n]) << n;
  EXPECT_EQ(texts[n], nullptr);
  EXPECT_EQ(n, units::MenuShortcutCount());
  EXPECT_STREQ(texts[1], "Ctrl+A");
}

TEST(WineCoreLibraryDll, RecordLayoutMatchesTheInterfaceSizes) {
  // The static_asserts pin the layout at compile time; this confirms the running DLL's arrays
  // are spaced by the interface sizes.
  LoadedLibrary dll(LibPath(L"tamrin.lmx"));
  ASSERT_NE(dll.get(), nullptr);
  const LibraryInfo* info = dll.Export<GetLibInfFn>("GetLibInf")();
  ASSERT_NE(info, nullptr);
  const uint8_t* raw = reinterpret_cast<const uint8_t*>(info);
  int32_t commandCount;
  std::memcpy(&commandCount, raw + 0x64, 4);
  EXPECT_EQ(commandCount, info->commandCount);
  uint32_t commandsAt;
  std::memcpy(&commandsAt, raw + 0x68, 4);
  const uint8_t* second = reinterpret_cast<const uint8_t*>(uintptr_t(commandsAt)) + 36;
  uint32_t nameAt;
  std::memcpy(&nameAt, second, 4);
  EXPECT_STREQ(reinterpret_cast<const char*>(uintptr_t(nameAt)), "如果真");
  int16_t code;
  std::memcpy(&code, second + 0x14, 2);
  EXPECT_EQ(code, kCodeIfTrue);
}

}  // namespace
}  // namespace lumo
