#pragma once
// The preview of a designed window (the CreateWin export): the window is built by a window
// system of its own, as a running program would build it, but no event handler runs. Esc in the
// window or any of its units closes it. Closing reports to the environment callback: code 1000
// as the window starts to close (the owner is enabled again before the activation leaves the
// window), code 1001 once the window and its window system are gone. One preview at a time.
#include <windows.h>

#include <cstdint>

namespace lumo {
class ProgramModel;
}

namespace lumo::rt {

// Shows window `window` of `model` running, owned by `owner`; false when a preview is open
// already or the window cannot be built. The model must hold the window until code 1001.
bool ShowWindowPreview(const ProgramModel& model, uint32_t window, HWND owner);
// The preview window while one is open (null otherwise).
HWND PreviewWindow();

}  // namespace lumo::rt
