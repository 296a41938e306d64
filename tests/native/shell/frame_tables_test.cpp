// The frame's command tables: command → action translation, the shell's keys, and the menus as
// data (every command reachable, captions well-formed, nesting sound).
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "shell/action_handler.h"
#include "shell/frame_commands.h"
#include "shell/menu_table.h"

namespace lumo {
namespace {

// Each case pairs a command with the exact action it must translate to. ASSERT_TRUE ends the whole
// test at the first command with no translation, because `*action` would otherwise read an empty
// optional.
TEST(CommandActions, TranslatesEachKindOfCommand) {
  struct Case {
    uint32_t command;
    uint32_t action;
  } cases[] = {
      {57600, 0x3010001}, {57607, 0x3010006}, {116, 0x3010007},     {57664, 0x4020001},
      {129, 0x4020002},   {130, 0x4020003},   {132, 0x4020004},     {110, 0x4020005},
      {32817, 0x4020008}, {32827, 0x402000D}, {32862, 0x402000F},   {32876, 0x4020010},
      {32882, 0x4020016}, {32894, 0x4020018}, {32897, 0x402001C},   {32904, 0x402001E},
      {32908, 0x4020021}, {32793, 0x84020006}, {32795, 0x82020017}, {57643, 0x2020032},
      {57644, 0x2020033}, {32782, 0x202000D}, {32830, 0x2020012},   {32831, 0x2020037},
      {32902, 0x202005B}, {32852, 0x5010001}, {32868, 0x5010005},   {32870, 0x5010008},
      {32851, 0x5020001}, {32854, 0x5020002}, {32860, 0x5020003},   {32900, 0x5020006},
  };
  for (const Case& c : cases) {
    const auto action = ActionForCommand(c.command);
    ASSERT_TRUE(action.has_value()) << c.command;
    EXPECT_EQ(*action, c.action) << c.command;
  }
}

// 0 and 10000 check that ids with no table row at all also give an empty result, not only the
// view's own commands.
TEST(CommandActions, CommandsOutsideTheTableGoToTheView) {
  // Cut, copy, paste and the designer's alignment commands are the view's own.
  for (uint32_t command : {57634u, 57635u, 57637u, 111u, 32850u, 32849u, 0u, 10000u})
    EXPECT_FALSE(ActionForCommand(command).has_value()) << command;
}

// `std::set::insert` returns false in `.second` for a repeat, so a command listed twice fails with
// its id. Every row's action must also fall into one of the five groups that ActionGroup derives
// from it.
TEST(CommandActions, EachCommandAppearsOnceAndEachActionHasAKnownGroup) {
  std::set<uint32_t> commands;
  const std::set<uint32_t> groups = {kActionGroupView, kActionGroupDocument, kActionGroupShell,
                                     kActionGroupDebug, kActionGroupRun};
  for (const CommandAction& row : CommandActionTable()) {
    EXPECT_TRUE(commands.insert(row.command).second) << "twice: " << row.command;
    EXPECT_TRUE(groups.count(ActionGroup(row.action))) << std::hex << row.action;
  }
}

// FindShellKey matches the key and the whole modifier set exactly. F5 alone, Shift+F5 and Ctrl+F5
// are three separate rows with three different actions.
TEST(ShellKeys, KeysWithModifiersMatchExactly) {
  struct Case {
    uint16_t key;
    uint8_t mods;
    uint32_t action;
  } cases[] = {
      {vk::kF1, 0, 0x4020018},
      {vk::kF5, 0, 0x5020002},
      {vk::kF5, kModShift, 0x5020004},
      {vk::kF5, kModCtrl, 0x5020003},
      {vk::kF7, kModCtrl, 0x5020005},
      {vk::kF8, kModCtrl | kModShift, 0x5010003},
      {vk::kF9, kModCtrl | kModShift, 0x5010007},
      {vk::kPeriod, kModCtrl, 0x5010008},
      {vk::kS, kModCtrl, 0x3010004},
      {vk::kY, kModCtrl, 0x2020033},
      {vk::kG, kModCtrl, 0x202000C},
      {vk::k3, kModAlt, 0x4020004},
      {vk::k4, kModAlt, 0x4020005},
  };
  for (const Case& c : cases) {
    const ShellKey* k = FindShellKey(c.key, c.mods);
    ASSERT_NE(k, nullptr) << c.key << "/" << int(c.mods);
    EXPECT_EQ(k->action, c.action) << c.key << "/" << int(c.mods);
    // Every key in the cases carries a plain action, so its frame operation is kNone. Keys with an
    // operation are checked separately below.
    EXPECT_EQ(k->operation, FrameOperation::kNone);
  }
  // Unlisted modifier combinations are not shell keys (the view or a control gets them).
  EXPECT_EQ(FindShellKey(vk::kF9, 0), nullptr);  // the editor's breakpoint key
  // Ctrl+S is a shell key but Ctrl+Shift+S is not, so an extra modifier is never ignored in the
  // match.
  EXPECT_EQ(FindShellKey(vk::kS, kModCtrl | kModShift), nullptr);
  EXPECT_EQ(FindShellKey(vk::k1, 0), nullptr);
  EXPECT_EQ(FindShellKey(vk::kF8, kModCtrl), nullptr);  // run to cursor is the editor's

  // These keys perform a frame operation instead of an action. Ctrl+Tab moves to the next MDI
  // child and Ctrl+Shift+Alt+U shows undo buffer information.
  const ShellKey* tab = FindShellKey(vk::kTab, kModCtrl);
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->operation, FrameOperation::kNextMdiChild);
  const ShellKey* undoInfo = FindShellKey(vk::kU, kModCtrl | kModShift | kModAlt);
  ASSERT_NE(undoInfo, nullptr);
  EXPECT_EQ(undoInfo->operation, FrameOperation::kUndoBufferInfo);
}

TEST(ShellKeys, EveryKeyActionIsAlsoAMenuAction) {
  // A key and its menu item must do the same thing: each key's action is one the table gives
  // some command (Ctrl+P print has no menu item but the table row 57607).
  std::set<uint32_t> actions;
  for (const CommandAction& row : CommandActionTable()) actions.insert(row.action);
  for (const ShellKey& k : ShellKeyTable()) {
    // Rows with a frame operation have no action to compare, so only kNone rows must match some
    // command's action.
    if (k.operation != FrameOperation::kNone) continue;
    EXPECT_TRUE(actions.count(k.action)) << std::hex << k.action;
  }
}

// Level 0 rows are popups, level 1 their items, level 2 submenu items. A popup needs a caption and
// command 0, and must be followed at once by a level 1 row. ASSERT_LT stops before `rows[i + 1]`
// could read past the end.
TEST(MainMenu, NestingIsWellFormed) {
  const auto rows = MainMenuRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].level, 0);
  for (size_t i = 0; i < rows.size(); ++i) {
    const MenuRow& r = rows[i];
    if (r.level == 0) {
      ASSERT_NE(r.caption, nullptr);
      EXPECT_EQ(r.command, 0u);
      ASSERT_LT(i + 1, rows.size()) << "empty popup at the end";
      EXPECT_EQ(rows[i + 1].level, 1) << "popup without items: " << r.caption;
    }
    if (r.level == 2) {
      // Submenu items follow a submenu row or another submenu item.
      ASSERT_GT(i, 0u);
      const MenuRow& prev = rows[i - 1];
      // Here a level 1 row with command 0 and a non-null caption counts as a submenu row. Only
      // such a row may open a run of level 2 rows.
      EXPECT_TRUE(prev.level == 2 || (prev.level == 1 && prev.command == 0 && prev.caption))
          << "row " << i;
    }
    // The same submenu row shape must be followed directly by a level 2 row, so a submenu can
    // never be empty.
    if (r.level == 1 && r.command == 0 && r.caption) {
      ASSERT_LT(i + 1, rows.size());
      EXPECT_EQ(rows[i + 1].level, 2) << "submenu without items: " << r.caption;
    }
  }
}

