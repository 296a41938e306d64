// Painting a page through a recording canvas, and the view state (selection, edit state).
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/page_layout.h"
#include "editor/page_painter.h"
#include "editor/page_view_state.h"
#include "language/code_bytes.h"
#include "model/container_record.h"
#include "native/editor/page_fixture.h"

namespace lumo::test {
namespace {

// Layout width for every page built here; each clip spans the full width too, so only the vertical
// extent of a clip decides which rows are drawn.
constexpr int32_t kWidth = 1024;

// The members are declared in dependency order and C++ constructs them in that order: `page` reads
// `program`'s model and libs, while `layout` and `view` both wrap `page`. Reordering the
// declarations would build from members that do not exist yet.
struct PaintedPage {
  ImportedProgram program{ReadFixture("guess_number.txt")};
  Page page{program.model, program.libs, PageKind::kProgramSet, program.FirstSet()};
  PageLayout layout{page, FontMetrics{}, kWidth};
  PageViewState view{page};

  // Each call records a fresh paint of the current layout and view state. Changes made between
  // calls, such as scrolling, selecting or new options, show up in the next canvas.
  RecordingCanvas Paint(CanvasRect clip, PaintExtras extras = {}) {
    RecordingCanvas canvas(clip);
    PaintPage(layout, view, extras, canvas);
    return canvas;
  }
  // The layout is invalidated after the page takes the options, so later heights and positions are
  // measured under the new options rather than the old ones.
  void SetOptions(const EditorOptions& o) {
    page.SetOptions(o);
    layout.Invalidate();
  }
  // Sets the breakpoint flag of a statement row in place (flags at call record + 6).
  void SetBreakpoint(int32_t row) {
    RowInfo info = page.Row(row);
    Subprogram* sub = program.model.subprograms().Find(info.owner);
    // The flag is OR-ed in, so the call's other flag bits are kept and setting it twice changes
    // nothing more. The bytes are written directly into the statements block, not through any edit
    // object.
    sub->Block(kBlockStatements).data()[info.codeOffset + 1 + 6] |= kCallBreakpoint;
  }
};

TEST(PagePaint, DrawsOnlyRowsThatMeetTheClip) {
  PaintedPage p;
  ASSERT_TRUE(p.program.ok) << p.program.message;
  p.view.ScrollTo(p.page.SubprogramFirstCodeRow(0));
  // A band in the middle of the window: every text drawn lies in a row that meets it.
  CanvasRect clip{0, 200, kWidth, 260};
  RecordingCanvas canvas = p.Paint(clip);
  ASSERT_FALSE(canvas.texts.empty());
  // Rows are rebuilt independently: y starts at the top margin and grows by each row's height from
  // the view's top row.
  int32_t top = p.layout.TopMargin();
  std::vector<std::pair<int32_t, int32_t>> rows;  // [top, bottom) of rows meeting the clip
  // The walk stops once a row's top reaches the clip's bottom. A row is kept when its bottom
  // passes the clip's top. Example: a row at [190, 210) meets the clip [200, 260) because 210 >
  // 200.
  for (int32_t r = p.view.topRow(); r < p.page.RowCount() && top < clip.bottom; ++r) {
    int32_t h = p.layout.RowHeight(r);
    if (top + h > clip.top) rows.push_back({top, top + h});
    top += h;
  }
  for (const DrawnText& t : canvas.texts) {
    // Each row is a half-open range, so a text whose y equals a row's bottom counts as lying in
    // the next row.
    bool inside = std::any_of(rows.begin(), rows.end(),
                              [&](auto r) { return t.y >= r.first && t.y < r.second; });
    EXPECT_TRUE(inside) << t.text << " at y " << t.y;
  }
  // The whole window draws more rows than the band.
  EXPECT_GT(p.Paint({0, 0, kWidth, 768}).texts.size(), canvas.texts.size());
}

TEST(PagePaint, ColoursOfTitlesCodeDraftsCommentsAndSelection) {
  PaintedPage p;
  ASSERT_TRUE(p.program.ok) << p.program.message;
  const EditorOptions& o = p.page.options();
  RecordingCanvas top = p.Paint({0, 0, kWidth, 768});
  const DrawnText* title = top.FindText("程序集名");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->colour, o.colour(kColourKeywordText));
  const DrawnText* value = top.FindText("程序集1");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->colour, o.colour(kColourNormalText));
  EXPECT_LT(title->y, value->y);

