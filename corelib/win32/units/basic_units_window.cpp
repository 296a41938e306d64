// The window itself: a top-level window while a program runs, a child of the designer's
// canvas in design mode (there it draws its menu bar inside its client area and tells the
// designer when it has painted).
#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <windowsx.h>

#include <cstring>
#include <iterator>

#include "base/le.h"
#include "platform/win32/code_page_text.h"
#include "records/core_library.h"
#include "runtime/rt_windows.h"
#include "win32/units/basic_window.h"
#include "win32/units/basic_window_music.h"
#include "win32/units/control_units_common.h"
#include "win32/units/menu_shortcut_keys.h"
#include "win32/units/unit_framework.h"
#include "win32/units/unit_messages.h"
#include "win32/units/unit_support.h"

namespace lumo::units::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"LumoWindow";
constexpr wchar_t kHiddenOwnerClass[] = L"LumoHiddenOwner";
// The one tray icon id, shared by WindowMethod's add, modify and delete and by WM_DESTROY's
// delete.
constexpr UINT kTrayIconId = 1;

// Per-window state behind unit.extra: created in CreateWindowUnit, freed in DestroyWindowState,
// and read by every handler through State.
struct WindowState {
  // The client area's background: the 底色 brush, or with a 底图 a pattern brush of a bitmap of
  // the client area's size (底色 with the picture drawn as 底图方式 says), so that units which
  // show their parent's background show the same part of the picture.
  HBRUSH background = nullptr;
  Picture picture;
  // The bitmap under the pattern brush; it is always replaced and deleted together with the brush.
  HBITMAP backdrop = nullptr;
  WindowMusic music;
  HICON bigIcon = nullptr, smallIcon = nullptr;
  HMENU menuBar = nullptr;     // a running window's own bar
  HMENU designMenu = nullptr;  // the designer's (not owned)
  HACCEL menuKeys = nullptr;   // the shortcut keys of the running window's menu items
  std::vector<MenuItemDef> menuItems;
  // Set on the first activation of a running window with events, so kEvWindowFirstActivated fires
  // once per window.
  bool firstActivated = false;
  HWND hiddenOwner = nullptr;  // keeps a window without owner off the task bar
  bool trayShown = false;
  HICON trayIcon = nullptr;
};

WindowState& State(LiveUnit& unit) { return *static_cast<WindowState*>(unit.extra); }
// Indexes the values by WindowProperty number with no range check.
const Value& V(const LiveUnit& unit, int32_t p) { return unit.values.values[size_t(p)]; }

// Frees both old objects, then builds a pattern brush only when there is a picture and a non-empty
// client area; otherwise a solid brush. Before the window exists the client rect stays 0 x 0, so
// the result is solid.
void MakeBackground(LiveUnit& unit) {
  WindowState& s = State(unit);
  if (s.background) DeleteObject(s.background);
  if (s.backdrop) DeleteObject(s.backdrop);
  s.background = nullptr;
  s.backdrop = nullptr;
  const COLORREF colour = ColourOf(V(unit, kWinBackColour).i, GetSysColor(COLOR_BTNFACE));
  RECT client{};
  if (unit.hwnd) GetClientRect(unit.hwnd, &client);
  if (s.picture && client.right > 0 && client.bottom > 0) {
    HDC screen = GetDC(nullptr);
    s.backdrop = CreateCompatibleBitmap(screen, client.right, client.bottom);
    if (s.backdrop) {
      HDC dc = CreateCompatibleDC(screen);
      HGDIOBJ old = SelectObject(dc, s.backdrop);
      HBRUSH solid = CreateSolidBrush(colour);
      FillRect(dc, &client, solid);
      DeleteObject(solid);
      DrawPicture(dc, s.picture, client, V(unit, kWinPictureMode).i);
      SelectObject(dc, old);
      DeleteDC(dc);
      // The pattern repeats from its origin; WM_ERASEBKGND sets that origin to (0, 0) so the
      // bitmap lines up with the client area.
      s.background = CreatePatternBrush(s.backdrop);
    }
    ReleaseDC(nullptr, screen);
  }
  if (!s.background) s.background = CreateSolidBrush(colour);
}

// RDW_ALLCHILDREN also repaints child units that show the parent's background.
void RedrawBackground(HWND w) { RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN); }

