#include "shell/win32/tab_dialog_background.h"

namespace lumo {

void UseTabPageBackground(HWND dialog) {
  // uxtheme is looked up at run time: systems and prefixes without it simply keep the plain
  // dialog background.
  constexpr DWORD kEnableTab = 0x00000006;  // ETDT_ENABLE | ETDT_USETABTEXTURE
  using EnableTexture = HRESULT(WINAPI*)(HWND, DWORD);
  HMODULE theme = LoadLibraryW(L"uxtheme.dll");
  if (!theme) return;
  auto enable = reinterpret_cast<EnableTexture>(
      reinterpret_cast<void*>(GetProcAddress(theme, "EnableThemeDialogTexture")));
  if (enable) enable(dialog, kEnableTab);
  // The module stays loaded: the dialog's background brush belongs to it.
}

}  // namespace lumo
