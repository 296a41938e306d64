/*
 * Draws the part of a page that meets the canvas clip rectangle: backgrounds and marker column,
 * then each visible table or code row, then flow lines, then the cursor outline. Paint first
 * collects the visible rows with their pixel tops and heights into places_. PaintFlowLines and its
 * helpers then look up row positions in places_, so they depend on that list being filled first.
 * Each public function builds a short-lived Painter over the layout, view state and extras, and
 * draws through it once.
 */
#include "editor/page_painter.h"

#include <algorithm>
#include <vector>

#include "language/code_bytes.h"
#include "language/code_reader.h"
#include "language/code_rows.h"

namespace lumo {
namespace {

// One drawn row: its index and its top and height in canvas pixels.
struct RowPlace {
  int32_t row = 0;
  int32_t top = 0;
  int32_t height = 0;
};

class Painter {
 public:
  // The clip rectangle is read once here, and every later visibility test uses this copy.
  Painter(const PageLayout& layout, const PageViewState& view, const PaintExtras& extras,
          Canvas& canvas)
      : layout_(layout), page_(layout.page()), o_(page_.options()), view_(view), extras_(extras),
        canvas_(canvas), clip_(canvas.ClipRect()) {}

  int32_t Paint() {
    // Fills reach the wider of the client area and the clip's right edge, so a clip past the
    // client width is still painted.
    const int32_t width = std::max(layout_.clientWidth(), clip_.right);
    // Background, marker column and its 2-pixel edge.
    canvas_.Fill(CanvasRect{kContentLeft, clip_.top, width, clip_.bottom}, C(kColourNormalBackground));
    canvas_.Fill(CanvasRect{0, clip_.top, kMarkerColumnWidth, clip_.bottom}, C(kColourMarkColumn));
    canvas_.Fill(CanvasRect{kMarkerColumnWidth, clip_.top, kContentLeft, clip_.bottom},
                 C(kColourNormalBackground));
    // Walk from the top row shown; skip rows above the clip, stop at the first row below it.
    int32_t y = layout_.TopMargin();
    // For example, with top margin 4, rows 20 pixels high and a clip from 50 to 90, rows start at
    // 4, 24, 44, 64 and 84. The first two end at or above 50 and are skipped, the next three are
    // kept, and the loop stops when y reaches 104.
    for (int32_t r = view_.topRow(); r < page_.RowCount() && y < clip_.bottom; ++r) {
      int32_t h = layout_.RowHeight(r);
      // A row only partly inside the clip is still kept and drawn whole; the canvas clips it.
      if (y + h > clip_.top) places_.push_back(RowPlace{r, y, h});
      y += h;
    }
    // Rows are painted before the flow lines so the lines lie over row backgrounds and selection,
    // and the cursor outline goes on top of both.
    for (const RowPlace& p : places_) PaintRow(p);
    PaintFlowLines();
    PaintCursorOutline();
    return int32_t(places_.size());
  }

  // Also called on its own through the free function with places_ empty, so it measures the cursor
  // row's y itself instead of using places_.
  void PaintCursorOutline() {
    int32_t row = view_.cursorRow();
    if (row < view_.topRow() || row >= page_.RowCount()) return;
    // Only a cursor on a row that reaches into the clip is drawn; the walk stops below the clip.
    int32_t y = layout_.TopMargin();
    for (int32_t r = view_.topRow(); r < row && y < clip_.bottom; ++r) y += layout_.RowHeight(r);
    // The walk stops early once y passes the clip bottom, so y at or below the bottom means the
    // cursor row starts below the clip.
    if (y >= clip_.bottom) return;
    CanvasRect r = layout_.CellRect(view_.topRow(), row, view_.cursorCell());
    if (!r.Intersects(clip_)) return;
    // The animated colour is used only on odd ticks while the window has focus and the option is
    // on, so the outline alternates between the two colours each tick.
    bool animated = o_.animatedCursor && extras_.focused && (extras_.cursorTick & 1) != 0;
    canvas_.Frame(r, C(animated ? kColourAnimatedCursorOutline : kColourStaticCursorOutline), false);
  }

 private:
  // Looks the item up in the colour scheme of the editor options.
  Colour C(ColourItem item) const { return o_.colour(item); }

