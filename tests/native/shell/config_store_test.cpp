// Loading and storing the settings record and the remembered text lists: round trip through a
// store, the acceptance rules of a stored record, the scrambling, the lists' stored form, the
// search history rules, and damaged stored values.
#include <gtest/gtest.h>

#include <random>

#include "base/le.h"
#include "platform/memory_settings_store.h"
#include "shell/config_store.h"

namespace lumo {
namespace {

SystemConfig ChangedConfig() {
  SystemConfig c = SystemConfig::Defaults(8);
  c.workPaneTab = 2;
  c.statusPaneTab = 1;
  c.SetWindowPlacementText("1\r10\r20\r810\r620");
  c.libraryTreePosition = 3;
  c.libraryTreeNodeKind = 2;
  c.startupMode = kStartThroughSubprogram;
  c.colours = BuiltInColourSchemes()[4].colours;
  c.lineSpacing = 11;
  c.statementBoxes = 1;
  c.font = kFontLarge;
  c.undoMemory = 0;
  c.autoSaveInterval = 0;
  c.inputMethod = kInputMethodShuangpin;
  c.programColourListPosition = 28;
  c.propertyColourListPosition = 8;
  c.SetBlankStatementText("（空）");
  c.newWindowWidth = 2000;
  c.gridStepHeight = 3;
  c.questionAnswers = {1, 0, 2, 0, 3, 0, 4};
  c.dialogTab = 3;
  return c;
}

RememberedLists SomeLists() {
  RememberedLists l;
  l.libraryTreeNodeName = "系统核心支持库";
  l.excludedLibraries = {"spec", "数据库", ""};
  l.searchHistory = {"如果", "Abc", std::string("a\0b", 3)};
  return l;
}

// The fields other code relies on are within their ranges.
void ExpectUsable(const SystemConfig& c, const std::string& what) {
  EXPECT_TRUE(c.workPaneTab >= 0 && c.workPaneTab <= 2) << what;
  EXPECT_TRUE(c.startupMode == 1 || c.startupMode == 2) << what;
  EXPECT_GE(c.rowUnit, 8) << what;
  EXPECT_TRUE(c.lineSpacing >= 8 && c.lineSpacing <= 32) << what;
  EXPECT_TRUE(c.font == 0 || c.font == 1) << what;
  EXPECT_GE(c.wrappedLinesPerRow, 1) << what;
  EXPECT_GE(c.undoMemory, 0) << what;
  EXPECT_TRUE(c.programColourListPosition >= 0 && c.programColourListPosition <= 28) << what;
  EXPECT_TRUE(c.propertyColourListPosition >= 0 && c.propertyColourListPosition <= 8) << what;
  EXPECT_TRUE(c.gridStepWidth >= 3 && c.gridStepWidth <= 50) << what;
  EXPECT_TRUE(c.newWindowHeight >= 30 && c.newWindowHeight <= 2000) << what;
  EXPECT_EQ(c.blankStatementText.back(), '\0') << what;
  EXPECT_EQ(c.windowPlacement.back(), '\0') << what;
  for (const auto& s : c.displaySymbols) EXPECT_EQ(s.back(), '\0') << what;
}

TEST(ConfigStore, SaveThenLoadGivesTheRecordAndListsBack) {
  MemorySettingsStore store;
  const SystemConfig saved = ChangedConfig();
  ASSERT_TRUE(SaveSystemConfig(store, saved, SomeLists(), 0x12345678));

  // Exactly two values, binary, in section LumoInf.
  EXPECT_EQ(store.size(), 2u);
  auto* record = store.Find("LumoInf", "SaveLumo");
  auto* lists = store.Find("LumoInf", "SaveStr");
  ASSERT_TRUE(record && lists);
  EXPECT_EQ(record->kind, MemorySettingsStore::Kind::Binary);
  EXPECT_EQ(lists->kind, MemorySettingsStore::Kind::Binary);
  ASSERT_EQ(record->bytes.size(), 696u);
  // Version and key in clear; the rest scrambled.
  EXPECT_EQ(LoadLE32(record->bytes.data() + 8), 0x50002u);
  EXPECT_EQ(LoadLE32(record->bytes.data() + 12), 0x12345678u);
  EXPECT_NE(record->bytes, EncodeStoredConfig(saved, 0x12345679));
  std::vector<uint8_t> clear = saved.Serialize();
  size_t same = 0;
  for (size_t i = 16; i < 696; ++i) same += record->bytes[i] == clear[i];
  EXPECT_LT(same, 40u);

  SystemConfig loaded;  // fresh defaults, as at start-up
  RememberedLists loadedLists;
  ASSERT_TRUE(LoadSystemConfig(store, loaded, loadedLists));
  SystemConfig expected = saved;
  expected.storedConfig = 1;
  expected.key = 0x12345678;
  EXPECT_EQ(loaded, expected);
  EXPECT_EQ(loadedLists, SomeLists());
}

// Logs the calls that reach a memory store.
class RecordingStore : public MemorySettingsStore {
 public:
  bool ReadBinary(std::string_view section, std::string_view value,
                  std::vector<uint8_t>& out) override {
    calls.push_back("read " + std::string(section) + "/" + std::string(value));
    return MemorySettingsStore::ReadBinary(section, value, out);
  }
  bool WriteBinary(std::string_view section, std::string_view value, const uint8_t* data,
                   size_t size) override {
    calls.push_back("write " + std::string(section) + "/" + std::string(value));
    return failWrites ? false : MemorySettingsStore::WriteBinary(section, value, data, size);
  }
  using MemorySettingsStore::WriteBinary;
  std::vector<std::string> calls;
  bool failWrites = false;
};

TEST(ConfigStore, ListsComeFirstInBothDirections) {
  RecordingStore store;
  ASSERT_TRUE(SaveSystemConfig(store, SystemConfig(), SomeLists(), 5));
  SystemConfig c;
  RememberedLists l;
  ASSERT_TRUE(LoadSystemConfig(store, c, l));
  EXPECT_EQ(store.calls, (std::vector<std::string>{"write LumoInf/SaveStr", "write LumoInf/SaveLumo",
                                                   "read LumoInf/SaveStr", "read LumoInf/SaveLumo"}));
  // A store that cannot write reports failure.
  RecordingStore broken;
  broken.failWrites = true;
  EXPECT_FALSE(SaveSystemConfig(broken, SystemConfig(), SomeLists(), 5));
}

TEST(ConfigStore, NothingStoredLeavesTheDefaults) {
  MemorySettingsStore store;
  SystemConfig c = SystemConfig::Defaults(8);
  RememberedLists l;
  EXPECT_FALSE(LoadSystemConfig(store, c, l));
  EXPECT_EQ(c, SystemConfig::Defaults(8));
  EXPECT_EQ(c.storedConfig, 0);
  EXPECT_EQ(l, RememberedLists{});
}

TEST(ConfigStore, RefusedRecordsLeaveTheDefaultsSilently) {
  const std::vector<uint8_t> valid = EncodeStoredConfig(ChangedConfig(), 99);
  auto resized = [&](size_t n) {
    std::vector<uint8_t> b = valid;
    b.resize(n, 0);
    return b;
  };
  auto withVersion = [&](uint32_t v) {
    std::vector<uint8_t> b = valid;
    StoreLE32(b.data() + 8, v);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"short", resized(695)},
      {"long", resized(697)},
      {"twice", resized(1392)},
      {"old version", withVersion(0x50001)},
      {"newer version", withVersion(0x50003)},
      {"byte-swapped version", withVersion(0x02000500)},
  };
  for (const Case& k : cases) {
    MemorySettingsStore store;
    store.WriteBinary("LumoInf", "SaveLumo", k.bytes);
    SystemConfig c;
    RememberedLists l;
    EXPECT_FALSE(LoadSystemConfig(store, c, l)) << k.what;
    EXPECT_EQ(c, SystemConfig()) << k.what;
    SystemConfig d;
    EXPECT_FALSE(DecodeStoredConfig(k.bytes.data(), k.bytes.size(), d)) << k.what;
  }
  // A value of another kind under the name is no record either.
  MemorySettingsStore store;
  store.WriteInt("LumoInf", "SaveLumo", 0x50002);
  SystemConfig c;
  RememberedLists l;
  EXPECT_FALSE(LoadSystemConfig(store, c, l));
  EXPECT_EQ(c, SystemConfig());
}

TEST(ConfigStore, ListsLoadEvenWhenTheRecordIsRefused) {
  MemorySettingsStore store;
  ASSERT_TRUE(SaveSystemConfig(store, SystemConfig(), SomeLists(), 1));
  store.Find("LumoInf", "SaveLumo")->bytes.pop_back();
  SystemConfig c;
  RememberedLists l;
  EXPECT_FALSE(LoadSystemConfig(store, c, l));
  EXPECT_EQ(l, SomeLists());
}

// A record of the right size and version whose scrambled bytes were damaged (or whose key word
// was changed) unscrambles to other values; it is accepted, and every value it hands to the
// views is within range.
TEST(ConfigStore, DamagedScrambledRecordComesBackUsable) {
  std::vector<uint8_t> b = EncodeStoredConfig(ChangedConfig(), 4242);
  StoreLE32(b.data() + 12, 4243);
  SystemConfig c;
  ASSERT_TRUE(DecodeStoredConfig(b.data(), b.size(), c));
  EXPECT_EQ(c.storedConfig, 1);
  EXPECT_EQ(c.key, 4243u);
  EXPECT_EQ(c.version, 0x50002u);
  ExpectUsable(c, "wrong key");
  EXPECT_NE(c.colours, ChangedConfig().colours);
}

TEST(ConfigScramble, RoundTripAndPositionIndependence) {
  std::mt19937 rng(7);
  for (uint32_t key : {0u, 1u, 0x12345678u, 0xFFFFFFFFu, uint32_t(rng())}) {
    std::vector<uint8_t> data(700);
    for (uint8_t& x : data) x = uint8_t(rng());
    std::vector<uint8_t> s = data;
    ScrambleBytes(s.data(), s.size(), key);
    EXPECT_NE(s, data) << key;
    // A prefix scrambles to the prefix of the whole.
    std::vector<uint8_t> prefix(data.begin(), data.begin() + 100);
    ScrambleBytes(prefix.data(), prefix.size(), key);
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), s.begin())) << key;
    ScrambleBytes(s.data(), s.size(), key);
    EXPECT_EQ(s, data) << key;
  }
  // Neighbouring keys give different streams.
  std::vector<uint8_t> a(32, 0), b(32, 0);
  ScrambleBytes(a.data(), a.size(), 1000);
  ScrambleBytes(b.data(), b.size(), 1001);
  EXPECT_NE(a, b);
}

