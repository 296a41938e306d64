#pragma once
// What the program editor draws on: a surface with the editor's font. The page painter draws
// only through this interface, so painting runs natively in tests and benchmarks (recording or
// counting canvases) and on Windows through a GDI device context.
#include <cstdint>
#include <string_view>

#include "shell/colour_scheme.h"

namespace lumo {

struct CanvasRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool Intersects(const CanvasRect& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

// The small pictures of the editor (marker column, check marks, arrowheads, indicators).
enum class EditorPicture : int32_t {
  kBreakpoint,
  kCurrentRow,
  kCheckMark,
  kArrowUp,
  kArrowDown,
  kArrowRight,
  kVariableArguments,
  kArgumentsOpen,
  kArgumentsClosed,
};

struct FontMetrics {
  int32_t height = 16;        // line height of the font in pixels
  int32_t averageWidth = 8;   // average character width (one byte of GBK text)
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual FontMetrics Metrics() const = 0;
  // Width in pixels of a GBK text in the editor font.
  virtual int32_t TextWidth(std::string_view gbk) const = 0;
  // The part of the surface that must be drawn (everything outside may be skipped).
  virtual CanvasRect ClipRect() const = 0;

  virtual void Fill(const CanvasRect& r, Colour c) = 0;
  virtual void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour c, bool dotted) = 0;
  virtual void Frame(const CanvasRect& r, Colour c, bool dotted) = 0;
  // A GBK text with its top-left corner at (x, y), clipped to `clip`.
  virtual void Text(int32_t x, int32_t y, std::string_view gbk, Colour c, const CanvasRect& clip) = 0;
  virtual void Picture(int32_t x, int32_t y, EditorPicture picture, Colour c) = 0;
  // Picture `index` of library `library`'s image list (the guide pictures of commands), 16
  // pixels wide, drawn in colour `c`; nothing when the library has no such picture.
  virtual void LibraryPicture(int32_t x, int32_t y, int32_t library, int32_t index, Colour c) = 0;
};

}  // namespace lumo
