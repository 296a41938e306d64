/*
 * Draws and runs a splash pop-up that closes itself. Show registers the window class once and
 * creates a topmost tool window centred on the screen, passing `this` as the create parameter. It
 * then starts the close timer. WindowProc stores that pointer in the window's user data at
 * WM_NCCREATE and sends the timer, mouse clicks and key presses to Close. Close clears hwnd_ and
 * the user data before destroying, so repeated calls and the destructor do nothing. Paint is
 * static and draws only from constants.
 */
#include "shell/win32/splash_window.h"

#include "shell/win32/wide_text.h"

namespace lumo {

namespace {
// The one timer of the window; Close kills it by this id.
constexpr UINT_PTR kTimerId = 1;

// Fills r one pixel row at a time, moving each channel linearly from top to bottom; e.g. red 18 to
// 46 over h = 190 gives row 95 the red 18 + 28 * 95 / 190 = 32. A rect with h <= 0 draws nothing.
void Gradient(HDC dc, const RECT& r, COLORREF top, COLORREF bottom) {
  const int h = r.bottom - r.top;
  for (int y = 0; y < h; ++y) {
    const COLORREF c = RGB(GetRValue(top) + (GetRValue(bottom) - GetRValue(top)) * y / h,
                           GetGValue(top) + (GetGValue(bottom) - GetGValue(top)) * y / h,
                           GetBValue(top) + (GetBValue(bottom) - GetBValue(top)) * y / h);
    // Each row's brush is deleted at once, so no GDI handle outlives its row.
    HBRUSH b = CreateSolidBrush(c);
    RECT line{r.left, r.top + y, r.right, r.top + y + 1};
    FillRect(dc, &line, b);
    DeleteObject(b);
  }
}

// The font is made and released on each call, and the DC's previous font is put back. DT_NOPREFIX
// keeps '&' as a literal character.
void Text(HDC dc, const char* gbk, int height, int weight, COLORREF colour, RECT r, UINT format) {
  HFONT font = CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                           DEFAULT_PITCH, L"宋体");
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, colour);
  const std::wstring text = WideFromGbk(gbk);
  DrawTextW(dc, text.c_str(), -1, &r, format | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteObject(font);
}
}  // namespace

bool CSplashWindow::Show(HINSTANCE instance, HWND owner) {
  // Already showing: no second window is made.
  if (hwnd_) return true;
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // Registers only if the class is not yet known to this instance, so a later Show after Close
  // reuses it.
  if (!GetClassInfoExW(instance, kClassName, &existing)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &CSplashWindow::WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kClassName;
    if (!RegisterClassExW(&wc)) return false;
  }
  const int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
  // `this` reaches WindowProc at WM_NCCREATE; WS_EX_TOOLWINDOW keeps the window off the taskbar.
  hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, nullptr, WS_POPUP, x, y,
                          kWidth, kHeight, owner, nullptr, instance, this);
  if (!hwnd_) return false;
  SetTimer(hwnd_, kTimerId, kCloseTimerMs, nullptr);
  // Focus stays with the owner; UpdateWindow paints now rather than waiting for the message loop.
  ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
  UpdateWindow(hwnd_);
  return true;
}

void CSplashWindow::Close() {
  if (!hwnd_) return;
  // hwnd_ is cleared first, and the user data too, so messages sent during destruction find no
  // object to close.
  HWND hwnd = hwnd_;
  hwnd_ = nullptr;
  KillTimer(hwnd, kTimerId);
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  DestroyWindow(hwnd);
}

void CSplashWindow::Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT rc{0, 0, kWidth, kHeight};
  FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // A deep blue band with the name, a white lower part with the subtitle.
  RECT band{0, 0, kWidth, 190};
  Gradient(dc, band, RGB(18, 52, 120), RGB(46, 116, 200));
  // The emblem: a stack of three program rows, the picture of a statement table.
  for (int i = 0; i < 3; ++i) {
    // Row i spans y 46 + 30i to 68 + 30i, and its right edge shrinks by 14: 116, 102, 88. The top
    // row is gold.
    RECT row{36, 46 + i * 30, 116 - i * 14, 68 + i * 30};
    HBRUSH b = CreateSolidBrush(i == 0 ? RGB(250, 200, 60) : RGB(220, 236, 255));
    FillRect(dc, &row, b);
    DeleteObject(b);
  }
  // Text is drawn over the gradient without a background box.
  SetBkMode(dc, TRANSPARENT);
  Text(dc, "Lumo语言", 54, FW_BOLD, RGB(255, 255, 255), RECT{132, 40, 396, 110},
       DT_SINGLELINE | DT_VCENTER);
  Text(dc, "全中文全可视编程环境", 22, FW_NORMAL, RGB(225, 238, 255), RECT{136, 112, 396, 146},
       DT_SINGLELINE | DT_VCENTER);
  Text(dc, "用中文写程序，所见即所得地设计窗口", 16, FW_NORMAL, RGB(40, 60, 90),
       RECT{20, 206, 380, 236}, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  Text(dc, "版本 5.0.2", 14, FW_NORMAL, RGB(110, 120, 140), RECT{20, 256, 380, 284},
       DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  HBRUSH frame = CreateSolidBrush(RGB(18, 52, 120));
  // A one-pixel border in the band's colour around the whole window.
  FrameRect(dc, &rc, frame);
  DeleteObject(frame);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK CSplashWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Messages that come before WM_NCCREATE see a null self.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<CSplashWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_TIMER:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
      // self is null once Close has cleared the user data.
      if (self) self->Close();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace lumo
