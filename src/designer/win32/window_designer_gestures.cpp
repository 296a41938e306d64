// The window designer's gestures: the mouse tracked in a local loop with the canvas holding
// the capture (rubber bands, drags with XOR outlines, resizes by a handle), clicks as the
// designer's click logic orders them, the context menu and the keys.
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

#include "designer/designer_actions.h"
#include "designer/designer_context_menu.h"
#include "designer/designer_messages.h"
#include "designer/win32/window_designer.h"

#include <optional>
#include "designer/win32/window_designer_detail.h"
#include "libraries/library_manager.h"
#include "libraries/library_records.h"
#include "libraries/library_walk.h"
#include "shell/menu_table.h"
#include "shell/win32/wide_text.h"

namespace lumo::designer {

using namespace detail;

// Every gesture runs through TrackMouse, which holds the capture on the canvas and calls back with
// each mouse position until the button is released or the gesture is cancelled. TrackBand,
// TrackResize and DragSelection draw their outlines with XOR operations on the DC from OverlayDc,
// redraw the previous outline to erase it before drawing the next one, and erase the last one
// before releasing the DC. A gesture's result becomes a DesignerRequest passed to RunRequest. A
// selection change is reported to SelectionChanged together with the selection as it was before,
// so that it can work out the difference.
void WindowDesigner::UpdateCursor(POINT screen) {
  const wchar_t* cursor = IDC_ARROW;
  if (unitBox_.Chosen()) {
    cursor = IDC_CROSS;
  } else if (selection_.WindowSelected() && live_) {
    const Handle h = HandleAt(ToRect(ScreenRectOf(live_)), Point{screen.x, screen.y}, true);
    if (IsSizingHandle(h)) cursor = SizingCursor(h);
  } else if (selection_.units().size() == 1) {
    const Handle h = HandleAt(ToRect(ScreenRectOf(ControlOf(selection_.units()[0]))), Point{screen.x, screen.y});
    if (IsSizingHandle(h)) cursor = SizingCursor(h);
  }
  SetCursor(LoadCursorW(nullptr, cursor));
}

// Runs a local message loop. The result stays kCancelled unless a left button release ends the
// loop; WM_QUIT, a GetMessageW error and a lost capture all end it as cancelled.
WindowDesigner::TrackEnd WindowDesigner::TrackMouse(const std::function<void(POINT)>& moved) {
  SetCapture(canvas_);
  TrackEnd end = TrackEnd::kCancelled;
  MSG m;
  for (;;) {
    const BOOL got = GetMessageW(&m, nullptr, 0, 0);
    // GetMessageW returned 0, so it removed WM_QUIT from the queue; posting it again lets the
    // outer loop end too.
    if (got == 0) {
      PostQuitMessage(int(m.wParam));  // the application's loop still has to see it
      break;
    }
    // Another window took the capture (for example, a window of another program popped up), so the
    // gesture stops.
    if (got < 0 || GetCapture() != canvas_) break;
    // Mouse input queued for a unit before the capture was set arrives taken over by the hook.
    UINT mouse = m.message;
    POINT at = m.pt;
    // A message taken over by the hook carries the original mouse message in LOWORD(wParam) and
    // the point in lParam, used in place of m.pt.
    if (m.message == message::kCanvasInput && m.hwnd == canvas_) {
      mouse = LOWORD(m.wParam);
      at = POINT{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    }
    if (mouse == WM_MOUSEMOVE) {
      moved(at);
      continue;
    }
    if (mouse == WM_LBUTTONUP) {
      // The release point is passed on as a final move so that the last outline, and the result
      // computed from it, match where the button went up.
      moved(at);
      end = TrackEnd::kReleased;
      break;
    }
    // `mouse` is tested rather than m.message, so a right press ends the gesture whether it
    // arrives directly or taken over by the hook.
    if (mouse == WM_RBUTTONDOWN || (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE)) break;
    if (m.message == message::kCanvasInput) continue;
    if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) continue;  // keys wait for the gesture
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  if (GetCapture() == canvas_) ReleaseCapture();
  return end;
}

// Each gesture releases this DC with ReleaseDC(canvas_, dc) once it has erased its outlines.
HDC WindowDesigner::OverlayDc() const {
  // A cache DC without the canvas's clip-children style: outlines are drawn over the
  // designed window and its controls.
  return GetDCEx(canvas_, nullptr, DCX_CACHE);
}

// R2_XORPEN makes a second drawing of the same rectangle restore the pixels, which is how callers
// erase an outline. Both rectangles arrive in screen coordinates and are mapped to the canvas's
// client area.
void WindowDesigner::DrawXorRect(HDC dc, RECT screen, const RECT* clipScreen) const {
  MapWindowPoints(nullptr, canvas_, reinterpret_cast<POINT*>(&screen), 2);
  const int saved = SaveDC(dc);
  if (clipScreen) {
    RECT clip = *clipScreen;
    MapWindowPoints(nullptr, canvas_, reinterpret_cast<POINT*>(&clip), 2);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  }
  HPEN pen = CreatePen(PS_DOT, 1, RGB(255, 255, 255));
  SelectObject(dc, pen);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  SetROP2(dc, R2_XORPEN);
  SetBkMode(dc, TRANSPARENT);
  Rectangle(dc, screen.left, screen.top, screen.right, screen.bottom);
  // RestoreDC deselects the pen and undoes the clip and ROP2 changes first, because a pen still
  // selected into a DC must not be deleted.
  RestoreDC(dc, saved);
  DeleteObject(pen);
}

// Nothing is drawn and `moved` stays false until the mouse goes more than kDragThreshold pixels
// along either axis. For example, from a start of (100,100), a move to (102,101) is ignored, while
// (103,100) starts the band as {100,100,103,100}. DrawFocusRect also draws by XOR, so drawing it
// twice erases it. The band is not clipped.
WindowDesigner::Band WindowDesigner::TrackBand(POINT start) {
  Band band;
  HDC dc = OverlayDc();
  RECT shown{};
  bool drawn = false;
  auto draw = [&](const RECT& screen) {
    RECT r = screen;
    MapWindowPoints(nullptr, canvas_, reinterpret_cast<POINT*>(&r), 2);
    DrawFocusRect(dc, &r);
  };
  const TrackEnd end = TrackMouse([&](POINT p) {
    if (!band.moved && std::abs(p.x - start.x) <= kDragThreshold && std::abs(p.y - start.y) <= kDragThreshold) return;
    band.moved = true;
    if (drawn) draw(shown);
    shown = RECT{std::min(start.x, p.x), std::min(start.y, p.y), std::max(start.x, p.x), std::max(start.y, p.y)};
    draw(shown);
    drawn = true;
  });
  if (drawn) draw(shown);
  ReleaseDC(canvas_, dc);
  // When the mouse never went far enough, the rectangle stays {0,0,0,0}.
  band.rect = shown;
  band.cancelled = end == TrackEnd::kCancelled;
  return band;
}

// Synthesises a double click for controls whose class produces none. A second press counts when it
// comes within the double-click time and lies within half the system double-click rectangle on
// each axis; for example, with SM_CXDOUBLECLK at 4, the presses may be at most 2 pixels apart
// horizontally. The unsigned DWORD subtraction stays correct when the tick count wraps around. A
// press with Shift held never counts as a second press.
void WindowDesigner::OnUnitLeftDown(POINT screen, bool shift, bool doubleClick) {
  const DWORD time = GetMessageTime();
  const Press last = lastPress_;
  lastPress_ = Press{time, screen, true};
  if (!doubleClick && last.valid && !shift && DWORD(time - last.time) <= GetDoubleClickTime() &&
      std::abs(screen.x - last.at.x) * 2 <= GetSystemMetrics(SM_CXDOUBLECLK) &&
      std::abs(screen.y - last.at.y) * 2 <= GetSystemMetrics(SM_CYDOUBLECLK))
    doubleClick = true;
  // With a unit type chosen every press places a unit (Shift keeps the type for the next).
  if (!doubleClick || unitBox_.Chosen()) {
    OnLeftDown(screen, shift);
    return;
  }
  lastPress_.valid = false;  // a third press starts anew
  SetFocus(canvas_);
  // A double click on a unit makes that unit the only selection and opens its default handler; on
  // the window itself (hit 0) it opens the window's handler.
  const uint32_t unit = HitTest(screen);
  if (unit != 0) {
    const std::vector<uint32_t> before = selection_.units();
    selection_.SelectOnly(unit);
    SelectionChanged(before);
  }
  handlers_.GoToHandler(window_, unit != 0 ? ItemId(unit) : window_, kDefaultEvent);
}

// The checks run in a fixed order: placing a chosen unit type, ignoring the menu bar, the single
// selected unit's sizing handles, then a band (on the window or with Shift held), a tab, and
// finally select-and-drag.
void WindowDesigner::OnLeftDown(POINT screen, bool shift) {
  SetFocus(canvas_);
  if (unitBox_.Chosen()) {
    AddUnitAt(screen, shift);
    return;
  }
  if (menuHeight_ > 0) {
    // The designed window's menu bar is only drawn: a click on it selects nothing and opens no
    // menu (a menu item's click handler is reached once events can be bound).
    const RECT client = ClientScreenRect(live_);
    if (PtInRect(&client, screen) && screen.y < client.top + menuHeight_) return;
  }
  // The handles are tested before the hit test, so a handle lying over a neighbouring unit still
  // resizes the selected unit.
  if (selection_.units().size() == 1) {
    const uint32_t unit = selection_.units()[0];
    const Handle h = HandleAt(ToRect(ScreenRectOf(ControlOf(unit))), Point{screen.x, screen.y});
    if (IsSizingHandle(h)) {
      ResizeUnit(unit, h, screen);
      return;
    }
  }
  const uint32_t hit = HitTest(screen);
  // With Shift held a band is started even over a unit; when the mouse does not move, BandSelect
  // toggles that unit instead.
  if (hit == 0 || shift) {
    BandSelect(screen, hit, shift);
    return;
  }
  if (ClickOnTab(hit, screen)) return;
  // A press on a unit that is already selected keeps the rest of the selection, so the drag moves
  // every selected unit.
  if (!selection_.Contains(hit)) {
    const std::vector<uint32_t> before = selection_.units();
    selection_.SelectOnly(hit);
    SelectionChanged(before);
    // Carries out the pending repaint before the drag starts drawing XOR outlines; a paint
    // arriving later would cover them and leave them half erased.
    UpdateWindow(live_);
  }
  DragSelection(hit, screen);
}

// The window's own handles are tested first, then those of a single selected unit.
void WindowDesigner::OnCanvasLeftDown(POINT screen, bool shift) {
  SetFocus(canvas_);
  if (live_ && selection_.WindowSelected()) {
    const Handle h = HandleAt(ToRect(ScreenRectOf(live_)), Point{screen.x, screen.y}, true);
    if (IsSizingHandle(h)) {
      ResizeWindow(h, screen);
      return;
    }
  }
  if (selection_.units().size() == 1) {
    // A unit's handles may stand out of the designed window onto the canvas.
    const uint32_t unit = selection_.units()[0];
    const Handle h = HandleAt(ToRect(ScreenRectOf(ControlOf(unit))), Point{screen.x, screen.y});
    if (IsSizingHandle(h)) {
      ResizeUnit(unit, h, screen);
      return;
    }
  }
  // While a unit type is chosen, or while Shift is held, a press beside the window changes
  // nothing.
  if (unitBox_.Chosen() || shift) return;
  const std::vector<uint32_t> before = selection_.units();
  selection_.Clear();  // a click beside the window selects the window
  SelectionChanged(before);
}

// A right press while a unit type is chosen only returns the unit box to the pointer, and no menu
// is shown.
void WindowDesigner::OnRightDown(POINT screen) {
  SetFocus(canvas_);
  if (unitBox_.Chosen()) {
    unitBox_.ResetToPointer();
    return;
  }
  const uint32_t hit = HitTest(screen);
  const std::vector<uint32_t> before = selection_.units();
  // A right press on the window's background selects the window. A press on a unit that is not
  // selected makes it the only selection; a press on a selected unit keeps the selection as it is.
  if (!hit) selection_.Clear();
  else if (!selection_.Contains(hit)) selection_.SelectOnly(hit);
  SelectionChanged(before);
  // The repaint happens before TrackPopupMenu, which does not return until the menu closes.
  UpdateWindow(live_);
  ShowContextMenu(screen);
}

// `single` is set only when exactly one unit is selected and its type can be resolved; the
// property entries of the menu depend on it.
void WindowDesigner::ShowContextMenu(POINT screen) {
  const DataTypeDesc* single = nullptr;
  if (selection_.units().size() == 1) single = UnitTypeOf(selection_.units()[0]);
  const bool editable = edits_.Editable();
  HMENU menu = CreatePopupMenu();
  HMENU target = menu, submenu = nullptr;
  for (const ContextMenuEntry& e : DesignerContextMenu(single)) {
    switch (e.kind) {
      case ContextMenuEntry::kSeparator:
        AppendMenuW(target, MF_SEPARATOR, 0, nullptr);
        break;
      // Entries after a kSubmenu entry go into that submenu until kSubmenuEnd. Submenus are only
      // appended to the top level.
      case ContextMenuEntry::kSubmenu:
        submenu = CreatePopupMenu();
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), WideFromGbk(e.caption).c_str());
        target = submenu;
        break;
      case ContextMenuEntry::kSubmenuEnd:
        target = menu;
        break;
      case ContextMenuEntry::kItem: {
        // Property entries follow the edit group's rule: not while the program is read-only.
        const bool enabled = e.action ? IsActionEnabled(e.action) : editable;
        AppendMenuW(target, MF_STRING | (enabled ? 0 : MF_GRAYED), e.command, WideFromGbk(e.caption).c_str());
        break;
      }
    }
  }
  // TPM_RETURNCMD makes TrackPopupMenu return the chosen command instead of posting WM_COMMAND; it
  // returns 0 when the menu is dismissed.
  const UINT chosen = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x + 5, screen.y + 5, 0, canvas_,
                                          nullptr));
  DestroyMenu(menu);  // the submenu goes with it
  if (!chosen) return;
  if (IsPropertyCommand(chosen)) {
    if (single) EditPropertyInDialog(selection_.units()[0], PropertyOfCommand(chosen));
    return;
  }
  // The action for the chosen command is found in the entry list built without a unit type.
  for (const ContextMenuEntry& e : DesignerContextMenu(nullptr))
    if (e.kind == ContextMenuEntry::kItem && e.command == chosen) HandleAction(e.action, kUserActionFlags, 0);
}

