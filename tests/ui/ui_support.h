#pragma once
// Helpers of the in-process UI tests: pumping this thread's messages, and screenshots.
#include <windows.h>

#include <cstdint>
#include <functional>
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

// Captures the screen into <ScreenshotDirectory()>\<name>.bmp after letting every window of
// this thread paint. False when the capture or the file fails.
bool SaveScreenshot(const std::wstring& name);

// ---- modal dialogs and message boxes
// A modal dialog (message box, common file dialog, a dialog of ours) runs its own message loop
// inside the call that shows it. A DialogScript drives such dialogs from a thread timer, which
// every modal loop dispatches: each step waits until a visible dialog (class #32770) of this
// thread with its title is up, then runs its action on it (read it, fill it, take a screenshot,
// click a button). Steps run in order; one script runs at a time.
class DialogScript {
 public:
  using Action = std::function<void(HWND dialog)>;
  DialogScript();
  ~DialogScript();
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  // Adds a step for the dialog titled `title`.
  DialogScript& Then(std::wstring title, Action action);
  // Steps not reached yet (0 when every dialog the script expected came up and was handled).
  size_t pending() const { return steps_.size() - next_; }
  // Titles of the dialogs handled, in order.
  const std::vector<std::wstring>& handled() const { return handled_; }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
  void Poll();

  struct Step {
    std::wstring title;
    Action action;
  };
  std::vector<Step> steps_;
  size_t next_ = 0;
  std::vector<std::wstring> handled_;
  UINT_PTR timer_ = 0;
  bool running_ = false;
};

// A visible dialog (class #32770) of this thread with the title, or null.
HWND FindThreadDialog(const std::wstring& title);
// The message text of a message box (its static text control that is not the icon).
std::wstring MessageBoxText(HWND box);
// Clicks a button of a dialog the way the dialog sees a click: WM_COMMAND with BN_CLICKED.
void ClickButton(HWND dialog, int id);
// Types `path` into the file name box of a common open or save dialog and presses its OK.
void ChooseFileInDialog(HWND dialog, const std::wstring& path);
// Selects tab `index` of a tab control by a mouse click on it.
void ClickTab(HWND tabControl, int index);
std::wstring WindowText(HWND hwnd);
// Real mouse input (SendInput): the cursor to a screen point; a button event
// (MOUSEEVENTF_LEFTDOWN ...) where the cursor is.
void MouseAt(POINT p);
void MouseButton(DWORD flags);
// Runs lumoc.exe (beside the test program) with `arguments`, its output appended to `output`;
// its exit code, or -1 when it could not be started or hung.
int RunLumoc(const std::wstring& arguments, std::string* output);

}  // namespace lumo::uitest
