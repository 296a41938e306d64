// Event binding over the core library's unit types: the handler of (object, event) by name,
// parameters and return type; going to a handler creates the window program set and the handler
// as one undo step (undone and redone whole), finds an existing one (letter case aside) without a
// step, and refuses what a read-only program would have to create; renaming a unit or the window
// renames its handlers in the same step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/event_binding.h"
#include "designer/window_edits.h"
#include "editor/editing_session.h"
#include "editor/page_view_state.h"
#include "model/container_record.h"
#include "model/program_model.h"
#include "model/unit_fields.h"
#include "model/unit_record.h"
#include "model/window_def.h"
#include "records/core_library.h"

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

struct EventBindingTest : ::testing::Test {
  ProgramModel model;
  ShownPages pages;
  EditingSession session{model, 0, pages};
  EventBinding binding{model, session};
  ItemId window, windowUnit;
  ItemId button, label, timer, dialog, upDown, tree, menu;
  bool readOnly = false;
  const std::vector<uint8_t> before = {5, 1, 2, 3, 4};

  void SetUp() override {
    model.libraries.push_back("tamrin");
    model.libraryStates.emplace_back();
    model.libraryStates[0].info = corelib::Library();
    model.libraryStates[0].dataTypeCount = corelib::kTypeCount;
    window = model.windows().Add(std::make_unique<WindowDef>(&model, 400, 300));
    model.windows().Find(window)->name = "窗口1";
    windowUnit = model.windows().Find(window)->units.IdAt(0);
    UndoRecorder untracked;
    WindowEdits setup(model, untracked);
    auto add = [&](int32_t type) {
      NewUnitSpec s;
      s.type = LibraryTypeCode(0, uint32_t(type));
      s.width = 80, s.height = 24;
      return setup.AddUnit(window, s);
    };
    button = add(corelib::kTypeButton);
    label = add(corelib::kTypeLabel);
    timer = add(corelib::kTypeTimer);
    dialog = add(corelib::kTypeCommonDialog);
    upDown = add(corelib::kTypeUpDown);
    tree = add(corelib::kTypeTreeView);
    MenuItemRecord item;
    item.type = LibraryTypeCode(0, corelib::kTypeMenu);
    item.name = "文件";
    item.title = "文件";
    const std::vector<uint8_t> bytes = item.Build();
    menu = model.windows().Find(window)->units.Add(bytes.data(), int32_t(bytes.size()), kTagMenuItem);
    session.SetReadOnlyQuery([this] { return readOnly; });
  }

  const Subprogram* Sub(ItemId id) { return model.subprograms().Find(id); }
  ItemId LinkedSet() { return model.windows().Find(window)->linkedSet; }
  ItemId AddSetSubprogram(ItemId set, const std::string& name) {
    auto sub = std::make_unique<Subprogram>(&model);
    sub->name = name;
    return model.AddSubprogramToSet(set, std::move(sub));
  }
  std::vector<std::string> SetNames(ItemId set) {
    std::vector<std::string> names;
    const ProgramSet* s = model.programSets().Find(set);
    for (int32_t i = 0; s && i < s->SubprogramCount(); ++i) names.push_back(Sub(s->SubprogramIdAt(i))->name);
    return names;
  }
};

struct HandlerCase {
  const char* what;
  ItemId EventBindingTest::*object;
  int32_t event;
  const char* name;  // null: no such handler
  DataTypeCode returnType;
  std::vector<std::pair<std::string, DataTypeCode>> parameters;
};

const std::vector<std::pair<std::string, DataTypeCode>> kMouse = {
    {"横向位置", kTypeInt}, {"纵向位置", kTypeInt}, {"功能键状态", kTypeInt}};