// The stream is part of the stored format: records written by earlier runs must stay readable.
// These bytes were computed apart from this code, from the generator's definition
// (state = key ^ 0x4C756D6F; state = state * 1103515245 + 12345; byte = bits 23..30).
TEST(ConfigScramble, KnownStream) {
  struct Vector {
    uint32_t key;
    uint8_t stream[8];
  } vectors[] = {
      {0, {0x50, 0x64, 0xC3, 0xDC, 0x08, 0x21, 0x58, 0x58}},
      {0x12345678, {0x19, 0x19, 0x19, 0x73, 0x44, 0xAE, 0xC9, 0xC3}},
  };
  for (const Vector& v : vectors) {
    std::vector<uint8_t> z(8, 0);
    ScrambleBytes(z.data(), z.size(), v.key);
    EXPECT_EQ(z, std::vector<uint8_t>(v.stream, v.stream + 8)) << v.key;
  }
  EXPECT_EQ(ListsScrambleKey(0), 0x53617665u);
}

TEST(RememberedLists, StoredFormAndRoundTrip) {
  RememberedLists l;
  l.libraryTreeNodeName = "ab";
  l.excludedLibraries = {"x"};
  std::vector<uint8_t> b = EncodeRememberedLists(l);
  // 12 header bytes; list 0: 4 + 4 + 2; list 1: 4 + 4 + 1; list 2: 4.
  ASSERT_EQ(b.size(), 12u + 10u + 9u + 4u);
  EXPECT_EQ(LoadLE32(b.data()), 0x50002u);
  EXPECT_EQ(LoadLE32(b.data() + 4), uint32_t(b.size()));
  EXPECT_EQ(LoadLE32(b.data() + 8), 3u);
  std::vector<uint8_t> clear = b;
  ScrambleBytes(clear.data() + 12, clear.size() - 12, ListsScrambleKey(uint32_t(b.size())));
  const uint8_t body[] = {1, 0, 0, 0, 2, 0, 0, 0, 'a', 'b', 1, 0, 0, 0, 1, 0, 0, 0, 'x',
                          0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(clear.begin() + 12, clear.end()),
            std::vector<uint8_t>(body, body + sizeof body));
  EXPECT_NE(clear, b);

  for (const RememberedLists& lists : {RememberedLists{}, SomeLists(), l}) {
    std::vector<uint8_t> e = EncodeRememberedLists(lists);
    RememberedLists back;
    back.libraryTreeNodeName = "old";
    ASSERT_TRUE(DecodeRememberedLists(e.data(), e.size(), back));
    EXPECT_EQ(back, lists);
  }
}

