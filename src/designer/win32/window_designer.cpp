/*
 * Shows a live copy of a designed window on a scrollable canvas and turns the user's input on it
 * into designer requests. Build parses the window's unit table, making the window's control first
 * through its type's unit interface and then one control per unit, then moves units into their
 * containers, sets z-order and hides tab pages that are not shown. Rebuild and RefreshGeometry
 * bring the live copy up to date after an edit. One WH_GETMESSAGE hook, shared by every designer
 * on the thread, rewrites mouse and keyboard messages aimed at the live window into canvas
 * messages, which OnCanvasMessage dispatches. Actions pass through IsActionEnabled and
 * HandleAction into RunRequest, which applies a DesignerRequest through the edits object and then
 * rebuilds or refreshes; units_, unitOfControl_ and order_ are filled together by Build and
 * cleared together by DestroyLive and WM_DESTROY.
 */
#include "designer/win32/window_designer.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "designer/designer_actions.h"
#include "designer/designer_messages.h"
#include "editor/undo_applier.h"
#include "designer/menu_rows.h"
#include "designer/win32/menu_editor_dialog.h"
#include "libraries/library_manager.h"
#include "libraries/library_records.h"
#include "libraries/library_walk.h"
#include "libraries/spec_menu_calls.h"
#include "shell/frame_commands.h"
#include "shell/menu_table.h"
#include "designer/win32/window_designer_detail.h"

namespace lumo::designer {

using namespace detail;

// Input of the designed window and its controls is taken over by one WH_GETMESSAGE hook of the
// user-interface thread rather than by subclassing every control: the hook sees every posted
// mouse and keyboard message before it is dispatched, for the units' controls and for the
// windows their controls make inside themselves (the edit box of a combo box, the buttons of an
// up-down control), including those made later by the control itself, and it turns them into
// the canvas's own messages. The units' class library already answers WM_SETCURSOR and
// WM_MOUSEACTIVATE of its controls in design mode (arrow cursor, no activation).

namespace {

// Every live designer, in creation order; InputHook walks this list, and the hook stays installed
// while it is non-empty. A function-local static, so it exists before the first constructor needs
// it.
std::vector<WindowDesigner*>& Designers() {
  static std::vector<WindowDesigner*> designers;
  return designers;
}
// The one hook shared by all designers; null while no designer exists.
HHOOK g_hook = nullptr;

// Every visible window under `pt` below `parent`, deepest first: each child's descendants before
// the child, children from the top of the z-order down.
void CollectUnder(HWND parent, POINT pt, std::vector<HWND>& out) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    RECT r;
    GetWindowRect(c, &r);
    // Window rectangles are in screen coordinates, so `pt` must be a screen point; a hidden child,
    // or one that does not contain the point, is skipped together with its whole subtree.
    if (!PtInRect(&r, pt)) continue;
    CollectUnder(c, pt, out);
    out.push_back(c);
  }
}

}  // namespace

// Only references and services are kept here; the canvas and the live window do not exist until
// CreateWindowIn runs.
WindowDesigner::WindowDesigner(ProgramModel& model, ItemId window, DesignerSettings settings, DesignerEdits& edits,
                               DesignerServices services, std::function<void()> buildFailed)
    : model_(model),
      window_(window),
      settings_(settings),
      edits_(edits),
      unitBox_(services.unitBox),
      preview_(services.preview),
      handlers_(services.handlers),
      watcher_(services.watcher),
      defaults_(services.defaults),
      prompt_(services.prompt),
      buildFailed_(std::move(buildFailed)) {
  // The first designer installs the hook for the calling thread only, so every designer that
  // relies on it has to run on that same thread; later designers just join the list.
  if (Designers().empty() && !g_hook)
    g_hook = SetWindowsHookExW(WH_GETMESSAGE, &WindowDesigner::InputHook, nullptr, GetCurrentThreadId());
  Designers().push_back(this);
}

WindowDesigner::~WindowDesigner() {
  // The watcher is told while this designer is still complete, before it leaves the list or loses
  // its windows.
  watcher_.DesignerClosing(*this);
  // Removed from the list before a possible unhook, so InputHook can no longer reach this object.
  std::erase(Designers(), this);
  if (Designers().empty() && g_hook) {
    UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
  }
  if (canvas_ && IsWindow(canvas_)) {
    // The user data is cleared first, so the messages that DestroyWindow sends to CanvasProc go to
    // DefWindowProc and do not reach this object.
    SetWindowLongPtrW(canvas_, GWLP_USERDATA, 0);
    DestroyWindow(canvas_);
  }
  if (menu_) DestroyMenu(menu_);
}

// ---------------------------------------------------------------- the canvas

HWND WindowDesigner::CreateWindowIn(HWND view) {
  // The class is registered once per process, on first use; if registration fails, the failure is
  // kept and every later call returns null.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = &WindowDesigner::CanvasProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kCanvasClass;
    return RegisterClassExW(&wc) != 0;
  }();
  if (!registered) return nullptr;
  RECT rc{};
  GetClientRect(view, &rc);
  // `this` is the creation parameter that CanvasProc stores at WM_NCCREATE; the canvas starts out
  // covering the view's client area.
  canvas_ = CreateWindowExW(0, kCanvasClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL,
                            0, 0, rc.right, rc.bottom, view, nullptr, GetModuleHandleW(nullptr), this);
  if (!canvas_) return nullptr;
  if (!Build()) {
    // The view cannot show the window: it closes after the current message, and the failure
    // is reported.
    PostMessageW(GetParent(view), WM_CLOSE, 0, 0);
    buildFailed_();
    // The canvas is still returned, so the caller holds a real window until the posted close
    // arrives.
    return canvas_;
  }
  // A selection handed to RestoreEditState before the live window existed is applied now and cut
  // down to the units that were actually built.
  selection_.Assign(std::move(restoredSelection_));
  selection_.Retain([this](uint32_t u) { return units_.count(u) != 0; });
  UpdateScrolling();
  return canvas_;
}

