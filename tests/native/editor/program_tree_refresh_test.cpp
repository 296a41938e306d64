// The program tree kept up to date edit by edit: each edit of the table below is made as an
// undo step, done, undone and redone; after each the tree is refreshed from the step's records
// only, the updates are applied to a stand-in for the tree control, and the control must list
// exactly what a tree built anew from the program lists, without the tree being built again.
#include <gtest/gtest.h>

#include <functional>
#include <list>

#include "editor/step_change.h"
#include "model/container_record.h"
#include "native/editor/undo_program_support.h"
#include "programfile/program_text.h"
#include "shell/program_tree_model.h"

namespace lumo::test {
namespace {

// The program has two program sets with two and one subprograms, two globals, a user type with one
// member, and one DLL command. It is converted from GBK before import.
constexpr const char* kProgram =
    "程序集：B集\n"
    "子程序：子b\n"
    "子程序：子a\n"
    "程序集：A集\n"
    "子程序：处理\n"
    "全局容器：g2  数据类型：整数型\n"
    "全局容器：g1  数据类型：整数型\n"
    "自定义数据类型：坐标\n"
    "成员：横  数据类型：整数型\n"
    "Dll命令：取窗口句柄  返回值类型：整数型  Dll库文件名：user32.dll  在Dll库中的命令名：FindWindowA\n";

// What a tree control does with the updates: items under parents, placed after the node's
// predecessor, the item handle kept in the node.
class FakeTreeControl {
 public:
  // The control keeps only a reference to the tree. Every item it creates is owned by `items_`
  // until the next `Fill`, so handles stored in nodes stay valid after their items are unlinked.
  explicit FakeTreeControl(ProgramTreeModel& tree) : tree_(tree) {}
  void Fill() {
    items_.clear();
    top_ = nullptr;
    // `Insert` needs the parent's handle to be set already, so the walk must reach each parent
    // before its children.
    tree_.Walk([&](const ProgramTreeNode& node) { Insert(const_cast<ProgramTreeNode&>(node)); });
  }
  void Apply(const std::vector<ProgramTreeUpdate>& updates) {
    // A failing `ASSERT` inside the switch returns from `Apply` and skips the remaining updates.
    for (const ProgramTreeUpdate& u : updates) {
      switch (u.op) {
        case ProgramTreeUpdate::Op::kInsert: Insert(*u.node); break;
        case ProgramTreeUpdate::Op::kRemove: {
          // Removal only unlinks the item from its parent's children. Its own children go with it,
          // and its memory stays in `items_`.
          auto* item = static_cast<Item*>(u.handle);
          ASSERT_NE(item, nullptr);
          ASSERT_NE(item->parent, nullptr);
          auto& siblings = item->parent->children;
          siblings.erase(std::find(siblings.begin(), siblings.end(), item));
          break;
        }
        case ProgramTreeUpdate::Op::kRetext:
          ASSERT_NE(u.node->handle, nullptr);
          // The new text is read from the node, reached through the handle the control stored in
          // it.
          static_cast<Item*>(u.node->handle)->text = u.node->text;
          break;
      }
    }
  }
  // Builds a pre-order listing of "depth text" lines starting at the top item. Two trees with the
  // same shape and texts give equal listings.
  std::vector<std::string> Listing() const {
    std::vector<std::string> out;
    // `std::function` is used so the lambda can call itself recursively.
    std::function<void(const Item*, int)> walk = [&](const Item* item, int depth) {
      out.push_back(std::to_string(depth) + " " + item->text);
      for (const Item* child : item->children) walk(child, depth + 1);
    };
    if (top_) walk(top_, 0);
    return out;
  }

