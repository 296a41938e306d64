/*
 * Implements the docking pane's window. Create registers the window class once and creates a child
 * of the frame, passing `this` so that WindowProc can attach the object to the window through
 * GWLP_USERDATA; OnMessage then handles painting, mouse drags and forwarding. Every geometry
 * helper works from the current client rect and side_: CaptionRect feeds CloseRect and TitleRect,
 * and ContentRect lies below the caption, short of the splitter. Side and size changes go out
 * through layoutChanged so the frame can move the pane, and the pane's own WM_SIZE then hands the
 * new ContentRect to placeContent.
 */
#include "shell/win32/dock_pane.h"

#include <windowsx.h>

#include <algorithm>

#include "shell/win32/wide_text.h"

namespace lumo {

namespace {
// SetSize clamps both extents to at least this, so a splitter drag cannot collapse the pane to
// nothing.
constexpr int kMinSize = 40;
bool IsVertical(DockSide s) { return s == DockSide::kLeft || s == DockSide::kRight; }
}  // namespace

bool CCoolDialogBar::Create(HINSTANCE instance, HWND frame, UINT controlId,
                            const std::string& gbkTitle, DockSide side, int width, int height,
                            Callbacks callbacks) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // Registration happens only when the class is not yet known, so several panes share one class
  // instead of failing on a second RegisterClassExW.
  if (!GetClassInfoExW(instance, kClassName, &existing)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &CCoolDialogBar::WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    if (!RegisterClassExW(&wc)) return false;
  }
  frame_ = frame;
  controlId_ = controlId;
  title_ = WideFromGbk(gbkTitle);
  side_ = side;
  width_ = width;
  height_ = height;
  callbacks_ = std::move(callbacks);
  // Created without WS_VISIBLE at the frame's origin; the frame's layout positions it, and
  // WM_NCCREATE reads `this` from the last argument.
  hwnd_ = CreateWindowExW(0, kClassName, title_.c_str(),
                          WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, width, height, frame,
                          reinterpret_cast<HMENU>(UINT_PTR(controlId)), instance, this);
  return hwnd_ != nullptr;
}

void CCoolDialogBar::SetSide(DockSide side) {
  // An unchanged side returns here, so the frame does not lay out again for nothing.
  if (side == side_) return;
  side_ = side;
  if (callbacks_.layoutChanged) callbacks_.layoutChanged();
}

// Unlike Resize, this does not notify the frame; SetSize(10, 300) stores 40 and 300.
void CCoolDialogBar::SetSize(int width, int height) {
  width_ = std::max(kMinSize, width);
  height_ = std::max(kMinSize, height);
}

void CCoolDialogBar::Resize(int width, int height) {
  SetSize(width, height);
  if (callbacks_.layoutChanged) callbacks_.layoutChanged();
}

void CCoolDialogBar::Show(bool show) {
  // SW_SHOWNA shows the pane without activating it, so focus stays where it was.
  if (!hwnd_ || visible() == show) return;
  ShowWindow(hwnd_, show ? SW_SHOWNA : SW_HIDE);
}

// The kSplitter-wide strip on the edge facing the frame's middle; for a 200x400 left pane it is
// {195, 0, 200, 400}.
RECT CCoolDialogBar::SplitterRect() const {
  RECT rc{};
  GetClientRect(hwnd_, &rc);
  switch (side_) {
    case DockSide::kLeft: rc.left = rc.right - kSplitter; break;
    case DockSide::kRight: rc.right = rc.left + kSplitter; break;
    case DockSide::kTop: rc.top = rc.bottom - kSplitter; break;
    case DockSide::kBottom: rc.bottom = rc.top + kSplitter; break;
  }
  return rc;
}

// The top strip, kept off the splitter edge; a top pane's splitter is at its bottom, so its
// caption needs no shift. For a 200-wide left pane: {2, 2, 193, 20}.
RECT CCoolDialogBar::CaptionRect() const {
  RECT rc{};
  GetClientRect(hwnd_, &rc);
  if (side_ == DockSide::kRight) rc.left += kSplitter;
  if (side_ == DockSide::kLeft) rc.right -= kSplitter;
  if (side_ == DockSide::kBottom) rc.top += kSplitter;
  rc.left += 2;
  rc.right -= 2;
  rc.top += 2;
  rc.bottom = rc.top + kCaptionHeight - 2;
  return rc;
}