LRESULT CALLBACK WindowDesigner::CanvasProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE is the first message that carries the creation parameters; any message sent before
  // it finds no user data and goes to DefWindowProc.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<WindowDesigner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  // canvas_ is set before CreateWindowExW returns, so handlers that run during creation can
  // already use it.
  if (msg == WM_NCCREATE) self->canvas_ = hwnd;
  return self->OnCanvasMessage(msg, wParam, lParam);
}

LRESULT WindowDesigner::OnCanvasMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // the paint fills the background
    case WM_PAINT:
      PaintCanvas();
      return 0;
    case WM_SIZE:
      // The visible part of the canvas changed, so the scroll ranges and the live window's
      // position are worked out again.
      UpdateScrolling();
      return 0;
    case WM_SETFOCUS:
      // The designer tells the watcher it is current, then lets DefWindowProc run.
      watcher_.DesignerChanged(*this);
      break;
    case WM_HSCROLL:
      Scroll(SB_HORZ, LOWORD(wParam), int16_t(HIWORD(wParam)));
      return 0;
    case WM_VSCROLL:
      Scroll(SB_VERT, LOWORD(wParam), int16_t(HIWORD(wParam)));
      return 0;
    case WM_MOUSEWHEEL:
      // Any positive wheel delta scrolls one line up and any other delta one line down, whatever
      // the size of the delta.
      Scroll(SB_VERT, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      return 0;
    case WM_GETDLGCODE:
      // Arrows, Tab and Enter reach OnKey instead of being taken for dialog navigation.
      return DLGC_WANTALLKEYS | DLGC_WANTARROWS;
    case WM_SETCURSOR:
      // Only the client area gets the designer's cursor; the scroll bars keep their default one.
      if (LOWORD(lParam) == HTCLIENT) {
        POINT p;
        GetCursorPos(&p);
        UpdateCursor(p);
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Clicks on the bare canvas are turned into screen coordinates, the same space that the
      // input redirected by TakeOver already uses.
      ClientToScreen(canvas_, &p);
      OnCanvasLeftDown(p, (wParam & MK_SHIFT) != 0);
      return 0;
    }
    case WM_RBUTTONDOWN:
      // A right click on the empty canvas takes the focus and drops a chosen unit type, returning
      // the unit box to its pointer.
      SetFocus(canvas_);
      if (unitBox_.Chosen()) unitBox_.ResetToPointer();
      return 0;
    case WM_KEYDOWN:
      // OnKey's result is ignored here: every plain key press is consumed.
      OnKey(UINT(wParam));
      return 0;
    case WM_SYSKEYDOWN:
      if (OnKey(UINT(wParam))) return 0;
      break;  // Alt and the frame's menu keys
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
      // Key releases and characters, including those TakeOver redirected from the controls, are
      // swallowed; only the Alt variants fall through to DefWindowProc.
      if (msg == WM_SYSKEYUP || msg == WM_SYSCHAR) break;  // Alt keys still reach the frame's menu
      return 0;
    case message::kPainted:
      // wParam points to the painted rectangle and lParam is the device context; both must be
      // non-null for drawing to happen, and the result is 1 either way.
      if (wParam && lParam) OnPainted(*reinterpret_cast<const RECT*>(wParam), reinterpret_cast<HDC>(lParam));
      return 1;
    case message::kSelectUnit:
      // A control that is not in unitOfControl_ maps to 0 and leaves the selection as it is.
      if (uint32_t unit = UnitOfControl(reinterpret_cast<HWND>(wParam))) {
        const std::vector<uint32_t> before = selection_.units();
        selection_.SelectOnly(unit);
        SelectionChanged(before);
      }
      return 1;
    case message::kMenuItemClicked: {
      // A menu item of the designed window's bar goes to its event handler (the bar is only
      // drawn: no menu runs at design time).
      const WindowDef* def = model_.windows().Find(window_);
      // wParam is a command id offset by kMenuItemCommandBase, and the difference is the item
      // index passed to MenuItemAt; for example, kMenuItemCommandBase + 2 gives index 2.
      const ItemId item = def ? MenuItemAt(def->units, int32_t(wParam) - kMenuItemCommandBase) : ItemId{};
      if (item.valid()) handlers_.GoToHandler(window_, item, kDefaultEvent);
      return 0;
    }
    case message::kCanvasInput: {
      // As packed by TakeOver: the low word is the original client mouse message, the high word
      // holds the modifier keys, and lParam is the screen point.
      const UINT original = LOWORD(wParam);
      const bool shift = (HIWORD(wParam) & MK_SHIFT) != 0;
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (original == WM_LBUTTONDOWN || original == WM_LBUTTONDBLCLK)
        OnUnitLeftDown(p, shift, original == WM_LBUTTONDBLCLK);
      else if (original == WM_RBUTTONDOWN) OnRightDown(p);
      else if (original == WM_MOUSEMOVE) UpdateCursor(p);
      // Every other mouse message is dropped: units never react at design time.
      return 0;
    }
    case WM_DESTROY:
      // The designed window goes with the canvas, its child.
      live_ = nullptr;
      // Once the canvas is destroyed, the controls these maps hold are gone as well, so the maps
      // are emptied to match.
      units_.clear();
      unitOfControl_.clear();
      order_.clear();
      canvas_ = nullptr;
      break;
  }
  return DefWindowProcW(canvas_, msg, wParam, lParam);
}

