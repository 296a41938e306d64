// The window designer in the frame: a window of a program holding a button and a check box is
// built live in design mode; real mouse input (SendInput) selects units, Shift adds to the
// selection, the units never react to it, a drag asks the edits for a move and the moved control
// follows the model, a band drawn with a unit type chosen asks for a new unit, and the selection
// handles, the window's tracker and the grid dots are drawn.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "designer/designer_actions.h"
#include "designer/designer_edits.h"
#include "designer/designer_messages.h"
#include "designer/win32/unit_box.h"
#include "designer/win32/window_designer.h"
#include "designer_test_doubles.h"
#include "frame_fixture.h"
#include "libraries/model_library_lookup.h"
#include "model/unit_record.h"
#include "platform/text_codec.h"
#include "programfile/program_import.h"
#include "records/core_library.h"
#include "shell/frame_commands.h"
#include "shell/win32/wide_text.h"
#include "units/new_unit_data.h"
#include "win32/units/unit_interface.h"

namespace lumo::designer {
namespace {

using uitest::MouseAt;
using uitest::MouseButton;
using uitest::PumpMessages;

// The program text (GBK, as every literal of the build).
constexpr const char* kProgram =
    "窗口程序集：窗口程序集1\n"
    "\n"
    "窗口：_启动窗口   左边：50    顶边：50    宽度：320   高度：220\n"
    "窗口单元：按钮1   类型：按钮  左边：24    顶边：16    宽度：96    高度：32\n"
    "窗口单元：选择框1   类型：选择框  左边：24    顶边：80    宽度：120   高度：24\n";

// The edits the designer asks for, recorded; moves and rectangles are written into the model
// so that the designer's refresh from the model can be seen.
class RecordingEdits : public DesignerEdits {
 public:
  explicit RecordingEdits(ProgramModel& model) : model_(model) {}
  bool Apply(const DesignerRequest& request, DesignerResult*) override {
    requests.push_back(request);
    WindowDef* def = model_.windows().Find(request.window);
    if (!def) return false;
    for (ItemId unit : request.units) {
      int32_t length = 0;
      const uint8_t* bytes = def->units.Find(unit, &length);
      UnitRecord r;
      if (!bytes || !UnitRecord::Parse(bytes, length, r)) return false;
      if (request.action == action::kMoveUnits) {
        r.left += request.dx;
        r.top += request.dy;
      } else if (request.action == action::kSetUnitRect) {
        r.left = request.rect.left, r.top = request.rect.top;
        r.width = request.rect.Width(), r.height = request.rect.Height();
      } else {
        continue;
      }
      const std::vector<uint8_t> built = r.Build();
      if (!def->units.ReplaceRecord(unit, built.data(), int32_t(built.size()))) return false;
    }
    return true;
  }
  bool Editable() const override { return true; }
  bool CanStep(bool) const override { return canStep; }
  bool Step(bool redo) override {
    steps.push_back(redo);
    return canStep;
  }
  std::vector<DesignerRequest> requests;
  bool canStep = false;     // whether the history has a step to undo or redo
  std::vector<bool> steps;  // the steps taken: true for a redo

 private:
  ProgramModel& model_;
};

// Shift held or let go, in the thread's key state (where the designer reads it).
void ShiftKey(bool down) {
  BYTE state[256] = {};
  GetKeyboardState(state);
  state[VK_SHIFT] = down ? 0x80 : 0;
  SetKeyboardState(state);
}

POINT CentreOf(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class WindowDesignerTest : public uitest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    units::win32::InstallUnitInterface();
    model_.libraries.push_back("tamrin\r70A140DBBDB707F522344EEE0E783221\r2\r0\r系统核心支持库");
    model_.libraryStates.emplace_back();
    model_.libraryStates[0].info = corelib::Library();
    model_.libraryStates[0].dataTypeCount = corelib::Library()->typeCount;
    ModelLibraryLookup libs(model_);
    ImportError error;
    ASSERT_TRUE(ImportProgramText(kProgram, model_, libs, &error)) << error.message << " line " << error.line;
    ASSERT_EQ(model_.windows().Count(), 1);
    window_ = model_.windows().IdAt(0);
    const WindowDef* def = model_.windows().Find(window_);
    ASSERT_EQ(def->units.Count(), 3);
    button_ = def->units.IdAt(1);
    check_ = def->units.IdAt(2);
    CreateFrame(SW_SHOWNORMAL);
    frame_.ToggleUnitBox();
    box_ = std::make_unique<UnitBox>(frame_.pane(cmd::kUnitBox), model_);
    DesignerSettings settings;  // grid 8 × 8, dots shown, snapping; margin 10
    auto made = std::make_unique<WindowDesigner>(model_, window_, settings, edits_, doubles_.Services(*box_),
                                                 [this] { ++failures_; });
    designer_ = made.get();
    ASSERT_NE(frame_.OpenView(std::move(made), "_启动窗口"), nullptr);
    ASSERT_TRUE(designer_->built());
    SetForegroundWindow(frame_.hwnd());
    PumpMessages(300);
  }
  void TearDown() override {
    frame_.CloseAllViews();
    PumpMessages(50);
    box_.reset();
    FrameTest::TearDown();
    model_.Reset();
  }

