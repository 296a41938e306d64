// The designer's requests carried out in the program model: each is one undo step of the
// program's session whose snapshots are the designer's edit-state blocks (the selection before,
// and after: the same, the new unit alone after an add, none after a delete); undo gives back the
// unit table byte for byte, redo the table after the action. Refusals record nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "designer/designer_actions.h"
#include "designer/designer_state.h"
#include "designer/model_designer_edits.h"
#include "designer/window_edits.h"
#include "model/program_model.h"
#include "model/unit_record.h"
#include "model/window_def.h"
#include "records/core_library.h"
#include "units/new_unit_data.h"

namespace lumo::designer {
namespace {

struct ShownPages : EditingSession::PageWindows {
  bool ShowEditState(const std::vector<uint8_t>& editState) override {
    shown.push_back(editState);
    return true;
  }
  bool RunOnPage(PageKind, ItemId, uint32_t) override { return false; }
  std::vector<std::vector<uint8_t>> shown;
};

struct ModelDesignerEditsTest : ::testing::Test {
  ProgramModel model;
  ShownPages pages;
  EditingSession session{model, 0, pages};
  LibraryUnitDefaults defaults{corelib::kSignature, &units::NewUnitData};
  SystemConfig config;
  ModelDesignerEdits edits{model, session, config, defaults};
  ItemId windowId;
  ItemId button, label, group, inGroup;
  bool readOnly = false;
  int changes = 0;

  void SetUp() override {
    model.libraries.push_back("tamrin");
    model.libraryStates.emplace_back();
    model.libraryStates[0].info = corelib::Library();
    model.libraryStates[0].dataTypeCount = corelib::kTypeCount;
    windowId = model.windows().Add(std::make_unique<WindowDef>(&model, 400, 300));
    model.windows().Find(windowId)->name = "窗口1";
    // The starting units, added outside any undo step.
    UndoRecorder untracked;
    // The setup edits go to a recorder that is not the session's, so the session's undo history
    // starts empty and the first case's step count of one is the action alone.
    WindowEdits setup(model, untracked);
    button = setup.AddUnit(windowId, Spec(corelib::kTypeButton, 16, 24, 80, 32));
    label = setup.AddUnit(windowId, Spec(corelib::kTypeLabel, 120, 40, 80, 20));
    group = setup.AddUnit(windowId, Spec(corelib::kTypeGroupBox, 200, 100, 160, 120));
    NewUnitSpec child = Spec(corelib::kTypeButton, 8, 16, 80, 24);
    child.parent = group;
    inGroup = setup.AddUnit(windowId, child);
    // The query reads the fixture's readOnly flag on every call, so a test can switch the program
    // to read-only between requests without reinstalling it; the handler counts each change the
    // session reports.
    session.SetReadOnlyQuery([this] { return readOnly; });
    session.SetChangedHandler([this] { ++changes; });
  }

  // Builds a spec for a type of library 0, the core library registered in SetUp, at the given
  // position and size in its container.
  static NewUnitSpec Spec(int32_t type, int32_t left, int32_t top, int32_t width, int32_t height) {
    NewUnitSpec s;
    s.type = LibraryTypeCode(0, uint32_t(type));
    s.left = left, s.top = top, s.width = width, s.height = height;
    return s;
  }

  // The unit table's raw bytes with its count appended as one byte, so any change of position,
  // property, order or membership makes two snapshots differ; with the few units here the count
  // fits in a byte.
  std::vector<uint8_t> Table() {
    const RecordTable& units = model.windows().Find(windowId)->units;
    std::vector<uint8_t> out(units.buffer().data(), units.buffer().data() + units.buffer().size());
    out.push_back(uint8_t(units.Count()));
    return out;
  }

  // Parses the stored record of one unit; a missing or unparsable record fails the test and yields
  // a default record.
  UnitRecord Record(ItemId id) {
    int32_t length = 0;
    const uint8_t* bytes = model.windows().Find(windowId)->units.Find(id, &length);
    UnitRecord u;
    EXPECT_TRUE(bytes && UnitRecord::Parse(bytes, length, u));
    return u;
  }

