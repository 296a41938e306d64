#pragma once
// Pixel layout of a page for one viewport (font metrics and client width): row heights, the
// wrapping of code rows, table column positions, the rectangle of a cell and hit testing. The
// page is scrolled in whole rows, so every position is measured from the top row shown; only
// the rows between the top row and the point asked for are ever measured. Row heights and table
// column widths are cached until the viewport, the options or the page change (Invalidate).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/canvas.h"
#include "editor/guide_pictures.h"
#include "editor/page_model.h"

namespace lumo {

// Geometry constants of the editor window.
inline constexpr int32_t kMarkerColumnWidth = 20;  // the marker column at the left edge
inline constexpr int32_t kContentLeft = 22;        // content starts right of marker column + 2
inline constexpr int32_t kGuidePictureSize = 16;

// A wrapped code row.
struct CodeRowLayout {
  std::vector<std::string> lines;  // each may begin with kDraftSwitch or kCommentSwitch
  int32_t namePrefix = 0;          // bytes of the first line drawn in the parameter-name colour
  int32_t textLeft = 0;            // x of the text (after a guide picture)
  int32_t rowLeft = 0;             // x where the row's indentation ends (the picture's place)
  bool blank = false;
  GuidePictureRange pictures;      // the guide pictures drawn before the text, when any
  int32_t library = -1;            // their library
  bool variableArguments = false;  // the called command repeats its last parameter
  int32_t expansion = 0;           // statement rows: ExpansionState of the call
};

// Breaks a display text into lines of at most `maxChars` character cells (bytes of GBK text):
// after a space when possible, never inside a two-byte character; "\r\n" always starts a new
// line; the colour switches 0x06 and 0x07 take no width and carry over to the continuation
// lines of their line.
std::vector<std::string> WrapCodeText(std::string_view text, int32_t maxChars);

class PageLayout {
 public:
  PageLayout(const Page& page, FontMetrics metrics, int32_t clientWidth,
             const GuidePictureSource* pictures = nullptr);

  void SetViewport(FontMetrics metrics, int32_t clientWidth);
  // Drops cached heights and widths (after Page::Rebuild or an options change).
  void Invalidate();
  const Page& page() const { return page_; }
  FontMetrics metrics() const { return metrics_; }
  int32_t clientWidth() const { return clientWidth_; }

  // The first row starts this far below the top edge.
  int32_t TopMargin() const { return page_.options().rowUnit; }
  int32_t RowHeight(int32_t row) const;
  // y of `row`'s top edge when `topRow` is the first row shown (row >= topRow; rows above the
  // top row are not shown and give the top margin less their distance in rows, a negative-ish
  // value only used to run lines off the top).
  int32_t RowTop(int32_t topRow, int32_t row) const;
  // Height of a table row (title rows of tables after the first also hold the separator).
  int32_t TableRowHeight() const;
  int32_t SeparatorSpace(const RowInfo& info) const;

  CodeRowLayout LayoutCodeRow(int32_t row) const;
  // x positions of the cell edges of a table row: cells + 1 values.
  std::vector<int32_t> CellEdges(int32_t row) const;
  // The rectangle of a cell (code rows: the text area of the row).
  CanvasRect CellRect(int32_t topRow, int32_t row, int32_t cell) const;

  struct Hit {
    int32_t row = -1;
    int32_t cell = -1;
  };
  // The row and cell under a point (cell -1 when the point is left of or between cells).
  Hit HitTest(int32_t topRow, int32_t x, int32_t y) const;
  // The last row that ends inside a viewport of `height` pixels from `topRow` (at least topRow).
  int32_t LastFullyVisibleRow(int32_t topRow, int32_t height) const;

 private:
  const std::vector<int32_t>& ColumnWidths(int32_t titleRow, int32_t rowCount) const;

  const Page& page_;
  FontMetrics metrics_;
  int32_t clientWidth_;
  const GuidePictureSource* pictures_;
  mutable std::unordered_map<int32_t, int32_t> heights_;
  mutable std::unordered_map<int32_t, std::vector<int32_t>> widths_;
};

}  // namespace lumo