// A 底图 that cannot be decoded shows nothing (the 底色 alone).
void LoadPicture(LiveUnit& unit) {
  State(unit).picture.Load(V(unit, kWinPicture).bytes);
  MakeBackground(unit);
  RedrawBackground(unit.hwnd);
}

// The 背景音乐 of a running window, while it is shown.
void StartMusic(LiveUnit& unit) {
  if (unit.designMode) return;
  State(unit).music.Play(unit.hwnd, V(unit, kWinMusic).bytes, V(unit, kWinPlayTimes).i);
}

// Maps 边框 to frame styles: 0 is a popup when running and a thin border in design; 3 and 4 are tool
// windows; 5 and 6 have a modal dialog frame; 2 and any unknown value fall to the fixed caption.
void FrameStyles(const LiveUnit& unit, DWORD* style, DWORD* exStyle) {
  DWORD s = 0, x = 0;
  switch (V(unit, kWinBorder).i) {
    case 0: s = unit.designMode ? WS_BORDER : WS_POPUP; break;
    case 1: s = WS_CAPTION | WS_THICKFRAME; break;
    case 3: s = WS_CAPTION | WS_THICKFRAME; x = WS_EX_TOOLWINDOW; break;
    case 4: s = WS_CAPTION; x = WS_EX_TOOLWINDOW; break;
    case 5: s = WS_CAPTION | WS_THICKFRAME; x = WS_EX_DLGMODALFRAME; break;
    case 6: s = WS_CAPTION | WS_DLGFRAME; x = WS_EX_DLGMODALFRAME; break;
    default: s = WS_CAPTION; break;  // 普通固定边框
  }
  // The control box and its buttons exist only with a caption, and the max and min buttons also
  // need 控制按钮.
  if (s & WS_CAPTION) {
    if (V(unit, kWinControlBox).i) s |= WS_SYSMENU;
    if (V(unit, kWinControlBox).i && V(unit, kWinMaxButton).i) s |= WS_MAXIMIZEBOX;
    if (V(unit, kWinControlBox).i && V(unit, kWinMinButton).i) s |= WS_MINIMIZEBOX;
  }
  *style = s;
  *exStyle = x;
}

constexpr DWORD kFrameBits = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_DLGFRAME | WS_BORDER | WS_SYSMENU |
                             WS_MAXIMIZEBOX | WS_MINIMIZEBOX;
constexpr DWORD kFrameExBits = WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME;

void ApplyFrame(LiveUnit& unit) {
  DWORD style, ex;
  FrameStyles(unit, &style, &ex);
  HWND w = unit.hwnd;
  LONG_PTR s = GetWindowLongPtrW(w, GWL_STYLE);
  // A designed child window keeps its WS_POPUP bit as it is and never gets one from the style,
  // since it must stay a child.
  if (!unit.designMode || !(s & WS_CHILD)) s = (s & ~LONG_PTR(kFrameBits)) | LONG_PTR(style);
  else s = (s & ~LONG_PTR(kFrameBits & ~WS_POPUP)) | LONG_PTR(style & ~WS_POPUP);
  SetWindowLongPtrW(w, GWL_STYLE, s);
  LONG_PTR x = GetWindowLongPtrW(w, GWL_EXSTYLE);
  SetWindowLongPtrW(w, GWL_EXSTYLE, (x & ~LONG_PTR(kFrameExBits)) | LONG_PTR(ex));
  // SWP_FRAMECHANGED makes the system recompute the non-client area; the changed style bits alone
  // do not.
  SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void ApplyIcon(LiveUnit& unit) {
  WindowState& s = State(unit);
  if (s.bigIcon) DestroyIcon(s.bigIcon);
  if (s.smallIcon) DestroyIcon(s.smallIcon);
  // Two sizes decoded from the same file. When the bytes are no icon file both are null, and
  // WM_SETICON then removes the icons.
  s.bigIcon = IconFromFile(V(unit, kWinIcon).bytes, GetSystemMetrics(SM_CXICON));
  s.smallIcon = IconFromFile(V(unit, kWinIcon).bytes, GetSystemMetrics(SM_CXSMICON));
  SendMessageW(unit.hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(s.bigIcon));
  SendMessageW(unit.hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(s.smallIcon));
}

// One hidden popup per process, made on the first call. Windows owned by it, without
// WS_EX_APPWINDOW, get no task bar button.
HWND HiddenOwner() {
  static HWND owner = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = CodeModule();
    wc.lpszClassName = kHiddenOwnerClass;
    RegisterClassExW(&wc);
    return CreateWindowExW(0, kHiddenOwnerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, CodeModule(), nullptr);
  }();
  return owner;
}

