/*
 * Gives a docked pane a palette of push-like toggle buttons for choosing what to place: the first
 * is the pointer, with no type, and the rest are one per shown window-unit type of each program
 * library. `Refresh` rebuilds buttons, icons and tooltips from the model, `Press` keeps exactly
 * one button checked, and `Chosen` reports its type. The pane is subclassed so the panel follows
 * the pane's content area. A posted message then lets `FitPane` grow the pane until every button
 * fits.
 */
#include "designer/win32/unit_box.h"

#include <commctrl.h>

#include <algorithm>

#include "libraries/library_manager.h"
#include "libraries/library_records.h"
#include "libraries/library_walk.h"
#include "shell/win32/library_images.h"
#include "shell/win32/wide_text.h"

namespace lumo::designer {

namespace {

constexpr const wchar_t* kPanelClass = L"LumoUnitBox";
constexpr const char* kPointerTip = "选择";
// Identifies this box's subclass on the pane, so the destructor removes exactly it.
constexpr UINT_PTR kPaneSubclassId = 0x5542;
constexpr UINT kFitPaneMessage = WM_APP + 0x42;  // posted to the panel: FitPane once laid out

}  // namespace

// The panel class is registered once per process. If that fails, or the pane has no window, the
// box stays empty and `Refresh` returns at once. `this` is the panel's create parameter, read by
// `PanelProc`.
UnitBox::UnitBox(CCoolDialogBar& pane, const ProgramModel& model) : model_(model), pane_(pane) {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &UnitBox::PanelProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kPanelClass;
    return RegisterClassExW(&wc) != 0;
  }();
  if (!registered || !pane_.hwnd()) return;
  const RECT rc = pane_.ContentRect();
  panel_ = CreateWindowExW(0, kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc.left, rc.top,
                           rc.right - rc.left, rc.bottom - rc.top, pane_.hwnd(), nullptr, GetModuleHandleW(nullptr), this);
  SetWindowSubclass(pane_.hwnd(), &UnitBox::PaneSubclass, kPaneSubclassId, reinterpret_cast<DWORD_PTR>(this));
  // The tooltip is owned by the panel and serves every button.
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, panel_, nullptr, GetModuleHandleW(nullptr),
                             nullptr);
  Refresh();
}

UnitBox::~UnitBox() {
  // The subclass is removed first, so `PaneSubclass` cannot reach a destroyed box. The panel's
  // USERDATA is cleared before it is destroyed, so `PanelProc` ignores the messages that
  // destruction sends.
  if (pane_.hwnd() && IsWindow(pane_.hwnd())) RemoveWindowSubclass(pane_.hwnd(), &UnitBox::PaneSubclass, kPaneSubclassId);
  ClearButtons();
  if (tooltip_ && IsWindow(tooltip_)) DestroyWindow(tooltip_);
  if (panel_ && IsWindow(panel_)) {
    SetWindowLongPtrW(panel_, GWLP_USERDATA, 0);
    DestroyWindow(panel_);
  }
}

// Destroys the buttons and the icons they show; every icon is owned, including the copied arrow.
// The three vectors stay parallel by index, and the pointer becomes the pressed button again.
void UnitBox::ClearButtons() {
  for (HWND b : buttons_)
    if (IsWindow(b)) DestroyWindow(b);
  for (HICON icon : icons_)
    if (icon) DestroyIcon(icon);
  buttons_.clear();
  types_.clear();
  icons_.clear();
  pressed_ = 0;
}

