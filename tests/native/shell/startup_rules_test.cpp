// The portable decisions of start-up and exit: reset request, command-line joining, the
// temporary directory's message and stale debug executables, the debug channel name, the frame
// placement rule, and the automatic-backup tick.
#include <gtest/gtest.h>

#include "shell/startup_rules.h"

namespace lumo {
namespace {

TEST(StartupRules, ResetIsRequestedByShiftOrByAnotherGeneration) {
  struct Case {
    bool shift;
    InstallInfo stored;
    bool reset;
  } cases[] = {
      {false, {}, false},
      {true, {}, true},
      {false, {0x50001, 1, 1}, true},
      {false, {0, 1, 1}, true},
      {false, {0x50002, 2, 1}, true},
      {false, {0x50002, 1, 0}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsResetRequest(c.shift, c.stored), c.reset)
        << c.shift << " " << std::hex << c.stored.version << " " << c.stored.type << " "
        << c.stored.language;
  }
}

TEST(StartupRules, CommandLineSeparatesSwitchesAndJoinsTheRestIntoOneFileName) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> switches;
    std::string fileName;
  } cases[] = {
      {{}, {}, ""},
      {{"C:\\我的", "程序", "甲.lumo"}, {}, "C:\\我的 程序 甲.lumo"},
      {{"-nologo", "a", "/p", "b"}, {"-nologo", "/p"}, "a b"},
      {{"/dde"}, {"/dde"}, ""},
      {{"x", "", "y"}, {}, "x y"},
  };
  for (const Case& c : cases) {
    CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.switches, c.switches);
    EXPECT_EQ(line.fileName, c.fileName);
  }
}

TEST(StartupRules, TemporaryDirectoryMessageQuotesTheDirectory) {
  EXPECT_EQ(TempDirectoryUnwritableMessage("C:\\临时\\"),
            "所取得的临时目录\"C:\\临时\\\"内不能写入数据!");
}

TEST(StartupRules, StaleDebugExecutablesAreLdvTmpFilesInAnyCase) {
  struct Case {
    const char* name;
    bool stale;
  } cases[] = {
      {"LDV1A2B.TMP", true},   {"ldv0.tmp", true},      {"LDV.TMP", true},
      {"LDV1A2B.TMPX", false}, {"XLDV1.TMP", false},    {"LDV1A2B.EXE", false},
      {"LD.TMP", false},       {"lumotest.tmp", false}, {"~~AutoBak.tmp", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsStaleDebugExecutable(c.name), c.stale) << c.name;
}

TEST(StartupRules, DebugChannelNamePrintsTheGuidFieldsAndData4AsLittleEndianWords) {
  EXPECT_EQ(DebugChannelName(0x1234abcd, 0x00ef, 0x0a0b,
                             {0x01, 0x02, 0x03, 0x04, 0xf0, 0x00, 0x00, 0x80}),
            "1234abcd"
            "ef"
            "a0b"
            "4030201"
            "800000f0");
  // No padding: a zero field prints as one digit.
  EXPECT_EQ(DebugChannelName(0, 0, 0, {}), "00000");
}

TEST(StartupRules, FramePlacementUsesOnlyValidStoredRectangles) {
  constexpr int32_t W = 1280, H = 800;  // limits: left <= 960, top <= 600
  struct Case {
    const char* stored;
    FramePlacement expected;
  } cases[] = {
      {"0\r10\r20\r810\r620", {false, 10, 20, 810, 620}},
      {"1\r10\r20\r810\r620", {true, 10, 20, 810, 620}},
      {"0\r960\r600\r1200\r790", {false, 960, 600, 1200, 790}},
      {"0\r961\r20\r1200\r620", {true, 0, 0, W, H}},
      {"0\r10\r601\r810\r790", {true, 0, 0, W, H}},
      // -8 stored unsigned (a window pushed off the left edge)
      {"0\r4294967288\r20\r810\r620", {true, 0, 0, W, H}},
      {"0\r10\r20\r810", {true, 0, 0, W, H}},
      {"0\r10\r20\r810\r620\r5", {true, 0, 0, W, H}},
      {"0\r1x\r20\r810\r620", {true, 0, 0, W, H}},
      {"", {true, 0, 0, W, H}},
  };
  for (const Case& c : cases) {
    FramePlacement p = DecideFramePlacement(c.stored, W, H);
    EXPECT_EQ(p.maximised, c.expected.maximised) << c.stored;
    EXPECT_EQ(p.left, c.expected.left) << c.stored;
    EXPECT_EQ(p.top, c.expected.top) << c.stored;
    EXPECT_EQ(p.right, c.expected.right) << c.stored;
    EXPECT_EQ(p.bottom, c.expected.bottom) << c.stored;
  }
}

TEST(StartupRules, AutoSaveTickSavesAtTheIntervalOrAtTheFirstTickThatQualifies) {
  AutoSaveTicker ticker;
  // Interval 3: minutes 1 and 2 count, 3 saves and the count starts again.
  EXPECT_FALSE(ticker.Tick(3, true, false, true));
  EXPECT_FALSE(ticker.Tick(3, true, false, true));
  EXPECT_TRUE(ticker.Tick(3, true, false, true));
  EXPECT_EQ(ticker.minutes(), 0);
  // Due at minute 3, but a preview is open, then a program runs: the count keeps growing and
  // the first free tick saves.
  ticker.Tick(3, true, false, true);
  ticker.Tick(3, true, false, true);
  EXPECT_FALSE(ticker.Tick(3, true, true, true));
  EXPECT_FALSE(ticker.Tick(3, true, false, false));
  EXPECT_FALSE(ticker.Tick(3, false, false, true));
  EXPECT_TRUE(ticker.Tick(3, true, false, true));
  // Interval 0 never saves.
  AutoSaveTicker off;
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(off.Tick(0, true, false, true));
}

}  // namespace
}  // namespace lumo