const HandlerCase kHandlerCases[] = {
    {"a button's default: its own event 0", &EventBindingTest::button, kDefaultEvent, "_按钮1_被单击", 0, {}},
    {"a type without own events: 鼠标左键被按下", &EventBindingTest::label, kDefaultEvent, "_标签1_鼠标左键被按下",
     kTypeBool, kMouse},
    {"a common event by number", &EventBindingTest::button, -11, "_按钮1_字符输入", kTypeInt, {{"字符代码", kTypeInt}}},
    {"the window's own record: the window's name", &EventBindingTest::windowUnit, kDefaultEvent, "_窗口1_创建完毕", 0, {}},
    {"the window by its id", &EventBindingTest::window, 1, "_窗口1_可否被关闭", kTypeBool, {}},
    {"an event returning 整数型", &EventBindingTest::upDown, 0, "_调节器1_调节钮被按下", kTypeInt, {{"按钮值", kTypeInt}}},
    {"an argument of flag 1 is 逻辑型", &EventBindingTest::tree, 1, "_树型框1_将被展开", kTypeBool,
     {{"项目索引", kTypeInt}, {"是否展开", kTypeBool}}},
    {"a flag-0x8000 type's own event", &EventBindingTest::timer, kDefaultEvent, "_时钟1_周期事件", 0, {}},
    {"a menu item", &EventBindingTest::menu, kDefaultEvent, "_文件_被选择", 0, {}},
    {"a flag-0x8000 type offers no common event", &EventBindingTest::timer, -1, nullptr, 0, {}},
    {"nor a default without own events", &EventBindingTest::dialog, kDefaultEvent, nullptr, 0, {}},
    {"an event number past the type's events", &EventBindingTest::button, 1, nullptr, 0, {}},
    {"a common event number below -11", &EventBindingTest::button, -12, nullptr, 0, {}},
};

TEST_F(EventBindingTest, HandlerNamesParametersAndReturnTypes) {
  for (const HandlerCase& c : kHandlerCases) {
    SCOPED_TRACE(c.what);
    HandlerShape shape;
    const bool found = DescribeHandler(model, window, this->*c.object, c.event, &shape);
    ASSERT_EQ(found, c.name != nullptr);
    if (!found) continue;
    EXPECT_EQ(shape.name, c.name);
    EXPECT_EQ(shape.returnType, c.returnType);
    std::vector<std::pair<std::string, DataTypeCode>> parameters;
    for (const auto& p : shape.parameters) parameters.emplace_back(p.name, p.type);
    EXPECT_EQ(parameters, c.parameters);
  }
  HandlerShape shape;
  EXPECT_FALSE(DescribeHandler(model, window, ItemId(0x16FFFFFF), kDefaultEvent, &shape));  // no such unit
  EXPECT_FALSE(DescribeHandler(model, ItemId(0x52FFFFFF), button, kDefaultEvent, &shape));  // no such window
  model.windows().Find(window)->name.clear();
  EXPECT_FALSE(DescribeHandler(model, window, window, kDefaultEvent, &shape));  // a window without name
}