TEST(MainMenu, CommandsAreUniqueAndEveryTranslatedMenuCommandIsThere) {
  std::set<uint32_t> seen;
  for (const MenuRow& r : MainMenuRows()) {
    // Command 0 marks popups and submenu rows, which share it, so only non-zero commands are
    // checked for repeats.
    if (r.command == 0) continue;
    EXPECT_TRUE(seen.insert(r.command).second) << "twice: " << r.command;
  }
  // Rows of the translation table that belong to other menus (the program tree's context menu,
  // the library tree's help commands) or to no menu (print, the backup tick).
  const std::set<uint32_t> elsewhere = {116, 57607, 32793, 32794, 32795, 32881, 32882};
  // Any translation-table command that is not in `elsewhere` must have a menu item. A new table
  // row therefore needs either a menu row or an entry in that set.
  for (const CommandAction& row : CommandActionTable()) {
    if (elsewhere.count(row.command)) continue;
    EXPECT_TRUE(seen.count(row.command)) << "no menu item for " << row.command;
  }
  // The toolbar buttons all have menu items too.
  for (uint32_t c : {57600u, 57601u, 57603u, 57635u, 57634u, 57637u, 57644u, 57643u, 129u,
                     130u, 132u, 32873u, 32854u, 32860u, 32850u, 111u, 112u, 190u, 191u, 192u,
                     196u, 193u, 194u, 195u, 120u, 121u})
    EXPECT_TRUE(seen.count(c)) << "button without menu item: " << c;
}