void ApplyTaskbar(LiveUnit& unit) {
  HWND w = unit.hwnd;
  if (unit.designMode || (GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD)) return;
  const bool show = V(unit, kWinShowInTaskbar).i;
  const bool visible = IsWindowVisible(w);
  // The window is hidden while its task bar state changes, then reshown with SW_SHOWNA, which does
  // not activate it.
  if (visible) ShowWindow(w, SW_HIDE);
  SetStyleBits(w, WS_EX_APPWINDOW, show, true);
  HWND owner = reinterpret_cast<HWND>(GetWindowLongPtrW(w, GWLP_HWNDPARENT));
  // Only the hidden owner is added or removed; a window with a real owner keeps it.
  if (!show && !owner) SetWindowLongPtrW(w, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(HiddenOwner()));
  if (show && owner == HiddenOwner()) SetWindowLongPtrW(w, GWLP_HWNDPARENT, 0);
  if (visible) ShowWindow(w, SW_SHOWNA);
}

void Fire(LiveUnit& unit, int32_t event, std::vector<int32_t> args = {}, int32_t* result = nullptr) {
  int32_t ignored = 0;
  // Events fire only for a running unit with an event sink; without a result pointer the handler
  // writes to a local.
  if (unit.events && !unit.designMode) unit.events->FireEvent(unit, event, args, result ? result : &ignored);
}

// Non-zero only for the designer's drawn bar. A running window's real bar lies outside the client
// area.
int32_t MenuBarHeight(LiveUnit& unit) {
  return unit.designMode && State(unit).designMenu ? GetSystemMetrics(SM_CYMENU) : 0;
}

// The designer's menu bar, drawn at the top of the client area.
void PaintDesignMenu(LiveUnit& unit, HDC dc) {
  HMENU menu = State(unit).designMenu;
  RECT client;
  GetClientRect(unit.hwnd, &client);
  RECT bar{0, 0, client.right, MenuBarHeight(unit)};
  FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
  HFONT old = static_cast<HFONT>(SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
  int x = 6;
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    wchar_t text[256] = {};
    GetMenuStringW(menu, UINT(i), text, 255, MF_BYPOSITION);
    // Text is measured with DT_CALCRECT, then redrawn with the full bar height so it centres
    // vertically. A title 30 px wide at x = 6 makes the next start x = 48.
    RECT r{x, 0, x + 400, bar.bottom};
    DrawTextW(dc, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CALCRECT);
    r.top = 0, r.bottom = bar.bottom;
    DrawTextW(dc, text, -1, &r, DT_SINGLELINE | DT_VCENTER);
    x = r.right + 12;
  }
  SelectObject(dc, old);
}

// Only children flagged kTypeFlagFrameBar get a WM_SIZE (with zero size) so they can lay
// themselves out against the window.
void Relayout(HWND window) {
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (UnitSlot* s = SlotOf(child); s && (s->typeFlags & kTypeFlagFrameBar)) SendMessageW(child, WM_SIZE, 0, 0);
}

void RebuildMenuBar(LiveUnit& unit) {
  WindowState& s = State(unit);
  if (unit.designMode) return;
  HMENU old = s.menuBar;
  // The new bar is set before the old one is destroyed, so the window never holds a destroyed
  // menu; with no items the window has no bar.
  s.menuBar = s.menuItems.empty() ? nullptr : BuildMenu(s.menuItems, 0, s.menuItems.size(), false);
  SetMenu(unit.hwnd, s.menuBar);
  if (old) DestroyMenu(old);
  DrawMenuBar(unit.hwnd);
  if (s.menuKeys) DestroyAcceleratorTable(s.menuKeys);
  // The shortcut table is rebuilt with the bar, so it always matches the current items.
  s.menuKeys = BuildMenuAccelerators(s.menuItems);
}