 private:
  struct Item {
    std::string text;
    Item* parent = nullptr;
    std::vector<Item*> children;
  };
  void Insert(ProgramTreeNode& node) {
    items_.push_back(std::make_unique<Item>());
    Item* item = items_.back().get();
    item->text = node.text;
    // Storing the item in `node.handle` is how later remove and retext updates, and children's
    // inserts, find this item.
    node.handle = item;
    if (!node.parent) {
      top_ = item;
      return;
    }
    Item* parent = static_cast<Item*>(node.parent->handle);
    ASSERT_NE(parent, nullptr) << node.text;
    item->parent = parent;
    // A null predecessor puts the item first among its siblings; otherwise it goes right after the
    // predecessor's item.
    ProgramTreeNode* before = tree_.PlacedPredecessor(node);
    auto& siblings = parent->children;
    auto at = siblings.begin();
    if (before) at = std::find(siblings.begin(), siblings.end(), static_cast<Item*>(before->handle)) + 1;
    siblings.insert(at, item);
  }
  ProgramTreeModel& tree_;
  std::list<std::unique_ptr<Item>> items_;
  Item* top_ = nullptr;
};

// Builds a separate tree and control from the current model. This is the reference that
// incrementally refreshed listings must match.
std::vector<std::string> FreshListing(const ProgramModel& model) {
  ProgramTreeModel fresh;
  fresh.Build(model);
  FakeTreeControl control(fresh);
  control.Fill();
  return control.Listing();
}

struct RefreshFixture : ::testing::Test {
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(program.Import(GbkToUtf8(kProgram), &error)) << error;
    tree.Build(program.model);
    // Filling here makes every node hold a handle before the first refresh.
    control.Fill();
  }
  ProgramModel& model() { return program.model; }
  TableEdits& edits() { return program.undo.tableEdits(); }
  ItemId Sub(const char* name) { return model().subprograms().FindIdByName(name); }
  ItemId Set(const char* name) { return model().programSets().FindIdByName(name); }

  // Refreshes from step `index` applied in `forward` direction; false when the tree was built
  // again instead.
  std::vector<ProgramTreeUpdate> Refresh(size_t index, bool forward) {
    // The step's recorded bytes are read in the given direction into a description of what
    // changed. Only that description reaches `tree.Refresh`.
    ProgramChange change;
    NoteStepChange(program.undo.recorder().StepBytes(index), forward, change);
    // It starts as true so that the check below proves `Refresh` itself cleared it.
    bool rebuilt = true;
    std::vector<ProgramTreeUpdate> updates = tree.Refresh(model(), change, &rebuilt);
    EXPECT_FALSE(rebuilt);
    control.Apply(updates);
    return updates;
  }
  std::vector<ProgramTreeUpdate> Do(const std::function<bool()>& edit) {
    // Every edit between `Begin` and `End` is recorded as one step, with empty snapshots.
    program.undo.Begin({});
    EXPECT_TRUE(edit());
    EXPECT_TRUE(program.undo.End({}));
    // After one `Do`, `doneSteps()` is 1, so the step just recorded is at index 0.
    return Refresh(program.undo.recorder().doneSteps() - 1, true);
  }
  std::vector<ProgramTreeUpdate> Undo() {
    std::vector<uint8_t> snapshot;
    EXPECT_TRUE(program.undo.Undo(&snapshot));
    // The undone step keeps its index. After undoing the only step, `doneSteps()` is 0, which is
    // again index 0, now read backwards.
    return Refresh(program.undo.recorder().doneSteps(), false);
  }
  std::vector<ProgramTreeUpdate> Redo() {
    std::vector<uint8_t> snapshot;
    EXPECT_TRUE(program.undo.Redo(&snapshot));
    return Refresh(program.undo.recorder().doneSteps() - 1, true);
  }