  // Code and parameter rows take the code path and every other row kind is drawn as a table row.
  // The execution marker is drawn after the row content, 8 pixels above the row's middle in the
  // marker column.
  void PaintRow(const RowPlace& p) {
    RowInfo info = page_.Row(p.row);
    if (info.rowClass == RowKind::kCode || info.rowClass == RowKind::kParameter)
      PaintCodeRow(p, info);
    else
      PaintTableRow(p, info);
    if (p.row == extras_.executionRow)
      canvas_.Picture(2, p.top + p.height / 2 - 8, EditorPicture::kCurrentRow, C(kColourMarkColumn));
  }

  void PaintTableRow(const RowPlace& p, const RowInfo& info) {
    // Content starts below the separator space; the separator itself is a 2-pixel band at the
    // row's top.
    int32_t top = p.top + layout_.SeparatorSpace(info);
    int32_t bottom = p.top + p.height;
    if (layout_.SeparatorSpace(info) > 0)
      canvas_.Fill(CanvasRect{kContentLeft, p.top, std::max(layout_.clientWidth(), clip_.right), p.top + 2},
                   C(kColourSeparatorLines));
    bool selected = info.rowClass == RowKind::kValue && view_.IsSelected(p.row);
    std::vector<int32_t> edges = layout_.CellEdges(p.row);
    // With fewer than two edges there is no cell to draw, so only the separator is painted.
    if (edges.size() < 2) return;
    const FontMetrics m = layout_.metrics();
    // Centres the font height between top and bottom; for example, top 10, bottom 30 and font
    // height 14 give 13.
    int32_t textY = top + (bottom - top - m.height) / 2;
    if (selected)
      canvas_.Fill(CanvasRect{edges.front(), top, edges.back(), bottom}, C(kColourBlockBackground));
    Colour titleColour = C(selected ? kColourBlockKeywordText : kColourKeywordText);
    Colour valueColour = C(selected ? kColourBlockText : kColourNormalText);
    if (info.rowClass == RowKind::kValue && info.columns.size() == 1 && edges.size() == 2) {
      // A DLL command's library-file or entry row: its title as a label left of the value.
      std::string_view label = info.columns[0].title;
      int32_t labelLeft = kContentLeft + 4;
      CanvasRect labelRect{labelLeft, top, edges[0], bottom};
      canvas_.Text(labelLeft + m.averageWidth, textY, label, titleColour, labelRect);
      CanvasRect valueRect{edges[0], top, edges[1], bottom};
      canvas_.Text(edges[0] + m.averageWidth / 2, textY, page_.Cell(p.row, 0).text, valueColour, valueRect);
      // The label's left edge is added to the grid edges, so the label gets a framed cell of its
      // own.
      Grid({labelLeft, edges[0], edges[1]}, top, bottom);
      return;
    }
    // The loop is bounded by both the edge count and the column count. Cells outside the clip are
    // skipped, but the grid is still drawn across the full row.
    for (size_t c = 0; c + 1 < edges.size() && c < info.columns.size(); ++c) {
      CanvasRect cell{edges[c], top, edges[c + 1], bottom};
      if (!cell.Intersects(clip_)) continue;
      CellContent content = page_.Cell(p.row, int32_t(c));
      if (info.rowClass == RowKind::kTitle) {
        int32_t w = canvas_.TextWidth(content.text);
        // Titles are centred in the cell; for example, a 100-pixel cell and 40-pixel text start 30
        // pixels in.
        canvas_.Text(cell.left + (cell.width() - w) / 2, textY, content.text, titleColour, cell);
      } else if (content.checkCell) {
        // An unchecked check cell draws nothing.
        if (content.checked)
          canvas_.Picture(cell.left + (cell.width() - 16) / 2, top + (bottom - top - 16) / 2,
                          EditorPicture::kCheckMark, valueColour);
      } else {
        canvas_.Text(cell.left + m.averageWidth / 2, textY, content.text, valueColour, cell);
      }
    }
    Grid(edges, top, bottom);
  }

  // Does nothing when table lines are off; otherwise draws the top and bottom lines across all
  // cells and a vertical line at every edge.
  void Grid(const std::vector<int32_t>& edges, int32_t top, int32_t bottom) {
    if (!o_.tableLines) return;
    Colour c = C(kColourTableLines);
    canvas_.Line(edges.front(), top, edges.back(), top, c, o_.dottedTableLines);
    canvas_.Line(edges.front(), bottom, edges.back(), bottom, c, o_.dottedTableLines);
    for (int32_t x : edges) canvas_.Line(x, top, x, bottom, c, o_.dottedTableLines);
  }