LRESULT CALLBACK WindowProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  UnitSlot* slot = SlotOf(w);
  // Messages arriving before the state exists or after it is freed get default handling only.
  if (!slot || !slot->unit.extra) return DefWindowProcW(w, message, wParam, lParam);
  LiveUnit& unit = slot->unit;
  WindowState& s = State(unit);
  switch (message) {
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(w, &r);
      SetBrushOrgEx(reinterpret_cast<HDC>(wParam), 0, 0, nullptr);
      FillRect(reinterpret_cast<HDC>(wParam), &r, s.background);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      if (unit.designMode) {
        if (s.designMenu) PaintDesignMenu(unit, dc);
        // The painted rectangle and the still-valid DC go to the designer before EndPaint.
        if (HWND parent = GetParent(w))
          SendMessageW(parent, kMsgDesignPainted, reinterpret_cast<WPARAM>(&ps.rcPaint), reinterpret_cast<LPARAM>(dc));
      }
      EndPaint(w, &ps);
      return 0;
    }
    case kMsgBackgroundBrush:
      return reinterpret_cast<LRESULT>(s.background);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // A child unit that did not choose its colours shows the window's background.
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, ColourOf(V(unit, kWinBackColour).i, GetSysColor(COLOR_BTNFACE)));
      // With a picture the text draws transparently over it. AlignBackgroundBrush shifts the brush
      // origin for the child's position.
      if (s.backdrop) SetBkMode(dc, TRANSPARENT);
      AlignBackgroundBrush(reinterpret_cast<HWND>(lParam), dc);
      return reinterpret_cast<LRESULT>(s.background);
    }
    case kMsgDesignMenuHeight:
      return MenuBarHeight(unit);
    case kMsgDesignSetMenu:
      s.designMenu = reinterpret_cast<HMENU>(wParam);
      InvalidateRect(w, nullptr, TRUE);
      return 1;
    case kMsgDesignRefresh:
      RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
      return 1;
    case kMsgDesignRelayout:
      Relayout(w);
      return 1;
    case WM_NCACTIVATE:
      // The designed window draws an active caption whenever the designer asks it to.
      if (unit.designMode) return DefWindowProcW(w, message, TRUE, lParam);
      break;
    case WM_SIZE:
      // Only a picture's bitmap depends on the client size; a solid brush needs no rebuild.
      if (s.picture) {
        MakeBackground(unit);
        RedrawBackground(w);
      }
      Relayout(w);
      Fire(unit, kEvWindowSized);
      break;
    case WM_MOVE:
      Fire(unit, kEvWindowMoved);
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        Fire(unit, kEvWindowActivated);
        // Fire would do nothing without events or in design mode, so the flag is set only when the
        // event can really fire.
        if (!s.firstActivated && unit.events && !unit.designMode) {
          s.firstActivated = true;
          Fire(unit, kEvWindowFirstActivated);
        }
        break;  // the default gives the window the focus, which it hands on to a unit
      }
      Fire(unit, kEvWindowDeactivated);
      break;
    case WM_SETFOCUS:
      // Focus handling goes to the host instead of the default.
      if (slot->host) slot->host->WindowFocused();
      return 0;
    case WM_SHOWWINDOW:
      // lParam 0 means a ShowWindow call rather than an owner being minimised or restored; music
      // already playing is not restarted.
      if (wParam && lParam == 0 && !s.music.playing()) StartMusic(unit);
      Fire(unit, wParam ? kEvWindowShown : kEvWindowHidden);
      break;
    case MM_MCINOTIFY:
      s.music.Notified(wParam, lParam);
      return 0;
    case WM_CLOSE: {
      if (unit.designMode) return 0;
      int32_t keep = 1;
      // keep starts at 1; a handler that sets it to 0 cancels the close. A designed window never
      // closes.
      Fire(unit, kEvWindowQueryClose, {}, &keep);
      if (!keep) return 0;
      DestroyWindow(w);
      return 0;
    }
    case WM_DESTROY:
      s.music.Stop();
      Fire(unit, kEvWindowDestroying);
      // Without this, destroying the window would also destroy its attached bar, which
      // DestroyWindowState destroys again.
      SetMenu(w, nullptr);  // the bar is freed with the window's state
      if (s.trayShown) {
        NOTIFYICONDATAW data{};
        data.cbSize = sizeof data;
        data.hWnd = w;
        data.uID = kTrayIconId;
        Shell_NotifyIconW(NIM_DELETE, &data);
        s.trayShown = false;
      }
      break;
    case WM_COMMAND:
      // A menu command (0) or a menu item's shortcut key (1).
      if (lParam == 0 && HIWORD(wParam) <= 1 && slot->host) {
        slot->host->MenuCommand(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_NCHITTEST: {
      LRESULT hit = DefWindowProcW(w, message, wParam, lParam);
      if (unit.designMode) return hit;
      // An unmovable window's caption acts as client area, so it cannot be dragged; with 随意移动 and
      // 可否移动, dragging anywhere in the client area moves the window.
      if (hit == HTCAPTION && !V(unit, kWinMovable).i) return HTCLIENT;
      if (hit == HTCLIENT && V(unit, kWinFreeMove).i && V(unit, kWinMovable).i) return HTCAPTION;
      return hit;
    }
    case WM_SYSCOMMAND:
      // The low four bits of a system command are masked off; this blocks moving from the system
      // menu.
      if ((wParam & 0xFFF0) == SC_MOVE && !V(unit, kWinMovable).i) return 0;
      break;
    case kMsgTrayNotify: {
      // Left click gives 1, double click 2 and right click 3; other mouse messages fire nothing.
      const int32_t kind = lParam == WM_LBUTTONUP ? 1 : lParam == WM_LBUTTONDBLCLK ? 2 : lParam == WM_RBUTTONUP ? 3 : 0;
      if (kind) Fire(unit, kEvWindowTray, {kind});
      return 0;
    }
  }
  return DefWindowProcW(w, message, wParam, lParam);
}

