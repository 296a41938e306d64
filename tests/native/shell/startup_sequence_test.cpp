// Start-up and exit run against a fake of the operating system and user interface: the steps
// happen in order, each failure shows its message and stops before the frame is shown, and the
// settings read at start-up and written at exit survive into the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/memory_settings_store.h"
#include "shell/startup_sequence.h"

namespace lumo {
namespace {

// Records every effect as one line of text, in order.
class FakeEffects : public StartupEffects {
 public:
  // Each effect pushes one line of text here, so a test can compare the whole sequence at once or
  // look up single entries with Logged and At.
  std::vector<std::string> log;
  bool shift = false;
  std::vector<std::string> arguments;
  std::string exePath = "C:\\Lumo\\lumo.exe";
  std::string temp = "C:\\Temp";
  std::string windowsDirectory = "C:\\Windows";
  // Returned by WriteZeroFile; false makes the temporary-directory probe fail, which leads to the
  // "cannot write" message.
  bool probeWrites = true;
  // Returned by FindFiles for any directory and pattern, so the sequence itself must pick which
  // names to delete.
  std::vector<std::string> tempFiles;
  // Reported by MainFrameExists; true makes the run behave as a second instance, which starts no
  // auto-save tick.
  bool frameExists = false;
  bool frameCreates = true;
  bool coreLoads = true;
  bool openSucceeds = true;
  bool newSucceeds = true;
  // A copy of the excluded list last given to LoadSupportLibraries, so a test can see what the
  // stored lists carried into a start.
  std::vector<std::string> excludedSeen;
  // The placement last given to ShowMainFrame; it keeps its default value if the frame is never
  // shown.
  FramePlacement shown;
  // ShowError texts in order; the log records only "error", so log comparisons do not depend on
  // message wording.
  std::vector<std::string> errors;

  bool Logged(const std::string& entry) const {
    return std::find(log.begin(), log.end(), entry) != log.end();
  }
  // Position of an entry in the log; the log's size when it is missing.
  size_t At(const std::string& entry) const {
    // Because a missing entry gets log.size(), it orders after every entry that is present; the
    // check at 443 depends on this.
    return size_t(std::find(log.begin(), log.end(), entry) - log.begin());
  }