  void PaintCodeRow(const RowPlace& p, const RowInfo& info) {
    CodeRowLayout l = layout_.LayoutCodeRow(p.row);
    // The first code row of a block gets lineSpacing above it, and every code row keeps
    // lineSpacing free below it.
    int32_t top = p.top + (info.firstCodeRow ? o_.lineSpacing : 0);
    int32_t bottom = p.top + p.height - o_.lineSpacing;
    bool selected = view_.IsSelected(p.row);
    // The row rectangle starts InsetX left of the row's indent and runs to the same right edge as
    // the background.
    CanvasRect rowRect{l.rowLeft - o_.InsetX(), top, std::max(layout_.clientWidth(), clip_.right), bottom};
    if (selected) canvas_.Fill(rowRect, C(kColourBlockBackground));
    if (o_.statementBoxes) canvas_.Frame(rowRect, C(kColourConnectorLines), o_.dottedBoxes);

    CodeView code = page_.CodeOfSubprogram(info.subprogramIndex);
    if (info.rowClass == RowKind::kCode) {
      // A breakpoint comes from the flags of the row's call record; a row with no record, or one
      // that cannot be read, shows no breakpoint.
      int32_t callPos = CallRecordOfRow(code, info.codeOffset);
      CallRecord call;
      if (callPos >= 0 && ReadCallRecord(code, callPos, &call) && (call.flags & kCallBreakpoint))
        canvas_.Picture(2, p.top + p.height / 2 - 8, EditorPicture::kBreakpoint, C(kColourMarkColumn));
      if (l.variableArguments)
        canvas_.Picture(kContentLeft + 10, top, EditorPicture::kVariableArguments, C(kColourGuidePicture));
      if (o_.argumentExpandIndicator && l.expansion != kNoArguments)
        canvas_.Picture(kContentLeft, top,
                        l.expansion == kExpanded ? EditorPicture::kArgumentsOpen
                                                 : EditorPicture::kArgumentsClosed,
                        C(kColourArgumentOpenIndicator));
    }
    const FontMetrics m = layout_.metrics();
    int32_t textTop = top + o_.InsetY();
    if (l.pictures.any()) {
      // pictures.first is stored one higher than the picture index used here.
      int32_t picture = l.pictures.first - 1;
      if (p.row == view_.cursorRow() && o_.animatedGuidePictures && l.pictures.count > 1)
        picture += (extras_.cursorTick / 2) % l.pictures.count;
      // Fonts taller than 13 pixels get the guide picture centred on the first text line; smaller
      // fonts align it to the text top.
      int32_t py = m.height > 13 ? textTop + (m.height - kGuidePictureSize) / 2 : textTop;
      canvas_.LibraryPicture(l.rowLeft, py, l.library, picture,
                             C(selected ? kColourBlockGuidePicture : kColourGuidePicture));
    }
    CanvasRect textClip{kContentLeft, top, std::max(layout_.clientWidth(), clip_.right), bottom};
    int32_t y = textTop;
    // Wrapped lines are spaced one pixel more than the font height.
    for (size_t i = 0; i < l.lines.size(); ++i, y += m.height + 1) {
      std::string_view line = l.lines[i];
      Colour colour = C(selected ? kColourBlockText : kColourNormalText);
      // A leading switch character is removed and picks the draft or remark colour; on a selected
      // row the selection text colour is kept.
      if (!line.empty() && line.front() == kDraftSwitch) {
        line.remove_prefix(1);
        if (!selected) colour = C(kColourDraftText);
      } else if (!line.empty() && line.front() == kCommentSwitch) {
        line.remove_prefix(1);
        if (!selected) colour = C(kColourRemarkText);
      }
      // A line that held only a switch character draws nothing, but y still advances, so later
      // lines keep their places.
      if (line.empty()) continue;
      int32_t x = l.textLeft;
      // The name prefix is coloured apart only on the first line, and only when the line is long
      // enough to hold it.
      if (i == 0 && l.namePrefix > 0 && size_t(l.namePrefix) <= line.size()) {
        std::string_view prefix = line.substr(0, size_t(l.namePrefix));
        canvas_.Text(x, y, prefix, C(selected ? kColourBlockText : kColourParameterNameText), textClip);
        x += canvas_.TextWidth(prefix);
        line.remove_prefix(size_t(l.namePrefix));
      }
      canvas_.Text(x, y, line, colour, textClip);
    }
  }

