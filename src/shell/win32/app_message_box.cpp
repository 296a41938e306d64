/*
 * Shows a message box titled with the application title, then hands back the keyboard focus that
 * the box took while it was open.
 */
#include "shell/win32/app_message_box.h"

#include "shell/win32/main_frame.h"
#include "shell/win32/wide_text.h"

namespace lumo {

int AppMessageBox(HWND owner, const std::string& gbk, UINT type) {
  HWND focus = GetFocus();
  // The parent is taken now because the focused window may be destroyed while the box is open.
  HWND parent = focus ? GetParent(focus) : nullptr;
  const int answer =
      MessageBoxW(owner, WideFromGbk(gbk).c_str(), WideFromGbk(kAppTitle).c_str(), type);
  if (focus && IsWindow(focus)) SetFocus(focus);
  else if (parent && IsWindow(parent)) SetFocus(parent);
  return answer;
}

}  // namespace lumo
