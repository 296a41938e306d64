#pragma once
// A list view of check boxes with one column as wide as the list, one row per name: the
// library settings dialog and the builder's DLL selection dialog list their files this way.
#include <windows.h>

#include <string>

namespace lumo {

// Turns on the check boxes and adds the one column.
void SetUpCheckList(HWND list);
// Appends a row labelled with the GBK text `label`, ticked or not.
void AddCheckListRow(HWND list, const std::string& label, bool ticked);

}  // namespace lumo