// Returns null when the window is not in the model, the unit has no record, or the record does not
// parse.
const DataTypeDesc* WindowDesigner::UnitTypeOf(uint32_t unit) const {
  const WindowDef* def = model_.windows().Find(window_);
  int32_t length = 0;
  const uint8_t* bytes = def ? def->units.Find(ItemId(unit), &length) : nullptr;
  UnitRecord r;
  if (!bytes || !UnitRecord::Parse(bytes, length, r)) return nullptr;
  return LibraryManager::ProgramDataType(model_, r.type);
}

// Does nothing unless the unit's type has a unit interface that provides both the edit-dialog
// entry and the stored-data entry, the live control exists, and the program is editable.
void WindowDesigner::EditPropertyInDialog(uint32_t unit, int32_t property) {
  const DataTypeDesc* type = UnitTypeOf(unit);
  HWND control = ControlOf(ItemId(unit));
  if (!type || !type->unitInterface || !control || !edits_.Editable()) return;
  auto edit = reinterpret_cast<UnitEditDialogFn>(type->unitInterface(kUnitEditDialog));
  auto stored = reinterpret_cast<UnitStoredDataFn>(type->unitInterface(kUnitStoredData));
  if (!edit || !stored) return;
  // The dialog edits the live unit; what it changed is read back from the unit and stored as
  // the unit's data block, one undo step.
  if (!edit(control, property, GetAncestor(canvas_, GA_ROOT))) return;
  int32_t length = 0;
  const uint8_t* bytes = stored(control, &length);
  UnitRecord now;
  // The live window is built again from the model either way: refused, it drops the dialog's
  // change; stored, units of a tab-page container follow its pages.
  if (!bytes || !UnitRecord::Parse(bytes, length, now)) {
    Rebuild();
    return;
  }
  DesignerRequest request;
  request.action = action::kSetProperties;
  request.units = {ItemId(unit)};
  request.replacesUnitData = true;
  request.unitData = std::move(now.properties);
  if (!RunRequest(std::move(request), true)) Rebuild();
}