TEST_F(EventBindingTest, FirstHandlerCreatesTheWindowProgramSetAsOneUndoStep) {
  // An ordinary set already bears the first name: the window's set takes the next.
  ASSERT_TRUE(model.programSets().Add(std::make_unique<ProgramSet>(&model), kTagProgramSet).valid());
  model.programSets().At(0)->name = "窗口程序集1";
  const uint32_t serialBefore = model.nextSerial;
  HandlerTarget target;
  ASSERT_TRUE(binding.GoTo(window, label, kDefaultEvent, before, &target));
  EXPECT_TRUE(target.created);
  const ProgramSet* set = model.programSets().Find(target.programSet);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->name, "窗口程序集2");
  EXPECT_EQ(target.programSet.tag(), uint32_t(kTagWindowProgramSet));
  EXPECT_EQ(set->linkedItem, window);
  EXPECT_EQ(LinkedSet(), target.programSet);
  EXPECT_EQ(model.programSets().IndexOf(target.programSet), model.programSets().Count() - 1);
  // The handler: at the end of the set, the event's parameters (local ids of tag 2), its return
  // type and one empty row.
  const Subprogram* sub = Sub(target.handler);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(SetNames(target.programSet), std::vector<std::string>{"_标签1_鼠标左键被按下"});
  EXPECT_EQ(sub->ownerSet, target.programSet);
  EXPECT_EQ(sub->returnType, DataTypeCode(kTypeBool));
  ASSERT_EQ(sub->parameters.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    int32_t length = 0;
    const uint8_t* bytes = sub->parameters.At(i, &length);
    ContainerRecord p;
    ASSERT_TRUE(ContainerRecord::Parse(bytes, length, p));
    EXPECT_EQ(p.name, kMouse[size_t(i)].first);
    EXPECT_EQ(p.type, DataTypeCode(kTypeInt));
    EXPECT_EQ(p.flags, 0);
    EXPECT_EQ(sub->parameters.IdAt(i).kind(), uint32_t(kKindContainer));
    EXPECT_EQ(sub->parameters.IdAt(i).tag(), uint32_t(kTagLocalVariable));
    EXPECT_GT(sub->parameters.IdAt(i).value & 0xFFFFFF, serialBefore);
  }
  EXPECT_GT(sub->Block(kBlockStatements).size(), 0);
  EXPECT_GT(sub->Block(kBlockLines).size(), 0);

  // One step: undo takes set, link and handler away and returns to the snapshot before; redo
  // gives them back with the page of the set at the handler's first row.
  ASSERT_TRUE(session.CanUndo());
  ASSERT_TRUE(session.Undo(nullptr));
  EXPECT_FALSE(session.CanUndo());
  EXPECT_EQ(model.programSets().Find(target.programSet), nullptr);
  EXPECT_EQ(Sub(target.handler), nullptr);
  EXPECT_FALSE(LinkedSet().valid());
  ASSERT_FALSE(pages.shown.empty());
  EXPECT_EQ(pages.shown.back(), before);
  ASSERT_TRUE(session.Redo(nullptr));
  EXPECT_EQ(LinkedSet(), target.programSet);
  EXPECT_EQ(SetNames(target.programSet), std::vector<std::string>{"_标签1_鼠标左键被按下"});
  EXPECT_EQ(pages.shown.back(), CodeRowEditState(target.programSet, 0, 0));
}

TEST_F(EventBindingTest, ExistingHandlersAreFoundWithoutAStepAndNewOnesJoinTheLinkedSet) {
  HandlerTarget first;
  ASSERT_TRUE(binding.GoTo(window, button, kDefaultEvent, before, &first));
  const size_t steps = session.undo().recorder().stepCount();
  // Again: the same subprogram, no second one, no step.
  HandlerTarget again;
  ASSERT_TRUE(binding.GoTo(window, button, kDefaultEvent, before, &again));
  EXPECT_FALSE(again.created);
  EXPECT_EQ(again.handler, first.handler);
  EXPECT_EQ(session.undo().recorder().stepCount(), steps);
  // A name that differs in letter case only is the handler. (Renaming the button to "ok" leaves
  // _按钮1_被单击 as it is: its new name would be the other's.)
  const ItemId upper = AddSetSubprogram(first.programSet, "_OK_被单击");
  UndoRecorder untracked;
  ASSERT_TRUE(WindowEdits(model, untracked).SetText(window, button, kUnitPropName, "ok"));
  HandlerTarget byCase;
  ASSERT_TRUE(binding.GoTo(window, button, kDefaultEvent, before, &byCase));
  EXPECT_EQ(byCase.handler, upper);
  // Another event joins the same set, after the others, in a step of its own.
  HandlerTarget other;
  ASSERT_TRUE(binding.GoTo(window, button, -1, before, &other));
  EXPECT_TRUE(other.created);
  EXPECT_EQ(other.programSet, first.programSet);
  EXPECT_EQ(SetNames(first.programSet),
            (std::vector<std::string>{"_按钮1_被单击", "_OK_被单击", "_ok_鼠标左键被按下"}));
  EXPECT_EQ(session.undo().recorder().stepCount(), steps + 1);
  EXPECT_EQ(model.programSets().Count(), 1);
}