  bool ShiftHeld() override { return shift; }
  std::vector<std::string> CommandLineArguments() override { return arguments; }
  std::string ExecutablePath() override { return exePath; }
  std::string SystemTempDirectory() override { return temp; }
  std::string WindowsDirectory() override { return windowsDirectory; }
  bool WriteZeroFile(const std::string& path, size_t size) override {
    // The size is part of the entry, so the expected "probe C:\\Temp\\lumotest.tmp 4" also fixes
    // the probe at 4 bytes.
    log.push_back("probe " + path + " " + std::to_string(size));
    return probeWrites;
  }
  bool RemoveFileAt(const std::string& path) override {
    log.push_back("delete " + path);
    // Deletion always reports success, so no test here covers a failed delete.
    return true;
  }
  std::vector<std::string> FindFiles(const std::string& directory,
                                     const std::string& pattern) override {
    // Directory and pattern are joined with no separator; the expected "find C:\\Temp\\LDV*.TMP"
    // therefore shows that the sequence passes the directory with its trailing backslash.
    log.push_back("find " + directory + pattern);
    return tempFiles;
  }
  bool MainFrameExists() override { return frameExists; }
  void RegisterClipFormat() override { log.push_back("clipboard"); }
  int DisplayDepth() override { return 32; }
  void ApplyEditorFont(const SystemConfig&) override { log.push_back("font"); }
  std::array<uint8_t, 16> NewGuid() override {
    // The first three GUID fields are read little-endian: bytes 78 56 34 12 give 12345678, cd ab
    // gives abcd, and 01 ef gives ef01; the last eight bytes print as the words 04030201 and
    // 08070605, without leading zeros.
    return {0x78, 0x56, 0x34, 0x12, 0xcd, 0xab, 0x01, 0xef, 1, 2, 3, 4, 5, 6, 7, 8};
  }
  bool CreateMainFrame() override {
    log.push_back("create frame");
    return frameCreates;
  }
  bool LoadSupportLibraries(const std::vector<std::string>& excluded) override {
    log.push_back("libraries");
    excludedSeen = excluded;
    return coreLoads;
  }
  void RegisterShellFileType(const std::string& icon) override {
    log.push_back("file type " + icon);
  }
  // These 1280 by 800 sizes are both the limits for stored placements and the rectangle of the
  // maximised fallback.
  int32_t ScreenWidth() override { return 1280; }
  int32_t ScreenHeight() override { return 800; }
  void ShowMainFrame(const FramePlacement& placement) override {
    log.push_back("show frame");
    shown = placement;
  }
  void StartAutoSaveTick() override { log.push_back("tick"); }
  bool OpenFile(const std::string& name) override {
    log.push_back("open " + name);
    return openSucceeds;
  }
  bool NewProgram() override {
    log.push_back("new program");
    return newSucceeds;
  }
  void FinishStartup() override { log.push_back("finish"); }
  void ShowError(const std::string& text) override {
    log.push_back("error");
    errors.push_back(text);
  }
  void FreeSupportLibraries() override { log.push_back("free libraries"); }
  uint32_t TickCount() override { return 12345; }
  void FreeAuxiliaryLibrary() override { log.push_back("free auxiliary"); }
};

// store and effects are declared before sequence, so both are built before the sequence that is
// constructed from them and are destroyed after it.
struct Fixture {
  MemorySettingsStore store;
  FakeEffects effects;
  StartupSequence sequence{effects, store};
};

TEST(StartupSequence, RunsEveryStepInOrder) {
  Fixture f;
  // "/x" is a switch, and the two remaining arguments are joined with a space into the single file
  // name that is opened.
  f.effects.arguments = {"/x", "D:\\我的", "程序.lumo"};
  ASSERT_TRUE(f.sequence.Run());
  // The probe file is deleted right after it is written. The icon is the executable path followed
  // by ",-127". The tick starts after the frame is shown and before the named file is opened.
  const std::vector<std::string> expected = {
      "probe C:\\Temp\\lumotest.tmp 4",
      "delete C:\\Temp\\lumotest.tmp",
      "find C:\\Temp\\LDV*.TMP",
      "clipboard",
      "font",
      "create frame",
      "libraries",
      "file type C:\\Lumo\\lumo.exe,-127",
      "show frame",
      "tick",
      "open D:\\我的 程序.lumo",
      "finish",
  };
  EXPECT_EQ(f.effects.log, expected);
  EXPECT_TRUE(f.effects.errors.empty());
  // The directory keeps its trailing backslash, as the "lib\\" path below relies on.
  EXPECT_EQ(f.sequence.executableDirectory(), "C:\\Lumo\\");
  EXPECT_EQ(f.sequence.autoBackupPath(), "C:\\Temp\\~~AutoBak.tmp");
  EXPECT_TRUE(f.sequence.firstInstance());
  EXPECT_EQ(f.sequence.commandLine().switches, std::vector<std::string>{"/x"});
  // Data1 12345678, Data2 abcd, Data3 ef01, Data4 as two little-endian words.
  EXPECT_EQ(f.sequence.debugChannelName(),
            "12345678abcdef01"
            "4030201"
            "8070605");
  std::string path;
  // Start-up writes the library path, built as the executable directory plus "lib\\", into the
  // Install section.
  ASSERT_TRUE(f.store.ReadText("Install", "Path", path));
  EXPECT_EQ(path, "C:\\Lumo\\lib\\");
  // No stored placement: the whole screen, maximised.
  EXPECT_TRUE(f.effects.shown.maximised);
  EXPECT_EQ(f.effects.shown.right, 1280);
  EXPECT_EQ(f.effects.shown.bottom, 800);
}

TEST(StartupSequence, EachFailureShowsItsMessageAndStopsBeforeTheFrameIsShown) {
  struct Case {
    const char* what;
    void (*arrange)(FakeEffects&);
    std::string message;  // empty: the step reports by itself
    // nullptr is used where the failure comes before any logged effect; then only the messages and
    // the absence of show and finish are checked.
    const char* lastStep;
  } cases[] = {
      {"no executable path", [](FakeEffects& e) { e.exePath = ""; }, "不能取运行目录!", nullptr},
      {"no temporary directory",
       [](FakeEffects& e) {
         // Both are cleared because an empty temporary directory alone falls back to the Windows
         // directory (see 413).
         e.temp = "";
         e.windowsDirectory = "";
       },
       "不能取临时目录!", nullptr},
      {"probe fails", [](FakeEffects& e) { e.probeWrites = false; },
       "所取得的临时目录\"C:\\Temp\\\"内不能写入数据!", "delete C:\\Temp\\lumotest.tmp"},
      {"frame fails", [](FakeEffects& e) { e.frameCreates = false; }, "", "create frame"},
      {"no core library", [](FakeEffects& e) { e.coreLoads = false; }, "不能载入系统核心支持库!",
       "libraries"},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.arrange(f.effects);
    EXPECT_FALSE(f.sequence.Run()) << c.what;
    if (c.message.empty()) {
      EXPECT_TRUE(f.effects.errors.empty()) << c.what;
    } else {
      // Exactly one message appears, with its full text.
      EXPECT_EQ(f.effects.errors, std::vector<std::string>{c.message}) << c.what;
    }
    EXPECT_FALSE(f.effects.Logged("show frame")) << c.what;
    EXPECT_FALSE(f.effects.Logged("finish")) << c.what;
    if (c.lastStep) {
      ASSERT_TRUE(f.effects.Logged(c.lastStep)) << c.what;
      // Nothing after the failing step but its message.
      const size_t after = f.effects.At(c.lastStep) + 1;
      // The cast to long avoids adding an unsigned size to an iterator.
      std::vector<std::string> rest(f.effects.log.begin() + long(after), f.effects.log.end());
      EXPECT_EQ(rest,
                c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{"error"})
          << c.what;
    }
  }
}

TEST(StartupSequence, TemporaryDirectoryFallsBackToTheWindowsDirectory) {
  Fixture f;
  f.effects.temp = "";
  ASSERT_TRUE(f.sequence.Run());
  // The fallback directory also gets a trailing backslash appended.
  EXPECT_EQ(f.sequence.tempDirectory(), "C:\\Windows\\");
  EXPECT_TRUE(f.effects.Logged("probe C:\\Windows\\lumotest.tmp 4"));
}

// A named file that cannot be opened leaves the environment up with a new program (the file's
// message was shown by the open); only a failed new program stops start-up.
TEST(StartupSequence, ANamedFileThatCannotBeOpenedFallsBackToANewProgram) {
  struct Case {
    const char* file;
    bool opens;
    bool newSucceeds;
    // Whether NewProgram was called; started is the value Run must return.
    bool newProgram;
    bool started;
  } cases[] = {
      {"", true, true, true, true},           {"", true, false, true, false},
      {"a.lumo", true, true, false, true},    {"a.lumo", false, true, true, true},
      {"a.lumo", false, false, true, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    // An empty file name stands for giving no arguments at all.
    if (*c.file) f.effects.arguments = {c.file};
    f.effects.openSucceeds = c.opens;
    f.effects.newSucceeds = c.newSucceeds;
    EXPECT_EQ(f.sequence.Run(), c.started) << c.file << c.opens << c.newSucceeds;
    EXPECT_EQ(f.effects.Logged("new program"), c.newProgram) << c.file << c.opens;
    EXPECT_EQ(f.effects.Logged("finish"), c.started);
    // When the file opens, "new program" is missing and At returns the log size, so the check
    // still holds.
    if (*c.file) EXPECT_LT(f.effects.At("open a.lumo"), f.effects.At("new program"));
    // The fake open shows no message, and a failed new program makes the sequence show none
    // either.
    EXPECT_TRUE(f.effects.errors.empty());
  }
}

TEST(StartupSequence, DeletesOnlyLeftOverDebugExecutables) {
  Fixture f;
  // Of the four names, only the two LDV*.TMP names (in any case) are stale; LDVX.EXE and other.TMP
  // must stay.
  f.effects.tempFiles = {"LDV12AB.TMP", "ldvff.tmp", "LDVX.EXE", "other.TMP"};
  ASSERT_TRUE(f.sequence.Run());
  std::set<std::string> deleted;
  for (const std::string& e : f.effects.log) {
    // rfind from position 0 tests for the "delete " prefix, and substr(7) removes it.
    if (e.rfind("delete ", 0) == 0) deleted.insert(e.substr(7));
  }
  EXPECT_EQ(deleted, (std::set<std::string>{"C:\\Temp\\lumotest.tmp", "C:\\Temp\\LDV12AB.TMP",
                                            "C:\\Temp\\ldvff.tmp"}));
}

TEST(StartupSequence, ResetEmptiesTheRecentFilesOnShiftOrAnotherGeneration) {
  struct Case {
    bool shift;
    int32_t version;
    bool reset;
  } cases[] = {{false, 0x50002, false}, {true, 0x50002, true}, {false, 0x40000, true}};
  for (const Case& c : cases) {
    Fixture f;
    f.effects.shift = c.shift;
    f.store.WriteInt("LumoInf", "Ver", c.version);
    f.store.WriteText("Recent File List", "File1", "C:\\a.lumo");
    f.store.WriteText("Recent File List", "File2", "C:\\b.lumo");
    ASSERT_TRUE(f.sequence.Run());
    EXPECT_EQ(f.sequence.resetRequested(), c.reset);
    EXPECT_EQ(f.sequence.recentFiles().size(), c.reset ? 0u : 2u);
    std::string text;
    // A reset also removes the stored entries, not only the list held in memory.
    EXPECT_EQ(f.store.ReadText("Recent File List", "File1", text), !c.reset);
  }
}

// The automatic backup belongs to the document handling (which deletes it at its own exit):
// start-up and exit leave it alone in every instance.
TEST(StartupSequence, SecondInstanceRunsNoTickAndExitLeavesTheBackupToTheDocument) {
  for (bool second : {false, true}) {
    Fixture f;
    f.effects.frameExists = second;
    ASSERT_TRUE(f.sequence.Run());
    EXPECT_EQ(f.effects.Logged("tick"), !second);
    EXPECT_EQ(f.sequence.firstInstance(), !second);
    f.sequence.Exit();
    // The backup path is the one that autoBackupPath reports in RunsEveryStepInOrder.
    EXPECT_FALSE(f.effects.Logged("delete C:\\Temp\\~~AutoBak.tmp"));
  }
}

TEST(StartupSequence, ExitSavesWhatTheNextStartReads) {
  // This one store outlives both sequences and carries the settings from the first run into the
  // second.
  MemorySettingsStore store;
  {
    FakeEffects effects;
    StartupSequence first(effects, store);
    // Version 7 differs from the current generation, so this first run resets; Exit then writes
    // the current version back.
    store.WriteInt("LumoInf", "Ver", 7);  // another generation
    ASSERT_TRUE(first.Run());
    first.config().SetWindowPlacementText("0\r40\r30\r840\r630");
    first.lists().excludedLibraries = {"gone"};
    first.recentFiles() = {"C:\\新\\b.lumo", "C:\\a.lumo"};
    first.Exit();
    // Exit frees the support libraries before the auxiliary library, and these are its last two
    // effects.
    const std::vector<std::string> order = {"free libraries", "free auxiliary"};
    std::vector<std::string> tail(effects.log.end() - 2, effects.log.end());
    EXPECT_EQ(tail, order);
    int32_t v = 0;
    ASSERT_TRUE(store.ReadInt("LumoInf", "Ver", v));
    EXPECT_EQ(v, 0x50002);
    ASSERT_TRUE(store.ReadInt("LumoInf", "Type", v));
    EXPECT_EQ(v, 1);
    ASSERT_TRUE(store.ReadInt("LumoInf", "Language", v));
    EXPECT_EQ(v, 1);
  }
  FakeEffects effects;
  StartupSequence next(effects, store);
  ASSERT_TRUE(next.Run());
  EXPECT_FALSE(next.resetRequested());
  // The default at offset 4 is 0 (see the defaults table in the config test), so 1 shows that the
  // record came from the store.
  EXPECT_EQ(next.config().storedConfig, 1);
  EXPECT_EQ(effects.excludedSeen, std::vector<std::string>{"gone"});
  EXPECT_EQ(next.recentFiles(), (std::vector<std::string>{"C:\\新\\b.lumo", "C:\\a.lumo"}));
  // The stored rectangle lies inside the 960 by 600 limits, so it is used as stored and the frame
  // is not maximised.
  EXPECT_FALSE(effects.shown.maximised);
  EXPECT_EQ(effects.shown.left, 40);
  EXPECT_EQ(effects.shown.top, 30);
  EXPECT_EQ(effects.shown.right, 840);
  EXPECT_EQ(effects.shown.bottom, 630);
}

// The recent files as exit writes them: File1.. in order, at most eight, and nothing of a
// longer list written before.
TEST(StartupSequence, RecentFilesAreWrittenInOrderAndReplaceALongerList) {
  MemorySettingsStore store;
  std::vector<std::string> ten;
  for (int i = 0; i < 10; ++i) ten.push_back("C:\\p" + std::to_string(i) + ".lumo");
  // Ten entries are saved, but only the first eight load back.
  SaveRecentFiles(store, ten);
  EXPECT_EQ(LoadRecentFiles(store), std::vector<std::string>(ten.begin(), ten.begin() + 8));
  // The empty second entry is not written, and the old File2 to File8 are removed.
  SaveRecentFiles(store, {"C:\\only.lumo", ""});
  EXPECT_EQ(LoadRecentFiles(store), std::vector<std::string>{"C:\\only.lumo"});
  std::string text;
  EXPECT_FALSE(store.ReadText("Recent File List", "File2", text));
  SaveRecentFiles(store, {});
  EXPECT_TRUE(LoadRecentFiles(store).empty());
}

}  // namespace
}  // namespace lumo