RECT CCoolDialogBar::CloseRect() const {
  RECT c = CaptionRect();
  // A square button 4 px shorter than the caption: an 18-px caption gives a 14-px box, 3 px in
  // from the caption's right and 2 px below its top.
  const int size = c.bottom - c.top - 4;
  return RECT{c.right - size - 3, c.top + 2, c.right - 3, c.top + 2 + size};
}

RECT CCoolDialogBar::TitleRect() const {
  RECT text = CaptionRect();
  text.left += 5;
  text.right = CloseRect().left - 2;
  return text;
}

RECT CCoolDialogBar::ContentRect() const {
  RECT rc{};
  GetClientRect(hwnd_, &rc);
  const RECT cap = CaptionRect();
  rc.top = cap.bottom + 2;
  switch (side_) {
    case DockSide::kLeft: rc.right -= kSplitter; break;
    case DockSide::kRight: rc.left += kSplitter; break;
    case DockSide::kTop: rc.bottom -= kSplitter; break;
    case DockSide::kBottom: break;
  }
  rc.left += 2;
  rc.right -= 2;
  rc.bottom -= 2;
  // When the pane is smaller than caption and borders, the rect shrinks to empty rather than
  // turning negative.
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

void CCoolDialogBar::PlaceContent() {
  if (hwnd_ && callbacks_.placeContent) callbacks_.placeContent(ContentRect());
}

void CCoolDialogBar::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT client{};
  GetClientRect(hwnd_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // The caption: a gradient from the active caption colour, title in white.
  const RECT cap = CaptionRect();
  // The caption uses the active colours while the focus is in a window inside the pane.
  const bool active = GetFocus() && IsChild(hwnd_, GetFocus());
  const COLORREF a = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  const COLORREF b = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
  // One-pixel columns blend linearly from a to b; at x = w/2 each channel is halfway. w is at
  // least 1, so the division cannot be by zero.
  const int w = std::max<int>(1, cap.right - cap.left);
  for (int x = 0; x < w; ++x) {
    const COLORREF c = RGB(GetRValue(a) + (GetRValue(b) - GetRValue(a)) * x / w,
                           GetGValue(a) + (GetGValue(b) - GetGValue(a)) * x / w,
                           GetBValue(a) + (GetBValue(b) - GetBValue(a)) * x / w);
    RECT line{cap.left + x, cap.top, cap.left + x + 1, cap.bottom};
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(dc, &line, brush);
    DeleteObject(brush);
  }
  // The frame's font when it has one, else the stock GUI font; the old font goes back before
  // EndPaint.
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(frame_, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  RECT text = TitleRect();
  DrawTextW(dc, title_.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  // The close button: a small raised box with a cross.
  RECT close = CloseRect();
  // Drawn pushed only while the press that began on the close button is still held.
  DrawFrameControl(dc, &close, DFC_CAPTION, DFCS_CAPTIONCLOSE | (drag_ == Drag::kClose ? DFCS_PUSHED : 0));
  // The splitter edge: a raised line.
  RECT split = SplitterRect();
  DrawEdge(dc, &split, EDGE_RAISED, IsVertical(side_) ? (BF_LEFT | BF_RIGHT) : (BF_TOP | BF_BOTTOM));
  // A thin sunken frame around the content.
  RECT content = ContentRect();
  // Inflated by one so the sunken edge lies just outside the area the hosted windows cover.
  InflateRect(&content, 1, 1);
  DrawEdge(dc, &content, BDR_SUNKENOUTER, BF_RECT);
  EndPaint(hwnd_, &ps);
}

DockSide CCoolDialogBar::SideNearest(POINT screen) const {
  RECT frame{};
  GetClientRect(frame_, &frame);
  POINT p = screen;
  ScreenToClient(frame_, &p);
  // Distances from the pointer to each frame client edge; the smallest wins, ties going left,
  // right, bottom, then top. A point outside the frame gives a negative distance, which wins for
  // that side.
  const int dl = p.x - frame.left, dr = frame.right - p.x, dt = p.y - frame.top,
            db = frame.bottom - p.y;
  const int m = std::min({dl, dr, dt, db});
  if (m == dl) return DockSide::kLeft;
  if (m == dr) return DockSide::kRight;
  if (m == db) return DockSide::kBottom;
  return DockSide::kTop;
}

LRESULT CALLBACK CCoolDialogBar::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Messages before WM_NCCREATE find no object in GWLP_USERDATA and go to DefWindowProcW.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<CCoolDialogBar*>(cs->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<CCoolDialogBar*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  return self->OnMessage(msg, wParam, lParam);
}

LRESULT CCoolDialogBar::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client itself, so skipping the erase avoids flicker.
      return 1;
    case WM_SIZE:
      PlaceContent();
      // Every rect depends on the client size, so the whole pane repaints.
      InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case WM_SETCURSOR: {
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(hwnd_, &p);
      const RECT split = SplitterRect();
      if (LOWORD(lParam) == HTCLIENT && PtInRect(&split, p)) {
        SetCursor(LoadCursorW(nullptr, IsVertical(side_) ? IDC_SIZEWE : IDC_SIZENS));
        return TRUE;
      }
      break;
    }
    case WM_LBUTTONDOWN: {
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const RECT split = SplitterRect(), close = CloseRect(), cap = CaptionRect();
      // The close button takes precedence over the splitter, the splitter over the caption; a
      // press elsewhere starts no drag and takes no capture.
      if (PtInRect(&close, p)) {
        drag_ = Drag::kClose;
      } else if (PtInRect(&split, p)) {
        drag_ = Drag::kSplitter;
        dragStartSize_ = IsVertical(side_) ? width_ : height_;
      } else if (PtInRect(&cap, p)) {
        drag_ = Drag::kCaption;
      } else {
        return 0;
      }
      // Screen coordinates, because the pane itself moves while the splitter is dragged.
      GetCursorPos(&dragStart_);
      SetCapture(hwnd_);
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (drag_ == Drag::kSplitter) {
        POINT p;
        GetCursorPos(&p);
        const int dx = p.x - dragStart_.x, dy = p.y - dragStart_.y;
        switch (side_) {
          // The extent is recomputed from the size at the press plus the total offset, so moves do
          // not add up errors. A right pane of 200 dragged 30 px left gives 200 - (-30) = 230.
          case DockSide::kLeft: SetSize(dragStartSize_ + dx, height_); break;
          case DockSide::kRight: SetSize(dragStartSize_ - dx, height_); break;
          case DockSide::kTop: SetSize(width_, dragStartSize_ + dy); break;
          case DockSide::kBottom: SetSize(width_, dragStartSize_ - dy); break;
        }
        if (callbacks_.layoutChanged) callbacks_.layoutChanged();
      }
      return 0;
    case WM_LBUTTONUP: {
      // The drag is copied and cleared before ReleaseCapture, whose WM_CAPTURECHANGED also clears
      // it; the copy decides what the release does.
      const Drag was = drag_;
      drag_ = Drag::kNone;
      if (GetCapture() == hwnd_) ReleaseCapture();
      POINT p;
      GetCursorPos(&p);
      if (was == Drag::kClose) {
        POINT c = p;
        ScreenToClient(hwnd_, &c);
        const RECT close = CloseRect();
        InvalidateRect(hwnd_, nullptr, FALSE);
        // Close fires only when the button is released over the close box; releasing elsewhere
        // cancels it.
        if (PtInRect(&close, c) && callbacks_.closeClicked) callbacks_.closeClicked();
      } else if (was == Drag::kCaption) {
        // Only a real drag docks anew; a click on the caption changes nothing.
        if (std::abs(p.x - dragStart_.x) + std::abs(p.y - dragStart_.y) > 8) SetSide(SideNearest(p));
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing the capture to another window ends any drag without docking or closing.
      drag_ = Drag::kNone;
      return 0;
    case WM_COMMAND:
    case WM_NOTIFY:
      // Hosted windows of the frame report to the frame.
      return SendMessageW(frame_, msg, wParam, lParam);
    case WM_NCDESTROY: {
      // The last message: the object is detached so later messages reach only DefWindowProcW, and
      // a null hwnd_ makes visible() and Show treat the pane as gone.
      HWND hwnd = hwnd_;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

}  // namespace lumo