// Keys above 0xFFFF are rejected because the key table takes 16-bit keys. The result is false when
// no action is mapped to the key or the action is not carried out.
bool WindowDesigner::OnKey(UINT vk) {
  if (vk > 0xFFFF) return false;
  std::optional<uint32_t> action = DesignerActionForKey(uint16_t(vk), KeyModifiers());
  return action && HandleAction(*action, kUserActionFlags, 0);
}

void WindowDesigner::BandSelect(POINT start, uint32_t underStart, bool shift) {
  const std::vector<uint32_t> before = selection_.units();
  // The container under the start point limits the band to units inside it, so a band drawn inside
  // a container does not reach units outside it.
  const uint32_t container = HitTest(start, kContainers);
  if (!shift) {
    selection_.Clear();
    SelectionChanged(before);
    UpdateWindow(live_);
  }
  // The final SelectionChanged compares against the selection as it was after clearing, since the
  // clearing has already been reported.
  const std::vector<uint32_t> cleared = selection_.units();
  const Band band = TrackBand(start);
  if (band.cancelled) return;
  if (!band.moved) {
    // A press without movement toggles the unit under the start point. Without Shift the selection
    // was just cleared, so this selects only that unit; on the background (0) the window stays
    // selected.
    if (underStart) selection_.Toggle(underStart);
  } else {
    std::vector<uint32_t> inBand;
    for (uint32_t unit : order_) {
      HWND control = units_.at(unit).control;
      // Hidden controls, such as the units on a tab page that is not shown, cannot be picked by a
      // band.
      if (!IsWindowVisible(control)) continue;
      if (container && !IsInside(unit, container)) continue;
      RECT r = ScreenRectOf(control), common;
      // A unit is picked when its rectangle intersects the band, even if it is not fully inside.
      // ToggleAll deselects units that are already selected, which matters with Shift.
      if (IntersectRect(&common, &r, &band.rect)) inBand.push_back(unit);
    }
    selection_.ToggleAll(inBand);
  }
  SelectionChanged(cleared);
}

