/*
 * Builds and runs the shell's MDI frame window. It registers the frame and prompt-popup classes,
 * builds the main and bar menus from the menu tables, and in WM_CREATE creates the MDI client, two
 * toolbars, the status bar and four docked panes, which LayoutClient places itself on every
 * WM_SIZE. Menu items, toolbar buttons, shell keys caught by a thread message hook, and the Ctrl+/
 * hot key all go through ExecuteCommand to DispatchAction, which asks the active view's content
 * and then the handler registered for the action's group. A 300 ms timer refreshes button states
 * and status panes. Pane, bar and placement state is read before Create and handed to saveState_
 * in CloseFrame, and WM_NCDESTROY frees the image lists, bar menu and font and clears every
 * handle.
 */
#include "shell/win32/main_frame.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "shell/frame_state.h"
#include "shell/menu_table.h"
#include "shell/toolbar_art.h"
#include "shell/win32/app_icon.h"
#include "shell/win32/app_message_box.h"
#include "shell/win32/main_frame_resources.h"
#include "shell/win32/wide_text.h"

namespace lumo {

namespace {

// Id of the timer started in OnCreate and tested in WM_TIMER. Each tick runs UpdateCommandUi, so
// button states and coordinate panes trail a change by at most kUiTimerMs.
constexpr UINT_PTR kUiTimer = 3;       // refreshes buttons and status panes
constexpr UINT kUiTimerMs = 300;
// Id of the hot key registered in OnCreate with MOD_CONTROL and VK_OEM_2. WM_HOTKEY compares
// wParam with it and turns a match into cmd::kPromptKey.
constexpr int kPromptHotKey = 0;       // Ctrl + /
// Gap reserved in front of each toolbar by LayoutClient. WM_PAINT draws the gripper edge inside
// this gap.
constexpr int kGripper = 8;            // the gripper left of each toolbar
// Passed to TB_SETBUTTONSIZE. ToolbarSize always reports kButtonHeight + 4 = 25 as a toolbar's
// height, so each toolbar row in LayoutClient is 27 pixels high.
constexpr int kButtonWidth = 23, kButtonHeight = 21;
constexpr wchar_t kPromptWindowClass[] = L"LumoPromptWindow";

// The one frame of this thread, for the message hook.
thread_local CMainFrame* t_hookFrame = nullptr;

// The function-local static runs InitCommonControlsEx once per process, and every later call
// returns that first result, so a failure at first use stays a failure for the whole run.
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

// Returns false only when AppendMenuW fails. BuildMainMenu checks the result for top-level popups
// and ignores it for the items inside them.
bool AppendItem(HMENU menu, UINT flags, UINT_PTR id, const std::string& gbkLabel) {
  const std::wstring label = WideFromGbk(gbkLabel);
  return AppendMenuW(menu, flags, id, label.c_str()) != FALSE;
}

// The caption of a menu row as a tooltip: without the "&X." key prefix and the shown key.
std::wstring TooltipOf(uint32_t command) {
  // A command without a menu row or caption gives an empty tooltip. For example,
  // "&A.Save...\tCtrl+S" loses "&A." to give "Save...\tCtrl+S", is cut at the tab to "Save...",
  // and loses the trailing dots to give "Save".
  const MenuRow* row = FindMenuRow(command);
  if (!row || !row->caption) return {};
  std::string text = row->caption;
  if (text.size() > 3 && text[0] == '&' && text[2] == '.') text.erase(0, 3);
  if (const size_t tab = text.find('\t'); tab != std::string::npos) text.erase(tab);
  if (text.ends_with("...")) text.resize(text.size() - 3);
  return WideFromGbk(text);
}

// An image list of 16 × 15 pictures from a strip drawn by the toolbar art.
HIMAGELIST MakeImageList(const IconStrip& strip) {
  // Builds a 32-bit DIB section with a negative height, so row 0 of the strip is the top row.
  // ImageList_AddMasked then treats magenta as transparent and cuts the bitmap into
  // kToolIconWidth-wide images. The DIB is deleted once added, and null comes back when the DIB
  // cannot be made.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = strip.width;
  bi.bmiHeader.biHeight = -strip.height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!bmp || !bits) return nullptr;
  auto* px = static_cast<uint32_t*>(bits);
  for (size_t i = 0; i < strip.pixels.size(); ++i) px[i] = strip.pixels[i];  // 0x00RRGGBB = BGRA
  // The initial image count is the number of pictures in the strip, and the list may grow by 4 at
  // a time.
  HIMAGELIST list = ImageList_Create(kToolIconWidth, kToolIconHeight, ILC_COLOR24 | ILC_MASK,
                                     strip.width / kToolIconWidth, 4);
  if (list) ImageList_AddMasked(list, bmp, RGB(0xFF, 0x00, 0xFF));
  DeleteObject(bmp);
  return list;
}

// One toolbar entry. Command 0 is a separator, and its icon is never drawn because MakeToolbar
// collects icons only for non-zero commands. With check set the button is BTNS_CHECK, and
// UpdateCommandUi sets its pressed state from IsCommandChecked.
struct ToolButton {
  uint32_t command;  // 0: separator
  ToolIcon icon;
  bool check;
};

// Left-to-right order of the standard toolbar: 18 entries, 4 of them separators, so 14 buttons
// take images 0 to 13. The three pane buttons are check buttons.
constexpr ToolButton kStandardButtons[] = {
    {cmd::kNew, ToolIcon::kNew, false},        {cmd::kOpen, ToolIcon::kOpen, false},
    {cmd::kSave, ToolIcon::kSave, false},      {0, ToolIcon::kCount, false},
    {cmd::kCut, ToolIcon::kCut, false},        {cmd::kCopy, ToolIcon::kCopy, false},
    {cmd::kPaste, ToolIcon::kPaste, false},    {cmd::kRedo, ToolIcon::kRedo, false},
    {cmd::kUndo, ToolIcon::kUndo, false},      {0, ToolIcon::kCount, false},
    {cmd::kWorkPane, ToolIcon::kWorkPane, true}, {cmd::kStatusPane, ToolIcon::kStatusPane, true},
    {cmd::kCombinedPane, ToolIcon::kCombinedPane, true}, {0, ToolIcon::kCount, false},
    {cmd::kResumeLastEdit, ToolIcon::kResumeEdit, false}, {0, ToolIcon::kCount, false},
    {cmd::kRun, ToolIcon::kRun, false},        {cmd::kStop, ToolIcon::kStop, false},
};

// Left-to-right order of the alignment toolbar: 15 entries with 3 separators, giving 12 buttons,
// none of them check buttons.
constexpr ToolButton kAlignButtons[] = {
    {cmd::kPreview, ToolIcon::kPreview, false},
    {0, ToolIcon::kCount, false},
    {cmd::kAlignLeft, ToolIcon::kAlignLeft, false},
    {cmd::kAlignRight, ToolIcon::kAlignRight, false},
    {cmd::kAlignTop, ToolIcon::kAlignTop, false},
    {cmd::kAlignBottom, ToolIcon::kAlignBottom, false},
    {0, ToolIcon::kCount, false},
    {cmd::kCentreEachHorizontally, ToolIcon::kCentreHorizontal, false},
    {cmd::kCentreEachVertically, ToolIcon::kCentreVertical, false},
    {cmd::kDistributeHorizontally, ToolIcon::kSpreadHorizontal, false},
    {cmd::kDistributeVertically, ToolIcon::kSpreadVertical, false},
    {0, ToolIcon::kCount, false},
    {cmd::kSameWidth, ToolIcon::kSameWidth, false},
    {cmd::kSameHeight, ToolIcon::kSameHeight, false},
    {cmd::kSameSize, ToolIcon::kSameSize, false},
};

// The toolbar is created with CCS_NORESIZE and CCS_NOPARENTALIGN, so it never positions itself and
// LayoutClient places it. The normal, hot and greyed image lists are all made from one drawn
// strip. The caller owns lists[0..2], which are destroyed at WM_NCDESTROY. When the window cannot
// be created, lists is left untouched and null is returned.
template <size_t N>
HWND MakeToolbar(HINSTANCE instance, HWND parent, UINT id, const ToolButton (&buttons)[N],
                 HIMAGELIST (&lists)[3]) {
  HWND tb = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT |
                                TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE |
                                CCS_NOPARENTALIGN,
                            0, 0, 100, kButtonHeight + 4, parent,
                            reinterpret_cast<HMENU>(UINT_PTR(id)), instance, nullptr);
  if (!tb) return nullptr;
  // TB_BUTTONSTRUCTSIZE has to come before buttons are added, so the control knows the layout of
  // the TBBUTTON records.
  SendMessageW(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  std::vector<ToolIcon> icons;
  for (const ToolButton& b : buttons)
    if (b.command) icons.push_back(b.icon);
  // Only the non-separator entries contribute icons, so the nth picture of the strip belongs to
  // the nth real button.
  const IconStrip strip = DrawToolIcons(icons);
  lists[0] = MakeImageList(strip);
  lists[1] = MakeImageList(LitIcons(strip));
  lists[2] = MakeImageList(GreyedIcons(strip));
  SendMessageW(tb, TB_SETBITMAPSIZE, 0, MAKELPARAM(kToolIconWidth, kToolIconHeight));
  SendMessageW(tb, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(lists[0]));
  SendMessageW(tb, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(lists[1]));
  SendMessageW(tb, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(lists[2]));
  std::vector<TBBUTTON> tbb;
  int image = 0;
  for (const ToolButton& b : buttons) {
    TBBUTTON t{};
    if (b.command == 0) {
      t.fsStyle = BTNS_SEP;
      // For a separator, iBitmap holds its width in pixels, not an image index.
      t.iBitmap = 6;
    } else {
      // image advances only for real buttons, matching the order in which icons were collected
      // above.
      t.iBitmap = image++;
      t.idCommand = int(b.command);
      t.fsState = TBSTATE_ENABLED;
      t.fsStyle = BTNS_BUTTON | (b.check ? BTNS_CHECK : 0);
    }
    tbb.push_back(t);
  }
  SendMessageW(tb, TB_ADDBUTTONSW, tbb.size(), reinterpret_cast<LPARAM>(tbb.data()));
  SendMessageW(tb, TB_SETBUTTONSIZE, 0, MAKELPARAM(kButtonWidth, kButtonHeight));
  // TB_AUTOSIZE recalculates the toolbar for the button size set just before it.
  SendMessageW(tb, TB_AUTOSIZE, 0, 0);
  return tb;
}

// The width is TB_GETMAXSIZE's total for all buttons, with 400 as a fallback when it reports
// nothing. The height is always fixed, so every toolbar row has the same height.
SIZE ToolbarSize(HWND tb) {
  SIZE size{};
  SendMessageW(tb, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
  if (size.cx <= 0) size.cx = 400;
  size.cy = kButtonHeight + 4;
  return size;
}

// Edit controls need CR LF; texts of other parts may carry bare line feeds.
std::wstring EditText(const std::string& gbk) {
  // Adds a CR in front of each LF that lacks one; for example "a\nb\r\nc" becomes "a\r\nb\r\nc".
  // The reserve of 8 extra bytes is only a size hint.
  std::string crlf;
  crlf.reserve(gbk.size() + 8);
  for (size_t i = 0; i < gbk.size(); ++i) {
    if (gbk[i] == '\n' && (i == 0 || gbk[i - 1] != '\r')) crlf += '\r';
    crlf += gbk[i];
  }
  return WideFromGbk(crlf);
}

// Writes into a 64-byte buffer, so a longer result is cut off. The format must take exactly one
// int.
std::string Format(const char* gbkFormat, int value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, gbkFormat, value);
  return buf;
}

// Tests the window's own WS_VISIBLE bit instead of IsWindowVisible, so a bar still counts as shown
// while the frame itself is hidden during start-up. A null handle gives false.
bool HasVisibleStyle(HWND hwnd) {
  return hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE);
}

