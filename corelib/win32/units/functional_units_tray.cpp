// 托盘图标: an icon in the task bar's notification area with 图标 and 提示文本, while the unit
// lives in a running program; the user's clicks on it fire 托盘事件 with 操作类型.
#include "win32/units/functional_units.h"

#include <shellapi.h>

#include <cstring>
#include <iterator>

#include "platform/win32/code_page_text.h"
#include "records/core_library.h"

namespace lumo::units::win32 {

namespace {

uint16_t U16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | uint32_t(U16(b, at + 2)) << 16; }

constexpr size_t kIconHeader = 6, kIconEntry = 16, kBitmapHeader = 40;

// Whether an icon image (a bitmap header, colour table, colour bits and mask, or PNG data)
// holds everything its header promises.
bool ImageFits(const std::string& b, size_t at, size_t size) {
  if (size >= 8 && std::memcmp(b.data() + at, "\x89PNG\r\n\x1a\n", 8) == 0) return true;
  if (size < kBitmapHeader) return false;
  const uint32_t headerSize = U32(b, at);
  const int32_t width = int32_t(U32(b, at + 4));
  const int32_t height = int32_t(U32(b, at + 8)) / 2;  // colour bits and mask
  const uint16_t planes = U16(b, at + 12), bits = U16(b, at + 14);
  const uint32_t compression = U32(b, at + 16), used = U32(b, at + 32);
  if (headerSize < kBitmapHeader || headerSize > size || planes != 1 || compression != 0) return false;
  if (width <= 0 || width > 256 || height <= 0 || height > 256) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  const uint64_t colours = used ? used : (bits <= 8 ? 1u << bits : 0);
  if (colours > 256) return false;
  const uint64_t colourRow = (uint64_t(width) * bits + 31) / 32 * 4;
  const uint64_t maskRow = (uint64_t(width) + 31) / 32 * 4;
  return uint64_t(headerSize) + colours * 4 + (colourRow + maskRow) * uint64_t(height) <= size;
}

struct TrayState {
  bool shown = false;
  HICON icon = nullptr;
  bool ownIcon = false;  // made from 图标, freed with the unit
};

TrayState* StateOf(LiveUnit& unit) { return static_cast<TrayState*>(unit.extra); }

void FreeIcon(TrayState& s) {
  if (s.ownIcon && s.icon) DestroyIcon(s.icon);
  s.icon = nullptr;
  s.ownIcon = false;
}

// The icon of 图标, or the system's application icon when there is none.
void MakeIcon(LiveUnit& unit, TrayState& s) {
  FreeIcon(s);
  s.icon = IconFromIconFile(TextValue(unit, kTrayIcon), GetSystemMetrics(SM_CXSMICON));
  s.ownIcon = s.icon != nullptr;
  if (!s.icon) s.icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
}

NOTIFYICONDATAW IconData(LiveUnit& unit, const TrayState& s) {
  NOTIFYICONDATAW nid{};
  nid.cbSize = sizeof nid;
  nid.hWnd = unit.hwnd;
  nid.uID = 1;
  nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  nid.uCallbackMessage = kMsgTray;
  nid.hIcon = s.icon;
  lstrcpynW(nid.szTip, WideFromGbkText(TextValue(unit, kTrayTip)).c_str(), int(std::size(nid.szTip)));
  return nid;
}

// Adds the icon, or changes the one shown.
bool ShowIcon(LiveUnit& unit, TrayState& s) {
  NOTIFYICONDATAW nid = IconData(unit, s);
  if (s.shown && Shell_NotifyIconW(NIM_MODIFY, &nid)) return true;
  s.shown = Shell_NotifyIconW(NIM_ADD, &nid) != FALSE;
  return s.shown;
}

HWND Create(LiveUnit& unit, HWND, int32_t, const RECT&) {
  auto* s = new TrayState;
  unit.extra = s;
  unit.hwnd = CreateHiddenWindow(unit);
  if (!unit.hwnd) {
    delete s;
    unit.extra = nullptr;
    return nullptr;
  }
  // A task bar without a notification area leaves the unit without an icon, not the window
  // without the unit.
  if (!unit.designMode) {
    MakeIcon(unit, *s);
    ShowIcon(unit, *s);
  }
  return unit.hwnd;
}

bool Apply(LiveUnit& unit, int32_t property, std::string*) {
  TrayState* s = StateOf(unit);
  if (!s || unit.designMode) return true;
  if (property == kTrayIcon) MakeIcon(unit, *s);
  if (property == kTrayIcon || property == kTrayTip) ShowIcon(unit, *s);
  return true;
}

bool Notify(LiveUnit& unit, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  if (message != kMsgTray) return false;
  *result = 0;
  int32_t action = 0;
  switch (LOWORD(lParam)) {
    case WM_LBUTTONUP: action = kTrayLeftClick; break;
    case WM_LBUTTONDBLCLK: action = kTrayLeftDoubleClick; break;
    case WM_RBUTTONUP: action = kTrayRightClick; break;
    default: return true;
  }
  FireUnitEvent(unit, kTrayEventAction, {action});
  return true;
}

bool Method(LiveUnit&, int32_t, const std::vector<Value>&, Value*, std::string* error) {
  return NotThisUnitsCommand(error);
}

void Destroy(LiveUnit& unit) {
  TrayState* s = StateOf(unit);
  if (!s) return;
  if (s->shown && unit.hwnd) {
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = unit.hwnd;
    nid.uID = 1;
    Shell_NotifyIconW(NIM_DELETE, &nid);
  }
  FreeIcon(*s);
  delete s;
  unit.extra = nullptr;
}

}  // namespace

HICON IconFromIconFile(const std::string& b, int size) {
  if (b.size() < kIconHeader || U16(b, 0) != 0 || U16(b, 2) != 1) return nullptr;
  const size_t count = U16(b, 4);
  if (count == 0 || b.size() - kIconHeader < count * kIconEntry) return nullptr;
  // The image whose width is nearest `size`, the one with more colours among equals.
  size_t best = count;
  int bestDistance = 0, bestBits = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t e = kIconHeader + i * kIconEntry;
    const int width = uint8_t(b[e]) ? uint8_t(b[e]) : 256;
    const int bits = U16(b, e + 6);
    const uint32_t bytes = U32(b, e + 8), offset = U32(b, e + 12);
    if (offset > b.size() || bytes > b.size() - offset || !ImageFits(b, offset, bytes)) continue;
    const int distance = width > size ? width - size : size - width;
    if (best == count || distance < bestDistance || (distance == bestDistance && bits > bestBits)) {
      best = i;
      bestDistance = distance;
      bestBits = bits;
    }
  }
  if (best == count) return nullptr;
  const size_t e = kIconHeader + best * kIconEntry;
  std::string image = b.substr(U32(b, e + 12), U32(b, e + 8));
  return CreateIconFromResourceEx(reinterpret_cast<BYTE*>(image.data()), DWORD(image.size()), TRUE,
                                  0x00030000, size, size, LR_DEFAULTCOLOR);
}

const UnitClass kTrayIconClass = {corelib::kTypeTrayIcon, Create, Apply, nullptr, Notify, Method, nullptr, Destroy};

}  // namespace lumo::units::win32