void WindowDesigner::AddUnitAt(POINT start, bool shift) {
  const std::optional<ChosenUnitType> chosen = unitBox_.Chosen();
  // Called only while unitBox_.Chosen() holds a value, so `chosen` is dereferenced without a
  // check.
  const DataTypeDesc* type = DataTypeAt(LibraryManager::ProgramLibrary(model_, chosen->library), chosen->typeIndex);
  if (!type) return;
  const Band band = TrackBand(start);
  if (band.cancelled) return;
  // A drawn band must be more than kSmallestBand pixels on both sides: 8×8 places a unit, 7×20
  // places nothing.
  if (band.moved &&
      !(band.rect.right - band.rect.left > kSmallestBand && band.rect.bottom - band.rect.top > kSmallestBand))
    return;
  const POINT corner = band.moved ? POINT{band.rect.left, band.rect.top} : start;
  // Frame-bar types always belong to the window itself; other types go into the container under
  // the band's corner or the click point.
  const uint32_t parent = (type->flags & kTypeFlagFrameBar) ? 0 : HitTest(corner, kContainers);
  const POINT o = StoredOrigin(parent);
  Rect rect;
  if (band.moved) {
    rect = SnapRect(Rect{band.rect.left - o.x, band.rect.top - o.y, band.rect.right - o.x, band.rect.bottom - o.y},
                    settings_.grid);
  } else {
    const Point p = SnapPoint(Point{start.x - o.x, start.y - o.y}, settings_.grid);
    const bool core = chosen->library == 0 && LibraryManager::ProgramCore(model_) != nullptr;
    const Size size = DefaultUnitSize(core, chosen->typeIndex, (type->flags & kTypeFlagFunctional) != 0);
    rect = Rect{p.x, p.y, p.x + size.width, p.y + size.height};
  }
  DesignerRequest request;
  request.action = action::kAddUnit;
  request.library = chosen->library;
  request.typeIndex = chosen->typeIndex;
  request.parent = ItemId(parent);
  if (parent && (units_.at(parent).typeFlags & kTypeFlagTabPages)) request.page = ShownPage(parent);
  request.rect = rect;
  request.byClick = !band.moved;
  // The unit type stays chosen when Shift is held or when the request fails.
  if (RunRequest(std::move(request), true) && !shift) unitBox_.ResetToPointer();
}

