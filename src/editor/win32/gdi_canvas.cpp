#include "editor/win32/gdi_canvas.h"

#include <commctrl.h>

#include <string>

#include "shell/win32/library_images.h"
#include "shell/win32/wide_text.h"

namespace lumo {

HFONT CreateEditorFont(int fontOption) {
  // Both choices are a CJK face at the size the frame uses; the fixed choice is its fixed-pitch
  // variant, so that columns of text line up.
  const wchar_t* face = fontOption == 1 ? L"新宋体" : L"宋体";
  const DWORD pitch = fontOption == 1 ? FIXED_PITCH : DEFAULT_PITCH;
  return CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch, face);
}

GdiCanvas::GdiCanvas(HDC dc, HFONT font, CanvasRect clip, ProgramModel* model)
    : dc_(dc), oldFont_(SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT))),
      clip_(clip), model_(model) {
  SetBkMode(dc_, TRANSPARENT);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc_, &tm);
  metrics_.height = tm.tmHeight > 0 ? tm.tmHeight : 16;
  // One byte of GBK text: half the width of a Chinese character, which keeps wrapping by bytes
  // in step with what is drawn.
  SIZE wide{};
  if (GetTextExtentPoint32W(dc_, L"中", 1, &wide) && wide.cx >= 2) {
    metrics_.averageWidth = (wide.cx + 1) / 2;
  } else {
    metrics_.averageWidth = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8;
  }
}

GdiCanvas::~GdiCanvas() { SelectObject(dc_, oldFont_); }

int32_t GdiCanvas::TextWidth(std::string_view gbk) const {
  if (gbk.empty()) return 0;
  const std::wstring text = WideFromGbk(gbk);
  SIZE size{};
  if (!GetTextExtentPoint32W(dc_, text.c_str(), int(text.size()), &size)) return 0;
  return size.cx;
}

void GdiCanvas::Fill(const CanvasRect& r, Colour c) {
  if (r.width() <= 0 || r.height() <= 0) return;
  const RECT rc{r.left, r.top, r.right, r.bottom};
  // ETO_OPAQUE with no text fills without making a brush.
  SetBkColor(dc_, c);
  ExtTextOutW(dc_, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
}

void GdiCanvas::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour c, bool dotted) {
  if (!dotted) {
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = SelectObject(dc_, pen);
    MoveToEx(dc_, x1, y1, nullptr);
    LineTo(dc_, x2, y2);
    SetPixel(dc_, x2, y2, c);  // LineTo leaves out the last point
    SelectObject(dc_, old);
    DeleteObject(pen);
    return;
  }
  // Every other pixel, the same on every display driver (PS_DOT is not).
  const int dx = x2 > x1 ? 1 : (x2 < x1 ? -1 : 0);
  const int dy = y2 > y1 ? 1 : (y2 < y1 ? -1 : 0);
  if (dx != 0 && dy != 0) {
    // Diagonal dotted lines do not occur; draw them solid.
    Line(x1, y1, x2, y2, c, false);
    return;
  }
  int x = x1, y = y1;
  for (int i = 0;; ++i) {
    if (i % 2 == 0) SetPixel(dc_, x, y, c);
    if (x == x2 && y == y2) break;
    x += dx;
    y += dy;
  }
}

void GdiCanvas::Frame(const CanvasRect& r, Colour c, bool dotted) {
  if (r.width() <= 0 || r.height() <= 0) return;
  const int32_t right = r.right - 1, bottom = r.bottom - 1;
  Line(r.left, r.top, right, r.top, c, dotted);
  Line(right, r.top, right, bottom, c, dotted);
  Line(right, bottom, r.left, bottom, c, dotted);
  Line(r.left, bottom, r.left, r.top, c, dotted);
}

void GdiCanvas::Text(int32_t x, int32_t y, std::string_view gbk, Colour c, const CanvasRect& clip) {
  if (gbk.empty()) return;
  const std::wstring text = WideFromGbk(gbk);
  const RECT rc{clip.left, clip.top, clip.right, clip.bottom};
  SetTextColor(dc_, c);
  ExtTextOutW(dc_, x, y, ETO_CLIPPED, &rc, text.c_str(), UINT(text.size()), nullptr);
}

