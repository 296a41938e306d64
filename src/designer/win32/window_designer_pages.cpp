// The window designer's tab-page containers: a click on a tab of a container with more than one
// page goes to the control, which shows that page; the units listed in the runs of the other
// pages hide. The page shown survives a rebuild of the live window, so a unit added while a page
// shows appears on it.
#include "designer/win32/window_designer.h"

#include <commctrl.h>

#include "libraries/library_records.h"

namespace lumo::designer {

int32_t WindowDesigner::ShownPage(uint32_t unit) const {
  HWND control = ControlOf(ItemId(unit));
  if (!control) return 0;
  const LRESULT page = SendMessageW(control, TCM_GETCURSEL, 0, 0);
  return page < 0 ? 0 : int32_t(page);
}

void WindowDesigner::RememberShownPages() {
  shownPages_.clear();
  for (const auto& [id, unit] : units_)
    if (unit.typeFlags & kTypeFlagTabPages) shownPages_[id] = ShownPage(id);
}

void WindowDesigner::RestoreShownPage(uint32_t unit, HWND control) {
  auto it = shownPages_.find(unit);
  if (it == shownPages_.end() || it->second <= 0) return;
  if (it->second < SendMessageW(control, TCM_GETITEMCOUNT, 0, 0)) SendMessageW(control, TCM_SETCURSEL, WPARAM(it->second), 0);
}

bool WindowDesigner::ClickOnTab(uint32_t unit, POINT screen) {
  auto it = units_.find(unit);
  if (it == units_.end() || !(it->second.typeFlags & kTypeFlagTabPages)) return false;
  HWND control = it->second.control;
  if (SendMessageW(control, TCM_GETITEMCOUNT, 0, 0) < 2) return false;
  TCHITTESTINFO hit{};
  hit.pt = screen;
  ScreenToClient(control, &hit.pt);
  const LRESULT tab = SendMessageW(control, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (tab < 0) return false;
  if (tab != SendMessageW(control, TCM_GETCURSEL, 0, 0)) {
    SendMessageW(control, TCM_SETCURSEL, WPARAM(tab), 0);
    ShowTabPage(unit);
  }
  return true;
}

void WindowDesigner::ShowTabPage(uint32_t unit) {
  const WindowDef* def = model_.windows().Find(window_);
  int32_t length = 0;
  const uint8_t* bytes = def ? def->units.Find(ItemId(unit), &length) : nullptr;
  UnitRecord r;
  if (!bytes || !UnitRecord::Parse(bytes, length, r)) return;
  const int32_t shown = ShownPage(unit);
  int32_t page = 0;
  for (uint32_t child : r.children) {
    if (child == 0) {
      ++page;
      continue;
    }
    if (HWND c = ControlOf(ItemId(child))) ShowWindow(c, page == shown ? SW_SHOWNA : SW_HIDE);
  }
  // Units that went out of sight leave the selection.
  const std::vector<uint32_t> before = selection_.units();
  selection_.Retain([this](uint32_t u) {
    HWND c = ControlOf(ItemId(u));
    return c && IsWindowVisible(c);
  });
  SelectionChanged(before);
  HWND control = ControlOf(ItemId(unit));
  InvalidateRect(control, nullptr, TRUE);
  UpdateWindow(live_);
}

}  // namespace lumo::designer