// `from` is in the parent's stored coordinates, and `origin` places it on the screen. Each move
// recomputes the rectangle from `from` using the total offset from `start`, so steps never
// accumulate errors. The outline is normalised so that a rectangle dragged past its opposite edge
// still shows. FinishResize snaps the result to the grid only after release.
std::optional<Rect> WindowDesigner::TrackResize(const Rect& from, Handle handle, POINT start, POINT origin,
                                                const RECT& clip) {
  auto onScreen = [&](const Rect& r) {
    const Rect n = Normalized(r);
    return RECT{n.left + origin.x, n.top + origin.y, n.right + origin.x, n.bottom + origin.y};
  };
  HDC dc = OverlayDc();
  Rect current = from;
  bool drawn = false;
  const TrackEnd end = TrackMouse([&](POINT p) {
    if (drawn) DrawXorRect(dc, onScreen(current), &clip);
    current = ResizedBy(from, handle, p.x - start.x, p.y - start.y);
    DrawXorRect(dc, onScreen(current), &clip);
    drawn = true;
  });
  if (drawn) DrawXorRect(dc, onScreen(current), &clip);
  ReleaseDC(canvas_, dc);
  // When the mouse never moved, no outline was drawn, and a press on a handle makes no request.
  if (end == TrackEnd::kCancelled || !drawn) return std::nullopt;
  const Rect result = FinishResize(current, handle, settings_.grid);
  if (result == from) return std::nullopt;
  return result;
}