  // A second press soon after a first at the same place would be a double click.
  static void PauseBetweenGestures() { PumpMessages(GetDoubleClickTime() + 100); }
  void Click(POINT p, bool shift = false) {
    PauseBetweenGestures();
    if (shift) ShiftKey(true);
    MouseAt(p);
    PumpMessages(50);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    PumpMessages(200);
    if (shift) ShiftKey(false);
    PumpMessages(50);
  }
  // `cancel`: the right button goes down before the left one is released.
  void Drag(POINT from, POINT to, bool cancel = false) {
    PauseBetweenGestures();
    MouseAt(from);
    PumpMessages(50);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    // The designer tracks the gesture in its own loop; the moves reach it there.
    for (int i = 1; i <= 4; ++i)
      MouseAt(POINT{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
    if (cancel) {
      MouseButton(MOUSEEVENTF_RIGHTDOWN);
      MouseButton(MOUSEEVENTF_RIGHTUP);
    }
    MouseButton(MOUSEEVENTF_LEFTUP);
    PumpMessages(300);
  }
  std::vector<uint32_t> Selected() const { return designer_->selection().units(); }
  // Whether the screen pixel just outside a control's top-left corner is a black handle.
  static bool HandleShownAt(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    uitest::ScreenImage image;
    if (!uitest::CaptureScreen(&image)) return false;
    return image.Pixel(r.left - 4, r.top - 4) == RGB(0, 0, 0);
  }

  ProgramModel model_;
  RecordingEdits edits_{model_};
  testing::DesignerDoubles doubles_{model_};
  std::unique_ptr<UnitBox> box_;
  WindowDesigner* designer_ = nullptr;
  ItemId window_, button_, check_;
  int failures_ = 0;
};

TEST_F(WindowDesignerTest, BuildsTheLiveWindowWithTheWindowSelected) {
  HWND live = designer_->liveWindow();
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(GetParent(live), designer_->canvas());
  EXPECT_EQ(GetDlgCtrlID(live), kWindowControlId);
  HWND button = designer_->ControlOf(button_), check = designer_->ControlOf(check_);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(GetParent(button), live);
  EXPECT_EQ(GetDlgCtrlID(button), kFirstUnitControlId);
  EXPECT_EQ(GetDlgCtrlID(check), kFirstUnitControlId + kUnitControlIdStep);
  // The window sits at the margin from the canvas's corner; the units at their stored places.
  const RECT w = uitest::RectInParent(live, designer_->canvas());
  EXPECT_EQ(w.left, 10);
  EXPECT_EQ(w.top, 10);
  EXPECT_EQ(w.right - w.left, 320);
  const RECT b = uitest::RectInParent(button, live);
  EXPECT_EQ(b.left, 24);
  EXPECT_EQ(b.top, 16);
  EXPECT_EQ(b.right - b.left, 96);
  EXPECT_TRUE(designer_->selection().WindowSelected());
  EXPECT_EQ(failures_, 0);
  // The window has no property data of its own (it came from program text): it shows what the
  // run time gives it, its name as its title.
  wchar_t title[64] = {};
  GetWindowTextW(live, title, 64);
  EXPECT_EQ(std::wstring(title), WideFromGbk("_启动窗口"));
  // List order is z-order: the first unit on top.
  EXPECT_EQ(GetWindow(live, GW_CHILD), button);
  // The window's tracker: its bottom-right handle on the canvas is black.
  RECT outer{};
  GetWindowRect(live, &outer);
  uitest::ScreenImage image;
  ASSERT_TRUE(uitest::CaptureScreen(&image));
  EXPECT_EQ(image.Pixel(outer.right + 3, outer.bottom + 3), RGB(0, 0, 0));
  uitest::SaveScreenshot(L"window_designer_opened");
}

TEST_F(WindowDesignerTest, ClicksSelectShiftAddsAndUnitsNeverReact) {
  HWND button = designer_->ControlOf(button_), check = designer_->ControlOf(check_);
  const LRESULT checkedBefore = SendMessageW(check, BM_GETCHECK, 0, 0);

  // Holding the button down on a unit: the control is never pressed and never captures.
  bool checkedWhileDown = false;
  LRESULT stateWhileDown = -1;
  HWND captureWhileDown = nullptr;
  MouseAt(CentreOf(button));
  PumpMessages(50);
  uitest::DuringModalLoop(
      [&] {
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        PumpMessages(600);
      },
      [&] {
        stateWhileDown = SendMessageW(button, BM_GETSTATE, 0, 0);
        captureWhileDown = GetCapture();
        checkedWhileDown = true;
        MouseButton(MOUSEEVENTF_LEFTUP);
        return true;
      });
  PumpMessages(200);
  ASSERT_TRUE(checkedWhileDown);
  EXPECT_EQ(stateWhileDown & BST_PUSHED, 0);
  EXPECT_NE(captureWhileDown, button);
  EXPECT_EQ(Selected(), (std::vector<uint32_t>{button_.value}));
  // The status bar shows the selected unit's place.
  const StatusCoordinates c = designer_->Coordinates();
  EXPECT_EQ(c.kind, StatusCoordinates::kPoint);
  EXPECT_EQ(c.first, 24);
  EXPECT_EQ(c.second, 16);
  EXPECT_TRUE(HandleShownAt(button));

  // Shift and a click on the check box adds it; the check box does not toggle.
  Click(CentreOf(check), true);
  EXPECT_EQ(Selected(), (std::vector<uint32_t>{button_.value, check_.value}));
  EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), checkedBefore);
  EXPECT_TRUE(HandleShownAt(button));
  EXPECT_TRUE(HandleShownAt(check));
  EXPECT_EQ(designer_->Coordinates().second, 80);
  EXPECT_EQ(designer_->EditState(), DesignerEditState(window_.value, {button_.value, check_.value}));
  uitest::SaveScreenshot(L"window_designer_two_selected");