  // The view state is the selection passed in, encoded as the designer would; undo must show
  // exactly this block again as the selection before the action.
  DesignerRequest Request(uint32_t action, std::vector<ItemId> units) {
    DesignerRequest r;
    r.action = action;
    r.window = windowId;
    r.units = units;
    r.viewState = EncodeDesignerState(windowId, units);
    return r;
  }
};

// One designer action: how to build its request from the fixture's ids, and what to check in the
// model once it has run.
struct Case {
  const char* name;
  std::function<DesignerRequest(ModelDesignerEditsTest&)> request;
  // Checks the model after the action (the added unit, when one was added).
  std::function<void(ModelDesignerEditsTest&, ItemId added)> check;
};

// The cases read ids from the fixture, so they are built only when the loop calls them after
// SetUp; every case must change the table, since the loop expects the bytes to differ.
const Case kCases[] = {
    {"add by click",
     [](ModelDesignerEditsTest& t) {
       // The label is selected beforehand, but after an add the selection the redo shows is the
       // new unit alone.
       DesignerRequest r = t.Request(action::kAddUnit, {t.label});
       r.library = 0, r.typeIndex = corelib::kTypeButton, r.byClick = true;
       // Rect holds left, top, right and bottom, as the set-rectangle case shows; this one spans
       // 80 by 32.
       r.rect = Rect{40, 56, 120, 88};
       return r;
     },
     [](ModelDesignerEditsTest& t, ItemId added) {
       const UnitRecord u = t.Record(added);
       EXPECT_EQ(u.name, "按钮3");  // 按钮1 and 按钮2 exist
       // The core library's defaults, titled with the new name.
       EXPECT_EQ(u.properties, units::NewUnitData(corelib::kTypeButton, "按钮3"));
       EXPECT_EQ(std::vector<int32_t>({u.left, u.top, u.width, u.height}), std::vector<int32_t>({40, 56, 80, 32}));
       EXPECT_EQ(u.parent, 0u);
     }},
    {"add into a container",
     [](ModelDesignerEditsTest& t) {
       DesignerRequest r = t.Request(action::kAddUnit, {});
       // With a parent set, the new label's position is inside the group, and the group's child
       // list must end with it.
       r.library = 0, r.typeIndex = corelib::kTypeLabel, r.parent = t.group;
       r.rect = Rect{16, 40, 96, 60};
       return r;
     },
     [](ModelDesignerEditsTest& t, ItemId added) {
       EXPECT_EQ(t.Record(added).parent, t.group.value);
       EXPECT_EQ(t.Record(t.group).children.back(), added.value);
     }},
    {"move (drag)",
     [](ModelDesignerEditsTest& t) {
       // Both units move by the same offset: the button goes from (16, 24) to (40, 16), the label
       // from left 120 to 144.
       DesignerRequest r = t.Request(action::kMoveUnits, {t.button, t.label});
       r.dx = 24, r.dy = -8;
       return r;
     },
     [](ModelDesignerEditsTest& t, ItemId) {
       EXPECT_EQ(t.Record(t.button).left, 40);
       EXPECT_EQ(t.Record(t.button).top, 16);
       EXPECT_EQ(t.Record(t.label).left, 144);
     }},
    {"grid step right",
     [](ModelDesignerEditsTest& t) {
       // The group moves from left 200 to 208.
       DesignerRequest r = t.Request(action::kStepRight, {t.group});
       r.dx = 8;
       return r;
     },
     [](ModelDesignerEditsTest& t, ItemId) {
       EXPECT_EQ(t.Record(t.group).left, 208);
       EXPECT_EQ(t.Record(t.inGroup).left, 8);  // children keep their place in the container
     }},
    {"set rectangle",
     [](ModelDesignerEditsTest& t) {
       DesignerRequest r = t.Request(action::kSetUnitRect, {t.button});
       // Right and bottom become width and height: 136 - 8 = 128 and 48 - 8 = 40.
       r.rect = Rect{8, 8, 136, 48};
       return r;
     },
     [](ModelDesignerEditsTest& t, ItemId) {
       const UnitRecord u = t.Record(t.button);
       EXPECT_EQ(std::vector<int32_t>({u.left, u.top, u.width, u.height}), std::vector<int32_t>({8, 8, 128, 40}));
     }},
    {"window size",
     [](ModelDesignerEditsTest& t) {
       // No units are selected; the window's own record is the first entry of its unit table,
       // which is where the check reads the new size.
       DesignerRequest r = t.Request(action::kSetWindowSize, {});
       r.width = 520, r.height = 360;
       return r;
     },
     [](ModelDesignerEditsTest& t, ItemId) {
       const UnitRecord w = t.Record(t.model.windows().Find(t.windowId)->units.IdAt(0));
       EXPECT_EQ(w.width, 520);
       EXPECT_EQ(w.height, 360);
     }},
    {"width and height nudges of units",
     [](ModelDesignerEditsTest& t) {
       // Each selected unit grows by the step, 80 to 88 for both.
       DesignerRequest r = t.Request(action::kGrowWidthStep, {t.button, t.label});
       r.dx = 8;
       return r;
     },
     [](ModelDesignerEditsTest& t, ItemId) {
       EXPECT_EQ(t.Record(t.button).width, 88);
       EXPECT_EQ(t.Record(t.label).width, 88);
     }},
    {"height nudge of the window",
     [](ModelDesignerEditsTest& t) {
       // The window's height goes from 300 to 299.
       DesignerRequest r = t.Request(action::kShrinkHeight, {});
       r.dy = -1;
       return r;
     },
     [](ModelDesignerEditsTest& t, ItemId) {
       EXPECT_EQ(t.Record(t.model.windows().Find(t.windowId)->units.IdAt(0)).height, 299);
     }},
    {"delete a container with its unit",
     [](ModelDesignerEditsTest& t) { return t.Request(action::kDelete, {t.group, t.label}); },
     [](ModelDesignerEditsTest& t, ItemId) {
       const RecordTable& units = t.model.windows().Find(t.windowId)->units;
       EXPECT_LT(units.IndexOf(t.group), 0);
       EXPECT_LT(units.IndexOf(t.inGroup), 0);
       EXPECT_LT(units.IndexOf(t.label), 0);
       EXPECT_GE(units.IndexOf(t.button), 0);
     }},
    {"to bottom",
     [](ModelDesignerEditsTest& t) { return t.Request(action::kToBottom, {t.inGroup}); },
     [](ModelDesignerEditsTest& t, ItemId) {
       const RecordTable& units = t.model.windows().Find(t.windowId)->units;
       EXPECT_EQ(units.IndexOf(t.inGroup), units.Count() - 1);
     }},
    {"align left with the last selected",
     [](ModelDesignerEditsTest& t) { return t.Request(action::kAlignLeft, {t.label, t.button}); },
     [](ModelDesignerEditsTest& t, ItemId) { EXPECT_EQ(t.Record(t.label).left, 16); }},
    {"same size",
     [](ModelDesignerEditsTest& t) { return t.Request(action::kSameSize, {t.label, t.button}); },
     [](ModelDesignerEditsTest& t, ItemId) {
       EXPECT_EQ(t.Record(t.label).width, 80);
       EXPECT_EQ(t.Record(t.label).height, 32);
     }},
    {"centre the group horizontally",
     [](ModelDesignerEditsTest& t) {
       DesignerRequest r = t.Request(action::kCentreGroupHorizontally, {t.button, t.label});
       r.parentSize = Size{400, 280};
       return r;
     },
     [](ModelDesignerEditsTest& t, ItemId) {
       // The pair spans 16...200 (184 wide): centred it starts at 108, both move by 92.
       EXPECT_EQ(t.Record(t.button).left, 108);
       EXPECT_EQ(t.Record(t.label).left, 212);
       // Centring horizontally leaves the vertical position alone.
       EXPECT_EQ(t.Record(t.button).top, 24);
     }},
    {"centre each vertically",
     [](ModelDesignerEditsTest& t) {
       // A button 32 high in a parent 280 high starts at (280 - 32) / 2 = 124.
       DesignerRequest r = t.Request(action::kCentreEachVertically, {t.button});
       r.parentSize = Size{400, 280};
       return r;
     },
     [](ModelDesignerEditsTest& t, ItemId) { EXPECT_EQ(t.Record(t.button).top, 124); }},
};

// Each case is applied, undone, redone and undone again, so the table returns to its starting
// bytes before the next case builds its request.
TEST_F(ModelDesignerEditsTest, EachRequestIsOneStepThatUndoAndRedoTakeBackAndRepeat) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const DesignerRequest request = c.request(*this);
    const std::vector<uint8_t> before = Table();
    const int changesBefore = changes;
    DesignerResult result;
    ASSERT_TRUE(edits.Apply(request, &result));
    // Every case starts with all earlier steps undone: the action is the one step there is.
    EXPECT_EQ(session.undo().recorder().stepCount(), 1u);
    EXPECT_FALSE(session.CanRedo());
    EXPECT_GT(changes, changesBefore);  // the document is marked modified
    // Only an add reports a unit, the one the check then inspects.
    EXPECT_EQ(result.addedUnit.valid(), request.action == action::kAddUnit);
    c.check(*this, result.addedUnit);
    const std::vector<uint8_t> after = Table();
    EXPECT_NE(after, before);

