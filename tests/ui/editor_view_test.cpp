// The program editor's window in the frame: a fixture program imported against the core
// library, shown in an MDI child; keys and clicks move the cursor, the page scrolls to keep it
// in view, Shift selects rows, the prompt line follows the cursor cell, and the page is drawn.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/win32/editor_view.h"
#include "frame_fixture.h"
#include "libraries/model_library_lookup.h"
#include "platform/text_codec.h"
#include "programfile/program_import.h"
#include "records/core_library.h"

namespace lumo {
namespace {

using uitest::PressKey;
using uitest::PumpMessages;

std::string ReadFixture(const std::string& name) {
  // The tests run under Wine: the source tree is on drive Z:.
  std::ifstream file("Z:" LUMO_SOURCE_DIR "/tests/fixtures/programs/" + name, std::ios::binary);
  std::stringstream s;
  s << file.rdbuf();
  return s.str();
}

class EditorViewTest : public uitest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    model_.libraries.push_back("tamrin\r70A140DBBDB707F522344EEE0E783221\r2\r0\r系统核心支持库");
    model_.libraryStates.emplace_back();
    model_.libraryStates[0].info = corelib::Library();
    const std::string text = ReadFixture("guess_number.txt");
    ASSERT_FALSE(text.empty());
    ModelLibraryLookup libs(model_);
    ImportError error;
    ASSERT_TRUE(ImportProgramText(Utf8ToGbk(text), model_, libs, &error))
        << error.message << " line " << error.line;
    CreateFrame(SW_SHOWNORMAL);
    auto view = std::make_unique<EditorView>(model_, PageKind::kProgramSet, model_.programSets().IdAt(0),
                                             EditorOptions{},
                                             [this](const std::string& p) { prompts_.push_back(p); });
    view_ = view.get();
    ASSERT_NE(frame_.OpenView(std::move(view), std::string(model_.programSets().NameAt(0))), nullptr);
    ASSERT_NE(view_->hwnd(), nullptr);
    SetFocus(view_->hwnd());
    PumpMessages(200);
  }
  void TearDown() override {
    frame_.CloseAllViews();
    PumpMessages(50);
    FrameTest::TearDown();
  }
  void Key(UINT vk, bool ctrl = false, bool shift = false) { PressKey(view_->hwnd(), vk, ctrl, shift, false); }
  int32_t Row() const { return view_->state().cursorRow(); }
  int ClientHeight() const {
    RECT rc{};
    GetClientRect(view_->hwnd(), &rc);
    return rc.bottom;
  }
  // The cursor row lies wholly inside the client area.
  bool CursorVisible() const {
    const PageViewState& s = view_->state();
    if (s.cursorRow() < s.topRow()) return false;
    return view_->layout().LastFullyVisibleRow(s.topRow(), ClientHeight()) >= s.cursorRow();
  }

  ProgramModel model_;
  EditorView* view_ = nullptr;
  std::vector<std::string> prompts_;
};

TEST_F(EditorViewTest, KeysMoveTheCursorAndKeepItInView) {
  const int32_t rows = view_->page().RowCount();
  ASSERT_GT(rows, 20);  // more rows than the window shows, so moving must scroll
  ASSERT_EQ(Row(), 0);

  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(Row(), 2);
  Key(VK_UP);
  EXPECT_EQ(Row(), 1);

  // A page down moves by the rows the window shows (less one) and keeps the cursor visible.
  const int32_t before = Row();
  Key(VK_NEXT);
  EXPECT_GT(Row(), before + 1);
  EXPECT_TRUE(CursorVisible());

  Key(VK_END, true);
  EXPECT_EQ(Row(), rows - 1);
  EXPECT_GT(view_->state().topRow(), 0);
  EXPECT_TRUE(CursorVisible());
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_POS;
  GetScrollInfo(view_->hwnd(), SB_VERT, &si);
  EXPECT_EQ(si.nPos, view_->state().topRow());  // the scroll bar follows the page

  Key(VK_PRIOR);
  EXPECT_LT(Row(), rows - 1);
  EXPECT_TRUE(CursorVisible());

  Key(VK_HOME, true);
  EXPECT_EQ(Row(), 0);
  EXPECT_EQ(view_->state().topRow(), 0);

  // Home and End within a table row go to its first and last cell.
  Key(VK_END);
  EXPECT_EQ(view_->state().cursorCell(), view_->page().CellCount(0) - 1);
  Key(VK_HOME);
  EXPECT_EQ(view_->state().cursorCell(), 0);
}