  // ---- flow lines

  // y of the middle of a row: drawn rows by their place, rows above or below run off the clip.
  int32_t Mid(int32_t row) const {
    for (const RowPlace& p : places_)
      if (p.row == row) return p.top + p.height / 2;
    // Rows that are not drawn are placed 8 pixels beyond the clip edge on their side, so lines to
    // them run out of view instead of stopping short.
    if (places_.empty() || row < places_.front().row) return clip_.top - 8;
    return clip_.bottom + 8;
  }
  // Same lookup as Mid, but returns the row's top edge, which is where down arrows into the next
  // row end.
  int32_t Top(int32_t row) const {
    for (const RowPlace& p : places_)
      if (p.row == row) return p.top;
    if (places_.empty() || row < places_.front().row) return clip_.top - 8;
    return clip_.bottom + 8;
  }
  // For example, with rowUnit 20, level 0 gives kContentLeft + 30 and each deeper level moves 20
  // pixels right.
  int32_t Gutter(int32_t level) const {
    return kContentLeft + o_.rowUnit * (level + 1) + o_.rowUnit / 2;
  }

  void Arrow(int32_t fromX, int32_t row, int32_t toX, bool dotted) {
    int32_t y = Mid(row);
    // The shaft stops 8 pixels short of toX, where the arrow picture sits; when fromX is already
    // that close, only the picture is drawn.
    if (fromX < toX - 8) canvas_.Line(fromX, y, toX - 8, y, C(kColourConnectorLines), dotted);
    canvas_.Picture(toX - 8, y - 4, EditorPicture::kArrowRight, C(kColourConnectorLines));
  }

  // Splits places_ into runs of consecutive code or parameter rows of one subprogram and draws
  // each run's lines. A drawn row that is not code leaves j equal to i and is stepped over.
  void PaintFlowLines() {
    // Code areas of the rows drawn, subprogram by subprogram.
    size_t i = 0;
    while (i < places_.size()) {
      RowInfo first = page_.Row(places_[i].row);
      size_t j = i;
      while (j < places_.size()) {
        RowInfo r = page_.Row(places_[j].row);
        bool code = r.rowClass == RowKind::kCode || r.rowClass == RowKind::kParameter;
        if (!code || r.subprogramIndex != first.subprogramIndex) break;
        ++j;
      }
      if (j > i) {
        PaintAreaLines(first.subprogramIndex, places_[i].row, places_[j - 1].row);
        i = j;
      } else {
        ++i;
      }
    }
  }