void RegisterWindowClass() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // CS_DBLCLKS is needed for the window to receive double-click messages.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = CodeModule();
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.lpszClassName = kWindowClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
}

HWND CreateWindowUnit(LiveUnit& unit, HWND parent, int32_t controlId, const RECT& rect) {
  RegisterWindowClass();
  // The state exists before CreateWindowExW so that messages sent during creation reach
  // WindowProc's handlers. The background built here is solid because there is no hwnd yet.
  unit.extra = new WindowState;
  MakeBackground(unit);
  DWORD style, ex;
  FrameStyles(unit, &style, &ex);
  style |= WS_CLIPCHILDREN;
  if (unit.designMode) {
    // In design mode it is a child of the designer's canvas, and the control id travels in the
    // menu parameter.
    style = (style & ~DWORD(WS_POPUP)) | WS_CHILD | WS_CLIPSIBLINGS;
  } else {
    if (V(unit, kWinTopMost).i) ex |= WS_EX_TOPMOST;
    // An owned window needs WS_EX_APPWINDOW to get a task bar button; an unowned one without a
    // button is given the hidden owner.
    if (V(unit, kWinShowInTaskbar).i && parent) ex |= WS_EX_APPWINDOW;
    if (!V(unit, kWinShowInTaskbar).i && !parent) parent = HiddenOwner();
  }
  HWND w = CreateWindowExW(ex, kWindowClass, WideFromGbkText(V(unit, kWinTitle).bytes).c_str(), style, rect.left,
                           rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                           unit.designMode ? reinterpret_cast<HMENU>(intptr_t(controlId)) : nullptr,
                           CodeModule(), nullptr);
  if (!w) {
    WindowState* s = &State(unit);
    if (s->background) DeleteObject(s->background);
    if (s->backdrop) DeleteObject(s->backdrop);
    delete s;
    // extra is cleared so that no later hook sees the freed state.
    unit.extra = nullptr;
    return nullptr;
  }
  unit.hwnd = w;
  ApplyIcon(unit);
  // The picture loads after hwnd is set, so the bitmap matches the real client area.
  if (!V(unit, kWinPicture).bytes.empty()) LoadPicture(unit);
  return w;
}

