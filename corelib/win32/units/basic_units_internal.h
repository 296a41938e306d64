#pragma once
// Shared by the files of the basic unit classes (basic_units*.cpp).
#include <windows.h>

#include <string>

#include "win32/units/unit_class.h"
#include "win32/units/unit_support.h"

namespace lumo::units::win32 {

const UnitClass* LabelUnitClass();
const UnitClass* EditUnitClass();
const UnitClass* ButtonUnitClass();
const UnitClass* CheckUnitClass();
const UnitClass* RadioUnitClass();
const UnitClass* GroupUnitClass();
const UnitClass* ComboUnitClass();
const UnitClass* ListUnitClass();
const UnitClass* CheckListUnitClass();
const UnitClass* TimerUnitClass();

// The value of own property `p`.
inline const Value& PropertyOf(const LiveUnit& unit, int32_t p) { return unit.values.values[size_t(p)]; }

// The styles of a child control: visible at once in design mode (a running unit is shown by
// the framework after its basic properties are applied).
DWORD ChildStyle(const LiveUnit& unit);


// Creates a child control of a Win32 class for a unit.
HWND CreateChild(LiveUnit& unit, const wchar_t* cls, DWORD style, DWORD exStyle, HWND parent,
                 int32_t controlId, const RECT& rect, const std::wstring& text = {});

// Reads every own property back from the control except `except` (before the control is
// created again, so that what the user changed is kept), then creates it again.
bool RecreateKeeping(LiveUnit& unit, int32_t except);

// A solid brush kept for a unit's background colour (one per unit; replaced when the colour
// changes); `colour` kColourDefault gives the parent's brush.
HBRUSH BackgroundBrush(LiveUnit& unit, HBRUSH* kept, int32_t colour);

}  // namespace lumo::units::win32
