// The library manager's logic over in-process modules: scanning the lib directory, the load
// checks and their messages, program library lists, and module reference counting.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "records/core_library.h"
#include "libraries/core_library_identity.h"
#include "libraries/library_manager.h"
#include "libraries/library_walk.h"
#include "model/program_model.h"

namespace lumo {
namespace {

// Both paths end in a backslash, so file paths are built by plain concatenation, such as kLib +
// "good.lmx".
const std::string kLib = "C:\\lumo\\lib\\";
const std::string kProgramDir = "D:\\prog\\";
// Every fake library gets this signature unless a test overrides it, and OtherLine writes it too,
// so lines built with OtherLine match the fake libraries by signature.
const char* kOtherSignature = "11112222333344445555666677778888";

// Notifications received, for checking that accepted libraries get the environment callback.
int g_notified = 0;
// Holds p1 of the last environment-callback notification; the scan test compares it with the
// TestCallback address handed to the manager.
LibArg g_lastCallback = 0;
// Counts only kNotifyEnvironmentCallback notifications, ignores every other code, and always
// answers 0.
LibArg LUMO_STDCALL RecordingNotify(int32_t code, LibArg p1, LibArg) {
  if (code == kNotifyEnvironmentCallback) {
    ++g_notified;
    g_lastCallback = p1;
  }
  return 0;
}
// Only the address of this function matters: the manager passes it to accepted libraries, and
// tests compare pointers.
LibArg LUMO_STDCALL TestCallback(int32_t, LibArg, LibArg) { return 0; }

// A support library made in the test: its record and blank commands, types and constants.
struct FakeLibrary {
  // Value-initialised, so every field the constructor does not set stays zero or null.
  LibraryInfo info{};
  std::vector<CommandInfo> commands;
  std::vector<DataTypeDesc> types;
  std::vector<ConstantInfo> constants;

  // info points into this object's own vectors, so a FakeLibrary must stay where it was built; the
  // fixture therefore holds each one through unique_ptr.
  FakeLibrary(const char* name, int major, int minor, int commandCount) {
    info.formatMark = kLibraryFormatMark;
    info.signature = kOtherSignature;
    info.major = major;
    info.minor = minor;
    info.name = name;
    info.description = "测试用的支持库";
    info.notify = &RecordingNotify;
    // Set to 2 to match the core version 2.0 that CoreLine describes; the newcore case raises only
    // the minor number, to 4, to force a refusal.
    info.needCoreMajor = 2;
    // Every command is a copy of one blank entry; commandCount both sizes the vector and becomes
    // info.commandCount, so the default of 25 decides the "too few commands" case.
    commands.resize(size_t(commandCount), CommandInfo{"命令", "cmd", "", 1, 0, 0, 0, 1, 0, 0, nullptr});
    info.commandCount = commandCount;
    info.commands = commands.data();
    // Two types and three constants, the counts that the settings description reports for a fake
    // library.
    types.resize(2, DataTypeDesc{"类型", "", "", 0, 1, {0, 0, 0}, 0, nullptr, 0, {0, 0}, 0,
                                 nullptr, 0, nullptr, nullptr, 0, nullptr});
    info.typeCount = 2;
    info.types = types.data();
    constants.resize(3, ConstantInfo{"常量", "", "", 0, kConstNumeric, nullptr, 0, 1.0});
    info.constantCount = 3;
    info.constants = constants.data();
  }
};

// GetLibInf entry points for up to eight fake libraries (each needs its own function).
std::array<const LibraryInfo*, 8> g_slots{};
// One function per slot, because the loader finds GetLibInf as a bare function pointer that takes
// no argument saying which library is asked; each reads g_slots when called, so the slot must be
// filled before the module is opened.
template <int N>
const LibraryInfo* LUMO_STDCALL GetSlot() {
  return g_slots[N];
}
// Indexed by the fixture's used counter, so a fixture can take at most eight Add calls.
GetLibInfFn kSlotFunctions[8] = {&GetSlot<0>, &GetSlot<1>, &GetSlot<2>, &GetSlot<3>,
                                 &GetSlot<4>, &GetSlot<5>, &GetSlot<6>, &GetSlot<7>};
// The core file's GetLibInf returns the real core record, so the manager checks and loads the
// genuine core library.
const LibraryInfo* LUMO_STDCALL GetCore() { return corelib::Library(); }
// Only its presence as a core export matters: the scan test looks it up through CoreExport.
void* LUMO_STDCALL FakeCreateWin() { return nullptr; }

struct ManagerFixture {
  InProcessModuleLoader loader;
  std::vector<std::unique_ptr<FakeLibrary>> libs;
  int used = 0;