// Case-insensitive class-name test. OnCommand uses it to tell toolbar clicks apart from other
// controls' notifications.
bool IsToolbar(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return lstrcmpiW(name, TOOLBARCLASSNAMEW) == 0;
}

// Window procedure of the popup that shows the whole prompt text. Its one child edit fills the
// client area, takes the focus and uses info-tip colours, and the popup closes itself when it
// loses activation, so clicking anywhere else dismisses it.
LRESULT CALLBACK PromptWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE: {
      HWND edit = GetWindow(hwnd, GW_CHILD);
      if (edit) MoveWindow(edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    }
    case WM_ACTIVATE:
      // The close is posted, so it runs after the activation change has finished. DefWindowProc's
      // WM_CLOSE then destroys the popup.
      if (LOWORD(wParam) == WA_INACTIVE) PostMessageW(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_SETFOCUS:
      if (HWND edit = GetWindow(hwnd, GW_CHILD)) SetFocus(edit);
      return 0;
    // A read-only edit asks its colours through WM_CTLCOLORSTATIC, so both messages get the same
    // info-tip background brush.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_INFOBK));
      SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_INFOTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_INFOBK));
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

// ---------------------------------------------------------------- creation

CMainFrame::~CMainFrame() {
  // Destroys the window only while it still exists. The WM_NCDESTROY handling then frees the
  // frame's resources and clears hwnd_.
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

// Registers two classes for this instance, the prompt popup and the frame, and skips any that are
// already registered. A second frame in the same process therefore reuses both.
bool CMainFrame::RegisterFrameClass(HINSTANCE instance) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (!GetClassInfoExW(instance, kPromptWindowClass, &existing)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &PromptWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The value is a system colour index plus one, which the window class accepts in place of a
    // real brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_INFOBK + 1);
    wc.lpszClassName = kPromptWindowClass;
    if (!RegisterClassExW(&wc)) return false;
  }
  // When the frame class exists already, its icons and procedure are reused as they were first
  // registered.
  if (GetClassInfoExW(instance, kClassName, &existing)) return true;  // a frame ran before
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &CMainFrame::WindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadAppIcon(instance, false);
  wc.hIconSm = LoadAppIcon(instance, true);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  // A class registered in the meantime under the same name still counts as success.
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Walks MainMenuRows in order. A level-0 row starts a new popup on the bar. A level-1 row with
// command 0 starts a submenu that receives the level-2 rows after it. A row without a caption
// becomes a separator. Level-2 rows that come before any submenu are dropped. Only a failing
// top-level popup makes the function free the bar and return null; failures inside popups are
// ignored.
HMENU CMainFrame::BuildMainMenu() {
  HMENU bar = CreateMenu();
  if (!bar) return nullptr;
  HMENU popup = nullptr, submenu = nullptr;
  for (const MenuRow& row : MainMenuRows()) {
    if (row.level == 0) {
      popup = CreatePopupMenu();
      submenu = nullptr;
      if (!popup || !AppendItem(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), row.caption)) {
        if (popup) DestroyMenu(popup);
        DestroyMenu(bar);
        return nullptr;
      }
      const std::string_view caption = row.caption;
      // The tool and window popups are found by their exact caption text. When the table's
      // captions differ, these members stay null, SetToolAddIns adds nothing, and the MDI client
      // gets no window list.
      if (caption == "工具(&T)") toolMenu_ = popup;
      if (caption == "窗口(&W)") windowMenu_ = popup;
      continue;
    }
    // A level-2 row goes to the current submenu and any other row goes to the current popup. A row
    // without a target is skipped.
    HMENU target = row.level == 2 ? submenu : popup;
    if (!target) continue;
    if (!row.caption) {
      AppendMenuW(target, MF_SEPARATOR, 0, nullptr);
    } else if (row.level == 1 && row.command == 0) {
      submenu = CreatePopupMenu();
      if (submenu) AppendItem(target, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), row.caption);
    } else {
      AppendItem(target, MF_STRING, row.command, row.caption);
      // recentMenu_ is the popup that holds the placeholder row. SetRecentFiles later deletes
      // every item of that popup and rebuilds it.
      if (row.command == kRecentFilesPlaceholder) recentMenu_ = target;
    }
  }
  return bar;
}

// A flat popup built from BarMenuRows and shown by WM_CONTEXTMENU through ShowBarMenu. Failed
// appends are ignored.
HMENU CMainFrame::BuildBarMenu() {
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  for (const MenuRow& row : BarMenuRows()) AppendItem(menu, MF_STRING, row.command, row.caption);
  return menu;
}

// Runs once per object: a second call while hwnd_ is set returns false. initialPlacement_,
// initialBars_ and initialPanes_ must be filled before the call, because they are read here. The
// window's WM_CREATE builds the children in OnCreate before the stored bar and pane state is
// applied.
bool CMainFrame::Create(HINSTANCE instance, int showCommand) {
  if (hwnd_) return false;
  if (!EnsureCommonControls()) return false;
  if (!RegisterFrameClass(instance)) return false;
  instance_ = instance;

  menu_ = BuildMainMenu();
  barMenu_ = BuildBarMenu();
  if (!menu_ || !barMenu_) {
    if (menu_) DestroyMenu(menu_);
    if (barMenu_) DestroyMenu(barMenu_);
    menu_ = barMenu_ = nullptr;
    return false;
  }

  // A usable stored placement that is not maximised gives the normal rectangle; otherwise the
  // frame gets the whole screen as its normal rectangle and is maximised, so it covers the
  // screen even where nothing carries out the maximise (X servers without a window manager).
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // Example on a 1920 x 1080 screen. A stored normal rectangle from (100,50) to (900,650) gives an
  // 800 x 600 window shown with showCommand. The rectangle (100,50)-(200,100) is widened to
  // max(200,100) by max(150,50), that is 200 x 150. A missing, unparsable or maximised placement
  // gives 0,0,1920,1080 and SW_SHOWMAXIMIZED.
  const auto placement = ParseWindowPlacement(initialPlacement_, sw, sh);
  int x = 0, y = 0, width = sw, height = sh;
  int show = SW_SHOWMAXIMIZED;
  if (placement && !placement->maximised) {
    x = placement->left;
    y = placement->top;
    width = std::max(200, placement->right - placement->left);
    height = std::max(150, placement->bottom - placement->top);
    show = showCommand;
  }
  // A negative height asks for a 12-pixel character height. The font is shared by the status bar,
  // both dialogs and the prompt popup, and WM_GETFONT returns it. It is deleted at WM_NCDESTROY or
  // on a failed creation.
  font_ = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                      L"宋体");
  const std::wstring title = WideFromGbk(kAppTitle);
  // WindowProc stores `this` at WM_NCCREATE, so hwnd_ is set while WM_CREATE runs.
  HWND hwnd = CreateWindowExW(WS_EX_ACCEPTFILES, kClassName, title.c_str(),
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, width, height, nullptr,
                              menu_, instance, this);
  // Every handle is reset on failure, so Create can be called again on the same object.
  if (!hwnd) {
    // A window that failed in WM_CREATE was destroyed with its menu; otherwise free it here.
    if (IsMenu(menu_)) DestroyMenu(menu_);
    if (IsMenu(barMenu_)) DestroyMenu(barMenu_);
    if (font_) DeleteObject(font_);
    font_ = nullptr;
    menu_ = barMenu_ = nullptr;
    hwnd_ = mdiClient_ = nullptr;
    return false;
  }
  // Restored only after the window exists, because ToggleBar and the pane calls act on the child
  // windows created in OnCreate.
  if (!initialBars_.empty()) RestoreBarState(initialBars_);
  if (!initialPanes_.empty()) RestorePaneState(initialPanes_);
  // A frame created hidden stays hidden: its owner places and shows it (start-up does).
  if (showCommand != SW_HIDE) ShowWindow(hwnd, show);
  LayoutClient();
  SetPromptText("");
  {
    wchar_t ready[512] = {};
    // LoadStringW returns the number of characters copied and 0 when the resource is missing,
    // which leaves the prompt empty. Text longer than 511 characters is cut off.
    const int n = LoadStringW(instance_, IDS_FRAME_READY, ready, 512);
    SetPromptText(n > 0 ? GbkFromWide(std::wstring_view(ready, size_t(n))) : std::string());
  }
  // Sets button states and the status panes before the first paint, and UpdateWindow paints at
  // once instead of waiting for the queue.
  UpdateCommandUi();
  UpdateWindow(hwnd);
  return true;
}

// Runs inside WM_CREATE; hwnd_ was already set at WM_NCCREATE. The MDI client gets windowMenu_ as
// its window list and numbers its children from kFirstMdiChildId. Returning false makes WM_CREATE
// answer -1, so CreateWindowExW in Create fails. The hook, hot key and timer set up here are
// undone in WM_DESTROY.
bool CMainFrame::OnCreate() {
  CLIENTCREATESTRUCT ccs{};
  ccs.hWindowMenu = windowMenu_;
  ccs.idFirstChild = kFirstMdiChildId;
  mdiClient_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                               WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL |
                                   WS_HSCROLL | WS_VISIBLE,
                               0, 0, 100, 100, hwnd_, nullptr, instance_, &ccs);
  if (!mdiClient_) return false;
  if (!CreateBars() || !CreatePanes()) return false;
  // The thread pointer is set before the hook is installed, so the first hooked message already
  // finds the frame. A second frame on the same thread would take the pointer over.
  t_hookFrame = this;
  hook_ = SetWindowsHookExW(WH_GETMESSAGE, &CMainFrame::MessageHook, nullptr, GetCurrentThreadId());
  // Ctrl + / works everywhere, also while a dialog is open: a hot key of the frame.
  hotKeyRegistered_ = RegisterHotKey(hwnd_, kPromptHotKey, MOD_CONTROL, VK_OEM_2) != FALSE;
  // Without a window procedure the timer arrives as WM_TIMER with id kUiTimer, which OnMessage
  // handles.
  SetTimer(hwnd_, kUiTimer, kUiTimerMs, nullptr);
  return true;
}