    // The selection the redo must show: as requested, except the new unit alone after an add and
    // nothing after a delete.
    std::vector<ItemId> selectedAfter = request.units;
    if (request.action == action::kAddUnit) selectedAfter = {result.addedUnit};
    if (request.action == action::kDelete) selectedAfter.clear();

    // Step(false) is undo and Step(true) redo; CanStep answers for the same direction.
    ASSERT_TRUE(edits.CanStep(false));
    ASSERT_TRUE(edits.Step(false));
    EXPECT_EQ(Table(), before);
    EXPECT_FALSE(edits.CanStep(false));  // one step only
    ASSERT_FALSE(pages.shown.empty());
    EXPECT_EQ(pages.shown.back(), request.viewState);  // the selection before the action
    // Undo reports the single window whose unit table it rewrote.
    EXPECT_TRUE(session.undo().applier().changedWindows() == std::vector<ItemId>{windowId});

    ASSERT_TRUE(edits.Step(true));
    EXPECT_EQ(Table(), after);
    EXPECT_EQ(pages.shown.back(), EncodeDesignerState(windowId, selectedAfter));
    ASSERT_TRUE(edits.Step(false));  // back to the start for the next case
    EXPECT_EQ(Table(), before);
  }
}

// Each request here is refused or would change nothing; Apply returns false and neither the table
// nor the undo history changes.
TEST_F(ModelDesignerEditsTest, RefusedOrIneffectiveRequestsRecordNothing) {
  struct Refusal {
    const char* name;
    std::function<DesignerRequest(ModelDesignerEditsTest&)> request;
    bool readOnly;
  };
  const Refusal refusals[] = {
      {"read-only program",
       [](ModelDesignerEditsTest& t) {
         DesignerRequest r = t.Request(action::kMoveUnits, {t.button});
         r.dx = 8;
         return r;
       },
       true},
      {"a move by nothing", [](ModelDesignerEditsTest& t) { return t.Request(action::kMoveUnits, {t.button}); }, false},
      {"the rectangle it already has",
       [](ModelDesignerEditsTest& t) {
         DesignerRequest r = t.Request(action::kSetUnitRect, {t.button});
         // Exactly the button's current rectangle: left 16, top 24, 80 wide and 32 high.
         r.rect = Rect{16, 24, 96, 56};
         return r;
       },
       false},
      {"unknown unit type",
       [](ModelDesignerEditsTest& t) {
         DesignerRequest r = t.Request(action::kAddUnit, {});
         // Only library 0 is registered, so library 3 names no known type.
         r.library = 3, r.typeIndex = 1, r.rect = Rect{0, 0, 10, 10};
         return r;
       },
       false},
      {"a type that is no window unit",
       [](ModelDesignerEditsTest& t) {
         DesignerRequest r = t.Request(action::kAddUnit, {});
         // The font type exists in the core library but is not a unit a window can hold.
         r.library = 0, r.typeIndex = corelib::kTypeFont, r.rect = Rect{0, 0, 10, 10};
         return r;
       },
       false},
      {"aligning a single unit", [](ModelDesignerEditsTest& t) { return t.Request(action::kAlignLeft, {t.button}); },
       false},
      {"an action the edits do not carry out",
       [](ModelDesignerEditsTest& t) { return t.Request(action::kPaste, {}); }, false},
      {"a window that does not exist",
       [](ModelDesignerEditsTest& t) {
         DesignerRequest r = t.Request(action::kDelete, {t.button});
         // An id one past the only window's, which names no window in the model.
         r.window = ItemId(t.windowId.value + 1);
         return r;
       },
       false},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    // Set per case, so later cases run with the program editable again.
    readOnly = r.readOnly;
    EXPECT_EQ(edits.Editable(), !r.readOnly);
    const std::vector<uint8_t> before = Table();
    DesignerResult result;
    EXPECT_FALSE(edits.Apply(r.request(*this), &result));
    EXPECT_EQ(Table(), before);
    EXPECT_FALSE(result.addedUnit.valid());
    // A refusal leaves no step, so there is nothing to undo afterwards.
    EXPECT_EQ(session.undo().recorder().stepCount(), 0u);
    EXPECT_FALSE(edits.CanStep(false));
  }
}

}  // namespace
}  // namespace lumo::designer
