/*
 * Hosts pane contents in a child window that carries two tab controls with the same tabs, one
 * above and one below, with one page window per tab. CreateBase registers the window class once,
 * creates the window and both tab controls, and asks the subclass's CreatePages for the pages,
 * which must be added in tab order because Page(i) indexes them by tab. WindowProc finds the
 * object through GWLP_USERDATA and forwards each message to the virtual OnMessage. Only one tab
 * control is visible at a time, and SelectTab keeps the selection of both in step. CStatusDialog
 * also paints its three pages in its own colours with a brush it owns, and draws the call list
 * itself.
 */
#include "shell/win32/pane_dialogs.h"

#include <commctrl.h>

#include <algorithm>

#include "shell/win32/program_tree.h"
#include "shell/win32/wide_text.h"

namespace lumo {

namespace {
// The status dialog uses the same two numbers for its own tab controls (kTopTabsId and
// kBottomTabsId).
constexpr UINT kWorkTopTabsId = 1000, kWorkBottomTabsId = 1003;

// The control is created without WS_VISIBLE, so it stays hidden until CreateBase or
// SetTabsAtBottom shows it. An image list is attached only when one is given.
HWND MakeTabs(HINSTANCE instance, HWND parent, UINT id, bool bottom, HFONT font,
              HIMAGELIST images) {
  HWND tabs = CreateWindowExW(0, WC_TABCONTROLW, nullptr,
                              WS_CHILD | WS_CLIPSIBLINGS | TCS_TOOLTIPS | TCS_FOCUSNEVER |
                                  (bottom ? TCS_BOTTOM : 0),
                              0, 0, 10, 10, parent, reinterpret_cast<HMENU>(UINT_PTR(id)), instance,
                              nullptr);
  if (tabs) {
    SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (images) SendMessageW(tabs, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  }
  return tabs;
}
}  // namespace

bool CTabbedPaneDialog::CreateBase(HINSTANCE instance, HWND parent, const wchar_t* className,
                                   const std::vector<TabInfo>& tabs, UINT topId, UINT bottomId,
                                   HFONT font, HIMAGELIST images) {
  // The class is registered only when it is not already known, so a second dialog of the same
  // class does not fail at RegisterClassExW.
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (!GetClassInfoExW(instance, className, &existing)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &CTabbedPaneDialog::WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = className;
    if (!RegisterClassExW(&wc)) return false;
  }
  // Passing `this` as the creation parameter lets WindowProc bind the object at WM_NCCREATE,
  // before CreateWindowExW returns.
  hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, className, nullptr,
                          WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 100, 100, parent,
                          nullptr, instance, this);
  if (!hwnd_) return false;
  tabsTop_ = MakeTabs(instance, hwnd_, topId, false, font, images);
  tabsBottom_ = MakeTabs(instance, hwnd_, bottomId, true, font, images);
  if (!tabsTop_ || !tabsBottom_) return false;
  for (size_t i = 0; i < tabs.size(); ++i) {
    std::wstring caption = WideFromGbk(tabs[i].caption);
    tooltips_.push_back(WideFromGbk(tabs[i].tooltip));
    TCITEMW item{};
    // The same item goes into both controls at the same index, so a tab index means the same tab
    // in either control. Tabs whose image is -1 get no image flag.
    item.mask = TCIF_TEXT | (tabs[i].image >= 0 ? TCIF_IMAGE : 0);
    item.pszText = caption.data();
    item.iImage = tabs[i].image;
    SendMessageW(tabsTop_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    SendMessageW(tabsBottom_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  if (!CreatePages(instance, font)) return false;
  // Only the top control is shown here. SetTabsAtBottom(false) returns early when nothing changes,
  // so this call is the one that makes the top tabs appear at the start.
  ShowWindow(VisibleTabControl(), SW_SHOWNA);
  SelectTab(0);
  return true;
}

void CTabbedPaneDialog::SelectTab(int tab) {
  // An index outside the pages is ignored, and tabChanged is not called for it. A valid index
  // calls tabChanged even when it is already the current tab.
  if (tab < 0 || tab >= int(pages_.size())) return;
  current_ = tab;
  SendMessageW(tabsTop_, TCM_SETCURSEL, tab, 0);
  SendMessageW(tabsBottom_, TCM_SETCURSEL, tab, 0);
  for (size_t i = 0; i < pages_.size(); ++i)
    ShowWindow(pages_[i], int(i) == tab ? SW_SHOWNA : SW_HIDE);
  Layout();
  if (tabChanged) tabChanged(tab);
}

void CTabbedPaneDialog::SetTabsAtBottom(bool bottom) {
  if (bottom == bottom_) return;
  bottom_ = bottom;
  ShowWindow(tabsTop_, bottom ? SW_HIDE : SW_SHOWNA);
  ShowWindow(tabsBottom_, bottom ? SW_SHOWNA : SW_HIDE);
  Layout();
}

void CTabbedPaneDialog::MoveTo(HWND parent) {
  // SetParent is called only when the parent really changes. The dialog is shown in both cases.
  if (GetParent(hwnd_) != parent) SetParent(hwnd_, parent);
  ShowWindow(hwnd_, SW_SHOWNA);
}

void CTabbedPaneDialog::Layout() {
  if (!hwnd_) return;
  RECT rc{};
  GetClientRect(hwnd_, &rc);
  // The tab control fills the dialog enlarged by 3 pixels on every side; the page fills its
  // display area less 1 pixel at the bottom.
  HWND tabs = VisibleTabControl();
  // For example, a client area of 200 by 100 puts the tab control at (-3,-3) with a size of 206 by
  // 106.
  MoveWindow(tabs, rc.left - 3, rc.top - 3, rc.right - rc.left + 6, rc.bottom - rc.top + 6, TRUE);
  RECT display{0, 0, rc.right - rc.left + 6, rc.bottom - rc.top + 6};
  // TCM_ADJUSTRECT works in the tab control's own coordinates. The offset by -3 then turns the
  // result into the dialog's coordinates, where the page is placed.
  SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  OffsetRect(&display, -3, -3);
  if (HWND page = Page(current_)) {
    MoveWindow(page, display.left, display.top, display.right - display.left,
               display.bottom - display.top - 1, TRUE);
    // Moves the page above its sibling tab control in the z-order, so that WS_CLIPSIBLINGS clips
    // the tabs and not the page.
    SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

LRESULT CALLBACK CTabbedPaneDialog::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<CTabbedPaneDialog*>(cs->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<CTabbedPaneDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages that arrive before WM_NCCREATE find no object and go straight to DefWindowProcW.
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    // Unbinding at WM_NCDESTROY stops any later message from reaching the object and leaves hwnd_
    // null, which makes Layout return at once.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  return self->OnMessage(msg, wParam, lParam);
}

LRESULT CTabbedPaneDialog::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      if ((hdr->hwndFrom == tabsTop_ || hdr->hwndFrom == tabsBottom_) && hdr->code == TCN_SELCHANGE) {
        // Reads the selection from whichever control sent the notice. SelectTab then copies it to
        // the other control.
        SelectTab(int(SendMessageW(hdr->hwndFrom, TCM_GETCURSEL, 0, 0)));
        if (HWND page = Page(current_)) SetFocus(page);
        return 0;
      }
      if (hdr->code == TTN_GETDISPINFOW) {
        // Tooltips of the tabs: idFrom is the tab's index.
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        // The text stays valid because tooltips_ is filled only in CreateBase. An index beyond the
        // tooltips leaves the text unset.
        if (hdr->idFrom < tooltips_.size()) info->lpszText = tooltips_[hdr->idFrom].data();
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

bool CWorkDialog::Create(HINSTANCE instance, HWND parent, HFONT font) {
  // The captions and tooltips are GBK literals that CreateBase converts to wide text. These tabs
  // have no images, so every image is -1 and no image list is given.
  return CreateBase(instance, parent, kClassName,
                    {{"支持库", "现行引入的支持库及其命令的列表", -1},
                     {"程序", "程序中所有各类数据的列表", -1},
                     {"属性", "窗口、报表、窗口单元、报表单元的属性表", -1}},
                    kWorkTopTabsId, kWorkBottomTabsId, font, nullptr);
}

void ShowNoProgram(HWND tree) {
  if (!tree) return;
  // Removes every item of the tree and leaves a single placeholder line in its place.
  SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  const std::wstring none = WideFromGbk("--- 当前未打开程序 --");
  TVINSERTSTRUCTW ins{};
  ins.hParent = TVI_ROOT;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_PARAM;
  ins.item.pszText = const_cast<wchar_t*>(none.c_str());
  ins.item.lParam = -1;  // names no page
  SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins));
}

bool CWorkDialog::CreatePages(HINSTANCE instance, HFONT font) {
  const DWORD treeStyle = WS_CHILD | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                          TVS_LINESATROOT | TVS_SHOWSELALWAYS;
  // The library tree (1010) and the program tree (1011) become tabs 0 and 1, in that order, which
  // is what libraryTree() and programTree() rely on.
  for (UINT id : {1010u, 1011u}) {
    HWND tree = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, nullptr, treeStyle, 0, 0, 10, 10,
                                hwnd_, reinterpret_cast<HMENU>(UINT_PTR(id)), instance, nullptr);
    if (!tree) return false;
    SendMessageW(tree, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    AddPage(tree);
  }
  // Every new program tree starts with the placeholder line.
  ShowNoProgram(programTree());
  // The property tab's area: the property table of the active designer comes here.
  HWND properties = CreateWindowExW(WS_EX_CLIENTEDGE, L"STATIC", nullptr, WS_CHILD | SS_WHITERECT,
                                    0, 0, 10, 10, hwnd_, reinterpret_cast<HMENU>(UINT_PTR(1012)),
                                    instance, nullptr);
  if (!properties) return false;
  AddPage(properties);
  return true;
}

bool CStatusDialog::Create(HINSTANCE instance, HWND parent, HFONT font, HIMAGELIST tabImages) {
  return CreateBase(instance, parent, kClassName,
                    {{"提示", "提供有关当前操作位置的详细说明", 0},
                     {"输出", "显示系统输出信息", 1},
                     {"调用表", "列出被暂停Lumo程序的调用顺序表", 2}},
                    kTopTabsId, kBottomTabsId, font, tabImages);
}

bool CStatusDialog::CreatePages(HINSTANCE instance, HFONT font) {
  const DWORD editStyle =
      WS_CHILD | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
  // The prompt text and the output text become tabs 0 and 1.
  for (UINT id : {kPromptId, kOutputId}) {
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", nullptr, editStyle, 0, 0, 10, 10, hwnd_,
                                reinterpret_cast<HMENU>(UINT_PTR(id)), instance, nullptr);
    if (!edit) return false;
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // A limit of 0 lifts the edit control's default text limit, so long output is not cut off.
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    AddPage(edit);
  }
  // The list is owner-drawn with fixed-height rows. It keeps its strings (LBS_HASSTRINGS), so
  // WM_DRAWITEM can read them back.
  HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", nullptr,
                              WS_CHILD | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                                  LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                              0, 0, 10, 10, hwnd_, reinterpret_cast<HMENU>(UINT_PTR(kCallListId)),
                              instance, nullptr);
  if (!list) return false;
  AddPage(list);
  // Sets the real row height now that the list exists. Before this, WM_MEASUREITEM supplies a
  // height from the GUI font.
  SetTextFont(font);
  return true;
}

void CStatusDialog::SetColours(COLORREF text, COLORREF background) {
  text_ = text;
  background_ = background;
  // The old brush is deleted before the new one is made, so only one brush is alive at any time.
  if (brush_) DeleteObject(brush_);
  brush_ = CreateSolidBrush(background);
  // Repainting the pages makes them ask again through WM_CTLCOLOR* and pick up the new colours.
  for (int tab = 0; tab < 3; ++tab)
    if (HWND page = Page(tab)) InvalidateRect(page, nullptr, TRUE);
}

void CStatusDialog::SetTextFont(HFONT font) {
  for (int tab = 0; tab < 3; ++tab)
    if (HWND page = Page(tab)) SendMessageW(page, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (HWND list = callList()) {
    // Rows 2 pixels higher than the font's.
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    // For example, a font with a tmHeight of 16 gives rows that are 18 pixels high.
    SendMessageW(list, LB_SETITEMHEIGHT, 0, tm.tmHeight + 2);
  }
}

LRESULT CStatusDialog::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kCallListId && HIWORD(wParam) == LBN_DBLCLK) {
        // LB_GETCURSEL gives -1 when no line is selected, and that case is skipped.
        const int index = int(SendMessageW(callList(), LB_GETCURSEL, 0, 0));
        if (index >= 0 && callLineChosen) callLineChosen(index);
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      // The texts and the call list in the colour scheme's text and background colours (the
      // read-only texts too: they are read, not greyed).
      HWND control = reinterpret_cast<HWND>(lParam);
      // Any other control falls through to the base handler and keeps its default colours.
      if (control != promptEdit() && control != outputEdit() && control != callList()) break;
      // The brush is made on first use when SetColours has not yet been called, using the system
      // window colour.
      if (!brush_) brush_ = CreateSolidBrush(background_);
      SetBkColor(reinterpret_cast<HDC>(wParam), background_);
      SetTextColor(reinterpret_cast<HDC>(wParam), text_);
      return reinterpret_cast<LRESULT>(brush_);
    }
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (mi->CtlID != kCallListId) break;
      // Until SetTextFont measures the real font: the GUI font's height.
      HDC dc = GetDC(hwnd_);
      HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
      TEXTMETRICW tm{};
      GetTextMetricsW(dc, &tm);
      SelectObject(dc, old);
      ReleaseDC(hwnd_, dc);
      // The height is at least 12 before the 2 extra pixels are added. A tmHeight of 13 gives 15,
      // and a tmHeight of 10 gives 14.
      mi->itemHeight = UINT(std::max<LONG>(tm.tmHeight, 12) + 2);
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (di->CtlID != kCallListId) break;
      const bool selected = (di->itemState & ODS_SELECTED) != 0;
      // Selected rows use the system highlight colours, and all other rows use the scheme's
      // colours.
      const COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : background_;
      const COLORREF fore = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_;
      HBRUSH b = CreateSolidBrush(back);
      FillRect(di->hDC, &di->rcItem, b);
      DeleteObject(b);
      // An itemID of -1 (for example, an empty list that has the focus) gets only the background
      // and the focus rectangle.
      if (di->itemID != UINT(-1)) {
        const LRESULT n = SendMessageW(di->hwndItem, LB_GETTEXTLEN, di->itemID, 0);
        // The buffer holds one more character for the terminator. It is then cut to the length
        // that was actually copied.
        std::wstring text(size_t(n > 0 ? n : 0) + 1, L'\0');
        SendMessageW(di->hwndItem, LB_GETTEXT, di->itemID, reinterpret_cast<LPARAM>(text.data()));
        text.resize(wcslen(text.c_str()));
        SetBkMode(di->hDC, TRANSPARENT);
        SetTextColor(di->hDC, fore);
        RECT r = di->rcItem;
        r.left += 3;
        DrawTextW(di->hDC, text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
      if (di->itemState & ODS_FOCUS) DrawFocusRect(di->hDC, &di->rcItem);
      return TRUE;
    }
    default:
      break;
  }
  return CTabbedPaneDialog::OnMessage(msg, wParam, lParam);
}

CStatusDialog::~CStatusDialog() {
  // Frees the brush made by SetColours or by the WM_CTLCOLOR* handler.
  if (brush_) DeleteObject(brush_);
}

}  // namespace lumo