TEST(RememberedLists, RefusedValuesLeaveTheLists) {
  const std::vector<uint8_t> valid = EncodeRememberedLists(SomeLists());
  auto patched = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> b = valid;
    StoreLE32(b.data() + at, v);
    return b;
  };
  auto resized = [&](size_t n) {
    std::vector<uint8_t> b = valid;
    b.resize(n, 0);
    return b;
  };
  // A list count or text length that overruns the value, in the scrambled body.
  auto bodyWord = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> b = valid;
    uint32_t key = ListsScrambleKey(uint32_t(b.size()));
    ScrambleBytes(b.data() + 12, b.size() - 12, key);
    StoreLE32(b.data() + at, v);
    ScrambleBytes(b.data() + 12, b.size() - 12, key);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"header only", resized(11)},
      {"version", patched(0, 0x50001)},
      {"total too small", patched(4, uint32_t(valid.size() - 1))},
      {"total too large", patched(4, uint32_t(valid.size() + 1))},
      {"two lists", patched(8, 2)},
      {"four lists", patched(8, 4)},
      {"truncated", resized(valid.size() - 1)},
      {"huge count", bodyWord(12, 0xFFFFFFFF)},
      {"huge length", bodyWord(16, 0x7FFFFFFF)},
      {"length past end", bodyWord(16, uint32_t(valid.size()))},
  };
  // A trailing byte with a total that counts it: still refused, the lists must end exactly.
  std::vector<uint8_t> trailing = valid;
  {
    uint32_t key = ListsScrambleKey(uint32_t(valid.size()));
    ScrambleBytes(trailing.data() + 12, trailing.size() - 12, key);
    trailing.push_back(0);
    StoreLE32(trailing.data() + 4, uint32_t(trailing.size()));
    ScrambleBytes(trailing.data() + 12, trailing.size() - 12,
                  ListsScrambleKey(uint32_t(trailing.size())));
  }
  for (const Case& k : cases) {
    RememberedLists l = SomeLists();
    l.searchHistory.push_back("kept");
    const RememberedLists before = l;
    EXPECT_FALSE(DecodeRememberedLists(k.bytes.data(), k.bytes.size(), l)) << k.what;
    EXPECT_EQ(l, before) << k.what;
  }
  RememberedLists l;
  EXPECT_FALSE(DecodeRememberedLists(trailing.data(), trailing.size(), l));
}

