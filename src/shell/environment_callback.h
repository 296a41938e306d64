#pragma once
// The environment callback every accepted support library receives with notify code 1:
// int32 callback(int32 code, int32 p1, int32 p2). The answers come from the environment's
// services; codes nobody knows answer 0.
//
//    1  the main frame window
//    2  the current program (the ProgramModel of the open document), or 0
//   24  0
//   50  p1 points to two 32-bit slots that receive the large and the small icon of the current
//       program (made once and cached by the services); answers 0
//   51  performs the environment action p1 with the two values p2 points to; answers 0
// 1000  enables the main frame window again; answers 0
// 1001  ends a window preview; answers 0
#include <cstdint>

#include "libraries/library_records.h"

namespace lumo {

class ProgramModel;

class EnvironmentServices {
 public:
  virtual ~EnvironmentServices() = default;
  virtual LibArg MainFrameWindow() = 0;
  virtual ProgramModel* CurrentProgram() = 0;
  // Icons of the current program: large and small handles, 0 when there are none.
  virtual void ProgramIcons(LibArg& largeIcon, LibArg& smallIcon) = 0;
  virtual void PerformAction(uint32_t action, LibArg value0, LibArg value1) = 0;
  virtual void EnableMainFrame() = 0;
  virtual void EndPreview() = 0;
};

// Answers one call of a library. A null slot pointer (code 50) or value pointer (code 51) is
// never followed: code 50 then writes nothing, code 51 passes the values 0 and 0.
LibArg AnswerEnvironmentCallback(EnvironmentServices& services, int32_t code, LibArg p1, LibArg p2);

// The one callback function handed to libraries; it answers through the services installed
// here (every code answers 0 while none are installed).
void SetEnvironmentServices(EnvironmentServices* services);
LibArg LUMO_STDCALL EnvironmentCallback(int32_t code, LibArg p1, LibArg p2);

}  // namespace lumo