// Both toolbars get their own triple of image lists. The status bar is created with zero size
// because LayoutClient places it, and it needs font_, which Create makes before the window.
bool CMainFrame::CreateBars() {
  standardToolbar_ = MakeToolbar(instance_, hwnd_, cmd::kStandardToolbar, kStandardButtons, images_);
  alignToolbar_ = MakeToolbar(instance_, hwnd_, cmd::kAlignToolbar, kAlignButtons, alignImages_);
  if (!standardToolbar_ || !alignToolbar_) return false;
  SetWindowTextW(standardToolbar_, WideFromGbk("标准工具条").c_str());
  SetWindowTextW(alignToolbar_, WideFromGbk("对齐工具条").c_str());
  statusBar_ = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr,
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBARS_SIZEGRIP, 0, 0, 0,
                               0, hwnd_, reinterpret_cast<HMENU>(UINT_PTR(cmd::kStatusBar)),
                               instance_, nullptr);
  if (!statusBar_) return false;
  SendMessageW(statusBar_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  return true;
}

// Creates four docked bars. Each gets a dock side, a default width and height, and up to three
// callbacks: relayout the frame, close (which runs the pane's own command, so hiding goes through
// the same toggle as the menu), and place the content. Creation stops at the first pane that
// fails. After that the two dialogs are created inside their own panes.
bool CMainFrame::CreatePanes() {
  auto relayout = [this] { LayoutClient(); };
  const std::array<ToolIcon, 3> tabIcons = {ToolIcon::kTabPrompt, ToolIcon::kTabOutput,
                                            ToolIcon::kTabCallList};
  statusTabImages_ = MakeImageList(DrawToolIcons(tabIcons));
  bool ok =
      workPane_.Create(instance_, hwnd_, cmd::kWorkPane, "工作夹", DockSide::kLeft, 230, 200,
                       {relayout, [this] { ExecuteCommand(cmd::kWorkPane); },
                        [this](const RECT& r) {
                          // This places the dialog only while it sits in its own pane. In combined
                          // mode PlaceStatusDialogs positions both dialogs instead.
                          if (!dialogsInCombined_ && workDialog_.hwnd())
                            MoveWindow(workDialog_.hwnd(), r.left, r.top, r.right - r.left,
                                       r.bottom - r.top, TRUE);
                        }}) &&
      statusPane_.Create(instance_, hwnd_, cmd::kStatusPane, "状态夹", DockSide::kBottom, 300, 160,
                         {relayout, [this] { ExecuteCommand(cmd::kStatusPane); },
                          [this](const RECT& r) {
                            if (!dialogsInCombined_ && statusDialog_.hwnd())
                              MoveWindow(statusDialog_.hwnd(), r.left, r.top, r.right - r.left,
                                         r.bottom - r.top, TRUE);
                          }}) &&
      combinedPane_.Create(instance_, hwnd_, cmd::kCombinedPane, "工作与状态组合夹",
                           DockSide::kLeft, 260, 220,
                           {relayout, [this] { ExecuteCommand(cmd::kCombinedPane); },
                            [this](const RECT&) { PlaceStatusDialogs(); }}) &&
      unitBox_.Create(instance_, hwnd_, cmd::kUnitBox, "窗口单元箱", DockSide::kRight, 126, 300,
                      {relayout, [this] { unitBox_.Show(false); LayoutClient(); }, nullptr});
  if (!ok) return false;
  // statusTabImages_ supplies the icons of the prompt, output and call-list tabs, in the order
  // drawn above.
  if (!workDialog_.Create(instance_, workPane_.hwnd(), font_)) return false;
  if (!statusDialog_.Create(instance_, statusPane_.hwnd(), font_, statusTabImages_)) return false;
  // Switching a tab of the work dialog clears the prompt line.
  workDialog_.tabChanged = [this](int) { SetPromptText(""); };
  statusDialog_.tabChanged = [this](int tab) {
    // Choosing a text's tab removes its selection.
    if (HWND page = statusDialog_.Page(tab); page && tab != CStatusDialog::kCallTab)
      SendMessageW(page, EM_SETSEL, WPARAM(-1), 0);
  };
  // A chosen call-list line is dispatched as action 0x5010009 with the line number as its
  // argument, to whichever handler DispatchAction finds for that group.
  statusDialog_.callLineChosen = [this](int line) {
    DispatchAction(0x5010009, kUserActionFlags, uintptr_t(line));
  };
  // The dialogs start in their own panes, and RestorePaneState may later move them into the
  // combined pane.
  workDialog_.SetTabsAtBottom(true);
  workDialog_.MoveTo(workPane_.hwnd());
  statusDialog_.MoveTo(statusPane_.hwnd());
  workPane_.Show(true);
  statusPane_.Show(true);
  return true;
}