void GdiCanvas::Polygon(const POINT* points, int count, Colour c) {
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HBRUSH brush = CreateSolidBrush(c);
  HGDIOBJ oldPen = SelectObject(dc_, pen);
  HGDIOBJ oldBrush = SelectObject(dc_, brush);
  ::Polygon(dc_, points, count);
  SelectObject(dc_, oldBrush);
  SelectObject(dc_, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void GdiCanvas::Picture(int32_t x, int32_t y, EditorPicture picture, Colour c) {
  switch (picture) {
    case EditorPicture::kBreakpoint: {  // a red disc in a 16-pixel square
      HBRUSH brush = CreateSolidBrush(RGB(200, 0, 0));
      HPEN pen = CreatePen(PS_SOLID, 1, RGB(128, 0, 0));
      HGDIOBJ oldPen = SelectObject(dc_, pen);
      HGDIOBJ oldBrush = SelectObject(dc_, brush);
      Ellipse(dc_, x + 3, y + 3, x + 14, y + 14);
      SelectObject(dc_, oldBrush);
      SelectObject(dc_, oldPen);
      DeleteObject(pen);
      DeleteObject(brush);
      break;
    }
    case EditorPicture::kCurrentRow: {  // a yellow arrow pointing right
      const POINT p[] = {{x + 2, y + 5}, {x + 8, y + 5}, {x + 8, y + 2}, {x + 14, y + 8},
                         {x + 8, y + 14}, {x + 8, y + 11}, {x + 2, y + 11}};
      Polygon(p, 7, RGB(255, 220, 0));
      Line(x + 2, y + 5, x + 8, y + 5, RGB(0, 0, 0), false);
      break;
    }
    case EditorPicture::kCheckMark: {  // a tick in a 16-pixel square
      for (int t = 0; t < 2; ++t) {
        Line(x + 3, y + 7 + t, x + 6, y + 10 + t, c, false);
        Line(x + 6, y + 10 + t, x + 12, y + 4 + t, c, false);
      }
      break;
    }
    case EditorPicture::kArrowUp: {  // 8 by 8, tip at the top
      const POINT p[] = {{x + 4, y}, {x + 8, y + 6}, {x, y + 6}};
      Polygon(p, 3, c);
      break;
    }
    case EditorPicture::kArrowDown: {  // 8 by 8, tip at the bottom
      const POINT p[] = {{x, y + 2}, {x + 8, y + 2}, {x + 4, y + 8}};
      Polygon(p, 3, c);
      break;
    }
    case EditorPicture::kArrowRight: {  // 8 by 8, tip at the right
      const POINT p[] = {{x + 2, y}, {x + 8, y + 4}, {x + 2, y + 8}};
      Polygon(p, 3, c);
      break;
    }
    case EditorPicture::kVariableArguments: {  // three dots
      for (int i = 0; i < 3; ++i) {
        const CanvasRect dot{x + i * 3, y + 6, x + i * 3 + 2, y + 8};
        Fill(dot, c);
      }
      break;
    }
    case EditorPicture::kArgumentsOpen:
    case EditorPicture::kArgumentsClosed: {  // a small box with a minus or a plus
      Frame({x, y + 2, x + 9, y + 11}, c, false);
      Line(x + 2, y + 6, x + 6, y + 6, c, false);
      if (picture == EditorPicture::kArgumentsClosed) Line(x + 4, y + 4, x + 4, y + 8, c, false);
      break;
    }
  }
}

void GdiCanvas::LibraryPicture(int32_t x, int32_t y, int32_t library, int32_t index, Colour) {
  if (!model_ || library < 0 || size_t(library) >= model_->libraryStates.size() || index < 0) return;
  LibraryState& state = model_->libraryStates[size_t(library)];
  if (!state.module) return;  // a library without its module (a test model) has no images
  HIMAGELIST images = LibraryImages(state);
  if (!images || index >= ImageList_GetImageCount(images)) return;
  ImageList_Draw(images, index, dc_, x, y, ILD_TRANSPARENT);
}

}  // namespace lumo