TEST_F(EditorViewTest, ShiftExtendsTheSelectionFromWhereItStarted) {
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_TRUE(view_->state().selection().empty());
  Key(VK_DOWN, false, true);
  Key(VK_DOWN, false, true);
  ASSERT_EQ(view_->state().selection().size(), 1u);
  EXPECT_EQ(view_->state().selection()[0], (RowRange{2, 4}));
  // Back above the anchor: the selection runs from there to the anchor.
  for (int i = 0; i < 3; ++i) Key(VK_UP, false, true);
  ASSERT_EQ(view_->state().selection().size(), 1u);
  EXPECT_EQ(view_->state().selection()[0], (RowRange{1, 2}));
  // A move without Shift drops it.
  Key(VK_DOWN);
  EXPECT_TRUE(view_->state().selection().empty());
}

TEST_F(EditorViewTest, AClickPutsTheCursorOnTheRowUnderIt) {
  const PageLayout& layout = view_->layout();
  const int32_t top = view_->state().topRow();
  // The first code row of the first subprogram, if it is on the screen.
  const int32_t target = view_->page().SubprogramFirstCodeRow(0);
  ASSERT_LE(layout.RowTop(top, target) + layout.RowHeight(target), ClientHeight());
  const CanvasRect cell = layout.CellRect(top, target, 0);
  const int x = cell.left + 4, y = (cell.top + cell.bottom) / 2;
  PostMessageW(view_->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(view_->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  PumpMessages(100);
  EXPECT_EQ(Row(), target);
  // The prompt line shows the cursor cell's prompt.
  ASSERT_FALSE(prompts_.empty());
  EXPECT_EQ(prompts_.back(), view_->page().Prompt(target, 0));
  EXPECT_FALSE(prompts_.back().empty());
}

TEST_F(EditorViewTest, TheCursorOutlineAnimatesAndThePageIsDrawn) {
  Key(VK_DOWN);
  const int32_t tick = view_->cursorTick();
  PumpMessages(EditorView::kCursorTimerMs * 2 + 300);
  EXPECT_GE(view_->cursorTick(), tick + 2);

  // Scroll a little so the screenshot shows code rows, then check the window is really painted:
  // the page shows text (pixels of the normal text colour) on the background colour.
  Key(VK_NEXT);
  PumpMessages(200);
  uitest::SaveScreenshot(L"editor_view");
  uitest::ScreenImage shot;
  ASSERT_TRUE(uitest::CaptureScreen(&shot));
  RECT rc{};
  GetClientRect(view_->hwnd(), &rc);
  POINT origin{0, 0};
  ClientToScreen(view_->hwnd(), &origin);
  const EditorOptions options;
  const COLORREF background = options.colour(kColourNormalBackground);
  const COLORREF text = options.colour(kColourNormalText);
  int backgroundPixels = 0, textPixels = 0, total = 0;
  for (int y = 0; y < rc.bottom; y += 1) {
    for (int x = kContentLeft; x < rc.right; x += 1) {
      const COLORREF p = shot.Pixel(origin.x + x, origin.y + y);
      ++total;
      if (p == background) ++backgroundPixels;
      if (p == text) ++textPixels;
    }
  }
  EXPECT_GT(backgroundPixels, total / 2);
  EXPECT_GT(textPixels, 50);
}

}  // namespace
}  // namespace lumo