TEST_F(EventBindingTest, ReadOnlyProgramsOnlyFindHandlers) {
  HandlerTarget made;
  ASSERT_TRUE(binding.GoTo(window, button, kDefaultEvent, before, &made));
  readOnly = true;
  const size_t steps = session.undo().recorder().stepCount();
  HandlerTarget target;
  EXPECT_TRUE(binding.GoTo(window, button, kDefaultEvent, before, &target));
  EXPECT_EQ(target.handler, made.handler);
  EXPECT_FALSE(binding.GoTo(window, label, kDefaultEvent, before, &target));
  EXPECT_EQ(SetNames(made.programSet), std::vector<std::string>{"_按钮1_被单击"});
  EXPECT_EQ(session.undo().recorder().stepCount(), steps);
  // No such event: nothing happens.
  readOnly = false;
  EXPECT_FALSE(binding.GoTo(window, timer, -1, before, &target));
  EXPECT_EQ(session.undo().recorder().stepCount(), steps);
}

TEST_F(EventBindingTest, RenamingAUnitOrTheWindowRenamesItsHandlersInTheSameStep) {
  const ItemId set = model.CreateWindowProgramSet(window);
  // "\xB0\x5F" is one double-byte character whose second byte has the value of "_".
  const std::vector<std::string> names = {"_按钮1_被单击", "_按钮1_鼠标左键被按下", "X_按钮1_Y", "_按钮12_被单击",
                                          "\xB0\x5F按钮1_被单击", "_窗口1_创建完毕", "_新按钮_获得焦点", "_按钮1_获得焦点"};
  for (const std::string& n : names) AddSetSubprogram(set, n);
  const std::vector<std::string> renamed = {"_新按钮_被单击", "_新按钮_鼠标左键被按下", "X_新按钮_Y", "_按钮12_被单击",
                                            "\xB0\x5F按钮1_被单击", "_窗口1_创建完毕", "_新按钮_获得焦点",
                                            "_按钮1_获得焦点"};  // its new name is taken

  UndoRecorder& recorder = session.undo().recorder();
  recorder.Begin(before);
  ASSERT_TRUE(WindowEdits(model, recorder).SetText(window, button, kUnitPropName, "新按钮"));
  ASSERT_TRUE(session.undo().End(before));
  EXPECT_EQ(SetNames(set), renamed);
  ASSERT_TRUE(session.Undo(nullptr));
  EXPECT_EQ(SetNames(set), names);
  ASSERT_TRUE(session.Redo(nullptr));
  EXPECT_EQ(SetNames(set), renamed);

  // The window: its own handlers follow its name.
  recorder.Begin(before);
  ASSERT_TRUE(WindowEdits(model, recorder).SetWindowName(window, "主窗口"));
  ASSERT_TRUE(session.undo().End(before));
  EXPECT_EQ(model.windows().Find(window)->name, "主窗口");
  EXPECT_EQ(SetNames(set)[5], "_主窗口_创建完毕");
  ASSERT_TRUE(session.Undo(nullptr));
  EXPECT_EQ(model.windows().Find(window)->name, "窗口1");
  EXPECT_EQ(SetNames(set)[5], "_窗口1_创建完毕");
  // Names that are taken or invalid are refused.
  const ItemId second = model.windows().Add(std::make_unique<WindowDef>(&model, 100, 100));
  model.windows().Find(second)->name = "窗口2";
  UndoRecorder untracked;
  EXPECT_FALSE(WindowEdits(model, untracked).SetWindowName(window, "窗口2"));
  EXPECT_FALSE(WindowEdits(model, untracked).SetWindowName(window, "1窗口"));

  // With the switch off the handlers keep their names.
  ASSERT_TRUE(WindowEdits(model, untracked, HandlerRenaming::kKeep).SetText(window, label, kUnitPropName, "标题"));
  ASSERT_TRUE(WindowEdits(model, untracked, HandlerRenaming::kKeep).SetWindowName(window, "主窗口"));
  EXPECT_EQ(SetNames(set)[5], "_窗口1_创建完毕");
  // A window without program set renames nothing.
  EXPECT_EQ(RenameHandlers(model, session.tableEdits(), second, "窗口2", "窗口3"), 0);
}

}  // namespace
}  // namespace lumo::designer