// Only level 0 captions are collected, in row order. ToolMenuPosition and WindowMenuPosition are
// zero-based indexes into that list: 7 is 工具(&T) and 8 is 窗口(&W).
TEST(MainMenu, TopLevelMenusInOrderWithToolAndWindowMenus) {
  std::vector<std::string_view> popups;
  for (const MenuRow& r : MainMenuRows())
    if (r.level == 0) popups.emplace_back(r.caption);
  const std::vector<std::string_view> expected = {"文件(&F)", "编辑(&E)", "查看(&V)",
                                                  "插入(&I)", "数据库(&D)", "程序(&P)",
                                                  "运行(&R)", "工具(&T)", "窗口(&W)",
                                                  "帮助(&H)"};
  EXPECT_EQ(popups, expected);
  EXPECT_EQ(ToolMenuPosition(), 7);
  EXPECT_EQ(WindowMenuPosition(), 8);
}

TEST(MainMenu, FeaturesOfItems) {
  struct Case {
    uint32_t command;
    Feature feature;
  } cases[] = {{57600, Feature::kDocuments}, {57665, Feature::kFrame},
               {129, Feature::kFrame},       {57643, Feature::kEditor},
               {32854, Feature::kDebug},     {32851, Feature::kBuild},
               {111, Feature::kDesigner},    {32876, Feature::kConfigDialog},
               {32884, Feature::kKnowledgeBase}, {32891, Feature::kFrame}};
  for (const Case& c : cases) {
    const MenuRow* r = FindMenuRow(c.command);
    ASSERT_NE(r, nullptr) << c.command;
    EXPECT_EQ(r->feature, c.feature) << c.command;
  }
  // FindMenuRow looks rows up by command. 0, the command of popups and submenu rows, and the
  // unlisted 4242 both give nullptr.
  EXPECT_EQ(FindMenuRow(0), nullptr);
  EXPECT_EQ(FindMenuRow(4242), nullptr);
  // kBuiltFeatures is a bit mask, and the frame's own feature bit must always be built in.
  EXPECT_TRUE(kBuiltFeatures & FeatureBit(Feature::kFrame));
}

// Comparing the (command, caption) pairs as one vector checks the order, the count of seven and
// every caption at once.
TEST(BarMenu, TheSevenBarTogglesInOrder) {
  const std::vector<std::pair<uint32_t, std::string_view>> expected = {
      {59392, "标准工具条"}, {133, "对齐工具条"},       {59393, "状态条"},
      {129, "工作夹"},       {130, "状态夹"},           {132, "工作与状态组合夹"},
      {110, "窗口单元箱"}};
  std::vector<std::pair<uint32_t, std::string_view>> got;
  for (const MenuRow& r : BarMenuRows()) got.emplace_back(r.command, r.caption);
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace lumo
