#pragma once
// MDI children of the main frame. A child frame (`CChildFrame`) holds one view (`CLumoView`)
// that fills its client area; the view hosts a content: the program editor page or the window
// designer, each implementing `ViewContent`. A view without content shows an empty white client.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/action_handler.h"

namespace lumo {

// What the status bar's coordinate panes show for a view.
struct StatusCoordinates {
  enum Kind { kNone, kLineColumn, kPoint } kind = kNone;
  int first = 0, second = 0;                          // line and column, or X and Y
  bool firstOutside = false, secondOutside = false;   // for kPoint: "超出"
};

class ViewContent {
 public:
  virtual ~ViewContent() = default;
  // Creates the content's window as a child of the view (it is kept at the view's size), or
  // returns null to leave the view empty.
  virtual HWND CreateWindowIn(HWND view) = 0;
  // The view kind, 1 to 8 (5: a window designer).
  virtual int ViewKind() const = 0;
  // The handler of the view group's actions and of the commands the frame does not translate
  // (they arrive with their command ID as the action, group 0). Null: none.
  virtual ActionHandler* Actions() { return nullptr; }
  virtual StatusCoordinates Coordinates() const { return {}; }
  // The view's edit-state block, saved with the program so the view opens again as it was
  // (empty: nothing to save).
  virtual std::vector<uint8_t> EditState() const { return {}; }
};

inline constexpr int kDesignerViewKind = 5;

class CLumoView {
 public:
  static constexpr const wchar_t* kClassName = L"LumoView";
  explicit CLumoView(std::unique_ptr<ViewContent> content) : content_(std::move(content)) {}
  bool Create(HINSTANCE instance, HWND childFrame);
  HWND hwnd() const { return hwnd_; }
  ViewContent* content() const { return content_.get(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
  HWND contentWindow_ = nullptr;
  std::unique_ptr<ViewContent> content_;
};

class CChildFrame {
 public:
  static constexpr const wchar_t* kClassName = L"LumoChildFrame";
  struct Callbacks {
    std::function<void(HWND)> activated;        // the child became the active one
    std::function<void(CChildFrame*)> destroyed; // its window is gone (the frame drops it)
  };

  CChildFrame(std::unique_ptr<ViewContent> content, Callbacks callbacks)
      : view_(std::move(content)), callbacks_(std::move(callbacks)) {}
  // Creates the child in `mdiClient` with a GBK title, maximised when `maximised`.
  bool Create(HINSTANCE instance, HWND mdiClient, const std::string& gbkTitle, bool maximised);
  HWND hwnd() const { return hwnd_; }
  CLumoView& view() { return view_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
  CLumoView view_;
  Callbacks callbacks_;
};

}  // namespace lumo
