/*
 * Helpers that unit classes share for their controls: texts are moved between GBK and the wide
 * Win32 calls, 字体 values become LOGFONTs and fonts owned by the unit, colour values become
 * COLORREFs, and style and border bits are changed on a live control. Style changes are always
 * followed by a frame-changing SetWindowPos and a repaint, so the new bits show at once.
 */
#include "win32/units/unit_support.h"

#include <vector>

#include "platform/win32/code_page_text.h"

namespace lumo::units::win32 {

std::string WindowTextGbk(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One more character than the length leaves room for the terminating zero that GetWindowTextW
  // writes.
  std::wstring text(size_t(length) + 1, L'\0');
  const int got = GetWindowTextW(window, text.data(), length + 1);
  // A failed read (0 or less) gives an empty text.
  text.resize(size_t(got > 0 ? got : 0));
  return GbkTextFromWide(text);
}

void SetWindowTextGbk(HWND window, std::string_view gbk) {
  SetWindowTextW(window, WideFromGbkText(gbk).c_str());
}

LOGFONTW LogFontOf(const FontValue& font) {
  LOGFONTW lf{};
  HDC dc = GetDC(nullptr);
  // Sizes outside 1 to 1638 points become 9 points.
  const int size = font.size > 0 && font.size <= 1638 ? font.size : 9;
  // A negative height asks for the character height; 9 points at 96 pixels per inch is MulDiv(9,
  // 96, 72) = 12, so lfHeight is -12.
  lf.lfHeight = -MulDiv(size, GetDeviceCaps(dc, LOGPIXELSY), 72);
  ReleaseDC(nullptr, dc);
  lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.italic;
  lf.lfUnderline = font.underline;
  lf.lfStrikeOut = font.strikeout;
  lf.lfEscapement = lf.lfOrientation = font.angle;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(lf.lfFaceName, WideFromGbkText(font.name).c_str(), LF_FACESIZE);
  return lf;
}

void ApplyFont(LiveUnit& unit, const FontValue& font) {
  HFONT made = nullptr;
  // A value equal to the default (empty name, 9 points, no style bits, no angle) makes no font,
  // and the control gets the stock GUI font instead.
  if (!font.name.empty() || font.size != 9 || font.bold || font.italic || font.underline ||
      font.strikeout || font.angle != 0) {
    LOGFONTW lf = LogFontOf(font);
    std::wstring name = lf.lfFaceName;
    // An empty face name is filled with the system's message font name, so a sized or styled font
    // keeps the usual face.
    if (name.empty()) {
      NONCLIENTMETRICSW metrics{};
      metrics.cbSize = sizeof metrics;
      if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        name = metrics.lfMessageFont.lfFaceName;
    }
    lstrcpynW(lf.lfFaceName, name.c_str(), LF_FACESIZE);
    made = CreateFontIndirectW(&lf);
  }
  HFONT shown = made ? made : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // The new font is given to the control before the old one is deleted, so the control never holds
  // a deleted font.
  if (unit.hwnd) SendMessageW(unit.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(shown), TRUE);
  if (unit.font) DeleteObject(unit.font);
  // Null when the stock font is shown, so a stock object is never deleted here.
  unit.font = made;
}

COLORREF ColourOf(int32_t value, COLORREF fallback) {
  // Any other value keeps only its low 24 bits as the RGB colour.
  return value == kColourDefault ? fallback : COLORREF(uint32_t(value) & 0xFFFFFF);
}

void SetStyleBits(HWND window, DWORD bits, bool on, bool extended) {
  const int which = extended ? GWL_EXSTYLE : GWL_STYLE;
  LONG_PTR style = GetWindowLongPtrW(window, which);
  style = on ? (style | LONG_PTR(bits)) : (style & ~LONG_PTR(bits));
  SetWindowLongPtrW(window, which, style);
  // Frame styles take effect only after SWP_FRAMECHANGED recomputes the non-client area.
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(window, nullptr, TRUE);
}

void BorderStyles(int32_t kind, DWORD* style, DWORD* exStyle) {
  *style = 0;
  *exStyle = 0;
  // Kind 0 and any unknown kind give no border styles.
  switch (kind) {
    case 1: *exStyle = WS_EX_CLIENTEDGE; break;
    case 2: *exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE; break;
    case 3: *exStyle = WS_EX_STATICEDGE; break;
    case 4: *exStyle = WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE; break;
    case 5: *style = WS_BORDER; break;
  }
}

void ApplyBorder(HWND control, int32_t kind) {
  DWORD style, ex;
  BorderStyles(kind, &style, &ex);
  LONG_PTR s = GetWindowLongPtrW(control, GWL_STYLE);
  // All border and edge bits are cleared before the new ones are set, so switching from one kind
  // to another leaves none of the old edges.
  SetWindowLongPtrW(control, GWL_STYLE, (s & ~LONG_PTR(WS_BORDER)) | LONG_PTR(style));
  LONG_PTR x = GetWindowLongPtrW(control, GWL_EXSTYLE);
  const LONG_PTR edges = WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_STATICEDGE;
  SetWindowLongPtrW(control, GWL_EXSTYLE, (x & ~edges) | LONG_PTR(ex));
  SetWindowPos(control, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(control, nullptr, TRUE);
}

}  // namespace lumo::units::win32