// Called after the new value is stored; each case reads it back through V.
bool ApplyWindow(LiveUnit& unit, int32_t property, std::string* error) {
  HWND w = unit.hwnd;
  switch (property) {
    case kWinBorder:
    case kWinControlBox:
    case kWinMaxButton:
    case kWinMinButton:
      ApplyFrame(unit);
      return true;
    case kWinBackColour:
    case kWinPictureMode:
      MakeBackground(unit);
      RedrawBackground(w);
      return true;
    case kWinPicture:
      LoadPicture(unit);
      return true;
    case kWinMusic:
    case kWinPlayTimes:
      // A running window that shows plays the new music at once.
      State(unit).music.Stop();
      if (IsWindowVisible(w)) StartMusic(unit);
      return true;
    case kWinIcon:
      ApplyIcon(unit);
      return true;
    case kWinShowInTaskbar:
      ApplyTaskbar(unit);
      return true;
    case kWinTopMost:
      // Only a running top-level window changes its z-order band.
      if (!unit.designMode && !(GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD))
        SetWindowPos(w, V(unit, kWinTopMost).i ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      return true;
    case kWinTitle:
      SetWindowTextGbk(w, V(unit, kWinTitle).bytes);
      return true;
    case kWinHandle:
      if (error) *error = "本属性只可读。";
      return false;
    default:
      // Kept in the values and read where they matter (可否移动, Esc键关闭, 回车下移焦点,
      // F1键打开帮助 and 帮助文件名, 随意移动, 位置 at the first showing, ...).
      return true;
  }
}

void ReadWindow(LiveUnit& unit, int32_t property) {
  if (property == kWinTitle) unit.values.values[kWinTitle] = Value::Text(WindowTextGbk(unit.hwnd));
  // The handle is stored as a 32-bit integer.
  if (property == kWinHandle) unit.values.values[kWinHandle] = Value::Int(int32_t(reinterpret_cast<intptr_t>(unit.hwnd)));
}

// The index of a menu item among the window's items, or -1.
int32_t MenuIndex(const WindowState& s, uint32_t item) {
  // Linear search by id; the first match wins.
  for (size_t i = 0; i < s.menuItems.size(); ++i)
    if (s.menuItems[i].id == item) return int32_t(i);
  return -1;
}

// The end of the sub-items of menu item `index`.
size_t SubItemsEnd(const std::vector<MenuItemDef>& items, size_t index) {
  // The items are in tree order, with each item's sub-items following it at greater levels. For
  // levels [0, 1, 1, 0], index 0 ends at 3.
  size_t end = index + 1;
  while (end < items.size() && items[end].level > items[index].level) ++end;
  return end;
}

bool WindowMethod(LiveUnit& unit, int32_t command, const std::vector<Value>& args, Value*, std::string* error) {
  WindowState& s = State(unit);
  if (command == corelib::kMcSetTrayIcon) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = unit.hwnd;
    data.uID = kTrayIconId;
    // Argument 0 is the icon file's bytes and argument 1 the tip text; both empty removes the tray
    // icon.
    const std::string icon = !args.empty() ? args[0].bytes : std::string();
    const std::string tip = args.size() > 1 ? args[1].bytes : std::string();
    if (icon.empty() && tip.empty()) {
      if (s.trayShown) Shell_NotifyIconW(NIM_DELETE, &data);
      s.trayShown = false;
      return true;
    }
    if (s.trayIcon) DestroyIcon(s.trayIcon);
    s.trayIcon = IconFromFile(icon, GetSystemMetrics(SM_CXSMICON));
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kMsgTrayNotify;
    // The icon used is the decoded tray icon, else the window's small icon, else a system icon.
    data.hIcon = s.trayIcon ? s.trayIcon : (s.smallIcon ? s.smallIcon : LoadIconW(nullptr, MAKEINTRESOURCEW(32512)));
    // lstrcpynW truncates the tip to the field's size, including the terminator.
    lstrcpynW(data.szTip, WideFromGbkText(tip).c_str(), int(std::size(data.szTip)));
    // trayShown follows the shell's answer, so a failed add is retried as an add next time.
    s.trayShown = Shell_NotifyIconW(s.trayShown ? NIM_MODIFY : NIM_ADD, &data) != 0;
    return true;
  }
  if (command == corelib::kMcPopupMenu) {
    Value item;
    // Argument 0 is converted to a menu item id; an id that is not one of this window's items is
    // an error.
    const int32_t index = !args.empty() && ConvertValue(args[0], ValueKind::kInt, &item) ? MenuIndex(s, uint32_t(item.i)) : -1;
    if (index < 0) {
      if (error) *error = "欲弹出的菜单不属于本窗口。";
      return false;
    }
    const size_t end = SubItemsEnd(s.menuItems, size_t(index));
    // The pop-up holds only the item's sub-items, not the item itself.
    HMENU popup = BuildMenu(s.menuItems, size_t(index) + 1, end, true);
    POINT at;
    GetCursorPos(&at);
    if (args.size() > 2) {
      Value x, y;
      ConvertValue(args[1], ValueKind::kInt, &x);
      ConvertValue(args[2], ValueKind::kInt, &y);
      // Optional x and y are client coordinates, converted to screen; otherwise the menu opens at
      // the cursor.
      at = POINT{x.i, y.i};
      ClientToScreen(unit.hwnd, &at);
    }
    // The window comes to the foreground first so that the menu closes on a click elsewhere.
    SetForegroundWindow(unit.hwnd);
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, unit.hwnd, nullptr);
    // TrackPopupMenu is modal and posts the chosen command to the window as WM_COMMAND, so the
    // menu can be destroyed once it returns.
    DestroyMenu(popup);
    return true;
  }
  if (error) *error = "本对象没有这个方法。";
  return false;
}

