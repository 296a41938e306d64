// The functional units' shared part: the class table, the hidden window every functional unit
// receives its messages in, event firing and member command arguments.
#include "win32/units/functional_units.h"

#include "records/core_library.h"

namespace lumo::units::win32 {

namespace {

// Gives functional units, which have no visible control, a hidden message-only window, along with
// the helpers they share: firing events, reading command arguments and property values, and
// finding a class by type index. CreateHiddenWindow registers the window class once per module and
// passes the LiveUnit as creation data. HiddenWindowProc keeps that pointer in the window's extra
// bytes and hands every message from WM_APP up to the unit's class notify handler.
constexpr wchar_t kHiddenWindowClass[] = L"LumoFunctionalUnit";

// The LiveUnit pointer is kept in the window's own extra bytes, which no one else uses.
LRESULT CALLBACK HiddenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The pointer is stored on WM_NCCREATE, before other messages need it, and cleared on
  // WM_NCDESTROY, the window's last message.
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  } else if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, 0, 0);
  } else if (message >= WM_APP) {
    auto* unit = reinterpret_cast<LiveUnit*>(GetWindowLongPtrW(window, 0));
    LRESULT result = 0;
    // A message is passed on only while the unit still names this window as its own and its class
    // has a notify handler.
    if (unit && unit->hwnd == window && unit->cls && unit->cls->notify &&
        unit->cls->notify(*unit, message, wParam, lParam, &result))
      return result;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterHiddenClass(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // A class already registered by this module is reused.
  if (GetClassInfoExW(instance, kHiddenWindowClass, &wc)) return true;
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = HiddenWindowProc;
  wc.cbWndExtra = sizeof(LONG_PTR);
  wc.hInstance = instance;
  wc.lpszClassName = kHiddenWindowClass;
  return RegisterClassExW(&wc) != 0;
}

// The module this code is linked into (the DLL, or a test executable).
HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  // Finds the module holding this code from an address inside it, without changing its reference
  // count.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&HiddenWindowProc), &module);
  return module;
}

}  // namespace

HWND CreateHiddenWindow(LiveUnit& unit) {
  HINSTANCE instance = ThisModule();
  if (!RegisterHiddenClass(instance)) return nullptr;
  // HWND_MESSAGE makes a message-only window that is never shown.
  return CreateWindowExW(0, kHiddenWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, &unit);
}

bool FireUnitEvent(LiveUnit& unit, int32_t event, const std::vector<int32_t>& args) {
  // With no event handler, or in design mode, nothing fires and the result is false.
  if (!unit.events || unit.designMode) return false;
  int32_t result = 0;
  return unit.events->FireEvent(unit, event, args, &result);
}

int32_t IntArg(const std::vector<Value>& args, size_t index, int32_t fallback) {
  if (index >= args.size()) return fallback;
  const Value& v = args[index];
  switch (v.kind) {
    case ValueKind::kInt: case ValueKind::kBool: return v.i;
    case ValueKind::kDouble: case ValueKind::kDateTime:
      // A double outside the int32 range gives the fallback (3e9 does); one inside is truncated,
      // 2.9 giving 2.
      return v.d >= -2147483648.0 && v.d <= 2147483647.0 ? int32_t(v.d) : fallback;
    default: return fallback;
  }
}

std::string BytesArg(const std::vector<Value>& args, size_t index) {
  if (index >= args.size()) return {};
  const Value& v = args[index];
  return v.kind == ValueKind::kText || v.kind == ValueKind::kBytes ? v.bytes : std::string();
}

bool NotThisUnitsCommand(std::string* error) {
  if (error) *error = "本窗口单元没有这个方法。";
  return false;
}

int32_t IntValue(const LiveUnit& unit, int32_t property) {
  // A property index out of range reads as 0.
  return property >= 0 && size_t(property) < unit.values.values.size() ? unit.values.values[size_t(property)].i : 0;
}

const std::string& TextValue(const LiveUnit& unit, int32_t property) {
  // The static empty string keeps the returned reference valid for any index.
  static const std::string kEmpty;
  return property >= 0 && size_t(property) < unit.values.values.size() ? unit.values.values[size_t(property)].bytes
                                                                        : kEmpty;
}

const UnitClass* FunctionalUnitClass(int32_t typeIndex) {
  switch (typeIndex) {
    case corelib::kTypeCommonDialog: return &kCommonDialogClass;
    case corelib::kTypeTrayIcon: return &kTrayIconClass;
    case corelib::kTypeDatagram: return &kDatagramClass;
    case corelib::kTypeClient: return &kClientClass;
    case corelib::kTypeServer: return &kServerClass;
    case corelib::kTypeSerialPort: return &kSerialPortClass;
    default: return nullptr;
  }
}

}  // namespace lumo::units::win32