void UnitBox::Refresh() {
  if (!panel_) return;
  ClearButtons();
  auto addButton = [this](std::optional<ChosenUnitType> type, const std::string& gbkTip, HICON icon) {
    // Ids run on from `kFirstButtonId` in order, so `PanelProc` maps a command id back to a
    // position.
    const int id = kFirstButtonId + int(buttons_.size());
    DWORD style = WS_CHILD | WS_VISIBLE | BS_PUSHLIKE | BS_CHECKBOX;
    std::wstring caption;
    if (icon) style |= BS_ICON;
    else caption = WideFromGbk(gbkTip).substr(0, 1);  // no picture: the name's first character
    HWND b = CreateWindowExW(0, L"BUTTON", caption.c_str(), style, 0, 0, kButtonSize, kButtonSize, panel_,
                             reinterpret_cast<HMENU>(intptr_t(id)), GetModuleHandleW(nullptr), nullptr);
    if (icon) SendMessageW(b, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    if (tooltip_) {
      const std::wstring tip = WideFromGbk(gbkTip);
      TTTOOLINFOW ti{};
      ti.cbSize = TTTOOLINFOW_V2_SIZE;
      // The tool is the button window itself, and the tooltip watches that button's mouse
      // messages.
      ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      ti.hwnd = panel_;
      ti.uId = reinterpret_cast<UINT_PTR>(b);
      ti.lpszText = const_cast<wchar_t*>(tip.c_str());
      SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    buttons_.push_back(b);
    types_.push_back(type);
    icons_.push_back(icon);
  };
  // A copy of the arrow cursor, so `ClearButtons` can destroy it like every other icon.
  addButton(std::nullopt, kPointerTip, CopyIcon(LoadCursorW(nullptr, IDC_ARROW)));
  for (size_t lib = 0; lib < model_.libraryStates.size(); ++lib) {
    const LibraryState& state = model_.libraryStates[lib];
    const LibraryInfo* info = LibraryManager::ProgramLibrary(model_, int(lib));
    if (!info) continue;
    // The library's pictures (when its module has them): one per window-unit type, in order.
    HIMAGELIST images = state.module ? LibraryImages(const_cast<LibraryState&>(state)) : nullptr;
    int picture = 0;
    for (int32_t t = 0; t < info->typeCount; ++t) {
      const DataTypeDesc* type = DataTypeAt(info, t);
      // Types skipped here never reach `++picture`, so they take no picture. A type past the image
      // count gets no icon and shows its first character.
      if (!type || !(type->flags & kTypeFlagWindowUnit) || (type->flags & (kTypeFlagHidden | kTypeFlagWindowItself)))
        continue;
      HICON icon = images && picture < ImageList_GetImageCount(images) ? ImageList_GetIcon(images, picture, ILD_TRANSPARENT)
                                                                       : nullptr;
      ++picture;
      addButton(ChosenUnitType{int32_t(lib), t}, type->name ? type->name : "", icon);
    }
  }
  // The pointer starts pressed.
  Press(0);
  Layout();
  // Posted, so `FitPane` runs after the pending layout messages.
  PostMessageW(panel_, kFitPaneMessage, 0, 0);
}

// Only grows the pane, never shrinks it. Docked left or right with room for 5 rows and 12 buttons,
// it needs ceil(12/5) = 3 columns and widens the pane by the amount `span(3)` exceeds the current
// width. Docked at the top or bottom, the same reckoning applies to height.
void UnitBox::FitPane() {
  const RECT content = pane_.ContentRect();
  const int width = int(content.right - content.left), height = int(content.bottom - content.top);
  const int step = kButtonSize + kButtonGap, count = int(buttons_.size());
  // Hidden, its size is not the one the frame gives it when it shows: nothing to fit yet.
  if (count == 0 || !pane_.visible() || width < step || height < step) return;
  auto span = [&](int n) { return 2 * kFirstButtonOffset + n * step - kButtonGap; };  // n buttons in a line
  // How many buttons fit in `room` pixels, never fewer than one.
  auto fit = [&](int room) { return std::max(1, (room - 2 * kFirstButtonOffset + kButtonGap) / step); };
  const DockSide side = pane_.side();
  if (side == DockSide::kLeft || side == DockSide::kRight) {
    const int rows = fit(height);
    const int more = span((count + rows - 1) / rows) - width;
    if (more > 0) pane_.Resize(pane_.width() + more, pane_.height());
  } else {
    const int columns = fit(width);
    const int more = span((count + columns - 1) / columns) - height;
    if (more > 0) pane_.Resize(pane_.width(), pane_.height() + more);
  }
}

std::optional<ChosenUnitType> UnitBox::Chosen() const {
  // Null for the pointer button, whose type is empty, and when there are no buttons.
  return pressed_ < types_.size() ? types_[pressed_] : std::nullopt;
}

void UnitBox::Press(size_t position) {
  // An out-of-range position falls back to the pointer. The buttons are not auto-checking, so
  // their check state changes only here.
  if (position >= buttons_.size()) position = 0;
  pressed_ = position;
  for (size_t i = 0; i < buttons_.size(); ++i)
    SendMessageW(buttons_[i], BM_SETCHECK, i == position ? BST_CHECKED : BST_UNCHECKED, 0);
}

void UnitBox::Place() {
  const RECT rc = pane_.ContentRect();
  SetWindowPos(panel_, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK UnitBox::PaneSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  // The pane handles the message first, so its content rectangle is current before the panel is
  // placed.
  const LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
  // The pane's content part changes with its size and side.
  auto* self = reinterpret_cast<UnitBox*>(data);
  if (msg == WM_SIZE) self->Place();
  // A fit is also posted when the pane is shown, since a hidden pane has no final size.
  if (msg == WM_SIZE || (msg == WM_SHOWWINDOW && wParam)) PostMessageW(self->panel_, kFitPaneMessage, 0, 0);
  return result;
}

void UnitBox::Layout() {
  RECT rc{};
  GetClientRect(panel_, &rc);
  int x = kFirstButtonOffset, y = kFirstButtonOffset;
  for (HWND b : buttons_) {
    // Wraps to a new line when the next button would pass the right edge. The first button of a
    // line is always placed, even in a panel narrower than a button.
    if (x > kFirstButtonOffset && x + kButtonSize > rc.right) {
      x = kFirstButtonOffset;
      y += kButtonSize + kButtonGap;
    }
    SetWindowPos(b, nullptr, x, y, kButtonSize, kButtonSize, SWP_NOZORDER | SWP_NOACTIVATE);
    x += kButtonSize + kButtonGap;
  }
}

LRESULT CALLBACK UnitBox::PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE)
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  auto* self = reinterpret_cast<UnitBox*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self) {
    switch (msg) {
      case WM_COMMAND: {
        const int position = LOWORD(wParam) - kFirstButtonId;
        // A click on a button whose id is in range presses it; any other command goes to default
        // handling.
        if (HIWORD(wParam) == BN_CLICKED && position >= 0 && size_t(position) < self->buttons_.size()) {
          self->Press(size_t(position));
          return 0;
        }
        break;
      }
      case WM_SIZE:
        self->Layout();
        // A resized panel lays its buttons out again.
        return 0;
      case kFitPaneMessage:
        self->FitPane();
        return 0;
    }
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace lumo::designer
