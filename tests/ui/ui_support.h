#pragma once
// Helpers of the in-process UI tests: pumping this thread's messages, and screenshots.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lumo::uitest {

// Dispatches this thread's messages for `ms` milliseconds. A WM_QUIT met on the way is kept
// in *quitCode (when given) and stops the pumping early.
void PumpMessages(DWORD ms, int* quitCode = nullptr);

// Removes every message still queued for this thread, WM_QUIT included, so that one test's
// leftovers never reach the next.
void DrainMessages();

// A 24-bit capture of the whole screen, rows top-down, 3 bytes per pixel (B, G, R).
struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgr;
  COLORREF Pixel(int x, int y) const;  // RGB() of the pixel, CLR_INVALID outside the image
};

// Captures the screen through the screen DC (GetDC(NULL) and BitBlt into a DIB section).
bool CaptureScreen(ScreenImage* image);

// Writes the image as an uncompressed 24-bit BMP file.
bool SaveBmp(const ScreenImage& image, const std::wstring& path);

// The directory screenshots go to: $LUMO_SCREENSHOT_DIR (a Unix path under Wine is mapped to
// its DOS name), else "screenshots" in the current directory. Creates it; "" on failure.
std::wstring ScreenshotDirectory();

}  // namespace lumo::uitest
