/*
 * Creates MDI child frames and the view window that fills each one. Each window class is
 * registered once per module, and each window is bound to its C++ object through GWLP_USERDATA.
 * CChildFrame::Create sends WM_MDICREATE with the object in the create parameters; the frame
 * records the object at WM_NCCREATE and creates the view during WM_CREATE, and the view then
 * creates the content window inside itself. Size and focus pass down the chain, and at
 * WM_NCDESTROY each window clears its stored handles and user data, with the frame reporting its
 * destruction through a callback.
 */
#include "shell/win32/child_frame.h"

#include "shell/win32/app_icon.h"
#include "shell/win32/wide_text.h"

namespace lumo {

namespace {
// If GetClassInfoExW succeeds the class is already registered, so the second and later windows
// reuse it; CS_DBLCLKS lets the windows receive double-click messages.
bool RegisterOnce(HINSTANCE instance, const wchar_t* name, WNDPROC proc, HBRUSH background) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, name, &existing)) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadAppIcon(instance, false);
  wc.hIconSm = LoadAppIcon(instance, true);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return RegisterClassExW(&wc) != 0;
}
}  // namespace

bool CLumoView::Create(HINSTANCE instance, HWND childFrame) {
  if (!RegisterOnce(instance, kClassName, &CLumoView::WindowProc,
                    static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))))
    return false;
  RECT rc{};
  GetClientRect(childFrame, &rc);
  // Passing `this` as the creation parameter lets WindowProc find the object from WM_NCCREATE
  // onward.
  hwnd_ = CreateWindowExW(0, kClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                          rc.right, rc.bottom, childFrame, nullptr, instance, this);
  if (!hwnd_) return false;
  // The content window is created only once the view exists, since the view is its parent; with no
  // content, the view stays empty.
  if (content_) contentWindow_ = content_->CreateWindowIn(hwnd_);
  return true;
}

LRESULT CALLBACK CLumoView::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  // Messages that arrive before WM_NCCREATE find no pointer, hence the null checks below.
  auto* self = reinterpret_cast<CLumoView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_SIZE:
      if (self && self->contentWindow_)
        MoveWindow(self->contentWindow_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      if (self && self->contentWindow_) SetFocus(self->contentWindow_);
      return 0;
    case WM_NCDESTROY:
      // Clearing the handles and the user data stops later lookups from reaching a window that is
      // gone.
      if (self) self->hwnd_ = self->contentWindow_ = nullptr;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool CChildFrame::Create(HINSTANCE instance, HWND mdiClient, const std::string& gbkTitle,
                         bool maximised) {
  if (!RegisterOnce(instance, kClassName, &CChildFrame::WindowProc,
                    reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)))
    return false;
  const std::wstring title = WideFromGbk(gbkTitle);
  MDICREATESTRUCTW mcs{};
  mcs.szClass = kClassName;
  mcs.szTitle = title.c_str();
  mcs.hOwner = instance;
  mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
  mcs.style = WS_CLIPCHILDREN | (maximised ? WS_MAXIMIZE : 0);
  mcs.lParam = reinterpret_cast<LPARAM>(this);
  hwnd_ = reinterpret_cast<HWND>(SendMessageW(mdiClient, WM_MDICREATE, 0,
                                              reinterpret_cast<LPARAM>(&mcs)));
  return hwnd_ != nullptr;
}

LRESULT CALLBACK CChildFrame::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    // For an MDI child, lpCreateParams points at the MDICREATESTRUCTW, whose lParam carries the
    // object passed in Create.
    auto* mcs = static_cast<MDICREATESTRUCTW*>(cs->lpCreateParams);
    auto* self = reinterpret_cast<CChildFrame*>(mcs->lParam);
    // hwnd_ is set here, before WM_CREATE, so it is already valid while the view is being created.
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<CChildFrame*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_CREATE:
      if (!self || !self->view_.Create(reinterpret_cast<CREATESTRUCTW*>(lParam)->hInstance, hwnd))
        return -1;
      break;
    case WM_SIZE:
      if (self && self->view_.hwnd())
        MoveWindow(self->view_.hwnd(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      break;  // DefMDIChildProc must see WM_SIZE too
    case WM_SETFOCUS:
      if (self && self->view_.hwnd()) SetFocus(self->view_.hwnd());
      break;
    case WM_SYSCOMMAND:
      // Maximising a page that is maximised already changes nothing: the MDI default would
      // hand the command on to the main frame, which then left its place for the screen's
      // corner (-4, -4) and kept that placement for the next start.
      if ((wParam & 0xFFF0) == SC_MAXIMIZE && IsZoomed(hwnd)) return 0;
      break;
    case WM_MDIACTIVATE:
      // lParam is the window being activated, so the callback runs only when this frame gains
      // activation, not when it loses it.
      if (self && reinterpret_cast<HWND>(lParam) == hwnd && self->callbacks_.activated)
        self->callbacks_.activated(hwnd);
      break;
    case WM_NCDESTROY: {
      // The default processing runs first, and the user data is cleared afterwards so that no
      // later message finds the object.
      const LRESULT r = DefMDIChildProcW(hwnd, msg, wParam, lParam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      if (self) {
        self->hwnd_ = nullptr;
        // The callback may delete this object: call a copy of it.
        auto destroyed = self->callbacks_.destroyed;
        if (destroyed) destroyed(self);
      }
      return r;
    }
    default:
      break;
  }
  return DefMDIChildProcW(hwnd, msg, wParam, lParam);
}

}  // namespace lumo
