// The designer's edits of a window's units under the undo history: every edit, undone and redone,
// gives back the unit table byte for byte; deletion of nested containers, tab pages, names,
// clamps, z-order, and records whose window or unit is gone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "designer/window_edits.h"
#include "editor/undo_applier.h"
#include "editor/undo_records.h"
#include "model/program_model.h"
#include "model/unit_fields.h"
#include "model/unit_record.h"
#include "model/window_def.h"
#include "records/core_library.h"

namespace lumo {
namespace {

// Library 0 is the core library once SetUp has run, so this turns a core type index into a code
// the model can resolve.
DataTypeCode Core(int32_t type) { return LibraryTypeCode(0, uint32_t(type)); }

// Members are initialised in declaration order, so model must come before undo (which takes the
// model) and undo before edits (which takes undo's recorder).
struct WindowEditsTest : ::testing::Test {
  ProgramModel model;
  ProgramUndo undo{model};
  WindowEdits edits{model, undo.recorder()};
  ItemId windowId;

  // Library 0 is given the core library's info and type count so that Core() codes resolve. Each
  // test then starts with one 400 by 300 window named 窗口1.
  void SetUp() override {
    model.libraries.push_back("tamrin");
    model.libraryStates.emplace_back();
    model.libraryStates[0].info = corelib::Library();
    model.libraryStates[0].dataTypeCount = corelib::kTypeCount;
    windowId = model.windows().Add(std::make_unique<WindowDef>(&model, 400, 300));
    model.windows().Find(windowId)->name = "窗口1";
  }

  // Looks the window up by id on every call instead of keeping a reference across the edits and
  // undo steps.
  WindowDef& Window() { return *model.windows().Find(windowId); }
  RecordTable& Units() { return Window().units; }

  // The unit table exactly: count, ids, offsets and every record.
  std::vector<uint8_t> Table() {
    const ByteBuffer& b = Units().buffer();
    std::vector<uint8_t> out(b.data(), b.data() + b.size());
    // Appending the count as a last byte makes two tables differ when their buffers match but
    // their counts do not. The uint8_t keeps only the low byte, which is enough for the few units
    // these tests create.
    out.push_back(uint8_t(Units().Count()));
    return out;
  }

  // One designer action as one undo step; true when a step was added.
  bool Step(const std::function<void()>& action) {
    // Static, so the vector is built once. The same bytes are handed to both Begin and End of
    // every step.
    static const std::vector<uint8_t> kSnapshot{5, 0, 0, 0, 0};
    undo.Begin(kSnapshot);
    action();
    // End's result is what Step reports: the no-change tests expect false when the action recorded
    // nothing.
    return undo.End(kSnapshot);
  }

  // Every unit is 80 by 24. A default ItemId() parent makes a top-level unit; page matters only
  // for a tab box parent.
  ItemId Add(int32_t type, int32_t left, int32_t top, ItemId parent = ItemId(), int32_t page = 0) {
    NewUnitSpec spec;
    spec.type = Core(type);
    spec.left = left;
    spec.top = top;
    spec.width = 80;
    spec.height = 24;
    spec.parent = parent;
    spec.page = page;
    return edits.AddUnit(windowId, spec);
  }

  UnitRecord Record(ItemId id) {
    int32_t length = 0;
    const uint8_t* bytes = Units().Find(id, &length);
    UnitRecord u;
    // A missing id or a record that does not parse fails the test here, and the
    // default-constructed record is returned.
    EXPECT_TRUE(bytes && UnitRecord::Parse(bytes, length, u));
    return u;
  }

  // Raw id values; in a tab box the list also holds 0 entries between page runs.
  std::vector<uint32_t> Children(ItemId id) { return Record(id).children; }

