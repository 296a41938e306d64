// Units that show pictures and drawings: 图片框, 外形框, 画板, 图形按钮, 影像框.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>

#include "language/date_time_value.h"
#include "platform/win32/code_page_text.h"
#include "records/core_library.h"
#include "units/avi_timing.h"
#include "win32/units/control_units_common.h"
#include "win32/units/unit_support.h"

namespace lumo::units::win32 {

namespace {

using namespace corelib;

// Creates, updates and paints five picture units: a picture box, a shape box, a canvas, an
// owner-drawn image button and a video box. The first three are windows of the shared paint class.
// Each one's state is kept in GWLP_USERDATA, and the state's paint callback draws the unit from
// its current property values, so their Apply functions mostly check the value, update the state
// and ask for a repaint. The canvas keeps its drawing in an off-screen bitmap: its methods draw
// into that bitmap and painting copies it out. The image button draws itself on WM_DRAWITEM. The
// video box either lets the animation control play the file or steps through its frames with its
// own timer.
COLORREF BackgroundOf(int32_t value) { return ColourOf(value, GetSysColor(COLOR_BTNFACE)); }

// A brush is made for this one fill and deleted right after, so no brush outlives the call.
void FillColour(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// Links the state to the unit, creates a paint-class window and stores the state in its
// GWLP_USERDATA, then applies every property; returns null when the window cannot be made.
HWND CreatePainted(LiveUnit& unit, PaintState* state, HWND parent, int32_t id, const RECT& rect) {
  state->unit = &unit;
  if (!CreateUnitControl(unit, PaintUnitClassName(), WS_VISIBLE, 0, parent, id, rect)) return nullptr;
  SetWindowLongPtrW(unit.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
  ApplyAllProperties(unit);
  return unit.hwnd;
}

// The window's pointer to the state is cleared before DestroyUnitState runs.
void DestroyPainted(LiveUnit& unit) {
  if (unit.hwnd) SetWindowLongPtrW(unit.hwnd, GWLP_USERDATA, 0);
  DestroyUnitState(unit);
}

// ---- 图片框: 边框, 背景颜色, 图片, 显示方式, 播放动画 ---------------------------------------------
enum PictureBoxProperty { kPicBorder, kPicBack, kPicPicture, kPicMode, kPicAnimate };

struct PictureBoxState : PaintState {
  // Loaded when 图片 is applied, drawn on every paint.
  Picture picture;
};

// Background first (button face colour when none is set), then the picture over the whole client
// area in the 显示方式 mode.
void PaintPictureBox(LiveUnit& unit, HDC dc, const RECT& client) {
  FillColour(dc, client, BackgroundOf(IntOf(unit, kPicBack)));
  DrawPicture(dc, StateOf<PictureBoxState>(unit)->picture, client, IntOf(unit, kPicMode));
}

HWND CreatePictureBox(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  auto* state = NewState<PictureBoxState>(unit);
  state->paint = PaintPictureBox;
  return CreatePainted(unit, state, parent, id, rect);
}

// The new value is already in the unit; this checks it, turns 边框 into a window style, reloads 图片,
// and repaints for every property.
bool ApplyPictureBox(LiveUnit& unit, int32_t property, std::string* error) {
  if (!unit.extra) return true;  // destroyed
  if (!CheckPropertyValue(unit, property, error)) return false;
  if (property == kPicBorder) ApplyBorder(unit.hwnd, IntOf(unit, property));
  // A byte set that holds no picture the system can decode shows nothing.
  if (property == kPicPicture) StateOf<PictureBoxState>(unit)->picture.Load(BytesOf(unit, property));
  // No erase is needed, since painting fills the whole client area itself.
  InvalidateRect(unit.hwnd, nullptr, FALSE);
  return true;
}

// ---- 外形框: 外形, 线型, 线宽, 线条颜色, 填充颜色 -----------------------------------------------
enum ShapeProperty { kShape, kShapeLineStyle, kShapeLineWidth, kShapeLineColour, kShapeFill };

// 线型 index 0 to 5 picks the pen style; any other value draws solid, e.g. 2 gives dotted, 9 or -1
// gives solid.
int PenStyleOf(int32_t choice) {
  static constexpr int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL};
  return choice >= 0 && choice < int32_t(std::size(kStyles)) ? kStyles[choice] : PS_SOLID;
}

void PaintShape(LiveUnit& unit, HDC dc, const RECT& client) {
  FillColour(dc, client, GetSysColor(COLOR_BTNFACE));
  // A 线宽 of 0 still draws a one-pixel line.
  const int width = std::max(1, IntOf(unit, kShapeLineWidth));
  HPEN pen = CreatePen(PenStyleOf(IntOf(unit, kShapeLineStyle)), width,
                       ColourOf(IntOf(unit, kShapeLineColour), RGB(0, 0, 0)));
  const int32_t fill = IntOf(unit, kShapeFill);
  HBRUSH brush = fill == kColourDefault ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))
                                        : CreateSolidBrush(ColourOf(fill, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
  SetBkMode(dc, TRANSPARENT);
  // Inside the area by half the pen, so thick lines stay whole.
  RECT r = client;
  // Width 6 moves each side in by 3; width 5 by 2.
  InflateRect(&r, -(width / 2), -(width / 2));
  // The square is the largest one centred in r, e.g. r of 200×100 gives side 100 at an offset of
  // 50 across.
  const int w = r.right - r.left, h = r.bottom - r.top, side = std::min(w, h);
  RECT square{r.left + (w - side) / 2, r.top + (h - side) / 2, 0, 0};
  square.right = square.left + side;
  square.bottom = square.top + side;
  // Corner rounding is a fifth of the square's side, at least 4: side 100 gives 20, side 10 gives
  // 4.
  const int round = std::max(4, side / 5);
  // Shapes 0, 2 and 4 fill the whole area; 1, 3 and 5 the centred square; 6 is a horizontal line
  // through the middle, and any other value a vertical one.
  switch (IntOf(unit, kShape)) {
    case 0: Rectangle(dc, r.left, r.top, r.right, r.bottom); break;
    case 1: Rectangle(dc, square.left, square.top, square.right, square.bottom); break;
    case 2: Ellipse(dc, r.left, r.top, r.right, r.bottom); break;
    case 3: Ellipse(dc, square.left, square.top, square.right, square.bottom); break;
    case 4: RoundRect(dc, r.left, r.top, r.right, r.bottom, round, round); break;
    case 5: RoundRect(dc, square.left, square.top, square.right, square.bottom, round, round); break;
    case 6:
      MoveToEx(dc, r.left, (r.top + r.bottom) / 2, nullptr);
      LineTo(dc, r.right, (r.top + r.bottom) / 2);
      break;
    default:
      MoveToEx(dc, (r.left + r.right) / 2, r.top, nullptr);
      LineTo(dc, (r.left + r.right) / 2, r.bottom);
      break;
  }
  // The old objects go back in before pen and brush are deleted, since an object still selected
  // into a DC should not be deleted.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  if (fill != kColourDefault) DeleteObject(brush);
}

HWND CreateShape(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  auto* state = NewState<PaintState>(unit);
  state->paint = PaintShape;
  return CreatePainted(unit, state, parent, id, rect);
}

// This unit has no destroyed check. 线宽 outside 0 to 1000 is refused even when CheckPropertyValue
// accepts it.
bool ApplyShape(LiveUnit& unit, int32_t property, std::string* error) {
  if (!CheckPropertyValue(unit, property, error)) return false;
  if (property == kShapeLineWidth && (IntOf(unit, property) < 0 || IntOf(unit, property) > 1000)) {
    if (error) *error = "线宽必须在 0 到 1000 之间。";
    return false;
  }
  InvalidateRect(unit.hwnd, nullptr, FALSE);
  return true;
}

// ---- 画板: 边框, 背景颜色, 底图, 自动重画, 画笔类型, 画出方式, 文本颜色, 字体 ---------------------
enum CanvasProperty {
  kCanvasBorder, kCanvasBack, kCanvasPicture, kCanvasAutoRedraw, kCanvasPen, kCanvasDrawMode,
  kCanvasTextColour, kCanvasFont
};

// What is drawn on a canvas lives in a bitmap of its size, which painting copies to the screen.
struct CanvasState : PaintState {
  // surface is the drawing, width × height its pixel size, which FitSurface keeps equal to the
  // client size.
  HBITMAP surface = nullptr;
  int width = 0, height = 0;
  Picture picture;
  int textX = 0, textY = 0;  // where 写出 writes next
  bool painting = false;     // inside the 绘画 event: drawing needs no new paint
  ~CanvasState() override {
    // The bitmap belongs to the state and is freed with it.
    if (surface) DeleteObject(surface);
  }
};

// Runs `draw` on a DC over the canvas's surface.
template <typename Draw>
void DrawOnCanvas(LiveUnit& unit, Draw draw) {
  auto* state = StateOf<CanvasState>(unit);
  // Without a surface nothing is drawn.
  if (!state->surface) return;
  // A memory DC compatible with the window is pointed at the surface; the old bitmap is put back
  // before the DC is deleted, so the surface stays with the state.
  HDC screen = GetDC(unit.hwnd);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, state->surface);
  draw(dc, *state);
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(unit.hwnd, screen);
  // During 绘画 the running paint copies the surface once the event returns, so no further repaint
  // is requested.
  if (!state->painting) InvalidateRect(unit.hwnd, nullptr, FALSE);
}

// With an area, only that rectangle is refilled with the background; with none, the whole surface
// is, 底图 is drawn again and 写出 starts again at the top left.
void ClearCanvas(LiveUnit& unit, const RECT* area) {
  DrawOnCanvas(unit, [&](HDC dc, CanvasState& s) {
    const RECT all{0, 0, s.width, s.height};
    FillColour(dc, area ? *area : all, ColourOf(IntOf(unit, kCanvasBack), RGB(255, 255, 255)));
    if (!area) {
      DrawPicture(dc, s.picture, all, 0);
      s.textX = s.textY = 0;
    }
  });
}

// Makes the surface fit the client area, keeping what was drawn.
void FitSurface(LiveUnit& unit) {
  auto* state = StateOf<CanvasState>(unit);
  RECT client;
  GetClientRect(unit.hwnd, &client);
  // Each side is at least 1 pixel, so a collapsed window still gets a bitmap.
  const int w = std::max<int>(1, client.right), h = std::max<int>(1, client.bottom);
  // Same size as before: the drawing is kept as it is.
  if (state->surface && w == state->width && h == state->height) return;
  HDC screen = GetDC(unit.hwnd);
  HBITMAP made = CreateCompatibleBitmap(screen, w, h);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, made);
  const RECT all{0, 0, w, h};
  // The new bitmap is filled with the background first, so area gained by growing shows the
  // background.
  FillColour(dc, all, ColourOf(IntOf(unit, kCanvasBack), RGB(255, 255, 255)));
  if (state->surface) {
    HDC from = CreateCompatibleDC(screen);
    HGDIOBJ oldFrom = SelectObject(from, state->surface);
    // The old drawing is copied at its own size: old 300×200 into new 200×250 keeps the left 200
    // columns, and the lowest 50 rows stay background.
    BitBlt(dc, 0, 0, state->width, state->height, from, 0, 0, SRCCOPY);
    SelectObject(from, oldFrom);
    DeleteDC(from);
    DeleteObject(state->surface);
  } else {
    // A first surface starts from the base picture instead.
    DrawPicture(dc, state->picture, all, 0);
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(unit.hwnd, screen);
  state->surface = made;
  state->width = w;
  state->height = h;
}

void PaintCanvas(LiveUnit& unit, HDC dc, const RECT& client) {
  auto* state = StateOf<CanvasState>(unit);
  // The painting flag keeps DrawOnCanvas from invalidating, and keeps a paint started inside 绘画
  // from firing it again.
  if (!BoolOf(unit, kCanvasAutoRedraw) && !state->painting) {
    // Without automatic redrawing the program draws again in 绘画 whenever the canvas shows.
    state->painting = true;
    ClearCanvas(unit, nullptr);
    FireUnitEvent(unit, 0);
    state->painting = false;
  }
  // The client area is filled before the copy, so any part the surface does not cover shows the
  // background.
  FillColour(dc, client, ColourOf(IntOf(unit, kCanvasBack), RGB(255, 255, 255)));
  HDC from = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(from, state->surface);
  BitBlt(dc, 0, 0, state->width, state->height, from, 0, 0, SRCCOPY);
  SelectObject(from, old);
  DeleteDC(from);
}

// Only WM_SIZE is handled, so the surface follows the client size; other messages return false.
bool CanvasMessage(LiveUnit& unit, UINT msg, WPARAM, LPARAM, LRESULT* result) {
  if (msg != WM_SIZE) return false;
  FitSurface(unit);
  *result = 0;
  return true;
}

// Unlike CreatePainted, this adds a message hook and a tab stop, and loads 底图 and sizes the
// surface before ApplyAllProperties, so the applied 背景颜色 and 底图 clear a surface that already
// exists.
HWND CreateCanvas(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  auto* state = NewState<CanvasState>(unit);
  state->paint = PaintCanvas;
  state->message = CanvasMessage;
  state->unit = &unit;
  if (!CreateUnitControl(unit, PaintUnitClassName(), WS_VISIBLE | WS_TABSTOP, 0, parent, id, rect))
    return nullptr;
  SetWindowLongPtrW(unit.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
  state->picture.Load(BytesOf(unit, kCanvasPicture));
  FitSurface(unit);
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ApplyCanvas(LiveUnit& unit, int32_t property, std::string* error) {
  if (!unit.extra) return true;  // destroyed
  if (!CheckPropertyValue(unit, property, error)) return false;
  auto* state = StateOf<CanvasState>(unit);
  switch (property) {
    // A border changes the client area, so the surface is refitted.
    case kCanvasBorder: ApplyBorder(unit.hwnd, IntOf(unit, property)); FitSurface(unit); break;
    // A new background colour clears everything drawn so far.
    case kCanvasBack: ClearCanvas(unit, nullptr); break;
    case kCanvasPicture:
      state->picture.Load(BytesOf(unit, property));
      ClearCanvas(unit, nullptr);
      break;
    case kCanvasFont: ApplyFont(unit, unit.values.values[property].font); break;
    default: break;  // pen, drawing mode and text colour are used when drawing
  }
  InvalidateRect(unit.hwnd, nullptr, FALSE);
  return true;
}

// Turns one 写出 argument into text: a bool becomes 真 or 假, a double takes up to 15 significant
// digits (0.1 gives "0.1", 1e20 gives "1e+20"), and a date shows year to second. A date
// SplitDateTime refuses, or an omitted value, gives empty text.
std::string TextOfValue(const Value& v) {
  char buffer[64];
  switch (v.kind) {
    case ValueKind::kInt: return std::to_string(v.i);
    case ValueKind::kBool: return v.i ? "真" : "假";
    case ValueKind::kDouble:
      std::snprintf(buffer, sizeof buffer, "%.15g", v.d);
      return buffer;
    case ValueKind::kDateTime: {
      DateTimeFields f;
      if (!SplitDateTime(v.d, &f)) return "";
      std::snprintf(buffer, sizeof buffer, "%d年%d月%d日%d时%d分%d秒", f.year, f.month, f.day, f.hour,
                    f.minute, f.second);
      return buffer;
    }
    case ValueKind::kText:
    case ValueKind::kBytes: return v.bytes;
    case ValueKind::kFont: return v.font.name;
    case ValueKind::kOmitted: return "";
  }
  return "";
}

bool CanvasMethod(LiveUnit& unit, int32_t command, const std::vector<Value>& args, Value*,
                  std::string* error) {
  if (!unit.extra) return NoOwnMethod(unit, command, args, nullptr, error);  // destroyed
  // A missing argument counts as 0; a double is truncated toward zero (3.7 gives 3); other kinds
  // use their integer field.
  auto intArg = [&](size_t n) { return n < args.size() ? (args[n].kind == ValueKind::kDouble ? int32_t(args[n].d) : args[n].i) : 0; };
  switch (command) {
    case kMcCanvasClear: {  // 清除 ([左边], [顶边], [宽度], [高度])
      // With fewer than four arguments the whole canvas is cleared. The area is given as left,
      // top, width, height: (10, 20, 30, 40) gives the rectangle 10,20 to 40,60.
      if (args.size() >= 4) {
        const RECT area{intArg(0), intArg(1), intArg(0) + intArg(2), intArg(1) + intArg(3)};
        ClearCanvas(unit, &area);
      } else {
        ClearCanvas(unit, nullptr);
      }
      return true;
    }
    case kMcCanvasLine: {  // 画直线 (起始横坐标, 起始纵坐标, 终止横坐标, 终止纵坐标)
      if (args.size() < 4) {
        if (error) *error = "画直线需要起点和终点的坐标。";
        return false;
      }
      DrawOnCanvas(unit, [&](HDC dc, CanvasState&) {
        static constexpr int kModes[] = {R2_COPYPEN, R2_NOT, R2_XORPEN, R2_MASKPEN, R2_MERGEPEN};
        const int32_t mode = IntOf(unit, kCanvasDrawMode);
        // 画出方式 0 to 4 picks the raster operation; any other value copies the pen.
        SetROP2(dc, kModes[mode >= 0 && mode < 5 ? mode : 0]);
        // The line is one pixel wide, styled by 画笔类型 and coloured by 文本颜色.
        HPEN pen = CreatePen(PenStyleOf(IntOf(unit, kCanvasPen)), 1,
                             ColourOf(IntOf(unit, kCanvasTextColour), RGB(0, 0, 0)));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, intArg(0), intArg(1), nullptr);
        LineTo(dc, intArg(2), intArg(3));
        SelectObject(dc, old);
        DeleteObject(pen);
      });
      return true;
    }
    case kMcCanvasPrint: {  // 写出 (欲输出的数据, ...): one line at the writing position
      std::string text;
      // All arguments are joined with no separator.
      for (const Value& v : args) text += TextOfValue(v);
      DrawOnCanvas(unit, [&](HDC dc, CanvasState& s) {
        HGDIOBJ old = SelectObject(dc, unit.font ? unit.font : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ColourOf(IntOf(unit, kCanvasTextColour), RGB(0, 0, 0)));
        const std::wstring wide = WideFromGbkText(text);
        TextOutW(dc, s.textX, s.textY, wide.c_str(), int(wide.size()));
        TEXTMETRICW metrics;
        GetTextMetricsW(dc, &metrics);
        // Each 写出 moves the position down one line of the current font; textX only ever changes
        // when ClearCanvas resets it, so every line starts at the left.
        s.textY += metrics.tmHeight;
        SelectObject(dc, old);
      });
      return true;
    }
    default: return NoOwnMethod(unit, command, args, nullptr, error);
  }
}

// ---- 图形按钮: 标题, 图片, 按下图片, 禁止图片, 类型 (通常, 复选), 选中 ----------------------------
enum ImageButtonProperty { kImgCaption, kImgPicture, kImgDown, kImgDisabled, kImgKind, kImgChecked };

struct ImageButtonState : UnitState {
  // Indexed by property minus kImgPicture.
  Picture pictures[3];  // 图片, 按下图片, 禁止图片
};

// A system owner-drawn button, drawn by NotifyImageButton on WM_DRAWITEM.
HWND CreateImageButton(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  NewState<ImageButtonState>(unit);
  if (!CreateUnitControl(unit, L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, parent, id, rect))
    return nullptr;
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ApplyImageButton(LiveUnit& unit, int32_t property, std::string* error) {
  if (!unit.extra) return true;  // destroyed
  if (!CheckPropertyValue(unit, property, error)) return false;
  if (property == kImgCaption) SetWindowTextGbk(unit.hwnd, BytesOf(unit, property));
  if (property >= kImgPicture && property <= kImgDisabled)
    StateOf<ImageButtonState>(unit)->pictures[property - kImgPicture].Load(BytesOf(unit, property));
  InvalidateRect(unit.hwnd, nullptr, TRUE);
  return true;
}

void DrawImageButton(LiveUnit& unit, const DRAWITEMSTRUCT& item) {
  auto* state = StateOf<ImageButtonState>(unit);
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  // The pressed look appears while the mouse holds the button, or while a 复选 button is 选中.
  const bool down = (item.itemState & ODS_SELECTED) || (IntOf(unit, kImgKind) == 1 && BoolOf(unit, kImgChecked));
  const bool disabled = item.itemState & ODS_DISABLED;
  DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
  const Picture* shown = &state->pictures[0];
  // 禁止图片 comes first, then 按下图片; when the one needed is empty the normal picture is shown.
  if (disabled && state->pictures[2]) shown = &state->pictures[2];
  else if (down && state->pictures[1]) shown = &state->pictures[1];
  RECT inside = r;
  InflateRect(&inside, -3, -3);
  // Content moves one pixel down and right when pressed.
  if (down) OffsetRect(&inside, 1, 1);
  const std::wstring caption = WideFromGbkText(BytesOf(unit, kImgCaption));
  HGDIOBJ oldFont = SelectObject(dc, unit.font ? unit.font : GetStockObject(DEFAULT_GUI_FONT));
  SIZE textSize{0, 0};
  if (!caption.empty()) GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &textSize);
  RECT pictureArea = inside;
  if (*shown) {
    // With a caption, the picture gives up the caption's height plus 2 at the bottom, so the text
    // sits below it.
    pictureArea.bottom -= caption.empty() ? 0 : textSize.cy + 2;
    // Clipping to the inside keeps the picture off the button frame.
    HRGN clip = CreateRectRgnIndirect(&inside);
    SelectClipRgn(dc, clip);
    DrawPicture(dc, *shown, pictureArea, 2);
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
  }
  if (!caption.empty()) {
    RECT textArea = inside;
    // The caption is centred in the band under the picture, or in the whole inside when there is
    // no picture.
    if (*shown) textArea.top = pictureArea.bottom;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    DrawTextW(dc, caption.c_str(), int(caption.size()), &textArea,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  SelectObject(dc, oldFont);
  if (item.itemState & ODS_FOCUS) {
    InflateRect(&r, -4, -4);
    DrawFocusRect(dc, &r);
  }
}

// Handles the button's WM_DRAWITEM and BN_CLICKED; true means the message was handled and *result
// set.
bool NotifyImageButton(LiveUnit& unit, UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (!unit.extra) return false;  // destroyed
  if (message == WM_DRAWITEM) {
    DrawImageButton(unit, *reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    *result = TRUE;
    return true;
  }
  if (message == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    if (IntOf(unit, kImgKind) == 1) {  // 复选: each click turns 选中 over
      // The flipped value goes back into the property, so the next draw shows the new state.
      SetInt(unit, kImgChecked, !BoolOf(unit, kImgChecked));
      InvalidateRect(unit.hwnd, nullptr, FALSE);
    }
    FireUnitEvent(unit, 0);  // 被单击
    *result = 0;
    return true;
  }
  return false;
}

// ---- 影像框: 视频文件, 自动播放, 居中, 透明背景, 播放速率 ------------------------------------------
enum AnimateProperty { kAviFile, kAviAutoPlay, kAviCentre, kAviTransparent, kAviRate };

// At 播放速率 1 the control plays the file itself. At any other rate the unit steps through the
// frames with a timer of its own, each tick showing the next frame, for as long as the control
// would have repeated the file; the control's start and stop notices of each single frame are
// then not the program's events (开始播放 is fired once, when the stepping starts).
struct AnimateState : UnitState {
  // timing of the open file, frame the next to show, stepping whether the unit's timer runs.
  units::AviTiming timing;
  uint32_t frame = 0;
  bool stepping = false;
};
// The stepping timer of a unit is named by the unit's address (a timer id is the window's own).
UINT_PTR StepTimerOf(LiveUnit& unit) { return reinterpret_cast<UINT_PTR>(&unit); }

// id is the unit's address. A tick for a window that is no longer the unit's, or after stepping
// has stopped, kills the timer.
void CALLBACK StepAnimate(HWND w, UINT, UINT_PTR id, DWORD) {
  LiveUnit& unit = *reinterpret_cast<LiveUnit*>(id);
  AnimateState* s = unit.hwnd == w ? StateOf<AnimateState>(unit) : nullptr;
  if (!s || !s->stepping) {
    KillTimer(w, id);
    return;
  }
  // Playing once from a frame to itself shows just that frame.
  SendMessageW(w, ACM_PLAY, 1, MAKELONG(s->frame, s->frame));
  // Wraps to frame 0, so with 10 frames 9 is followed by 0.
  s->frame = (s->frame + 1) % s->timing.frames;
}

// The file's timing, from its first bytes; false when it cannot be read.
bool ReadFileTiming(const std::wstring& file, units::AviTiming* timing) {
  // Only the first kAviHeaderBytes are read, and ReadAviTiming is given the count actually read.
  HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  uint8_t head[units::kAviHeaderBytes];
  DWORD got = 0;
  const bool read = ReadFile(h, head, sizeof head, &got, nullptr);
  CloseHandle(h);
  return read && units::ReadAviTiming(head, got, timing);
}

// Ends both ways of playing: the unit's stepping timer and the control's own play.
void StopAnimate(LiveUnit& unit) {
  if (AnimateState* s = StateOf<AnimateState>(unit); s && s->stepping) {
    s->stepping = false;
    KillTimer(unit.hwnd, StepTimerOf(unit));
  }
  SendMessageW(unit.hwnd, ACM_STOP, 0, 0);
}

// Plays the open file over and over, at the unit's rate.
void PlayAnimate(LiveUnit& unit) {
  // Stopping first keeps two timers, or the control and the timer, from playing at once.
  StopAnimate(unit);
  const double rate = unit.values.values[kAviRate].d;
  units::AviTiming timing;
  AnimateState* s = StateOf<AnimateState>(unit);
  // At rate 1, or when the file's timing cannot be read, the control repeats the file itself from
  // frame 0 to its end.
  if (!s || rate == 1.0 || !ReadFileTiming(WideFromGbkText(BytesOf(unit, kAviFile)), &timing)) {
    SendMessageW(unit.hwnd, ACM_PLAY, WPARAM(-1), MAKELONG(0, 0xFFFF));
    return;
  }
  s->timing = timing;
  s->frame = 0;
  s->stepping = true;
  // Fired here once, since NotifyAnimate drops the per-frame notices while stepping.
  FireUnitEvent(unit, 0);  // 开始播放
  SetTimer(unit.hwnd, StepTimerOf(unit), FramePeriodMs(timing, rate), StepAnimate);
  // The first frame shows at once, not one period later.
  StepAnimate(unit.hwnd, WM_TIMER, StepTimerOf(unit), 0);
}

HWND CreateAnimate(LiveUnit& unit, HWND parent, int32_t id, const RECT& rect) {
  // Here the window is made before the state.
  if (!CreateUnitControl(unit, ANIMATE_CLASSW, WS_VISIBLE, 0, parent, id, rect)) return nullptr;
  NewState<AnimateState>(unit);
  ApplyAllProperties(unit);
  return unit.hwnd;
}

bool ApplyAnimate(LiveUnit& unit, int32_t property, std::string* error) {
  if (!CheckPropertyValue(unit, property, error)) return false;
  switch (property) {
    case kAviFile: {
      // Playing stops before any other file is opened.
      StopAnimate(unit);
      const std::wstring file = WideFromGbkText(BytesOf(unit, property));
      if (file.empty()) {
        // Opening with no name closes the current file.
        SendMessageW(unit.hwnd, ACM_OPENW, 0, 0);
        return true;
      }
      if (!SendMessageW(unit.hwnd, ACM_OPENW, 0, reinterpret_cast<LPARAM>(file.c_str()))) {
        if (error) *error = "视频文件无法打开：" + BytesOf(unit, property);
        return false;
      }
      // 自动播放 starts playing only when not in design mode.
      if (BoolOf(unit, kAviAutoPlay) && !unit.designMode) PlayAnimate(unit);
      return true;
    }
    // The unit starts the video itself when it opens the file (ACS_AUTOPLAY would start it
    // at the file's own rate first, and fire 开始播放 twice).
    case kAviAutoPlay: return true;
    case kAviCentre: SetStyleBits(unit.hwnd, ACS_CENTER, BoolOf(unit, property)); return true;
    case kAviTransparent: SetStyleBits(unit.hwnd, ACS_TRANSPARENT, BoolOf(unit, property)); return true;
    case kAviRate: {
      // The negated test also refuses NaN; the rate must lie above 0 and at most 100.
      if (!(unit.values.values[property].d > 0) || unit.values.values[property].d > 100) {
        if (error) *error = "播放速率必须大于 0 且不超过 100。";
        return false;
      }
      // A video the unit steps through goes on at the new rate (the same timer, a new period).
      AnimateState* s = StateOf<AnimateState>(unit);
      // A video the control plays itself keeps going as it is; the new rate is used at the next
      // PlayAnimate.
      if (s && s->stepping)
        SetTimer(unit.hwnd, StepTimerOf(unit), FramePeriodMs(s->timing, unit.values.values[property].d), StepAnimate);
      return true;
    }
    default: return true;
  }
}

bool NotifyAnimate(LiveUnit& unit, UINT message, WPARAM wp, LPARAM, LRESULT* result) {
  // Start and stop notices become 开始播放 and 播放完毕 only while the control plays the file itself.
  if (message != WM_COMMAND || (HIWORD(wp) != ACN_START && HIWORD(wp) != ACN_STOP)) return false;
  AnimateState* s = StateOf<AnimateState>(unit);
  if (!s || !s->stepping) FireUnitEvent(unit, HIWORD(wp) == ACN_START ? 0 : 1);  // 开始播放, 播放完毕
  *result = 0;
  return true;
}

void DestroyAnimate(LiveUnit& unit) {
  // The timer is killed before the state goes, so no tick arrives for this unit.
  if (unit.hwnd) KillTimer(unit.hwnd, StepTimerOf(unit));
  DestroyUnitState(unit);
}

const UnitClass kPictureBox{kTypePictureBox, CreatePictureBox, ApplyPictureBox, nullptr, nullptr, NoOwnMethod, nullptr, DestroyPainted};
const UnitClass kShapeBox{kTypeShapeBox, CreateShape, ApplyShape, nullptr, nullptr, NoOwnMethod, nullptr, DestroyPainted};
const UnitClass kCanvas{kTypeCanvas, CreateCanvas, ApplyCanvas, nullptr, nullptr, CanvasMethod, nullptr, DestroyPainted};
const UnitClass kImageButton{kTypeImageButton, CreateImageButton, ApplyImageButton, nullptr, NotifyImageButton, NoOwnMethod, nullptr, DestroyUnitState};
const UnitClass kAnimate{kTypeAnimateBox, CreateAnimate, ApplyAnimate, nullptr, NotifyAnimate, NoOwnMethod, nullptr, DestroyAnimate};

}  // namespace

// Searches the five classes above; any other type index gives null.
const UnitClass* PictureUnitClass(int32_t typeIndex) {
  for (const UnitClass* c : {&kPictureBox, &kShapeBox, &kCanvas, &kImageButton, &kAnimate})
    if (c->typeIndex == typeIndex) return c;
  return nullptr;
}

}  // namespace lumo::units::win32
