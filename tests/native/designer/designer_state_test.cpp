// The designer's edit-state block: written and read back, and damaged blocks read safely.
#include <gtest/gtest.h>

#include <vector>

#include "designer/designer_state.h"
#include "model/program_model.h"
#include "model/unit_record.h"
#include "model/window_def.h"

namespace lumo {
namespace {

// The expected bytes are a lead byte of 5, then the window id, then each selected id, each id as
// four little-endian bytes (0x52010001 becomes 1, 0, 1, 0x52); the selection keeps the order it
// was given in.
TEST(DesignerState, BlocksReadBackOrSafely) {
  const std::vector<uint8_t> good = EncodeDesignerState(0x52010001, std::vector<ItemId>{0x16010003, 0x16010002});
  EXPECT_EQ(good, (std::vector<uint8_t>{5, 1, 0, 1, 0x52, 3, 0, 1, 0x16, 2, 0, 1, 0x16}));
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
    bool isDesigner;
    std::vector<uint32_t> selection;
  };
  // A block counts as the designer's only with lead byte 5 and a whole window id. After that, a
  // torn trailing id is ignored, zero ids are skipped and a repeated id is kept once.
  const std::vector<Case> cases = {
      {"whole", good, true, {0x16010003, 0x16010002}},
      {"window selected", {5, 1, 0, 1, 0x52}, true, {}},
      {"a torn id", {5, 1, 0, 1, 0x52, 3, 0, 1}, true, {}},
      {"zero and repeated ids", {5, 1, 0, 1, 0x52, 0, 0, 0, 0, 3, 0, 1, 0x16, 3, 0, 1, 0x16}, true, {0x16010003}},
      {"too short for the window", {5, 1, 0}, false, {}},
      {"empty", {}, false, {}},
      {"an editor page's block", {1, 1, 0, 1, 0x59, 0, 0, 0, 0, 0, 0}, false, {}},
  };
  for (const Case& c : cases) {
    ItemId window;
    std::vector<ItemId> selection{0x16000001};  // replaced in every case
    // The selection is compared even when decoding fails, where it must come back empty; the
    // window is compared only when the block is accepted.
    EXPECT_EQ(DecodeDesignerState(c.block.data(), c.block.size(), &window, &selection), c.isDesigner) << c.what;
    EXPECT_EQ(std::vector<uint32_t>(selection.begin(), selection.end()), c.selection) << c.what;
    if (c.isDesigner) {
      EXPECT_EQ(window.value, 0x52010001u) << c.what;
    }
  }
}

// Every prefix of a three-unit block, and every single-bit flip of it, is decoded. An accepted
// block must hold all the ids it yields (one lead byte, four for the window, four per id), and a
// refused one must yield no selection.
TEST(DesignerState, DamagedBlocksNeverReadPastTheirEnd) {
  const std::vector<uint8_t> good = EncodeDesignerState(0x52010001, std::vector<ItemId>{0x16010003, 0x16010002, 0x16010007});
  auto check = [](const std::vector<uint8_t>& block) {
    ItemId window;
    std::vector<ItemId> selection;
    if (DecodeDesignerState(block.data(), block.size(), &window, &selection))
      EXPECT_LE(5 + 4 * selection.size(), block.size());
    else
      EXPECT_TRUE(selection.empty());
  };
  for (size_t cut = 0; cut <= good.size(); ++cut) check(std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(cut)));
  for (size_t at = 0; at < good.size(); ++at)
    for (int bit = 0; bit < 8; ++bit) {
      std::vector<uint8_t> block = good;
      block[at] ^= uint8_t(1 << bit);
      check(block);
    }
}

// Only the added unit survives. An id not in the table, the table's first record and a record
// tagged as a menu item are all dropped.
TEST(DesignerState, RestoredSelectionKeepsOnlyUnitsOfTheWindow) {
  ProgramModel model;
  WindowDef window(&model);
  UnitRecord u;
  u.name = "按钮1";
  std::vector<uint8_t> bytes = u.Build();
  const ItemId unit = window.units.Add(bytes.data(), int32_t(bytes.size()), kTagUnit);
  const ItemId menu = window.units.Add(bytes.data(), int32_t(bytes.size()), kTagMenuItem);
  std::vector<ItemId> selection{0x16FFFFF0, unit, window.units.IdAt(0), menu};
  KeepExistingUnits(window, &selection);
  EXPECT_EQ(selection, std::vector<ItemId>{unit});
}

}  // namespace
}  // namespace lumo