  // Both rows are looked up before scrolling. Scrolling to the earlier of the two, with a
  // 2000-pixel clip, puts both on the canvas.
  int32_t draft = FindRow(p.page, "※草稿：");
  int32_t comment = FindRow(p.page, "输出调试文本");
  p.view.ScrollTo(std::min(draft, comment));
  RecordingCanvas code = p.Paint({0, 0, kWidth, 2000});
  const DrawnText* draftText = code.FindText("※草稿：返回");
  ASSERT_NE(draftText, nullptr);
  EXPECT_EQ(draftText->colour, o.colour(kColourDraftText));
  // The `'\x06'` byte is part of the row's text but must not appear in what is drawn.
  EXPECT_EQ(draftText->text.find('\x06'), std::string::npos) << "the switch is not drawn";
  const DrawnText* commentText = code.FindText("　※备注：超过常量");
  const DrawnText* statement = code.FindText("输出调试文本(");
  ASSERT_NE(commentText, nullptr);
  ASSERT_NE(statement, nullptr);
  EXPECT_EQ(commentText->colour, o.colour(kColourRemarkText));
  EXPECT_GT(commentText->y, statement->y) << "the comment is on its own line";

  // A selected code row is filled with the block background and drawn in the block colour.
  p.view.AddSelection(comment, comment);
  RecordingCanvas selected = p.Paint({0, 0, kWidth, 2000});
  const DrawnText* s = selected.FindText("输出调试文本(");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->colour, o.colour(kColourBlockText));
  // A fill counts only if it has the block background colour and its vertical span contains the y
  // of the statement text.
  EXPECT_TRUE(std::any_of(selected.fills.begin(), selected.fills.end(), [&](auto& f) {
    return f.second == o.colour(kColourBlockBackground) && f.first.top <= s->y && s->y < f.first.bottom;
  }));
}

TEST(PagePaint, EntryArrowsAfterElseAndDefaultWithFlowLinesOff) {
  PaintedPage p;
  ASSERT_TRUE(p.program.ok) << p.program.message;
  EditorOptions o;
  // All three kinds of connector lines are switched off together. `o` otherwise keeps default
  // colours, so `o.colour` below gives the same colour the page uses.
  o.branchFlowLines = o.sequentialFlowLines = o.parameterOwnershipLines = false;
  p.SetOptions(o);
  p.view.ScrollTo(p.page.SubprogramFirstCodeRow(0));
  // The search starts at the view's top row, which is the first code row of subprogram 0.
  int32_t defaultRow = FindRow(p.page, "“猜中了", p.view.topRow());
  ASSERT_GE(defaultRow, 0);
  RecordingCanvas canvas = p.Paint({0, 0, kWidth, 4000});
  // `RowTop` gives the row's y when the view starts at the given top row. That is the same
  // coordinate the painter used for the canvas.
  int32_t top = p.layout.RowTop(p.view.topRow(), defaultRow);
  int32_t bottom = top + p.layout.RowHeight(defaultRow);
  // Counts right-arrow pictures whose y lies in [t, b), so only the arrows of one row are counted.
  auto arrowsIn = [&](const RecordingCanvas& c, int32_t t, int32_t b) {
    return std::count_if(c.pictures.begin(), c.pictures.end(), [&](const DrawnPicture& x) {
      return x.picture == EditorPicture::kArrowRight && x.y >= t && x.y < b;
    });
  };
  EXPECT_EQ(arrowsIn(canvas, top, bottom), 1);
  EXPECT_FALSE(std::any_of(canvas.lines.begin(), canvas.lines.end(), [&](const DrawnLine& l) {
    return l.colour == o.colour(kColourConnectorLines);
  })) << "no flow lines";
  // A row that starts no branch gets no arrow.
  int32_t plain = FindRow(p.page, "次数 ＋ 1", p.view.topRow());
  int32_t plainTop = p.layout.RowTop(p.view.topRow(), plain);
  EXPECT_EQ(arrowsIn(canvas, plainTop, plainTop + p.layout.RowHeight(plain)), 0);

  // With branch flow lines the blocks get their lines in the connector colour, dotted.
  p.SetOptions(EditorOptions{});
  RecordingCanvas flow = p.Paint({0, 0, kWidth, 4000});
  EXPECT_TRUE(std::any_of(flow.lines.begin(), flow.lines.end(), [&](const DrawnLine& l) {
    return l.colour == p.page.options().colour(kColourConnectorLines) && l.dotted && l.x1 == l.x2;
  }));
}

