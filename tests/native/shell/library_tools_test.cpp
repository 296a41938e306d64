// The tool items of the installed libraries: order, labels with their access keys, the limit
// of 36, prompts, and running the chosen item through its library's tool function.
#include <gtest/gtest.h>

#include "shell/library_tools.h"

namespace lumo {
namespace {

std::vector<std::pair<int, int32_t>> g_ran;  // (library tag, item)
void LUMO_STDCALL ToolOfA(int32_t item) { g_ran.push_back({0, item}); }
void LUMO_STDCALL ToolOfC(int32_t item) { g_ran.push_back({2, item}); }

// Texts of n items "caption i" / "prompt i", each pair zero-terminated, ended by an empty text.
std::string MenuTexts(const char* prefix, int n) {
  std::string texts;
  for (int i = 0; i < n; ++i) {
    texts += std::string(prefix) + std::to_string(i) + '\0' + "提示" + std::to_string(i) + '\0';
  }
  return texts + '\0';
}

TEST(LibraryTools, ItemsOfAllLibrariesInOrderWithKeysUpToThirtySix) {
  const std::string a = MenuTexts("甲", 2), c = MenuTexts("丙", 40);
  LibraryInfo infos[3]{};
  infos[0].toolMenu = a.c_str();
  infos[0].tool = &ToolOfA;
  // infos[1]: no tool items
  infos[2].toolMenu = c.c_str();
  infos[2].tool = &ToolOfC;
  std::vector<InstalledLibrary> installed(3);
  for (int i = 0; i < 3; ++i) installed[size_t(i)].info = &infos[i];

  const std::vector<LibraryToolEntry> entries = CollectLibraryTools(installed);
  ASSERT_EQ(entries.size(), 36u);
  struct Expect {
    size_t at;
    uint32_t command;
    int library;
    int32_t item;
    const char* label;
  } expected[] = {
      {0, 10000, 0, 0, "&1.甲0"},    {1, 10001, 0, 1, "&2.甲1"}, {2, 10002, 2, 0, "&3.丙0"},
      {8, 10008, 2, 6, "&9.丙6"},    {9, 10009, 2, 7, "&0.丙7"}, {10, 10010, 2, 8, "&A.丙8"},
      {35, 10035, 2, 33, "&Z.丙33"},
  };
  for (const Expect& e : expected) {
    EXPECT_EQ(entries[e.at].command, e.command) << e.at;
    EXPECT_EQ(entries[e.at].library, e.library) << e.at;
    EXPECT_EQ(entries[e.at].item, e.item) << e.at;
    EXPECT_EQ(entries[e.at].label, e.label) << e.at;
  }
  EXPECT_EQ(entries[2].prompt, "提示0");

  g_ran.clear();
  EXPECT_TRUE(RunLibraryTool(installed, entries, 10001));
  EXPECT_TRUE(RunLibraryTool(installed, entries, 10035));
  EXPECT_FALSE(RunLibraryTool(installed, entries, 10036));
  EXPECT_FALSE(RunLibraryTool(installed, entries, 9999));
  EXPECT_EQ(g_ran, (std::vector<std::pair<int, int32_t>>{{0, 1}, {2, 33}}));
  // A library that lists items but has no tool function runs nothing.
  infos[0].tool = nullptr;
  EXPECT_FALSE(RunLibraryTool(installed, entries, 10000));
}

}  // namespace
}  // namespace lumo
