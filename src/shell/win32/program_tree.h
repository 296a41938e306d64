#pragma once
// The program tree of the work pane's 程序 tab while no program is open.
#include <windows.h>

namespace lumo {

// Empties the tree down to its one node "--- 当前未打开程序 --" (item data -1: names nothing).
void ShowNoProgram(HWND programTree);

}  // namespace lumo