  UndoProgram program;
  ProgramTreeModel tree;
  FakeTreeControl control{tree};
};

ItemId NewSubprogram(ProgramModel& model, TableEdits& edits, ItemId set, const char* name) {
  auto sub = std::make_unique<Subprogram>(&model);
  sub->name = name;
  // The id joins the subprogram table's id bits with a fresh serial.
  const ItemId id(model.subprograms().IdBits(0) | model.NextSerial());
  // On failure the function returns an invalid `ItemId`, which callers check with `valid()`.
  return edits.InsertSubprogram(0, set, 0, id, std::move(sub)) ? id : ItemId();
}

// Builds the record bytes of an integer container. The fixture also uses it for a local.
std::vector<uint8_t> GlobalRecord(const char* name) {
  ContainerRecord c;
  c.name = name;
  c.type = kTypeInt;
  return c.Build();
}

TEST_F(RefreshFixture, EachEditDoneUndoneAndRedoneMatchesAFreshTree) {
  struct Edit {
    const char* what;
    std::function<bool(RefreshFixture&)> run;
    // `maxUpdates` bounds the updates for both the do and the undo of an edit.
    size_t maxUpdates;  // what one refresh may hand the control at most
  } edits[] = {
      {"add a subprogram", [](RefreshFixture& f) { return NewSubprogram(f.model(), f.edits(), f.Set("A集"), "甲子").valid(); }, 1},
      {"remove a subprogram", [](RefreshFixture& f) { return f.edits().DeleteSubprogram(f.Sub("子a")); }, 1},
      {"rename a subprogram past its sibling",
       [](RefreshFixture& f) { return f.edits().SetCellText(f.Sub("子a"), TableColumn::kName, "子z"); }, 2},
      {"rename a subprogram in place",
       [](RefreshFixture& f) { return f.edits().SetCellText(f.Sub("子b"), TableColumn::kName, "子bb"); }, 1},
      {"empty a subprogram's name",
       [](RefreshFixture& f) { return f.edits().SetCellText(f.Sub("处理"), TableColumn::kName, ""); }, 1},
      {"rename a program set",
       [](RefreshFixture& f) { return f.edits().SetCellText(f.Set("B集"), TableColumn::kName, "C集"); }, 1},
      {"add a program set in front",
       [](RefreshFixture& f) {
         auto set = std::make_unique<ProgramSet>(&f.model());
         set->name = "新集";
         const ItemId id(f.model().programSets().IdBits(0) | f.model().NextSerial());
         return f.edits().InsertProgramSet(0, id, std::move(set));
       }, 1},
      {"delete a program set with its subprograms", [](RefreshFixture& f) { return f.edits().DeleteProgramSet(f.Set("B集")); }, 3},
      {"add a global in front",
       [](RefreshFixture& f) {
         const std::vector<uint8_t> r = GlobalRecord("g0");
         const ItemId id = ItemId::Make(0, kKindContainer, f.model().NextSerial());
         return f.edits().InsertRecord(ItemTable::kGlobals, ItemId(), 0, id, r.data(), int32_t(r.size()));
       }, 1},
      {"delete two globals", [](RefreshFixture& f) { return f.edits().DeleteRecords(ItemTable::kGlobals, ItemId(), 0, 2); }, 2},
      {"rename a global",
       [](RefreshFixture& f) { return f.edits().SetCellText(f.model().globals().IdAt(1), TableColumn::kName, "a全局"); }, 2},
      {"rename a user type",
       [](RefreshFixture& f) { return f.edits().SetCellText(f.model().userTypes().IdAt(0), TableColumn::kName, "点"); }, 1},
      {"delete a DLL command", [](RefreshFixture& f) { return f.edits().DeleteDllCommand(f.model().dllCommands().IdAt(0)); }, 1},
      {"two edits in one step",
       [](RefreshFixture& f) {
         return f.edits().SetCellText(f.Sub("子b"), TableColumn::kName, "末") &&
                NewSubprogram(f.model(), f.edits(), f.Set("B集"), "子0").valid();
       }, 3},
  };
  const std::vector<std::string> initial = control.Listing();
  ASSERT_EQ(initial, FreshListing(model()));
  // Each edit is done, undone, redone and undone again, so every edit in the table starts from the
  // initial program.
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    const std::vector<ProgramTreeUpdate> done = Do([&] { return edit.run(*this); });
    EXPECT_LE(done.size(), edit.maxUpdates);
    EXPECT_FALSE(done.empty());
    const std::vector<std::string> after = control.Listing();
    EXPECT_EQ(after, FreshListing(model()));
    // This checks that the edit shows in the tree at all, so that matching the fresh tree is not
    // trivial.
    EXPECT_NE(after, initial);
    EXPECT_LE(Undo().size(), edit.maxUpdates);
    EXPECT_EQ(control.Listing(), initial);
    EXPECT_EQ(control.Listing(), FreshListing(model()));
    Redo();
    EXPECT_EQ(control.Listing(), after);
    Undo();
    // `ASSERT` stops the loop here because every later edit assumes the initial program.
    ASSERT_EQ(control.Listing(), initial);
  }
}