TEST(PagePaint, BreakpointsAreDrawnOnlyForRowsInView) {
  PaintedPage p;
  ASSERT_TRUE(p.program.ok) << p.program.message;
  int32_t first = p.page.SubprogramFirstCodeRow(0);
  p.SetBreakpoint(first);
  p.view.ScrollTo(first);
  auto breakpoints = [](const RecordingCanvas& c) {
    return std::count_if(c.pictures.begin(), c.pictures.end(),
                         [](const DrawnPicture& x) { return x.picture == EditorPicture::kBreakpoint; });
  };
  EXPECT_EQ(breakpoints(p.Paint({0, 0, kWidth, 768})), 1);
  // With the top row one past the breakpoint row, that row lies above the view. A clip covering
  // the whole window still draws no breakpoint.
  p.view.ScrollTo(first + 1);  // the row is scrolled out of view
  EXPECT_EQ(breakpoints(p.Paint({0, 0, kWidth, 768})), 0);
}

TEST(PageViewState, SelectionMergesOverlappingAndAdjacentRanges) {
  PaintedPage p;
  ASSERT_TRUE(p.program.ok) << p.program.message;
  // Ranges are inclusive at both ends.
  p.view.AddSelection(10, 12);
  p.view.AddSelection(20, 22);
  // `{13, 14}` touches `{10, 12}` with no row in between, so the two merge into `{10, 14}`.
  p.view.AddSelection(13, 14);  // adjacent to the first
  EXPECT_EQ(p.view.selection(), (std::vector<RowRange>{{10, 14}, {20, 22}}));
  // The reversed pair is treated as `{11, 21}`. It overlaps both `{10, 14}` and `{20, 22}`, and
  // all three become one range, `{10, 22}`.
  p.view.AddSelection(21, 11);  // reversed, overlapping both
  EXPECT_EQ(p.view.selection(), (std::vector<RowRange>{{10, 22}}));
  EXPECT_TRUE(p.view.IsSelected(16));
  EXPECT_FALSE(p.view.IsSelected(23));
}

TEST(PageViewState, EditStateSurvivesEditsElsewhereOnThePage) {
  PaintedPage p;
  ASSERT_TRUE(p.program.ok) << p.program.message;
  int32_t second = p.page.SubprogramFirstRow(1);
  int32_t code = FindRow(p.page, "文本 ＝ 提示", p.page.SubprogramFirstCodeRow(1));
  ASSERT_GE(code, 0);
  p.view.SetCursor(code, 0);
  p.view.AddSelection(second + 3, second + 3);  // the parameter row
  p.view.AddSelection(1, 1);                      // the program set's row
  std::vector<uint8_t> block = p.view.WriteEditState();
  // With this cursor and two selected ranges the expected size is 1 + 4 + 6 + 1 + 2 * 12 = 36
  // bytes.
  EXPECT_EQ(block.size(), 1 + 4 + 6 + 1 + 2 * 12u);

  // A new local of the first subprogram and a new program-set variable add rows above.
  Subprogram* first = p.program.model.subprograms().Find(p.page.SubprogramId(0));
  ContainerRecord local;
  local.name = "新容器";
  local.type = kTypeInt;
  AddContainer(first->locals, local, kTagLocalVariable);
  // The page must be rebuilt before a new view state restores from it, so the restored rows
  // include the added local.
  p.page.Rebuild();
  PageViewState restored(p.page);
  ASSERT_TRUE(restored.RestoreEditState(block.data(), block.size()));
  // The added local is in subprogram 0, which comes before subprogram 1. Everything in subprogram
  // 1 therefore moves down one row, including the cursor.
  EXPECT_EQ(restored.cursorRow(), code + 1);
  EXPECT_EQ(p.page.Cell(restored.cursorRow(), 0).text, "文本 ＝ 提示");
  // Row 1 lies above the added row and keeps its number; `second + 3` becomes `second + 4`. Ranges
  // come back in ascending row order.
  EXPECT_EQ(restored.selection(), (std::vector<RowRange>{{1, 1}, {second + 4, second + 4}}));

  // A block of another page changes nothing; a position whose subprogram is gone becomes row 0.
  Page globals(p.program.model, p.program.libs, PageKind::kGlobals);
  PageViewState other(globals);
  EXPECT_FALSE(other.RestoreEditState(block.data(), block.size()));
  std::vector<uint8_t> gone = block;
  gone[5] = 9;  // subprogram index 9
  gone[6] = 0;
  // Cutting the block to 12 bytes drops its selection part, so the restored selection is empty as
  // well as the cursor going to row 0.
  gone.resize(12);
  ASSERT_TRUE(restored.RestoreEditState(gone.data(), gone.size()));
  EXPECT_EQ(restored.cursorRow(), 0);
  EXPECT_TRUE(restored.selection().empty());
}

