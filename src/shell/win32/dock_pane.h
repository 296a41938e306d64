#pragma once
// A docking pane of the main frame (`CCoolDialogBar`): a child window docked at one side of the
// frame, with a caption strip (title and close button) and a splitter edge toward the middle.
// Dragging the caption and letting go docks the pane at the frame side nearest the pointer;
// dragging the splitter changes its docked size. The pane hosts windows of its owner: the owner
// places them inside ContentRect() whenever the pane's layout changes.
#include <windows.h>

#include <functional>
#include <string>

namespace lumo {

enum class DockSide : int { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

class CCoolDialogBar {
 public:
  static constexpr const wchar_t* kClassName = L"LumoDockPane";
  static constexpr int kCaptionHeight = 20;
  static constexpr int kSplitter = 5;

  struct Callbacks {
    std::function<void()> layoutChanged;  // side or size changed: the frame lays out again
    std::function<void()> closeClicked;   // the close button of the caption
    std::function<void(const RECT&)> placeContent;  // put the hosted windows into this rect
  };

  bool Create(HINSTANCE instance, HWND frame, UINT controlId, const std::string& gbkTitle,
              DockSide side, int width, int height, Callbacks callbacks);
  HWND hwnd() const { return hwnd_; }
  UINT controlId() const { return controlId_; }
  DockSide side() const { return side_; }
  void SetSide(DockSide side);
  // The docked extent: width for the left and right sides, height for top and bottom.
  int width() const { return width_; }
  int height() const { return height_; }
  void SetSize(int width, int height);
  // SetSize, then the frame lays out again (a hosted window that needs more room).
  void Resize(int width, int height);
  // Shown as part of the frame (its own visibility, also before the frame itself shows).
  bool visible() const { return hwnd_ && (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE); }
  void Show(bool show);
  // The part of the client area that hosted windows fill.
  RECT ContentRect() const;
  // Where the caption writes the title (cut with an ellipsis when it is longer).
  RECT TitleRect() const;
  // Places the hosted windows again (after they were moved in).
  void PlaceContent();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  RECT CaptionRect() const;
  RECT CloseRect() const;
  RECT SplitterRect() const;
  void Paint();
  DockSide SideNearest(POINT screen) const;

  HWND hwnd_ = nullptr;
  HWND frame_ = nullptr;
  UINT controlId_ = 0;
  std::wstring title_;
  DockSide side_ = DockSide::kLeft;
  int width_ = 200, height_ = 150;
  Callbacks callbacks_;
  enum class Drag { kNone, kCaption, kSplitter, kClose } drag_ = Drag::kNone;
  POINT dragStart_{};
  int dragStartSize_ = 0;
};

}  // namespace lumo