// GetMessageW returns 0 on WM_QUIT, which WM_DESTROY posts with code 0, and -1 on an error. The
// WH_GETMESSAGE hook runs inside GetMessageW, so shell keys are caught before TranslateMDISysAccel
// and dispatch see them.
int CMainFrame::RunMessageLoop() {
  MSG msg{};
  for (;;) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) return int(msg.wParam);
    if (got == -1) return -1;
    // Ctrl+F4, Ctrl+F6 and the child system menu keys of the MDI children.
    if (mdiClient_ && TranslateMDISysAccel(mdiClient_, &msg)) continue;
    // The loop has no accelerator table; shell keys are handled by MessageHook.
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Sees every message this thread takes from its queue, whoever runs the loop (ours, a test's,
// a dialog's): the first key or click closes the splash window, and key presses meant for the
// frame's windows are checked against the shell's keys before anyone else gets them.
LRESULT CALLBACK CMainFrame::MessageHook(int code, WPARAM wParam, LPARAM lParam) {
  // The frame comes from the thread-local pointer, not from a window. Once WM_DESTROY clears it,
  // the hook only passes messages on.
  CMainFrame* self = t_hookFrame;
  // Only messages being removed from the queue are handled, so a message that is peeked and left
  // in the queue is not acted on twice.
  if (code == HC_ACTION && wParam == PM_REMOVE && self && self->hwnd_) {
    MSG* msg = reinterpret_cast<MSG*>(lParam);
    switch (msg->message) {
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_NCLBUTTONDOWN:
      case WM_NCRBUTTONDOWN:
        self->splash_.Close();
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN: {
        self->splash_.Close();
        if (msg->wParam == VK_CONTROL) {
          // Bit 30 of lParam is set for an auto-repeated press. NextMdiChild reads and clears the
          // flag. For example, with child A active and then B, a fresh Ctrl press followed by the
          // next-child key goes back to A, and a second press while Ctrl is still held falls
          // through to WM_MDINEXT.
          if (!(msg->lParam & 0x40000000)) self->ctrlPressedAfresh_ = true;  // not a repeat
          break;
        }
        // Escape inside the prompt popup destroys it. Turning the message into WM_NULL is how this
        // hook swallows a key, so the edit never receives the Escape.
        if (msg->hwnd && self->promptWindow_ && IsChild(self->promptWindow_, msg->hwnd) &&
            msg->wParam == VK_ESCAPE) {
          DestroyWindow(self->promptWindow_);
          self->promptWindow_ = nullptr;
          msg->message = WM_NULL;
          break;
        }
        // Only keys aimed at windows whose root is the frame are checked. Keys in dialogs or other
        // top-level windows pass through untouched.
        if (!msg->hwnd || GetAncestor(msg->hwnd, GA_ROOT) != self->hwnd_) break;
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        // Alt is taken from the context bit 29 of lParam or from the current key state.
        const bool alt = (msg->lParam & (1 << 29)) != 0 || GetKeyState(VK_MENU) < 0;
        // A handled key becomes WM_NULL, so neither TranslateMessage nor the target window sees
        // it.
        if (self->HandleShellKey(UINT(msg->wParam), ctrl, shift, alt)) msg->message = WM_NULL;
        break;
      }
      default:
        break;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool CMainFrame::HandleShellKey(UINT vkey, bool ctrl, bool shift, bool alt) {
  // The modifiers are packed into the mask FindShellKey expects. When the key is not in the table
  // it returns false, and the hook lets the key through. Two frame operations run directly. Every
  // other key dispatches its action and is swallowed when a handler runs it, or when the frame
  // owns the action even though nothing ran.
  const uint8_t mods = uint8_t((ctrl ? kModCtrl : 0) | (shift ? kModShift : 0) | (alt ? kModAlt : 0));
  const ShellKey* key = FindShellKey(uint16_t(vkey), mods);
  if (!key) return false;
  switch (key->operation) {
    case FrameOperation::kNextMdiChild:
      NextMdiChild();
      return true;
    case FrameOperation::kUndoBufferInfo:
      if (undoInfo_) MessageBoxGbk(undoInfo_(), MB_ICONINFORMATION | MB_OK);
      return true;
    case FrameOperation::kNone:
      break;
  }
  // A key whose action nobody carries out goes on to the focused window.
  return DispatchAction(key->action, kUserActionFlags, 0) || OwnsShellAction(key->action);
}

// ---------------------------------------------------------------- window procedure

LRESULT CALLBACK CMainFrame::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // At WM_NCCREATE the frame pointer is taken from CreateWindowExW's last argument and stored in
  // GWLP_USERDATA. Messages that arrive before it, and after WM_NCDESTROY clears it, go to
  // DefFrameProcW without an MDI client.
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

// DefFrameProcW with the MDI client handles the frame's own defaults, such as window-list commands
// and the maximised child's system menu.
LRESULT CMainFrame::DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefFrameProcW(hwnd_, mdiClient_, msg, wParam, lParam);
}

LRESULT CMainFrame::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Messages in the posted-operation range go only to registered handlers. An unregistered one
  // returns 0 and never reaches DefFrameProc.
  if (msg >= kFirstPostedOperation && msg <= kLastPostedOperation) {
    const auto it = postedOperations_.find(msg);
    return it != postedOperations_.end() ? it->second(wParam, lParam) : 0;
  }
  switch (msg) {
    case WM_CREATE:
      return OnCreate() ? 0 : -1;
    case WM_GETFONT:
      // Children that ask the frame for its font get the shared font_.
      return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE:
      // Our own layout instead of DefFrameProc's: the docked bars take their share first.
      if (statusBar_) SendMessageW(statusBar_, WM_SIZE, 0, 0);
      // The status bar control fits itself to the parent on WM_SIZE, and LayoutClient then reads
      // its height. DefFrameProc is skipped so it cannot stretch the MDI client over the bars.
      LayoutClient();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      // Grippers left of the toolbars, and an etched line under the toolbar strip.
      for (HWND tb : {standardToolbar_, alignToolbar_}) {
        if (!HasVisibleStyle(tb)) continue;
        RECT r{};
        GetWindowRect(tb, &r);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
        // The gripper is 3 pixels wide, starting 2 pixels into the kGripper gap and inset 3 pixels
        // from top and bottom. A toolbar at x = 8 gets an edge from x = 2 to x = 5.
        RECT g1{r.left - kGripper + 2, r.top + 3, r.left - kGripper + 5, r.bottom - 3};
        DrawEdge(dc, &g1, BDR_RAISEDINNER, BF_RECT);
      }
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_TIMER:
      // Any other timer goes on to DefFrameProc.
      if (wParam == kUiTimer) {
        UpdateCommandUi();
        return 0;
      }
      break;
    case WM_HOTKEY:
      if (int(wParam) == kPromptHotKey) {
        // The hot key is sent as a WM_COMMAND with no control, so it takes the same path through
        // OnCommand as a menu item.
        SendMessageW(hwnd_, WM_COMMAND, cmd::kPromptKey, 0);
        return 0;
      }
      break;
    case WM_COMMAND: {
      HWND control = reinterpret_cast<HWND>(lParam);
      if (OnCommand(LOWORD(wParam), HIWORD(wParam), control)) return 0;
      break;
    }
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      // The toolbar's tooltips ask for their text with idFrom set to the button's command. The
      // static string keeps the text alive after the handler returns, because the tooltip reads
      // lpszText afterwards.
      if (hdr->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        static std::wstring tip;
        tip = TooltipOf(uint32_t(hdr->idFrom));
        info->lpszText = tip.data();
        return 0;
      }
      break;
    }
    case WM_INITMENUPOPUP:
      // break lets DefFrameProc process the popup as well after its items are refreshed.
      UpdateMenu(reinterpret_cast<HMENU>(wParam));
      break;
    case WM_MENUSELECT: {
      // Hovering an add-in item shows its description on the prompt line. Popups are excluded
      // because for them LOWORD(wParam) is a position, not a command.
      const UINT id = LOWORD(wParam);
      if (id >= cmd::kFirstToolAddIn && id < cmd::kFirstToolAddIn + addIns_.size() &&
          !(HIWORD(wParam) & MF_POPUP))
        SetPromptText(addIns_[id - cmd::kFirstToolAddIn].description);
      break;
    }
    case WM_CONTEXTMENU: {
      HWND from = reinterpret_cast<HWND>(wParam);
      // The views have menus of their own.
      if (from && (from == mdiClient_ || IsChild(mdiClient_, from))) return 0;
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // An lParam of -1 means the menu was asked for from the keyboard, so the cursor position is
      // used instead.
      if (lParam == -1) GetCursorPos(&p);
      ShowBarMenu(p);
      return 0;
    }
    case WM_SETFOCUS:
      // The focus is passed to the active MDI child, so keys go to the view rather than the frame.
      if (HWND child = ActiveChild() ? ActiveChild()->hwnd() : nullptr) SetFocus(child);
      return 0;
    case WM_DROPFILES: {
      HDROP drop = reinterpret_cast<HDROP>(wParam);
      // Index 0xFFFFFFFF asks for the number of dropped files. Each name's length is asked first,
      // and a buffer one longer holds the terminator. Without dropFiles_ no name is read, but
      // DragFinish still frees the drop.
      const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
      for (UINT i = 0; i < count && dropFiles_; ++i) {
        const UINT n = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(size_t(n) + 1, L'\0');
        DragQueryFileW(drop, i, path.data(), n + 1);
        path.resize(n);
        dropFiles_(GbkFromWide(path));
      }
      DragFinish(drop);
      return 0;
    }
    case WM_QUERYENDSESSION:
      // Without queryClose_ the session may end. Otherwise its answer decides.
      return queryClose_ ? (queryClose_() ? TRUE : FALSE) : TRUE;
    case WM_CLOSE:
      // Closing goes through CloseFrame, so the close query and the state save come before
      // destruction, and a refused query keeps the window.
      CloseFrame();
      return 0;
    case WM_DESTROY:
      // Undoes OnCreate: splash, prompt popup, UI timer, hot key, hook and thread pointer.
      // PostQuitMessage(0) ends RunMessageLoop with exit code 0.
      splash_.Close();
      if (promptWindow()) DestroyWindow(promptWindow_);
      KillTimer(hwnd_, kUiTimer);
      if (hotKeyRegistered_) UnregisterHotKey(hwnd_, kPromptHotKey);
      hotKeyRegistered_ = false;
      if (hook_) UnhookWindowsHookEx(hook_);
      hook_ = nullptr;
      if (t_hookFrame == this) t_hookFrame = nullptr;
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      // The default runs first and the user data is cleared next, so any later message reaches
      // DefFrameProcW without this object.
      const LRESULT r = DefaultProc(msg, wParam, lParam);
      SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
      for (HIMAGELIST& l : images_) {
        if (l) ImageList_Destroy(l);
        l = nullptr;
      }
      for (HIMAGELIST& l : alignImages_) {
        if (l) ImageList_Destroy(l);
        l = nullptr;
      }
      if (statusTabImages_) ImageList_Destroy(statusTabImages_);
      statusTabImages_ = nullptr;
      // menu_ is not destroyed here because the system destroys a window's own menu with it.
      // barMenu_ was never attached, so it is freed explicitly.
      if (barMenu_) DestroyMenu(barMenu_);
      if (font_) DeleteObject(font_);
      font_ = nullptr;
      barMenu_ = menu_ = windowMenu_ = toolMenu_ = recentMenu_ = nullptr;
      hwnd_ = mdiClient_ = statusBar_ = standardToolbar_ = alignToolbar_ = nullptr;
      promptWindow_ = nullptr;
      // Dropping the child objects ends their lifetimes, since their windows are gone along with
      // the frame.
      children_.clear();
      return r;
    }
    default:
      break;
  }
  return DefaultProc(msg, wParam, lParam);
}

bool CMainFrame::OnCommand(UINT id, UINT code, HWND control) {
  // Notifications of controls (edit changes and the like) are not commands; toolbar buttons are.
  if (control && !IsToolbar(control)) return false;
  // Menu items send code 0 and accelerators send code 1 with no control. Toolbar buttons come with
  // the toolbar as control. Anything else, such as an edit's change notification, returns false
  // and goes on to DefFrameProc.
  if (code != 0 && code != 1 && !control) return false;
  // Ids from kFirstMdiChildId up are entries of the window list, which DefFrameProc activates.
  if (id >= kFirstMdiChildId) return false;  // the window list: DefFrameProc activates it
  return ExecuteCommand(id);
}

// ---------------------------------------------------------------- commands and actions

void CMainFrame::RegisterActionHandler(uint32_t group, ActionHandler* handler) {
  // The handler is stored under the group of the value given, so one registration covers every
  // action in that group. Null removes the group's handler. The pointer is only stored.
  if (handler) {
    handlers_[ActionGroup(group)] = handler;
  } else {
    handlers_.erase(ActionGroup(group));
  }
}

void CMainFrame::SetBuiltFeatures(FeatureSet features) {
  // The frame feature bit is always added. Menu rows whose feature bit is missing are greyed out,
  // and their commands are refused.
  builtFeatures_ = features | FeatureBit(Feature::kFrame);
  UpdateCommandUi();
}

bool CMainFrame::OwnsShellAction(uint32_t action) const {
  // Five fixed actions plus every action ExternalToolForAction maps to a tool are carried out by
  // the frame itself in RunShellAction.
  switch (action) {
    case 0x4020002:
    case 0x4020003:
    case 0x4020004:
    case 0x4020005:
    case 0x4020018:
      return true;
    default:
      return ExternalToolForAction(action) != nullptr;
  }
}

bool CMainFrame::RunShellAction(uint32_t action) {
  switch (action) {
    case 0x4020002: ToggleWorkPane(); return true;
    case 0x4020003: ToggleStatusPane(); return true;
    case 0x4020004: ToggleCombinedPane(); return true;
    case 0x4020005:
      // Returning false here lets HandleShellKey pass the key on, because the action is owned by
      // the frame.
      if (!IsViewDesigner()) return false;  // only while a window designer is active
      ToggleUnitBox();
      return true;
    case 0x4020018: BrowsePrompt(); return true;
    default:
      if (const ExternalTool* tool = ExternalToolForAction(action)) {
        RunExternalTool(*tool);
        return true;
      }
      return false;
  }
}

// Groups whose actions belong to the active view: cursor and scrolling, editing, clipboard.
static bool IsViewGroup(uint32_t group) {
  // Group 0 counts as a view group as well, so a value whose group part is zero is offered to the
  // active view and the view-group handler.
  return group == 0x01010000 || group == 0x01020000 || group == 0x01030000 ||
         group == kActionGroupView || group == 0x02030000 || group == 0;
}

// The handlers of an action, in the order they are asked: for the view groups the active
// view's content first, then the handler registered for the view group (program-wide actions
// such as the program settings, also while no view is open); otherwise the group's handler.
std::array<ActionHandler*, 2> CMainFrame::HandlersFor(uint32_t action) const {
  // Gives up to two handlers, with empty slots left null. For example, an action of group
  // 0x01020000 with a view open gives the view content's handler and then the view-group handler.
  // With no view open it gives null and then the view-group handler.
  const uint32_t group = ActionGroup(action);
  std::array<ActionHandler*, 2> handlers{};
  const auto registered = [this](uint32_t g) -> ActionHandler* {
    const auto it = handlers_.find(g);
    return it != handlers_.end() ? it->second : nullptr;
  };
  if (IsViewGroup(group)) {
    if (ViewContent* content = ActiveContent()) handlers[0] = content->Actions();
    handlers[1] = registered(kActionGroupView);
  } else {
    handlers[0] = registered(group);
  }
  return handlers;
}

bool CMainFrame::RunAction(uint32_t action, uint32_t flags, uintptr_t argument) const {
  // The first handler that reports the action as handled ends the search, so the view-group
  // handler is asked only when the view declines.
  for (ActionHandler* h : HandlersFor(action))
    if (h && h->HandleAction(action, flags, argument)) return true;
  return false;
}

bool CMainFrame::ActionEnabled(uint32_t action) const {
  for (const ActionHandler* h : HandlersFor(action))
    if (h && h->IsActionEnabled(action)) return true;
  return false;
}

bool CMainFrame::ActionChecked(uint32_t action) const {
  for (const ActionHandler* h : HandlersFor(action))
    if (h && h->IsActionChecked(action)) return true;
  return false;
}