TEST(RememberedLists, SearchHistoryRules) {
  std::vector<std::string> h;
  AddSearchHistory(h, "Abc");
  AddSearchHistory(h, "aBC");      // equal without regard to case: not added
  AddSearchHistory(h, "如果");
  AddSearchHistory(h, "如果");
  AddSearchHistory(h, "");         // nothing to remember
  AddSearchHistory(h, "abcd");
  EXPECT_EQ(h, (std::vector<std::string>{"Abc", "如果", "abcd"}));
  EXPECT_EQ(SearchHistoryNewestFirst(h), (std::vector<std::string>{"abcd", "如果", "Abc"}));

  // Two Chinese texts whose trail bytes differ only by ASCII case are different texts.
  h.clear();
  AddSearchHistory(h, "\x81\x61");
  AddSearchHistory(h, "\x81\x41");
  EXPECT_EQ(h.size(), 2u);

  // Beyond 50 entries the oldest goes.
  h.clear();
  for (int i = 0; i < 53; ++i) AddSearchHistory(h, "t" + std::to_string(i));
  ASSERT_EQ(h.size(), 50u);
  EXPECT_EQ(h.front(), "t3");
  EXPECT_EQ(h.back(), "t52");

  // A stored history longer than that keeps its newest 50.
  RememberedLists l;
  for (int i = 0; i < 60; ++i) l.searchHistory.push_back("s" + std::to_string(i));
  std::vector<uint8_t> b = EncodeRememberedLists(l);
  RememberedLists back;
  ASSERT_TRUE(DecodeRememberedLists(b.data(), b.size(), back));
  ASSERT_EQ(back.searchHistory.size(), 50u);
  EXPECT_EQ(back.searchHistory.front(), "s10");
  EXPECT_EQ(back.searchHistory.back(), "s59");
}

