#include "shell/win32/main_frame.h"

#include <commctrl.h>

#include "shell/win32/wide_text.h"

namespace lumo {

namespace {

// Toolbars, the status bar, tabs, trees and lists of the frame's panes are common controls.
bool EnsureCommonControls() {
  static const bool ok = [] {
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_TREEVIEW_CLASSES |
                ICC_LISTVIEW_CLASSES | ICC_COOL_CLASSES | ICC_USEREX_CLASSES | ICC_STANDARD_CLASSES;
    return InitCommonControlsEx(&icc) != FALSE;
  }();
  return ok;
}

// Appends a menu item whose label is a GBK literal.
bool AppendItem(HMENU menu, UINT flags, UINT_PTR id, const char* gbkLabel) {
  const std::wstring label = WideFromGbk(gbkLabel);
  return AppendMenuW(menu, flags, id, label.c_str()) != FALSE;
}

}  // namespace

CMainFrame::~CMainFrame() {
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool CMainFrame::RegisterFrameClass(HINSTANCE instance) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, kClassName, &existing)) return true;  // a frame ran before

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &CMainFrame::WindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  wc.hIconSm = LoadIconW(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HMENU CMainFrame::BuildMenu(HMENU* windowMenu) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  HMENU window = CreatePopupMenu();
  if (!bar || !file || !window) {
    if (bar) DestroyMenu(bar);
    if (file) DestroyMenu(file);
    if (window) DestroyMenu(window);
    return nullptr;
  }
  bool ok = AppendItem(file, MF_STRING, kCmdAppExit, "退出(&X)");
  ok = ok && AppendItem(window, MF_STRING, kCmdWindowCascade, "层叠(&C)");
  ok = ok && AppendItem(window, MF_STRING, kCmdWindowTile, "平铺(&T)");
  ok = ok && AppendItem(window, MF_STRING, kCmdWindowArrange, "排列图标(&A)");
  // Once attached, the popups belong to the bar and are destroyed with it.
  if (!AppendItem(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "文件(&F)")) {
    DestroyMenu(file);
    ok = false;
  }
  if (!AppendItem(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(window), "窗口(&W)")) {
    DestroyMenu(window);
    ok = false;
  }
  if (!ok) {
    DestroyMenu(bar);
    return nullptr;
  }
  *windowMenu = window;
  return bar;
}

bool CMainFrame::Create(HINSTANCE instance, int showCommand) {
  if (hwnd_) return false;
  if (!EnsureCommonControls()) return false;
  if (!RegisterFrameClass(instance)) return false;
  instance_ = instance;

  HMENU windowMenu = nullptr;
  HMENU menu = BuildMenu(&windowMenu);
  if (!menu) return false;
  windowMenu_ = windowMenu;

  // A maximised frame also gets the whole screen as its normal rectangle, so it covers the
  // screen even where nothing carries out the maximise (X servers without a window manager)
  // and restoring it keeps it full size.
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
  if (showCommand == SW_SHOWMAXIMIZED || showCommand == SW_MAXIMIZE) {
    x = 0;
    y = 0;
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
  }
  const std::wstring title = WideFromGbk(kAppTitle);
  // WindowProc stores `this` at WM_NCCREATE, so hwnd_ is set while WM_CREATE runs.
  HWND hwnd = CreateWindowExW(WS_EX_ACCEPTFILES, kClassName, title.c_str(),
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, width, height, nullptr,
                              menu, instance, this);
  if (!hwnd) {
    // A window that failed in WM_CREATE was destroyed with its menu; otherwise free it here.
    if (IsMenu(menu)) DestroyMenu(menu);
    hwnd_ = nullptr;
    mdiClient_ = nullptr;
    windowMenu_ = nullptr;
    return false;
  }
  ShowWindow(hwnd, showCommand);
  UpdateWindow(hwnd);
  return true;
}

int CMainFrame::RunMessageLoop() {
  MSG msg{};
  for (;;) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) return int(msg.wParam);
    if (got == -1) return -1;
    // Ctrl+F4, Ctrl+F6 and the child system menu keys of the MDI children.
    if (mdiClient_ && TranslateMDISysAccel(mdiClient_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

LRESULT CALLBACK CMainFrame::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CMainFrame* self = nullptr;
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    self = static_cast<CMainFrame*>(cs->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<CMainFrame*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  if (!self) return DefFrameProcW(hwnd, nullptr, msg, wParam, lParam);
  return self->OnMessage(msg, wParam, lParam);
}

LRESULT CMainFrame::DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefFrameProcW(hwnd_, mdiClient_, msg, wParam, lParam);
}

LRESULT CMainFrame::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      return OnCreate() ? 0 : -1;
    case WM_SIZE:
      // Our own layout instead of DefFrameProc's: the docked bars will take their share first.
      LayoutClient();
      return 0;
    case WM_COMMAND:
      if (OnCommand(LOWORD(wParam))) return 0;
      break;
    case WM_CLOSE:
      // Closing will first offer to save the open program; for now the frame simply goes.
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      const LRESULT r = DefaultProc(msg, wParam, lParam);
      SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      mdiClient_ = nullptr;
      windowMenu_ = nullptr;
      return r;
    }
    default:
      break;
  }
  return DefaultProc(msg, wParam, lParam);
}

bool CMainFrame::OnCreate() {
  CLIENTCREATESTRUCT ccs{};
  ccs.hWindowMenu = windowMenu_;
  ccs.idFirstChild = kFirstMdiChildId;
  RECT rc{};
  GetClientRect(hwnd_, &rc);
  mdiClient_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                               WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE,
                               0, 0, rc.right - rc.left, rc.bottom - rc.top, hwnd_, nullptr,
                               instance_, &ccs);
  return mdiClient_ != nullptr;
}

bool CMainFrame::OnCommand(UINT id) {
  switch (id) {
    case kCmdAppExit:
      PostMessageW(hwnd_, WM_CLOSE, 0, 0);
      return true;
    case kCmdWindowCascade:
      SendMessageW(mdiClient_, WM_MDICASCADE, 0, 0);
      return true;
    case kCmdWindowTile:
      SendMessageW(mdiClient_, WM_MDITILE, MDITILE_HORIZONTAL, 0);
      return true;
    case kCmdWindowArrange:
      SendMessageW(mdiClient_, WM_MDIICONARRANGE, 0, 0);
      return true;
    default:
      return false;  // child activation from the window menu and the like: DefFrameProc
  }
}

void CMainFrame::LayoutClient() {
  if (!mdiClient_) return;
  RECT rc{};
  GetClientRect(hwnd_, &rc);
  MoveWindow(mdiClient_, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

}  // namespace lumo