LRESULT CALLBACK WindowDesigner::InputHook(int code, WPARAM wParam, LPARAM lParam) {
  // Only messages being removed from the queue are rewritten, so a peek that leaves a message in
  // the queue sees it unchanged; the first designer that claims a message ends the loop.
  if (code == HC_ACTION && wParam == PM_REMOVE && lParam) {
    MSG& m = *reinterpret_cast<MSG*>(lParam);
    for (WindowDesigner* d : Designers())
      if (d->TakeOver(m)) break;
  }
  // The message is always passed on, in its rewritten form if a designer took it.
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

bool WindowDesigner::TakeOver(MSG& m) {
  if (!live_ || !canvas_ || !m.hwnd) return false;
  // IsChild also covers windows that controls create inside themselves, even ones made after
  // Build.
  if (m.hwnd != live_ && !IsChild(live_, m.hwnd)) return false;
  const UINT msg = m.message;
  const bool mouse = msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST;
  const bool ncMouse = msg >= WM_NCMOUSEMOVE && msg <= WM_NCXBUTTONDBLCLK;
  const bool key = msg >= WM_KEYFIRST && msg <= WM_KEYLAST;
  if (!mouse && !ncMouse && !key) return false;
  if (key) {
    // Keys only change their target window; wParam and lParam are left as they were.
    m.hwnd = canvas_;  // the designer's keys, whichever control had the focus
    return true;
  }
  // Controls with kPassThroughControlId keep their own mouse input.
  if (GetDlgCtrlID(m.hwnd) == kPassThroughControlId) return false;
  POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
  UINT base = msg;
  // The modifiers as the thread's key state has them when the message is taken.
  const WORD keys = WORD((GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0) | (GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0));
  if (ncMouse) {
    // Non-client messages map onto their client counterparts by offset; for example,
    // WM_NCLBUTTONDOWN becomes WM_LBUTTONDOWN. Their lParam is already in screen coordinates, as
    // it is for the wheel messages, so only client messages are converted.
    base = msg - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
    // The designed window's own frame (caption, borders) does nothing but select the window.
    if (m.hwnd == live_ && base != WM_LBUTTONDOWN && base != WM_MOUSEMOVE) base = WM_NULL;
  } else if (msg != WM_MOUSEWHEEL && msg != WM_MOUSEHWHEEL) {
    ClientToScreen(m.hwnd, &p);
  }
  m.hwnd = canvas_;
  m.message = message::kCanvasInput;
  m.wParam = MAKEWPARAM(base, keys);
  // GET_X_LPARAM and GET_Y_LPARAM sign-extend the 16-bit halves, so negative screen coordinates
  // come back intact.
  m.lParam = MAKELPARAM(int16_t(p.x), int16_t(p.y));
  return true;
}

// ---------------------------------------------------------------- building the live window

HWND WindowDesigner::CreateUnitControl(const uint8_t* record, int32_t length, HWND parent, int32_t controlId,
                                       const Rect& rect, uint32_t unitId, const UnitRecord& parsed) {
  const DataTypeDesc* type = LibraryManager::ProgramDataType(model_, parsed.type);
  // A type without a unit interface, or without a create entry, yields null, which Build treats as
  // a failed build.
  if (!type || !type->unitInterface) return nullptr;
  auto create = reinterpret_cast<UnitCreateFn>(type->unitInterface(kUnitCreate));
  if (!create) return nullptr;
  return static_cast<HWND>(create(record, length, parent, controlId, rect.left, rect.top, rect.Width(),
                                  rect.Height(), window_.value, unitId, 1));
}

bool WindowDesigner::Build() {
  const WindowDef* def = model_.windows().Find(window_);
  // A build needs the canvas and at least the window's own record.
  if (!def || def->units.Count() == 0 || !canvas_) return false;
  const UnitTable& table = def->units;
  units_.clear();
  unitOfControl_.clear();
  order_.clear();
  menuHeight_ = 0;
  // Runs in parallel with order_: records[k] is the parsed record of the unit order_[k].
  std::vector<UnitRecord> records;  // of order_, for the later passes
  // Control ids start at kFirstUnitControlId and grow by kUnitControlIdStep for each unit created,
  // so they follow the table order.
  int32_t nextId = kFirstUnitControlId;
  for (int32_t i = 0; i < table.Count(); ++i) {
    const ItemId id = table.IdAt(i);
    // Menu item records are not controls; InstallMenu turns them into the bar.
    if (id.tag() == kTagMenuItem) continue;
    int32_t length = 0;
    const uint8_t* bytes = table.At(i, &length);
    UnitRecord r;
    // One unreadable record throws away everything built so far.
    if (!bytes || !UnitRecord::Parse(bytes, length, r)) {
      DestroyLive();
      return false;
    }
    // Record 0 describes the window itself and is placed on the canvas at the margin, shifted by
    // the scroll position.
    if (i == 0) {
      const int32_t x = WindowOrigin(settings_.margin, scroll_.x), y = WindowOrigin(settings_.margin, scroll_.y);
      // A window without property data (a new one) shows what the run time would give it.
      std::vector<uint8_t> shown;
      if (r.properties.empty()) {
        UnitRecord titled = r;
        titled.properties = defaults_.NewUnitData(model_, r.type, def->name);
        if (!titled.properties.empty()) shown = titled.Build();
      }
      if (!shown.empty()) {
        bytes = shown.data();
        length = int32_t(shown.size());
      }
      live_ = CreateUnitControl(bytes, length, canvas_, kWindowControlId, Rect{x, y, x + r.width, y + r.height},
                                id.value, r);
      if (!live_) return false;
      windowUnit_ = id.value;
      // Draws the caption as active, although the window is never actually activated.
      SendMessageW(live_, WM_NCACTIVATE, TRUE, 0);
      // The menu is installed before its height is asked for, so that menuHeight_ measures the bar
      // just set.
      InstallMenu(table);
      menuHeight_ = int32_t(SendMessageW(live_, message::kMenuBarHeight, 0, 0));
      continue;
    }
    if (!live_) return false;  // the window's own record must come first
    // Stored coordinates are measured from below the menu bar; for example, top 10 under a
    // 20-pixel bar puts the control at 30. A unit that moves into a container later gets its raw
    // top back.
    const Rect at{r.left, r.top + menuHeight_, r.left + r.width, r.top + menuHeight_ + r.height};
    HWND control = CreateUnitControl(bytes, length, live_, nextId, at, id.value, r);
    if (!control) {
      DestroyLive();
      return false;
    }
    nextId += kUnitControlIdStep;
    const DataTypeDesc* type = LibraryManager::ProgramDataType(model_, r.type);
    // The page shown before a rebuild is restored before TCM_GETCURSEL is read in the next pass.
    if (type && (type->flags & kTypeFlagTabPages)) RestoreShownPage(id.value, control);
    units_[id.value] = LiveUnit{control, r.parent, type ? type->flags : 0};
    unitOfControl_[control] = id.value;
    order_.push_back(id.value);
    records.push_back(std::move(r));
  }
  if (!live_) return false;
  // Units inside containers move into their container's control; a tab-page container shows
  // only the units of the page it shows.
  std::unordered_set<uint32_t> hidden;
  // This runs as a second pass because a container may come later in the table than the units it
  // holds.
  for (size_t k = 0; k < order_.size(); ++k) {
    const UnitRecord& r = records[k];
    LiveUnit& unit = units_[order_[k]];
    if (unit.parent != 0) {
      auto parent = units_.find(unit.parent);
      if (parent == units_.end()) {
        unit.parent = 0;  // a container that is not there: the unit stays on the window
      } else {
        SetParent(unit.control, parent->second.control);
        // Inside a container, the stored position is used as it is: the menu offset applies only
        // on the window.
        SetWindowPos(unit.control, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
    if (unit.typeFlags & kTypeFlagTabPages) {
      // If no tab is selected (TCM_GETCURSEL gives -1), page 0 counts as the shown page.
      LRESULT shown = SendMessageW(unit.control, TCM_GETCURSEL, 0, 0);
      if (shown < 0) shown = 0;
      LRESULT page = 0;
      // A zero in the children list separates pages. For example, {5, 0, 7, 8} with page 1 shown
      // hides 5, since 5 is on page 0, and keeps 7 and 8.
      for (uint32_t child : r.children) {
        if (child == 0) ++page;
        else if (page != shown) hidden.insert(child);
      }
    }
  }
  // List order is z-order among siblings, first on top.
  for (size_t k = 0; k < order_.size(); ++k) {
    // Each unit is placed just after the nearest earlier unit with the same parent, and the first
    // of its siblings goes to the top; together this keeps table order as top-down z-order.
    const LiveUnit& unit = units_[order_[k]];
    HWND after = HWND_TOP;
    // Counts j down from k - 1 to 0; for k = 0 the loop does not run.
    for (size_t j = k; j-- > 0;) {
      const LiveUnit& earlier = units_[order_[j]];
      if (earlier.parent == unit.parent) {
        after = earlier.control;
        break;
      }
    }
    SetWindowPos(unit.control, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // Design init goes to the window and then to every unit, before the layout pass, and controls
  // are shown only after that layout, without activation.
  SendMessageW(live_, message::kDesignInit, 0, 0);
  for (uint32_t id : order_) SendMessageW(units_[id].control, message::kDesignInit, 0, 0);
  SendMessageW(live_, message::kRelayout, 0, 0);
  for (uint32_t id : order_) ShowWindow(units_[id].control, hidden.count(id) ? SW_HIDE : SW_SHOWNA);
  ShowWindow(live_, SW_SHOWNA);
  // The closing refresh comes after every control is visible.
  SendMessageW(live_, message::kRefresh, 0, 0);
  return true;
}

void WindowDesigner::InstallMenu(const RecordTable& units) {
  // The menu is built from the run of menu records in the table; with no such run, or no
  // createMenu callback, a null menu is sent, which takes the bar away.
  const MenuRun run = FindMenuRun(units);
  HMENU menu = nullptr;
  if (run.count > 0 && settings_.createMenu)
    menu = static_cast<HMENU>(settings_.createMenu(units.At(run.first), run.count, -1, 1, 0));
  SendMessageW(live_, message::kSetMenu, reinterpret_cast<WPARAM>(menu), 0);
  // The old menu is destroyed only after the window has been given its replacement.
  if (menu_) DestroyMenu(menu_);
  menu_ = menu;
}

void WindowDesigner::DestroyLive() {
  // Destroying the live window also destroys every unit control, since they are its descendants.
  if (live_ && IsWindow(live_)) DestroyWindow(live_);
  if (menu_) DestroyMenu(menu_);  // after the window that showed it
  menu_ = nullptr;
  live_ = nullptr;
  units_.clear();
  unitOfControl_.clear();
  order_.clear();
}

bool WindowDesigner::Rebuild() {
  // Shown tab pages are recorded before the controls go, so Build can show them again.
  RememberShownPages();
  DestroyLive();
  if (!Build()) return false;
  // Units deleted by the edit leave the selection.
  selection_.Retain([this](uint32_t u) { return units_.count(u) != 0; });
  UpdateScrolling();
  InvalidateRect(canvas_, nullptr, TRUE);
  return true;
}

// Moves and resizes existing controls from their current records without a rebuild; ids that
// cannot be found or parsed are skipped.
void WindowDesigner::RefreshGeometry(const std::vector<ItemId>& ids) {
  const WindowDef* def = model_.windows().Find(window_);
  if (!def || !live_) return;
  bool relayout = false;
  for (ItemId id : ids) {
    int32_t length = 0;
    const uint8_t* bytes = def->units.Find(id, &length);
    UnitRecord r;
    if (!bytes || !UnitRecord::Parse(bytes, length, r)) continue;
    if (id == windowUnit_ || id == window_) {
      // The window is resized here only; its position is set by UpdateScrolling.
      SetWindowPos(live_, nullptr, 0, 0, r.width, r.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      UpdateScrolling();
      InvalidateRect(canvas_, nullptr, TRUE);
      continue;
    }
    auto unit = units_.find(id.value);
    if (unit == units_.end()) continue;
    // Invalidated both before and after the move, so the old handles are erased and the new ones
    // drawn.
    InvalidateUnit(id.value);
    // Only units directly on the window get the menu offset; units in a container are positioned
    // relative to its client area.
    const int32_t top = r.top + (unit->second.parent == 0 ? menuHeight_ : 0);
    SetWindowPos(unit->second.control, nullptr, r.left, top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
    // Units of frame-bar types make the window lay itself out again, once, after all moves are
    // done.
    relayout |= (unit->second.typeFlags & kTypeFlagFrameBar) != 0;
    InvalidateUnit(id.value);
  }
  if (relayout) SendMessageW(live_, message::kRelayout, 0, 0);
  SendMessageW(live_, message::kRefresh, 0, 0);
}

// ---------------------------------------------------------------- scrolling

void WindowDesigner::UpdateScrolling() {
  if (!canvas_) return;
  RECT outer{};
  GetWindowRect(canvas_, &outer);
  // The visible area is the canvas's window size minus one scroll bar's width and height, whether
  // or not the bars are showing.
  const int32_t visibleW = (outer.right - outer.left) - GetSystemMetrics(SM_CXVSCROLL);
  const int32_t visibleH = (outer.bottom - outer.top) - GetSystemMetrics(SM_CYHSCROLL);
  int32_t width = 0, height = 0;
  if (live_) {
    RECT w{};
    GetWindowRect(live_, &w);
    width = w.right - w.left;
    height = w.bottom - w.top;
  }
  const int32_t rangeX = ScrollRange(width, settings_.margin, visibleW);
  const int32_t rangeY = ScrollRange(height, settings_.margin, visibleH);
  // If the old position lies beyond a new range, both axes go back to the origin.
  if (scroll_.x > rangeX || scroll_.y > rangeY) scroll_ = POINT{0, 0};
  // Fields in order: size, mask, minimum 0, maximum rangeX, page 0, position. SIF_DISABLENOSCROLL
  // keeps a bar visible but disabled when it has nothing to scroll.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL, 0, rangeX, 0, int(scroll_.x), 0};
  SetScrollInfo(canvas_, SB_HORZ, &si, TRUE);
  si.nMax = rangeY;
  si.nPos = scroll_.y;
  SetScrollInfo(canvas_, SB_VERT, &si, TRUE);
  if (live_)
    SetWindowPos(live_, nullptr, WindowOrigin(settings_.margin, scroll_.x), WindowOrigin(settings_.margin, scroll_.y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowDesigner::Scroll(int bar, int request, int thumb) {
  int min = 0, max = 0;
  GetScrollRange(canvas_, bar, &min, &max);
  LONG& pos = bar == SB_HORZ ? scroll_.x : scroll_.y;
  LONG next = pos;
  switch (request) {
    // A line is one scroll unit and a page is kPageSteps units.
    case SB_LINEUP: next -= 1; break;
    case SB_LINEDOWN: next += 1; break;
    case SB_PAGEUP: next -= kPageSteps; break;
    case SB_PAGEDOWN: next += kPageSteps; break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = max; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: next = thumb; break;
    default: return;
  }
  // std::max keeps the upper bound from going negative; for example, with max -1 the position is
  // held at 0.
  next = std::clamp<LONG>(next, 0, std::max(0, max));
  if (next == pos) return;
  pos = next;
  SetScrollPos(canvas_, bar, int(pos), TRUE);
  if (live_)
    SetWindowPos(live_, nullptr, WindowOrigin(settings_.margin, scroll_.x), WindowOrigin(settings_.margin, scroll_.y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(canvas_, nullptr, TRUE);
}

// ---------------------------------------------------------------- geometry

HWND WindowDesigner::ControlOf(ItemId unit) const {
  // The window is found by either its own id or its unit record's id; a value of 0 never matches,
  // so an unset windowUnit_ matches nothing.
  if (unit == window_ || (unit.value != 0 && unit.value == windowUnit_)) return live_;
  auto it = units_.find(unit.value);
  return it == units_.end() ? nullptr : it->second.control;
}

RECT WindowDesigner::ScreenRectOf(HWND control) const {
  RECT r{};
  if (control) GetWindowRect(control, &r);
  return r;
}

HWND WindowDesigner::ParentControl(uint32_t parent) const {
  auto it = parent ? units_.find(parent) : units_.end();
  // Parent 0, or a parent that is not built, resolves to the live window.
  return it == units_.end() ? live_ : it->second.control;
}

POINT WindowDesigner::StoredOrigin(uint32_t parent) const {
  // Returns the screen point that a unit's stored coordinates are measured from: its parent
  // control's client origin, plus the menu bar on the live window.
  POINT p{0, 0};
  HWND control = ParentControl(parent);
  if (control) ClientToScreen(control, &p);
  if (control == live_) p.y += menuHeight_;
  return p;
}

Rect WindowDesigner::StoredRectOf(uint32_t unit) const {
  auto it = units_.find(unit);
  if (it == units_.end()) return {};
  const RECT r = ScreenRectOf(it->second.control);
  const POINT o = StoredOrigin(it->second.parent);
  // For example, a control at screen (150,130) on a window whose client origin is (100,100), with
  // a 20-pixel bar, has stored position (50,10).
  return Rect{r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y};
}

uint32_t WindowDesigner::UnitOfControl(HWND control) const {
  auto it = unitOfControl_.find(control);
  return it == unitOfControl_.end() ? 0 : it->second;
}

uint32_t WindowDesigner::ParentOf(uint32_t unit) const {
  auto it = units_.find(unit);
  return it == units_.end() ? 0 : it->second.parent;
}

bool WindowDesigner::IsInside(uint32_t unit, uint32_t container) const {
  uint32_t p = ParentOf(unit);
  // The walk is capped at units_.size() steps, so a parent cycle ends instead of looping.
  for (size_t steps = 0; p != 0 && steps < units_.size(); ++steps) {
    if (p == container) return true;
    p = ParentOf(p);
  }
  return false;
}

uint32_t WindowDesigner::HitTest(POINT screen, HitFilter filter) const {
  if (!live_) return 0;
  std::vector<HWND> under;
  // Windows that are not units, such as those inside a control, are skipped to reach their unit.
  // kContainers also skips units that are not containers, so a click lands on the container under
  // the point.
  CollectUnder(live_, screen, under);
  for (HWND w : under) {
    const uint32_t unit = UnitOfControl(w);
    if (!unit) continue;
    if (filter == kContainers && !(units_.at(unit).typeFlags & kTypeFlagContainer)) continue;
    return unit;
  }
  return 0;
}

// ---------------------------------------------------------------- drawing

void WindowDesigner::PaintCanvas() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(canvas_, &ps);
  FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_APPWORKSPACE));
  // The window's handles lie outside the live window and are drawn here; unit handles are drawn
  // inside it by OnPainted.
  if (live_ && selection_.WindowSelected()) {
    // The window's own tracker: right, bottom and bottom-right handles around it.
    RECT r = ScreenRectOf(live_);
    MapWindowPoints(nullptr, canvas_, reinterpret_cast<POINT*>(&r), 2);
    for (const HandleBox& h : HandlesOf(ToRect(r), true)) {
      const RECT box = ToRECT(h.box);
      FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
  }
  EndPaint(canvas_, &ps);
}

// Draws the grid dots and the handles of the selected units onto the live window's content,
// clipped to the painted area below the menu bar.
void WindowDesigner::OnPainted(const RECT& painted, HDC dc) {
  if (!live_) return;
  RECT client{};
  GetClientRect(live_, &client);
  // std::min stops the top from passing the bottom when the window is shorter than its bar.
  client.top = std::min<LONG>(client.bottom, client.top + menuHeight_);
  RECT area;
  if (!IntersectRect(&area, &client, &painted)) return;
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  const Grid& grid = settings_.grid;
  if (grid.showDots && grid.stepWidth > 0 && grid.stepHeight > 0) {
    const int32_t originY = client.top;
    // Rounds area.left up to a multiple of the step, counted from the client's left edge; for
    // example, left 13 with step 8 gives 16.
    const int32_t firstX = ((area.left + grid.stepWidth - 1) / grid.stepWidth) * grid.stepWidth;
    // Rows are counted from below the bar; for example, area.top 35, originY 20 and step 8 give
    // (15 + 7) / 8 = 2, so the first dot row is at y = 36.
    const int32_t firstRow = (std::max<int32_t>(0, area.top - originY) + grid.stepHeight - 1) / grid.stepHeight;
    for (int32_t y = originY + firstRow * grid.stepHeight; y < area.bottom; y += grid.stepHeight)
      for (int32_t x = firstX; x < area.right; x += grid.stepWidth) SetPixel(dc, x, y, RGB(0, 0, 0));
  }
  for (uint32_t unit : selection_.units()) {
    HWND control = ControlOf(ItemId(unit));
    // Hidden units, such as those on tab pages not shown, get no handles.
    if (!control || !IsWindowVisible(control)) continue;
    RECT r = ScreenRectOf(control);
    MapWindowPoints(nullptr, live_, reinterpret_cast<POINT*>(&r), 2);
    for (const HandleBox& h : HandlesOf(ToRect(r))) {
      const RECT box = ToRECT(h.box);
      FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
  }
  RestoreDC(dc, saved);
}

void WindowDesigner::InvalidateUnit(uint32_t unit) {
  HWND control = ControlOf(ItemId(unit));
  if (!control || !live_) return;
  RECT r = ScreenRectOf(control);
  MapWindowPoints(nullptr, live_, reinterpret_cast<POINT*>(&r), 2);
  // Grows the rectangle by kHandleMargin, so handles drawn outside the control are repainted too.
  InflateRect(&r, kHandleMargin, kHandleMargin);
  InvalidateRect(live_, &r, TRUE);
}

void WindowDesigner::InvalidateSelection() {
  for (uint32_t unit : selection_.units()) InvalidateUnit(unit);
}

void WindowDesigner::SelectionChanged(const std::vector<uint32_t>& before) {
  for (uint32_t unit : before) InvalidateUnit(unit);
  InvalidateSelection();
  // The canvas around the window is repainted only when before.empty() differs from
  // WindowSelected() now.
  if (before.empty() != selection_.WindowSelected() && live_) {
    // The window's tracker comes or goes around it on the canvas.
    RECT r = ScreenRectOf(live_);
    MapWindowPoints(nullptr, canvas_, reinterpret_cast<POINT*>(&r), 2);
    InflateRect(&r, kHandleMargin, kHandleMargin);
    InvalidateRect(canvas_, &r, TRUE);
  }
  watcher_.DesignerChanged(*this);
}

// ---------------------------------------------------------------- view state and status

StatusCoordinates WindowDesigner::Coordinates() const {
  StatusCoordinates c;
  c.kind = StatusCoordinates::kPoint;
  if (!selection_.WindowSelected()) {
    // Uses the last selected unit; this branch runs only when the window is not the selection.
    const Rect r = StoredRectOf(selection_.units().back());
    c.first = r.left;
    c.second = r.top;
    return c;
  }
  const WindowDef* def = model_.windows().Find(window_);
  int32_t length = 0;
  const uint8_t* bytes = def && def->units.Count() > 0 ? def->units.At(0, &length) : nullptr;
  UnitRecord r;
  if (bytes && UnitRecord::Parse(bytes, length, r)) {
    c.first = r.left;
    c.second = r.top;
  }
  return c;
}

std::vector<uint8_t> WindowDesigner::EditState() const { return DesignerEditState(window_.value, selection_.units()); }

bool WindowDesigner::RestoreEditState(const std::vector<uint8_t>& block) {
  uint32_t window = 0;
  std::vector<uint32_t> units;
  // A block that cannot be read, or that belongs to another window, is refused.
  if (!ReadDesignerEditState(block.data(), block.size(), &window, &units) || window != window_.value) return false;
  if (!live_) {
    // With no live window yet, the units are kept for CreateWindowIn to apply.
    restoredSelection_ = std::move(units);
    return true;
  }
  const std::vector<uint32_t> before = selection_.units();
  selection_.Assign(std::move(units));
  selection_.Retain([this](uint32_t u) { return units_.count(u) != 0; });
  SelectionChanged(before);
  return true;
}

// ---------------------------------------------------------------- actions

std::vector<ItemId> WindowDesigner::SelectedIds(bool topLevel) const {
  std::vector<ItemId> ids;
  const std::vector<uint32_t> units =
      topLevel ? selection_.TopLevel([this](uint32_t u) { return ParentOf(u); }) : selection_.units();
  for (uint32_t u : units) ids.push_back(ItemId(u));
  return ids;
}

bool WindowDesigner::EditMenu() {
  const WindowDef* def = model_.windows().Find(window_);
  if (!def || !canvas_) return false;
  const char* const* shortcuts = settings_.menuShortcuts ? settings_.menuShortcuts() : nullptr;
  std::optional<std::vector<MenuRow>> rows =
      RunMenuEditor(GetAncestor(canvas_, GA_ROOT), ReadMenuRows(def->units), UnitNamesOf(def->units), shortcuts);
  if (rows) {
    DesignerRequest request;
    request.action = action::kMenuEditor;
    request.menuRows = std::move(*rows);
    // Built again: the new menu bar, and the units on the window placed below it (renamed
    // items took their handlers along in the same step).
    RunRequest(std::move(request), true);
  }
  // The focus goes back to the canvas whether the dialog was accepted or cancelled.
  if (canvas_) SetFocus(canvas_);
  return true;
}

bool WindowDesigner::RunRequest(DesignerRequest request, bool rebuild) {
  // A program that cannot be edited is refused before anything changes.
  if (!edits_.Editable()) return false;
  request.window = window_;
  // The request carries the current selection state along with the edit.
  request.viewState = EditState();
  const std::vector<uint32_t> before = selection_.units();
  DesignerResult result;
  if (!edits_.Apply(request, &result)) return false;
  // A newly added unit becomes the only selection; a delete clears the selection so that no ids
  // are left pointing to removed units.
  if (request.action == action::kAddUnit && result.addedUnit.value != 0) selection_.SelectOnly(result.addedUnit.value);
  if (request.action == action::kDelete) selection_.Clear();
  if (rebuild) {
    Rebuild();
  } else {
    std::vector<ItemId> changed = request.units;
    // A window-size action, or a request without units, refreshes the window itself.
    if (request.action == action::kSetWindowSize || changed.empty()) changed.push_back(ItemId(windowUnit_));
    RefreshGeometry(changed);
  }
  SelectionChanged(before);
  return true;
}

namespace {

// One keyboard move or resize: the action it answers, the direction per step, and whether the step
// is one pixel or one grid step.
struct Nudge {
  uint32_t action;
  int32_t dx, dy;  // per step: a move, or the change of width and height
  bool step;       // one grid step instead of one pixel
  bool move;
};

// For example, kStepRight with a grid stepWidth of 8 gives dx = 8, and kShrinkHeight gives dy = -1
// with no move.
constexpr Nudge kNudges[] = {
    {action::kNudgeLeft, -1, 0, false, true},        {action::kNudgeRight, 1, 0, false, true},
    {action::kNudgeUp, 0, -1, false, true},          {action::kNudgeDown, 0, 1, false, true},
    {action::kStepLeft, -1, 0, true, true},          {action::kStepRight, 1, 0, true, true},
    {action::kStepUp, 0, -1, true, true},            {action::kStepDown, 0, 1, true, true},
    {action::kShrinkWidth, -1, 0, false, false},     {action::kGrowWidth, 1, 0, false, false},
    {action::kShrinkHeight, 0, -1, false, false},    {action::kGrowHeight, 0, 1, false, false},
    {action::kShrinkWidthStep, -1, 0, true, false},  {action::kGrowWidthStep, 1, 0, true, false},
    {action::kShrinkHeightStep, 0, -1, true, false}, {action::kGrowHeightStep, 0, 1, true, false},
};

// The actions this view carries out; the others of the designer's table (clipboard,
// menu editor, event handlers, the property table) belong to parts that are not connected to it.
bool Carried(uint32_t action) {
  for (const Nudge& n : kNudges)
    if (n.action == action) return true;
  return action == action::kDelete || action == action::kToTop || action == action::kToBottom ||
         action == action::kPreview || action == action::kMenuEditor || ArrangementOf(action).has_value();
}

}  // namespace

bool WindowDesigner::IsActionEnabled(uint32_t action) const {
  if (preview_.active()) return false;
  // Undo and redo depend only on the shared history and a live window, not on Carried.
  if (action == action::kUndo || action == action::kRedo) return live_ && edits_.CanStep(action == action::kRedo);
  // Group 0 marks a frame command id, which is translated to a designer action first; an
  // untranslatable command is disabled.
  if (ActionGroup(action) == 0) {
    std::optional<uint32_t> translated = DesignerActionForCommand(action);
    if (!translated) return false;
    action = *translated;
  }
  if (!live_ || !Carried(action)) return false;
  DesignerState state;
  state.selectedUnits = int32_t(selection_.units().size());
  state.readOnly = !edits_.Editable();
  return DesignerActionEnabled(action, state);
}

bool WindowDesigner::HandleAction(uint32_t action, uint32_t flags, uintptr_t argument) {
  // Returning true reports the action as handled, so it goes no further.
  if (preview_.active()) return true;  // the designer is inert while a preview runs
  if (action == action::kUndo || action == action::kRedo) {
    // The program's one history: the step's windows are rebuilt and its view shows its state.
    const bool redo = action == action::kRedo;
    if (!edits_.CanStep(redo)) {
      MessageBeep(MB_OK);
      return true;
    }
    // A reference to the environment's prompt: the step may close this designer (its window no
    // longer exists).
    DesignerPrompt& prompt = prompt_;
    if (!edits_.Step(redo)) return false;
    prompt.ShowPrompt(redo ? kRedoCompletedText : kUndoCompletedText);
    return true;
  }
  if (action == action::kSetProperties)
    return argument && SetProperties(*reinterpret_cast<const SetPropertiesArgument*>(argument));
  if (action == action::kGoToEventHandler) {
    if (!argument) return false;
    const auto& chosen = *reinterpret_cast<const EventHandlerArgument*>(argument);
    return handlers_.GoToHandler(window_, chosen.object, chosen.event);
  }
  if (action == action::kPropertyTable) {
    watcher_.FocusTable(*this);
    return true;
  }
  if (ActionGroup(action) == 0) {
    std::optional<uint32_t> translated = DesignerActionForCommand(action);
    if (!translated) return false;
    action = *translated;
  }
  // The enable check runs after translation, using the designer's own action id.
  if (!IsActionEnabled(action)) return false;  // read-only programs refuse silently
  if (action == action::kPreview) {
    if (!preview_.Start(window_)) MessageBeep(MB_ICONEXCLAMATION);
    return true;
  }
  if (action == action::kMenuEditor) return EditMenu();
  DesignerRequest request;
  request.action = action;
  for (const Nudge& n : kNudges) {
    if (n.action != action) continue;
    // std::max(1, …) keeps a zero or negative grid step from making an empty move.
    const int32_t stepW = n.step ? std::max(1, settings_.grid.stepWidth) : 1;
    const int32_t stepH = n.step ? std::max(1, settings_.grid.stepHeight) : 1;
    request.dx = n.dx * stepW;
    request.dy = n.dy * stepH;
    if (n.move) {
      // A selected window is not moved by the keyboard; true still marks the key as handled.
      if (selection_.WindowSelected()) return true;  // moves act on units only
      request.units = SelectedIds(true);
    } else {
      request.units = SelectedIds(false);  // empty: the window's size
    }
    return RunRequest(std::move(request), false);
  }
  if (action == action::kDelete) {
    request.units = SelectedIds(true);
    return RunRequest(std::move(request), true);
  }
  request.units = SelectedIds(false);
  if (ArrangementOf(action) && !request.units.empty()) {
    // Centring and distributing refer to the parent's client area (the window's below its menu bar).
    const uint32_t parent = ParentOf(request.units.front().value);
    RECT client{};
    GetClientRect(ParentControl(parent), &client);
    // For example, a window client area of 300×220 under a 20-pixel bar gives a parent size of
    // 300×200; inside a container the full client area is used.
    request.parentSize = Size{client.right, client.bottom - (parent == 0 ? menuHeight_ : 0)};
  }
  // Z-order changes rebuild, because Build sets z-order from the table order.
  const bool zOrder = action == action::kToTop || action == action::kToBottom;
  return RunRequest(std::move(request), zOrder);
}

}  // namespace lumo::designer
