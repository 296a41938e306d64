// The index of a window's units by id: right after every kind of change to the table (a record
// inserted in front, removed, moved in the list, the table cleared, another table), and -1 for
// ids the table does not hold; and an edit object kept across edits and undo finds its units.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "designer/unit_index.h"
#include "designer/window_edits.h"
#include "editor/undo_applier.h"
#include "model/program_model.h"
#include "model/unit_fields.h"
#include "model/unit_record.h"
#include "model/window_def.h"
#include "records/core_library.h"

namespace lumo {
namespace {

struct UnitIndexTest : ::testing::Test {
  ProgramModel model;
  UnitTable units{&model};
  UnitTable other{&model};
  UnitIndex index;

  ItemId Insert(UnitTable& table, int32_t position, const char* name) {
    UnitRecord u;
    u.name = name;
    const std::vector<uint8_t> bytes = u.Build();
    const ItemId id = ItemId::Make(kTagUnit, kKindUnit, model.NextSerial());
    EXPECT_TRUE(table.Insert(position, id, bytes.data(), int32_t(bytes.size())));
    return id;
  }
  // Every id of the table is found where it is.
  void ExpectAllFound(const UnitTable& table) {
    for (int32_t i = 0; i < table.Count(); ++i) EXPECT_EQ(index.Find(table, table.IdAt(i)), i) << i;
  }
};

TEST_F(UnitIndexTest, PositionsStayRightThroughEveryChangeOfTheTable) {
  std::vector<ItemId> ids;
  for (const char* name : {"甲", "乙", "丙", "丁"}) ids.push_back(Insert(units, 1, name));
  const ItemId otherUnit = Insert(other, 0, "戊");
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"nothing", [] {}},
      {"insert in front", [&] { ids.push_back(Insert(units, 0, "己")); }},
      {"remove the first", [&] { units.Remove(0); }},
      {"move to the end", [&] { units.Move(0, units.Count() - 1); }},
      {"move to the front", [&] { units.Move(units.Count() - 1, 0); }},
      {"another table", [&] { EXPECT_EQ(index.Find(other, otherUnit), 0); }},
      {"clear", [&] { units.Clear(); }},
      {"refill", [&] { ids.push_back(Insert(units, 0, "庚")); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    ExpectAllFound(units);  // the index as it was before the change
    c.apply();
    ExpectAllFound(units);
    EXPECT_EQ(index.Find(units, otherUnit), -1);
    EXPECT_EQ(index.Find(units, ItemId()), -1);
  }
}

TEST(WindowEditsIndexTest, OneEditObjectFindsItsUnitsAcrossAddsDeletesAndUndo) {
  ProgramModel model;
  model.libraries.push_back("tamrin");
  model.libraryStates.emplace_back();
  model.libraryStates[0].info = corelib::Library();
  model.libraryStates[0].dataTypeCount = corelib::kTypeCount;
  const ItemId window = model.windows().Add(std::make_unique<WindowDef>(&model, 400, 300));
  ProgramUndo undo{model};
  WindowEdits edits{model, undo.recorder()};
  const std::vector<uint8_t> snapshot{5, 0, 0, 0, 0};
  auto add = [&](int32_t left) {
    NewUnitSpec spec;
    spec.type = LibraryTypeCode(0, corelib::kTypeButton);
    spec.left = left, spec.width = 80, spec.height = 24;
    undo.Begin(snapshot);
    const ItemId id = edits.AddUnit(window, spec);
    undo.End(snapshot);
    return id;
  };
  auto left = [&](ItemId id) {
    int32_t value = -1;
    EXPECT_TRUE(ReadUnitWord(model.windows().Find(window)->units, id, kUnitPropLeft, &value));
    return value;
  };
  auto move = [&](ItemId id, int32_t dx) {
    undo.Begin(snapshot);
    EXPECT_TRUE(edits.MoveUnits(window, std::vector<ItemId>{id}, dx, 0));
    undo.End(snapshot);
  };
  const ItemId a = add(10), b = add(100), c = add(200);  // list: c, b, a
  move(a, 1);
  EXPECT_EQ(left(a), 11);
  std::vector<uint8_t> restored;
  undo.Begin(snapshot);
  edits.DeleteUnits(window, std::vector<ItemId>{c});  // a and b move up one place
  undo.End(snapshot);
  move(a, 1);
  move(b, 5);
  EXPECT_EQ(left(a), 12);
  EXPECT_EQ(left(b), 105);
  ASSERT_TRUE(undo.Undo(&restored));  // b back to 100
  ASSERT_TRUE(undo.Undo(&restored));  // a back to 11
  ASSERT_TRUE(undo.Undo(&restored));  // c back in front
  move(a, 2);
  move(c, 3);
  EXPECT_EQ(left(a), 13);
  EXPECT_EQ(left(b), 100);
  EXPECT_EQ(left(c), 203);
  EXPECT_TRUE(edits.BringToTop(window, a));
  move(b, -100);
  EXPECT_EQ(left(b), 0);
  EXPECT_EQ(left(a), 13);
}

}  // namespace
}  // namespace lumo
