#pragma once
// What every unit class needs of its control: GBK texts in and out of wide Win32 calls,
// fonts made from 字体 values, and colours with the "system colour" value.
#include <windows.h>

#include <string>
#include <string_view>

#include "units/unit_values.h"
#include "win32/units/unit_class.h"

namespace lumo::units::win32 {

// The control's window text as GBK, and setting it from GBK.
std::string WindowTextGbk(HWND window);
void SetWindowTextGbk(HWND window, std::string_view gbk);

// The LOGFONT of a 字体 value (its size in points on the screen; an empty name stays empty).
LOGFONTW LogFontOf(const FontValue& font);

// Makes the font of a 字体 value (an empty name: the default GUI font), gives it to the
// control with WM_SETFONT and keeps it in unit.font, freeing the font it replaces.
void ApplyFont(LiveUnit& unit, const FontValue& font);

// A colour value as a COLORREF: kColourDefault gives `fallback`.
COLORREF ColourOf(int32_t value, COLORREF fallback);

// Adds or removes window style bits (GWL_STYLE, or GWL_EXSTYLE with `extended`) and lets the
// control redraw its frame.
void SetStyleBits(HWND window, DWORD bits, bool on, bool extended = false);

// The border kinds of 效果 / 边框 (无边框, 凹入式, 凸出式, 浅凹入式, 镜框式, 单线边框式) as
// window styles, on creation and afterwards.
void BorderStyles(int32_t kind, DWORD* style, DWORD* exStyle);
void ApplyBorder(HWND control, int32_t kind);

}  // namespace lumo::units::win32