void WindowDesigner::ResizeUnit(uint32_t unit, Handle handle, POINT start) {
  const uint32_t parent = ParentOf(unit);
  const std::optional<Rect> result = TrackResize(StoredRectOf(unit), handle, start, StoredOrigin(parent),
                                                 ClientScreenRect(ParentControl(parent)));
  if (!result) return;
  DesignerRequest request;
  request.action = action::kSetUnitRect;
  request.units = {ItemId(unit)};
  request.rect = *result;
  RunRequest(std::move(request), false);
}

void WindowDesigner::ResizeWindow(Handle handle, POINT start) {
  const RECT outer = ScreenRectOf(live_);
  // The window is resized as the rectangle {0,0,width,height} placed at its outer top-left corner
  // on the screen, with the outline clipped to the canvas.
  const std::optional<Rect> result = TrackResize({0, 0, outer.right - outer.left, outer.bottom - outer.top}, handle,
                                                 start, POINT{outer.left, outer.top}, ClientScreenRect(canvas_));
  if (!result) return;
  DesignerRequest request;
  request.action = action::kSetWindowSize;
  request.width = ClampSize(result->Width());
  request.height = ClampSize(result->Height());
  RunRequest(std::move(request), false);
}

void WindowDesigner::DragSelection(uint32_t clicked, POINT start) {
  // Only the top-level selected units move; a selected unit whose container is also selected moves
  // with that container.
  const std::vector<uint32_t> moving = selection_.TopLevel([this](uint32_t u) { return ParentOf(u); });
  struct Outline {
    RECT screen, clip;
  };
  std::vector<Outline> outlines;
  for (uint32_t unit : moving) {
    const uint32_t parent = ParentOf(unit);
    RECT clip = ClientScreenRect(ParentControl(parent));
    // Units placed directly on the window have their outlines clipped below the menu bar.
    if (parent == 0) clip.top += menuHeight_;
    outlines.push_back({ScreenRectOf(ControlOf(unit)), clip});
  }
  HDC dc = OverlayDc();
  Point shown{};
  bool drawn = false, wentFar = false;
  auto drawAll = [&](Point d) {
    for (const Outline& o : outlines)
      DrawXorRect(dc, RECT{o.screen.left + d.x, o.screen.top + d.y, o.screen.right + d.x, o.screen.bottom + d.y}, &o.clip);
  };
  const TrackEnd end = TrackMouse([&](POINT p) {
    const int32_t dx = p.x - start.x, dy = p.y - start.y;
    if (!wentFar && std::abs(dx) <= kDragThreshold && std::abs(dy) <= kDragThreshold) return;
    wentFar = true;
    if (drawn) drawAll(shown);
    // The offset itself is snapped to the grid, so every moved unit shifts by the same amount and
    // keeps its position relative to the others. An offset that snaps back to (0,0) makes no
    // request.
    shown = SnapPoint(Point{dx, dy}, settings_.grid);
    drawAll(shown);
    drawn = true;
  });
  if (drawn) drawAll(shown);
  ReleaseDC(canvas_, dc);
  if (end == TrackEnd::kCancelled) return;
  if (wentFar && (shown.x != 0 || shown.y != 0)) {
    DesignerRequest request;
    request.action = action::kMoveUnits;
    for (uint32_t unit : moving) request.units.push_back(ItemId(unit));
    request.dx = shown.x;
    request.dy = shown.y;
    RunRequest(std::move(request), false);
    return;
  }
  // A press without movement on a multi-selection narrows it to the clicked unit; a drag that
  // snapped back to zero keeps the selection as it was.
  if (!wentFar) {
    const std::vector<uint32_t> before = selection_.units();
    selection_.SelectOnly(clicked);
    SelectionChanged(before);
  }
}

}  // namespace lumo::designer
