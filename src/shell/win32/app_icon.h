#pragma once
// The environment's icon (resource IDI_LUMO, 127, of the module that holds the shell's resources) in the
// two sizes a window class takes; the system's application icon when the module has none.
#include <windows.h>

#include "shell/win32/main_frame_resources.h"

namespace lumo {

inline HICON LoadAppIcon(HINSTANCE instance, bool small) {
  const int size = GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
  HICON icon = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(IDI_LUMO), IMAGE_ICON, size, size, LR_DEFAULTCOLOR | LR_SHARED));
  return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace lumo
