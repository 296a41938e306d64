#pragma once
// Resource numbers of the DLL selection dialog (dll_selection.rc). Plain numbers only: the
// resource compiler reads this file too.
#define IDD_DLL_SELECTION 301
#define IDC_DLL_TEXT 3011
#define IDC_DLL_LIST 3012
#define IDC_DLL_ALL 3013
#define IDC_DLL_NONE 3014