  void PaintAreaLines(int32_t sub, int32_t firstRow, int32_t lastRow) {
    const bool dotted = o_.dottedBranchLines;
    const Colour lineColour = C(kColourConnectorLines);
    int32_t areaEnd = page_.SubprogramEndRow(sub);
    if (o_.branchFlowLines) {
      // Only blocks that BlocksAround returns for this row span get lines. Each block's gutter is
      // set by its nesting level.
      for (const PageBlock& b : page_.BlocksAround(sub, firstRow, lastRow)) {
        int32_t x = Gutter(b.level);
        int32_t head = page_.CodeRowAtOrAfter(sub, b.startOffset);
        // A loop gets a line from its head's middle to its tail's middle, short stubs into both
        // rows and an up arrow at the head.
        if (b.kind == kBlockLoop) {
          int32_t tail = page_.CodeRowAtOrAfter(sub, b.endOffset);
          // The tail is clamped to the subprogram's last code row when the end offset maps past
          // it.
          if (tail >= areaEnd) tail = areaEnd - 1;
          canvas_.Line(x, Mid(head), x, Mid(tail), lineColour, dotted);
          canvas_.Line(x, Mid(tail), x + o_.rowUnit / 2, Mid(tail), lineColour, dotted);
          canvas_.Picture(x - 4, Mid(head) - 4, EditorPicture::kArrowUp, lineColour);
          canvas_.Line(x, Mid(head), x + o_.rowUnit / 2, Mid(head), lineColour, dotted);
          continue;
        }
        // Other blocks run down to the top of the first row after the block, or to the middle of
        // the area's last row when nothing follows inside the subprogram, and end in a down arrow.
        int32_t after = page_.CodeRowAtOrAfter(sub, b.endOffset + 1);
        int32_t endY = after < areaEnd ? Top(after) : Mid(areaEnd - 1);
        canvas_.Line(x, Mid(head), x, endY, lineColour, dotted);
        canvas_.Picture(x - 4, endY - 8, EditorPicture::kArrowDown, lineColour);
      }
    }
    for (int32_t r = firstRow; r <= lastRow; ++r) {
      RowInfo info = page_.Row(r);
      // Parameter rows get only an ownership line from their owning statement and never a
      // sequential arrow.
      if (info.rowClass == RowKind::kParameter) {
        if (!o_.parameterOwnershipLines) continue;
        int32_t owner = page_.ParameterOwner(r);
        if (owner < 0) continue;
        CodeRowLayout ownerLayout = layout_.LayoutCodeRow(owner);
        CodeRowLayout l = layout_.LayoutCodeRow(r);
        int32_t x = ownerLayout.rowLeft + 4;
        // When the owner is directly above, the line starts in the spacing below the owner's text;
        // otherwise it starts at the owner's top.
        canvas_.Line(x, Top(owner) + (owner == r - 1 ? layout_.RowHeight(owner) - o_.lineSpacing : 0),
                     x, Mid(r), lineColour, false);
        Arrow(x, r, l.rowLeft - 2, false);
        continue;
      }
      // The markers before a row decide whether it is an else or default entry, a case entry, or
      // comes right after a switch marker.
      std::string_view markers = page_.MarkersBefore(r);
      bool elseEntry = markers.find(char(kEndThen)) != std::string_view::npos ||
                       markers.find(char(kLineDefault)) != std::string_view::npos;
      bool caseEntry = markers.find(char(kEndCase)) != std::string_view::npos &&
                       page_.CodeOfSubprogram(sub).At(info.codeOffset) == kLineCase;
      CodeRowLayout l = layout_.LayoutCodeRow(r);
      int32_t depth = page_.Depth(r);
      if (elseEntry || caseEntry) {
        // The row after 否则 or 默认 gets its small entry arrow even without flow lines.
        if (o_.branchFlowLines) Arrow(Gutter(std::max(0, depth - 2)), r, l.rowLeft, dotted);
        else if (elseEntry) canvas_.Picture(l.rowLeft - 10, Mid(r) - 4, EditorPicture::kArrowRight, lineColour);
      }
      // A sequential arrow marks a row that simply follows the previous statement: never on the
      // first code row, on entry rows or after a switch marker.
      if (o_.sequentialFlowLines && r > page_.SubprogramFirstCodeRow(sub) && !elseEntry &&
          !caseEntry && markers.find(char(kLineSwitch)) == std::string_view::npos) {
        // Parameter rows are skipped backward, so the statement checked is the one these
        // parameters belong to.
        int32_t previous = r - 1;
        while (previous > page_.SubprogramFirstCodeRow(sub) &&
               page_.Row(previous).rowClass == RowKind::kParameter)
          --previous;
        uint8_t kind = page_.CodeOfSubprogram(sub).At(page_.Row(previous).codeOffset);
        bool branchStart = kind == kLineIf || kind == kLineIfTrue || kind == kLineCase;
        // A row that follows an if, if-true or case statement gets no sequential arrow, because
        // that statement starts a branch.
        if (!branchStart) {
          int32_t x = l.rowLeft + 4;
          canvas_.Line(x, Top(r), x, Top(r) + o_.lineSpacing, lineColour, false);
          canvas_.Picture(x - 4, Top(r) + o_.lineSpacing - 4, EditorPicture::kArrowDown, lineColour);
        }
      }
    }
  }

  const PageLayout& layout_;
  const Page& page_;
  const EditorOptions& o_;
  const PageViewState& view_;
  const PaintExtras& extras_;
  Canvas& canvas_;
  CanvasRect clip_;
  std::vector<RowPlace> places_;
};

}  // namespace

// Each call uses a fresh Painter, so places_ never carries over between paints.
int32_t PaintPage(const PageLayout& layout, const PageViewState& view, const PaintExtras& extras,
                  Canvas& canvas) {
  return Painter(layout, view, extras, canvas).Paint();
}

// This path never fills places_; PaintCursorOutline measures rows on its own.
void PaintCursorOutline(const PageLayout& layout, const PageViewState& view,
                        const PaintExtras& extras, Canvas& canvas) {
  Painter(layout, view, extras, canvas).PaintCursorOutline();
}

}  // namespace lumo
