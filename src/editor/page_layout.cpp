/*
 * Turns the page model's rows into pixel geometry for one font and client width. WrapCodeText
 * breaks a code row's display text into lines, and LayoutCodeRow works out the row's indentation,
 * guide pictures and wrap width before calling it. RowHeight builds on that layout for code rows
 * and on a fixed table row height otherwise; RowTop, HitTest and LastFullyVisibleRow add these
 * heights up from the top row shown. Table cells take their x edges from per-table column widths
 * measured over all the rows of the table. Heights and widths are memoized in mutable maps, so
 * after the page or options change Invalidate must run, or stale values come back.
 */
#include "editor/page_layout.h"

#include <algorithm>

#include "language/code_bytes.h"
#include "language/code_reader.h"
#include "language/code_rows.h"

namespace lumo {

namespace {

bool IsSwitch(char c) { return c == kDraftSwitch || c == kCommentSwitch; }

// Counts bytes, not characters, so a two-byte GBK character counts as two cells, matching the
// widths WrapCodeText uses.
int32_t CellCount(std::string_view s) {
  int32_t n = 0;
  for (char c : s)
    if (!IsSwitch(c)) ++n;
  return n;
}

}  // namespace

std::vector<std::string> WrapCodeText(std::string_view text, int32_t maxChars) {
  std::vector<std::string> out;
  // Raising the width to at least one lets every pass take a character, so the loop always ends.
  if (maxChars < 1) maxChars = 1;
  for (std::string_view rest = text;;) {
    size_t br = rest.find("\r\n");
    std::string_view line = rest.substr(0, br);
    std::string lead;
    // A switch at the very start of a line is held back and put before every piece the line is cut
    // into, so continuation lines keep the line's colour.
    if (!line.empty() && IsSwitch(line.front())) {
      lead = std::string(1, line.front());
      line.remove_prefix(1);
    }
    // This is a do-while, so an empty line, such as one between two "\r\n", still yields one empty
    // output line.
    do {
      // Take characters while they fit, remembering the last space to break after.
      size_t pos = 0, lastSpaceEnd = 0;
      int32_t cells = 0;
      while (pos < line.size()) {
        // A byte of 0x81 or above that has a byte after it starts a two-byte character, which is
        // taken whole; such a byte at the very end of the line counts alone.
        size_t len = uint8_t(line[pos]) >= 0x81 && pos + 1 < line.size() ? 2 : 1;
        if (IsSwitch(line[pos])) len = 1;
        int32_t w = IsSwitch(line[pos]) ? 0 : int32_t(len);
        // Stops before the character that would overflow. A switch has width 0 and never stops the
        // scan.
        if (cells + w > maxChars) break;
        cells += w;
        pos += len;
        if (line[pos - 1] == ' ') lastSpaceEnd = pos;
      }
      // Worked case with maxChars 5 and "ab cdefg": the scan takes "ab cd", stops at "e" and cuts
      // after the space at 3. The result is "ab " followed by "cdefg", which fits exactly.
      size_t cut = pos;
      if (pos < line.size()) {
        if (lastSpaceEnd > 0) cut = lastSpaceEnd;
        // Cut stays 0 only when the first character alone is wider than maxChars, for example a
        // two-byte character with maxChars 1. Taking that character anyway keeps the loop moving
        // forward.
        if (cut == 0) cut = uint8_t(line[0]) >= 0x81 && line.size() > 1 ? 2 : 1;
      }
      out.push_back(lead + std::string(line.substr(0, cut)));
      line.remove_prefix(cut);
    } while (!line.empty());
    if (br == std::string_view::npos) break;
    // Skips the two bytes of "\r\n"; text with no further break ends after its last line.
    rest.remove_prefix(br + 2);
  }
  return out;
}

PageLayout::PageLayout(const Page& page, FontMetrics metrics, int32_t clientWidth,
                       const GuidePictureSource* pictures)
    : page_(page), metrics_(metrics), clientWidth_(clientWidth), pictures_(pictures) {}

// Equal metrics and width keep the caches. Any other change drops them, because every height and
// width depends on these values.
void PageLayout::SetViewport(FontMetrics metrics, int32_t clientWidth) {
  if (metrics.height == metrics_.height && metrics.averageWidth == metrics_.averageWidth &&
      clientWidth == clientWidth_)
    return;
  metrics_ = metrics;
  clientWidth_ = clientWidth;
  Invalidate();
}

void PageLayout::Invalidate() {
  heights_.clear();
  widths_.clear();
}

int32_t PageLayout::TableRowHeight() const {
  // The result is never below the row unit; a font taller than rowUnit - 5 makes the row its
  // height plus 5.
  return std::max(page_.options().rowUnit, metrics_.height + 5);
}

int32_t PageLayout::SeparatorSpace(const RowInfo& info) const {
  // Only the title rows of tables after the page's first take the 4 extra pixels above them.
  return info.rowClass == RowKind::kTitle && !info.firstTableOnPage ? 4 : 0;
}

CodeRowLayout PageLayout::LayoutCodeRow(int32_t row) const {
  CodeRowLayout out;
  RowInfo info = page_.Row(row);
  // Table rows get a default layout with no lines.
  if (info.rowClass != RowKind::kCode && info.rowClass != RowKind::kParameter) return out;
  const EditorOptions& o = page_.options();
  const int32_t cw = std::max(1, metrics_.averageWidth);
  const int32_t unit = o.rowUnit;
  CodeRowText text = page_.CodeText(row);
  out.namePrefix = text.namePrefix;
  out.blank = text.blank;
  int32_t depth = page_.Depth(row);
  // Only parameter rows are indented by their expansion level; statement rows use their depth
  // alone.
  int32_t level = info.rowClass == RowKind::kParameter ? text.expansionLevel : 0;

  // The call whose guide pictures the row shows: the statement's own, or for a parameter row the
  // parameter of its owner's call.
  CodeView code = page_.CodeOfSubprogram(info.subprogramIndex);
  CallRecord call;
  if (info.rowClass == RowKind::kCode) {
    int32_t callPos = CallRecordOfRow(code, info.codeOffset);
    // Calls with a library number at or beyond kLibPointerCall get no library, pictures or repeat
    // flag.
    if (callPos >= 0 && ReadCallRecord(code, callPos, &call) && call.library < kLibPointerCall) {
      out.library = call.library;
      if (pictures_) out.pictures = pictures_->Command(call.library, int32_t(call.command));
      out.variableArguments =
          page_.libraries().RepeatsLastParameter(call.library, int32_t(call.command));
    }
    out.expansion = ExpansionStateAt(code, info.codeOffset);
  } else {
    int32_t argument = 0;
    int32_t owner = page_.ParameterOwner(row, &argument);
    if (owner >= 0) {
      int32_t callPos = CallRecordOfRow(code, page_.Row(owner).codeOffset);
      if (callPos >= 0 && ReadCallRecord(code, callPos, &call) && call.library < kLibPointerCall) {
        out.library = call.library;
        if (pictures_) out.pictures = pictures_->Parameter(call.library, int32_t(call.command), argument);
      }
    }
  }
  // When the options turn guide pictures off, or the command has none, the pictures are cleared
  // and the text starts at rowLeft.
  bool guide = o.guidePictures && out.pictures.any();
  if (!guide) out.pictures = {};

  int32_t insetX = o.InsetX();
  // The usable width is the client width less two average characters, one unit per depth level,
  // one more unit and the inset on both sides. Expanded parameter rows lose a further level + 1
  // units.
  int32_t width = clientWidth_ - 2 * cw - unit * depth - unit - 2 * insetX;
  if (level > 0) width -= (level + 1) * unit;
  width = std::max(width, 1);
  int32_t maxLines = std::max(1, o.wrappedLinesPerRow);
  int64_t textWidth = int64_t(CellCount(text.text)) * cw;
  // Text that would not fit in the allowed lines widens the row instead of wrapping more. With 3
  // lines, width 728 and 300 cells of 8 pixels (2400 > 2184), width becomes 800, wider than the
  // client area.
  if (textWidth > int64_t(maxLines) * width) width = int32_t(textWidth / maxLines);
  // With a guide picture, the picture and inset are taken off the width; without one, one
  // character is kept spare. The result is at least 30 characters and more than three units'
  // worth.
  int32_t n = guide ? (width - insetX - kGuidePictureSize) / cw : width / cw - 1;
  n = std::max({n, 30, 3 * unit / cw + 1});
  out.lines = WrapCodeText(text.text, n);

  // The picture (or the text, when there is none) starts after the left margin, one unit, and one
  // unit per depth and per level.
  out.rowLeft = kContentLeft + unit * (1 + depth + level) + insetX;
  out.textLeft = guide ? out.rowLeft + kGuidePictureSize + o.boxInsetX : out.rowLeft;
  return out;
}

int32_t PageLayout::RowHeight(int32_t row) const {
  auto it = heights_.find(row);
  if (it != heights_.end()) return it->second;
  RowInfo info = page_.Row(row);
  int32_t h = 0;
  // A row with no columns, as for a row outside the page, takes no height.
  if (info.columns.empty()) {
    h = 0;
  } else if (info.rowClass == RowKind::kCode || info.rowClass == RowKind::kParameter) {
    const EditorOptions& o = page_.options();
    int32_t lines = int32_t(LayoutCodeRow(row).lines.size());
    // Each wrapped line takes the font height plus one pixel. The first code row of a subprogram
    // gets an extra lineSpacing above it, which CellRect adds back to its top.
    h = lines * (metrics_.height + 1) + 2 * o.InsetY() + o.lineSpacing;
    if (info.firstCodeRow) h += o.lineSpacing;
  } else {
    h = TableRowHeight() + SeparatorSpace(info);
  }
  heights_.emplace(row, h);
  return h;
}

int32_t PageLayout::RowTop(int32_t topRow, int32_t row) const {
  int32_t y = TopMargin();
  // Rows above the top are placed one rowUnit apart, going upward from the margin. Rows below are
  // found by summing the heights from topRow, so only those rows are measured.
  if (row < topRow) return y - (topRow - row) * page_.options().rowUnit;
  for (int32_t r = topRow; r < row; ++r) y += RowHeight(r);
  return y;
}

const std::vector<int32_t>& PageLayout::ColumnWidths(int32_t titleRow, int32_t rowCount) const {
  auto it = widths_.find(titleRow);
  // The cache is keyed by title row alone, so every call must pass the table's full row count, as
  // TableSpan gives it.
  if (it != widths_.end()) return it->second;
  const int32_t cw = std::max(1, metrics_.averageWidth);
  RowInfo title = page_.Row(titleRow);
  std::vector<int32_t> cells(title.columns.size(), 0);
  for (int32_t r = titleRow; r < titleRow + rowCount; ++r) {
    RowInfo info = page_.Row(r);
    if (info.columns.size() != cells.size()) continue;  // the DLL command's one-cell rows
    for (size_t c = 0; c < cells.size(); ++c) {
      CellContent content = page_.Cell(r, int32_t(c));
      // The title row is included in the loop. A cell's width is its text's byte length, or 2 for
      // a check cell.
      int32_t w = content.checkCell ? 2 : int32_t(content.text.size());
      cells[c] = std::max(cells[c], w);
    }
  }
  std::vector<int32_t> widths;
  // A column is its widest cell (at least 4) plus 2, times the average width. At width 8, a
  // longest text of 6 bytes gives 64 pixels and an empty column 48.
  for (int32_t c : cells) widths.push_back((std::max(c, 4) + 2) * cw);
  return widths_.emplace(titleRow, std::move(widths)).first->second;
}

std::vector<int32_t> PageLayout::CellEdges(int32_t row) const {
  std::vector<int32_t> edges;
  int32_t titleRow = 0, count = 0;
  if (!page_.TableSpan(row, &titleRow, &count)) return edges;
  const std::vector<int32_t>& widths = ColumnWidths(titleRow, count);
  int32_t x = kContentLeft + 4;
  RowInfo info = page_.Row(row);
  if (info.columns.size() == 1 && widths.size() > 1) {
    // A DLL command's library-file or entry row: its title as a label cell, then the value.
    const int32_t cw = std::max(1, metrics_.averageWidth);
    int32_t total = 0;
    for (int32_t w : widths) total += w;
    // The label is the title's bytes plus two. The value is its text plus two, but at least the
    // rest of the table's total width, so the row reaches the table's right edge. Only the label's
    // end and the value's end are returned.
    int32_t label = (int32_t(std::string_view(info.columns[0].title).size()) + 2) * cw;
    int32_t value = int32_t(page_.Cell(row, 0).text.size() + 2) * cw;
    edges = {x + label, x + label + std::max(value, total - label)};
    return edges;
  }
  edges.push_back(x);
  for (int32_t w : widths) edges.push_back(x += w);
  return edges;
}

CanvasRect PageLayout::CellRect(int32_t topRow, int32_t row, int32_t cell) const {
  RowInfo info = page_.Row(row);
  int32_t top = RowTop(topRow, row) + SeparatorSpace(info);
  int32_t bottom = RowTop(topRow, row) + RowHeight(row);
  if (info.rowClass == RowKind::kCode || info.rowClass == RowKind::kParameter) {
    CodeRowLayout l = LayoutCodeRow(row);
    if (info.firstCodeRow) top += page_.options().lineSpacing;
    // A code row has one rectangle reaching nearly to the client edge, whatever cell is asked for;
    // its bottom leaves out the spacing below the row.
    return CanvasRect{l.rowLeft - 2, top, clientWidth_ - 2, bottom - page_.options().lineSpacing};
  }
  std::vector<int32_t> edges = CellEdges(row);
  // A DLL head row's two edges give its value cell, whatever cell index is asked for.
  if (edges.size() == 2 && info.columns.size() == 1)
    return CanvasRect{edges[0], top, edges[1], bottom};
  // An index that lacks a left and a right edge gets an empty rectangle.
  if (cell < 0 || size_t(cell) + 1 >= edges.size()) return CanvasRect{};
  return CanvasRect{edges[size_t(cell)], top, edges[size_t(cell) + 1], bottom};
}

PageLayout::Hit PageLayout::HitTest(int32_t topRow, int32_t x, int32_t y) const {
  Hit hit;
  int32_t top = TopMargin();
  // A point above the first row, or a negative top row, hits nothing.
  if (y < top || topRow < 0) return hit;
  for (int32_t r = topRow; r < page_.RowCount(); ++r) {
    int32_t h = RowHeight(r);
    if (y < top + h) {
      hit.row = r;
      break;
    }
    top += h;
  }
  if (hit.row < 0) return hit;
  RowInfo info = page_.Row(hit.row);
  if (info.rowClass == RowKind::kCode || info.rowClass == RowKind::kParameter) {
    // A code row's one cell covers everything right of the marker column.
    hit.cell = x >= kContentLeft ? 0 : -1;
    return hit;
  }
  for (int32_t c = 0; c < int32_t(info.columns.size()); ++c) {
    CanvasRect r = CellRect(topRow, hit.row, c);
    // A point outside all the cells leaves cell at -1.
    if (x >= r.left && x < r.right) hit.cell = c;
  }
  return hit;
}

// The result is topRow even when that row alone is taller than the viewport. The scan stops at the
// first row whose bottom goes past height.
int32_t PageLayout::LastFullyVisibleRow(int32_t topRow, int32_t height) const {
  int32_t y = TopMargin();
  int32_t last = topRow;
  for (int32_t r = topRow; r < page_.RowCount(); ++r) {
    y += RowHeight(r);
    if (y > height) break;
    last = r;
  }
  return last;
}

}  // namespace lumo
