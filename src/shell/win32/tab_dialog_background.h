#pragma once
// Dialogs whose controls sit on a tab control's page: with visual styles the page is drawn with
// the tab body's own background, which differs from the plain dialog colour, so labels would
// show grey boxes on it. Giving the dialog the tab body's background makes labels, check boxes
// and the page agree; without visual styles nothing changes.
#include <windows.h>

namespace lumo {

void UseTabPageBackground(HWND dialog);

}  // namespace lumo
