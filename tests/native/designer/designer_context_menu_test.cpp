// The designer's context menu: the fixed rows in order with the commands and actions they stand
// for, and the "设置“…”属性" entries of a single selected unit's dialog-edited properties (command
// 330 + the property's array position, whose property number is the command less 338); the
// replacement of a unit's data block that such a dialog produces, as one undo step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/designer_actions.h"
#include "designer/designer_context_menu.h"
#include "designer/model_designer_edits.h"
#include "designer/unit_defaults.h"
#include "units/new_unit_data.h"
#include "designer/window_edits.h"
#include "model/program_model.h"
#include "model/unit_record.h"
#include "model/window_def.h"
#include "records/core_library.h"
#include "shell/frame_commands.h"

namespace lumo::designer {
namespace {

using K = ContextMenuEntry::Kind;

// The entries' captions, "-" for a separator, "[" and "]" around the submenu.
std::vector<std::string> Captions(const std::vector<ContextMenuEntry>& menu) {
  std::vector<std::string> out;
  for (const ContextMenuEntry& e : menu) {
    switch (e.kind) {
      case K::kSeparator: out.push_back("-"); break;
      case K::kSubmenu: out.push_back("[" + e.caption); break;
      case K::kSubmenuEnd: out.push_back("]"); break;
      case K::kItem: out.push_back(e.caption); break;
    }
  }
  return out;
}

const std::vector<std::string> kFixed = {
    "撤消", "-", "删除", "复制", "粘贴", "-", "[位置及尺寸", "横向居中", "纵向居中", "-",
    "向上微调位置", "向下微调位置", "向左微调位置", "向右微调位置", "微调减少高度", "微调增加高度",
    "微调减少宽度", "微调增加宽度", "]", "到最顶层", "到最底层", "-", "菜单编辑器", "预览"};

TEST(DesignerContextMenu, FixedRowsCarryTheirCommandsActions) {
  const std::vector<ContextMenuEntry> menu = DesignerContextMenu(nullptr);
  EXPECT_EQ(Captions(menu), kFixed);
  for (const ContextMenuEntry& e : menu) {
    if (e.kind != K::kItem) continue;
    SCOPED_TRACE(e.caption);
    if (e.command == cmd::kUndo) {
      EXPECT_EQ(e.action, action::kUndo);
      continue;
    }
    // Every other row is a command of the designer's table, translated as the table says.
    EXPECT_EQ(DesignerActionForCommand(e.command), std::optional<uint32_t>(e.action));
    EXPECT_FALSE(IsPropertyCommand(e.command));
  }
}

TEST(DesignerContextMenu, SingleUnitListsItsDialogPropertiesOnTop) {
  const LibraryInfo* core = corelib::Library();
  struct Case {
    int32_t type;
    std::vector<std::string> entries;  // the property entries expected on top
  };
  const Case cases[] = {
      {corelib::kTypeComboBox, {"设置“列表项目”属性"}},
      {corelib::kTypeTabControl, {"设置“子夹管理”属性"}},
      {corelib::kTypeButton, {}},
      {corelib::kTypeWindow, {}},
  };
  for (const Case& c : cases) {
    const DataTypeDesc& type = core->types[c.type];
    SCOPED_TRACE(type.name);
    const std::vector<ContextMenuEntry> menu = DesignerContextMenu(&type);
    std::vector<std::string> expected = c.entries;
    if (!expected.empty()) expected.push_back("-");
    expected.insert(expected.end(), kFixed.begin(), kFixed.end());
    EXPECT_EQ(Captions(menu), expected);
    for (size_t i = 0; i < c.entries.size(); ++i) {
      const ContextMenuEntry& e = menu[i];
      EXPECT_TRUE(IsPropertyCommand(e.command));
      EXPECT_EQ(e.action, 0u);
      // The command names the property's array position; its number is the own property.
      const int32_t position = int32_t(e.command) - int32_t(kFirstPropertyCommand);
      ASSERT_LT(position, type.propertyCount);
      EXPECT_EQ(type.properties[position].kind, kPropLibraryDialog);
      EXPECT_EQ(PropertyOfCommand(e.command), position - 8);
    }
  }
}

struct NoPages : EditingSession::PageWindows {
  bool ShowEditState(const std::vector<uint8_t>&) override { return true; }
  bool RunOnPage(PageKind, ItemId, uint32_t) override { return false; }
};

TEST(DesignerContextMenu, DialogResultReplacesTheUnitsDataAsOneStep) {
  ProgramModel model;
  model.libraries.push_back("tamrin");
  model.libraryStates.emplace_back();
  model.libraryStates[0].info = corelib::Library();
  model.libraryStates[0].dataTypeCount = corelib::kTypeCount;
  const ItemId window = model.windows().Add(std::make_unique<WindowDef>(&model, 400, 300));
  UndoRecorder untracked;
  NewUnitSpec spec;
  spec.type = LibraryTypeCode(0, corelib::kTypeComboBox);
  spec.width = 100, spec.height = 24;
  spec.properties = {1, 2, 3};
  const ItemId combo = WindowEdits(model, untracked).AddUnit(window, spec);
  ASSERT_TRUE(combo.valid());
  NoPages pages;
  EditingSession session(model, 0, pages);
  bool readOnly = false;
  session.SetReadOnlyQuery([&] { return readOnly; });
  const SystemConfig config;
  const LibraryUnitDefaults defaults(corelib::kSignature, &units::NewUnitData);
  ModelDesignerEdits edits(model, session, config, defaults);
  auto data = [&] {
    int32_t length = 0;
    const uint8_t* bytes = model.windows().Find(window)->units.Find(combo, &length);
    UnitRecord r;
    EXPECT_TRUE(bytes && UnitRecord::Parse(bytes, length, r));
    return r.properties;
  };
  DesignerRequest request;
  request.action = action::kSetProperties;
  request.window = window;
  request.units = {combo};
  request.replacesUnitData = true;
  request.unitData = {9, 8, 7, 6};
  // Refused while read-only, and for several units.
  readOnly = true;
  EXPECT_FALSE(edits.Apply(request, nullptr));
  readOnly = false;
  DesignerRequest two = request;
  two.units = {combo, combo};
  EXPECT_FALSE(edits.Apply(two, nullptr));
  EXPECT_EQ(data(), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(session.CanUndo());

  ASSERT_TRUE(edits.Apply(request, nullptr));
  EXPECT_EQ(data(), (std::vector<uint8_t>{9, 8, 7, 6}));
  ASSERT_TRUE(edits.Step(false));
  EXPECT_EQ(data(), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(session.CanUndo());
  ASSERT_TRUE(edits.Step(true));
  EXPECT_EQ(data(), (std::vector<uint8_t>{9, 8, 7, 6}));
}

}  // namespace
}  // namespace lumo::designer