  // g_slots and g_notified are globals shared by every test, so each fixture clears them first;
  // withCore=false leaves the lib directory without its core file.
  ManagerFixture(bool withCore = true) {
    g_slots.fill(nullptr);
    g_notified = 0;
    loader.AddDirectory(kLib);
    if (withCore) {
      loader.Register(kLib + "tamrin.lmx", {{"GetLibInf", reinterpret_cast<void*>(&GetCore)},
                                           {"CreateWin", reinterpret_cast<void*>(&FakeCreateWin)}});
    }
  }
  // Registers a fake library file and returns its record for adjustment.
  FakeLibrary& Add(const std::string& path, const char* name, int major = 1, int minor = 0,
                   int commands = 25) {
    // The unique_ptr keeps the record at one address while libs grows, so the pointer stored in
    // g_slots stays good.
    libs.push_back(std::make_unique<FakeLibrary>(name, major, minor, commands));
    g_slots[size_t(used)] = &libs.back()->info;
    // used chooses both the slot and its function, so this file's GetLibInf returns exactly this
    // record.
    loader.Register(path, {{"GetLibInf", reinterpret_cast<void*>(kSlotFunctions[used])}});
    ++used;
    return *libs.back();
  }
};

// Builds the five \r-separated fields (base name, signature, major, minor, description) that
// ParseLibraryLine reads.
std::string CoreLine() {
  return std::string(kCoreLibraryBaseName) + "\r" + kCoreLibrarySignature + "\r2\r0\r" +
         kCoreLibraryDescription;
}
// The description is always 测试库, which is why the expected load error for ("ext", 1, 0) quotes
// 测试库1.0版.
std::string OtherLine(const char* base, int major, int minor) {
  return std::string(base) + "\r" + kOtherSignature + "\r" + std::to_string(major) + "\r" +
         std::to_string(minor) + "\r测试库";
}

// The legacy base name tamri is read as tamrin, and formatting writes the new name back, so a
// round trip changes only the base name.
TEST(LibraryLine, ParsesFiveFieldsAndReadsTheLegacyCoreName) {
  auto f = ParseLibraryLine("tamri\rABC\r2\r0\r系统核心支持库");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->baseName, "tamrin");
  EXPECT_EQ(f->major, 2);
  EXPECT_EQ(FormatLibraryLine(*f), "tamrin\rABC\r2\r0\r系统核心支持库");
  // Refused in turn: an empty line, four fields, six fields, a non-numeric major and an empty
  // minor.
  for (const char* bad : {"", "a\rb\r1\r0", "a\rb\r1\r0\rd\re", "a\rb\rx\r0\rd", "a\rb\r1\r\rd"}) {
    EXPECT_FALSE(ParseLibraryLine(bad)) << bad;
  }
}

TEST(LibraryManagerScan, CoreFirstThenEveryAcceptedLibraryWithPerFileErrors) {
  ManagerFixture f;
  f.Add(kLib + "good.lmx", "好库");
  // Both extensions valid: the .lml file wins.
  f.Add(kLib + "both.lmx", "双库", 1, 0);
  f.Add(kLib + "both.lml", "双库", 1, 7);
  // Format mark 1 makes the record invalid, which gives the "bad" failure.
  f.Add(kLib + "bad.lmx", "坏库").info.formatMark = 1;
  // A runtime-only library has no editing information and is refused.
  f.Add(kLib + "runtime.lmx", "运行库").info.flags = kLibFlagRuntimeOnly;
  FakeLibrary& newEdit = f.Add(kLib + "newedit.lmx", "新编辑");
  // Asks for editor 3.1, newer than the running one, so the newedit failure names 3.1.
  newEdit.info.needEditMajor = 3;
  newEdit.info.needEditMinor = 1;
  FakeLibrary& newCore = f.Add(kLib + "newcore.lmx", "新核心");
  newCore.info.needCoreMajor = 2;
  newCore.info.needCoreMinor = 4;
  f.Add(kLib + "skipped.lmx", "排除库");
  // Registered with no exports at all; it must appear neither among the libraries nor among the
  // failures.
  f.loader.Register(kLib + "hx1.lmx", {});  // the builder's packer: no support library, never opened

  LibraryManager m(f.loader, kLib, &TestCallback);
  m.excluded().push_back("SKIPPED");  // compared without regard to case
  ASSERT_TRUE(m.ScanInstalled());

  std::vector<std::string> names;
  // The core library must come first, whatever its place in the directory.
  for (const InstalledLibrary& lib : m.installed()) names.push_back(SafeText(lib.info->name));
  EXPECT_EQ(names, (std::vector<std::string>{"系统核心支持库", "双库", "好库"}));
  EXPECT_EQ(m.installed()[0].line, CoreLine());
  EXPECT_EQ(m.installed()[1].info->minor, 7);
  EXPECT_EQ(m.installed()[1].line, OtherLine("both", 1, 7).substr(0, OtherLine("both", 1, 7).size() - 6) + "双库");

  // Failures are keyed by base name without extension; the excluded library and the packer are not
  // failures.
  const std::map<std::string, std::string> expected = {
      {"bad", "无效的支持库"},
      {"runtime", "支持库仅为运行库，无编辑信息支持。"},
      {"newedit", "支持库需要版本为 3.1 或以上的 Lumo 编辑系统支持"},
      {"newcore", "支持库需要版本为 2.4 或以上的系统核心支持库的支持"},
  };
  EXPECT_EQ(m.failures(), expected);
  // CoreExport looks up the core module's exports: CreateWin was registered for it, PlayMIDI was
  // not.
  EXPECT_NE(m.CoreExport("CreateWin"), nullptr);
  EXPECT_EQ(m.CoreExport("PlayMIDI"), nullptr);
  // Only the accepted libraries stay loaded, and each got the environment callback.
  EXPECT_EQ(f.loader.openCount(), 3);
  EXPECT_EQ(g_lastCallback, reinterpret_cast<LibArg>(&TestCallback));

  // A rescan keeps the same set and does not retry the failures.
  ASSERT_TRUE(m.ScanInstalled());
  EXPECT_EQ(m.installed().size(), 3u);
  EXPECT_EQ(f.loader.openCount(), 3);
}

// Without the core no library is kept, not even a valid one, and later loads report that the core
// is not loaded.
TEST(LibraryManagerScan, FailsWithoutTheCoreLibraryAndHoldsNothing) {
  ManagerFixture f(/*withCore=*/false);
  f.Add(kLib + "good.lmx", "好库");
  LibraryManager m(f.loader, kLib);
  EXPECT_FALSE(m.ScanInstalled());
  EXPECT_TRUE(m.installed().empty());
  EXPECT_EQ(f.loader.openCount(), 0);
  std::string error;
  // LoadInstalled signals failure with -1 and puts the message in error.
  EXPECT_EQ(m.LoadInstalled("good", error), -1);
  EXPECT_EQ(error, "未载入系统核心支持库");
}

// While the manager lives it holds two modules, the core and good; its destruction brings the
// count back to zero.
TEST(LibraryManagerScan, ModulesAreFreedWhenTheManagerGoes) {
  ManagerFixture f;
  f.Add(kLib + "good.lmx", "好库");
  {
    LibraryManager m(f.loader, kLib);
    ASSERT_TRUE(m.ScanInstalled());
    EXPECT_EQ(f.loader.openCount(), 2);
  }
  EXPECT_EQ(f.loader.openCount(), 0);
}

// The manager is a member of the derived struct, so it is built after the base's loader it refers
// to and destroyed before it.
struct ProgramFixture : ManagerFixture {
  LibraryManager manager{loader, kLib, &TestCallback};
  ProgramModel model;
  std::string error;

