// The designer's selection list: click, Shift toggles and rubber bands keep the selection order;
// the window is selected exactly when the list is empty; top-level units of a selection; the
// edit-state block of a designer view.
#include "designer/design_selection.h"

#include <gtest/gtest.h>

#include <map>

namespace lumo::designer {
namespace {

using Ids = std::vector<uint32_t>;

struct ToggleCase {
  const char* what;
  Ids start;
  Ids band;  // one entry: a Shift click (Toggle); more: a rubber band (ToggleAll)
  Ids expected;
};

TEST(DesignSelection, TogglesKeepSelectionOrder) {
  const ToggleCase cases[] = {
      {"click adds at the end", {1, 2}, {3}, {1, 2, 3}},
      {"click on a selected unit removes it", {1, 2, 3}, {2}, {1, 3}},
      {"removing the last selects the window", {4}, {4}, {}},
      {"band adds the new ones in band order", {5}, {7, 6}, {5, 7, 6}},
      {"band removes those already selected", {1, 2, 3}, {3, 4, 1}, {2, 4}},
      {"band naming a unit twice toggles it once", {}, {8, 8, 9}, {8, 9}},
  };
  for (const ToggleCase& c : cases) {
    DesignSelection s;
    s.Assign(c.start);
    if (c.band.size() == 1) s.Toggle(c.band[0]);
    else s.ToggleAll(c.band);
    EXPECT_EQ(s.units(), c.expected) << c.what;
    EXPECT_EQ(s.WindowSelected(), c.expected.empty()) << c.what;
  }
}

TEST(DesignSelection, AssignDropsZeroAndDuplicatesAndRetainDropsGoneUnits) {
  DesignSelection s;
  s.Assign({3, 0, 1, 3, 2});
  EXPECT_EQ(s.units(), (Ids{3, 1, 2}));
  s.Retain([](uint32_t u) { return u != 1; });
  EXPECT_EQ(s.units(), (Ids{3, 2}));
  s.SelectOnly(9);
  EXPECT_EQ(s.units(), (Ids{9}));
  s.Clear();
  EXPECT_TRUE(s.WindowSelected());
}

TEST(DesignSelection, TopLevelLeavesOutUnitsInsideSelectedContainers) {
  // 10 holds 11, which holds 12; 20 sits on the window; 30 is its own parent (malformed).
  const std::map<uint32_t, uint32_t> parents{{10, 0}, {11, 10}, {12, 11}, {20, 0}, {30, 30}};
  auto parentOf = [&](uint32_t u) { return parents.count(u) ? parents.at(u) : 0u; };
  struct Case {
    Ids selection, expected;
  } cases[] = {
      {{12, 20, 10}, {20, 10}},  // 12 is inside 10 through 11
      {{11, 12}, {11}},
      {{12, 20}, {12, 20}},
      {{30}, {}},                // inside itself: never walks forever
  };
  for (const Case& c : cases) {
    DesignSelection s;
    s.Assign(c.selection);
    EXPECT_EQ(s.TopLevel(parentOf), c.expected);
  }
}

TEST(DesignSelection, EditStateBlockRoundTripsAndRejectsOtherBlocks) {
  const std::vector<uint8_t> block = DesignerEditState(0x52000003, {0x16000005, 0x16000002});
  EXPECT_EQ(block, (std::vector<uint8_t>{5, 3, 0, 0, 0x52, 5, 0, 0, 0x16, 2, 0, 0, 0x16}));
  uint32_t window = 0;
  Ids selection{1};
  ASSERT_TRUE(ReadDesignerEditState(block.data(), block.size(), &window, &selection));
  EXPECT_EQ(window, 0x52000003u);
  EXPECT_EQ(selection, (Ids{0x16000005, 0x16000002}));
  ASSERT_TRUE(ReadDesignerEditState(block.data(), 5, &window, &selection));
  EXPECT_TRUE(selection.empty());  // the window itself was selected
  const std::vector<uint8_t> editorBlock{1, 3, 0, 0, 0x31};
  EXPECT_FALSE(ReadDesignerEditState(editorBlock.data(), editorBlock.size(), &window, &selection));
  // Cut inside an id: still the window's block, with no selection.
  selection = {1};
  ASSERT_TRUE(ReadDesignerEditState(block.data(), 7, &window, &selection));
  EXPECT_TRUE(selection.empty());
  EXPECT_FALSE(ReadDesignerEditState(block.data(), 4, &window, &selection));
}

}  // namespace
}  // namespace lumo::designer
