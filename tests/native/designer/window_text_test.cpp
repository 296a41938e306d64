// A program whose start window was edited by the designer, written as a program file and read
// back, lists its units in the program text (what lumoc text prints).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/message_sink.h"
#include "designer/window_edits.h"
#include "editor/undo_applier.h"
#include "language/statement_symbols.h"
#include "libraries/model_library_lookup.h"
#include "model/program_model.h"
#include "model/unit_fields.h"
#include "model/unit_record.h"
#include "native/libraries/core_library_loader.h"
#include "programfile/model_payloads.h"
#include "programfile/new_program.h"
#include "programfile/program_file.h"
#include "programfile/program_text.h"

namespace lumo {
namespace {

// Designer edits on the start window of a new program are written to a program file and read into
// a second model, whose program text must list the window and every unit with the edited values.
TEST(DesignerWindowText, SavedUnitsAreListed) {
  test::CoreLibraryLoader libs;
  ProgramModel model;
  std::string error;
  // The window starts at 400 by 300; the expected text shows 500 by 360 because SetWindowSize in
  // the second step replaces that size.
  ASSERT_TRUE(NewProgram(model, libs.manager, false, kNewProgramStartThroughWindow, {400, 300}, error)) << error;
  ASSERT_EQ(model.windows().Count(), 1);
  const ItemId window = model.windows().IdAt(0);
  ProgramUndo undo(model);
  WindowEdits edits(model, undo.recorder());

  // Every unit gets 80 by 24 at the given left and top; the checkbox is given the group box as
  // parent, which the children check at the end relies on.
  auto add = [&](int32_t type, int32_t left, int32_t top, ItemId parent = ItemId()) {
    NewUnitSpec spec;
    spec.type = LibraryTypeCode(0, uint32_t(type));
    spec.left = left;
    spec.top = top;
    spec.width = 80;
    spec.height = 24;
    spec.parent = parent;
    return edits.AddUnit(window, spec);
  };
  // One byte serves as the snapshot for Begin and End of both steps; the test reads no snapshot
  // back, only the edits made between them.
  const std::vector<uint8_t> snapshot{5};
  undo.Begin(snapshot);
  const ItemId first = add(corelib::kTypeButton, 8, 16);
  const ItemId group = add(corelib::kTypeGroupBox, 100, 100);
  const ItemId inside = add(corelib::kTypeCheckBox, 4, 20, group);
  const ItemId second = add(corelib::kTypeButton, 40, 50);
  ASSERT_TRUE(first.valid() && inside.valid() && second.valid());
  undo.End(snapshot);
  undo.Begin(snapshot);
  // Moves the first button by 24 and 8, from 8,16 to 32,24, the position its line shows in the
  // expected text.
  edits.MoveUnits(window, std::vector<ItemId>{first}, 24, 8);
  edits.SetUnitRect(window, group, 120, 90, 200, 150);
  edits.SetText(window, second, kUnitPropName, "取消按钮");
  edits.SetText(window, second, kUnitPropRemark, "关闭窗口");
  edits.SetWindowSize(window, 500, 360);
  edits.BringToTop(window, first);
  undo.End(snapshot);

  ModelSectionPayloads payloads(&libs.manager);
  CollectingSink sink;
  WriteRequest request;
  request.saveMode = true;
  std::vector<uint8_t> file;
  ASSERT_TRUE(WriteProgram(model, request, payloads, {}, sink, file));

  ProgramModel read;
  ModelSectionPayloads readPayloads(&libs.manager);
  // A fresh model with its own payloads reads the bytes, so every value checked below came through
  // the file.
  ASSERT_TRUE(ReadProgram(read, file.data(), file.size(), {}, readPayloads, {}, sink));
  ModelLibraryLookup lookup(read);
  StatementSymbols symbols;
  // The checkbox keeps the 4,20 it was given inside the group box, and only 取消按钮 carries a remark.
  EXPECT_EQ(ProgramText(read, lookup, symbols),
            "窗口：_启动窗口   左边：50    顶边：50    宽度：500   高度：360   备注：在程序启动后自动调入本窗口\r\n"
            "窗口单元：按钮1   类型：按钮  左边：32    顶边：24    宽度：80    高度：24\r\n"
            "窗口单元：取消按钮      类型：按钮  左边：40    顶边：50    宽度：80    高度：24    备注：关闭窗口\r\n"
            "窗口单元：选择框1       类型：选择框      左边：4     顶边：20    宽度：80    高度：24\r\n"
            "窗口单元：分组框1       类型：分组框      左边：120   顶边：90    宽度：200   高度：150\r\n");

  // The container's child list survives the file.
  int32_t length = 0;
  // The group box's record is looked up by its id in the read window; its children must hold
  // exactly the checkbox's raw id value.
  const uint8_t* bytes = read.windows().At(0)->units.Find(group, &length);
  UnitRecord g;
  ASSERT_TRUE(bytes && UnitRecord::Parse(bytes, length, g));
  EXPECT_EQ(g.children, std::vector<uint32_t>{inside.value});
}

}  // namespace
}  // namespace lumo