  // Shift-clicking a selected unit takes it out; a click on the window's empty area selects
  // the window; no click asked for any change of the model.
  Click(CentreOf(button), true);
  EXPECT_EQ(Selected(), (std::vector<uint32_t>{check_.value}));
  RECT outer{};
  GetWindowRect(designer_->liveWindow(), &outer);
  Click(POINT{outer.right - 20, outer.bottom - 20});
  EXPECT_TRUE(designer_->selection().WindowSelected());
  EXPECT_FALSE(HandleShownAt(check));
  EXPECT_TRUE(edits_.requests.empty());
}

// A double click goes to the default event handler of the unit under the mouse (the button, the
// check box, the window itself on its empty area), selects that unit and asks the edits for
// nothing. Two presses further apart in time than a double click are two clicks.
TEST_F(WindowDesignerTest, DoubleClicksGoToTheDefaultHandlerOfTheUnitUnderTheMouse) {
  auto doubleClick = [&](POINT p) {
    PauseBetweenGestures();
    MouseAt(p);
    PumpMessages(50);
    for (int i = 0; i < 2; ++i) {
      MouseButton(MOUSEEVENTF_LEFTDOWN);
      MouseButton(MOUSEEVENTF_LEFTUP);
    }
    PumpMessages(300);
  };
  RECT outer{};
  GetWindowRect(designer_->liveWindow(), &outer);
  const struct {
    POINT at;
    ItemId object;
  } cases[] = {
      {CentreOf(designer_->ControlOf(button_)), button_},
      {CentreOf(designer_->ControlOf(check_)), check_},
      {POINT{outer.right - 20, outer.bottom - 20}, window_},
  };
  for (const auto& c : cases) {
    doubles_.handlers.calls.clear();
    doubleClick(c.at);
    ASSERT_EQ(doubles_.handlers.calls.size(), 1u) << c.object.value;
    EXPECT_EQ(doubles_.handlers.calls[0].window, window_);
    EXPECT_EQ(doubles_.handlers.calls[0].object, c.object);
    EXPECT_EQ(doubles_.handlers.calls[0].event, kDefaultEvent);
    if (c.object != window_) EXPECT_EQ(Selected(), (std::vector<uint32_t>{c.object.value}));
  }
  doubles_.handlers.calls.clear();
  Click(CentreOf(designer_->ControlOf(button_)));
  Click(CentreOf(designer_->ControlOf(button_)));
  EXPECT_TRUE(doubles_.handlers.calls.empty());
  EXPECT_TRUE(edits_.requests.empty());

  // With a unit type chosen and kept by Shift, both presses of a double click place units.
  for (size_t i = 1;
       i < box_->buttonCount() && !(box_->Chosen() && box_->Chosen()->typeIndex == corelib::kTypeButton); ++i)
    box_->Press(i);
  ASSERT_TRUE(box_->Chosen().has_value());
  ShiftKey(true);
  doubleClick(POINT{outer.right - 60, outer.bottom - 60});
  ShiftKey(false);
  box_->ResetToPointer();
  EXPECT_TRUE(doubles_.handlers.calls.empty());
  ASSERT_EQ(edits_.requests.size(), 2u);
  EXPECT_EQ(edits_.requests[0].action, action::kAddUnit);
  EXPECT_EQ(edits_.requests[1].action, action::kAddUnit);
}

TEST_F(WindowDesignerTest, DragMovesBySnappedDisplacementAndSmallDragsMoveNothing) {
  HWND button = designer_->ControlOf(button_);
  const POINT start = CentreOf(button);
  // 2 pixels or less: nothing moves, the unit is the only selection.
  Drag(start, POINT{start.x + 2, start.y + 1});
  EXPECT_TRUE(edits_.requests.empty());
  EXPECT_EQ(Selected(), (std::vector<uint32_t>{button_.value}));
  // 21 × 10 snaps to 24 × 8 on the 8-pixel grid.
  Drag(start, POINT{start.x + 21, start.y + 10});
  ASSERT_EQ(edits_.requests.size(), 1u);
  const DesignerRequest& move = edits_.requests[0];
  EXPECT_EQ(move.action, action::kMoveUnits);
  EXPECT_EQ(move.units, (std::vector<ItemId>{button_}));
  EXPECT_EQ(move.dx, 24);
  EXPECT_EQ(move.dy, 8);
  EXPECT_EQ(move.viewState, DesignerEditState(window_.value, {button_.value}));
  // The control follows the model.
  const RECT b = uitest::RectInParent(designer_->ControlOf(button_), designer_->liveWindow());
  EXPECT_EQ(b.left, 48);
  EXPECT_EQ(b.top, 24);
  EXPECT_EQ(Selected(), (std::vector<uint32_t>{button_.value}));
}

TEST_F(WindowDesignerTest, HandleResizesSnapOnlyTheMovedEdgesAndTheRightButtonCancels) {
  HWND button = designer_->ControlOf(button_);
  Click(CentreOf(button));
  ASSERT_EQ(Selected(), (std::vector<uint32_t>{button_.value}));
  RECT r{};
  GetWindowRect(button, &r);
  const POINT corner{r.right + 3, r.bottom + 3};  // on the bottom-right handle
  Drag(corner, POINT{corner.x + 21, corner.y + 10}, true);
  EXPECT_TRUE(edits_.requests.empty());
  Drag(corner, POINT{corner.x + 21, corner.y + 10});
  ASSERT_EQ(edits_.requests.size(), 1u);
  EXPECT_EQ(edits_.requests[0].action, action::kSetUnitRect);
  EXPECT_EQ(edits_.requests[0].units, (std::vector<ItemId>{button_}));
  // Right 120 + 21 snaps to 144, bottom 48 + 10 to 56; left and top stay exactly.
  EXPECT_EQ(edits_.requests[0].rect, (Rect{24, 16, 144, 56}));
  const RECT now = uitest::RectInParent(designer_->ControlOf(button_), designer_->liveWindow());
  EXPECT_EQ(now.right - now.left, 120);
  EXPECT_EQ(now.bottom - now.top, 40);
  // A moving drag cancelled by the right button moves nothing.
  edits_.requests.clear();
  const POINT centre = CentreOf(designer_->ControlOf(button_));
  Drag(centre, POINT{centre.x + 30, centre.y + 30}, true);
  EXPECT_TRUE(edits_.requests.empty());
}

TEST_F(WindowDesignerTest, KeysAndCommandsBecomeRequestsOfTheSelection) {
  Click(CentreOf(designer_->ControlOf(check_)));
  ASSERT_EQ(Selected(), (std::vector<uint32_t>{check_.value}));
  struct Case {
    UINT vk;
    bool ctrl, shift;
    uint32_t action;
    int32_t dx, dy;
  } cases[] = {
      {VK_RIGHT, false, false, action::kNudgeRight, 1, 0},
      {VK_UP, true, false, action::kStepUp, 0, -8},
      {VK_DOWN, false, true, action::kGrowHeight, 0, 1},
      {VK_LEFT, true, true, action::kShrinkWidthStep, -8, 0},
  };
  for (const Case& c : cases) {
    edits_.requests.clear();
    uitest::PressKey(designer_->canvas(), c.vk, c.ctrl, c.shift, false);
    PumpMessages(100);
    ASSERT_EQ(edits_.requests.size(), 1u) << c.action;
    EXPECT_EQ(edits_.requests[0].action, c.action);
    EXPECT_EQ(edits_.requests[0].dx, c.dx) << c.action;
    EXPECT_EQ(edits_.requests[0].dy, c.dy) << c.action;
    EXPECT_EQ(edits_.requests[0].units, (std::vector<ItemId>{check_}));
  }
  // Alignments need two units: refused with one, carried with two (last selected last).
  EXPECT_FALSE(designer_->IsActionEnabled(cmd::kAlignLeft));
  Click(CentreOf(designer_->ControlOf(button_)), true);
  EXPECT_TRUE(designer_->IsActionEnabled(cmd::kAlignLeft));
  edits_.requests.clear();
  EXPECT_TRUE(designer_->HandleAction(cmd::kAlignLeft, kUserActionFlags, 0));
  ASSERT_EQ(edits_.requests.size(), 1u);
  EXPECT_EQ(edits_.requests[0].action, action::kAlignLeft);
  EXPECT_EQ(edits_.requests[0].units, (std::vector<ItemId>{check_, button_}));
}

TEST_F(WindowDesignerTest, UndoAndRedoTakeTheStepAndSaySoOnThePromptLine) {
  struct Case {
    uint32_t action;
    bool canStep;
    std::vector<bool> steps;
    std::vector<std::string> prompts;
  } cases[] = {
      {action::kUndo, true, {false}, {"撤消操作完毕"}},
      {action::kRedo, true, {true}, {"重复操作完毕"}},
      {action::kUndo, false, {}, {}},  // nothing to undo: a beep, no prompt
      {action::kRedo, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    edits_.canStep = c.canStep;
    edits_.steps.clear();
    doubles_.prompt.shown.clear();
    EXPECT_TRUE(designer_->HandleAction(c.action, 0, 0));
    EXPECT_EQ(edits_.steps, c.steps);
    EXPECT_EQ(doubles_.prompt.shown, c.prompts);
  }
}

TEST_F(WindowDesignerTest, BandWithAChosenTypeAsksForANewUnit) {
  ASSERT_GT(box_->buttonCount(), 1u);
  // The 按钮 button of the box.
  size_t buttonType = 0;
  for (size_t i = 1; i < box_->buttonCount(); ++i)
    if (box_->Press(i), box_->Chosen()->typeIndex == corelib::kTypeButton) buttonType = i;
  ASSERT_NE(buttonType, 0u);
  box_->Press(buttonType);
  EXPECT_EQ(GetDlgCtrlID(box_->button(buttonType)), UnitBox::kFirstButtonId + int(buttonType));
  RECT client{};
  GetClientRect(designer_->liveWindow(), &client);
  POINT origin{0, 0};
  ClientToScreen(designer_->liveWindow(), &origin);
  // 7 × 20 pixels: too narrow, nothing is asked; the type stays chosen.
  Drag(POINT{origin.x + 180, origin.y + 40}, POINT{origin.x + 187, origin.y + 60});
  EXPECT_TRUE(edits_.requests.empty());
  ASSERT_TRUE(box_->Chosen().has_value());
  // A band from (181, 41) to (243, 70) snaps to (184, 40)-(240, 72).
  Drag(POINT{origin.x + 181, origin.y + 41}, POINT{origin.x + 243, origin.y + 70});
  ASSERT_EQ(edits_.requests.size(), 1u);
  const DesignerRequest& add = edits_.requests[0];
  EXPECT_EQ(add.action, action::kAddUnit);
  EXPECT_EQ(add.library, 0);
  EXPECT_EQ(add.typeIndex, corelib::kTypeButton);
  EXPECT_EQ(add.parent, ItemId());
  EXPECT_FALSE(add.byClick);
  EXPECT_EQ(add.rect, (Rect{184, 40, 240, 72}));
  // Without Shift the box returns to its pointer.
  EXPECT_FALSE(box_->Chosen().has_value());
  // A right click on the canvas drops a chosen type.
  box_->Press(buttonType);
  RECT canvas{};
  GetWindowRect(designer_->canvas(), &canvas);
  MouseAt(POINT{canvas.right - 40, canvas.bottom - 40});
  PumpMessages(50);
  MouseButton(MOUSEEVENTF_RIGHTDOWN);
  MouseButton(MOUSEEVENTF_RIGHTUP);
  PumpMessages(200);
  EXPECT_FALSE(box_->Chosen().has_value());
}

TEST_F(WindowDesignerTest, CanvasScrollsInStepsOfThirtyPixelsAndReturnsWhenTheWindowFits) {
  WindowDef* def = model_.windows().Find(window_);
  const ItemId windowUnit = def->units.IdAt(0);
  auto setHeight = [&](int32_t height) {
    int32_t length = 0;
    const uint8_t* bytes = def->units.Find(windowUnit, &length);
    UnitRecord r;
    ASSERT_TRUE(UnitRecord::Parse(bytes, length, r));
    r.height = height;
    const std::vector<uint8_t> built = r.Build();
    ASSERT_TRUE(def->units.ReplaceRecord(windowUnit, built.data(), int32_t(built.size())));
    designer_->RefreshGeometry({windowUnit});
    PumpMessages(100);
  };
  HWND canvas = designer_->canvas();
  auto windowTop = [&] { return uitest::RectInParent(designer_->liveWindow(), canvas).top; };
  auto verticalRange = [&] {
    int min = 0, max = 0;
    GetScrollRange(canvas, SB_VERT, &min, &max);
    return max;
  };
  RECT outer{};
  GetWindowRect(canvas, &outer);
  const int32_t visible = (outer.bottom - outer.top) - GetSystemMetrics(SM_CYHSCROLL);
  EXPECT_EQ(verticalRange(), 0);
  setHeight(1200);
  const int32_t range = verticalRange();
  EXPECT_EQ(range, ScrollRange(1200, 10, visible));
  ASSERT_GT(range, 6);
  struct Case {
    int request;
    int32_t top;
  } cases[] = {
      {SB_LINEDOWN, 10 - 30},
      {SB_PAGEDOWN, 10 - 6 * 30},
      {SB_LINEUP, 10 - 5 * 30},
      {SB_BOTTOM, 10 - range * 30},
      {SB_PAGEDOWN, 10 - range * 30},  // no further than the range
      {SB_TOP, 10},
      {SB_LINEUP, 10},
  };
  for (const Case& c : cases) {
    SendMessageW(canvas, WM_VSCROLL, MAKEWPARAM(c.request, 0), 0);
    EXPECT_EQ(windowTop(), c.top) << c.request;
  }
  // Scrolled down, the window shrinks to fit: both positions return to 0.
  SendMessageW(canvas, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  setHeight(220);
  EXPECT_EQ(verticalRange(), 0);
  EXPECT_EQ(windowTop(), 10);
}

TEST_F(WindowDesignerTest, AWindowThatCannotBeBuiltReportsItAndClosesItsView) {
  // The check box made a unit of a library the program does not have.
  WindowDef* def = model_.windows().Find(window_);
  int32_t length = 0;
  const uint8_t* bytes = def->units.Find(check_, &length);
  UnitRecord r;
  ASSERT_TRUE(UnitRecord::Parse(bytes, length, r));
  r.type = 0x00050001;
  const std::vector<uint8_t> built = r.Build();
  ASSERT_TRUE(def->units.ReplaceRecord(check_, built.data(), int32_t(built.size())));
  const size_t views = frame_.childCount();
  auto made = std::make_unique<WindowDesigner>(model_, window_, DesignerSettings{}, edits_, doubles_.Services(*box_),
                                               [this] { ++failures_; });
  WindowDesigner* failing = made.get();
  ASSERT_NE(frame_.OpenView(std::move(made), "_启动窗口"), nullptr);
  EXPECT_FALSE(failing->built());
  EXPECT_EQ(failures_, 1);
  EXPECT_EQ(failing->liveWindow(), nullptr);  // nothing of it is left on the canvas
  PumpMessages(300);
  EXPECT_EQ(frame_.childCount(), views);  // its view closed itself
  // The designer that was built goes on working: it takes over the input of its own window.
  Click(CentreOf(designer_->ControlOf(button_)));
  EXPECT_EQ(Selected(), (std::vector<uint32_t>{button_.value}));
}

}  // namespace
}  // namespace lumo::designer