void DestroyWindowState(LiveUnit& unit) {
  auto* s = static_cast<WindowState*>(unit.extra);
  if (!s) return;
  s->music.Stop();
  if (s->background) DeleteObject(s->background);
  if (s->backdrop) DeleteObject(s->backdrop);
  if (s->bigIcon) DestroyIcon(s->bigIcon);
  if (s->smallIcon) DestroyIcon(s->smallIcon);
  if (s->trayIcon) DestroyIcon(s->trayIcon);
  if (s->menuBar) DestroyMenu(s->menuBar);
  if (s->menuKeys) DestroyAcceleratorTable(s->menuKeys);
  delete s;
  unit.extra = nullptr;
}

const UnitClass kWindowClassDef{corelib::kTypeWindow, CreateWindowUnit, ApplyWindow, ReadWindow, nullptr,
                                WindowMethod, nullptr, DestroyWindowState};

}  // namespace

const UnitClass* WindowUnitClass() { return &kWindowClassDef; }

// Walks one level, jumping over each item's subtree. A hidden item is skipped with all its
// sub-items, an item with sub-items becomes a submenu, and a leaf's command is kMenuCommandBase
// plus its index in the whole vector.
HMENU BuildMenu(const std::vector<MenuItemDef>& items, size_t first, size_t end, bool popup) {
  HMENU menu = popup ? CreatePopupMenu() : CreateMenu();
  for (size_t i = first; i < end;) {
    const size_t next = SubItemsEnd(items, i);
    const MenuItemDef& item = items[i];
    if (!(item.flags & kMenuHidden)) {
      const std::wstring title = MenuItemText(item);
      UINT flags = ((item.flags & kMenuDisabled) ? MF_GRAYED : 0) | ((item.flags & kMenuChecked) ? MF_CHECKED : 0);
      if (next > i + 1) {
        // The submenu is attached to its parent and is destroyed along with it.
        AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(BuildMenu(items, i + 1, next, true)),
                    title.c_str());
      } else if (item.separator()) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      } else {
        AppendMenuW(menu, flags | MF_STRING, UINT_PTR(kMenuCommandBase + int32_t(i)), title.c_str());
      }
    }
    i = next;
  }
  return menu;
}

void SetWindowMenuItems(LiveUnit& window, std::vector<MenuItemDef> items) {
  State(window).menuItems = std::move(items);
  RebuildMenuBar(window);
}

uint32_t MenuItemOfCommand(LiveUnit& window, int32_t command) {
  const auto& items = State(window).menuItems;
  // Reverses BuildMenu's numbering: kMenuCommandBase + 5 gives items[5].id, and anything out of
  // range gives 0.
  const int32_t index = command - kMenuCommandBase;
  return index >= 0 && index < int32_t(items.size()) ? items[size_t(index)].id : 0;
}

bool TranslateMenuShortcut(MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  // Keys pressed in any unit use the accelerators of the unit's root window, but only for a
  // running window with a host and state.
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  UnitSlot* slot = root ? SlotOf(root) : nullptr;
  if (!slot || slot->unit.designMode || !slot->host || !slot->unit.extra || slot->unit.cls->typeIndex != corelib::kTypeWindow)
    return false;
  HACCEL keys = State(slot->unit).menuKeys;
  return keys && TranslateAcceleratorW(root, keys, &msg);
}

bool HasMenuItem(LiveUnit& window, uint32_t item) { return MenuIndex(State(window), item) >= 0; }

