#pragma once
// The splash window shown once start-up is done: a 400 × 298 pop-up centred on the screen with
// the product picture, drawn by this code. It closes itself after 2000 ms, or earlier through
// Close() (the frame calls it at the first key press or mouse click in the application).
#include <windows.h>

namespace lumo {

class CSplashWindow {
 public:
  static constexpr const wchar_t* kClassName = L"LumoSplash";
  static constexpr int kWidth = 400, kHeight = 298;
  static constexpr UINT kCloseTimerMs = 2000;

  ~CSplashWindow() { Close(); }
  bool Show(HINSTANCE instance, HWND owner);
  void Close();
  HWND hwnd() const { return hwnd_; }
  bool visible() const { return hwnd_ != nullptr; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static void Paint(HWND hwnd);
  HWND hwnd_ = nullptr;
};

}  // namespace lumo
