#pragma once
// The editor's Canvas over a GDI device context: texts through the editor font (GBK shown as
// UTF-16 through code page 936), lines, frames and fills in the scheme's colours, the editor's
// small pictures drawn in code, and the guide pictures from the libraries' image lists.
#include <windows.h>

#include "editor/canvas.h"
#include "model/program_model.h"

namespace lumo {

// The editor font for an option value (0: the default GUI font, 1: the fixed font). The caller
// owns the returned font and deletes it with DeleteObject.
HFONT CreateEditorFont(int fontOption);

class GdiCanvas : public Canvas {
 public:
  // `dc` must have `font` selectable; `clip` is the part to draw. `model` (may be null) gives
  // the libraries' image lists for LibraryPicture.
  GdiCanvas(HDC dc, HFONT font, CanvasRect clip, ProgramModel* model = nullptr);
  ~GdiCanvas() override;
  GdiCanvas(const GdiCanvas&) = delete;
  GdiCanvas& operator=(const GdiCanvas&) = delete;

  FontMetrics Metrics() const override { return metrics_; }
  int32_t TextWidth(std::string_view gbk) const override;
  CanvasRect ClipRect() const override { return clip_; }

  void Fill(const CanvasRect& r, Colour c) override;
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour c, bool dotted) override;
  void Frame(const CanvasRect& r, Colour c, bool dotted) override;
  void Text(int32_t x, int32_t y, std::string_view gbk, Colour c, const CanvasRect& clip) override;
  void Picture(int32_t x, int32_t y, EditorPicture picture, Colour c) override;
  void LibraryPicture(int32_t x, int32_t y, int32_t library, int32_t index, Colour c) override;

 private:
  void Polygon(const POINT* points, int count, Colour c);

  HDC dc_;
  HGDIOBJ oldFont_;
  CanvasRect clip_;
  ProgramModel* model_;
  FontMetrics metrics_;
};

}  // namespace lumo
