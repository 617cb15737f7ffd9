// The main client window's procedure, the single dispatcher of the program: menu commands, the
// main page's push-buttons (MainPageWndProc hands its messages on unchanged), the workers' status
// texts and completion messages, and the list lines of the comparisons all arrive here. The
// window given is the main client window or the main page window; both are handled alike.
#pragma once

#include "platform/pm/Types.h"

inline constexpr const char* kMainWindowClass = "myWndClass";

MRESULT ClientWndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2);