bool CMainFrame::DispatchAction(uint32_t action, uint32_t flags, uintptr_t argument) {
  // While the library dialog is open, every action is refused.
  if (libraryDialogOpen_) return false;
  const uint32_t group = ActionGroup(action);
  // Shell actions owned by the frame are offered to the active view only if the view both enables
  // and handles them. Otherwise the frame runs them.
  if (group == kActionGroupShell && OwnsShellAction(action)) {
    // A view in a state that gives a shell key a meaning of its own takes it first (F1 in the
    // program editor's edit box browses for a file name instead of showing the prompt).
    if (ViewContent* content = ActiveContent())
      if (ActionHandler* h = content->Actions(); h && h->IsActionEnabled(action) && h->HandleAction(action, flags, argument))
        return true;
    return RunShellAction(action);
  }
  // kActionGroupShell is listed here so shell actions the frame does not own still reach the shell
  // group's registered handler.
  if (!IsViewGroup(group) && group != kActionGroupDocument && group != kActionGroupShell &&
      group != kActionGroupDebug && group != kActionGroupRun)
    return false;  // an unknown group does nothing
  return RunAction(action, flags, argument);
}

bool CMainFrame::ExecuteCommand(uint32_t command) {
  // Before the window exists and after it is destroyed, every command is refused.
  if (!hwnd_) return false;
  switch (command) {
    case cmd::kExit:
      // Posted, so the close runs after the command has returned, through WM_CLOSE and CloseFrame.
      PostMessageW(hwnd_, WM_CLOSE, 0, 0);
      return true;
    case cmd::kWindowCascade:
      SendMessageW(mdiClient_, WM_MDICASCADE, 0, 0);
      return true;
    case cmd::kWindowTile:
      SendMessageW(mdiClient_, WM_MDITILE, MDITILE_HORIZONTAL, 0);
      return true;
    case cmd::kWindowArrange:
      SendMessageW(mdiClient_, WM_MDIICONARRANGE, 0, 0);
      return true;
    case cmd::kStandardToolbar:
    case cmd::kAlignToolbar:
    case cmd::kStatusBar:
      ToggleBar(command);
      return true;
    case cmd::kShowMessage:
    case cmd::kShowMessageAlt:
      ShowDeferredMessage();
      return true;
    case cmd::kPromptKey:
      BrowsePrompt();
      return true;
    default:
      break;
  }
  // The add-in index is command minus kFirstToolAddIn. With 2 add-ins, kFirstToolAddIn + 2 gives n
  // = 2, which is refused. The command is also refused without a callback or while the library
  // dialog is open.
  if (command >= cmd::kFirstToolAddIn && command < cmd::kFirstToolAddIn + cmd::kMaxToolAddIns) {
    const size_t n = command - cmd::kFirstToolAddIn;
    if (n >= addIns_.size() || !addInChosen_ || libraryDialogOpen_) return false;
    addInChosen_(int(n));
    return true;
  }
  // A recent-file command is refused only when it is beyond the stored list or there is no
  // callback.
  if (command >= cmd::kFirstRecentFile && command < cmd::kFirstRecentFile + cmd::kRecentFileCount) {
    const size_t n = command - cmd::kFirstRecentFile;
    if (n >= recentFiles_.size() || !recentChosen_) return false;
    recentChosen_(int(n));
    return true;
  }
  // The feature check applies to every command that has a menu row, before it is mapped to an
  // action.
  if (const MenuRow* row = FindMenuRow(command); row && !(builtFeatures_ & FeatureBit(row->feature)))
    return false;  // a feature not built yet
  // A mapped command is dispatched with DispatchAction's remaining arguments left at their
  // declared defaults.
  if (const auto action = ActionForCommand(command)) return DispatchAction(*action);
  // Not in the table: the active view's own command, given as it is.
  if (libraryDialogOpen_) return false;
  // The raw command goes to HandlersFor under its own group and reaches the view only when that
  // group is a view group.
  return RunAction(command, kUserActionFlags, 0);
}

bool CMainFrame::IsCommandEnabled(uint32_t command) const {
  // Follows the same ranges and checks as ExecuteCommand, so menus and buttons grey out the
  // commands it would refuse.
  if (command >= cmd::kFirstToolAddIn && command < cmd::kFirstToolAddIn + cmd::kMaxToolAddIns)
    return command - cmd::kFirstToolAddIn < addIns_.size() && !libraryDialogOpen_;
  if (command >= cmd::kFirstRecentFile && command < cmd::kFirstRecentFile + cmd::kRecentFileCount)
    return command - cmd::kFirstRecentFile < recentFiles_.size();
  const MenuRow* row = FindMenuRow(command);
  if (row && !(builtFeatures_ & FeatureBit(row->feature))) return false;
  switch (command) {
    case cmd::kExit:
    case cmd::kWindowCascade:
    case cmd::kWindowTile:
    case cmd::kWindowArrange:
    case cmd::kStandardToolbar:
    case cmd::kAlignToolbar:
    case cmd::kStatusBar:
      return true;
    case cmd::kUnitBox:
      // Enabled while visible even outside a window designer, so a shown unit box can still be
      // hidden.
      return IsViewDesigner() || unitBox_.visible();
    default:
      break;
  }
  if (libraryDialogOpen_) return false;
  if (const auto action = ActionForCommand(command)) {
    // Shell actions owned by the frame are always enabled. RunShellAction may still refuse some of
    // them, such as the unit box outside a designer.
    if (ActionGroup(*action) == kActionGroupShell && OwnsShellAction(*action)) return true;
    return ActionEnabled(*action);
  }
  return ActionEnabled(command);
}

bool CMainFrame::IsCommandChecked(uint32_t command) const {
  switch (command) {
    case cmd::kStandardToolbar:
    case cmd::kAlignToolbar:
    case cmd::kStatusBar:
    case cmd::kWorkPane:
    case cmd::kStatusPane:
    case cmd::kCombinedPane:
    case cmd::kUnitBox:
      return IsBarVisible(command);
    default:
      break;
  }
  // Commands without a mapped action ask the handlers with the raw command value.
  const auto action = ActionForCommand(command);
  return ActionChecked(action ? *action : command);
}