bool MenuItemProperty(LiveUnit& window, uint32_t item, int32_t property, Value* read, const Value* set,
                      std::string* error) {
  WindowState& s = State(window);
  const int32_t index = MenuIndex(s, item);
  if (index < 0) return false;
  MenuItemDef& m = s.menuItems[size_t(index)];
  // The basic 可视 and 禁止 numbers are mapped to the menu item's own.
  if (property == rt::kPropVisible) property = kMenuPropVisible;
  if (property == rt::kPropDisabled) property = kMenuPropDisabled;
  if (property == rt::kPropName && read) {
    *read = Value::Text(m.name);
    return true;
  }
  auto bit = [&](uint32_t b) { return (m.flags & b) != 0; };
  // v stays of default kind when a conversion fails; the type check after the switch then reports
  // the error.
  Value v;
  switch (property) {
    case kMenuPropTitle:
      if (read) *read = Value::Text(m.title);
      if (set && !ConvertValue(*set, ValueKind::kText, &v)) break;
      if (set) m.title = v.bytes;
      break;
    case kMenuPropChecked:
    case kMenuPropDisabled:
    case kMenuPropVisible: {
      const uint32_t b = property == kMenuPropChecked    ? uint32_t(kMenuChecked)
                         : property == kMenuPropDisabled ? uint32_t(kMenuDisabled)
                                                         : uint32_t(kMenuHidden);
      const bool inverted = property == kMenuPropVisible;
      // Visibility is stored as the hidden bit inverted: a set hidden bit reads as not visible,
      // and setting visible to true clears it.
      if (read) *read = Value::Bool(bit(b) != inverted);
      if (set && !ConvertValue(*set, ValueKind::kBool, &v)) break;
      if (set) m.flags = ((v.i != 0) != inverted) ? (m.flags | b) : (m.flags & ~b);
      break;
    }
    default:
      if (error) *error = "菜单项目没有这个属性。";
      return false;
  }
  if (set && v.kind != ValueKind::kText && v.kind != ValueKind::kBool) {
    if (error) *error = "属性值的类型不对。";
    return false;
  }
  // Every successful set rebuilds the bar and its shortcut keys.
  if (set) RebuildMenuBar(window);
  return true;
}

void ShowWindowFirstTime(LiveUnit& window, int32_t show) {
  HWND w = window.hwnd;
  // Only the start window's minimise and maximise commands are kept; anything else shows normally,
  // and 位置 2 or 3 overrides them.
  int32_t command = show == SW_SHOWMINNOACTIVE || show == SW_SHOWMINIMIZED || show == SW_MINIMIZE ||
                            show == SW_SHOWMAXIMIZED
                        ? show
                        : SW_SHOWNORMAL;
  switch (V(window, kWinPosition).i) {
    case 1: {  // 居中: on the work area of the screen
      RECT r, area;
      GetWindowRect(w, &r);
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
      // Centred on the work area: with a work area 1920 wide and a window 800 wide, left = 560.
      SetWindowPos(w, nullptr, area.left + ((area.right - area.left) - (r.right - r.left)) / 2,
                   area.top + ((area.bottom - area.top) - (r.bottom - r.top)) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    case 2: command = SW_SHOWMINIMIZED; break;
    case 3: command = SW_SHOWMAXIMIZED; break;
  }
  ShowWindow(w, command);
  UpdateWindow(w);
}

HICON IconFromFile(const std::string& bytes, int size) {
  // An icon file: a 6-byte header (type 1, count), 16-byte entries (width, height, ..., byte
  // count at 8, offset at 12), then the images.
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  // At least the header and one entry, a reserved word of 0 and type 1.
  if (bytes.size() < 22 || LoadLE16(p) != 0 || LoadLE16(p + 2) != 1) return nullptr;
  const uint32_t count = LoadLE16(p + 4);
  // The count is bounded so that every entry lies within the bytes.
  if (count == 0 || count > (bytes.size() - 6) / 16) return nullptr;
  // The entry whose width is nearest the wanted size.
  uint32_t best = 0;
  int bestDistance = 1 << 30;
  for (uint32_t i = 0; i < count; ++i) {
    // A width byte of 0 means 256.
    const int width = p[6 + 16 * i] ? p[6 + 16 * i] : 256;
    // Smaller images count double. Wanting 32, a 16-wide entry scores 32 and a 48-wide one 16, so
    // 48 wins; on a tie the earlier entry stays.
    const int distance = width > size ? width - size : (size - width) * 2;
    if (distance < bestDistance) bestDistance = distance, best = i;
  }
  const uint8_t* entry = p + 6 + 16 * best;
  const uint32_t length = LoadLE32(entry + 8), offset = LoadLE32(entry + 12);
  // The chosen image must lie wholly within the bytes.
  if (offset > bytes.size() || length > bytes.size() - offset || length < 40) return nullptr;
  return CreateIconFromResourceEx(const_cast<uint8_t*>(p + offset), length, TRUE, 0x00030000, size, size,
                                  LR_DEFAULTCOLOR);
}

}  // namespace lumo::units::win32
