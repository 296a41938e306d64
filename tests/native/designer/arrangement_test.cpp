/*
 * Checks the designer's arrangement commands and its action tables. Arrange takes the selected
 * units in selection order and returns only those whose rectangle changed. GroupCentringOffset
 * returns one shift for the whole selection. The action functions map menu commands, keys with
 * modifier bits, and the selection's state to action numbers. Each unit literal here reads id,
 * parent container, left, top, width, height.
 */
#include <gtest/gtest.h>

#include <string>

#include "designer/arrangement.h"
#include "designer/designer_actions.h"

namespace lumo::designer {
namespace {

// "id:left,top,width,height" for each changed unit.
std::string Changes(const std::vector<ArrangedUnit>& units) {
  // Each unit's entry ends with a space, so the expected strings end with one too, and no changed
  // units gives an empty string.
  std::string s;
  for (const ArrangedUnit& u : units)
    s += std::to_string(u.id) + ":" + std::to_string(u.left) + "," + std::to_string(u.top) + "," +
         std::to_string(u.width) + "," + std::to_string(u.height) + " ";
  return s;
}

// Unit 4 sits in container 9, not in unit 1's container, so it is never arranged. Unit 3, the last
// selected on the window, is the reference and is not listed because it keeps its place.
TEST(Arrangement, CommandsWorkOnTheFirstSelectedUnitsContainerWithTheLastAsReference) {
  // Selected in the order 1, 2, 3 (all on the window), then 4 inside container 9.
  const std::vector<ArrangedUnit> abc = {
      {1, 0, 10, 10, 40, 20}, {2, 0, 30, 50, 60, 30}, {3, 0, 100, 90, 80, 40}, {4, 9, 5, 5, 10, 10}};
  const Size parent{400, 300};
  // Align right puts each right edge at unit 3's right, 100 + 80 = 180, so unit 1's left becomes
  // 180 − 40 = 140. Centring each uses only the parent's size, (400 − 40) / 2 = 180 for unit 1, so
  // unit 3 moves as well.
  struct Case {
    Arrangement a;
    const char* expected;
  } cases[] = {
      {Arrangement::kAlignLeft, "1:100,10,40,20 2:100,50,60,30 "},
      {Arrangement::kAlignTop, "1:10,90,40,20 2:30,90,60,30 "},
      {Arrangement::kAlignRight, "1:140,10,40,20 2:120,50,60,30 "},
      {Arrangement::kAlignBottom, "1:10,110,40,20 2:30,100,60,30 "},
      {Arrangement::kSameWidth, "1:10,10,80,20 2:30,50,80,30 "},
      {Arrangement::kSameHeight, "1:10,10,40,40 2:30,50,60,40 "},
      {Arrangement::kSameSize, "1:10,10,80,40 2:30,50,80,40 "},
      {Arrangement::kCentreEachHorizontally, "1:180,10,40,20 2:170,50,60,30 3:160,90,80,40 "},
      {Arrangement::kCentreEachVertically, "1:10,140,40,20 2:30,135,60,30 3:100,130,80,40 "},
  };
  for (const Case& c : cases) EXPECT_EQ(Changes(Arrange(c.a, abc, parent)), c.expected) << int(c.a);
}

// The units are sorted by left, and the first and last stay put. Gap = (last left − first left −
// widths of all but the last) / (count − 1), and each middle unit starts at the previous unit's
// right plus the gap. In the second case that gives 0 + 10 + 23 = 33, then 33 + 10 + 23 = 66.
TEST(Arrangement, DistributionKeepsTheEndsAndSpreadsTheGaps) {
  const Size parent{400, 300};
  // Lefts 0, 10, 100, widths 20: gap = (100 − 0 − 40) / 2 = 30, the middle unit goes to 50.
  EXPECT_EQ(Changes(Arrange(Arrangement::kDistributeHorizontally,
                            {{1, 0, 0, 0, 20, 10}, {2, 0, 100, 0, 20, 10}, {3, 0, 10, 0, 20, 10}}, parent)),
            "3:50,0,20,10 ");
  // Two units with the same left keep their selection order: 2 before 3 at left 10;
  // gap = (100 − 0 − 30) / 3 = 23.
  EXPECT_EQ(Changes(Arrange(Arrangement::kDistributeHorizontally,
                            {{1, 0, 0, 0, 10, 10}, {2, 0, 10, 0, 10, 10}, {3, 0, 10, 0, 10, 10},
                             {4, 0, 100, 0, 10, 10}},
                            parent)),
            "2:33,0,10,10 3:66,0,10,10 ");
  // Vertically, with a negative gap (overlapping units) truncated toward zero:
  // (45 − 0 − 100) / 2 = −27, so the middle unit goes to 50 − 27.
  EXPECT_EQ(Changes(Arrange(Arrangement::kDistributeVertically,
                            {{1, 0, 0, 0, 10, 50}, {2, 0, 0, 20, 10, 50}, {3, 0, 0, 45, 10, 50}}, parent)),
            "2:0,23,10,50 ");
  // Too few units for the command: nothing changes.
  EXPECT_TRUE(Arrange(Arrangement::kDistributeHorizontally, {{1, 0, 0, 0, 10, 10}, {2, 0, 50, 0, 10, 10}}, parent)
                  .empty());
  // Only unit 1 shares the first unit's container 0, which leaves one unit, too few to align.
  EXPECT_TRUE(Arrange(Arrangement::kAlignLeft, {{1, 0, 0, 0, 10, 10}, {2, 7, 50, 0, 10, 10}}, parent).empty());
}

TEST(Arrangement, GroupCentringMovesTheBoundingBoxAsOne) {
  const std::vector<ArrangedUnit> two = {{1, 0, 10, 10, 40, 20}, {2, 0, 70, 50, 30, 30}};
  // Box 10..100 × 10..80 in 400 × 300: dx = (400 − 90) / 2 − 10 = 145, dy = (300 − 70) / 2 − 10 = 105.
  EXPECT_EQ(GroupCentringOffset(Arrangement::kCentreGroupHorizontally, two, {400, 300}), (Point{145, 0}));
  EXPECT_EQ(GroupCentringOffset(Arrangement::kCentreGroupVertically, two, {400, 300}), (Point{0, 105}));
  // An empty selection gives no offset at all.
  EXPECT_EQ(GroupCentringOffset(Arrangement::kCentreGroupVertically, {}, {400, 300}), (Point{0, 0}));
}

// The listed commands are a sample of the 30-entry table. A command with no entry yields an empty
// optional rather than an action.
TEST(DesignerActions, CommandsAndKeysReachTheirActions) {
  EXPECT_EQ(DesignerCommandTable().size(), 30u);
  struct Command {
    uint32_t command, action;
  } commands[] = {{111, 0x202005D}, {190, 0x202005E}, {112, 0x202005F}, {191, 0x2020060},
                  {32836, 0x2020041}, {32838, 0x202003F}, {32840, 0x2020049}, {32843, 0x2020048},
                  {57635, 0x2020004}, {57634, 0x2030001}, {32816, 0x2030002}, {32850, 0x402000E},
                  {121, 0x2020067}};
  for (const Command& c : commands) EXPECT_EQ(DesignerActionForCommand(c.command), c.action) << c.command;
  EXPECT_FALSE(DesignerActionForCommand(57603).has_value());
  struct Key {
    uint16_t key;
    uint8_t mods;
    uint32_t action;
  } keys[] = {{0x25, 0, 0x202003F},       {0x26, 1, 0x2020045},       {0x27, 2, 0x2020048},
              {0x28, 3, 0x202004E},       {0x2E, 0, 0x202003E},       {0x0D, 1, 0x402000E},
              {0x0D, 4, 0x402001B},       {0x54, 1, 0x2020052},       {0x44, 1, 0x2030002}};
  // The same key maps differently with each modifier value, and a pairing that has no entry yields
  // nothing.
  for (const Key& k : keys) EXPECT_EQ(DesignerActionForKey(k.key, k.mods), k.action) << k.key << "+" << int(k.mods);
  EXPECT_FALSE(DesignerActionForKey(0x25, 4).has_value());
}

// Align needs two selected units and distribute needs three. The top-most move is enabled for one
// unit but not two, and delete needs a selection and no read-only flag. Paste follows the clip
// flag, while preview, copy and grow width stay enabled with nothing selected or read-only set.
TEST(DesignerActions, TheSelectionEnablesCommands) {
  struct Case {
    uint32_t action;
    int32_t selected;
    bool readOnly, clip, enabled;
  } cases[] = {
      {action::kAlignLeft, 1, false, false, false},   {action::kAlignLeft, 2, false, false, true},
      {action::kDistributeHorizontally, 2, false, false, false},
      {action::kDistributeHorizontally, 3, false, false, true},
      {action::kToTop, 2, false, false, false},       {action::kToTop, 1, false, false, true},
      {action::kDelete, 0, false, false, false},      {action::kDelete, 1, true, false, false},
      {action::kGrowWidth, 0, false, false, true},    {action::kPreview, 0, true, false, true},
      {action::kPaste, 0, false, false, false},       {action::kPaste, 0, false, true, true},
      {action::kCentreGroupHorizontally, 1, false, false, true},
      {action::kCopy, 0, true, false, true},
  };
  // The state is built as the selected count, the read-only flag, then the clip flag.
  for (const Case& c : cases)
    EXPECT_EQ(DesignerActionEnabled(c.action, {c.selected, c.readOnly, c.clip}), c.enabled)
        << std::hex << c.action << " with " << c.selected;
}

}  // namespace
}  // namespace lumo::designer