TEST(PageViewState, CodePositionWhoseOffsetNoLongerStartsARowGoesToTheLastCodeRow) {
  PaintedPage p;
  ASSERT_TRUE(p.program.ok) << p.program.message;
  // The offset is one past the start of subprogram 1's first code row, so no row starts there.
  RowPosition stale{1, p.page.Row(p.page.SubprogramFirstCodeRow(1)).codeOffset + 1};
  EXPECT_EQ(p.view.RowOfPosition(stale), p.page.SubprogramEndRow(1) - 1);
  int32_t row = p.page.SubprogramFirstRow(1) + 3;
  EXPECT_EQ(p.view.RowOfPosition(p.view.PositionOfRow(row)), row);
  // The parameter row, three rows into subprogram 1, maps to this position, and mapping it back
  // gives the same row.
  EXPECT_EQ(p.view.PositionOfRow(row), (RowPosition{-3, 3}));
}

TEST(PageLayout, WrapsAtSpacesAndLineBreaksWithoutSplittingCharacters) {
  // At width 8, "aaa bbb " breaks after its space and the CR LF ends "ccc" without being kept. The
  // four wide characters each count as two, so they fill width 8 exactly.
  std::vector<std::string> lines = WrapCodeText("aaa bbb ccc\r\n\x07甲乙丙丁", 8);
  EXPECT_EQ(lines, (std::vector<std::string>{"aaa bbb ", "ccc", "\x07甲乙丙丁"}));
  // A two-byte character never splits; the switch takes no width and carries on.
  EXPECT_EQ(WrapCodeText("\x07甲乙丙", 3), (std::vector<std::string>{"\x07甲", "\x07乙", "\x07丙"}));
}

TEST(PageLayout, HitTestFindsTheRowAndCellUnderAPoint) {
  PaintedPage p;
  ASSERT_TRUE(p.program.ok) << p.program.message;
  for (int32_t row : {1, 3, p.page.SubprogramFirstCodeRow(0)}) {
    for (int32_t cell = 0; cell < p.page.CellCount(row); ++cell) {
      CanvasRect r = p.layout.CellRect(0, row, cell);
      // The point is the centre of the cell's rectangle. Both calls use top row 0, so they share
      // the same scroll position.
      PageLayout::Hit hit = p.layout.HitTest(0, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
      EXPECT_EQ(hit.row, row);
      EXPECT_EQ(hit.cell, cell);
    }
  }
  // y = 5 lies in the top margin, above every row.
  EXPECT_EQ(p.layout.HitTest(0, 100, 5).row, -1) << "above the first row";
}

}  // namespace
}  // namespace lumo::test

namespace lumo::test {
namespace {

TEST(PageViewState, ScrollingBringsTheCursorRowIntoViewInWholeRows) {
  PaintedPage p;
  ASSERT_TRUE(p.program.ok) << p.program.message;
  const int32_t height = 300;
  int32_t last = p.page.RowCount() - 1;
  p.view.SetCursor(last, 0);
  // The last row is below a 300-pixel window that starts at row 0, so the view must scroll down.
  p.view.ScrollCursorIntoView(p.layout, height);
  EXPECT_GT(p.view.topRow(), 0);
  EXPECT_LE(p.layout.RowTop(p.view.topRow(), last) + p.layout.RowHeight(last), height);
  // Starting one row earlier would push the last row's bottom past the window. The chosen top row
  // is therefore the smallest that shows it whole.
  EXPECT_GT(p.layout.RowTop(p.view.topRow() - 1, last) + p.layout.RowHeight(last), height)
      << "the least scroll that shows the row";
  p.view.SetCursor(2, 0);
  p.view.ScrollCursorIntoView(p.layout, height);
  // A cursor row above the view becomes the top row itself.
  EXPECT_EQ(p.view.topRow(), 2);
}

}  // namespace
}  // namespace lumo::test
