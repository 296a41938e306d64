// The basic unit classes: the window itself, 标签, 编辑框, 按钮, 选择框, 单选框, 组合框, 列表框,
// 选择列表框, 分组框 and 时钟. Each lives in a basic_units_*.cpp file of its kind; this file
// hands them out and holds what they share.
#include "platform/win32/code_page_text.h"
#include "records/core_library.h"
#include "win32/units/basic_units_internal.h"
#include "win32/units/basic_window.h"
#include "win32/units/unit_framework.h"
#include "win32/units/unit_support.h"

namespace lumo::units::win32 {

const UnitClass* BasicUnitClass(int32_t typeIndex) {
  switch (typeIndex) {
    case corelib::kTypeWindow: return WindowUnitClass();
    case corelib::kTypeLabel: return LabelUnitClass();
    case corelib::kTypeEditBox: return EditUnitClass();
    case corelib::kTypeButton: return ButtonUnitClass();
    case corelib::kTypeCheckBox: return CheckUnitClass();
    case corelib::kTypeRadioButton: return RadioUnitClass();
    case corelib::kTypeGroupBox: return GroupUnitClass();
    case corelib::kTypeComboBox: return ComboUnitClass();
    case corelib::kTypeListBox: return ListUnitClass();
    case corelib::kTypeCheckListBox: return CheckListUnitClass();
    case corelib::kTypeTimer: return TimerUnitClass();
    default: return nullptr;
  }
}

// Made visible: the designer shows every unit, and a running window hides the few its records
// mark invisible afterwards (cheaper than showing each of the many visible ones).
DWORD ChildStyle(const LiveUnit&) { return WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE; }

HWND CreateChild(LiveUnit& unit, const wchar_t* cls, DWORD style, DWORD exStyle, HWND parent,
                 int32_t controlId, const RECT& rect, const std::wstring& text) {
  HWND w = CreateWindowExW(exStyle, cls, text.c_str(), style | ChildStyle(unit), rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, parent,
                           reinterpret_cast<HMENU>(intptr_t(controlId)), CodeModule(), nullptr);
  unit.hwnd = w;
  return w;
}

bool RecreateKeeping(LiveUnit& unit, int32_t except) {
  if (unit.cls->read)
    for (int32_t n = 0; n < int32_t(unit.values.values.size()); ++n)
      if (n != except) unit.cls->read(unit, n);
  return RecreateUnitControl(unit);
}

HBRUSH BackgroundBrush(LiveUnit& unit, HBRUSH* kept, int32_t colour) {
  if (colour == kColourDefault) return ParentBackgroundBrush(unit.hwnd);
  LOGBRUSH lb{};
  if (*kept && GetObjectW(*kept, sizeof lb, &lb) && lb.lbColor == COLORREF(uint32_t(colour) & 0xFFFFFF)) return *kept;
  if (*kept) DeleteObject(*kept);
  *kept = CreateSolidBrush(ColourOf(colour, 0));
  return *kept;
}

}  // namespace lumo::units::win32