  ProgramFixture() {
    EXPECT_TRUE(manager.ScanInstalled());
    // Every program starts with the core line as library 0, and this opens a second core module
    // besides the installed one.
    EXPECT_EQ(manager.LoadForProgram(model, CoreLine(), 0, 0, 0, "", error), 0) << error;
  }
};

TEST(LibraryManagerProgram, LoadForProgramChecksAndMessages) {
  // The shared refusal text; the too-few-commands case adds one more line after it.
  const std::string cannot = "不能载入支持库“测试库1.0版”，其文件名为“ext.lmx”，数字签名为“" +
                             std::string(kOtherSignature) +
                             "”，请确认是否在系统中安装了此支持库。\r\n\r\n如果尚未安装，请到Lumo语言网站下载此支持库的安装包“ext.lpk”并安装。";
  struct Case {
    const char* what;
    std::string path;      // where the library file is ("" for none)
    // Commands the program uses from the library; the fake has 25, so 25 loads and 30 is refused.
    int commandsNeeded;
    const char* signature;  // of the file
    std::string expectedError;
  } cases[] = {
      {"installed, enough commands", kLib + "ext.lmx", 25, kOtherSignature, ""},
      {"only in the program's directory", kProgramDir + "ext.lml", 0, kOtherSignature, ""},
      {"too few commands", kLib + "ext.lmx", 30, kOtherSignature, cannot + "\r\n支持库版本太低"},
      {"another library under that name", kLib + "ext.lmx", 0, "FFFF", cannot},
      {"no file at all", "", 0, kOtherSignature, cannot},
  };
  // Each case gets a fresh fixture, so the loader, the globals and the program start empty.
  for (const Case& c : cases) {
    ProgramFixture f;
    // The file's library is named 扩展库 while the line describes it as 测试库; on success the recorded
    // line carries the library's own name.
    if (!c.path.empty()) f.Add(c.path, "扩展库").info.signature = c.signature;
    // The program directory is passed, so the second case finds ext.lml there although nothing is
    // installed.
    int n = f.manager.LoadForProgram(f.model, OtherLine("ext", 1, 0), c.commandsNeeded, 0, 0,
                                     kProgramDir, f.error);
    if (c.expectedError.empty()) {
      EXPECT_EQ(n, 1) << c.what;
      EXPECT_EQ(f.error, "") << c.what;
      ASSERT_EQ(f.model.libraries.size(), 2u);
      // The recorded line is rebuilt from the loaded record, with the library's name as its last
      // field.
      EXPECT_EQ(f.model.libraries[1], std::string("ext\r") + kOtherSignature + "\r1\r0\r扩展库");
      EXPECT_NE(LibraryManager::ProgramLibrary(f.model, 1), nullptr);
    } else {
      EXPECT_EQ(n, -1) << c.what;
      EXPECT_EQ(f.error, c.expectedError) << c.what;
      EXPECT_EQ(f.model.libraries.size(), 1u) << c.what;
      // A refused load leaves nothing extra open.
      EXPECT_EQ(f.loader.openCount(), 2) << c.what;  // installed core + program's core
    }
  }
}

TEST(LibraryManagerProgram, LinesAndCoreRules) {
  ProgramFixture f;
  // A three-field line is not a valid specification and is refused.
  EXPECT_EQ(f.manager.LoadForProgram(f.model, "a\rb\r1", 0, 0, 0, "", f.error), -1);
  EXPECT_EQ(f.error, "无效的支持库指定");
  // An empty line is a placeholder that keeps later numbers stable.
  EXPECT_EQ(f.manager.LoadForProgram(f.model, "", 0, 0, 0, "", f.error), 1);
  EXPECT_EQ(LibraryManager::ProgramLibrary(f.model, 1), nullptr);
  // ProgramCore gives library 0's record, here the real core library.
  EXPECT_EQ(LibraryManager::ProgramCore(f.model), corelib::Library());

  // A program whose list does not start with the core library cannot take other libraries.
  ProgramModel bare;
  // The file exists, so the refusal that follows comes only from the missing core entry in bare.
  f.Add(kLib + "ext.lmx", "扩展库");
  EXPECT_EQ(f.manager.LoadForProgram(bare, OtherLine("ext", 1, 0), 0, 0, 0, "", f.error), -1);
  EXPECT_EQ(f.error, "未载入系统核心支持库");
  // The legacy core name loads the core library.
  std::string legacy = CoreLine();
  // Swaps the six-character base name tamrin for the legacy tamri.
  legacy.replace(0, 6, "tamri");
  EXPECT_EQ(f.manager.LoadForProgram(bare, legacy, 0, 0, 0, "", f.error), 0);
  // The program's list records the line with the current core name, not the legacy one it was
  // given.
  EXPECT_EQ(bare.libraries[0], CoreLine());
}

// An entry asking for 1.0 loads the installed 1.3 and records 1.3 in the program's line.
TEST(LibraryManagerProgram, AnOlderLineLoadsTheInstalledVersionAndRecordsIt) {
  ProgramFixture f;
  f.Add(kLib + "ext.lmx", "扩展库", 1, 3);
  ASSERT_EQ(f.manager.LoadForProgram(f.model, OtherLine("ext", 1, 0), 0, 0, 0, "", f.error), 1);
  EXPECT_EQ(f.model.libraries[1], std::string("ext\r") + kOtherSignature + "\r1\r3\r扩展库");
}

TEST(LibraryManagerProgram, AddInstalledKeepsTheNumberOfAnOlderEntry) {
  ProgramFixture f;
  f.Add(kProgramDir + "ext.lmx", "扩展库", 1, 0);
  // Only the program-directory copy exists at this point, so number 1 holds version 1.0.
  ASSERT_EQ(f.manager.LoadForProgram(f.model, OtherLine("ext", 1, 0), 0, 0, 0, kProgramDir, f.error), 1);
  f.manager.LoadForProgram(f.model, "", 0, 0, 0, "", f.error);  // library 2: a placeholder
  // The installed directory gets a newer version.
  f.Add(kLib + "ext.lmx", "扩展库", 1, 5);
  ASSERT_TRUE(f.manager.ScanInstalled());
  ASSERT_EQ(f.manager.installed().size(), 2u);
  int opened = f.loader.openCount();
  // The argument is an index into installed(); index 1 is ext 1.5, and the result is the program's
  // existing number for ext rather than a new entry.
  EXPECT_EQ(f.manager.AddInstalledToProgram(f.model, 1, f.error), 1);
  EXPECT_EQ(f.model.libraries.size(), 3u);
  EXPECT_EQ(LibraryManager::ProgramLibrary(f.model, 1)->minor, 5);
  EXPECT_EQ(f.loader.openCount(), opened);  // old module freed, new one held
  // Same version again: nothing changes. The core library is found at 0.
  EXPECT_EQ(f.manager.AddInstalledToProgram(f.model, 1, f.error), 1);
  // Installed index 0 is the core library, which every program already holds as number 0.
  EXPECT_EQ(f.manager.AddInstalledToProgram(f.model, 0, f.error), 0);
  EXPECT_EQ(f.model.libraries.size(), 3u);
}

TEST(LibraryManagerProgram, UnloadRemoveAndResetReleaseModules) {
  ProgramFixture f;
  f.Add(kLib + "a.lmx", "甲库").info.signature = "AAAA";
  f.Add(kLib + "b.lmx", "乙库").info.signature = "BBBB";
  ASSERT_EQ(f.manager.LoadForProgram(f.model, "a\rAAAA\r1\r0\r甲库", 0, 0, 0, "", f.error), 1);
  ASSERT_EQ(f.manager.LoadForProgram(f.model, "b\rBBBB\r1\r0\r乙库", 0, 0, 0, "", f.error), 2);
  // Three more modules follow: the program's core, a and b.
  const int base = 1;  // the installed core library
  EXPECT_EQ(f.loader.openCount(), base + 3);

  // Unloading keeps the slot as an empty line, so b keeps number 2, and it releases a's module.
  f.manager.UnloadFromProgram(f.model, 1);
  EXPECT_EQ(f.model.libraries.size(), 3u);
  EXPECT_EQ(f.model.libraries[1], "");
  EXPECT_EQ(LibraryManager::ProgramLibrary(f.model, 1), nullptr);
  EXPECT_EQ(f.loader.openCount(), base + 2);

  // Removing deletes the slot itself, so b moves down to number 1.
  f.manager.RemoveFromProgram(f.model, 1);
  EXPECT_EQ(f.model.libraries.size(), 2u);
  EXPECT_EQ(SafeText(LibraryManager::ProgramLibrary(f.model, 1)->name), std::string("乙库"));

  // A fragment borrows the libraries and never frees them; resetting the program does.
  {
    ProgramModel fragment;
    fragment.MakeFragmentOf(f.model);
    fragment.Reset();
  }
  EXPECT_EQ(f.loader.openCount(), base + 2);
  // Reset empties the list and releases every program module, leaving only the installed core.
  f.model.Reset();
  EXPECT_TRUE(f.model.libraries.empty());
  EXPECT_EQ(f.loader.openCount(), base);
}

TEST(LibraryManagerProgram, UnloadingDestroysTheImagesTheInterfaceMade) {
  ProgramFixture f;
  f.Add(kLib + "a.lmx", "甲库").info.signature = "AAAA";
  ASSERT_EQ(f.manager.LoadForProgram(f.model, "a\rAAAA\r1\r0\r甲库", 0, 0, 0, "", f.error), 1);
  std::vector<void*> destroyed;
  // The hook receives each image list the manager destroys; here it records them instead.
  f.manager.releaseImageList = [&](void* images) { destroyed.push_back(images); };
  int core = 0, lib = 0;
  // Addresses of two local ints serve as distinct image-list handles for the core and library 1.
  f.model.libraryStates[0].imageList = &core;
  f.model.libraryStates[1].imageList = &lib;
  f.manager.UnloadFromProgram(f.model, 1);
  // Unloading library 1 destroys only its own list and clears the pointer in its state.
  EXPECT_EQ(destroyed, std::vector<void*>{&lib});
  EXPECT_EQ(f.model.libraryStates[1].imageList, nullptr);
  // A library marked as having no images releases nothing; resetting releases the rest.
  f.model.libraryStates[1].imagesUnavailable = true;
  f.model.Reset();
  EXPECT_EQ(destroyed, (std::vector<void*>{&lib, &core}));
}

TEST(LibraryManagerProgram, LookupsRefuseOutOfRangeNumbers) {
  ProgramFixture f;
  // Code 0x00010001 reaching core types[0] shows the scheme: high word is library number plus one,
  // low word is type index plus one.
  EXPECT_NE(LibraryManager::ProgramCommand(f.model, 0, 0), nullptr);
  // An index equal to commandCount is one past the end.
  EXPECT_EQ(LibraryManager::ProgramCommand(f.model, 0, corelib::Library()->commandCount), nullptr);
  EXPECT_EQ(LibraryManager::ProgramCommand(f.model, 5, 0), nullptr);
  EXPECT_EQ(LibraryManager::ProgramCommand(f.model, -1, 0), nullptr);
  EXPECT_EQ(LibraryManager::ProgramDataType(f.model, 0x00010001), &corelib::Library()->types[0]);
  // High word 2 would be library 1, which this program does not have.
  EXPECT_EQ(LibraryManager::ProgramDataType(f.model, 0x00020001), nullptr);
  // Low word 0xFFFF asks for type index 65534, beyond the core's types.
  EXPECT_EQ(LibraryManager::ProgramDataType(f.model, 0x00010000 | 0xFFFF), nullptr);
}

TEST(LibraryManagerSettings, DescribesEveryLibraryFileOnce) {
  ManagerFixture f;
  FakeLibrary& ext = f.Add(kLib + "ext.lmx", "扩展库", 3, 2);
  // Caption and prompt pairs, counted as two tool functions in the description.
  ext.info.toolMenu = "工具一\0提示一\0工具二\0提示二\0";
  f.Add(kLib + "ext.lml", "扩展库", 3, 2);
  // An invalid library is still listed, under its base name with an empty name.
  f.Add(kLib + "bad.lmx", "坏库").info.formatMark = 0;
  f.loader.Register(kLib + "hx1.lmx", {});
  // The .cdt file and the ext directory share the base name, so they appear as related files and
  // directory of ext.
  f.loader.Register(kLib + "ext.cdt", {});
  f.loader.AddDirectory(kLib + "ext");
  LibraryManager m(f.loader, kLib);
  // Excluded libraries are listed unchecked.
  m.excluded().push_back("ext");
  auto entries = m.ExamineLibraryDirectory();
  ASSERT_EQ(entries.size(), 2u);  // the core library is not listed, ext only once
  EXPECT_EQ(entries[0].baseName, "bad");
  EXPECT_EQ(entries[0].name, "");
  EXPECT_EQ(entries[1].baseName, "ext");
  EXPECT_EQ(entries[1].name, "扩展库");
  EXPECT_FALSE(entries[1].checked);
  EXPECT_EQ(entries[1].description,
            std::string("版本号：3.2   数字签名：") + kOtherSignature +
                "\r\n说明： 测试用的支持库。\r\n提供了2种数据类型，25种命令，3个常量。\r\n"
                "为Lumo语言系统提供了2个附加的工具功能(在“工具”菜单中)。\r\n"
                "\r\n相关文件：\r\n" + kLib + "ext.lmx\r\n" + kLib + "ext.cdt"
                "\r\n相关目录：\r\n" + kLib + "ext");
  // Examining opens no module that stays open.
  EXPECT_EQ(f.loader.openCount(), 0);
}

TEST(LibraryManagerSettings, UncheckingALibraryRemovesItFromTheInstalledList) {
  ManagerFixture f;
  f.Add(kLib + "a.lmx", "甲库").info.signature = "AAAA";
  f.Add(kLib + "b.lmx", "乙库").info.signature = "BBBB";
  LibraryManager m(f.loader, kLib);
  ASSERT_TRUE(m.ScanInstalled());
  ASSERT_EQ(m.installed().size(), 3u);
  auto entries = m.ExamineLibraryDirectory();
  ASSERT_EQ(entries.size(), 2u);
  entries[0].checked = false;  // a
  // ApplySettings records the unchecked base name as excluded and drops that library from
  // installed().
  ASSERT_TRUE(m.ApplySettings(entries));
  EXPECT_EQ(m.excluded(), std::vector<std::string>{"a"});
  ASSERT_EQ(m.installed().size(), 2u);
  EXPECT_EQ(SafeText(m.installed()[1].info->name), std::string("乙库"));
  // The core and b stay open; a's module is released.
  EXPECT_EQ(f.loader.openCount(), 2);
  // The dialog lists it again, unchecked.
  EXPECT_FALSE(m.ExamineLibraryDirectory()[0].checked);
}

}  // namespace
}  // namespace lumo