TEST_F(RefreshFixture, ChangesTheTreeDoesNotShowGiveNoUpdates) {
  // A local variable renamed, a remark changed: nothing in the tree moves.
  const ItemId sub = Sub("处理");
  const std::vector<uint8_t> local = GlobalRecord("局部");
  const ItemId localId = ItemId::Make(0, kKindContainer, model().NextSerial());
  // A local, its renaming and a remark change each make a step, and the refresh still checks that
  // the tree was not rebuilt.
  EXPECT_TRUE(Do([&] { return edits().InsertRecord(ItemTable::kLocals, sub, 0, localId, local.data(), int32_t(local.size())); }).empty());
  EXPECT_TRUE(Do([&] { return edits().SetCellText(localId, TableColumn::kName, "局部2"); }).empty());
  EXPECT_TRUE(Do([&] { return edits().SetCellText(sub, TableColumn::kRemark, "说明"); }).empty());
  EXPECT_EQ(control.Listing(), FreshListing(model()));
}

TEST_F(RefreshFixture, DeletedProgramSetNamesTheSetSelectedInItsPlace) {
  struct Case {
    const char* removed;
    const char* replacement;  // null: the global variable group
  } cases[] = {{"B集", "A集"}, {"A集", "B集"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    const std::vector<ProgramTreeUpdate> updates = Do([&] { return edits().DeleteProgramSet(Set(c.removed)); });
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].op, ProgramTreeUpdate::Op::kRemove);
    EXPECT_EQ(updates[0].replacement, Set(c.replacement));
    // The undo restores both sets before the next case.
    Undo();
  }
  Do([&] { return edits().DeleteProgramSet(Set("B集")); });
  // With B集 already gone, A集 is the last set, so its replacement id is not valid.
  const std::vector<ProgramTreeUpdate> last = Do([&] { return edits().DeleteProgramSet(Set("A集")); });
  ASSERT_EQ(last.size(), 1u);
  EXPECT_FALSE(last[0].replacement.valid());
  EXPECT_EQ(control.Listing(), FreshListing(model()));
}

TEST_F(RefreshFixture, AChangeThatCannotBeReadBuildsTheTreeAgain) {
  ProgramChange change;
  // An empty span is the least readable step. It marks the change as whole.
  NoteStepChange(std::span<const uint8_t>(), true, change);  // a torn step
  EXPECT_TRUE(change.whole);
  // It starts as false so that the `true` below can only come from `Refresh`.
  bool rebuilt = false;
  EXPECT_TRUE(tree.Refresh(model(), change, &rebuilt).empty());
  EXPECT_TRUE(rebuilt);
  // Closing the program: the tree holds only the no-program node.
  model().Reset();
  // After `Reset`, even an empty change makes the tree rebuild.
  tree.Refresh(model(), ProgramChange{}, &rebuilt);
  EXPECT_TRUE(rebuilt);
  EXPECT_FALSE(tree.hasProgram());
}

}  // namespace
}  // namespace lumo::test
