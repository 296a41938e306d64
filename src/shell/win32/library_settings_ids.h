#pragma once
// Resource numbers of the library settings dialog (library_settings.rc). Plain numbers only:
// the resource compiler reads this file too.
#define IDD_LIBRARY_SETTINGS 3300
#define IDC_LIBRARY_LIST 3301
#define IDC_LIBRARY_DESCRIPTION 3302
#define IDC_LIBRARY_NOTE 3303
