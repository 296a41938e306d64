#include "shell/environment_callback.h"

namespace lumo {

namespace {

EnvironmentServices* g_services = nullptr;

// The slots a library hands over are 32-bit words on the target; read and write them as
// LibArg, which is exactly that wide there.
LibArg* Slots(LibArg p) { return reinterpret_cast<LibArg*>(p); }

}  // namespace

LibArg AnswerEnvironmentCallback(EnvironmentServices& services, int32_t code, LibArg p1,
                                 LibArg p2) {
  switch (code) {
    case kCallbackMainFrame:
      return services.MainFrameWindow();
    case kCallbackProgramModel:
      return reinterpret_cast<LibArg>(services.CurrentProgram());
    case kCallbackProgramIcons: {
      if (LibArg* slots = Slots(p1)) {
        LibArg largeIcon = 0, smallIcon = 0;
        services.ProgramIcons(largeIcon, smallIcon);
        slots[0] = largeIcon;
        slots[1] = smallIcon;
      }
      return 0;
    }
    case kCallbackEnvironmentAction: {
      const LibArg* values = Slots(p2);
      services.PerformAction(uint32_t(p1), values ? values[0] : 0, values ? values[1] : 0);
      return 0;
    }
    case kCallbackEnableMainFrame:
      services.EnableMainFrame();
      return 0;
    case kCallbackEndPreview:
      services.EndPreview();
      return 0;
    default:  // 24 and every code not listed
      return 0;
  }
}

void SetEnvironmentServices(EnvironmentServices* services) { g_services = services; }

LibArg LUMO_STDCALL EnvironmentCallback(int32_t code, LibArg p1, LibArg p2) {
  return g_services ? AnswerEnvironmentCallback(*g_services, code, p1, p2) : 0;
}

}  // namespace lumo
