// The unit box of a new window program, as the environment shows it next to the start window's
// designer: the pointer and one button per window unit of the core library, each with its
// picture from the library's LIB_BITMAP and its name as tooltip, all inside the pane, whose
// title is not cut.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "app/installed_designer.h"
#include "designer/model_designer_edits.h"
#include "designer/unit_defaults.h"
#include "designer/win32/unit_box.h"
#include "designer/win32/window_designer.h"
#include "designer/win32/window_designers.h"
#include "editor/win32/editor_page_views.h"
#include "frame_fixture.h"
#include "libraries/library_manager.h"
#include "libraries/library_records.h"
#include "libraries/library_walk.h"
#include "records/core_library.h"
#include "saved_program_fixture.h"
#include "shell/frame_commands.h"
#include "shell/win32/environment.h"
#include "shell/win32/wide_text.h"
#include "ui_support.h"
#include "units/new_unit_data.h"

namespace lumo::designer {
namespace {

using uitest::PumpMessages;

class UnitBoxTest : public uitest::SavedProgramTest {
 protected:
  UnitBoxTest() : SavedProgramTest("Software\\Tervala\\LumoUnitBoxTest", "lumo_unitbox_") {}
};

// The tooltip control that knows the unit box's pointer button.
struct ToolSearch {
  HWND panel, button, found;
};
BOOL CALLBACK FindBoxTooltip(HWND w, LPARAM data) {
  auto* search = reinterpret_cast<ToolSearch*>(data);
  wchar_t cls[64] = {};
  GetClassNameW(w, cls, 64);
  if (std::wstring(cls) != TOOLTIPS_CLASSW) return TRUE;
  TTTOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.hwnd = search->panel;
  ti.uId = reinterpret_cast<UINT_PTR>(search->button);
  if (SendMessageW(w, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti))) search->found = w;
  return TRUE;
}

// The text of the tooltip of a button.
std::wstring TipOf(HWND tooltip, HWND panel, HWND button) {
  wchar_t text[80] = {};
  TTTOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.hwnd = panel;
  ti.uId = reinterpret_cast<UINT_PTR>(button);
  ti.lpszText = text;
  SendMessageW(tooltip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
  return text;
}

TEST_F(UnitBoxTest, EveryWindowUnitHasItsPictureAndTooltipAndEverythingFits) {
  CLumoApp app(GetModuleHandleW(nullptr), SW_SHOWNORMAL, Options());
  CEnvironment environment(app);
  ProgramEditor editor(app, environment);
  InstalledDesigner installed(app, environment.model(), editor);
  WindowDesigners& designers = installed.designers;
  ASSERT_TRUE(app.Start());
  PumpMessages(300);
  {
    uitest::DialogScript script;
    script.Then(WideFromGbk("新建"), [](HWND dialog) { uitest::ClickButton(dialog, IDOK); });  // 程序
    SendMessageW(app.frame().hwnd(), WM_COMMAND, MAKEWPARAM(cmd::kNew, 0), 0);
    PumpMessages(800);
    EXPECT_EQ(script.pending(), 0u);
  }
  auto* designer = dynamic_cast<WindowDesigner*>(app.frame().ActiveContent());
  ASSERT_NE(designer, nullptr);
  ASSERT_TRUE(designer->built());
  // A new window shows what the run time gives it: its name as its title.
  wchar_t title[64] = {};
  GetWindowTextW(designer->liveWindow(), title, 64);
  EXPECT_EQ(std::wstring(title), WideFromGbk("_启动窗口"));
  if (!IsWindowVisible(designers.unitBox().hwnd())) app.frame().ToggleUnitBox();
  PumpMessages(400);

  // The buttons: the pointer, then the core library's window units in type order.
  UnitBox& box = designers.unitBox();
  const LibraryInfo* core = LibraryManager::ProgramLibrary(environment.model(), 0);
  ASSERT_NE(core, nullptr);
  ToolSearch search{box.hwnd(), box.button(0), nullptr};
  EnumThreadWindows(GetCurrentThreadId(), &FindBoxTooltip, reinterpret_cast<LPARAM>(&search));
  HWND tooltip = search.found;
  ASSERT_NE(tooltip, nullptr);
  size_t position = 1;
  RECT panel{};
  GetClientRect(box.hwnd(), &panel);
  for (int32_t t = 0; t < core->typeCount; ++t) {
    const DataTypeDesc* type = DataTypeAt(core, t);
    if (!(type->flags & kTypeFlagWindowUnit) || (type->flags & (kTypeFlagHidden | kTypeFlagWindowItself))) continue;
    SCOPED_TRACE(type->name);
    ASSERT_LT(position, box.buttonCount());
    HWND button = box.button(position);
    box.Press(position);
    ASSERT_TRUE(box.Chosen().has_value());
    EXPECT_EQ(box.Chosen()->typeIndex, t);
    EXPECT_NE(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0), 0) << "no picture";
    EXPECT_EQ(TipOf(tooltip, box.hwnd(), button), WideFromGbk(type->name));
    RECT r = uitest::RectInParent(button, box.hwnd());
    EXPECT_LE(r.right, panel.right) << "cut at the right";
    EXPECT_LE(r.bottom, panel.bottom) << "cut at the bottom";
    ++position;
  }
  EXPECT_EQ(position, box.buttonCount());
  EXPECT_EQ(position, size_t(1 + corelib::kTypeCount - corelib::kTypeLabel));
  box.ResetToPointer();
  EXPECT_EQ(TipOf(tooltip, box.hwnd(), box.button(0)), WideFromGbk("选择"));

  // The pane's title is written whole.
  CCoolDialogBar& pane = app.frame().pane(cmd::kUnitBox);
  HDC dc = GetDC(pane.hwnd());
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(app.frame().hwnd(), WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  const std::wstring name = WideFromGbk("窗口单元箱");
  SIZE extent{};
  GetTextExtentPoint32W(dc, name.c_str(), int(name.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(pane.hwnd(), dc);
  const RECT titleRoom = pane.TitleRect();
  EXPECT_LE(extent.cx, titleRoom.right - titleRoom.left);
  uitest::SaveScreenshot(L"unit_box");

  SendMessageW(app.frame().hwnd(), WM_CLOSE, 0, 0);
  PumpMessages(300);
  app.Exit(false);
  uitest::DrainMessages();
}

}  // namespace
}  // namespace lumo::designer
