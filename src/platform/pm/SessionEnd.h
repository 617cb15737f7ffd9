// How the window program ends with its session, besides its own "Programm beenden":
// - SIGTERM or SIGHUP (the session ends, the user logs out) posts WM_QUIT to the queue of the
//   thread that called WinEndWithSession, so that its message loop ends and the program shuts
//   down as it always does: options written, windows destroyed.
// - When the display goes away, Qt ends the process itself, from inside the message loop; the
//   destructors that exit then runs would destroy windows whose display is gone and crash. From
//   the call on until that thread's last WinTerminate, such an exit leaves at once instead, with
//   status 1.
#pragma once

#include "platform/pm/Types.h"

// Called once, on the main thread, after its queue exists. FALSE when the signals cannot be
// watched.
BOOL WinEndWithSession(HAB hab);