  // The kinds of the records of the last step in the history.
  std::vector<uint16_t> LastStepKinds() {
    const std::vector<uint8_t>& h = undo.recorder().history();
    std::vector<uint16_t> kinds;
    // Each history record is a 6-byte header followed by its payload. The loop stops once fewer
    // than 6 bytes remain.
    for (size_t at = 0; at + 6 <= h.size();) {
      uint16_t kind = uint16_t(h[at] | (h[at + 1] << 8));
      // The header holds a little-endian 16-bit kind and a 32-bit payload length. For example, a
      // header of 3,0,0,0 in length bytes 2 to 5 means the next record starts 9 bytes further on.
      uint32_t length = uint32_t(h[at + 2] | (h[at + 3] << 8) | (h[at + 4] << 16) | (uint32_t(h[at + 5]) << 24));
      // A begin marker throws away the kinds gathered so far, so only the records after the last
      // begin, which is the newest step, are kept. End markers are not listed.
      if (kind == kUndoBegin) kinds.clear();
      else if (kind != kUndoEnd) kinds.push_back(kind);
      at += 6 + length;
    }
    return kinds;
  }
};

// Each case starts from the same two units, runs one action as one undo step and checks its first
// record kind. It then checks undo, redo and a second undo against the table bytes.
TEST_F(WindowEditsTest, EveryEditIsUndoneAndRedoneToTheExactUnitTable) {
  // Both arrays are captured by reference in the lambdas below and live until the test ends.
  const uint8_t block[] = {1, 2, 3, 4, 5};
  const uint8_t pointer[] = {0x02, 0x7F, 0, 0};
  struct Case {
    const char* what;
    uint16_t kind;
    std::function<void(WindowEditsTest&, ItemId a, ItemId b)> action;
  };
  const std::vector<Case> cases = {
      {"add", kUndoUnitAdd, [](WindowEditsTest& t, ItemId, ItemId) { t.Add(corelib::kTypeEditBox, 5, 6); }},
      {"delete", kUndoUnitDelete,
       [](WindowEditsTest& t, ItemId a, ItemId) { t.edits.DeleteUnits(t.windowId, std::vector<ItemId>{a}); }},
      {"move", kUndoUnitGeometry,
       [](WindowEditsTest& t, ItemId a, ItemId b) { t.edits.MoveUnits(t.windowId, std::vector<ItemId>{a, b}, 7, -3); }},
      {"rectangle", kUndoUnitGeometry,
       [](WindowEditsTest& t, ItemId a, ItemId) { t.edits.SetUnitRect(t.windowId, a, 1, 2, 3, 4); }},
      {"window size", kUndoUnitGeometry,
       [](WindowEditsTest& t, ItemId, ItemId) { t.edits.SetWindowSize(t.windowId, 640, 480); }},
      {"rename", kUndoUnitText,
       [](WindowEditsTest& t, ItemId a, ItemId) { t.edits.SetText(t.windowId, a, kUnitPropName, "确定按钮"); }},
      {"remark", kUndoUnitText,
       [](WindowEditsTest& t, ItemId a, ItemId) { t.edits.SetText(t.windowId, a, kUnitPropRemark, "说明"); }},
      {"tag", kUndoUnitText,
       [](WindowEditsTest& t, ItemId a, ItemId) { t.edits.SetText(t.windowId, a, kUnitPropTag, "x"); }},
      {"visible off", kUndoUnitFlag,
       [](WindowEditsTest& t, ItemId a, ItemId) { t.edits.SetWord(t.windowId, a, kUnitPropVisible, 0); }},
      {"disabled on", kUndoUnitFlag,
       [](WindowEditsTest& t, ItemId a, ItemId) { t.edits.SetWord(t.windowId, a, kUnitPropDisabled, 1); }},
      {"tab order", kUndoUnitTabOrder,
       [](WindowEditsTest& t, ItemId a, ItemId) { t.edits.SetWord(t.windowId, a, kUnitPropTabOrder, 3); }},
      {"data block", kUndoUnitData,
       [&](WindowEditsTest& t, ItemId a, ItemId) { t.edits.SetDataBlock(t.windowId, a, kUnitDataBlock, block); }},
      {"mouse pointer", kUndoUnitData,
       [&](WindowEditsTest& t, ItemId a, ItemId) { t.edits.SetDataBlock(t.windowId, a, kUnitPropMousePointer, pointer); }},
      {"to bottom", kUndoUnitListMove,
       [](WindowEditsTest& t, ItemId a, ItemId) { t.edits.SendToBottom(t.windowId, a); }},
      {"to top", kUndoUnitListMove,
       [](WindowEditsTest& t, ItemId, ItemId b) { t.edits.BringToTop(t.windowId, b); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with an empty history. The loop after this line strips every unit but the
    // window's own record at position 0.
    undo.recorder().Clear();
    while (Units().Count() > 1) Units().Remove(1);
    // Each new unit goes directly behind the window's record, so b is added first to end up at
    // position 2 behind a. That lets "to bottom" on a and "to top" on b both move something.
    const ItemId b = Add(corelib::kTypeLabel, 100, 100);
    const ItemId a = Add(corelib::kTypeButton, 10, 20);  // position 1, b behind it
    const std::vector<uint8_t> before = Table();
    ASSERT_TRUE(Step([&] { c.action(*this, a, b); }));
    // front() is the first record of the step, e.g. kUndoUnitAdd for "add". An empty step would
    // already have failed at the ASSERT above.
    EXPECT_EQ(LastStepKinds().front(), c.kind);
    const std::vector<uint8_t> after = Table();
    // Without a real change, the undo and redo comparisons below would pass trivially.
    ASSERT_NE(before, after);
    std::vector<uint8_t> snapshot;
    ASSERT_TRUE(undo.Undo(&snapshot));
    EXPECT_EQ(Table(), before);
    // Undo reports exactly this one window as changed.
    EXPECT_EQ(undo.applier().changedWindows(), std::vector<ItemId>{windowId});
    ASSERT_TRUE(undo.Redo(&snapshot));
    EXPECT_EQ(Table(), after);
    // Undo after a redo must reach the same bytes again, so redo leaves the step undoable.
    ASSERT_TRUE(undo.Undo(&snapshot));
    EXPECT_EQ(Table(), before);
  }
}

TEST_F(WindowEditsTest, NewUnitRecordAndPlace) {
  const ItemId first = Add(corelib::kTypeButton, 10, 20);
  const ItemId timer = Add(corelib::kTypeTimer, 30, 40);
  const ItemId label = Add(corelib::kTypeLabel, 50, 60);
  ASSERT_TRUE(first.valid() && timer.valid() && label.valid());
  EXPECT_EQ(first.kindAndTag(), 0x16u);
  // Each new unit goes directly behind the window's own record.
  EXPECT_EQ(Units().IdAt(1), label);
  EXPECT_EQ(Units().IdAt(2), timer);
  EXPECT_EQ(Units().IdAt(3), first);
  UnitRecord u = Record(first);
  EXPECT_EQ(u.type, Core(corelib::kTypeButton));
  EXPECT_EQ(u.name, "按钮1");
  EXPECT_EQ(u.remark, "");
  // Parent 0 is the stored value for a unit at the window's top level.
  EXPECT_EQ(u.parent, 0u);
  EXPECT_TRUE(u.children.empty());
  EXPECT_EQ(u.mousePointer, std::vector<uint8_t>(4, 0));
  EXPECT_EQ(u.left, 10);
  EXPECT_EQ(u.top, 20);
  EXPECT_EQ(u.width, 80);
  EXPECT_EQ(u.height, 24);
  EXPECT_EQ(u.flags, kUnitVisible | kUnitFocusable);
  EXPECT_EQ(u.tabOrder, 0);
  // Flags depend on the type: the timer gets neither flag and the label only kUnitVisible.
  EXPECT_EQ(Record(timer).flags, 0u);           // invisible at run time
  EXPECT_EQ(Record(label).flags, kUnitVisible);  // takes no focus
}

TEST_F(WindowEditsTest, NamesAreMadeUniqueAmongTheWindowsUnits) {
  std::vector<std::string> names;
  // Names are the type's prefix plus the lowest number no unit of the window uses yet, starting at
  // 1.
  for (int i = 0; i < 3; ++i) names.push_back(Record(Add(corelib::kTypeButton, 0, 0)).name);
  EXPECT_EQ(names, (std::vector<std::string>{"按钮1", "按钮2", "按钮3"}));
  // A freed number is taken again.
  const ItemId second = Units().FindIdByName("按钮2");
  // Renaming 按钮2 frees the number 2, so the next button takes it instead of 按钮4.
  ASSERT_TRUE(edits.SetText(windowId, second, kUnitPropName, "确定"));
  EXPECT_EQ(Record(Add(corelib::kTypeButton, 0, 0)).name, "按钮2");
  // Renaming to a name another unit bears, or to no valid name, is refused and records nothing.
  const std::vector<uint8_t> before = Table();
  // The refused names are one another unit bears, an empty one, one starting with a digit and one
  // with a space. Step returning false shows nothing was recorded.
  for (const char* bad : {"按钮1", "", "1号", "a b"})
    EXPECT_FALSE(Step([&] { EXPECT_FALSE(edits.SetText(windowId, second, kUnitPropName, bad)) << bad; }));
  EXPECT_EQ(Table(), before);
  // The unit's own name again is no change.
  EXPECT_FALSE(Step([&] { EXPECT_TRUE(edits.SetText(windowId, second, kUnitPropName, "确定")); }));
  // The window's own record has no name or remark of its own here; its tag it has.
  const ItemId self = Units().IdAt(0);
  // The window's own record at position 0 refuses a name and a remark but accepts a tag.
  EXPECT_FALSE(edits.SetText(windowId, self, kUnitPropName, "窗口2"));
  EXPECT_FALSE(edits.SetText(windowId, self, kUnitPropRemark, "x"));
  EXPECT_TRUE(edits.SetText(windowId, self, kUnitPropTag, "标记"));
}

TEST_F(WindowEditsTest, DeletingNestedContainersIsUndoneInOneStep) {
  const ItemId outer = Add(corelib::kTypeGroupBox, 10, 10);
  const ItemId inner = Add(corelib::kTypeGroupBox, 5, 5, outer);
  const ItemId deep = Add(corelib::kTypeButton, 1, 1, inner);
  const ItemId deep2 = Add(corelib::kTypeCheckBox, 1, 30, inner);
  const ItemId beside = Add(corelib::kTypeButton, 200, 10, outer);
  const ItemId other = Add(corelib::kTypeEditBox, 300, 10);
  ASSERT_TRUE(deep2.valid() && beside.valid() && other.valid());
  // Child lists keep insertion order, the reverse of the table's newest-first order.
  EXPECT_EQ(Children(outer), (std::vector<uint32_t>{inner, beside}));
  EXPECT_EQ(Children(inner), (std::vector<uint32_t>{deep, deep2}));
  // The unit comes first, then beside before inner and deep2 before deep: each child list is taken
  // from its end.
  EXPECT_EQ(edits.UnitAndDescendants(windowId, outer),
            (std::vector<ItemId>{outer, beside, inner, deep2, deep}));

  const std::vector<uint8_t> before = Table();
  // The inner units are selected too: each unit is deleted once.
  ASSERT_TRUE(Step([&] { EXPECT_TRUE(edits.DeleteUnits(windowId, std::vector<ItemId>{deep, outer, inner})); }));
  EXPECT_EQ(Units().Count(), 2);
  EXPECT_EQ(Units().IdAt(1), other);
  // A deleted unit's id goes into the model's removed names, and the undo takes it out again.
  EXPECT_EQ(model.removedNames().IndexOf(deep) >= 0, true);
  const std::vector<uint8_t> after = Table();

  std::vector<uint8_t> snapshot;
  ASSERT_TRUE(undo.Undo(&snapshot));
  EXPECT_EQ(Table(), before);
  EXPECT_EQ(Children(outer), (std::vector<uint32_t>{inner, beside}));
  EXPECT_EQ(Children(inner), (std::vector<uint32_t>{deep, deep2}));
  EXPECT_LT(model.removedNames().IndexOf(deep), 0);
  EXPECT_TRUE(undo.applier().itemsChanged());
  ASSERT_TRUE(undo.Redo(&snapshot));
  EXPECT_EQ(Table(), after);

  // Deleting one unit inside a container takes its entry out of the container's list.
  ASSERT_TRUE(undo.Undo(&snapshot));
  // Deleting inner alone drops it from outer's child list and keeps beside.
  ASSERT_TRUE(Step([&] { edits.DeleteUnits(windowId, std::vector<ItemId>{inner}); }));
  EXPECT_EQ(Children(outer), (std::vector<uint32_t>{beside}));
  ASSERT_TRUE(undo.Undo(&snapshot));
  EXPECT_EQ(Table(), before);

  // Nothing to delete (the window itself, an unknown id) makes no step.
  EXPECT_FALSE(Step([&] { EXPECT_FALSE(edits.DeleteUnits(windowId, std::vector<ItemId>{Units().IdAt(0), 0x16FFFFF0})); }));
}

// A tab box's child list holds one run of unit ids per page, with a 0 entry between runs. With
// units on pages 0 and 2 the list is [1,0,0,2], and a new unit on page 1 lands after the first 0:
// [1,0,new,0,2].
TEST_F(WindowEditsTest, AUnitJoinsTheRunOfTheTabPageShown) {
  struct Case {
    std::vector<int32_t> existingPages;  // the page of each unit already in the tab box
    int32_t page;
    std::vector<int32_t> expected;  // the list afterwards: unit number, 0 separator, -1 the new unit
  };
  const std::vector<Case> cases = {
      {{}, 0, {-1}},
      {{0}, 0, {1, -1}},
      {{0}, 1, {1, 0, -1}},
      {{0}, 2, {1, 0, 0, -1}},
      {{0, 1}, 0, {1, -1, 0, 2}},
      {{0, 1, 1}, 1, {1, 0, 2, 3, -1}},
      {{0, 2}, 1, {1, 0, -1, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.expected));
    undo.recorder().Clear();
    while (Units().Count() > 1) Units().Remove(1);
    const ItemId tab = Add(corelib::kTypeTabControl, 10, 10);
    std::vector<ItemId> existing;
    // Units are added in order, so each existing page run below keeps its units in list order.
    for (int32_t page : c.existingPages) existing.push_back(Add(corelib::kTypeButton, 0, 0, tab, page));
    const std::vector<uint8_t> before = Table();
    ItemId added;
    ASSERT_TRUE(Step([&] { added = Add(corelib::kTypeButton, 0, 0, tab, c.page); }));
    std::vector<uint32_t> expected;
    // Maps the notation: -1 is the added unit, 0 a separator, and n the nth existing unit.
    for (int32_t e : c.expected) expected.push_back(e < 0 ? added.value : e == 0 ? 0u : existing[size_t(e - 1)].value);
    EXPECT_EQ(Children(tab), expected);
    EXPECT_EQ(Record(added).parent, tab.value);
    std::vector<uint8_t> snapshot;
    ASSERT_TRUE(undo.Undo(&snapshot));
    EXPECT_EQ(Table(), before);
    ASSERT_TRUE(undo.Redo(&snapshot));
    EXPECT_EQ(Children(tab), expected);
  }
}

TEST_F(WindowEditsTest, ParentsThatCannotHoldTheUnit) {
  const ItemId button = Add(corelib::kTypeButton, 0, 0);
  const ItemId group = Add(corelib::kTypeGroupBox, 0, 0);
  const std::vector<uint8_t> before = Table();
  // No container, no unit of this window, an unknown type, the window's own type: nothing added.
  EXPECT_FALSE(Step([&] { EXPECT_FALSE(Add(corelib::kTypeButton, 0, 0, button).valid()); }));
  EXPECT_FALSE(Step([&] { EXPECT_FALSE(Add(corelib::kTypeButton, 0, 0, 0x16FFFFF0).valid()); }));
  EXPECT_FALSE(Step([&] { EXPECT_FALSE(Add(corelib::kTypeCount + 3, 0, 0).valid()); }));
  EXPECT_FALSE(Step([&] { EXPECT_FALSE(Add(corelib::kTypeWindow, 0, 0).valid()); }));
  EXPECT_FALSE(Step([&] { EXPECT_FALSE(Add(corelib::kTypeFont, 0, 0).valid()); }));
  EXPECT_EQ(Table(), before);
  // A tool bar never goes into a container.
  const ItemId bar = Add(corelib::kTypeToolBar, 0, 0, group);
  ASSERT_TRUE(bar.valid());
  EXPECT_EQ(Record(bar).parent, 0u);
  EXPECT_TRUE(Children(group).empty());
}

TEST_F(WindowEditsTest, CoordinatesAndSizesAreClamped) {
  struct Case {
    int32_t left, top, dx, dy;
    int32_t wantLeft, wantTop;
  };
  // Positions clamp to -32767..32767. For example, 32760+100 gives 32767 and -32760-100 gives
  // -32767, and INT32_MAX or INT32_MIN deltas land on the same bounds.
  const std::vector<Case> moves = {
      {10, 20, 5, -5, 15, 15},
      {32760, -32760, 100, -100, 32767, -32767},
      {0, 0, INT32_MAX, INT32_MIN, 32767, -32767},
      {-5, 5, -32767, 32767, -32767, 32767},
  };
  for (const Case& c : moves) {
    const ItemId id = Add(corelib::kTypeButton, c.left, c.top);
    edits.MoveUnits(windowId, std::vector<ItemId>{id}, c.dx, c.dy);
    EXPECT_EQ(Record(id).left, c.wantLeft) << c.left << "+" << c.dx;
    EXPECT_EQ(Record(id).top, c.wantTop) << c.top << "+" << c.dy;
  }
  const ItemId id = Add(corelib::kTypeButton, 0, 0);
  // Width and height clamp to 0..32767: -1 becomes 0 and 70000 becomes 32767, while left and top
  // use the signed range.
  ASSERT_TRUE(edits.SetUnitRect(windowId, id, -40000, 40000, -1, 70000));
  UnitRecord u = Record(id);
  EXPECT_EQ(std::vector<int32_t>({u.left, u.top, u.width, u.height}), std::vector<int32_t>({-32767, 32767, 0, 32767}));
  ASSERT_TRUE(edits.SetWord(windowId, id, kUnitPropWidth, -9));
  EXPECT_EQ(Record(id).width, 0);
  ASSERT_TRUE(edits.SetWord(windowId, id, kUnitPropLeft, 99999));
  EXPECT_EQ(Record(id).left, 32767);
  // The window's own size gets the same 0..32767 clamp, read back from its record at position 0.
  ASSERT_TRUE(edits.SetWindowSize(windowId, 100000, -2));
  UnitRecord self = Record(Units().IdAt(0));
  EXPECT_EQ(self.width, 32767);
  EXPECT_EQ(self.height, 0);
  // A rectangle for the window's own record goes through SetWindowSize only.
  EXPECT_FALSE(edits.SetUnitRect(windowId, Units().IdAt(0), 0, 0, 1, 1));
}

TEST_F(WindowEditsTest, ChangesToTheValueAlreadyThereRecordNothing) {
  const ItemId a = Add(corelib::kTypeButton, 10, 20);
  const ItemId b = Add(corelib::kTypeButton, 30, 40);
  // A menu item record with 3 zero bytes is appended after both units, at the end of the table.
  Units().Insert(Units().Count(), ItemId::Make(kTagMenuItem, kKindUnit, model.NextSerial()), "\0\0\0", 3);
  const std::vector<uint8_t> before = Table();
  const std::vector<std::pair<const char*, std::function<bool()>>> noChanges = {
      {"top already", [&] { return edits.BringToTop(windowId, b); }},
      {"bottom already (menu items stay behind)", [&] { return edits.SendToBottom(windowId, a); }},
      {"same rectangle", [&] { return edits.SetUnitRect(windowId, a, 10, 20, 80, 24); }},
      {"no move", [&] { return edits.MoveUnits(windowId, std::vector<ItemId>{a, b}, 0, 0); }},
      {"visible already", [&] { return edits.SetWord(windowId, a, kUnitPropVisible, 1); }},
      {"same tab order", [&] { return edits.SetWord(windowId, a, kUnitPropTabOrder, 0); }},
      {"same data", [&] { return edits.SetDataBlock(windowId, a, kUnitDataBlock, {}); }},
  };
  for (const auto& entry : noChanges) {
    bool result = false;
    // Each call succeeds yet adds no step, since the value is already there.
    EXPECT_FALSE(Step([&] { result = entry.second(); })) << entry.first;
    EXPECT_TRUE(result) << entry.first;
  }
  EXPECT_EQ(Table(), before);
  // Numbers that are no word or no block are refused.
  EXPECT_FALSE(edits.SetWord(windowId, a, kUnitPropName, 1));
  // 3 is a property number that names no word, so it is refused like the name property.
  EXPECT_FALSE(edits.SetWord(windowId, a, 3, 1));
  EXPECT_FALSE(edits.SetDataBlock(windowId, a, kUnitPropTag, {}));
  // Bottom moves the unit behind the last unit, in front of the menu item.
  ASSERT_TRUE(Step([&] { EXPECT_TRUE(edits.SendToBottom(windowId, b)); }));
  EXPECT_EQ(Units().IdAt(2), b);
  EXPECT_EQ(Units().IdAt(3).tag(), uint32_t(kTagMenuItem));
}

TEST_F(WindowEditsTest, RecordsOfAWindowOrUnitThatIsGoneAreSkipped) {
  const ItemId a = Add(corelib::kTypeButton, 10, 20);
  const ItemId b = Add(corelib::kTypeButton, 30, 40);
  // This test builds two steps: the move of a and b, then the remark on b.
  ASSERT_TRUE(Step([&] { edits.MoveUnits(windowId, std::vector<ItemId>{a, b}, 5, 5); }));
  ASSERT_TRUE(Step([&] { edits.SetText(windowId, b, kUnitPropRemark, "说明"); }));
  // The unit b is taken away outside the history: undoing its records skips them, a's still apply.
  Units().Remove(Units().IndexOf(b));
  std::vector<uint8_t> snapshot;
  // The first undo reverts the remark on b, which is skipped. The second reverts the move, where
  // only a's part applies and a's left goes back to 10.
  ASSERT_TRUE(undo.Undo(&snapshot));
  ASSERT_TRUE(undo.Undo(&snapshot));
  EXPECT_EQ(Record(a).left, 10);
  EXPECT_FALSE(Units().Contains(b));
  // The whole window goes: its records are skipped, nothing else changes.
  ASSERT_TRUE(undo.Redo(&snapshot));
  std::unique_ptr<WindowDef> gone = model.windows().Detach(windowId);
  ASSERT_TRUE(gone);
  ASSERT_TRUE(undo.Undo(&snapshot));
  // Every record of the step names the detached window, so undoing it changes no window.
  EXPECT_TRUE(undo.applier().changedWindows().empty());
  ASSERT_TRUE(undo.Redo(&snapshot));
}

}  // namespace
}  // namespace lumo
