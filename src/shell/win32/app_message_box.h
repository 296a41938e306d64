#pragma once
// The environment's message box: information, warning, error boxes and questions, always titled
// with the application title, the focus given back afterwards. Every box the environment shows
// itself goes through this one function.
#include <windows.h>

#include <string>

namespace lumo {

// Shows `gbk` over `owner` (null: no owner) with the buttons and icon of `type`, titled with the
// application title, and returns the button pressed. The window that had the keyboard focus gets
// it back, or its parent when that window went away meanwhile.
int AppMessageBox(HWND owner, const std::string& gbk, UINT type);

}  // namespace lumo