// Stored values are outside bytes: every truncation and thousands of random bit flips must be
// read without crash; a record is accepted exactly when it keeps its size and version, and an
// accepted one is usable; lists are accepted only when their structure still adds up.
TEST(ConfigStoreMutation, DamagedRecordsAreReadCleanly) {
  const std::vector<uint8_t> valid = EncodeStoredConfig(ChangedConfig(), 0xBEEF);
  for (size_t len = 0; len < valid.size(); ++len) {
    std::vector<uint8_t> cut(valid.begin(), valid.begin() + len);
    SystemConfig c;
    EXPECT_FALSE(DecodeStoredConfig(cut.data(), cut.size(), c)) << len;
  }
  std::mt19937 rng(8484);
  for (int round = 0; round < 4000; ++round) {
    std::vector<uint8_t> bad = valid;
    int flips = 1 + int(rng() % 6);
    for (int f = 0; f < flips; ++f) bad[rng() % bad.size()] ^= uint8_t(1u << (rng() % 8));
    SystemConfig c;
    bool ok = DecodeStoredConfig(bad.data(), bad.size(), c);
    ASSERT_EQ(ok, LoadLE32(bad.data() + 8) == 0x50002u) << round;
    if (ok) ExpectUsable(c, "round " + std::to_string(round));
    if (::testing::Test::HasFailure()) break;
  }
  // Random records of the right size and version.
  for (int round = 0; round < 500; ++round) {
    std::vector<uint8_t> junk(696);
    for (uint8_t& x : junk) x = uint8_t(rng());
    StoreLE32(junk.data() + 8, 0x50002);
    SystemConfig c;
    ASSERT_TRUE(DecodeStoredConfig(junk.data(), junk.size(), c));
    ExpectUsable(c, "junk " + std::to_string(round));
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(ConfigStoreMutation, DamagedListsAreReadCleanly) {
  RememberedLists lists = SomeLists();
  for (int i = 0; i < 20; ++i) lists.searchHistory.push_back(std::string(size_t(i), 'q'));
  const std::vector<uint8_t> valid = EncodeRememberedLists(lists);
  for (size_t len = 0; len < valid.size(); ++len) {
    std::vector<uint8_t> cut(valid.begin(), valid.begin() + len);
    RememberedLists l;
    EXPECT_FALSE(DecodeRememberedLists(cut.data(), cut.size(), l)) << len;
    EXPECT_EQ(l, RememberedLists{});
  }
  std::mt19937 rng(3);
  int accepted = 0;
  for (int round = 0; round < 6000; ++round) {
    std::vector<uint8_t> bad = valid;
    int flips = 1 + int(rng() % 4);
    for (int f = 0; f < flips; ++f) bad[rng() % bad.size()] ^= uint8_t(1u << (rng() % 8));
    RememberedLists l;
    if (DecodeRememberedLists(bad.data(), bad.size(), l)) {
      ++accepted;
      // Whatever was accepted stores back into a value of the same size.
      EXPECT_EQ(EncodeRememberedLists(l).size(), bad.size()) << round;
      EXPECT_LE(l.searchHistory.size(), 50u);
    } else {
      EXPECT_EQ(l, RememberedLists{});
    }
  }
  // Flips inside text bytes keep the structure: some damaged values are still accepted.
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace lumo
