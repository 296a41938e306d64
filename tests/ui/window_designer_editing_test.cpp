// Designing a window for real, as lumo.exe is wired: a new window program opens its start window
// in the designer; 按钮 chosen in the unit box and a click on the window add a button, a drag
// moves it, Ctrl+S saves, and lumoc's text of the saved file lists the button where it was
// dragged (snapped to the 8-pixel grid). Ctrl+Z takes the drag back, then the button; Ctrl+Y
// repeats both, and the live window follows every step.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/installed_designer.h"
#include "designer/model_designer_edits.h"
#include "designer/unit_defaults.h"
#include "designer/win32/window_designer.h"
#include "designer/win32/window_designers.h"
#include "editor/undo_applier.h"
#include "editor/win32/editor_page_views.h"
#include "model/unit_record.h"
#include "model/window_def.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "records/core_library.h"
#include "saved_program_fixture.h"
#include "shell/frame_commands.h"
#include "shell/frame_text.h"
#include "shell/win32/environment.h"
#include "shell/win32/wide_text.h"
#include "ui_support.h"
#include "units/new_unit_data.h"

namespace lumo::designer {
namespace {

using uitest::MouseAt;
using uitest::MouseButton;
using uitest::PumpMessages;

constexpr const char* kTestRoot = "Software\\Tervala\\LumoWindowDesignerEditingTest";

// Real key presses (SendInput): virtual key and whether it goes up.
void PressKeys(std::initializer_list<std::pair<WORD, bool>> keys) {
  std::vector<INPUT> in;
  for (const auto& [vk, up] : keys) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    in.push_back(i);
  }
  SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
}
void CtrlKey(WORD vk) {
  PressKeys({{VK_CONTROL, false}, {vk, false}, {vk, true}, {VK_CONTROL, true}});
  PumpMessages(400);
}

void ClickAt(POINT p) {
  PumpMessages(GetDoubleClickTime() + 100);  // never a double click with the last one
  MouseAt(p);
  PumpMessages(50);
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  MouseButton(MOUSEEVENTF_LEFTUP);
  PumpMessages(300);
}

void DragFromTo(POINT from, POINT to) {
  PumpMessages(GetDoubleClickTime() + 100);
  MouseAt(from);
  PumpMessages(50);
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  for (int i = 1; i <= 4; ++i) MouseAt(POINT{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
  MouseButton(MOUSEEVENTF_LEFTUP);
  PumpMessages(300);
}

POINT CentreOf(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class WindowDesignerEditingTest : public uitest::SavedProgramTest {
 protected:
  WindowDesignerEditingTest() : SavedProgramTest(kTestRoot, "lumo_designedit_") {}
  void SetUp() override {
    SavedProgramTest::SetUp();
    designed_ = TemporaryDirectory() + "lumo_designed_" + std::to_string(GetCurrentProcessId()) + ".lumo";
    DeleteFileW(WideFromGbk(designed_).c_str());
  }
  void TearDown() override {
    DeleteFileW(WideFromGbk(designed_).c_str());
    DeleteFileW(WideFromGbk(designed_.substr(0, designed_.size() - 5) + ".bak").c_str());
    SavedProgramTest::TearDown();
  }

  std::string designed_;
};

// The stored left and top of a unit named `name`, or nothing when the window has none.
bool StoredCorner(const ProgramModel& model, ItemId window, const std::string& name, ItemId* id, POINT* corner) {
  const WindowDef* def = model.windows().Find(window);
  for (int32_t i = 1; def && i < def->units.Count(); ++i) {
    int32_t length = 0;
    const uint8_t* bytes = def->units.At(i, &length);
    UnitRecord r;
    if (!bytes || !UnitRecord::Parse(bytes, length, r) || r.name != name) continue;
    *id = def->units.IdAt(i);
    *corner = POINT{r.left, r.top};
    return true;
  }
  return false;
}

// The number after `label` in the line of lumoc's text (UTF-8) that starts the unit `name`
// (`name` and `label` in GBK, as the environment's texts).
int NumberInUnitLine(const std::string& text, const std::string& name, const std::string& gbkLabel) {
  const std::string label = GbkToUtf8(gbkLabel);
  const size_t line = text.find(GbkToUtf8("窗口单元：" + name + " "));
  if (line == std::string::npos) return -1;
  const size_t end = text.find('\n', line);
  const size_t at = text.find(label, line);
  if (at == std::string::npos || at > end) return -1;
  return std::atoi(text.c_str() + at + label.size());
}

TEST_F(WindowDesignerEditingTest, ButtonAddedByClickDraggedSavedAndUndone) {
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
  const ProgramModel& model = environment.model();
  auto* designer = dynamic_cast<WindowDesigner*>(app.frame().ActiveContent());
  ASSERT_NE(designer, nullptr);
  ASSERT_TRUE(designer->built());
  const ItemId window = designer->window();
  if (!IsWindowVisible(designers.unitBox().hwnd())) app.frame().ToggleUnitBox();
  SetForegroundWindow(app.frame().hwnd());
  PumpMessages(300);

  // 按钮's button in the unit box, pressed with the mouse.
  UnitBox& box = designers.unitBox();
  size_t buttonPosition = 0;
  for (size_t p = 1; p < box.buttonCount() && buttonPosition == 0; ++p) {
    box.Press(p);
    if (box.Chosen() && box.Chosen()->library == 0 && box.Chosen()->typeIndex == corelib::kTypeButton) buttonPosition = p;
  }
  box.ResetToPointer();
  ASSERT_NE(buttonPosition, 0u);
  ClickAt(CentreOf(box.button(buttonPosition)));
  ASSERT_TRUE(box.Chosen().has_value());
  EXPECT_EQ(box.Chosen()->typeIndex, corelib::kTypeButton);

  // A click on the window adds 按钮1 at the snapped point, the only selection.
  POINT client{0, 0};
  ClientToScreen(designer->liveWindow(), &client);
  ClickAt(POINT{client.x + 45, client.y + 61});
  ItemId button;
  POINT added{};
  ASSERT_TRUE(StoredCorner(model, window, "按钮1", &button, &added));
  EXPECT_EQ(added.x, 48);
  EXPECT_EQ(added.y, 64);
  EXPECT_EQ(designer->selection().units(), (std::vector<uint32_t>{button.value}));
  EXPECT_FALSE(box.Chosen().has_value());  // back to the pointer
  ASSERT_NE(designer->ControlOf(button), nullptr);
  // It starts with the core library's defaults for 按钮, titled with its name.
  wchar_t caption[32] = {};
  GetWindowTextW(designer->ControlOf(button), caption, 32);
  EXPECT_EQ(std::wstring(caption), WideFromGbk("按钮1"));
  uitest::SaveScreenshot(L"designer_button_added");

  // Dragged by (37, 21): moved by the snapped (40, 24).
  DragFromTo(CentreOf(designer->ControlOf(button)), [&] {
    POINT c = CentreOf(designer->ControlOf(button));
    return POINT{c.x + 37, c.y + 21};
  }());
  POINT dragged{};
  ASSERT_TRUE(StoredCorner(model, window, "按钮1", &button, &dragged));
  EXPECT_EQ(dragged.x, 88);
  EXPECT_EQ(dragged.y, 88);
  RECT shown{};
  GetWindowRect(designer->ControlOf(button), &shown);
  EXPECT_EQ(shown.left - client.x, 88);
  uitest::SaveScreenshot(L"designer_button_dragged");

  // Ctrl+S asks where the new program goes; lumoc reads the saved window.
  {
    uitest::DialogScript script;
    script.Then(L"保存为:", [&](HWND d) { uitest::ChooseFileInDialog(d, WideFromGbk(designed_)); });
    CtrlKey('S');
    PumpMessages(800);
    EXPECT_EQ(script.pending(), 0u);
  }
  ASSERT_TRUE(FileExists(designed_));
  std::string text;
  ASSERT_EQ(uitest::RunLumoc(L"text \"" + WideFromGbk(designed_) + L"\"", &text), 0) << text;
  EXPECT_EQ(NumberInUnitLine(text, "按钮1", "左边："), 88) << text;
  EXPECT_EQ(NumberInUnitLine(text, "按钮1", "顶边："), 88) << text;

  // Ctrl+Z: the drag is undone, the button back where it was added and still selected.
  SetFocus(designer->canvas());
  CtrlKey('Z');
  EXPECT_EQ(app.frame().PromptText(), PromptWithFullStop(kUndoCompletedText));
  POINT corner{};
  ASSERT_TRUE(StoredCorner(model, window, "按钮1", &button, &corner));
  EXPECT_EQ(corner.x, 48);
  EXPECT_EQ(corner.y, 64);
  ASSERT_NE(designer->ControlOf(button), nullptr);
  GetWindowRect(designer->ControlOf(button), &shown);
  EXPECT_EQ(shown.left - client.x, 48);
  EXPECT_EQ(designer->selection().units(), (std::vector<uint32_t>{button.value}));
  // A second Ctrl+Z removes the button; the window is selected as before it was added.
  CtrlKey('Z');
  EXPECT_FALSE(StoredCorner(model, window, "按钮1", &button, &corner));
  EXPECT_EQ(designer->ControlOf(button), nullptr);
  EXPECT_TRUE(designer->selection().WindowSelected());
  uitest::SaveScreenshot(L"designer_button_undone");
  // Ctrl+Y twice: added again, then dragged again.
  CtrlKey('Y');
  EXPECT_EQ(app.frame().PromptText(), PromptWithFullStop(kRedoCompletedText));
  ASSERT_TRUE(StoredCorner(model, window, "按钮1", &button, &corner));
  EXPECT_EQ(corner.x, 48);
  EXPECT_EQ(designer->selection().units(), (std::vector<uint32_t>{button.value}));
  CtrlKey('Y');
  ASSERT_TRUE(StoredCorner(model, window, "按钮1", &button, &corner));
  EXPECT_EQ(corner.x, 88);
  EXPECT_EQ(corner.y, 88);
  ASSERT_NE(designer->ControlOf(button), nullptr);
  GetWindowRect(designer->ControlOf(button), &shown);
  EXPECT_EQ(shown.left - client.x, 88);
  uitest::SaveScreenshot(L"designer_button_redone");

  // Back at the saved step: the program closes without a question.
  SendMessageW(app.frame().hwnd(), WM_CLOSE, 0, 0);
  PumpMessages(300);
  EXPECT_FALSE(IsWindow(app.frame().hwnd()));
  app.Exit(false);
  uitest::DrainMessages();
}

}  // namespace
}  // namespace lumo::designer