void CMainFrame::UpdateMenu(HMENU popup) {
  const int count = GetMenuItemCount(popup);
  for (int i = 0; i < count; ++i) {
    const UINT id = GetMenuItemID(popup, i);
    // GetMenuItemID returns -1 for a popup and 0 for a separator. Ids from kFirstMdiChildId up
    // belong to the MDI window list, which keeps its own state.
    if (id == UINT(-1) || id == 0 || id >= kFirstMdiChildId) continue;  // popups, separators
    // With no recent files the placeholder is greyed without asking any handler.
    if (id == kRecentFilesPlaceholder && recentFiles_.empty()) {
      EnableMenuItem(popup, i, MF_BYPOSITION | MF_GRAYED);
      continue;
    }
    EnableMenuItem(popup, i, MF_BYPOSITION | (IsCommandEnabled(id) ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(popup, i, MF_BYPOSITION | (IsCommandChecked(id) ? MF_CHECKED : MF_UNCHECKED));
  }
}

void CMainFrame::UpdateCommandUi() {
  if (!hwnd_) return;
  // Buttons are enabled and checked by command id, and separators are skipped.
  for (HWND tb : {standardToolbar_, alignToolbar_}) {
    const int n = int(SendMessageW(tb, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      TBBUTTON b{};
      SendMessageW(tb, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b));
      if (b.fsStyle & BTNS_SEP) continue;
      const uint32_t id = uint32_t(b.idCommand);
      SendMessageW(tb, TB_ENABLEBUTTON, id, MAKELONG(IsCommandEnabled(id), 0));
      SendMessageW(tb, TB_CHECKBUTTON, id, MAKELONG(IsCommandChecked(id), 0));
    }
  }
  // The status bar's panes for the active view.
  std::string first = "无效", second = "无效";
  // Both coordinate panes show the invalid text when there is no view, or when the view reports
  // neither line and column nor a point.
  if (ViewContent* content = ActiveContent()) {
    const StatusCoordinates c = content->Coordinates();
    if (c.kind == StatusCoordinates::kLineColumn) {
      first = Format("行：%d", c.first);
      second = Format("列：%d", c.second);
    } else if (c.kind == StatusCoordinates::kPoint) {
      // A point coordinate outside the view shows the out-of-range text instead of its number.
      first = c.firstOutside ? std::string("超出") : Format("X:%d", c.first);
      second = c.secondOutside ? std::string("超出") : Format("Y:%d", c.second);
    }
  }
  SetPaneText(kFirstCoordinatePane, first);
  SetPaneText(kSecondCoordinatePane, second);
  SetPaneText(kModifiedPane, modified_ ? "已改" : "未改");
}

// ---------------------------------------------------------------- texts

void CMainFrame::SetPaneText(int pane, const std::string& gbk) {
  if (!statusBar_) return;
  // Unchanged text is not sent again, so each timer tick does not redraw panes whose text has not
  // changed.
  if (StatusPaneText(pane) == gbk) return;
  const std::wstring text = WideFromGbk(gbk);
  SendMessageW(statusBar_, SB_SETTEXTW, WPARAM(pane), reinterpret_cast<LPARAM>(text.c_str()));
}

std::string CMainFrame::StatusPaneText(int pane) const {
  if (!statusBar_) return {};
  // The low word of SB_GETTEXTLENGTHW is the length. The buffer has room for the terminator and is
  // then trimmed at it.
  const LRESULT info = SendMessageW(statusBar_, SB_GETTEXTLENGTHW, WPARAM(pane), 0);
  std::wstring text(size_t(LOWORD(info)) + 1, L'\0');
  SendMessageW(statusBar_, SB_GETTEXTW, WPARAM(pane), reinterpret_cast<LPARAM>(text.data()));
  text.resize(wcslen(text.c_str()));
  return GbkFromWide(text);
}

void CMainFrame::SetStatusText(const std::string& gbk) { SetPaneText(kPromptPane, gbk); }

std::string CMainFrame::StatusText() const { return StatusPaneText(kPromptPane); }

void CMainFrame::SetPromptText(const std::string& gbk, bool turnTab) {
  // The prompt tab comes forward only when asked and only while the status dialog is shown.
  if (turnTab && StatusDialogShown())
    statusDialog_.SelectTab(CStatusDialog::kPromptTab);
  const std::string text = PromptWithFullStop(gbk);
  // The text is normalised before the comparison. Before the window exists the text is always
  // stored.
  if (text == prompt_ && hwnd_) return;
  prompt_ = text;
  const PromptLine line = OneLinePrompt(text);
  promptSeveralLines_ = line.severalLines;
  // The full text, with CR LF line ends, goes into the prompt tab with the caret at the start. The
  // status pane gets the one-line form, and promptSeveralLines_ tells BrowsePrompt whether the
  // popup is needed.
  if (HWND edit = statusDialog_.promptEdit()) {
    SetWindowTextW(edit, EditText(text).c_str());
    SendMessageW(edit, EM_SETSEL, 0, 0);
  }
  SetPaneText(kPromptPane, line.text);
}

void CMainFrame::AppendOutputText(const std::string& gbk) {
  if (HWND edit = statusDialog_.outputEdit()) {
    // Putting the caret at the end and replacing the empty selection appends to the output. For
    // example, "done" is added as "done\r\n", and "a\nb\n" as "a\r\nb\r\n".
    const int end = GetWindowTextLengthW(edit);
    SendMessageW(edit, EM_SETSEL, end, end);
    // A text that already ends its line gets no second line end.
    const bool ended = !gbk.empty() && gbk.back() == '\n';
    const std::wstring line = EditText(ended ? gbk : gbk + "\r\n");
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
  }
  // The one-line form is shown on the prompt pane without changing prompt_, so BrowsePrompt still
  // shows the last prompt.
  SetPaneText(kPromptPane, OneLinePrompt(gbk).text);
}

void CMainFrame::ClearOutput() {
  // Without the output tab's edit nothing is cleared.
  if (HWND edit = statusDialog_.outputEdit()) SetWindowTextW(edit, L"");
}

void CMainFrame::ShowStatusTab(int tab, bool showPane) {
  // In combined mode the status dialog counts as shown while the combined pane is visible, so no
  // toggle happens there.
  if (showPane && !StatusDialogShown()) ToggleStatusPane();
  statusDialog_.SelectTab(tab);
}

void CMainFrame::SetCallList(const std::vector<std::string>& lines) {
  HWND list = statusDialog_.callList();
  if (!list) return;
  // The whole list is replaced, row by row in the given order.
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& line : lines) {
    const std::wstring text = WideFromGbk(line);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

// The caption is composed from the debug state and the document title. SetDocumentTitle and
// SetDebugState store one part each and redraw the caption.
std::string CMainFrame::Title() const { return FrameTitle(debugState_, documentTitle_); }

void CMainFrame::UpdateTitle() {
  if (hwnd_) SetWindowTextW(hwnd_, WideFromGbk(Title()).c_str());
}

void CMainFrame::SetDocumentTitle(const std::string& gbk) {
  documentTitle_ = gbk;
  UpdateTitle();
}

void CMainFrame::SetDebugState(int state) {
  debugState_ = state;
  UpdateTitle();
}

void CMainFrame::SetModified(bool modified) {
  modified_ = modified;
  // The modified pane is set at once. The timer's refresh writes the same text.
  SetPaneText(kModifiedPane, modified_ ? "已改" : "未改");
}

int CMainFrame::MessageBoxGbk(const std::string& gbk, UINT type) {
  // Message boxes are owned by the frame window, which is null before creation.
  return AppMessageBox(hwnd_, gbk, type);
}

// ---------------------------------------------------------------- menus

void CMainFrame::SetRecentFiles(const std::vector<std::string>& paths,
                                std::function<void(int)> chosen) {
  // At most kRecentFileCount paths are kept. For example, 3 paths become "&1 p0", "&2 p1" and "&3
  // p2" with commands kFirstRecentFile + 0 to 2. An empty list gives a single greyed placeholder
  // row.
  recentFiles_.assign(paths.begin(),
                      paths.begin() + std::min<size_t>(paths.size(), cmd::kRecentFileCount));
  recentChosen_ = std::move(chosen);
  // Without the recent-files popup only the list and callback are stored, and ExecuteCommand still
  // accepts recent-file commands.
  if (!recentMenu_) return;
  while (GetMenuItemCount(recentMenu_) > 0) DeleteMenu(recentMenu_, 0, MF_BYPOSITION);
  if (recentFiles_.empty()) {
    AppendItem(recentMenu_, MF_STRING | MF_GRAYED, kRecentFilesPlaceholder, "(无)");
    return;
  }
  for (size_t i = 0; i < recentFiles_.size(); ++i) {
    std::string caption = "&";
    caption += char('1' + i);
    caption += ' ';
    caption += recentFiles_[i];
    AppendItem(recentMenu_, MF_STRING, cmd::kFirstRecentFile + i, caption);
  }
}

void CMainFrame::SetToolAddIns(const std::vector<ToolAddIn>& addIns,
                               std::function<void(int)> chosen) {
  // At most kMaxToolAddIns entries are kept and given consecutive commands from kFirstToolAddIn.
  addIns_.assign(addIns.begin(),
                 addIns.begin() + std::min<size_t>(addIns.size(), cmd::kMaxToolAddIns));
  addInChosen_ = std::move(chosen);
  if (!toolMenu_) return;
  // Entries appended before go first: everything from the add-ins' separator on.
  const int count = GetMenuItemCount(toolMenu_);
  // When no add-in item is found, first stays at count and nothing is deleted. Example: 4 fixed
  // items, a separator and 2 add-ins (count 7) give first = 4, so items 4 to 6 are removed before
  // the new block is appended.
  int first = count;
  for (int i = 0; i < count; ++i) {
    const UINT id = GetMenuItemID(toolMenu_, i);
    if (id >= cmd::kFirstToolAddIn && id < cmd::kFirstToolAddIn + cmd::kMaxToolAddIns) {
      first = i > 0 ? i - 1 : i;  // with the separator in front of them
      break;
    }
  }
  while (GetMenuItemCount(toolMenu_) > first) DeleteMenu(toolMenu_, first, MF_BYPOSITION);
  // An empty list leaves the tools menu without a trailing separator.
  if (addIns_.empty()) return;
  AppendMenuW(toolMenu_, MF_SEPARATOR, 0, nullptr);
  for (size_t n = 0; n < addIns_.size(); ++n)
    AppendItem(toolMenu_, MF_STRING, cmd::kFirstToolAddIn + n, ToolAddInCaption(int(n), addIns_[n].name));
}

void CMainFrame::ShowBarMenu(POINT screen) {
  if (!barMenu_) return;
  UpdateMenu(barMenu_);
  // The frame is brought to the foreground so that the popup closes when the user clicks
  // elsewhere.
  SetForegroundWindow(hwnd_);
  // TPM_RETURNCMD returns the choice instead of posting WM_COMMAND, and TPM_NONOTIFY sends no
  // WM_INITMENUPOPUP, which is why UpdateMenu runs first by hand. The menu opens 5 pixels right of
  // and below the point.
  const UINT chosen = UINT(TrackPopupMenu(barMenu_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON |
                                                        TPM_RETURNCMD | TPM_NONOTIFY,
                                          screen.x + 5, screen.y + 5, 0, hwnd_, nullptr));
  if (chosen) ExecuteCommand(chosen);
}

// ---------------------------------------------------------------- panes and bars

bool CMainFrame::StatusDialogShown() const {
  // The status dialog lives either in the combined pane or in its own pane, depending on
  // dialogsInCombined_.
  return dialogsInCombined_ ? combinedPane_.visible() : statusPane_.visible();
}

CCoolDialogBar& CMainFrame::pane(UINT controlId) {
  // Any id that is not one of the other panes gives the work pane.
  switch (controlId) {
    case cmd::kStatusPane: return statusPane_;
    case cmd::kCombinedPane: return combinedPane_;
    case cmd::kUnitBox: return unitBox_;
    default: return workPane_;
  }
}

bool CMainFrame::IsBarVisible(UINT controlId) const {
  switch (controlId) {
    case cmd::kStandardToolbar: return HasVisibleStyle(standardToolbar_);
    case cmd::kAlignToolbar: return HasVisibleStyle(alignToolbar_);
    case cmd::kStatusBar: return HasVisibleStyle(statusBar_);
    case cmd::kWorkPane: return workPane_.visible();
    case cmd::kStatusPane: return statusPane_.visible();
    case cmd::kCombinedPane: return combinedPane_.visible();
    case cmd::kUnitBox: return unitBox_.visible();
    default: return false;
  }
}

void CMainFrame::MoveDialogsToOwnPanes() {
  dialogsInCombined_ = false;
  // Tab placement follows the dock side. The work dialog's tabs are at the bottom unless its pane
  // is docked at the bottom, and the status dialog's tabs are at the bottom only when its pane is
  // docked at the top.
  workDialog_.SetTabsAtBottom(workPane_.side() != DockSide::kBottom);
  statusDialog_.SetTabsAtBottom(statusPane_.side() == DockSide::kTop);
  workDialog_.MoveTo(workPane_.hwnd());
  statusDialog_.MoveTo(statusPane_.hwnd());
  workPane_.PlaceContent();
  statusPane_.PlaceContent();
}

void CMainFrame::MoveDialogsToCombinedPane() {
  dialogsInCombined_ = true;
  // The work dialog's tabs face away from the frame edge the combined pane is docked at.
  workDialog_.SetTabsAtBottom(combinedPane_.side() != DockSide::kBottom);
  // Inside the combined pane the status dialog's tabs are always at the top.
  statusDialog_.SetTabsAtBottom(false);
  workDialog_.MoveTo(combinedPane_.hwnd());
  statusDialog_.MoveTo(combinedPane_.hwnd());
  PlaceStatusDialogs();
}

// The combined pane: the work dialog and the status dialog one after the other, across the
// pane's longer direction.
void CMainFrame::PlaceStatusDialogs() {
  // Does nothing outside combined mode or before the combined pane exists, so the pane callback
  // can always call it.
  if (!dialogsInCombined_ || !combinedPane_.hwnd()) return;
  const RECT r = combinedPane_.ContentRect();
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (combinedPane_.side() == DockSide::kLeft || combinedPane_.side() == DockSide::kRight) {
    // Docked at a side, the work dialog takes the top 55 percent. A 260 x 600 content area gives
    // split = 330: the work dialog is 328 high at the top and the status dialog starts at 332 and
    // is 268 high.
    const int split = h * 55 / 100;
    MoveWindow(workDialog_.hwnd(), r.left, r.top, w, split - 2, TRUE);
    MoveWindow(statusDialog_.hwnd(), r.left, r.top + split + 2, w, h - split - 2, TRUE);
  } else {
    // Docked at the top or bottom, the work dialog takes the left 40 percent. Width 1000 gives
    // split = 400: the work dialog is 398 wide and the status dialog starts at 402 and is 598
    // wide.
    const int split = w * 40 / 100;
    MoveWindow(workDialog_.hwnd(), r.left, r.top, split - 2, h, TRUE);
    MoveWindow(statusDialog_.hwnd(), r.left + split + 2, r.top, w - split - 2, h, TRUE);
  }
}

void CMainFrame::ToggleWorkPane() {
  // Leaving combined mode first moves both dialogs home. ToggleCombinedPane hid the own panes, so
  // the work pane is then shown and the status pane stays hidden.
  if (combinedPane_.visible()) {
    combinedPane_.Show(false);
    MoveDialogsToOwnPanes();
  }
  workPane_.Show(!workPane_.visible());
  LayoutClient();
  UpdateCommandUi();
}

void CMainFrame::ToggleStatusPane() {
  if (combinedPane_.visible()) {
    combinedPane_.Show(false);
    MoveDialogsToOwnPanes();
  }
  statusPane_.Show(!statusPane_.visible());
  LayoutClient();
  UpdateCommandUi();
}

void CMainFrame::ToggleCombinedPane() {
  // Showing the combined pane hides both own panes and moves both dialogs into it. Hiding it moves
  // the dialogs back but leaves both own panes hidden.
  if (combinedPane_.visible()) {
    combinedPane_.Show(false);
    MoveDialogsToOwnPanes();
  } else {
    workPane_.Show(false);
    statusPane_.Show(false);
    combinedPane_.Show(true);
    MoveDialogsToCombinedPane();
  }
  LayoutClient();
  UpdateCommandUi();
}

void CMainFrame::ToggleUnitBox() {
  // Visibility is flipped whether or not a designer is active. Only the command path refuses the
  // toggle outside a designer.
  unitBox_.Show(!unitBox_.visible());
  LayoutClient();
  UpdateCommandUi();
}

void CMainFrame::ToggleBar(UINT controlId) {
  switch (controlId) {
    case cmd::kStandardToolbar:
    case cmd::kAlignToolbar:
    case cmd::kStatusBar: {
      HWND bar = controlId == cmd::kStandardToolbar ? standardToolbar_
                 : controlId == cmd::kAlignToolbar  ? alignToolbar_
                                                    : statusBar_;
      // SW_SHOWNA shows the bar without activating it. The frame is then invalidated, so the
      // grippers are redrawn or erased.
      ShowWindow(bar, HasVisibleStyle(bar) ? SW_HIDE : SW_SHOWNA);
      LayoutClient();
      InvalidateRect(hwnd_, nullptr, TRUE);
      UpdateCommandUi();
      return;
    }
    default:
      // Pane ids go through ExecuteCommand, so their actions keep the combined pane and the
      // dialogs consistent.
      ExecuteCommand(controlId);  // the panes go through their actions
      return;
  }
}

void CMainFrame::LayoutClient() {
  // LayoutClient does nothing before OnCreate has made the MDI client, which covers WM_SIZE
  // messages sent during creation.
  if (!mdiClient_) return;
  RECT rc{};
  GetClientRect(hwnd_, &rc);
  // The toolbar strip: the two toolbars side by side, each after its gripper; a toolbar that
  // does not fit beside the other goes to a row of its own.
  int x = 0, rowTop = rc.top, rowHeight = 0;
  // Example with a client area 1000 wide: a 400-wide standard toolbar goes to x = 8, and x becomes
  // 412. A 360-wide alignment toolbar needs 412 + 8 + 360 = 780, so it stays on the same row at x
  // = 420. With a client 700 wide, 780 does not fit and it goes to a second row 27 pixels lower.
  for (HWND tb : {standardToolbar_, alignToolbar_}) {
    if (!HasVisibleStyle(tb)) continue;
    const SIZE size = ToolbarSize(tb);
    if (x > 0 && x + kGripper + size.cx > rc.right) {
      rowTop += rowHeight;
      x = 0;
    }
    MoveWindow(tb, x + kGripper, rowTop + 1, size.cx, size.cy, TRUE);
    x += kGripper + size.cx + 4;
    rowHeight = std::max<int>(rowHeight, size.cy + 2);
  }
  // Everything below the toolbar rows is left for the status bar, the panes and the MDI client.
  rc.top = rowTop + rowHeight;
  if (HasVisibleStyle(statusBar_)) {
    RECT sb{};
    GetWindowRect(statusBar_, &sb);
    // The height comes from the control itself, which fitted its own size on WM_SIZE.
    const int h = sb.bottom - sb.top;
    MoveWindow(statusBar_, rc.left, rc.bottom - h, rc.right - rc.left, h, TRUE);
    rc.bottom -= h;
    // Part edges: the prompt takes what the spare, the two coordinate and the modified panes
    // leave; the last part ends before the size grip.
    const int widths[] = {24, 84, 84, 52};
    // Example with rc.right = 1000: the edges are 740, 764, 848, 932 and 984, so the prompt part
    // ends at 740 and the four fixed parts are 24, 84, 84 and 52 wide. The last 16 pixels are left
    // for the size grip.
    int edges[5];
    edges[4] = rc.right - 16;
    for (int i = 3; i >= 0; --i) edges[i] = edges[i + 1] - widths[i];
    SendMessageW(statusBar_, SB_SETPARTS, 5, reinterpret_cast<LPARAM>(edges));
  }
  // Panes docked at the top and bottom take the full width, those at the sides what is left.
  CCoolDialogBar* panes[] = {&statusPane_, &workPane_, &combinedPane_, &unitBox_};
  // Pass 0 places the top and bottom panes and pass 1 the left and right ones, so side panes fit
  // between them. Within a pass the array order decides, so the status pane takes its edge before
  // the work pane.
  for (int pass = 0; pass < 2; ++pass) {
    for (CCoolDialogBar* p : panes) {
      if (!p->hwnd() || !p->visible()) continue;
      const bool horizontal = p->side() == DockSide::kTop || p->side() == DockSide::kBottom;
      if ((pass == 0) != horizontal) continue;
      // Each pane is capped at two thirds of the space still free, but never below 40. Example:
      // with 600 pixels of height left, a bottom pane asking for 160 keeps 160, while one asking
      // for 500 gets 400.
      const int maxW = std::max<int>(40, (rc.right - rc.left) * 2 / 3);
      const int maxH = std::max<int>(40, (rc.bottom - rc.top) * 2 / 3);
      const int w = std::min(p->width(), maxW), h = std::min(p->height(), maxH);
      RECT r = rc;
      switch (p->side()) {
        case DockSide::kLeft: r.right = r.left + w; rc.left = r.right; break;
        case DockSide::kRight: r.left = r.right - w; rc.right = r.left; break;
        case DockSide::kTop: r.bottom = r.top + h; rc.top = r.bottom; break;
        case DockSide::kBottom: r.top = r.bottom - h; rc.bottom = r.top; break;
      }
      MoveWindow(p->hwnd(), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
      p->PlaceContent();
    }
  }
  // The MDI client gets the remaining rectangle, with its width and height clamped at zero.
  MoveWindow(mdiClient_, rc.left, rc.top, std::max<int>(0, rc.right - rc.left),
             std::max<int>(0, rc.bottom - rc.top), TRUE);
}

// ---------------------------------------------------------------- prompt browser

void CMainFrame::BrowsePrompt() {
  // When the prompt tab is visible, Ctrl+/ moves the focus back and forth between the prompt edit
  // and the window that had it. Otherwise it opens the popup, but only when the prompt has several
  // lines or is too wide for its status pane.
  if (!hwnd_) return;
  HWND edit = statusDialog_.promptEdit();
  // The prompt tab counts as visible only when its edit is visible and is the current tab.
  const bool tabVisible = edit && IsWindowVisible(edit) &&
                          statusDialog_.CurrentTab() == CStatusDialog::kPromptTab;
  if (tabVisible) {
    if (GetFocus() == edit) {
      if (focusBeforePrompt_ && IsWindow(focusBeforePrompt_)) SetFocus(focusBeforePrompt_);
      else SetFocus(hwnd_);
    } else {
      // The focused window is remembered for the way back, and the caret goes to the start of the
      // first visible line, so the edit does not scroll.
      focusBeforePrompt_ = GetFocus();
      const LRESULT line = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
      const LRESULT at = SendMessageW(edit, EM_LINEINDEX, line, 0);
      SetFocus(edit);
      SendMessageW(edit, EM_SETSEL, at, at);
    }
    return;
  }
  // Too much for the status bar's pane: the whole text in a window over the frame's bottom.
  bool tooWide = false;
  // The one-line prompt is measured in font_ against the prompt part of the status bar.
  if (statusBar_) {
    RECT part{};
    SendMessageW(statusBar_, SB_GETRECT, kPromptPane, reinterpret_cast<LPARAM>(&part));
    HDC dc = GetDC(statusBar_);
    HGDIOBJ old = SelectObject(dc, font_);
    const std::wstring line = WideFromGbk(OneLinePrompt(prompt_).text);
    SIZE size{};
    GetTextExtentPoint32W(dc, line.c_str(), int(line.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(statusBar_, dc);
    // Six pixels of the part are left for its borders.
    tooWide = size.cx > part.right - part.left - 6;
  }
  // Ctrl+/ on a short, single-line prompt does nothing.
  if (!promptSeveralLines_ && !tooWide) return;
  if (promptWindow()) DestroyWindow(promptWindow_);
  RECT frame{};
  GetWindowRect(hwnd_, &frame);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  // Example with a 1000 x 900 frame: the popup spans x + 100 to x + 900, its bottom sits 10 pixels
  // above the frame's bottom, and its height is 900 / 3 = 300 clamped to 260.
  const int left = frame.left + w / 10, right = frame.right - w / 10;
  const int bottom = frame.bottom - 10;
  const int height = std::clamp(h / 3, 80, 260);
  // WS_EX_TOOLWINDOW keeps the popup off the taskbar. Being owned by the frame, it stays above it.
  promptWindow_ = CreateWindowExW(WS_EX_TOOLWINDOW, kPromptWindowClass, nullptr,
                                  WS_POPUP | WS_BORDER | WS_THICKFRAME, left, bottom - height,
                                  right - left, height, hwnd_, nullptr, instance_, nullptr);
  if (!promptWindow_) return;
  HWND text = CreateWindowExW(0, L"EDIT", EditText(prompt_).c_str(),
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY,
                              0, 0, 10, 10, promptWindow_, reinterpret_cast<HMENU>(UINT_PTR(1001)),
                              instance_, nullptr);
  SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  RECT client{};
  GetClientRect(promptWindow_, &client);
  MoveWindow(text, 0, 0, client.right, client.bottom, FALSE);
  ShowWindow(promptWindow_, SW_SHOW);
  SetFocus(text);
  SendMessageW(text, EM_SETSEL, 0, -1);
}

// ---------------------------------------------------------------- views

CChildFrame* CMainFrame::OpenView(std::unique_ptr<ViewContent> content, const std::string& gbkTitle) {
  // The new child is owned by children_. The pointer returned stays valid until the child's window
  // is destroyed, when the destroyed callback erases it.
  if (!mdiClient_) return nullptr;
  BOOL maximised = FALSE;
  // WM_MDIGETACTIVE writes whether the active child is maximised, so a new view opens maximised
  // when the current one is.
  SendMessageW(mdiClient_, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised));
  CChildFrame::Callbacks callbacks;
  callbacks.activated = [this](HWND child) { OnChildActivated(child); };
  // The destroyed callback also forgets the child as the previous one, so NextMdiChild never
  // activates a destroyed window.
  callbacks.destroyed = [this](CChildFrame* gone) {
    if (previousChild_ == gone->hwnd()) previousChild_ = nullptr;
    std::erase_if(children_, [gone](const std::unique_ptr<CChildFrame>& c) { return c.get() == gone; });
  };
  auto child = std::make_unique<CChildFrame>(std::move(content), std::move(callbacks));
  CChildFrame* raw = child.get();
  children_.push_back(std::move(child));
  // When the window cannot be created, the child object is removed again and null is returned.
  if (!raw->Create(instance_, mdiClient_, gbkTitle, maximised != FALSE)) {
    std::erase_if(children_, [raw](const std::unique_ptr<CChildFrame>& c) { return c.get() == raw; });
    return nullptr;
  }
  return raw;
}

void CMainFrame::CloseAllViews() {
  if (!mdiClient_) return;
  // The handles are copied first because each destruction erases an entry from children_ while the
  // loop runs.
  std::vector<HWND> windows;
  for (const auto& c : children_) windows.push_back(c->hwnd());
  // Each child drops itself from children_ as its window goes.
  for (HWND w : windows) {
    // Windows already gone are skipped.
    if (IsWindow(w)) SendMessageW(mdiClient_, WM_MDIDESTROY, reinterpret_cast<WPARAM>(w), 0);
  }
}

void CMainFrame::OnChildActivated(HWND child) {
  // Activating the already active child again does not overwrite the previous one.
  if (child != activeChild_) {
    previousChild_ = activeChild_;
    activeChild_ = child;
  }
}

std::vector<ViewContent*> CMainFrame::ViewContents() const {
  std::vector<ViewContent*> contents;
  for (const auto& child : children_)
    if (ViewContent* c = child->view().content()) contents.push_back(c);
  return contents;
}

CChildFrame* CMainFrame::ActiveChild() const {
  if (!mdiClient_) return nullptr;
  // The MDI client's active window is mapped back to its CChildFrame. A window that is not one of
  // ours gives null.
  HWND active = reinterpret_cast<HWND>(SendMessageW(mdiClient_, WM_MDIGETACTIVE, 0, 0));
  for (const auto& c : children_)
    if (c->hwnd() == active) return c.get();
  return nullptr;
}

ViewContent* CMainFrame::ActiveContent() const {
  CChildFrame* child = ActiveChild();
  return child ? child->view().content() : nullptr;
}

bool CMainFrame::IsViewDesigner() const {
  ViewContent* content = ActiveContent();
  return content && content->ViewKind() == kDesignerViewKind;
}

void CMainFrame::NextMdiChild() {
  // The flag is consumed on every call, so only the first next-child key after a fresh Ctrl press
  // switches back.
  const bool fresh = ctrlPressedAfresh_;
  ctrlPressedAfresh_ = false;
  // The previous child must still exist and still belong to this frame. Otherwise WM_MDINEXT moves
  // to the next child.
  if (fresh && previousChild_ && IsWindow(previousChild_) &&
      std::any_of(children_.begin(), children_.end(),
                  [this](const auto& c) { return c->hwnd() == previousChild_; })) {
    SendMessageW(mdiClient_, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(previousChild_), 0);
    return;
  }
  SendMessageW(mdiClient_, WM_MDINEXT, 0, 0);
}

// ---------------------------------------------------------------- messages and state

void CMainFrame::PostDeferredMessage(const std::string& gbk, UINT type) {
  // Only one message can wait: a second call before it is shown replaces both text and type.
  // Posting lets the caller return before the modal box runs.
  deferredText_ = gbk;
  deferredType_ = type;
  // Without a window the message is stored and shown by the next kShowMessage command.
  if (hwnd_) PostMessageW(hwnd_, WM_COMMAND, cmd::kShowMessage, 0);
}

void CMainFrame::ShowDeferredMessage() {
  // An empty text shows nothing, so repeated kShowMessage commands after the first do nothing.
  if (deferredText_.empty()) return;
  // The text is taken and cleared before the modal box runs, so a kShowMessage command that
  // arrives meanwhile does not show it twice.
  const std::string text = std::move(deferredText_);
  deferredText_.clear();
  MessageBoxGbk(text, deferredType_);  // gives the focus back to the window that had it
}

bool CMainFrame::RegisterPostedOperation(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler) {
  // Messages outside the range are refused with false. A null handler unregisters the message.
  if (message < kFirstPostedOperation || message > kLastPostedOperation) return false;
  if (handler) postedOperations_[message] = std::move(handler);
  else postedOperations_.erase(message);
  return true;
}

void CMainFrame::RunExternalTool(const ExternalTool& tool) {
  // The directory is exeDirectory_, or else the executable's path up to and including its last
  // backslash.
  std::string dir = exeDirectory_;
  if (dir.empty()) {
    wchar_t path[MAX_PATH * 2] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    std::wstring p(path, n);
    p.erase(p.find_last_of(L'\\') + 1);
    dir = GbkFromWide(p);
  }
  const std::wstring file = WideFromGbk(ExternalToolPath(dir, tool));
  const DWORD attributes = GetFileAttributesW(file.c_str());
  // A missing file, or a directory of that name, is reported through a deferred message instead of
  // a failed CreateProcess.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    PostDeferredMessage(ToolMissingMessage(tool.file), MB_ICONERROR | MB_OK);
    return;
  }
  std::wstring line = WideFromGbk(ExternalToolCommandLine(dir, tool));
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    PostDeferredMessage(ToolStartFailedMessage(tool.file), MB_ICONERROR | MB_OK);
    return;
  }
  // Both handles are closed at once, so the tool runs on its own and is never waited for.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

bool CMainFrame::CloseFrame() {
  // A refused close query leaves everything as it is and returns false.
  if (queryClose_ && !queryClose_()) return false;
  // The unit box is hidden before saving, so it is stored as hidden. RestorePaneState never shows
  // it anyway.
  unitBox_.Show(false);
  // The state is saved while the window and panes still exist, because PlacementText and PaneState
  // read them.
  if (saveState_)
    saveState_(SavedState{PlacementText(), PaneState(), BarState(), workDialog_.CurrentTab(),
                          statusDialog_.CurrentTab()});
  DestroyWindow(hwnd_);
  return true;
}

std::string CMainFrame::PlacementText() const {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  // With no window, or when the placement cannot be read, the text is empty.
  if (!hwnd_ || !GetWindowPlacement(hwnd_, &wp)) return {};
  WindowPlacementText w;
  // The normal rectangle is stored even for a maximised frame, so a restore after maximising
  // returns to it.
  w.maximised = IsZoomed(hwnd_) != FALSE;
  w.left = wp.rcNormalPosition.left;
  w.top = wp.rcNormalPosition.top;
  w.right = wp.rcNormalPosition.right;
  w.bottom = wp.rcNormalPosition.bottom;
  return FormatWindowPlacement(w);
}

void CMainFrame::ApplyPlacementText(const std::string& text) {
  if (!hwnd_) return;
  // Uses the same rule as Create: a usable, non-maximised stored rectangle gives the normal
  // position, and anything else gives the whole screen, maximised.
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  const auto w = ParseWindowPlacement(text, sw, sh);
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(hwnd_, &wp);
  // Setting showCmd through SetWindowPlacement also shows the window, so this call places and
  // shows a frame created hidden.
  if (w && !w->maximised) {
    wp.rcNormalPosition = RECT{w->left, w->top, w->right, w->bottom};
    wp.showCmd = SW_SHOWNORMAL;
  } else {
    wp.rcNormalPosition = RECT{0, 0, sw, sh};
    wp.showCmd = SW_SHOWMAXIMIZED;
  }
  SetWindowPlacement(hwnd_, &wp);
}

std::vector<uint8_t> CMainFrame::PaneState() const {
  std::vector<PaneLayoutRecord> records;
  // One record per pane in a fixed order. The values are the side, visibility, width and height,
  // followed by three zeros.
  for (const CCoolDialogBar* p : {&workPane_, &statusPane_, &combinedPane_, &unitBox_}) {
    PaneLayoutRecord r;
    r.controlId = p->controlId();
    r.values = {int32_t(p->side()), p->visible() ? 1 : 0, p->width(), p->height(), 0, 0, 0};
    records.push_back(r);
  }
  return WriteCoolBarState(records);
}

void CMainFrame::RestorePaneState(const std::vector<uint8_t>& coolBar) {
  // An unreadable record set leaves every pane as it is.
  const auto records = ReadCoolBarState(coolBar);
  if (!records) return;
  for (CCoolDialogBar* p : {&workPane_, &statusPane_, &combinedPane_, &unitBox_}) {
    const PaneLayoutRecord* r = FindPaneLayout(*records, p->controlId());
    if (!r || !p->hwnd()) continue;
    const int side = r->values[0];
    // Only sides 0 to 3 are accepted. Other stored values keep the pane's current side, while the
    // size and visibility are still applied.
    if (side >= 0 && side <= 3) p->SetSide(DockSide(side));
    p->SetSize(r->values[2], r->values[3]);
    // The unit box is shown only with a window designer, never from a stored state.
    p->Show(r->values[1] != 0 && p != &unitBox_);
  }
  // The combined pane does not stay beside the panes whose contents it takes.
  if (combinedPane_.visible() && (workPane_.visible() || statusPane_.visible()))
    combinedPane_.Show(false);
  // The dialogs follow the visibility that results, moving into the combined pane or back to their
  // own panes.
  if (combinedPane_.visible()) MoveDialogsToCombinedPane();
  else MoveDialogsToOwnPanes();
  LayoutClient();
}

std::vector<uint8_t> CMainFrame::BarState() const {
  std::vector<PaneLayoutRecord> records;
  // One record per bar. The side is always the top, and only the visibility value carries
  // information.
  for (UINT id : {cmd::kStandardToolbar, cmd::kAlignToolbar, cmd::kStatusBar}) {
    PaneLayoutRecord r;
    r.controlId = id;
    r.values = {int32_t(DockSide::kTop), IsBarVisible(id) ? 1 : 0, 0, 0, 0, 0, 0};
    records.push_back(r);
  }
  return WriteCoolBarState(records);
}

void CMainFrame::RestoreBarState(const std::vector<uint8_t>& bars) {
  const auto records = ReadCoolBarState(bars);
  if (!records) return;
  for (UINT id : {cmd::kStandardToolbar, cmd::kAlignToolbar, cmd::kStatusBar}) {
    const PaneLayoutRecord* r = FindPaneLayout(*records, id);
    // A bar is toggled only when its stored visibility differs, and a bar without a record keeps
    // its current state.
    if (r && (r->values[1] != 0) != IsBarVisible(id)) ToggleBar(id);
  }
}

void CMainFrame::ShowSplash() {
  // Without a window there is nothing to show the splash over. MessageHook closes the splash at
  // the first key or click.
  if (hwnd_) splash_.Show(instance_, hwnd_);
}

}  // namespace lumo
